#include "kit/PixelBuffer.h"

#include <sys/mman.h>

#include <cstdlib>

namespace pixel_buffer_detail {

namespace {
// From this size on, buffers are mapped directly and advised to use huge pages.
constexpr std::size_t kMappedBytes = std::size_t(4) << 20;

std::size_t ByteCount(std::size_t n)
{
    if (n > SIZE_MAX / sizeof(TColor32)) throw std::bad_alloc();
    return n * sizeof(TColor32);
}
} // namespace

TColor32* Allocate(std::size_t n)
{
    const std::size_t bytes = ByteCount(n);
    if (bytes >= kMappedBytes) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(p, bytes, MADV_HUGEPAGE);
#endif
        return static_cast<TColor32*>(p);
    }
    void* p = std::calloc(n, sizeof(TColor32));
    if (!p) throw std::bad_alloc();
    return static_cast<TColor32*>(p);
}

void Release(TColor32* data, std::size_t n)
{
    if (!data) return;
    const std::size_t bytes = n * sizeof(TColor32);
    if (bytes >= kMappedBytes)
        munmap(data, bytes);
    else
        std::free(data);
}

} // namespace pixel_buffer_detail

void TPixelBuffer::clear()
{
    // The last holder frees the pixels.
    if (!FHolders || FHolders->fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete FHolders;
        pixel_buffer_detail::Release(FData, FSize);
    }
    FData = nullptr;
    FSize = 0;
    FHolders = nullptr;
}

void TPixelBuffer::ShareFrom(const TPixelBuffer& other)
{
    if (this == &other || SharesWith(other)) return;
    if (!other.FData) {
        clear();
        return;
    }
    if (!other.FHolders) other.FHolders = new std::atomic<int>(1);
    other.FHolders->fetch_add(1, std::memory_order_relaxed);
    clear();
    FData = other.FData;
    FSize = other.FSize;
    FHolders = other.FHolders;
}

void TPixelBuffer::CopyFrom(const TPixelBuffer& other)
{
    // Shared pixels are never written over: this buffer lets go of them and takes new ones.
    if (FHolders || other.FSize != FSize) {
        clear();
        if (other.FSize) {
            FData = pixel_buffer_detail::Allocate(other.FSize);
            FSize = other.FSize;
        }
    }
    if (FSize) std::memcpy(FData, other.FData, FSize * sizeof(TColor32));
}

void TPixelBuffer::CopyShared()
{
    TColor32* own = pixel_buffer_detail::Allocate(FSize);
    std::memcpy(own, FData, FSize * sizeof(TColor32));
    // The others may have let go meanwhile: then this buffer frees the shared pixels.
    if (FHolders->fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete FHolders;
        pixel_buffer_detail::Release(FData, FSize);
    }
    FData = own;
    FHolders = nullptr;
}
