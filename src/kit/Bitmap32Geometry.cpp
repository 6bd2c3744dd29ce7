// Quarter turns and mirrors of a bitmap.
#include "kit/Bitmap32.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A quarter turn is a transpose with one picture read or written upside down. Clockwise, the
// new pixel (x, y) is the old (y, H - 1 - x): the new rows are the old columns with the old
// picture read from its last row up. Counter-clockwise, the new (x, y) is the old
// (W - 1 - y, x): the new rows are the old columns, written from the last new row up. So
// both turns are one transpose between a source and a destination whose row steps may be
// negative: destination row c, pixel r is source row r, pixel c.
//
// The source is walked in tiles 16 pixels wide (one cache line of each source row) and 512
// rows tall (each destination row gets 2 KB in one go); inside a tile 4 x 4 blocks are turned
// in registers, and each destination row of the tile is written start to end. Destination
// rows are visited from the end of the buffer to its start, which measured about a fifth
// faster than the other way on freshly mapped pages. Large results are written with
// streaming stores: they would not fit in the cache anyway, and the stores then neither
// read the destination first nor push the source out of the cache.
constexpr int kTileWidth = 16;
constexpr int kTileHeight = 512;
constexpr std::size_t kStreamBytes = std::size_t(8) << 20;

struct TTranspose {
    const TColor32* Src; // source row 0
    std::ptrdiff_t SrcStep; // from one source row to the next, in pixels
    TColor32* Dst; // destination row 0
    std::ptrdiff_t DstStep;
    int W, H; // source size; the destination is H x W
    bool Stream;

    TColor32& Target(int c, int r) const { return Dst[c * DstStep + r]; }
    const TColor32& Source(int c, int r) const { return Src[r * SrcStep + c]; }

    // The 4 x 4 block whose top-left source pixel is (c, r).
    void Block(int c, int r) const
    {
#if defined(__SSE2__)
        const TColor32* s = &Source(c, r);
        const __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + SrcStep));
        const __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * SrcStep));
        const __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * SrcStep));
        const __m128i t0 = _mm_unpacklo_epi32(r0, r1); // a0 b0 a1 b1
        const __m128i t1 = _mm_unpacklo_epi32(r2, r3); // c0 d0 c1 d1
        const __m128i t2 = _mm_unpackhi_epi32(r0, r1); // a2 b2 a3 b3
        const __m128i t3 = _mm_unpackhi_epi32(r2, r3); // c2 d2 c3 d3
        // Column i of the block, top to bottom, is destination row c + i.
        const __m128i col[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                                _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
        for (int i = 0; i < 4; ++i) {
            __m128i* d = reinterpret_cast<__m128i*>(&Target(c + i, r));
            if (Stream)
                _mm_stream_si128(d, col[i]);
            else
                _mm_storeu_si128(d, col[i]);
        }
#else
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                Target(c + i, r + j) = Source(c + i, r + j);
#endif
    }

    void Pixels(int left, int top, int right, int bottom) const
    {
        for (int c = left; c < right; ++c)
            for (int r = top; r < bottom; ++r)
                Target(c, r) = Source(c, r);
    }

    void Run() const
    {
        const int w4 = W & ~3, h4 = H & ~3;
        const int tiles = (w4 + kTileWidth - 1) / kTileWidth;
        // Destination rows from the end of the buffer to its start.
        const bool fromLastColumn = DstStep > 0;
        for (int top = 0; top < h4; top += kTileHeight) {
            const int bottom = std::min(top + kTileHeight, h4);
            for (int t = 0; t < tiles; ++t) {
                const int left = (fromLastColumn ? tiles - 1 - t : t) * kTileWidth;
                const int right = std::min(left + kTileWidth, w4);
                for (int c = left; c < right; c += 4)
                    for (int r = top; r < bottom; r += 4)
                        Block(c, r);
            }
        }
#if defined(__SSE2__)
        if (Stream) _mm_sfence(); // the streamed pixels are in memory before anyone reads them
#endif
        // What the 4 x 4 blocks leave: the last columns and the last rows.
        Pixels(w4, 0, W, H);
        Pixels(0, h4, w4, H);
    }
};

// Turns src (W x H) into dst, which holds H x W fresh pixels.
void TurnPixels(const TColor32* src, TColor32* dst, int W, int H, bool clockwise)
{
    const std::ptrdiff_t w = W, h = H;
    TTranspose t = clockwise ? TTranspose{src + (h - 1) * w, -w, dst, h, W, H, false}
                             : TTranspose{src, w, dst + (w - 1) * h, -h, W, H, false};
    // Streaming stores need every block's destination on a 16-byte boundary: rows of a
    // multiple of 4 pixels in an aligned buffer.
    t.Stream = std::size_t(w) * std::size_t(h) * sizeof(TColor32) >= kStreamBytes && H % 4 == 0 &&
               reinterpret_cast<std::uintptr_t>(dst) % 16 == 0;
    t.Run();
}

// The quarter turn of src into dst (which may be src), keeping dst's drawing settings.
void Turn(const TBitmap32& src, TBitmap32& dst, bool clockwise)
{
    if (&dst != &src) {
        dst.SetSize(src.Height(), src.Width()); // fresh pages, already zero
        TurnPixels(src.Bits(), dst.Bits(), src.Width(), src.Height(), clockwise);
        return;
    }
    TBitmap32 turned;
    turned.SetSize(src.Height(), src.Width());
    TurnPixels(src.Bits(), turned.Bits(), src.Width(), src.Height(), clockwise);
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
