#pragma once
// TImgSelection: the selected area of the picture. It holds the area as a region of picture
// pixels, the points of the tool that is building it, the edge pixels smoothed when the
// selected pixels are cut out, the outline shown as marching ants, and the pixels lifted off
// the picture while the selection is dragged. What the area means for the picture (cutting,
// copying, lifting) is the document's work; this object keeps the geometry.
#include "shapes/ImgShape.h"

#include <QPainterPath>
#include <QRegion>

// Kinds of selection tool (the object's StyleId).
enum TSelectionKind {
    skRectangle = 0,
    skEllipse = 1,
    skPolygonLasso = 2,
    skLasso = 3,
    skNodeLasso = 4,
    skWand = 5,
    // The selection tool's kind that draws gradients (it makes no selection).
    skGradient = 6,
    skMovePixels = 7,
    skRow = 9,
    skColumn = 10,
};

// Line segment of the ant outline, view pixels relative to the scaled region.
struct TAntSegment {
    TPoint A;
    TPoint B;
};

// What a tool stroke covers, as a new selection of that kind would: the frame for rectangles
// and ellipses, the points for lassos, the wand's area, the row or column under moved.
struct TSelectionStroke {
    int Kind = skRectangle;
    TRect Frame;
    TArrayOfPoint Points;
    QRegion WandArea;
    TPoint Moved{kAnchorNotSet, kAnchorNotSet};
};

// The area of a stroke over the picture rectangle (row and column span the picture).
QRegion StrokeRegion(const TSelectionStroke& stroke, const TRect& picture);
// The pixels of the ellipse in a frame, as one-pixel-high runs.
QRegion EllipseMaskRegion(const TRect& frame);
// The region as text: Left, Top, Right, Bottom of every rectangle, all joined by ".".
QString RegionString(const QRegion& region);
// The region of such a text; incomplete groups and values that are not numbers are skipped.
QRegion RegionFromString(const QString& text);

class TImgSelection : public TImgShape {
public:
    TImgSelection(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);

    // --- Building (ImgSelectionRegion.cpp) ---
    // Appends a tool point, ignoring an exact repeat of the last one.
    void AddNewPoint(int X, int Y);
    // Drops the last tool point while more than one remains.
    void DeleteLastPoint();
    int PointsCount() const { return int(FStroke.Points.size()); }
    const TArrayOfPoint& Points() const { return FStroke.Points; }
    // The tool's moving point: the rubber band's end, the row or column.
    TPoint PointMoved() const { return FStroke.Moved; }
    void SetPointMoved(int X, int Y);
    // The area the magic wand reached (the stroke of a wand selection).
    void SetWandArea(QRegion area);
    const TSelectionStroke& Stroke() const { return FStroke; }
    // Builds the region of the current stroke; false (and no region) when it is empty.
    bool CreateRegion(bool IsAntialiasing, const TRect& picture);
    // The region becomes the union of the rectangles.
    bool CreateRegionFromRects(bool IsAntialiasing, const TArrayOfRect& rects);
    // Adds the stroke's area to the region (expanding) or cuts it out. A cut that would leave
    // nothing leaves the region as it was. Lifted pixels in the removed area are cleared.
    void CombineRegion(bool IsAntialiasing, bool expanding, const TSelectionStroke& stroke,
                       const TRect& picture);
    // all: the whole picture; otherwise the picture minus the region. False when nothing
    // remains. Lifted pixels must have been put back first.
    bool CombineRegionAuto(bool IsAntialiasing, bool all, const TRect& picture);
    const QRegion& Region() const { return FRegion; }
    TRect RegionRect() const;
    // Inserts a node into the node lasso's outline at the segment nearest to (X, Y).
    void AddNodePoint(int X, int Y);
    const TArrayOfPoint& NodePoints() const { return FNodePoints; }
    const TArrayOfPoint& AliasPoints() const { return FAliasPoints; }

