#include "imaging/PictureLimits.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<std::int64_t> gPixelLimit{kMaxPicturePixels};
}

std::int64_t PicturePixelLimit() { return gPixelLimit.load(std::memory_order_relaxed); }

void SetPicturePixelLimit(std::int64_t pixels)
{
    gPixelLimit.store(std::clamp<std::int64_t>(pixels, 1, kMaxPicturePixels),
                      std::memory_order_relaxed);
}

bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= PicturePixelLimit();
}
