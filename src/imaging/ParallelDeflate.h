#pragma once
// One zlib stream deflated on every core: the data is cut into pieces, each deflated on its
// own and ending on a byte boundary, and the pieces are joined with one header and one
// Adler-32 over the whole. Any zlib reader inflates it as a single stream.
#include <QByteArray>
#include <QByteArrayView>

// zlib level 0..9; threadCount <= 0: one thread per core. The bytes never depend on the
// thread count. Empty on failure (out of memory, compressor error).
QByteArray DeflateZlibParallel(QByteArrayView data, int level, int threadCount = 0);
