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
