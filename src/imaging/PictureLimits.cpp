/*
 * Keeps one process-wide pixel limit, which can be lowered but never raised past
 * kMaxPicturePixels, and checks every picture size against it before a bitmap is sized. A failed
 * check or a failed allocation becomes an EImageLoadError.
 */
#include "imaging/PictureLimits.h"

#include "imaging/ImageErrors.h"
#include "kit/Bitmap32.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace {
std::atomic<std::int64_t> gPixelLimit{kMaxPicturePixels};
}

std::int64_t PicturePixelLimit() { return gPixelLimit.load(std::memory_order_relaxed); }

void SetPicturePixelLimit(std::int64_t pixels)
{
    // Out-of-range values are pulled into range: 0 becomes 1, and anything above 2^28 becomes
    // 2^28.
    gPixelLimit.store(std::clamp<std::int64_t>(pixels, 1, kMaxPicturePixels),
                      std::memory_order_relaxed);
}

bool PictureSizeAllowed(std::int64_t width, std::int64_t height)
{
    // Because each side is at most 32768, the product is at most 2^30.
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= PicturePixelLimit();
}

void AllocatePicture(TBitmap32& out, std::int64_t width, std::int64_t height)
{
    if (!PictureSizeAllowed(width, height))
        throw EImageLoadError(TLoadFailure::TooLarge, "picture too large", width, height);
    try {
        // The narrowing to int is exact, since both sides passed the 32768 check.
        out.SetSize(int(width), int(height));
    } catch (const std::bad_alloc&) {
        throw EImageLoadError(TLoadFailure::OutOfMemory, "not enough memory for the picture");
    }
}
