/*
 * Converts TBitmap32 pictures to and from uncompressed 32-bit BMP images, either plain or wrapped
 * in a zlib stream. Writing always produces a bottom-up image with a 54-byte header. Reading
 * accepts bottom-up or top-down images whose pixels start up to kMaxGap bytes after the headers,
 * and checks the declared size before allocating. The compressed reader inflates the headers, then
 * the gap, then the pixels straight into the bitmap, and requires the stream to end exactly there.
 */
#include "engine/SidecarBlocks.h"

#include "imaging/ParallelDeflate.h"
#include "imaging/PictureLimits.h"

#include <zlib.h>

#include <cstring>

namespace {

// These are the BMP file header and the smallest accepted info header.
constexpr int kFileHeader = 14;
constexpr int kInfoHeader = 40;
constexpr int kHeaders = kFileHeader + kInfoHeader;
// Room a writer may leave between the headers and the pixels.
constexpr std::uint32_t kMaxGap = 1024;
// Deflate turns one byte into at most 1032: a block declaring more pixels than that is
// refused before they are allocated.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Fields are written little-endian, as BMP stores every field.
void PutU16(char* at, std::uint16_t v)
{
    at[0] = char(v & 0xFF);
    at[1] = char(v >> 8);
}

void PutU32(char* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = char((v >> (8 * i)) & 0xFF);
}

std::uint32_t GetU32(const unsigned char* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

std::uint16_t GetU16(const unsigned char* at) { return std::uint16_t(at[0] | at[1] << 8); }

struct THeader {
    int Width = 0;
    int Height = 0;
    bool BottomUp = true;
    std::uint32_t PixelOffset = kHeaders;
};

// Offsets follow the BMP layout: pixel offset at 10, info size at 14, width at 18 and height at
// 22, then planes, bit count and compression.
bool ParseHeader(const unsigned char* h, THeader& header)
{
    if (h[0] != 'B' || h[1] != 'M') return false;
    header.PixelOffset = GetU32(h + 10);
    const std::uint32_t infoSize = GetU32(h + 14);
    const auto width = std::int32_t(GetU32(h + 18));
    const auto height = std::int32_t(GetU32(h + 22));
    // A larger info header raises the minimum pixel offset; with infoSize 124, pixels may start no
    // earlier than 138.
    if (infoSize < kInfoHeader || header.PixelOffset < kHeaders ||
        header.PixelOffset > kHeaders + kMaxGap || header.PixelOffset < kFileHeader + infoSize)
        return false;
    // Only one plane, 32 bits per pixel and no compression are read.
    if (GetU16(h + 26) != 1 || GetU16(h + 28) != 32 || GetU32(h + 30) != 0) return false;
    // INT32_MIN is refused because negating it overflows. A negative height marks rows stored top
    // to bottom.
    if (width <= 0 || height == 0 || height == INT32_MIN) return false;
    header.Width = width;
    header.Height = height < 0 ? -height : height;
    header.BottomUp = height > 0;
    return PictureSizeAllowed(header.Width, header.Height);
}

std::size_t PixelBytes(const THeader& header)
{
    return std::size_t(header.Width) * 4 * std::size_t(header.Height);
}

void FlipRows(TBitmap32& bitmap)
{
    const std::size_t rowBytes = std::size_t(bitmap.Width()) * 4;
    std::vector<TColor32> spare(std::size_t(bitmap.Width()));
    // Swaps rows from both ends toward the middle; with an odd height, the middle row stays put.
    for (int top = 0, bottom = bitmap.Height() - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), bitmap.ScanLine(top), rowBytes);
        std::memcpy(bitmap.ScanLine(top), bitmap.ScanLine(bottom), rowBytes);
        std::memcpy(bitmap.ScanLine(bottom), spare.data(), rowBytes);
    }
}

// Inflates exactly `size` bytes into `out`; false when the stream ends early or is damaged.
bool InflateExactly(z_stream& stream, unsigned char* out, std::size_t size)
{
    while (size > 0) {
        // avail_out is a uInt, so large pictures are inflated in chunks of at most 2^30 bytes.
        const uInt chunk = uInt(std::min<std::size_t>(size, std::size_t(1) << 30));
        stream.next_out = out;
        stream.avail_out = chunk;
        while (stream.avail_out > 0) {
            const int status = inflate(&stream, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                // A stream that ends before filling the chunk is too short.
                if (stream.avail_out > 0) return false;
                break;
            }
            // A Z_BUF_ERROR, returned when input runs out, also counts as failure here.
            if (status != Z_OK) return false;
        }
        out += chunk;
        size -= chunk;
    }
    return true;
}

// True when the stream ends here (its check value sound) and the block ends with it.
bool StreamEndsHere(z_stream& stream)
{
    unsigned char spare = 0;
    stream.next_out = &spare;
    stream.avail_out = 1;
    // Fails when more output remains, when the stream is damaged, or when unread bytes follow the
    // stream's end.
    return inflate(&stream, Z_FINISH) == Z_STREAM_END && stream.avail_out == 1 &&
           stream.avail_in == 0;
}

} // namespace

