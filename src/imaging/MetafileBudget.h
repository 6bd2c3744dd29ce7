#pragma once
// What one metafile drawing may spend, counted on this thread while the scope lives: the
// pixels its bitmaps decode, and the work of rasterising its shapes. A few bytes of records
// may ask for gigapixels of bitmaps or for minutes of rasterising (a polygon whose long edges
// cross every row, lines dashed into millions of dashes), so once either is spent nothing more
// is drawn and the drawing ends there as at a damaged record (Exhausted).
#include <cstdint>

namespace metafile {

// Raster work is counted in edge-rows: one edge of a filled outline crossing one output row.
// A dash costs this many (each is an outline of its own, stroked and filled).
constexpr std::int64_t kDashWork = 300;

class TDrawingBudget {
public:
    TDrawingBudget(std::int64_t dibPixels, std::int64_t rasterWork);
    ~TDrawingBudget();
    TDrawingBudget(const TDrawingBudget&) = delete;
    TDrawingBudget& operator=(const TDrawingBudget&) = delete;
    // True once a bitmap or a shape was refused.
    static bool Exhausted();

private:
    TDrawingBudget* FOuter;
    std::int64_t FDibLeft;
    std::int64_t FWorkLeft;
    bool FExhausted = false;
    friend bool ChargeDibPixels(std::int64_t pixels);
    friend bool ChargeRasterWork(std::int64_t units);
};

// Take from the current budget (always true without one); false, and the budget then
// exhausted, when it has less left.
bool ChargeDibPixels(std::int64_t pixels);
bool ChargeRasterWork(std::int64_t units);

} // namespace metafile
