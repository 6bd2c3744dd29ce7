// The selection as an object: shaping it while a tool builds it, hit tests, dragging the
// region and its lifted pixels, and the content the undo journal keeps for it.
#include "shapes/ImgSelection.h"

#include "shapes/RegionOps.h"

#include <algorithm>

namespace {

// What an undo step keeps of a selection beside its row; the lifted pixels go with the
// step's pictures.
struct TSelectionContent : TShapeContent {
    // The region is held by value, so later changes to the selection's region leave the saved step
    // unchanged.
    QRegion Region;
    TArrayOfPoint AliasPoints;
    TArrayOfPoint NodePoints;
    bool NodeAntialiasing = false;
    // Only whether pixels were lifted is kept here; RestoreContent reads it to decide whether to
    // clear the bitmap it finds.
    bool Lifted = false;
    TPoint Origin;

    // Estimated size: the struct, plus one QRect per region rectangle, plus one TPoint per alias
    // and node point. For example, 3 rectangles and 10 points add 3 × sizeof(QRect) + 10 ×
    // sizeof(TPoint).
    std::size_t ByteSize() const override
    {
        return sizeof(*this) + std::size_t(Region.rectCount()) * sizeof(QRect) +
               (AliasPoints.size() + NodePoints.size()) * sizeof(TPoint);
    }
};

// The picture rectangle under the lifted pixels, with exclusive right and bottom: a 20 × 10 bitmap
// at (5, 7) gives (5, 7, 25, 17). With no pixels it gives a default TRect.
TRect LiftedRect(const TBitmap32& pixels, TPoint origin)
{
    if (pixels.Empty()) return TRect{};
    return TRect{origin.X, origin.Y, origin.X + pixels.Width(), origin.Y + pixels.Height()};
}

} // namespace

// Rectangles and ellipses take the tool's frame. Lassos add the drag start only while the stroke
// has no points, then add the current point and make it the moved point. The remaining kinds only
// track the moved point.
void TImgSelection::DragCreate(int X1, int Y1, int X2, int Y2, const TRect& frame, bool)
{
    switch (FStyleId) {
    case skRectangle:
    case skEllipse:
        SetSRect(frame);
        break;
    case skLasso:
    case skNodeLasso:
        if (FStroke.Points.empty()) AddNewPoint(X1, Y1);
        AddNewPoint(X2, Y2);
        SetPointMoved(X2, Y2);
        break;
    default:
        SetPointMoved(X2, Y2);
        break;
    }
}

// Covers both the region's box and the lifted pixels' rectangle, so a redraw reaches every pixel
// either one paints.
TRect TImgSelection::DrawBounds() const
{
    return UnionRects(RegionBox(FRegion), LiftedRect(FSelBitmap, FSelOrigin));
}

// An empty region leaves the previous FRect in place.
void TImgSelection::CalcRect()
{
    if (!FRegion.isEmpty()) FRect = RegionBox(FRegion);
}

// Draws only the lifted pixels; the ants and node handles come from DrawControlPoint.
void TImgSelection::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || FSelBitmap.Empty()) return;
    TRect area = LiftedRect(FSelBitmap, FSelOrigin);
    if (FParent && target == FParent->Bitmap()) area = IntersectRects(area, FParent->PaintClip());
    area = IntersectRects(area, TRect{0, 0, target->Width(), target->Height()});
    if (area.IsEmpty()) return;
    // The source is the same area in the lifted bitmap's coordinates: with origin (10, 10) and
    // area left 12, the source x is 2.
    const QRect source(area.Left - FSelOrigin.X, area.Top - FSelOrigin.Y, area.Width(),
                       area.Height());
    FSelBitmap.DrawTo(*target, area.Left, area.Top, source);
}

// Only a finished node lasso with nothing lifted has handles. A hit is within 3 view pixels of a
// node on each axis, which makes a 7 × 7 box.
bool TImgSelection::PtInControl(int X, int Y)
{
    FCurrentCtrIndex = -1;
    if (FStyleId != skNodeLasso || FCreating || HasLiftedPixels()) return false;
    for (int i = 0; i < int(FNodePoints.size()); ++i) {
        const TPoint p = FNodePoints[std::size_t(i)];
        const int x = ToScreenX(p.X), y = ToScreenY(p.Y);
        if (X >= x - 3 && X <= x + 3 && Y >= y - 3 && Y <= y + 3) {
            // The index is 1-based so that -1 can mean no handle. The first node gives 1, and
            // Click and AdjustShape subtract 1.
            FCurrentCtrIndex = i + 1;
            FCurrentCursor = crHandPoint;
            return true;
        }
    }
    return false;
}

bool TImgSelection::PtInShape(int X, int Y)
{
    // Tested against the region in picture pixels. A hit sets index -1, which makes a drag move
    // the whole selection.
    if (!FRegion.contains(QPoint(X, Y))) return false;
    FCurrentCtrIndex = -1;
    FCurrentCursor = crSizeAll;
    return true;
}

// Starts a new press, so a later drag must lift its pixels again. A node hit anchors at that
// node's position, and AdjustShape offsets from there.
void TImgSelection::Click()
{
    FCopiedOnMoving = false;
    const int i = FCurrentCtrIndex;
    if (i >= 1 && i <= int(FNodePoints.size()))
        SetAnchor(FNodePoints[std::size_t(i - 1)].X, FNodePoints[std::size_t(i - 1)].Y);
    else
        ResetStart();
}

