#pragma once
// TImgFreeShape: the object of kind shFreeShape, a path of cubic Bezier segments built node by
// node with the pen tool, open or closed. Its geometry lives in a node table of one row per
// segment, which is also its saved form. While selected its nodes show as squares and are
// dragged one by one, their handles moving with them; in transform mode its frame resizes and
// turns it, in skew mode its frame's middle handles slant it.
#include "datatable/DataTable.h"
#include "shapes/FlatOutline.h"
#include "shapes/ImgShape.h"

#include <QByteArray>

#include <array>

// The free shape's own row column: the node table's text.
namespace FreeShapeColumns {
constexpr int colNodes = 27;
} // namespace FreeShapeColumns

// Cells of a node table row (one segment).
namespace NodeCells {
constexpr int cellP0 = 0;     // start node (x, y)
constexpr int cellC1 = 2;     // outgoing handle of the start node
constexpr int cellC2 = 4;     // incoming handle of the end node
constexpr int cellP3 = 6;     // end node
constexpr int cellSmooth = 9; // the start node's handles stay in line
constexpr int cellStartSel = 12;
constexpr int cellEndSel = 13;
constexpr int cellRatios = 16; // cells 16 to 23: the points as fractions of the frame
constexpr int kCellCount = 25;
// Property cells of the table.
constexpr int propControlMode = 0;
constexpr int propSelectPoint = 1;
constexpr int propClosed = 9;
} // namespace NodeCells

class TImgFreeShape : public TImgShape {
public:
    TImgFreeShape(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);

    void Draw(TBitmap32* ToBitmap) override;
    void DrawControlPoint(TBitmap32* ToBitmap) override;
    THandleStyle HandleStyle() const override { return THandleStyle::Round; }
    bool PtInControl(int X, int Y) override;
    bool PtInShape(int X, int Y) override;
    void Click() override;
    void AdjustShape(int X1, int Y1, int X2, int Y2) override;
    void OffsetShape(int DX, int DY) override;
    bool CarryPoints(const TPointPlace& place) override;
    // A sample curve for a shape with no nodes (previews and thumbnails).
    void InitPoints(bool IsDrawStyle) override;
    // Outside node editing and building, the nodes follow the frame through their ratios.
    void CalcPoints(bool IsForceCalc) override;
    void CalcControlPoints() override;
    // The bounds of the drawn curve; a shape with no segments keeps its frame.
    void CalcRect() override;
    // A frame side of no length keeps the previous ratios along it.
    void CalcPointsRatio() override;
    void DrawingEnded() override
    {
        CalcRect();
        CalcPointsRatio();
    }
    void AdjustingEnded() override { DrawingEnded(); }
    TRect DrawBounds() const override;
    // The base frame and the pointer of the building preview.
    void DragCreate(int X1, int Y1, int X2, int Y2, const TRect& frame, bool shift) override;

    // --- Building ---
    // Places a node; a second press on the node just placed does nothing.
    void AddNewPoint(int X, int Y);
    // Drags out the handle of the node just placed; the incoming handle mirrors it.
    void SetControlPoint(int X, int Y);
    // Ends building: the segment that followed the pointer goes; a shape finished on its
    // first node closes.
    void CreateOver();
    // Pt (picture) lies within 3 pixels of row 0's start node / the last row's end node.
    bool PtInFirstPoint(TPoint Pt) const;
    bool PtInLastPoint(TPoint Pt) const;
    bool Closed() const;
    int BezierCount() const { return FBeDT.ItemCount(); }
    TPoint PointMoved() const { return FPointMoved; }
    void SetPointMoved(TPoint P) { FPointMoved = P; }
    bool FinalPointAdding() const { return FFinalPointAdding; }
    void SetFinalPointAdding(bool v) { FFinalPointAdding = v; }
    // The mouse button is down while building (the preview leaves out the pointer's segment).
    void SetButtonDown(bool v) { FButtonDown = v; }
    // This shape is being drawn to be joined to another one (it never closes on itself).
    bool Appending() const { return FAppending; }
    void SetAppending(bool v) { FAppending = v; }

    // --- Joining two open shapes ---
    // The pointer rests on this open shape's first / last node with the append switch armed:
    // a shape drawn now is joined there.
    bool AppendFromStartPoint() const { return FAppendFromStartPoint; }
    void SetAppendFromStartPoint(bool v) { FAppendFromStartPoint = v; }
    bool AppendFromEndPoint() const { return FAppendFromEndPoint; }
    void SetAppendFromEndPoint(bool v) { FAppendFromEndPoint = v; }
    // Joins objShape's segments at the node of the append state: after the last node, or
    // reversed ahead of the first, so the joined path runs through the join. Both append
    // states end.
    void AppendShape(const TImgFreeShape& objShape);

