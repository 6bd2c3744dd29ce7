#pragma once
// TImgLine: the object of kinds shLine and shArrow. Four points make a straight line (P1-P4),
// a cubic Bezier curve (P1, controls P2 and P3, P4), a right-angled connector (P1-P2-P3-P4)
// or a line with one bend (P1-P3-P4). Heads and dots at the ends or a head in the middle
// decorate it; a decorated line is one figure, its stroke widened and the decorations added,
// filled with the line colour, so heads join the stroke without a seam. It has no frame
// handles and no rotation: the user drags its points.
#include "shapes/FlatOutline.h"
#include "shapes/ImgShape.h"

#include <array>

class TGPPath;

enum TLineType { ltStraight = 0, ltBezier = 1, ltConnector = 2, ltBent = 3 };
enum TArrowType { atTriangle = 0, atNotched = 1, atOpen = 2 };

// What an end type means for a line type.
struct TLineEnds {
    bool Nothing = false; // the combination draws nothing at all
    bool HeadStart = false, HeadEnd = false, HeadMiddle = false;
    bool DotStart = false, DotEnd = false;
    bool Plain() const { return !HeadStart && !HeadEnd && !HeadMiddle && !DotStart && !DotEnd; }
};
TLineEnds LineEndsOf(int LineType, int EndType);

// The line's own row columns (its arrow type is the shared column 9).
namespace LineColumns {
constexpr int colP1X = 25;
constexpr int colP1Y = 26;
constexpr int colP4X = 27;
constexpr int colP4Y = 28;
constexpr int colEndType = 30;
constexpr int colP2X = 31;
constexpr int colP2Y = 32;
constexpr int colP3X = 33;
constexpr int colP3Y = 34;
constexpr int colLineType = 35;
} // namespace LineColumns

class TImgLine : public TImgShape {
public:
    // Kind is shLine or shArrow; both behave alike.
    TImgLine(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap, TShapeType Kind = shLine);

    void Draw(TBitmap32* ToBitmap) override;
    void DrawControlPoint(TBitmap32* ToBitmap) override;
    bool PtInControl(int X, int Y) override;
    bool PtInShape(int X, int Y) override;
    void Click() override;
    void AdjustShape(int X1, int Y1, int X2, int Y2) override;
    void OffsetShape(int DX, int DY) override;
    bool CarryPoints(const TPointPlace& place) override;
    void CalcPoints(bool IsForceCalc) override;
    void CalcControlPoints() override;
    void CalcRect() override;
    void AdjustingEnded() override { CalcRect(); }
    TRect DrawBounds() const override;
    // P1 at the mouse-down point, P4 at the pointer (with Shift on the nearer of the
    // horizontal and the vertical through P1); the frame follows the points.
    void DragCreate(int X1, int Y1, int X2, int Y2, const TRect& frame, bool shift) override;
    // "EndType", "ArrowType" and "LineType" (a new line type places the inner points anew).
    bool SetKindProperty(const QString& name, int value) override;

    // Point 1 to 4 (other numbers read P1 and write nothing).
    TPoint Point(int Index) const;
    void SetPoint(int Index, TPoint P);
    int EndType() const { return FEndType; }
    void SetEndType(int v) { FEndType = v; }
    int LineType() const { return FLineType; }
    void SetLineType(int v);
    int ArrowType() const { return FArrowType; }
    void SetArrowType(int v);
    // The drawn figure (picture pixels): the stroke with its decorations, filled with the
    // winding rule; empty for a plain straight line (stroked directly) and for combinations
    // that draw nothing.
    TGPPath Figure() const;

protected:
    void ReadKindColumns(const TRow& row) override;
    void WriteKindColumns(TRow& row) const override;

private:
    // Handles shown for the line type, by number 1 to 4 (a connector's handle 2 sits in the
    // middle of its middle segment).
    bool HandleShown(int Index) const;
    TPoint HandlePoint(int Index) const;
    // The flattened figure of a Bezier line, rebuilt when the line changed.
    const TFlatOutline& BezierOutline();
    TPoint& P(int Index) { return FPoints[std::size_t(Index - 1)]; }
    const TPoint& P(int Index) const { return FPoints[std::size_t(Index - 1)]; }

    std::array<TPoint, 4> FPoints{};
    std::array<TPoint, 4> FLineCtrPoints{}; // the points on screen
    int FEndType = 0;
    int FLineType = ltStraight;
    int FArrowType = atTriangle;
    TFlatOutline FPathPoints;
    QByteArray FPathState; // what FPathPoints was made from
};
