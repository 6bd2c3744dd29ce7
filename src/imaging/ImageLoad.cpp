/*
 * Turns a picture file into a 32-bit bitmap plus its transparency flag, bit depth and damage flag.
 * The file is read whole, the metafile player is tried first, and otherwise the signature picks a
 * per-kind loader that fills a Decoded record; that record is then copied into the out-parameters.
 * ICO goes through Qt and GPBitmapToBitmap32. Out-parameters are reset before any work, and memory
 * exhaustion while decoding is rethrown as EImageLoadError.
 */
#include "imaging/ImageLoad.h"

#include "imaging/BmpReader.h"
#include "imaging/ExifOrientation.h"
#include "imaging/GifReader.h"
#include "imaging/ImageErrors.h"
#include "imaging/ImageFormat.h"
#include "imaging/JpegCodec.h"
#include "imaging/Metafile.h"
#include "imaging/PictureHeaders.h"
#include "imaging/PictureLimits.h"
#include "imaging/PngReader.h"
#include "imaging/QtImageDecode.h"
#include "imaging/TiffReader.h"

#include <QFile>

#include <cstring>
#include <new>

namespace {

int BitDepthOfQtFormat(const QImage& image)
{
    // RGB32 and RGBX8888 count as 24 because their fourth byte carries no alpha; Indexed8 with at
    // most 16 colours reports 4. Every unlisted format, ARGB32 included, gives 32.
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
        return image.colorCount() <= 16 ? 4 : 8;
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8:
        return 8;
    case QImage::Format_Grayscale16:
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444:
        return 16;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
    case QImage::Format_RGBX8888:
        return 24;
    default:
        return 32;
    }
}

bool IsPaletteFormat(QImage::Format f)
{
    // Used so that a palette format with transparent table entries does not set the transparency
    // flag.
    return f == QImage::Format_Mono || f == QImage::Format_MonoLSB || f == QImage::Format_Indexed8;
}

const char* QtFormatName(TImageFormat format)
{
    // Only PNG and ICO pass a format name to DecodeWithQt; every other kind gives nullptr.
    switch (format) {
    case ifPng:
        return "png";
    case ifIco:
        return "ico";
    default:
        return nullptr;
    }
}

// A picture as one of the readers gives it.
struct Decoded {
    // Created non-null, so the zero-size early returns hand back an empty bitmap rather than a
    // null pointer.
    std::unique_ptr<TBitmap32> Bitmap = std::make_unique<TBitmap32>();
    bool Transparent = false;
    int BitDepth = -1;
    bool Damaged = false;
};

Decoded LoadJpeg(const std::uint8_t* data, std::size_t size)
{
    Decoded d;
    const TJpegInfo info = DecodeJpeg(data, size, *d.Bitmap);
    ApplyExifOrientation(*d.Bitmap, info.Orientation);
    // One component gives 8, three give 24, any other count (such as four for CMYK) gives 32.
    d.BitDepth = info.Components == 1 ? 8 : info.Components == 3 ? 24 : 32;
    d.Damaged = info.Damaged;
    return d;
}

Decoded LoadBmp(const std::uint8_t* data, std::size_t size)
{
    Decoded d;
    const TBmpResult r = DecodeBmp(data, size, *d.Bitmap);
    d.BitDepth = r.BitDepth;
    d.Transparent = r.Transparent;
    d.Damaged = r.Damaged;
    return d;
}

// Palette pictures: transparent entries give pixel alpha, not an alpha format.
Decoded LoadGif(const std::uint8_t* data, std::size_t size)
{
    Decoded d;
    // DecodeGif's result is taken as the damage flag; the depth is fixed at 8 and Transparent
    // stays false.
    d.Damaged = DecodeGif(data, size, *d.Bitmap);
    d.BitDepth = 8;
    return d;
}

Decoded LoadTiff(const std::uint8_t* data, std::size_t size)
{
    Decoded d;
    const TTiffResult r = DecodeTiff(data, size, *d.Bitmap);
    d.BitDepth = r.BitDepth;
    d.Transparent = r.Transparent;
    d.Damaged = r.Damaged;
    return d;
}

// PNG straight into the bitmap: the picture and a row, never a second full-size copy.
Decoded LoadPng(const std::uint8_t* data, std::size_t size)
{
    Decoded d;
    // A zero width or height returns the empty bitmap with depth -1 before any decoding.
    if (DeclaresZeroSize(ifPng, data, size)) return d;
    if (PngDataTooShort(data, size))
        throw EImageLoadError(TLoadFailure::Damaged, "PNG data too short for its declared size");
    DecodePng(data, size, *d.Bitmap);
    const TDeclaredFormat declared = ReadDeclaredFormat(ifPng, data, size);
    // HasAlpha of 0 or below leaves the picture opaque; a depth the header does not give falls
    // back to 32.
    d.BitDepth = declared.BitDepth > 0 ? declared.BitDepth : 32;
    d.Transparent = declared.HasAlpha == 1;
    return d;
}