QByteArray EncodeBmp32(const TBitmap32& bitmap)
{
    const std::size_t rowBytes = std::size_t(bitmap.Width()) * 4;
    const std::size_t pixelBytes = rowBytes * std::size_t(bitmap.Height());
    QByteArray out(qsizetype(kHeaders + pixelBytes), Qt::Uninitialized);
    char* h = out.data();
    std::memset(h, 0, kHeaders);
    h[0] = 'B';
    h[1] = 'M';
    PutU32(h + 2, std::uint32_t(kHeaders + pixelBytes));
    PutU32(h + 10, kHeaders);
    PutU32(h + 14, kInfoHeader);
    PutU32(h + 18, std::uint32_t(bitmap.Width()));
    PutU32(h + 22, std::uint32_t(bitmap.Height()));
    PutU16(h + 26, 1);
    PutU16(h + 28, 32);
    PutU32(h + 34, std::uint32_t(pixelBytes));
    char* row = h + kHeaders;
    // Rows are written last to first because the positive height declares a bottom-up image.
    for (int y = bitmap.Height() - 1; y >= 0; --y, row += rowBytes)
        std::memcpy(row, bitmap.ScanLine(y), rowBytes);
    return out;
}

QByteArray DeflateBmp32(const TBitmap32& bitmap)
{
    return DeflateZlibParallel(EncodeBmp32(bitmap), kSidecarDeflateLevel);
}

bool DecodeBmp32(QByteArrayView bytes, TBitmap32& bitmap)
{
    if (bytes.size() < kHeaders) return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    THeader header;
    if (!ParseHeader(data, header)) return false;
    const std::size_t rowBytes = std::size_t(header.Width) * 4;
    const std::size_t pixelBytes = rowBytes * std::size_t(header.Height);
    // 32-bit rows need no padding, so the pixels span exactly width*4*height bytes from
    // PixelOffset.
    if (std::size_t(bytes.size()) < header.PixelOffset + pixelBytes) return false;
    TBitmap32 decoded(header.Width, header.Height);
    const unsigned char* row = data + header.PixelOffset;
    for (int i = 0; i < header.Height; ++i, row += rowBytes) {
        const int y = header.BottomUp ? header.Height - 1 - i : i;
        std::memcpy(decoded.ScanLine(y), row, rowBytes);
    }
    bitmap = std::move(decoded);
    return true;
}

bool InflateBmp32(QByteArrayView zlibData, TBitmap32& bitmap)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zlibData.data()));
    stream.avail_in = uInt(std::min<qsizetype>(zlibData.size(), 0x7FFFFFFF));
    bool ok = false;
    try {
        // The headers first: the picture is allocated only once its size is known and allowed.
        unsigned char headers[kHeaders + kMaxGap];
        THeader header;
        // The gap between headers and pixels is inflated and discarded. ParseHeader has already
        // bounded it by kMaxGap, so it fits the buffer.
        if (InflateExactly(stream, headers, kHeaders) && ParseHeader(headers, header) &&
            InflateExactly(stream, headers + kHeaders, header.PixelOffset - kHeaders) &&
            PixelBytes(header) <= std::uint64_t(zlibData.size()) * kMaxInflateRatio) {
            // Allocation happens only if the input could hold these pixels. For example, 1000
            // compressed bytes allow at most 1,032,000 pixel bytes, or 258,000 pixels.
            TBitmap32 decoded(header.Width, header.Height);
            const auto pixels = reinterpret_cast<unsigned char*>(decoded.Bits());
            if (InflateExactly(stream, pixels, PixelBytes(header)) && StreamEndsHere(stream)) {
                // Pixels were inflated in file order, so bottom-up rows are flipped afterwards.
                if (header.BottomUp) FlipRows(decoded);
                bitmap = std::move(decoded);
                ok = true;
            }
        }
    } catch (const std::bad_alloc&) {
        // A refused allocation fails the read, but inflateEnd still runs below.
        ok = false;
    }
    inflateEnd(&stream);
    return ok;
}

std::uint64_t DeclaredBmp32Pixels(QByteArrayView block, bool compressed)
{
    unsigned char headers[kHeaders];
    // Only the 54 header bytes are inflated; the pixels are never allocated.
    if (compressed) {
        z_stream stream{};
        if (inflateInit(&stream) != Z_OK) return 0;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data()));
        stream.avail_in = uInt(std::min<qsizetype>(block.size(), 0x7FFFFFFF));
        const bool read = InflateExactly(stream, headers, kHeaders);
        inflateEnd(&stream);
        if (!read) return 0;
    } else {
        if (block.size() < kHeaders) return 0;
        std::memcpy(headers, block.data(), kHeaders);
    }
    THeader header;
    if (!ParseHeader(headers, header)) return 0;
    // A return of zero always means a missing, damaged or refused header, since an accepted header
    // has positive width and height.
    return std::uint64_t(header.Width) * std::uint64_t(header.Height);
}
