#pragma once
// Limits on the size of any picture the program decodes or creates, checked before
// allocating: a damaged or hostile file declaring a huge size is refused, not allocated.
#include <cstdint>

class TBitmap32;

constexpr int kMaxPictureSide = 32768;
constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 28;

// The pixel total currently enforced: kMaxPicturePixels unless lowered. Fuzzing harnesses
// lower it so that inputs declaring the largest legal sizes stay quick to run.
std::int64_t PicturePixelLimit();
void SetPicturePixelLimit(std::int64_t pixels);

// True when a width x height picture is within the limits (both sides at least 1).
bool PictureSizeAllowed(std::int64_t width, std::int64_t height);

// Sizes a decoder's bitmap (all pixels transparent) after checking the limits. Raises
// EImageLoadError: TooLarge beyond the limits, OutOfMemory when the pixels cannot be had.
void AllocatePicture(TBitmap32& out, std::int64_t width, std::int64_t height);
