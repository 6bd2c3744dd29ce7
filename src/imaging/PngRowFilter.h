#pragma once
// The five PNG row filters and the choice between them. Each filter predicts a byte from its
// left neighbour a (the same channel one pixel back), the byte above b and the byte above-left
// c, and stores the byte minus the prediction (mod 256):
//   0 None: 0;  1 Sub: a;  2 Up: b;  3 Average: floor((a + b) / 2);  4 Paeth: the one of a, b,
//   c nearest to a + b - c (ties prefer a, then b).
// Bytes left of the row and the row above the first are 0.
#include <cstddef>
#include <cstdint>

enum class TPngFilter : std::uint8_t { None, Sub, Up, Average, Paeth };

// Filters `row` (rowBytes bytes, bytesPerPixel 3 or 4 apart) with `prior` the unfiltered
// row above (all 0 for the first row) into out[0] = filter type, out[1..rowBytes] = the
// filtered bytes. The filter chosen is the one whose bytes, read as signed, have the smallest
// sum of magnitudes (the lowest type on a tie). `scratch` holds 4 x rowBytes bytes.
TPngFilter FilterPngRow(const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes,
                        int bytesPerPixel, std::uint8_t* out, std::uint8_t* scratch);
