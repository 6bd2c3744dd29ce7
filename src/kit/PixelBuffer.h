#pragma once
// Pixel storage of TBitmap32. Fresh storage arrives as zeroed pages from the system, so a
// new 100 MB picture is not written twice (once to clear it, once by the decoder that fills
// it). Large buffers ask for huge pages: a photo then costs a few dozen page faults instead
// of tens of thousands.
#include "kit/Color32.h"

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
    ~TPixelBuffer() { pixel_buffer_detail::Release(FData, FSize); }
    TPixelBuffer(const TPixelBuffer& other) { CopyFrom(other); }
    TPixelBuffer& operator=(const TPixelBuffer& other)
    {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    TPixelBuffer(TPixelBuffer&& other) noexcept
        : FData(std::exchange(other.FData, nullptr)), FSize(std::exchange(other.FSize, 0))
    {
    }
    TPixelBuffer& operator=(TPixelBuffer&& other) noexcept
    {
        if (this != &other) {
            pixel_buffer_detail::Release(FData, FSize);
            FData = std::exchange(other.FData, nullptr);
            FSize = std::exchange(other.FSize, 0);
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
    void clear()
    {
        pixel_buffer_detail::Release(FData, FSize);
        FData = nullptr;
        FSize = 0;
    }

    TColor32* data() { return FData; }
    const TColor32* data() const { return FData; }
    std::size_t size() const { return FSize; }
    TColor32* begin() { return FData; }
    TColor32* end() { return FData + FSize; }
    const TColor32* begin() const { return FData; }
    const TColor32* end() const { return FData + FSize; }

private:
    void CopyFrom(const TPixelBuffer& other)
    {
        if (other.FSize != FSize) {
            clear();
            if (other.FSize) {
                FData = pixel_buffer_detail::Allocate(other.FSize);
                FSize = other.FSize;
            }
        }
        if (FSize) std::memcpy(FData, other.FData, FSize * sizeof(TColor32));
    }

    TColor32* FData = nullptr;
    std::size_t FSize = 0;
};
