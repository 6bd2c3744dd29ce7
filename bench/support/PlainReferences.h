#pragma once
// The plain references benchmark rows are read against: a copy of the shared photo and a
// 4-connected breadth-first flood.
#include "kit/Bitmap32.h"

#include <benchmark/benchmark.h>

#include <cstddef>

// A copy of the 24-megapixel photo (Photo24), made before the timing starts.
void BM_PlainCopy(benchmark::State& state);

// A plain flood from (x, y): a queue of pixel indices and a byte a pixel, neighbours left,
// up, right, down, each pixel alike to the seed's colour within the tolerance (ColorMatch)
// queued once. Returns the number of pixels reached.
std::size_t ReachPlainFlood(const TBitmap32& picture, int x, int y, int tolerance);
// The same flood, the reached pixels painted with fill as they are queued.
std::size_t PaintPlainFlood(TBitmap32& picture, int x, int y, int tolerance, TColor32 fill);
