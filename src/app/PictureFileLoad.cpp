/*
 * Turns the imaging loader's results into either a bitmap or a reason the user can read.
 * LoadPicture catches the loader's EImageLoadError and std::bad_alloc and maps each, along with an
 * empty result, to a text from LoadFailureText. That function picks one of two texts for each
 * reason by whether the current language index is 0. FormatOfFile prefers the name's extension and
 * falls back to sniffing the file's first 64 bytes. HasTransparentPixels scans the alpha channel
 * in fixed-size blocks.
 */
#include "app/PictureFileLoad.h"

#include "app/WindowServices.h"
#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"

#include <QFile>

#include <new>

QString UnreadableFileText()
{
    return CurrentLangIndex() == 0 ? QStringLiteral("该文件无法读取。")
                                   : QStringLiteral("The file can not be read.");
}

namespace {

// The second line of the refusal: why the file could not be opened.
QString LoadFailureText(TLoadFailure reason, long long width = 0, long long height = 0)
{
    // Language index 0 selects the first text of each pair; any other index gets the English one.
    const bool zh = CurrentLangIndex() == 0;
    switch (reason) {
    case TLoadFailure::Unreadable:
        return zh ? QStringLiteral("无法打开或读取该文件。")
                  : QStringLiteral("The file could not be opened or read.");
    case TLoadFailure::NotAPicture:
        return zh ? QStringLiteral("该文件不是本程序能读取的图片。")
                  : QStringLiteral("The file is not a picture this program can read.");
    case TLoadFailure::Damaged:
        return zh ? QStringLiteral("图片文件已损坏。")
                  : QStringLiteral("The picture file is damaged.");
    case TLoadFailure::TooLarge:
        // Unknown dimensions (zero or negative) leave out the size. Otherwise, for example, 40000
        // and 30000 are filled into the %1 and %2 slots.
        if (width <= 0 || height <= 0)
            return zh ? QStringLiteral("图片太大。") : QStringLiteral("The picture is too large.");
        return (zh ? QStringLiteral("图片太大（%1 × %2 像素）。")
                   : QStringLiteral("The picture is too large (%1 × %2 pixels)."))
            .arg(width)
            .arg(height);
    case TLoadFailure::OutOfMemory:
        return zh ? QStringLiteral("内存不足，无法打开该图片。")
                  : QStringLiteral("There is not enough memory to open the picture.");
    }
    // A reason outside the switch gives an empty text.
    return QString();
}

} // namespace

QString OutOfMemoryText() { return LoadFailureText(TLoadFailure::OutOfMemory); }

// bits and damaged go straight to the loader. why is written only on failure, so on success it
// keeps whatever the caller put there.
std::unique_ptr<TBitmap32> LoadPicture(const QString& path, int& bits, bool& damaged, QString& why)
{
    try {
        bool transparent = false;
        auto picture = LoadImageToBitmap32(path, transparent, bits, &damaged);
        // A picture that loads but is empty counts as damaged.
        if (picture && !picture->Empty()) return picture;
        why = LoadFailureText(TLoadFailure::Damaged);
    } catch (const EImageLoadError& e) {
        why = LoadFailureText(e.Reason(), e.Width(), e.Height());
    } catch (const std::bad_alloc&) {
        why = LoadFailureText(TLoadFailure::OutOfMemory);
    }
    return nullptr;
}

TImageFormat FormatOfContents(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as ifUnknown, just like unrecognised contents.
    if (!file.open(QIODevice::ReadOnly)) return ifUnknown;
    // A file shorter than 64 bytes passes only the bytes it has.
    const QByteArray head = file.read(64);
    return DetectImageFormat(reinterpret_cast<const std::uint8_t*>(head.constData()),
                             std::size_t(head.size()));
}

TImageFormat FormatOfFile(const QString& path)
{
    // A known extension wins even when the contents are of another kind.
    const TImageFormat byName = GetImageFormatByExt(path);
    return byName != ifUnknown ? byName : FormatOfContents(path);
}

bool HasTransparentPixels(const TBitmap32& picture)
{
    // The pixels ANDed a block at a time: the loop vectorises and stops at the first block
    // holding a pixel that is not opaque.
    constexpr std::size_t kBlock = 4096;
    const TColor32* pixel = picture.Bits();
    std::size_t left = std::size_t(picture.Width()) * std::size_t(picture.Height());
    while (left > 0) {
        const std::size_t count = std::min(left, kBlock);
        // Every bit starts set, so after the AND the alpha stays 0xFF only when every pixel in the
        // block has alpha 0xFF. Example: 10000 pixels are scanned as blocks of 4096, 4096 and
        // 1808. An empty bitmap gives false.
        TColor32 all = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < count; ++i)
            all &= pixel[i];
        if (AlphaComponent(all) != 0xFF) return true;
        pixel += count;
        left -= count;
    }
    return false;
}
