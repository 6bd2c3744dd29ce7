#pragma once
// What a file on disk held when a document last read or wrote it: its presence, byte size and
// CRC-32. Comparing stamps tells that another program wrote the file since; identical bytes
// written again count as unchanged.
#include <QByteArray>
#include <QString>

struct TFileStamp {
    bool Exists = false;
    qint64 Size = 0;
    quint32 Checksum = 0;

    bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOfBytes(const QByteArray& bytes);
// Reads the file through in pieces; a file that cannot be read stamps as missing.
TFileStamp StampOfFile(const QString& path);