void TImgSelection::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    const int i = FCurrentCtrIndex;
    if (i < 1 || i > int(FNodePoints.size()) || FStartX == kAnchorNotSet) return;
    // The node goes to the anchor plus the drag delta: anchor (40, 20) with a drag from (100, 100)
    // to (105, 98) gives (45, 18).
    FNodePoints[std::size_t(i - 1)] = TPoint{X2 - X1 + FStartX, Y2 - Y1 + FStartY};
    RegionFromNodes();
}

void TImgSelection::MoveShape(int X1, int Y1, int X2, int Y2)
{
    TImgShape::MoveShape(X1, Y1, X2, Y2);
    FDataChanged = true;
}

void TImgSelection::MoveShapeOver(int DX, int DY)
{
    // Only the node points shift here; OffsetShape moves the region, alias points, lifted origin
    // and ants.
    for (TPoint& p : FNodePoints)
        p = TPoint{p.X + DX, p.Y + DY};
}

void TImgSelection::OffsetShape(int DX, int DY)
{
    if (DX == 0 && DY == 0) return;
    TImgShape::OffsetShape(DX, DY);
    FRegion.translate(DX, DY);
    for (TPoint& p : FAliasPoints)
        p = TPoint{p.X + DX, p.Y + DY};
    FSelOrigin = TPoint{FSelOrigin.X + DX, FSelOrigin.Y + DY};
    // The outline moves with the region, at the view's scale.
    const float scale = FParent ? FParent->Scale() : 1.0f;
    // The ants are in view pixels, so the delta is scaled and rounded half to even: at scale 1.5,
    // a DX of 3 gives 4.5, which rounds to 4.
    const int sx = RoundHalfEven(DX * double(scale)), sy = RoundHalfEven(DY * double(scale));
    for (TAntSegment& s : FAnts) {
        s.A = TPoint{s.A.X + sx, s.A.Y + sy};
        s.B = TPoint{s.B.X + sx, s.B.Y + sy};
    }
    FChanged2 = true;
    FDataChanged = true;
}

void TImgSelection::SetLifted(TBitmap32 pixels, TPoint origin)
{
    FSelBitmap = std::move(pixels);
    // Blend and merge let the lifted pixels keep their alpha when drawn over the picture.
    FSelBitmap.SetDrawMode(dmBlend);
    FSelBitmap.SetCombineMode(cmMerge);
    FSelOrigin = origin;
    FDataChanged = true;
}

void TImgSelection::DropLifted()
{
    FSelBitmap = TBitmap32();
    FDataChanged = true;
}

void TImgSelection::ClipLiftedToRegion()
{
    // Keeps only lifted pixels inside the region. With region box (0, 0, 10, 10) and lifted rect
    // (5, 5, 20, 20), the result is a 5 × 5 bitmap at (5, 5).
    const TRect box = IntersectRects(RegionBox(FRegion), LiftedRect(FSelBitmap, FSelOrigin));
    if (box.IsEmpty()) {
        DropLifted();
        return;
    }
    // Starts filled with 0, so any box pixel outside the region stays 0.
    TBitmap32 kept(box.Width(), box.Height(), 0);
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x)
            if (FRegion.contains(QPoint(x, y)))
                kept.SetPixel(x - box.Left, y - box.Top,
                              FSelBitmap.Pixel(x - FSelOrigin.X, y - FSelOrigin.Y));
    SetLifted(std::move(kept), TPoint{box.Left, box.Top});
}

const TBitmap32* TImgSelection::OwnPicture() const
{
    return FSelBitmap.Empty() ? nullptr : &FSelBitmap;
}

// New pixels take the current origin.
void TImgSelection::SetOwnPicture(const TBitmap32& picture) { SetLifted(picture, FSelOrigin); }

void TImgSelection::PutBackInto(TBitmap32& raster)
{
    if (FSelBitmap.Empty()) return;
    // Merged, so the lifted pixels keep their own transparency over what lies beneath.
    FSelBitmap.DrawTo(raster, FSelOrigin.X, FSelOrigin.Y);
    // Dropped after drawing, so the same pixels cannot be put back twice.
    DropLifted();
}

std::shared_ptr<const TShapeContent> TImgSelection::SaveContent() const
{
    auto content = std::make_shared<TSelectionContent>();
    content->Region = FRegion;
    content->AliasPoints = FAliasPoints;
    content->NodePoints = FNodePoints;
    content->NodeAntialiasing = FNodeAntialiasing;
    content->Lifted = HasLiftedPixels();
    content->Origin = FSelOrigin;
    return content;
}

void TImgSelection::RestoreContent(const TShapeContent& content)
{
    const auto* c = dynamic_cast<const TSelectionContent*>(&content);
    // Content saved by a different shape kind is ignored.
    if (!c) return;
    FRegion = c->Region;
    FAliasPoints = c->AliasPoints;
    FNodePoints = c->NodePoints;
    FNodeAntialiasing = c->NodeAntialiasing;
    FSelOrigin = c->Origin;
    // An older step's lifted pixels are found for a step that had none: drop them.
    if (!c->Lifted) FSelBitmap = TBitmap32();
    // Both the box and the ants derive from the region, so they are rebuilt after it is replaced.
    CalcRect();
    CalcRegionRects();
}
