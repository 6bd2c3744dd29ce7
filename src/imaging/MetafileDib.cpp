/*
 * Decodes device-independent bitmaps from metafile records into QImages. ReadLayout parses the
 * header and checks its size, bit depth, compression and colour table against the bytes present.
 * EnoughBits then checks that the pixel bytes can cover the picture, and DecodeDib charges the
 * pixel count before decoding anything. DecodeDib copies 32-bit alpha rows directly; any other
 * bitmap gets a 14-byte BMP file header in front and goes to DecodeBmp. DecodePackedDib splits a
 * header-plus-bits block where the table ends and passes both parts to DecodeDib. Any failed check
 * returns an empty TDib.
 */
#include "imaging/MetafileDib.h"

#include "imaging/BmpReader.h"
#include "imaging/ImageErrors.h"
#include "imaging/PictureLimits.h"

#include <QByteArray>

#include <algorithm>

namespace metafile {

namespace {

struct TDibLayout {
    std::int64_t Width = 0, Height = 0; // height below 0: rows top-down
    int Bits = 0;
    std::uint32_t Compression = 0;
    std::size_t TableBytes = 0;   // header, masks and colour table
    std::uint64_t PixelBytes = 0; // what uncompressed rows need
};

// Fills l from the header view h. It returns false for a short or truncated header, an unsupported
// depth or compression, a picture over the limits, or a colour table running past the view.
bool ReadLayout(TRecordBytes h, TDibLayout& l)
{
    const std::uint32_t headerSize = h.U32(0);
    if (headerSize < 12 || !h.Has(0, headerSize)) return false;
    std::uint64_t colours = 0;
    std::size_t entry = 4;
    if (headerSize == 12) { // the old core header: 16-bit sizes, three-byte colours
        l.Width = h.U16(4);
        l.Height = h.U16(6);
        l.Bits = h.U16(10);
        entry = 3;
    } else {
        // Header sizes from 13 to 39 bytes match neither layout.
        if (headerSize < 40) return false;
        l.Width = h.I32(4);
        l.Height = h.I32(8);
        l.Bits = h.U16(14);
        l.Compression = h.U32(16);
        colours = h.U32(32);
    }
    if (l.Bits != 1 && l.Bits != 4 && l.Bits != 8 && l.Bits != 16 && l.Bits != 24 && l.Bits != 32)
        return false;
    // Uncompressed, run-length (8 and 4 bits) and bit fields; embedded JPEG and PNG are not.
    const std::uint32_t c = l.Compression;
    if (c > 3 && c != 6) return false;
    if ((c == 1 && l.Bits != 8) || (c == 2 && l.Bits != 4)) return false;
    // Run-length bitmaps may not be stored top-down.
    if ((c == 1 || c == 2) && l.Height < 0) return false;
    if (!PictureSizeAllowed(l.Width, l.Height < 0 ? -l.Height : l.Height)) return false;
    if (l.Bits <= 8) {
        const std::uint64_t most = std::uint64_t(1) << l.Bits;
        // A count of 0 means a full table, so 8 bits gives 256 entries. Stated counts above that
        // are cut down to it.
        colours = colours == 0 ? most : std::min(colours, most);
    } else if (colours > 256) {
        return false;
    }
    std::size_t masks = 0;
    // Only a 40-byte header is followed by separate masks: three 4-byte masks for bit fields (3),
    // four for compression 6.
    if (headerSize == 40 && c == 3) masks = 12;
    if (headerSize == 40 && c == 6) masks = 16;
    // For example, a 40-byte header with 8 bits and no stated count gives 40 + 256 * 4 = 1064
    // bytes.
    const std::uint64_t table = std::uint64_t(headerSize) + masks + colours * entry;
    if (table > h.Size()) return false;
    l.TableBytes = std::size_t(table);
    // Rows are padded to whole 32-bit words. Width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
    // bytes.
    const std::uint64_t stride = (std::uint64_t(l.Width) * l.Bits + 31) / 32 * 4;
    l.PixelBytes = stride * std::uint64_t(l.Height < 0 ? -l.Height : l.Height);
    return true;
}

bool EnoughBits(const TDibLayout& l, std::size_t bitsSize)
{
    if (l.Compression != 1 && l.Compression != 2) return l.PixelBytes <= bitsSize;
    // Runs of up to 255 pixels in two bytes, and skips, compress a lot, but not without end.
    const std::uint64_t pixels = std::uint64_t(l.Width) * std::uint64_t(l.Height);
    // For example, 100 bytes of runs allow 100 * 4096 + 65536 = 475,136 pixels.
    return pixels <= std::uint64_t(bitsSize) * 4096 + 65536;
}

// 32-bit rows with their fourth byte as premultiplied alpha, clamped so no colour exceeds it.
QImage PremultipliedRows(const TDibLayout& l, TRecordBytes bits)
{
    const int w = int(l.Width), h = int(l.Height < 0 ? -l.Height : l.Height);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    for (int y = 0; y < h; ++y) {
        const int row = l.Height < 0 ? y : h - 1 - y;
        // Rows have no padding at 32 bits. EnoughBits has already checked that PixelBytes fit in
        // the bits, so every row read stays inside them.
        const std::uint8_t* src = bits.Data() + std::size_t(row) * std::size_t(w) * 4;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x, src += 4) {
            const int a = src[3];
            // The source bytes are blue, green, red, alpha. Clamping each colour to alpha keeps
            // the premultiplied pixel valid.
            dst[x] = qRgba(std::min<int>(src[2], a), std::min<int>(src[1], a),
                           std::min<int>(src[0], a), a);
        }
    }
    return image;
}

// Appends v as four bytes, least significant first.
void Put32(QByteArray& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i) & 0xFF));
}

} // namespace

