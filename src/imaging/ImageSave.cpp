/*
 * Turns a bitmap into the bytes of a picture file for the chosen format and then writes those
 * bytes through QSaveFile. SaveBitmap32ToFile encodes completely in memory first, so a failed
 * encode never opens the file. Fail stores the reason only when a reason pointer was given and
 * returns false, so each failure path is a single return. SaveBmpAsJpgToStream encodes in the same
 * way but hands the bytes to a caller's device instead of a file.
 */
#include "imaging/ImageSave.h"

#include "imaging/BmpWriter.h"
#include "imaging/GifWriter.h"
#include "imaging/JpegCodec.h"
#include "imaging/PngWriter.h"

#include <QSaveFile>

#include <algorithm>

namespace {

// Passed to Bitmap32ToGif: pixels whose alpha is below this become transparent, marked with the
// colour below.
constexpr int kGifAlphaThreshold = 32;
constexpr TColor kGifTransparentColour = 0xFFFFFF;

bool Fail(QString* error, const QString& why)
{
    if (error) *error = why;
    return false;
}

} // namespace

bool EncodeBitmap32(const TBitmap32& bitmap, TImageFormat format, int kind, QByteArray& out,
                    QString* error)
{
    // Cleared first, so on a failed encode the caller never holds bytes left from an earlier call.
    out.clear();
    if (bitmap.Empty()) return Fail(error, QStringLiteral("empty picture"));
    switch (format) {
    case ifBmp:
        if (!EncodeBmp(bitmap, kind, out))
            return Fail(error, QStringLiteral("picture too large for a BMP file"));
        return true;
    case ifPng: {
        TPngOptions options;
        options.KeepAlpha = kind == -1;
        return EncodePng(bitmap, options, out, error);
    }
    case ifJpg:
        // The kind is clamped before it is scaled: kind 0 gives quality 10, kind 7 gives 70, and
        // kind 15 gives 100.
        return EncodeJpeg(bitmap, std::clamp(kind, 1, 10) * 10, out, error);
    case ifGif: {
        const auto gif = Bitmap32ToGif(bitmap, kGifAlphaThreshold, kGifTransparentColour);
        return EncodeGif(*gif, out, error);
    }
    default:
        return Fail(error, QStringLiteral("this kind of picture file cannot be written"));
    }
}

bool WriteWholeFile(const QString& fileName, const QByteArray& bytes, QString* error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return Fail(error, file.errorString());
    // Qt takes a short write (a full disk) for success: writing the rest again fails with
    // the system's reason. The reason is read before the file is discarded, which would
    // replace it with one of Qt's own.
    qint64 written = 0;
    // Loops because one write may take fewer bytes than asked. A return of zero or less stops the
    // loop while the error string still holds the system's reason.
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) return Fail(error, file.errorString());
        written += n;
    }
    // The target file is replaced only by this commit. Every earlier return leaves the old file in
    // place.
    if (!file.commit()) return Fail(error, file.errorString());
    return true;
}

bool SaveBitmap32ToFile(const TBitmap32& bitmap, const QString& fileName, TImageFormat format,
                        int kind, QString* error)
{
    QByteArray bytes;
    return EncodeBitmap32(bitmap, format, kind, bytes, error) &&
           WriteWholeFile(fileName, bytes, error);
}

bool SaveBmpAsJpgToStream(const TBitmap32& bitmap, int quality, QIODevice& out)
{
    QByteArray bytes;
    // EncodeJpeg clamps again to 1..100, so a quality of 0 is encoded as 1.
    if (!EncodeJpeg(bitmap, std::clamp(quality, 0, 100), bytes)) return false;
    // Succeeds only when the device is writable and a single write call takes every byte.
    return out.isWritable() && out.write(bytes) == bytes.size();
}
