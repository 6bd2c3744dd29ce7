#include "imaging/QtImageDecode.h"

#include "imaging/ImageErrors.h"
#include "imaging/PictureLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <cstdlib>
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

// Qt's readers say only that they failed: when a picture of the declared size cannot be
// allocated now, memory is what they lacked.
bool MemoryFor(const QSize& size)
{
    const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    void* p = std::malloc(bytes);
    std::free(p);
    return p != nullptr;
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
            throw EImageLoadError(TLoadFailure::TooLarge, "picture too large", declared.width(),
                                  declared.height());
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (declared.isValid() && !MemoryFor(declared))
            throw EImageLoadError(TLoadFailure::OutOfMemory, "not enough memory for the picture");
        throw EImageLoadError(TLoadFailure::Damaged,
                              "cannot decode picture: " + reader.errorString().toStdString());
    }
    if (!PictureSizeAllowed(image.width(), image.height()))
        throw EImageLoadError(TLoadFailure::TooLarge, "picture too large", image.width(),
                              image.height());
    return image;
}
