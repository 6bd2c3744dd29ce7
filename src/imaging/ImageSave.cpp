#include "imaging/ImageSave.h"

#include "imaging/BmpWriter.h"
#include "imaging/GifWriter.h"
#include "imaging/JpegCodec.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr int kGifAlphaThreshold = 32;
constexpr TColor kGifTransparentColour = 0xFFFFFF;

bool Fail(QString* error, const QString& why)
{
    if (error) *error = why;
    return false;
}

bool EncodePng(const TBitmap32& bitmap, bool keepAlpha, QByteArray& out, QString* error)
{
    // ARGB32 is written as colour type 6 with the straight alpha as it is; RGB888 as type 2.
    const QImage view = bitmap.AsQImage();
    const QImage image = keepAlpha ? view : view.convertToFormat(QImage::Format_RGB888);
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return Fail(error, writer.errorString());
    return true;
}

} // namespace

bool EncodeBitmap32(const TBitmap32& bitmap, TImageFormat format, int kind, QByteArray& out,
                    QString* error)
{
    out.clear();
    if (bitmap.Empty()) return Fail(error, QStringLiteral("empty picture"));
    switch (format) {
    case ifBmp:
        if (!EncodeBmp(bitmap, kind, out))
            return Fail(error, QStringLiteral("picture too large for a BMP file"));
        return true;
    case ifPng:
        return EncodePng(bitmap, kind == -1, out, error);
    case ifJpg:
        return EncodeJpeg(bitmap, std::clamp(kind, 1, 10) * 10, out, error);
    case ifGif: {
        const auto gif = Bitmap32ToGif(bitmap, kGifAlphaThreshold, kGifTransparentColour);
        return EncodeGif(*gif, out, error);
    }
    default:
        return Fail(error, QStringLiteral("this kind of picture file cannot be written"));
    }
}

bool SaveBitmap32ToFile(const TBitmap32& bitmap, const QString& fileName, TImageFormat format,
                        int kind, QString* error)
{
    QByteArray bytes;
    if (!EncodeBitmap32(bitmap, format, kind, bytes, error)) return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return Fail(error, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Fail(error, file.errorString());
    }
    if (!file.commit()) return Fail(error, file.errorString());
    return true;
}

bool SaveBmpAsJpgToStream(const TBitmap32& bitmap, int quality, QIODevice& out)
{
    QByteArray bytes;
    if (!EncodeJpeg(bitmap, std::clamp(quality, 0, 100), bytes)) return false;
    return out.isWritable() && out.write(bytes) == bytes.size();
}
