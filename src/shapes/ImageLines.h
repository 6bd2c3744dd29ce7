#pragma once
// TImgLines: the object of kind shLines, one pencil stroke drawn with the mouse and kept as a
// polyline of picture points. When the stroke ends it may be thinned and is then drawn as a
// smooth curve (Debounce). A locked stroke (the default) stays where it was drawn; an
// editable one is moved and resized like a frame object, its points scaling with the frame
// through their ratios. Pen styles: 0 round pen, 1 square pen (flat caps), 2 and 3 slanted
// calligraphy nibs.
#include "shapes/ImgShape.h"

class TImgLines : public TImgShape {
public:
    TImgLines(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);

    void Draw(TBitmap32* ToBitmap) override;
    bool PtInShape(int X, int Y) override;
    void OffsetShape(int DX, int DY) override;
    bool CarryPoints(const TPointPlace& place) override;
    void InitPoints(bool IsDrawStyle) override;
    // Points from their ratios and the frame; nothing while the stroke is being drawn.
    void CalcPoints(bool IsForceCalc) override;
    // Styles 0 and 1 with one point: the OutWidth square centred on it; otherwise the bounds
    // of the points, one pixel wider and higher.
    void CalcRect() override;
    void CalcPointsRatio() override;
    // A smoothed stroke is thinned first.
    void DrawingEnded() override;
    TRect DrawBounds() const override;
    // Appends the pointer (X2, Y2), after the press point (X1, Y1) when the stroke has no
    // point yet: a stroke follows the mouse point by point.
    void DragCreate(int X1, int Y1, int X2, int Y2, const TRect& frame, bool shift) override;
    // "Debounce" (0 or 1).
    bool SetKindProperty(const QString& name, int value) override;

    // Appends a point; a full buffer doubles its capacity.
    void AddNewPoint(int X, int Y);
    // No points; capacity 10.
    void ClearPoints();
    // Thins the points (see the .cpp); the first and the last always stay.
    void VerifyPoints();
    // "x1.x2...xn.y1.y2...yn" in picture pixels.
    QString GetPoints() const;
    void SetPoints(const QString& S);

    int PointsCount() const { return FPointsCount; }
    int PointsAllocatedCount() const { return FPointsAllocatedCount; }
    TGPPoint PointAt(int index) const { return FPoints[std::size_t(index)]; }
    float PointRX(int index) const { return FPointsRX[std::size_t(index)]; }
    float PointRY(int index) const { return FPointsRY[std::size_t(index)]; }
    bool Debounce() const { return FDebounce; }
    void SetDebounce(bool v) { FDebounce = v; }

protected:
    void ReadKindColumns(const TRow& row) override;
    void WriteKindColumns(TRow& row) const override;
    void AppendKindDrawState(QByteArray& state) const override;

private:
    // The pen's reach beyond the points, in picture pixels.
    int PenReach() const;

    TArrayOfGPPoint FPoints;
    TArrayOfSingle FPointsRX;
    TArrayOfSingle FPointsRY;
    int FPointsCount = 0;
    int FPointsAllocatedCount = 0;
    bool FDebounce = false;
};
