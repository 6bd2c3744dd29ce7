#include "imaging/Thumbnails.h"

#include "imaging/ExifOrientation.h"
#include "imaging/ImageFormat.h"
#include "imaging/ImageLoad.h"
#include "imaging/ImageResize.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegDcScan.h"
#include "imaging/Metafile.h"
#include "imaging/PictureLimits.h"

#include <algorithm>
#include <cstdint>

namespace {

void FillWhiteBox(TBitmap32& dst, int boxWidth, int boxHeight)
{
    if (PictureSizeAllowed(boxWidth, boxHeight))
        dst.SetSize(boxWidth, boxHeight);
    else
        dst.SetSize(0, 0);
    dst.Clear(clWhite32);
}

// Source-over onto transparent white (0x00FFFFFF): where the destination has alpha 0 the
// result is the source pixel itself, except that fully transparent pixels stay white.
void OverTransparentWhite(TBitmap32& bitmap)
{
    TColor32* p = bitmap.Bits();
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    for (std::size_t i = 0; i < n; ++i)
        if (AlphaComponent(p[i]) == 0) p[i] = clTransparentWhite32;
}

// Channel-wise rounded mean of four pixels; two channels at a time in 16-bit fields.
inline TColor32 MeanOfFour(TColor32 a, TColor32 b, TColor32 c, TColor32 d)
{
    constexpr TColor32 kFields = 0x00FF00FFu;
    const TColor32 low = (a & kFields) + (b & kFields) + (c & kFields) + (d & kFields);
    const TColor32 high =
        (a >> 8 & kFields) + (b >> 8 & kFields) + (c >> 8 & kFields) + (d >> 8 & kFields);
    return ((low + 0x00020002u) >> 2 & kFields) | ((high + 0x00020002u) >> 2 & kFields) << 8;
}

// Each 2 x 2 block averaged to one pixel (an odd last row or column with itself). JPEG
// pictures are opaque, so plain means are right. A cheap first step for a decoded picture
// much larger than its thumbnail; the resize then finishes from a quarter of the pixels.
TBitmap32 HalvedPicture(const TBitmap32& src)
{
    const int w = (src.Width() + 1) / 2, h = (src.Height() + 1) / 2;
    TBitmap32 out(w, h);
    for (int y = 0; y < h; ++y) {
        const TColor32* r0 = src.ScanLine(2 * y);
        const TColor32* r1 = src.ScanLine(std::min(2 * y + 1, src.Height() - 1));
        TColor32* d = out.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, src.Width() - 1);
            d[x] = MeanOfFour(r0[x0], r0[x1], r1[x0], r1[x1]);
        }
    }
    return out;
}

// The picture decoded at the smallest DCT scale that still covers its thumbnail.
TBitmap32 QuickJpegThumb(const std::uint8_t* data, std::size_t size, int boxWidth, int boxHeight,
                         int& pictureWidth, int& pictureHeight)
{
    const TJpegInfo info = ReadJpegInfo(data, size);
    const bool swap = OrientationSwapsSides(info.Orientation);
    pictureWidth = swap ? info.Height : info.Width;
    pictureHeight = swap ? info.Width : info.Height;
    TBitmap32 picture;
    if (pictureWidth <= 0 || pictureHeight <= 0) return picture;
    const QSize thumb = CalcThumbSize(pictureWidth, pictureHeight, boxWidth, boxHeight);
    // One pixel per 8 x 8 block is enough when it still covers the thumbnail: then only the
    // DC coefficients are decoded. Layouts that decoder leaves aside go through libjpeg.
    const int storedThumbWidth = swap ? thumb.height() : thumb.width();
    const int storedThumbHeight = swap ? thumb.width() : thumb.height();
    const bool eighthCovers =
        (info.Width + 7) / 8 >= storedThumbWidth && (info.Height + 7) / 8 >= storedThumbHeight;
    if (!eighthCovers || !DecodeJpegDcOnly(data, size, picture))
        DecodeJpeg(data, size, picture, thumb.width(), thumb.height());
    while (picture.Width() / 2 >= storedThumbWidth && picture.Height() / 2 >= storedThumbHeight)
        picture = HalvedPicture(picture);
    ApplyExifOrientation(picture, info.Orientation);
    ResizeBitmap32(picture, picture, thumb.width(), thumb.height());
    return picture;
}

