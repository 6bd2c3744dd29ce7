/*
 * Cuts the data into 1 MiB pieces and deflates each piece as raw deflate on worker threads. Each
 * worker reuses one z_stream and resets it for every piece. The pieces are then joined in order
 * after a zlib header, and the Adler-32 built from the per-piece checksums closes the stream. A
 * failure on any thread sets a shared atomic flag, which stops the other workers at their next
 * piece and makes the result empty.
 */
#include "imaging/ParallelDeflate.h"

#include "imaging/ParallelRanges.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Pieces far below zlib's 32 KiB window compress worse; far fewer pieces than cores leave
// cores idle.
constexpr qsizetype kPieceBytes = qsizetype(1) << 20;

struct TPiece {
    QByteArray Deflated; // raw deflate, ending on a byte boundary
    uLong Adler = 1;
    qsizetype Length = 0;
};

// Resetting clears the dictionary, so each piece compresses without reference to earlier pieces.
// The output buffer is sized from deflateBound plus slack, so one deflate call must take all the
// input.
bool DeflatePiece(z_stream& stream, const Bytef* data, qsizetype size, bool last, TPiece& piece)
{
    if (deflateReset(&stream) != Z_OK) return false;
    piece.Adler = adler32_z(1, data, std::size_t(size));
    piece.Length = size;
    piece.Deflated.resize(qsizetype(deflateBound(&stream, uLong(size))) + 16);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef*>(piece.Deflated.data());
    stream.avail_out = uInt(piece.Deflated.size());
    // A full flush ends the piece on a byte boundary with no reference to what follows.
    const int status = deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    // A full flush reports Z_OK and a finish reports Z_STREAM_END; input left over means the
    // output buffer ran out, which counts as failure.
    if (status != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0) return false;
    piece.Deflated.resize(piece.Deflated.size() - qsizetype(stream.avail_out));
    return true;
}

// The two header bytes of a zlib stream with a 32 KiB window and the level as a hint.
void AppendHeader(QByteArray& out, int level)
{
    const int levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    const int cmf = 0x78;
    int flg = levelClass << 6;
    // The check bits make cmf * 256 + flg a multiple of 31. For level 6: class 2 gives flg 0x80,
    // 0x7880 % 31 is 3, so flg becomes 0x9C.
    flg += 31 - ((cmf * 256 + flg) % 31);
    out.append(char(cmf));
    out.append(char(flg));
}

} // namespace

QByteArray DeflateZlibParallel(QByteArrayView data, int level, int threadCount)
{
    level = std::clamp(level, 0, 9);
    const qsizetype size = data.size();
    // Empty data still makes one piece, so the stream gets its final block; 2.5 MiB makes 3
    // pieces.
    const int count = int(std::max<qsizetype>(1, (size + kPieceBytes - 1) / kPieceBytes));
    std::vector<TPiece> pieces(static_cast<std::size_t>(count));
    std::atomic<bool> failed{false};
    try {
        RunRangesInParallel(count, threadCount, [&](int begin, int end) {
            z_stream stream{};
            // A negative window size gives raw deflate without a header or trailer, since those
            // are written once around the joined pieces.
            if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
                Z_OK) {
                failed = true;
                return;
            }
            for (int i = begin; i < end && !failed; ++i) {
                const qsizetype from = qsizetype(i) * kPieceBytes;
                const qsizetype length = std::min(kPieceBytes, size - from);
                const auto* bytes = reinterpret_cast<const Bytef*>(data.data()) + from;
                try {
                    if (!DeflatePiece(stream, bytes, std::max<qsizetype>(length, 0), i + 1 == count,
                                      pieces[std::size_t(i)]))
                        failed = true;
                } catch (const std::bad_alloc&) {
                    failed = true;
                }
            }
            deflateEnd(&stream);
        });
        if (failed) return {};
        // Six bytes: the two header bytes and the four Adler-32 bytes.
        qsizetype total = 6;
        for (const TPiece& piece : pieces)
            total += piece.Deflated.size();
        QByteArray out;
        out.reserve(total);
        AppendHeader(out, level);
        uLong adler = 1;
        for (const TPiece& piece : pieces) {
            out.append(piece.Deflated);
            // Folds each piece's checksum in order with its length, giving the checksum of the
            // whole input.
            adler = adler32_combine(adler, piece.Adler, z_off_t(piece.Length));
        }
        // The trailer is big-endian, most significant byte first.
        for (int shift = 24; shift >= 0; shift -= 8)
            out.append(char((adler >> shift) & 0xFF));
        return out;
    } catch (const std::bad_alloc&) {
        return {};
    }
}
