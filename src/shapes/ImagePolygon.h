#pragma once
// TImgPolygon: the object of kind shPolygon. A closed polygon or an open polyline clicked
// point by point, or a figure generated around a centre: a diamond through the midpoints of
// the frame's edges, regular polygons from triangle to octagon and stars with three to eight
// points. Every vertex has a square handle; dragging a vertex of a generated figure turns
// and scales the whole figure so that the vertex follows the mouse. There are no frame or
// rotation handles.
#include "shapes/ImgShape.h"

// The polygon's own row column: the vertices, all x values then all y values, joined by ".".
namespace PolygonColumns {
constexpr int colPoints = 27;
} // namespace PolygonColumns

// Figures by style id.
enum TPolygonFigure {
    pfClicked = 0,
    pfDiamond = 1,
    pfPentagon = 2,
    pfHexagon = 3,
    pfStar5 = 4,
    pfPolyline = 5,
    pfStar4 = 6,
    pfStar6 = 7,
    pfTriangle = 8,
    pfSquare = 9,
    pfHeptagon = 10,
    pfOctagon = 11,
    pfStar3 = 12,
    pfStar7 = 13,
    pfStar8 = 14,
};
constexpr int kPolygonFigureCount = 15;

class TImgPolygon : public TImgShape {
public:
    TImgPolygon(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);

    void Draw(TBitmap32* ToBitmap) override;
    void DrawControlPoint(TBitmap32* ToBitmap) override;
    bool PtInControl(int X, int Y) override;
    bool PtInShape(int X, int Y) override;
    void Click() override;
    void AdjustShape(int X1, int Y1, int X2, int Y2) override;
    void OffsetShape(int DX, int DY) override;
    bool CarryPoints(const TPointPlace& place) override;
    // A sample of vertices for a clicked figure that has none (previews and thumbnails).
    void InitPoints(bool IsDrawStyle) override;
    // Generated figures are built anew from the frame while created or when forced, from the
    // dragged vertex while one is dragged; clicked ones keep their vertices.
    void CalcPoints(bool IsForceCalc) override;
    // The vertices on screen (CtrPoints) and, once drawn, their handles (CtrRect), by
    // vertex number.
    void CalcControlPoints() override;
    // The bounds of the vertices; a diamond keeps its frame, and so does a polygon with no
    // vertices yet.
    void CalcRect() override;
    void DrawingEnded() override { CalcRect(); }
    // A diamond dragged inside out keeps its frame the right way round.
    void AdjustingEnded() override
    {
        CalcRect();
        if (StyleId() == pfDiamond) SetSRect(NormalizeRect(SRect()));
    }
    TRect DrawBounds() const override;
    // The base frame, the centre of a generated figure and, for clicked ones, the rubber
    // band's end at the pointer (with Shift on the nearer of the horizontal and vertical
    // through the mouse-down point).
    void DragCreate(int X1, int Y1, int X2, int Y2, const TRect& frame, bool shift) override;

    // Appends a vertex unless it repeats the last one.
    void AddNewPoint(int X, int Y);
    int PointCount() const { return int(FPoints.size()); }
    TPoint Point(int Index) const;
    QString GetPoints() const;
    void SetPoints(const QString& S);
    TPoint PointMoved() const { return FPointMoved; }
    void SetPointMoved(TPoint P) { FPointMoved = P; }
    TPoint PointCenter() const { return FPointCenter; }
    void SetPointCenter(TPoint P) { FPointCenter = P; }
    // Vertices added by clicking rather than generated.
    // (Unknown style ids from files count as clicked, keeping their vertices.)
    bool Clicked() const;
    bool Generated() const { return !Clicked() && FStyleId != pfDiamond; }

protected:
    void ReadKindColumns(const TRow& row) override;
    void WriteKindColumns(TRow& row) const override;
    void AppendKindDrawState(QByteArray& state) const override;

private:
    void GenerateDiamond();
    void GenerateFigure(bool fromFrame);
    bool Open() const { return FStyleId == pfPolyline; }

    TArrayOfGPPoint FPoints;
    TPoint FPointMoved;
    TPoint FPointCenter;
    TPoint FPointAdjusted;
    // A vertex of a generated figure is being dragged: the figure follows FPointAdjusted.
    bool FAdjusting = false;
};
