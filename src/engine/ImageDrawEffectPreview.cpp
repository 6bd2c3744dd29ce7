// The whole-picture effect preview computed for what the view shows: zoomed out on every
// step-th pixel of the visible area (each standing for its block), from 100 % up on the
// visible pixels themselves. Outside the shown area the raster keeps the untouched picture,
// so scrolling or zooming never shows stale pixels; the next recomputation follows the view.
// The apply computes the whole picture from the untouched copy, as the plain path does.
#include "engine/EffectTable.h"
#include "engine/ImageDraw.h"

#include <algorithm>

namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The untouched pixels go back over the part of shown outside area.
void RestoreOutside(TBitmap32& raster, const TBitmap32& untouched, const TRect& shown,
                    const TRect& area)
{
    auto copy = [&](int y, int left, int right) {
        if (left < right)
            std::copy(untouched.ScanLine(y) + left, untouched.ScanLine(y) + right,
                      raster.ScanLine(y) + left);
    };
    for (int y = shown.Top; y < shown.Bottom; ++y) {
        if (y < area.Top || y >= area.Bottom) {
            copy(y, shown.Left, shown.Right);
            continue;
        }
        copy(y, shown.Left, std::min(shown.Right, area.Left));
        copy(y, std::max(shown.Left, area.Right), shown.Right);
    }
}

} // namespace

bool TImageDraw::PreviewInView(const TEffectValues& values)
{
    const TRect whole{0, 0, FSrcBmp_T.Width(), FSrcBmp_T.Height()};
    const TEffectEntry* entry = FindEffect(FEffectMode);
    TRect area;
    int step = 1;
    // The style picture must outlive the preview: the apply recomputes with it.
    const bool viewed = entry && entry->Recipe && values.Mask == &FEffect.MaskBmp &&
                        FSrcBmp.Width() == whole.Width() && FSrcBmp.Height() == whole.Height() &&
                        ViewedArea(area, step);
    const bool needsWhole = entry && entry->Scope == TEffectScope::Whole;
    // Whole-picture effects are sampled whole when zoomed out; at full size that is the plain
    // path.
    if (!viewed || (needsWhole && step == 1)) {
        FEffect.Partial = false;
        FEffect.Shown = whole;
        return false;
    }
    const TEffectValues stepped = step > 1 ? StepEffectValues(*entry, values, step) : values;
    const TEffectReach reach = entry->Scope == TEffectScope::Neighbourhood && entry->Reach
                                   ? entry->Reach(stepped)
                                   : TEffectReach{};
    // The samples to compute (sample i is pixel i x step): the visible ones with the margin
    // the effect reads, widened to its grid, within the picture.
    const int cols = CeilDiv(whole.Right, step), rows = CeilDiv(whole.Bottom, step);
    const int grid = std::max(reach.Grid, 1);
    TRect s{0, 0, cols, rows};
    if (!needsWhole) {
        s = TRect{std::max(area.Left / step - reach.Margin, 0) / grid * grid,
                  std::max(area.Top / step - reach.Margin, 0) / grid * grid,
                  std::min(CeilDiv(CeilDiv(area.Right, step) + reach.Margin, grid) * grid, cols),
                  std::min(CeilDiv(CeilDiv(area.Bottom, step) + reach.Margin, grid) * grid, rows)};
        // The whole picture at full size: the plain path is as cheap.
        if (step == 1 && s.Left == 0 && s.Top == 0 && s.Right == cols && s.Bottom == rows) {
            FEffect.Partial = false;
            FEffect.Shown = whole;
            return false;
        }
    }
    TBitmap32 samples(s.Width(), s.Height());
    for (int j = 0; j < s.Height(); ++j) {
        const TColor32* from = FSrcBmp_T.ScanLine((s.Top + j) * step) + s.Left * step;
        TColor32* to = samples.ScanLine(j);
        if (step == 1)
            std::copy(from, from + s.Width(), to);
        else
            for (int i = 0; i < s.Width(); ++i)
                to[i] = from[i * step];
    }
    ApplyEffect(FEffectMode, samples, stepped);

    const TRect before = IntersectRects(FEffect.Shown, whole);
    RestoreOutside(FSrcBmp, FSrcBmp_T, before, area);
    // Each sample fills its block of the visible area: one row of blocks is written, the
    // other rows of the same samples copy it.
    for (int y = area.Top; y < area.Bottom; ++y) {
        TColor32* to = FSrcBmp.ScanLine(y);
        if (y > area.Top && y % step != 0) {
            std::copy(FSrcBmp.ScanLine(y - 1) + area.Left, FSrcBmp.ScanLine(y - 1) + area.Right,
                      to + area.Left);
            continue;
        }
        const TColor32* from = samples.ScanLine(y / step - s.Top);
        if (step == 1) {
            std::copy_n(from + (area.Left - s.Left), area.Width(), to + area.Left);
            continue;
        }
        for (int i = area.Left / step; i * step < area.Right; ++i)
            std::fill(to + std::max(i * step, area.Left), to + std::min((i + 1) * step, area.Right),
                      from[i - s.Left]);
    }
    FEffect.Partial = true;
    FEffect.Shown = area;
    FEffect.Values = values;
    FSrcBmpChanged = true;
    DrawArea(UnionRects(before, area));
    return true;
}

void TImageDraw::CompletePartialPreview()
{
    if (!FEffect.Partial) return;
    TBitmap32 work = FSrcBmp_T;
    ApplyEffect(FEffectMode, work, FEffect.Values);
    FEffect.Partial = false;
    FEffect.Shown = TRect{0, 0, work.Width(), work.Height()};
    ShowPreviewResult(std::move(work));
}
