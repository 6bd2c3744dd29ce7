#include "imaging/QtImageDecode.h"

#include "imaging/ImageErrors.h"
#include "imaging/PictureLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <mutex>

namespace {

// Qt's allocation limit is process-wide: set it under a lock, and only when it changes.
void RaiseQtAllocationLimit(int megabytes)
{
    static std::mutex lock;
    static int current = -1;
    const std::lock_guard<std::mutex> guard(lock);
    if (current != megabytes) {
        QImageReader::setAllocationLimit(megabytes);
        current = megabytes;
    }
}

} // namespace

QImage DecodeWithQt(const std::uint8_t* data, std::size_t size, const char* qtFormat,
                    bool* zeroSize)
{
    *zeroSize = false;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, qtFormat);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    // Room for the largest allowed picture at 64 bits per pixel (16-bit channels).
    RaiseQtAllocationLimit(int(PicturePixelLimit() * 8 / (1024 * 1024)) + 1);
    const QSize declared = reader.size();
    if (declared.isValid()) {
        if (declared.width() == 0 || declared.height() == 0) {
            *zeroSize = true;
            return QImage();
        }
        if (!PictureSizeAllowed(declared.width(), declared.height()))
            throw EImageLoadError("picture too large");
    }
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw EImageLoadError("cannot decode picture: " + reader.errorString().toStdString());
    if (!PictureSizeAllowed(image.width(), image.height()))
        throw EImageLoadError("picture too large");
    return image;
}
