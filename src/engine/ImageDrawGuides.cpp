// Guides: horizontal and vertical lines at picture rows and columns that moved objects snap
// to; picking them (and the ruler) under the pointer, and painting them on the control layer.
#include "engine/ImageDraw.h"

#include "shapes/RowCells.h"

namespace {

// Guide colour, written straight into the view buffer.
constexpr TColor32 kGuideColor = 0xFF4A84FFu;

// True when some guide in the row sits exactly at position; CreateGuides uses it so that no
// position is added twice.
bool Holds(const TRow& guides, int position)
{
    for (int i = 0; i < guides.ItemCount(); ++i)
        if (CellInt(guides, i) == position) return true;
    return false;
}

} // namespace

void TImageDraw::CreateGuides(int X, int Y, bool IsHorzGuides)
{
    TRow& guides = IsHorzGuides ? *FHorzGuidesRow : *FVertGuidesRow;
    // A horizontal guide takes the row Y, a vertical one the column X.
    const int position = IsHorzGuides ? Y : X;
    if (Holds(guides, position)) return;
    guides.AddItem(position);
    SetChanged(false);
}

void TImageDraw::SetGuidesPosition(int X, int Y)
{
    // The indices come from the last PickGuideOrRuler. If both are valid, the horizontal guide
    // moves. With neither in range (-1 after ClearGuides), nothing changes and no change is
    // reported.
    if (FGuides.HorzIndex >= 0 && FGuides.HorzIndex < FHorzGuidesRow->ItemCount())
        SetCellInt(*FHorzGuidesRow, FGuides.HorzIndex, Y);
    else if (FGuides.VertIndex >= 0 && FGuides.VertIndex < FVertGuidesRow->ItemCount())
        SetCellInt(*FVertGuidesRow, FGuides.VertIndex, X);
    else
        return;
    SetChanged(false);
    ControlsChanged();
}

void TImageDraw::ClearGuides()
{
    FHorzGuidesRow->Clear();
    FVertGuidesRow->Clear();
    // Cleared indices keep a later SetGuidesPosition from writing into the emptied rows.
    FGuides.HorzIndex = FGuides.VertIndex = -1;
    SetChanged(false);
    ControlsChanged();
}

TCursor TImageDraw::PickGuideOrRuler(int XA, int YA)
{
    // This is the same picture-to-view mapping PaintGuides uses, so a guide is picked only on the
    // exact view row or column it is painted on. For example, at scale 2 with vertical offset 10,
    // a guide at row 5 is picked at view row 20.
    const auto screenX = [this](int x) { return RoundHalfEven(x * double(FScale)) + OffsetHorz(); };
    const auto screenY = [this](int y) { return RoundHalfEven(y * double(FScale)) + OffsetVert(); };
    FRuler.PickMode = -1;
    if (FRuler.Enabled) {
        const TPoint a{screenX(FRuler.P1.X), screenY(FRuler.P1.Y)};
        const TPoint b{screenX(FRuler.P2.X), screenY(FRuler.P2.Y)};
        const TPoint p{XA, YA};
        if (SegmentDistance(a, b, p) < 10) {
            // PickMode becomes 1 within 10 pixels of P1, then 2 near P2, else 0 for the segment
            // itself. The ruler is tested before any guide.
            FRuler.PickMode = PointDistance(p, a) < 10 ? 1 : PointDistance(p, b) < 10 ? 2 : 0;
            return crRulerPick;
        }
    }
    if (FGuides.Lock) return crDrawDefault;
    FGuides.HorzIndex = FGuides.VertIndex = -1;
    // The first guide that matches wins, and horizontal guides are tried before vertical ones.
    for (int i = 0; i < FHorzGuidesRow->ItemCount(); ++i)
        if (screenY(CellInt(*FHorzGuidesRow, i)) == YA) {
            FGuides.HorzIndex = i;
            return crVSplit;
        }
    for (int i = 0; i < FVertGuidesRow->ItemCount(); ++i)
        if (screenX(CellInt(*FVertGuidesRow, i)) == XA) {
            FGuides.VertIndex = i;
            return crHSplit;
        }
    return crDrawDefault;
}

void TImageDraw::PaintGuides(TBitmap32& buffer)
{
    for (int i = 0; i < FHorzGuidesRow->ItemCount(); ++i) {
        const int y = RoundHalfEven(CellInt(*FHorzGuidesRow, i) * double(FScale)) + OffsetVert();
        // Guides scrolled outside the buffer are skipped. A visible guide spans the whole width or
        // height.
        if (y < 0 || y >= buffer.Height()) continue;
        std::fill(buffer.ScanLine(y), buffer.ScanLine(y) + buffer.Width(), kGuideColor);
    }
    for (int i = 0; i < FVertGuidesRow->ItemCount(); ++i) {
        const int x = RoundHalfEven(CellInt(*FVertGuidesRow, i) * double(FScale)) + OffsetHorz();
        if (x < 0 || x >= buffer.Width()) continue;
        for (int y = 0; y < buffer.Height(); ++y)
            buffer.ScanLine(y)[x] = kGuideColor;
    }
}
