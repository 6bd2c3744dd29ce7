#pragma once
// zlib streams inside libraries, packages and documents.
#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// The largest block the readers inflate: far above any picture a library carries, small
// enough that a hostile block cannot exhaust memory.
constexpr qsizetype kMaxInflatedBlock = qsizetype(128) * 1024 * 1024;

// Inflates one zlib stream. Null when the data is damaged, truncated, or would inflate beyond
// maxOutput bytes.
std::optional<QByteArray> InflateZlib(QByteArrayView data, qsizetype maxOutput = kMaxInflatedBlock);
// Deflates with the highest compression level (zlib format).
QByteArray DeflateZlib(QByteArrayView data);
