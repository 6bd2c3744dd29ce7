#pragma once
// TImgRectangle: a frame-filling figure in twelve styles: rectangle, rounded rectangle,
// ellipse, octagon, rectangles with two bevelled or rounded corner pairs, parallelograms and
// trapezoids. Adjustable styles keep one or two style points as fractions of the frame, so
// resizing scales them; the user drags them with diamond handles (index 9 and 10).
#include "shapes/ImgShape.h"

class TImgRectangle : public TImgShape {
public:
    TImgRectangle(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);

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

    // The style points as "x0.x1.y0.y1" (all x values, then all y values); empty for none.
    QString GetPoints() const;
    // Takes style points from that text; the frame must be set first (the fractions are
    // computed from it).
    void SetPoints(const QString& S);

    int PointsCount() const { return FPointsCount; }
    const TArrayOfGPPoint& Points() const { return FPoints; }
    const TArrayOfSingle& PointsRX() const { return FPointsRX; }
    const TArrayOfSingle& PointsRY() const { return FPointsRY; }
    // Outline corners of the polygon styles (valid: CheckPointsCount()).
    const TArrayOfGPPoint& CheckPoints() const { return FCheckPoints; }
    int CheckPointsCount() const { return FCheckPointsCount; }
    // Corner diameters of the rounded styles, as last drawn.
    int R() const { return FR; }
    int R2() const { return FR2; }
    const TArrayOfRect& StyleCtrRects() const { return FCtrRects; }

protected:
    void ReadKindColumns(const TRow& row) override;
    void WriteKindColumns(TRow& row) const override;

private:
    // Corner diameters of styles 1, 6 and 7, limited to the width and then the height.
    void CalcDiameters();
    // Outline corners of styles 3, 4, 5 and 8 to 11.
    void BuildCheckPoints();
    void ResizePointArrays(int count);
    // Keeps radii and bevels within half the shorter side.
    void LimitStyleRatios();
    void DragStylePoint(int k, int X1, int Y1, int X2, int Y2);
    bool HitRounded(int X, int Y) const;
    bool HitEdges(int X, int Y, float reach) const;

    int FPointsCount = 0;
    TArrayOfSingle FPointsRX;
    TArrayOfSingle FPointsRY;
    TArrayOfGPPoint FPoints;
    TArrayOfPoint FStylePointsA;   // style points rotated with the object, picture pixels
    TArrayOfPoint FStyleCtrPoints; // the same on screen
    TArrayOfRect FCtrRects;        // hit rectangles of the style-point handles
    TArrayOfGPPoint FCheckPoints;
    int FCheckPointsCount = 0;
    int FR = 0;
    int FR2 = 0;
};
