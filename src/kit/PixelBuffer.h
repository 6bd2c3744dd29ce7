#pragma once
// Pixel storage of TBitmap32. Fresh storage arrives as zeroed pages from the system, so a
// new 100 MB picture is not written twice (once to clear it, once by the decoder that fills
// it). Large buffers ask for huge pages: a photo then costs a few dozen page faults instead
// of tens of thousands.
//
// A buffer can share its pixels with others (ShareFrom): a picture and its untouched
// original then cost one copy. Every non-const access (data, begin, end) first gives this
// buffer pixels of its own while they are shared, so a write never reaches the others. A
// pointer taken before the sharing began must not be written through after it, and a
// buffer written from several threads at once takes its own pixels first (one non-const
// access) on the thread that starts them.
#include "kit/Color32.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

namespace pixel_buffer_detail {
// Zeroed storage for n pixels; throws std::bad_alloc when memory runs out.
TColor32* Allocate(std::size_t n);
void Release(TColor32* data, std::size_t n);
} // namespace pixel_buffer_detail

class TPixelBuffer {
public:
    TPixelBuffer() = default;
    ~TPixelBuffer() { clear(); }
    // Copies are deep: the copy has pixels of its own at once.
    TPixelBuffer(const TPixelBuffer& other) { CopyFrom(other); }
    TPixelBuffer& operator=(const TPixelBuffer& other)
    {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    TPixelBuffer(TPixelBuffer&& other) noexcept
        : FData(std::exchange(other.FData, nullptr)), FSize(std::exchange(other.FSize, 0)),
          FHolders(std::exchange(other.FHolders, nullptr))
    {
    }
    TPixelBuffer& operator=(TPixelBuffer&& other) noexcept
    {
        if (this != &other) {
            clear();
            FData = std::exchange(other.FData, nullptr);
            FSize = std::exchange(other.FSize, 0);
            FHolders = std::exchange(other.FHolders, nullptr);
        }
        return *this;
    }

    // Replaces the contents by n zero pixels. Throws std::bad_alloc when memory runs out.
    void AssignZero(std::size_t n)
    {
        clear();
        if (n == 0) return;
        FData = pixel_buffer_detail::Allocate(n);
        FSize = n;
    }
    // Lets go of the pixels; the last holder frees them.
    void clear();
    // Holds the same pixels as other until one of the two is written.
    void ShareFrom(const TPixelBuffer& other);
    bool SharesWith(const TPixelBuffer& other) const
    {
        return FData != nullptr && FData == other.FData;
    }

    TColor32* data()
    {
        OwnPixels();
        return FData;
    }
    const TColor32* data() const { return FData; }
    std::size_t size() const { return FSize; }
    TColor32* begin() { return data(); }
    TColor32* end() { return data() + FSize; }
    const TColor32* begin() const { return FData; }
    const TColor32* end() const { return FData + FSize; }

private:
    void CopyFrom(const TPixelBuffer& other);
    // Copies the pixels while others hold them too; once the others let go, the count goes,
    // so later writes pay no atomic read.
    void OwnPixels()
    {
        if (!FHolders) return;
        if (FHolders->load(std::memory_order_acquire) != 1) {
            CopyShared();
        } else {
            delete FHolders;
            FHolders = nullptr;
        }
    }
    void CopyShared();

    TColor32* FData = nullptr;
    std::size_t FSize = 0;
    // How many buffers hold FData; none until it is first shared. Sharing from a const
    // buffer starts its count, hence mutable.
    mutable std::atomic<int>* FHolders = nullptr;
};
