// Quarter turns and mirrors of a bitmap.
#include "kit/Bitmap32.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A quarter turn is a transpose with one axis reversed. Clockwise, the new pixel (x, y) is
// the old (y, H - 1 - x): old column c becomes new row c, read bottom to top. Counter-
// clockwise, the new (x, y) is the old (W - 1 - y, x): old column c becomes new row
// W - 1 - c, read top to bottom.
//
// The old picture is walked in square tiles: a tile's source rows and the new rows it
// writes both stay in the cache, so every byte is fetched from memory once. Inside a tile
// 4 x 4 blocks are turned in registers: four loads and four stores instead of sixteen
// strided single pixels.
constexpr int kTile = 16;

struct TTurn {
    const TColor32* Src;
    TColor32* Dst;
    int W, H; // old size; the new one is H x W
    bool Clockwise;

    // Where old pixel (x, y) goes.
    TColor32& Target(int x, int y) const
    {
        return Clockwise ? Dst[std::size_t(x) * H + (H - 1 - y)]
                         : Dst[std::size_t(W - 1 - x) * H + y];
    }

    // The 4 x 4 block whose top-left old pixel is (x, y).
    void Block(int x, int y) const
    {
#if defined(__SSE2__)
        const std::size_t w = std::size_t(W);
        const TColor32* s = Src + std::size_t(y) * w + x;
        const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + w));
        const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * w));
        const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * w));
        const __m128i t0 = _mm_unpacklo_epi32(r0, r1); // a0 b0 a1 b1
        const __m128i t1 = _mm_unpacklo_epi32(r2, r3); // c0 d0 c1 d1
        const __m128i t2 = _mm_unpackhi_epi32(r0, r1); // a2 b2 a3 b3
        const __m128i t3 = _mm_unpackhi_epi32(r2, r3); // c2 d2 c3 d3
        // Column i of the block, top to bottom.
        __m128i c[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                        _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
        for (int i = 0; i < 4; ++i) {
            if (Clockwise) {
                // Bottom to top, ending at new column H - 1 - y.
                const __m128i v = _mm_shuffle_epi32(c[i], _MM_SHUFFLE(0, 1, 2, 3));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(&Target(x + i, y + 3)), v);
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(&Target(x + i, y)), c[i]);
            }
        }
#else
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                Target(x + i, y + j) = Src[std::size_t(y + j) * W + x + i];
#endif
    }

    void Pixels(int left, int top, int right, int bottom) const
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                Target(x, y) = Src[std::size_t(y) * W + x];
    }

    void Run() const
    {
        const int w4 = W & ~3, h4 = H & ~3;
        for (int top = 0; top < h4; top += kTile) {
            const int bottom = std::min(top + kTile, h4);
            for (int left = 0; left < w4; left += kTile) {
                const int right = std::min(left + kTile, w4);
                for (int y = top; y < bottom; y += 4)
                    for (int x = left; x < right; x += 4)
                        Block(x, y);
            }
        }
        // What the 4 x 4 blocks leave: the last columns and the last rows.
        Pixels(w4, 0, W, H);
        Pixels(0, h4, w4, H);
    }
};

// The quarter turn of src into dst (which may be src), keeping dst's drawing settings.
void Turn(const TBitmap32& src, TBitmap32& dst, bool clockwise)
{
    if (&dst != &src) {
        dst.SetSize(src.Height(), src.Width()); // fresh pages, already zero
        TTurn{src.Bits(), dst.Bits(), src.Width(), src.Height(), clockwise}.Run();
        return;
    }
    TBitmap32 turned;
    turned.SetSize(src.Height(), src.Width());
    TTurn{src.Bits(), turned.Bits(), src.Width(), src.Height(), clockwise}.Run();
    dst.TakePixels(std::move(turned));
}

} // namespace

void TBitmap32::Rotate90(TBitmap32& dst) const { Turn(*this, dst, true); }

void TBitmap32::Rotate270(TBitmap32& dst) const { Turn(*this, dst, false); }

void TBitmap32::Rotate180(TBitmap32& dst) const
{
    if (&dst != this) dst.SetSize(FWidth, FHeight);
    const TColor32* begin = FBits.data();
    const std::size_t n = FBits.size();
    if (&dst == this)
        std::reverse(dst.Bits(), dst.Bits() + n);
    else
        std::reverse_copy(begin, begin + n, dst.Bits());
}

void TBitmap32::FlipHorz(TBitmap32& dst) const
{
    if (&dst != this) dst.SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y) {
        const TColor32* s = ScanLine(y);
        TColor32* d = dst.ScanLine(y);
        if (&dst == this)
            std::reverse(d, d + FWidth);
        else
            std::reverse_copy(s, s + FWidth, d);
    }
}

void TBitmap32::FlipVert(TBitmap32& dst) const
{
    if (&dst == this) {
        TBitmap32& self = dst;
        for (int y = 0; y < FHeight / 2; ++y)
            std::swap_ranges(self.ScanLine(y), self.ScanLine(y) + FWidth,
                             self.ScanLine(FHeight - 1 - y));
        return;
    }
    dst.SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y)
        std::copy(ScanLine(FHeight - 1 - y), ScanLine(FHeight - 1 - y) + FWidth, dst.ScanLine(y));
}

void TBitmap32::Rotate90() { Rotate90(*this); }
void TBitmap32::Rotate180() { Rotate180(*this); }
void TBitmap32::Rotate270() { Rotate270(*this); }
void TBitmap32::FlipHorz() { FlipHorz(*this); }
void TBitmap32::FlipVert() { FlipVert(*this); }
