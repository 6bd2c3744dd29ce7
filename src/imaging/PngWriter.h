#pragma once
// PNG files of 8-bit RGB or RGBA, compressed on every core: the filtered rows are cut into
// pieces of whole rows, each deflated on its own and ending on a byte boundary, and the pieces
// are joined into one zlib stream (one IDAT chunk per piece).
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

struct TPngOptions {
    // RGBA with the straight alpha as the bitmap holds it; otherwise RGB, alpha dropped.
    bool KeepAlpha = false;
    // zlib level 0..9 (-1: zlib's default, 6). On camera pictures 5 gives files about 5 % above
    // level 6 in well under half the time: from 6 up zlib searches far longer for the long
    // matches that grain seldom offers (see bench/png_save_bench.cpp).
    int Level = 5;
    // <= 0: one thread per core.
    int ThreadCount = 0;
    // Filtered bytes per piece, rounded to whole rows (at least one row a piece). Pieces much
    // below zlib's 32 KiB window compress worse; far fewer pieces than threads leave cores idle.
    std::size_t PieceBytes = std::size_t(1) << 20;
};

// The PNG file bytes. The bytes depend on the options but never on the thread count. False,
// with a reason in *error, for an empty bitmap or when memory or the compressor fails.
bool EncodePng(const TBitmap32& bitmap, const TPngOptions& options, QByteArray& out,
               QString* error = nullptr);
