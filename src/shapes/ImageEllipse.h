#pragma once
// TimgEllipse: the ellipse inscribed in its frame or, by style, an open arc (1), a chord (2)
// or a pie slice (3) between two arc points. The user slides the arc points along the
// ellipse with diamond handles (index 9 and 10); they are kept as fractions of the frame, of
// which only the upper or lower half counts for y, so a point always lies on the ellipse.
#include "shapes/FlatOutline.h"
#include "shapes/FramePoints.h"
#include "shapes/ImgShape.h"

class TGPPath;
struct TGPPen;

class TimgEllipse : public TImgShape {
public:
    TimgEllipse(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);

    void Draw(TBitmap32* ToBitmap) override;
    void DrawControlPoint(TBitmap32* ToBitmap) override;
    THandleStyle HandleStyle() const override { return THandleStyle::Round; }
    bool PtInControl(int X, int Y) override;
    bool PtInShape(int X, int Y) override;
    void Click() override;
    void AdjustShape(int X1, int Y1, int X2, int Y2) override;
    void OffsetShape(int DX, int DY) override;
    void InitPoints(bool IsDrawStyle) override;
    void CalcPoints(bool IsForceCalc) override;
    void CalcControlPoints() override;

    // The arc points as "x0.x1.y0.y1" (all x values, then all y values); empty for none.
    QString GetPoints() const { return FArc.Text(); }
    // Arc points from that text; the frame must be set first.
    void SetPoints(const QString& S) { FArc.SetText(S, FRect); }

    int PointsCount() const { return FArc.Count(); }
    const TArrayOfGPPoint& Points() const { return FArc.Points; }
    const TArrayOfSingle& PointsRX() const { return FArc.RX; }
    const TArrayOfSingle& PointsRY() const { return FArc.RY; }
    const TArrayOfRect& ArcCtrRects() const { return FArc.CtrRects; }
    // The drawn figure (unrotated picture pixels), as filled and as outlined.
    TGPPath Figure() const;

protected:
    void ReadKindColumns(const TRow& row) override;
    void WriteKindColumns(TRow& row) const override;

private:
    TGPPen Pen() const;
    // Rebuilds the hit-test outlines when the figure or its pen changed since they were made.
    void RefreshHitOutlines();

    TFramePoints FArc;
    // Flattened outline of the figure (hit test of a filled figure) and of its widened stroke
    // (of an outline-only one), unrotated.
    TFlatOutline FPathPoints;
    TFlatOutline FPathPointsW;
    // What the hit-test outlines were made from.
    QByteArray FHitOutlineState;
};
