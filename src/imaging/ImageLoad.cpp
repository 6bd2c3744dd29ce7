#include "imaging/ImageLoad.h"

#include "imaging/ExifOrientation.h"
#include "imaging/ImageErrors.h"
#include "imaging/ImageFormat.h"
#include "imaging/JpegCodec.h"
#include "imaging/PictureHeaders.h"
#include "imaging/QtImageDecode.h"

#include <QFile>

#include <cstring>

namespace {

int BitDepthOfQtFormat(const QImage& image)
{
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
    return f == QImage::Format_Mono || f == QImage::Format_MonoLSB || f == QImage::Format_Indexed8;
}

const char* QtFormatName(TImageFormat format)
{
    switch (format) {
    case ifBmp:
        return "bmp";
    case ifPng:
        return "png";
    case ifGif:
        return "gif";
    case ifTiff:
        return "tiff";
    case ifIco:
        return "ico";
    default:
        return nullptr;
    }
}

std::unique_ptr<TBitmap32> LoadJpeg(const std::uint8_t* data, std::size_t size, int& bitDepth,
                                    bool* damaged)
{
    auto result = std::make_unique<TBitmap32>();
    const TJpegInfo info = DecodeJpeg(data, size, *result);
    ApplyExifOrientation(*result, info.Orientation);
    bitDepth = info.Components == 1 ? 8 : info.Components == 3 ? 24 : 32;
    if (damaged) *damaged = info.Damaged;
    return result;
}

} // namespace

std::unique_ptr<TBitmap32> GPBitmapToBitmap32(const QImage& decoded, bool& transparent,
                                              int& bitDepth)
{
    auto result = std::make_unique<TBitmap32>();
    if (decoded.width() <= 0 || decoded.height() <= 0) return result;
    bitDepth = BitDepthOfQtFormat(decoded);
    transparent = decoded.hasAlphaChannel() && !IsPaletteFormat(decoded.format());
    // Opaque formats come out with alpha 255; transparent palette entries keep alpha 0.
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    result->SetSize(argb.width(), argb.height());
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
    if (data == nullptr || size == 0) throw EImageLoadError("empty file");
    const TImageFormat format = DetectImageFormat(data, size);
    if (format == ifJpg) return LoadJpeg(data, size, bitDepth, damaged);
    const char* qtFormat = QtFormatName(format);
    if (qtFormat == nullptr) throw EImageLoadError("not a picture file this program can read");
    if (DeclaresZeroSize(format, data, size)) return std::make_unique<TBitmap32>();
    if (format == ifPng && PngDataTooShort(data, size))
        throw EImageLoadError("PNG data too short for its declared size");

    bool zeroSize = false;
    QImage decoded = DecodeWithQt(data, size, qtFormat, &zeroSize);
    if (zeroSize) return std::make_unique<TBitmap32>();
    auto result = GPBitmapToBitmap32(decoded, transparent, bitDepth);
    const TDeclaredFormat declared = ReadDeclaredFormat(format, data, size);
    if (declared.BitDepth > 0) bitDepth = declared.BitDepth;
    if (declared.HasAlpha >= 0) transparent = declared.HasAlpha == 1;
    return result;
}

QByteArray ReadPictureFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EImageLoadError("cannot open " + fileName.toStdString() + ": " +
                              file.errorString().toStdString());
    const qint64 size = file.size();
    if (size <= 0) throw EImageLoadError("empty file " + fileName.toStdString());
    // Far above any picture within the limits (2^28 pixels of 32 bits plus headers).
    constexpr qint64 kMaxPictureFileBytes = qint64(2) << 30;
    if (size > kMaxPictureFileBytes)
        throw EImageLoadError("file too large " + fileName.toStdString());
    // Read, not mapped: a mapped file truncated by another program meanwhile would crash us.
    const QByteArray bytes = file.readAll();
    if (bytes.size() != size) throw EImageLoadError("cannot read " + fileName.toStdString());
    return bytes;
}

std::unique_ptr<TBitmap32> LoadImageToBitmap32(const QString& fileName, bool& transparent,
                                               int& bitDepth, bool* damaged)
{
    transparent = false;
    bitDepth = -1;
    if (damaged) *damaged = false;
    const QByteArray bytes = ReadPictureFile(fileName);
    return LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             std::size_t(bytes.size()), transparent, bitDepth, damaged);
}
