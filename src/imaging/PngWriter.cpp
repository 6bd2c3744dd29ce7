#include "imaging/PngWriter.h"

#include "imaging/ParallelRanges.h"
#include "imaging/PngRowFilter.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkOverhead = 12; // length, type, CRC
constexpr std::size_t kHeaderChunkSize = kChunkOverhead + 13;
constexpr std::size_t kZlibHeaderSize = 2;
constexpr std::size_t kAdlerSize = 4;
// Keeps every piece's sizes within zlib's 32-bit counts.
constexpr std::size_t kMaxPieceBytes = std::size_t(1) << 26;

// One piece of whole rows, deflated on its own.
struct TPiece {
    int FirstRow = 0;
    int EndRow = 0;
    std::vector<std::uint8_t> Deflated; // raw deflate ending on a byte boundary
    std::uint32_t Adler = 1;            // of the filtered rows
    std::uint32_t Crc = 0;              // of Deflated
    std::size_t FilteredBytes = 0;
};

// Row of the bitmap as PNG samples: R, G, B and, with alpha, A.
void PackRow(const TColor32* src, int width, bool alpha, std::uint8_t* dst)
{
    if (alpha) {
        for (int x = 0; x < width; ++x, dst += 4) {
            dst[0] = RedComponent(src[x]);
            dst[1] = GreenComponent(src[x]);
            dst[2] = BlueComponent(src[x]);
            dst[3] = AlphaComponent(src[x]);
        }
    } else {
        for (int x = 0; x < width; ++x, dst += 3) {
            dst[0] = RedComponent(src[x]);
            dst[1] = GreenComponent(src[x]);
            dst[2] = BlueComponent(src[x]);
        }
    }
}