// A metafile drawn straight at its thumbnail size: a drawing needs no resampling, and a large
// one is never drawn whole.
TBitmap32 QuickMetafileThumb(const std::uint8_t* data, std::size_t size, int boxWidth,
                             int boxHeight, int& pictureWidth, int& pictureHeight)
{
    const QSize own = MetafileSize(data, size);
    pictureWidth = own.width();
    pictureHeight = own.height();
    TBitmap32 thumb;
    if (!own.isEmpty())
        DrawMetafile(data, size, thumb,
                     CalcThumbSize(pictureWidth, pictureHeight, boxWidth, boxHeight));
    return thumb;
}

} // namespace

QSize CalcThumbSize(int width, int height, int boxWidth, int boxHeight)
{
    std::int64_t w = width, h = height;
    if (!(width <= boxWidth && height <= boxHeight)) {
        // Box relatively wider (boxWidth / boxHeight >= width / height): fit the height.
        if (std::int64_t(boxWidth) * height >= std::int64_t(width) * boxHeight) {
            h = boxHeight;
            w = height > 0 ? std::int64_t(width) * boxHeight / height : 0;
        } else {
            w = boxWidth;
            h = width > 0 ? std::int64_t(height) * boxWidth / width : 0;
        }
    }
    return QSize(int(std::max<std::int64_t>(w, 1)), int(std::max<std::int64_t>(h, 1)));
}

bool MakeThumbOfBitmap(const TBitmap32& src, TBitmap32& dst, int boxWidth, int boxHeight)
{
    if (src.Width() > boxWidth || src.Height() > boxHeight) {
        const QSize size = CalcThumbSize(src.Width(), src.Height(), boxWidth, boxHeight);
        ResizeBitmap32(src, dst, size.width(), size.height());
    } else if (&src != &dst) {
        dst = src;
    }
    return true;
}

bool MakeThumbOfFile(const QString& fileName, TBitmap32& dst, int boxWidth, int boxHeight,
                     bool fullDecode, int& pictureWidth, int& pictureHeight)
{
    pictureWidth = pictureHeight = 0;
    if (fullDecode) {
        bool transparent = false;
        int bitDepth = -1;
        std::unique_ptr<TBitmap32> picture = LoadImageToBitmap32(fileName, transparent, bitDepth);
        pictureWidth = picture->Width();
        pictureHeight = picture->Height();
        if (picture->Empty()) {
            FillWhiteBox(dst, boxWidth, boxHeight);
            return false;
        }
        return MakeThumbOfBitmap(*picture, dst, boxWidth, boxHeight);
    }

    const QByteArray bytes = ReadPictureFile(fileName);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::size_t size = std::size_t(bytes.size());
    TBitmap32 thumb;
    const TImageFormat format = DetectImageFormat(data, size);
    if (format == ifJpg) {
        thumb = QuickJpegThumb(data, size, boxWidth, boxHeight, pictureWidth, pictureHeight);
    } else if ((format == ifWmf || format == ifEmf) && MetafileSize(data, size).isValid()) {
        thumb = QuickMetafileThumb(data, size, boxWidth, boxHeight, pictureWidth, pictureHeight);
    } else {
        bool transparent = false;
        int bitDepth = -1;
        std::unique_ptr<TBitmap32> picture = LoadImageFromData(data, size, transparent, bitDepth);
        pictureWidth = picture->Width();
        pictureHeight = picture->Height();
        if (!picture->Empty()) MakeThumbOfBitmap(*picture, thumb, boxWidth, boxHeight);
    }
    if (thumb.Empty()) {
        FillWhiteBox(dst, boxWidth, boxHeight);
        return false;
    }
    OverTransparentWhite(thumb);
    dst = std::move(thumb);
    return true;
}
