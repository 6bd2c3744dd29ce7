// Bitmaps sharing their pixels: every way of writing a bitmap gives it pixels of its own
// first, so nothing written reaches the bitmaps it shared with; reading keeps the sharing.
#include "kit/Bitmap32.h"

#include "support/SamePixels.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Every pixel differs, alpha varies.
TBitmap32 Pattern(int w = 5, int h = 3)
{
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Color32(40 * x, 70 * y, 200 - 9 * x, 120 + 30 * y));
    return b;
}

struct TWrite {
    const char* What;
    std::function<void(TBitmap32&)> Apply;
};

const std::vector<TWrite>& Writes()
{
    static const std::vector<TWrite> writes = {
        {"SetPixel", [](TBitmap32& b) { b.SetPixel(1, 1, 0xFF123456u); }},
        {"SetPixelS", [](TBitmap32& b) { b.SetPixelS(4, 2, 0xFF123456u); }},
        {"ScanLine", [](TBitmap32& b) { b.ScanLine(2)[3] = 0x80654321u; }},
        {"Bits", [](TBitmap32& b) { b.Bits()[0] = 0u; }},
        {"Clear", [](TBitmap32& b) { b.Clear(0xFF00FF00u); }},
        {"FillRectS", [](TBitmap32& b) { b.FillRectS(1, 0, 3, 2, 0xFF0000FFu); }},
        {"FillRectTS", [](TBitmap32& b) { b.FillRectTS(0, 1, 4, 3, 0x80FF0000u); }},
        {"ResetAlpha", [](TBitmap32& b) { b.ResetAlpha(7); }},
        {"painter on AsQImage",
         [](TBitmap32& b) {
             QImage image = b.AsQImage();
             QPainter painter(&image);
             painter.fillRect(QRect(0, 0, 2, 2), QColor(9, 8, 7));
         }},
        {"drawn onto",
         [](TBitmap32& b) {
             TBitmap32 dot(2, 2, 0xFF336699u);
             b.Draw(2, 1, dot);
         }},
        {"drawn onto itself", [](TBitmap32& b) { b.Draw(1, 1, b); }},
        {"Rotate90", [](TBitmap32& b) { b.Rotate90(); }},
        {"Rotate180", [](TBitmap32& b) { b.Rotate180(); }},
        {"FlipHorz", [](TBitmap32& b) { b.FlipHorz(); }},
        {"FlipVert", [](TBitmap32& b) { b.FlipVert(); }},
        // A copy of the same size reuses the target's storage unless it is shared.
        {"assigned a copy",
         [](TBitmap32& b) {
             const TBitmap32 other(b.Width(), b.Height(), 0xFFABCDEFu);
             b = other;
         }},
        {"SetSize", [](TBitmap32& b) { b.SetSize(5, 3); }},
    };
    return writes;
}

} // namespace

// Each write, made on either side of a shared pair, changes that side exactly as it changes
// a bitmap that never shared, and leaves the other side as it was.
TEST(SharedPixels, EveryWriteLeavesTheOtherHolderUnchanged)
{
    const TBitmap32 original = Pattern();
    for (const TWrite& write : Writes()) {
        TBitmap32 expected = original;
        write.Apply(expected);
        for (const bool writeTheSharer : {false, true}) {
            SCOPED_TRACE(std::string(write.What) + (writeTheSharer ? ", sharer" : ", source"));
            TBitmap32 source = original;
            TBitmap32 sharer;
            sharer.ShareFrom(source);
            ASSERT_TRUE(sharer.SharesPixelsWith(source));
            TBitmap32& written = writeTheSharer ? sharer : source;
            TBitmap32& kept = writeTheSharer ? source : sharer;
            write.Apply(written);
            EXPECT_FALSE(written.SharesPixelsWith(kept));
            EXPECT_TRUE(SamePixels(kept, original)) << "the other holder";
            EXPECT_TRUE(SamePixels(written, expected)) << "the written bitmap";
        }
    }
}

// Reading either side, copying it or moving it keeps the pixels shared.
TEST(SharedPixels, ReadingCopyingAndMovingKeepTheSharing)
{
    TBitmap32 source = Pattern();
    TBitmap32 sharer;
    sharer.ShareFrom(source);
    const TBitmap32& view = sharer;
    EXPECT_EQ(view.Pixel(1, 2), source.PixelS(1, 2));
    EXPECT_EQ(view.ScanLine(1)[0], std::as_const(source).Bits()[5]);
    EXPECT_EQ(view.AsQImage().pixel(3, 1), view.Pixel(3, 1));
    TBitmap32 target(5, 3);
    view.DrawTo(target, 0, 0);
    const TBitmap32 copy = view;
    EXPECT_FALSE(copy.SharesPixelsWith(view));
    TBitmap32 moved = std::move(sharer);
    EXPECT_TRUE(moved.SharesPixelsWith(source));
    EXPECT_TRUE(SamePixels(target, Pattern())) << "drawn from the shared pixels";
}

// Once the other holders are gone the last one writes in place, and the pixels outlive
// whichever holder goes first.
TEST(SharedPixels, TheLastHolderWritesInPlace)
{
    for (const bool sourceGoesFirst : {false, true}) {
        auto source = std::make_unique<TBitmap32>(Pattern());
        auto sharer = std::make_unique<TBitmap32>();
        sharer->ShareFrom(*source);
        (sourceGoesFirst ? source : sharer).reset();
        TBitmap32& last = source ? *source : *sharer;
        const TColor32* pixels = std::as_const(last).Bits();
        last.SetPixel(0, 0, 0u);
        EXPECT_EQ(std::as_const(last).Bits(), pixels);
        EXPECT_EQ(last.Pixel(4, 2), Pattern().Pixel(4, 2));
    }
}

// Holders written on threads of their own each get their own pixels; the count of holders
// stays right, so the pixels are freed once (the sanitizers check).
TEST(SharedPixels, HoldersWrittenOnSeveralThreads)
{
    const TBitmap32 original = Pattern(64, 64);
    std::vector<TBitmap32> holders(4);
    for (TBitmap32& holder : holders)
        holder.ShareFrom(original);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < holders.size(); ++i)
        threads.emplace_back([&holders, i] { holders[i].Clear(TColor32(i)); });
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < holders.size(); ++i)
        EXPECT_EQ(holders[i].Pixel(63, 63), TColor32(i));
    EXPECT_TRUE(SamePixels(original, Pattern(64, 64))) << "the original";
}