Decoded LoadWithQt(TImageFormat format, const std::uint8_t* data, std::size_t size)
{
    Decoded d;
    if (DeclaresZeroSize(format, data, size)) return d;
    if (format == ifPng && PngDataTooShort(data, size))
        throw EImageLoadError(TLoadFailure::Damaged, "PNG data too short for its declared size");
    bool zeroSize = false;
    QImage decoded = DecodeWithQt(data, size, QtFormatName(format), &zeroSize);
    if (zeroSize) return d;
    // The QImage's pixel format gives first values for transparency and depth; the header then
    // overrides them only where it declares them (depth above 0, HasAlpha 0 or more).
    d.Bitmap = GPBitmapToBitmap32(std::move(decoded), d.Transparent, d.BitDepth);
    const TDeclaredFormat declared = ReadDeclaredFormat(format, data, size);
    if (declared.BitDepth > 0) d.BitDepth = declared.BitDepth;
    if (declared.HasAlpha >= 0) d.Transparent = declared.HasAlpha == 1;
    return d;
}

Decoded LoadByKind(const std::uint8_t* data, std::size_t size)
{
    switch (const TImageFormat format = DetectImageFormat(data, size)) {
    case ifJpg:
        return LoadJpeg(data, size);
    case ifBmp:
        return LoadBmp(data, size);
    case ifGif:
        return LoadGif(data, size);
    case ifTiff:
        return LoadTiff(data, size);
    case ifPng:
        return LoadPng(data, size);
    case ifIco:
        return LoadWithQt(format, data, size);
    default:
        // WMF, EMF and unrecognised data land here only when LoadMetafilePicture returned nothing.
        throw EImageLoadError(TLoadFailure::NotAPicture,
                              "not a picture file this program can read");
    }
}

} // namespace

std::unique_ptr<TBitmap32> GPBitmapToBitmap32(QImage decoded, bool& transparent, int& bitDepth)
{
    auto result = std::make_unique<TBitmap32>();
    // An empty QImage gives an empty bitmap and leaves transparent and bitDepth as the caller had
    // them.
    if (decoded.width() <= 0 || decoded.height() <= 0) return result;
    bitDepth = BitDepthOfQtFormat(decoded);
    transparent = decoded.hasAlphaChannel() && !IsPaletteFormat(decoded.format());
    // Opaque formats come out with alpha 255; transparent palette entries keep alpha 0.
    // Converted in place where Qt can, so the picture is held at most twice.
    const QImage argb = std::move(decoded).convertToFormat(QImage::Format_ARGB32);
    // A null result of the conversion is taken as memory running out.
    if (argb.isNull())
        throw EImageLoadError(TLoadFailure::OutOfMemory, "not enough memory for the picture");
    AllocatePicture(*result, argb.width(), argb.height());
    // Rows are copied one at a time, so the two sides need not share a row stride.
    const std::size_t rowBytes = std::size_t(argb.width()) * 4;
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(result->ScanLine(y), argb.constScanLine(y), rowBytes);
    return result;
}

std::unique_ptr<TBitmap32> LoadImageFromData(const std::uint8_t* data, std::size_t size,
                                             bool& transparent, int& bitDepth, bool* damaged)
{
    transparent = false;
    bitDepth = -1;
    if (damaged) *damaged = false;
    // Runs before the empty-data check and fills the out-parameters itself when it takes the data.
    if (auto picture = LoadMetafilePicture(data, size, transparent, bitDepth, damaged))
        return picture;
    if (data == nullptr || size == 0)
        throw EImageLoadError(TLoadFailure::NotAPicture, "empty file");
    Decoded d;
    try {
        d = LoadByKind(data, size);
    } catch (const std::bad_alloc&) {
        throw EImageLoadError(TLoadFailure::OutOfMemory, "not enough memory to read the picture");
    }
    transparent = d.Transparent;
    bitDepth = d.BitDepth;
    if (damaged) *damaged = d.Damaged;
    // d.Bitmap is a member, so it must be moved out explicitly.
    return std::move(d.Bitmap);
}

QByteArray ReadPictureFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EImageLoadError(TLoadFailure::Unreadable, "cannot open " + fileName.toStdString() +
                                                            ": " +
                                                            file.errorString().toStdString());
    const qint64 size = file.size();
    if (size <= 0)
        throw EImageLoadError(TLoadFailure::NotAPicture, "empty file " + fileName.toStdString());
    // Far above any picture within the limits (2^28 pixels of 32 bits plus headers).
    constexpr qint64 kMaxPictureFileBytes = qint64(2) << 30;
    // The limit is 2^31 bytes, twice the 1 GiB that 2^28 pixels of 4 bytes take.
    if (size > kMaxPictureFileBytes)
        throw EImageLoadError(TLoadFailure::TooLarge, "file too large " + fileName.toStdString());
    // Read, not mapped: a mapped file truncated by another program meanwhile would crash us.
    const QByteArray bytes = file.readAll();
    // A read shorter than the reported size is treated as unreadable, not as damage.
    if (bytes.size() != size)
        throw EImageLoadError(TLoadFailure::Unreadable, "cannot read " + fileName.toStdString());
    return bytes;
}

std::unique_ptr<TBitmap32> LoadImageToBitmap32(const QString& fileName, bool& transparent,
                                               int& bitDepth, bool* damaged)
{
    // Reset here as well because ReadPictureFile may throw before LoadImageFromData runs.
    transparent = false;
    bitDepth = -1;
    if (damaged) *damaged = false;
    const QByteArray bytes = ReadPictureFile(fileName);
    // bytes stays alive for the whole call, so the pointer into it remains valid while decoding.
    return LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             std::size_t(bytes.size()), transparent, bitDepth, damaged);
}
