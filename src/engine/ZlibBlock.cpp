// zlib inflate with an output cap, and deflate at level 9.
#include "engine/ZlibBlock.h"

#include <zlib.h>

#include <algorithm>

std::optional<QByteArray> InflateZlib(QByteArrayView data, qsizetype maxOutput)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    QByteArray out;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = uInt(std::min<qsizetype>(data.size(), qsizetype(UINT32_MAX)));
    int rc = Z_OK;
    // Grow the output as real data arrives, so only what the stream holds is allocated.
    while (rc != Z_STREAM_END) {
        // Reaching the cap before the stream ends means the data would inflate beyond maxOutput,
        // so the call fails instead of returning a cut-off block.
        if (out.size() >= maxOutput) {
            rc = Z_BUF_ERROR;
            break;
        }
        // The buffer roughly doubles each step, by at least 64 KiB, but never past the cap: with
        // 100 KiB out it grows by 100 KiB, but with a 150 KiB cap only by 50 KiB.
        const qsizetype grow =
            std::min<qsizetype>(std::max<qsizetype>(out.size(), 64 * 1024), maxOutput - out.size());
        const qsizetype used = out.size();
        out.resize(used + grow);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        zs.avail_out = uInt(grow);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Shrinks back to the bytes inflate actually wrote, so out.size() always counts real
        // output.
        out.resize(used + grow - qsizetype(zs.avail_out));
        if (rc == Z_STREAM_END) break;
        // All input used while output space is left means the stream stopped before its end
        // marker.
        if (rc != Z_OK || (zs.avail_in == 0 && zs.avail_out != 0)) {
            rc = Z_DATA_ERROR; // damaged or truncated
            break;
        }
    }
    // Every path after a successful inflateInit reaches this release.
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

QByteArray DeflateZlib(QByteArrayView data)
{
    // compressBound is the worst-case size, so compress2 cannot run out of room; it then stores
    // the real length in bound.
    uLongf bound = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &bound,
                  reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return QByteArray();
    out.resize(qsizetype(bound));
    return out;
}
