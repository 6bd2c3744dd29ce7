#pragma once
// The size a picture would have as a JPEG file, estimated from bands of rows spread evenly
// over it instead of encoding all of it: the estimate follows a quality slider at once even
// for the largest pictures, and lands within a few percent of the file then written.
#include "kit/Color32.h"

#include <QtGlobal>

#include <functional>

// Fills row y (width pixels, alpha ignored) of the picture being estimated.
using TJpegRowSource = std::function<void(int y, TColor32* row)>;

// Bytes of a baseline JPEG of quality 1..100 of the width x height picture the rows come
// from; a small picture is encoded whole, so its figure is exact. 0 when encoding fails.
qint64 EstimateJpegFileSize(int width, int height, int quality, const TJpegRowSource& rows);