    // --- Node editing ---
    // The current node (-1 none). Choosing one selects it alone, or adds it to the selected
    // nodes with add; it reports a state change to the document, never a document change.
    int SelectPointIndex() const { return FSelectPointIndex; }
    void SetSelectPointIndex(int v, bool add = false);
    bool NodeSelected(int k) const;
    // Tangent handle found by the last PtInControl (0 to 3), -1 for none.
    int CurrentCtrTangIndex() const { return FCurrentCtrTangIndex; }
    const std::array<TRect, 4>& CtrTangRects() const { return FCtrTangRects; }
    void UnSelect() override;
    // Finds the outline point under (X, Y) where AddNodePoint would insert a node.
    bool PtInPath(int X, int Y);
    TPoint PointAdded() const { return FPointAdded; }
    bool PointAdding() const { return FPointAdding; }
    void SetPointAdding(bool v) { FPointAdding = v; }
    // Splits the segment under the point PtInPath found; the new node becomes current.
    void AddNodePoint();
    // Deletes the selected nodes (an end row's whole segment); the first or last row going
    // opens a closed shape. The document deletes a shape left with no row.
    void DeleteSelectPoints();
    // Smooth (true) or corner (false) for the selected nodes; true when anything changed.
    bool SetCommonTangent(bool Value);
    // Retracts the handles of the selected nodes onto them; true when anything changed.
    bool HideTangent();
    // Applies the rotation to every point and the angle becomes 0 (before leaving transform
    // mode: node editing and skewing work on an unturned shape).
    void RotateToCurrent();
    // Selected nodes (start nodes and the end node of an open shape).
    int SelectPointCount() const;
    // Removes one row (ignored outside the rows).
    void DeleteBezierByIndex(int Index);

    // Points of a segment: 0 start node, 1 and 2 its handles, 3 end node.
    TPoint SegmentPoint(int Row, int Which) const;
    bool Smooth(int Row) const;
    // The saved form: the node table's text with "," as "<" and "|" as ">".
    QString GetPoints() const;
    void SetPoints(const QString& S);

protected:
    void ReadKindColumns(const TRow& row) override;
    void WriteKindColumns(TRow& row) const override;
    void AppendKindDrawState(QByteArray& state) const override;

private:
    void SetSegmentPoint(int Row, int Which, TPoint P);
    // The curve of every segment (picture pixels); while building, the preview.
    TGPPath Curve() const;
    TGPPath BuildingCurve() const;
    // What the body hit test tests: the filled figure or the widened outline.
    const TFlatOutline& HitOutline();
    // Node handle k: 2i the start node of row i, 2n - 1 the end node of an open shape.
    bool NodeShown(int k) const;
    TPoint NodePoint(int k) const;
    // The row before Row along the path (the last for row 0 of a closed shape), or -1.
    int PreviousRow(int Row) const;
    // Tangent handle t (0 to 3) of node k: its row and point number, false when none.
    bool TangentOf(int k, int t, int& row, int& which) const;
    // After an edit of the node table: the frame and the ratios follow.
    void NodesEdited();
    // Skew mode: slants every point from where it was at mouse-down by the drag of middle
    // handle 5 (top), 6 (bottom), 7 (left) or 8 (right).
    void SkewFromDragStart(int handle, int dx, int dy);
    // The yellow marker of a node where the shape will close or be joined.
    void DrawJoinMarker(TBitmap32& target, TPoint node) const;

    // Mutable: its property cells take the mode and the current node when it is written.
    mutable TDataTable FBeDT;
    int FBeIndex = -1;
    TPoint FLastPoint;
    TPoint FPointMoved;
    bool FFinalPointAdding = false;
    bool FButtonDown = false;
    bool FAppending = false;
    bool FAppendFromStartPoint = false;
    bool FAppendFromEndPoint = false;
    int FSelectPointIndex = -2;
    int FCurrentCtrTangIndex = -1;
    std::array<TPoint, 4> FCtrTangPoints{};
    std::array<TRect, 4> FCtrTangRects{};
    bool FPointAdding = false;
    TPoint FPointAdded;
    int FPointAddToBeIndex = -1;
    float FT = 0;
    // Every point of every row when a node or skew drag began (row-major, four per row).
    std::vector<TPoint> FDragStart;
    TFlatOutline FHitOutline;
    QByteArray FHitState; // what FHitOutline was made from
};
