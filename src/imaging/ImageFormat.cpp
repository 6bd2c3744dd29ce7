/*
 * Maps between picture kinds and their stored ordinals, file-name extensions, extension strings
 * and leading signature bytes. Each function is independent and keeps no state. The ordinals of
 * TImageFormat are the common currency: the name and ordinal mappings return one, the extension
 * lookup takes one, and DetectImageFormat picks one by comparing the first bytes of the data
 * against fixed signatures in a set order.
 */
#include "imaging/ImageFormat.h"

#include <QFileInfo>

#include <cstring>

TImageFormat ImageFormatFromOrdinal(int ordinal)
{
    // Only 0..8 are kept, ifUnknown (4) among them; negative or larger ordinals become ifUnknown.
    if (ordinal < 0 || ordinal > ifIco) return ifUnknown;
    return TImageFormat(ordinal);
}

TImageFormat GetImageFormatByExt(const QString& fileName)
{
    // The extension is what follows the last dot of the file name itself, not of a folder.
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return ifUnknown;
    // mid(dot) keeps the dot, so the comparisons include it: "a.tar.GZ" gives ".gz", hence
    // ifUnknown, and a bare ".png" counts as PNG.
    const QString ext = name.mid(dot).toLower();
    if (ext == u".bmp") return ifBmp;
    if (ext == u".png") return ifPng;
    if (ext == u".jpg" || ext == u".jpe" || ext == u".jpeg") return ifJpg;
    if (ext == u".gif") return ifGif;
    if (ext == u".emf") return ifEmf;
    if (ext == u".tif" || ext == u".tiff") return ifTiff;
    return ifUnknown;
}

QString GetImageFormatExt(int format)
{
    // Masking means a value with the top bit set, e.g. 0x81, gives the extension of kind 1, "png";
    // ifUnknown (4) and anything else reach the default.
    switch (format & 0x7F) {
    case ifBmp:
        return QStringLiteral("bmp");
    case ifPng:
        return QStringLiteral("png");
    case ifJpg:
        return QStringLiteral("jpg");
    case ifGif:
        return QStringLiteral("gif");
    case ifWmf:
        return QStringLiteral("wmf");
    case ifEmf:
        return QStringLiteral("emf");
    case ifTiff:
        return QStringLiteral("tiff");
    case ifIco:
        return QStringLiteral("ico");
    default:
        return QString();
    }
}

namespace {

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* magic, std::size_t len)
{
    // The size is checked first, so memcmp never reads past the data; the length is passed
    // explicitly because several signatures contain zero bytes.
    return size >= len && std::memcmp(data, magic, len) == 0;
}

} // namespace

TImageFormat DetectImageFormat(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr) return ifUnknown;
    if (StartsWith(data, size, "\x89PNG\r\n\x1a\n", 8)) return ifPng;
    if (StartsWith(data, size, "\xFF\xD8\xFF", 3)) return ifJpg;
    if (StartsWith(data, size, "GIF87a", 6) || StartsWith(data, size, "GIF89a", 6)) return ifGif;
    if (StartsWith(data, size, "BM", 2)) return ifBmp;
    if (StartsWith(data, size, "II*\0", 4) || StartsWith(data, size, "MM\0*", 4)) return ifTiff;
    if (StartsWith(data, size, "\0\0\1\0", 4)) return ifIco;
    // Placeable metafile header, or a plain one (in memory / on disk, header size 9 words).
    if (StartsWith(data, size, "\xD7\xCD\xC6\x9A", 4) || StartsWith(data, size, "\1\0\x09\0", 4) ||
        StartsWith(data, size, "\2\0\x09\0", 4))
        return ifWmf;
    // EMF needs the first record type 1 and the " EMF" signature at byte 40, so at least 44 bytes.
    if (StartsWith(data, size, "\1\0\0\0", 4) && size >= 44 &&
        std::memcmp(data + 40, " EMF", 4) == 0)
        return ifEmf;
    return ifUnknown;
}
