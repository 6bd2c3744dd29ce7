/*
 * Stamps a file or a byte buffer with its presence, size and zlib CRC-32. Both paths start the CRC
 * at 0, so a file stamps equal to the bytes that were written into it.
 */
#include "engine/FileStamp.h"

#include <QFile>

#include <zlib.h>

namespace {

quint32 Crc(quint32 crc, const char* data, qint64 size)
{
    return quint32(crc32_z(crc, reinterpret_cast<const Bytef*>(data), std::size_t(size)));
}

} // namespace

TFileStamp StampOfBytes(const QByteArray& bytes)
{
    return {true, bytes.size(), Crc(0, bytes.constData(), bytes.size())};
}

TFileStamp StampOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    TFileStamp stamp{true, 0, 0};
    QByteArray piece(qsizetype(1) << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(piece.data(), piece.size());
        // A read error partway through drops the partial stamp.
        if (n < 0) return {};
        if (n == 0) break;
        stamp.Checksum = Crc(stamp.Checksum, piece.constData(), n);
        stamp.Size += n;
    }
    return stamp;
}