    // --- Lifted pixels ---
    bool HasLiftedPixels() const { return !FSelBitmap.Empty(); }
    const TBitmap32& SelBitmap() const { return FSelBitmap; }
    TPoint SelBitmapOrigin() const { return FSelOrigin; }
    // Lifted pixels at a picture position.
    void SetLifted(TBitmap32 pixels, TPoint origin);
    void DropLifted();
    // Dragging lifts the pixels (set by the move tool and arrow keys).
    bool UseMoveSelection() const { return FUseMoveSelection; }
    void SetUseMoveSelection(bool v) { FUseMoveSelection = v; }
    // The current drag has lifted its pixels already.
    bool CopiedOnMoving() const { return FCopiedOnMoving; }
    void SetCopiedOnMoving(bool v) { FCopiedOnMoving = v; }

    // --- Outline (ImgSelectionOutline.cpp) ---
    // Rebuilds the ant outline at the owner's scale.
    void CalcRegionRects();
    const std::vector<TAntSegment>& AntSegments() const { return FAnts; }
    // The rubber band of the stroke being built, view pixels; empty when none shows.
    QPainterPath RubberBand() const;
    // The width × height written beside a rectangle or ellipse being dragged out; empty
    // when none shows.
    QString SizeShown() const;
    // The ant pattern (8 x 8) the outline is drawn with.
    void SetAntPattern(const TBitmap32& pattern) override { FBrushBitmap = pattern; }
    int AntPhase() const { return FTimerAntIndex; }
    // Advances the ants one pattern row (wrapping after 8).
    void StepAnts() { FTimerAntIndex = (FTimerAntIndex + 1) % 8; }
    // The ants were drawn since the last step: the timer has something to move.
    bool AntsShown() const { return FAntsShown; }

    // --- Edge smoothing (ImgSelectionAlias.cpp) ---
    // Smooths the edge between z (the picture with the selected pixels cleared) and f (the
    // selected pixels alone), both covering the box at (DX, DY) in picture pixels.
    void AntiAliasing(TBitmap32& z, TBitmap32& f, int DX, int DY) const;

    // --- TImgShape ---
    void Draw(TBitmap32* ToBitmap) override;
    void DrawControlPoint(TBitmap32* ToBitmap) override;
    bool PtInControl(int X, int Y) override;
    bool PtInShape(int X, int Y) override;
    void Click() override;
    void AdjustShape(int X1, int Y1, int X2, int Y2) override;
    void MoveShape(int X1, int Y1, int X2, int Y2) override;
    void MoveShapeOver(int DX, int DY) override;
    void OffsetShape(int DX, int DY) override;
    void CalcRect() override;
    void CalcControlPoints() override {}
    void DrawingEnded() override { CalcRect(); }
    TRect DrawBounds() const override;
    void ViewScaleChanged() override { CalcRegionRects(); }
    void DragCreate(int X1, int Y1, int X2, int Y2, const TRect& frame, bool shift) override;
    bool DrawsOnItsOwn() const override { return false; }
    const TBitmap32* OwnPicture() const override;
    void SetOwnPicture(const TBitmap32& picture) override;
    void PutBackInto(TBitmap32& raster) override;
    std::shared_ptr<const TShapeContent> SaveContent() const override;
    void RestoreContent(const TShapeContent& content) override;

private:
    void RefreshAliasPoints(const QRegion& changed, int mode, bool IsAntialiasing);
    void SetRegion(QRegion region);
    // Rebuilds the region from the node outline.
    void RegionFromNodes();
    void DeriveNodes();
    // Clears lifted pixels outside the region and trims them to its box.
    void ClipLiftedToRegion();

    TSelectionStroke FStroke;
    QRegion FRegion;
    TArrayOfPoint FAliasPoints;
    TArrayOfPoint FNodePoints;
    bool FNodeAntialiasing = false;
    std::vector<TAntSegment> FAnts;
    int FTimerAntIndex = 0;
    bool FAntsShown = false;
    TBitmap32 FBrushBitmap;
    TBitmap32 FSelBitmap;
    TPoint FSelOrigin;
    bool FUseMoveSelection = false;
    bool FCopiedOnMoving = false;
};