TDib DecodeDib(TRecordBytes header, TRecordBytes bits, bool keepAlpha)
{
    TDibLayout l;
    if (!ReadLayout(header, l) || !EnoughBits(l, bits.Size())) return {};
    // If the pixel charge is refused, the bitmap is left undrawn.
    if (!ChargeDibPixels(l.Width * (l.Height < 0 ? -l.Height : l.Height))) return {};
    TDib dib;
    dib.BottomUp = l.Height > 0;
    if (keepAlpha && l.Bits == 32 && l.Compression == 0) {
        dib.Image = PremultipliedRows(l, bits);
        return dib;
    }
    // The program's BMP reader does the decoding, from a file header put before the bitmap.
    const bool runs = l.Compression == 1 || l.Compression == 2;
    // Run-length data has no length that follows from the rows, so all of it is passed.
    // Uncompressed data passes exactly PixelBytes and drops any extra bytes.
    const std::size_t pixelBytes = runs ? bits.Size() : std::size_t(l.PixelBytes);
    QByteArray file("BM");
    const std::uint32_t offset = std::uint32_t(14 + l.TableBytes);
    // The file size, then two reserved 16-bit words left as zero, then the offset of the pixels.
    Put32(file, std::uint32_t(offset + pixelBytes));
    Put32(file, 0);
    Put32(file, offset);
    file.append(reinterpret_cast<const char*>(header.Data()), qsizetype(l.TableBytes));
    file.append(reinterpret_cast<const char*>(bits.Data()), qsizetype(pixelBytes));
    TBitmap32 decoded;
    try {
        DecodeBmp(reinterpret_cast<const std::uint8_t*>(file.constData()), std::size_t(file.size()),
                  decoded);
    } catch (const EImageLoadError&) {
        return {}; // a damaged bitmap leaves its record undrawn
    }
    if (decoded.Empty()) return {};
    // copy() gives the image its own pixel buffer, separate from decoded.
    dib.Image = decoded.AsQImage().copy();
    return dib;
}

TDib DecodePackedDib(TRecordBytes packed)
{
    TDibLayout l;
    if (!ReadLayout(packed, l)) return {};
    // DecodeDib reads the layout again from the header part, which now ends exactly at the table.
    return DecodeDib(packed.Sub(0, l.TableBytes),
                     packed.Sub(l.TableBytes, packed.Size() - l.TableBytes));
}

} // namespace metafile