// Filters and deflates pieces, one thread's worth: the deflate state and the row buffers are
// made once and reused for every piece the thread takes.
class TPieceCompressor {
public:
    TPieceCompressor(const TBitmap32& bitmap, bool alpha, int level)
        : FBitmap(bitmap), FAlpha(alpha), FBytesPerPixel(alpha ? 4 : 3),
          FRowBytes(std::size_t(bitmap.Width()) * std::size_t(FBytesPerPixel)),
          FRows(2 * FRowBytes), FScratch(4 * FRowBytes)
    {
        // Negative window bits: raw deflate, no zlib header or checksum of its own.
        FReady =
            deflateInit2(&FStream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~TPieceCompressor()
    {
        if (FReady) deflateEnd(&FStream);
    }
    TPieceCompressor(const TPieceCompressor&) = delete;
    TPieceCompressor& operator=(const TPieceCompressor&) = delete;

    bool Ready() const { return FReady; }

    bool Compress(TPiece& piece, bool last)
    {
        Filter(piece);
        piece.FilteredBytes = FFiltered.size();
        piece.Adler = std::uint32_t(adler32_z(1, FFiltered.data(), FFiltered.size()));
        if (!Deflate(last)) return false;
        piece.Deflated.assign(FOut.begin(), FOut.begin() + std::ptrdiff_t(FOutSize));
        piece.Crc = std::uint32_t(crc32_z(0, piece.Deflated.data(), piece.Deflated.size()));
        return true;
    }

private:
    void Filter(const TPiece& piece)
    {
        std::uint8_t* prior = FRows.data();
        std::uint8_t* current = prior + FRowBytes;
        // The row above the piece is the filters' reference even though another piece holds it.
        if (piece.FirstRow > 0)
            PackRow(FBitmap.ScanLine(piece.FirstRow - 1), FBitmap.Width(), FAlpha, prior);
        else
            std::fill(prior, prior + FRowBytes, std::uint8_t(0));
        FFiltered.resize(std::size_t(piece.EndRow - piece.FirstRow) * (FRowBytes + 1));
        std::uint8_t* out = FFiltered.data();
        for (int y = piece.FirstRow; y < piece.EndRow; ++y, out += FRowBytes + 1) {
            PackRow(FBitmap.ScanLine(y), FBitmap.Width(), FAlpha, current);
            FilterPngRow(current, prior, FRowBytes, FBytesPerPixel, out, FScratch.data());
            std::swap(prior, current);
        }
    }

    // Every piece but the last ends with a sync flush: an empty stored block that brings the
    // output to a byte boundary without marking the end, so the next piece continues the stream.
    bool Deflate(bool last)
    {
        if (deflateReset(&FStream) != Z_OK) return false;
        const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
        FOut.resize(deflateBound(&FStream, uLong(FFiltered.size())) + 16);
        FOutSize = 0;
        FStream.next_in = FFiltered.data();
        FStream.avail_in = uInt(FFiltered.size());
        for (;;) {
            FStream.next_out = FOut.data() + FOutSize;
            FStream.avail_out = uInt(FOut.size() - FOutSize);
            const int status = deflate(&FStream, flush);
            FOutSize = FOut.size() - FStream.avail_out;
            if (status == Z_STREAM_END) return true;
            if (status != Z_OK && status != Z_BUF_ERROR) return false;
            if (!last && FStream.avail_in == 0 && FStream.avail_out > 0) return true;
            if (FStream.avail_out == 0) FOut.resize(FOut.size() * 2);
        }
    }

    const TBitmap32& FBitmap;
    const bool FAlpha;
    const int FBytesPerPixel;
    const std::size_t FRowBytes;
    std::vector<std::uint8_t> FRows;    // the row being filtered and the one above it
    std::vector<std::uint8_t> FScratch; // the four predicting filters' candidates
    std::vector<std::uint8_t> FFiltered;
    std::vector<std::uint8_t> FOut;
    std::size_t FOutSize = 0;
    z_stream FStream{};
    bool FReady = false;
};

std::vector<TPiece> CutIntoPieces(int width, int height, int bytesPerPixel, std::size_t pieceBytes)
{
    const std::size_t filteredRow = std::size_t(width) * std::size_t(bytesPerPixel) + 1;
    const std::size_t target = std::clamp<std::size_t>(pieceBytes, 1, kMaxPieceBytes);
    const int rowsPerPiece = int(std::max<std::size_t>(1, target / filteredRow));
    std::vector<TPiece> pieces;
    pieces.reserve(std::size_t((height + rowsPerPiece - 1) / rowsPerPiece));
    for (int y = 0; y < height; y += rowsPerPiece) {
        TPiece& piece = pieces.emplace_back();
        piece.FirstRow = y;
        piece.EndRow = std::min(height, y + rowsPerPiece);
    }
    return pieces;
}

// Filters and deflates every piece, threads taking the next piece left as they finish one.
bool CompressPieces(const TBitmap32& bitmap, const TPngOptions& options, int level,
                    std::vector<TPiece>& pieces, QString& failure)
{
    const int count = int(pieces.size());
    int threads = options.ThreadCount > 0 ? options.ThreadCount : DefaultThreadCount();
    threads = std::min(threads, count);
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::mutex failureLock;
    auto fail = [&](const QString& why) {
        const std::lock_guard lock(failureLock);
        if (!failed.exchange(true)) failure = why;
    };
    // One range per thread; which pieces a thread takes varies, the bytes of each piece do not.
    RunRangesInParallel(threads, threads, [&](int, int) {
        try {
            TPieceCompressor compressor(bitmap, options.KeepAlpha, level);
            if (!compressor.Ready()) return fail(QStringLiteral("the compressor did not start"));
            for (int p = next++; p < count && !failed; p = next++)
                if (!compressor.Compress(pieces[std::size_t(p)], p == count - 1))
                    return fail(QStringLiteral("the compressor failed"));
        } catch (const std::bad_alloc&) {
            fail(QStringLiteral("out of memory"));
        }
    });
    return !failed;
}

class TChunkWriter {
public:
    explicit TChunkWriter(std::uint8_t* out) : FOut(out) {}

    void Bytes(const void* data, std::size_t size)
    {
        if (size == 0) return;
        std::memcpy(FOut, data, size);
        FOut += size;
    }
    void U32(std::uint32_t v)
    {
        const std::uint8_t b[4] = {std::uint8_t(v >> 24), std::uint8_t(v >> 16),
                                   std::uint8_t(v >> 8), std::uint8_t(v)};
        Bytes(b, 4);
    }
    // A chunk whose data is `prefix`, then `body` (whose CRC the caller has), then `suffix`.
    void Chunk(const char* type, const std::vector<std::uint8_t>& prefix, const std::uint8_t* body,
               std::size_t bodySize, std::uint32_t bodyCrc, const std::vector<std::uint8_t>& suffix)
    {
        U32(std::uint32_t(prefix.size() + bodySize + suffix.size()));
        const std::uint8_t* crcStart = FOut;
        Bytes(type, 4);
        Bytes(prefix.data(), prefix.size());
        uLong crc = crc32_z(0, crcStart, std::size_t(FOut - crcStart));
        Bytes(body, bodySize);
        crc = crc32_combine(crc, bodyCrc, z_off_t(bodySize));
        Bytes(suffix.data(), suffix.size());
        if (!suffix.empty()) crc = crc32_z(crc, suffix.data(), suffix.size());
        U32(std::uint32_t(crc));
    }
    void Chunk(const char* type, const std::vector<std::uint8_t>& data)
    {
        Chunk(type, data, nullptr, 0, 0, {});
    }

private:
    std::uint8_t* FOut;
};

std::vector<std::uint8_t> BigEndian(std::uint32_t v)
{
    return {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
}

std::vector<std::uint8_t> HeaderData(int width, int height, bool alpha)
{
    std::vector<std::uint8_t> data = BigEndian(std::uint32_t(width));
    const std::vector<std::uint8_t> h = BigEndian(std::uint32_t(height));
    data.insert(data.end(), h.begin(), h.end());
    // Depth 8; colour type 6 (RGBA) or 2 (RGB); deflate; adaptive filters; not interlaced.
    const std::uint8_t rest[5] = {8, std::uint8_t(alpha ? 6 : 2), 0, 0, 0};
    data.insert(data.end(), rest, rest + 5);
    return data;
}

// The zlib stream header: deflate with a 32 KiB window, the level class as a hint to readers,
// and a check value making the two bytes a multiple of 31.
std::vector<std::uint8_t> ZlibHeader(int level)
{
    const unsigned levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const unsigned cmf = 0x78;
    unsigned flg = levelClass << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    return {std::uint8_t(cmf), std::uint8_t(flg)};
}

} // namespace

bool EncodePng(const TBitmap32& bitmap, const TPngOptions& options, QByteArray& out, QString* error)
{
    auto fail = [&](const QString& why) {
        out.clear();
        if (error) *error = why;
        return false;
    };
    if (bitmap.Empty()) return fail(QStringLiteral("empty picture"));
    const int level = options.Level < 0 ? 6 : std::min(options.Level, 9); // 6: zlib's default
    try {
        std::vector<TPiece> pieces = CutIntoPieces(bitmap.Width(), bitmap.Height(),
                                                   options.KeepAlpha ? 4 : 3, options.PieceBytes);
        QString failure;
        if (!CompressPieces(bitmap, options, level, pieces, failure)) return fail(failure);

        // The stream's checksum covers all filtered bytes: the pieces' sums joined in order.
        uLong adler = 1;
        std::size_t total = sizeof kSignature + kHeaderChunkSize + kZlibHeaderSize + kAdlerSize +
                            kChunkOverhead; // IEND
        for (const TPiece& piece : pieces) {
            adler = adler32_combine(adler, piece.Adler, z_off_t(piece.FilteredBytes));
            total += kChunkOverhead + piece.Deflated.size();
        }

        out.resize(qsizetype(total));
        TChunkWriter writer(reinterpret_cast<std::uint8_t*>(out.data()));
        writer.Bytes(kSignature, sizeof kSignature);
        writer.Chunk("IHDR", HeaderData(bitmap.Width(), bitmap.Height(), options.KeepAlpha));
        const std::vector<std::uint8_t> none;
        const std::vector<std::uint8_t> zlibHeader = ZlibHeader(level);
        const std::vector<std::uint8_t> adlerBytes = BigEndian(std::uint32_t(adler));
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const TPiece& piece = pieces[i];
            writer.Chunk("IDAT", i == 0 ? zlibHeader : none, piece.Deflated.data(),
                         piece.Deflated.size(), piece.Crc,
                         i + 1 == pieces.size() ? adlerBytes : none);
        }
        writer.Chunk("IEND", none);
        return true;
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("out of memory"));
    }
}
