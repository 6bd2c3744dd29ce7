#pragma once
// TImgText: a block of text laid out in its frame over a background figure. Text type 0 is a
// text box (rectangle, rounded rectangle, ellipse, diamond, octagon, hexagon); text type 1 a
// callout (folded note, speech bubbles with a movable tail, clouds, bursts, block and curved
// arrows, thought bubble). Callouts keep their style points as fractions of the frame, which
// may lie outside it (a tail tip below the bubble); the user drags them with diamond handles
// numbered from 9. Text and figure colours are drawn opaque whatever the opacity says.
#include "shapes/ImgShape.h"
#include "shapes/VectorPath.h"

#include <vector>

// The text object's own row columns.
namespace TextColumns {
constexpr int colFontName = 25;
constexpr int colFontSize = 26;
constexpr int colFontColor = 27;
constexpr int colFontBold = 28;
constexpr int colFontItalic = 29;
constexpr int colFontUnderline = 30;
constexpr int colAlignment = 31;
constexpr int colLayout = 32;
constexpr int colPointsZone = 36;
constexpr int colTextType = 37;
constexpr int colPoints = 38;
constexpr int colText = 39;
} // namespace TextColumns

class TImgText : public TImgShape {
public:
    // type is shText or shCallout; a callout starts with text type 1.
    TImgText(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap, TShapeType type = shText);

    // Font sizes outside this range (from files or callers) are brought into it.
    static constexpr int kMinFontSize = 1;
    static constexpr int kMaxFontSize = 1000;

    void Draw(TBitmap32* ToBitmap) override;
    void DrawControlPoint(TBitmap32* ToBitmap) override;
    THandleStyle HandleStyle() const override { return THandleStyle::RoundFramed; }
    bool PtInControl(int X, int Y) override;
    bool PtInShape(int X, int Y) override;
    void Click() override;
    void AdjustShape(int X1, int Y1, int X2, int Y2) override;
    void OffsetShape(int DX, int DY) override;
    void InitPoints(bool IsDrawStyle) override;
    void CalcPoints(bool IsForceCalc) override;
    void CalcControlPoints() override;
    TRect DrawBounds() const override;
    bool SetKindProperty(const QString& name, int value) override;
    bool SetKindPropertyStr(const QString& name, const QString& value) override;
    // A callout with a tail keeps its frame's tilt through turns, so upright text stays
    // upright (a mirror only tilts it the other way), and sends its tail's tip where the
    // picture takes it; the others follow by frame and angle.
    bool CarryPoints(const TPointPlace& place) override;

    // The starburst's points (style 11): alternating outer and inner points around the frame
    // centre, shaped by point 1 while it is dragged.
    void CalcAutoPoints(bool IsForceCalc);
    // The style points as "x0.x1...y0.y1..." in picture pixels; empty for the clouds, whose
    // points are built in.
    QString GetPoints() const;
    // Takes style points from that text (the frame must be set first). The clouds rebuild
    // their built-in points whatever the text; a text box keeps none.
    void SetPoints(const QString& S);
    // Documents before version 13 kept callout points relative to the frame: moves them by
    // the frame's top-left corner.
    void UpgradePoints();

    const QString& FontName() const { return FFontName; }
    void SetFontName(const QString& v) { FFontName = v; }
    int FontSize() const { return FFontSize; }
    void SetFontSize(int v);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor v) { FFontColor = v; }
    bool FontBold() const { return FFontBold; }
    void SetFontBold(bool v) { FFontBold = v; }
    bool FontItalic() const { return FFontItalic; }
    void SetFontItalic(bool v) { FFontItalic = v; }
    bool FontUnderline() const { return FFontUnderline; }
    void SetFontUnderline(bool v) { FFontUnderline = v; }
    // 0 near, 1 centre, 2 far.
    int Alignment() const { return FAlignment; }
    void SetAlignment(int v);
    // 0 top, 1 middle, 2 bottom.
    int Layout() const { return FLayout; }
    void SetLayout(int v);
    const QString& Text() const { return FText; }
    void SetText(const QString& v) { FText = v; }
    int TextType() const { return FTextType; }
    void SetTextType(int v);
    // The frame side a speech bubble's tail leaves from: 1..8 clockwise from the top edge's
    // left half (0 none).
    int PointsZone() const { return FPointsZone; }

    int PointsCount() const { return FPointsCount; }
    const TArrayOfGPPoint& Points() const { return FPoints; }
    const TArrayOfSingle& PointsRateX() const { return FPointsRateX; }
    const TArrayOfSingle& PointsRateY() const { return FPointsRateY; }
    const TArrayOfRect& StyleCtrRects() const { return FCtrRects; }

protected:
    void ReadKindColumns(const TRow& row) override;
    void WriteKindColumns(TRow& row) const override;

private:
    // One piece of the background figure: filled (when Fill and the object fills) and
    // outlined (when the object outlines), in order.
    struct TFigurePart {
        TGPPath Path;
        bool Fill = true;
    };
    using TFigure = std::vector<TFigurePart>;
    // The background figure. merged: overlapping figures joined into one outline, as drawn;
    // without it the parts are cheaper and bound the same area.
    TFigure BuildFigure(bool merged) const;
    void AddTextBoxFigure(TFigure& figure) const;
    void AddCalloutFigure(TFigure& figure, bool merged) const;
    // The speech bubble of style 1 (tailed when tail is set) and the rounded text box.
    TGPPath BubblePath(int d, bool tail) const;
    // Where the text is laid out, picture pixels.
    struct TLayoutRect {
        double X, Y, W, H;
    };
    TLayoutRect TextLayoutRect() const;

    // Points of the clouds (styles 2 and 4), their Bezier controls included.
    bool IsCloud() const { return FTextType == 1 && (FStyleId == 2 || FStyleId == 4); }
    // The number of points the style has, or -1 when any count is right (style 11).
    int ExpectedPointsCount() const;
    bool HasPointHandle(int k) const;
    void ResizePointArrays(int count);
    void SetRates(int k, float rx, float ry);
    // The tail of styles 1 and 9 follows its tip to another side of the frame.
    void UpdateTailZone();
    // A bubble read without a zone, or with one on another side than its tail base, takes
    // the side the base lies on, so its tail shows where it is.
    void RepairTailZone();
    void DragStylePoint(int k, int X1, int Y1, int X2, int Y2);
    // The style point the tail ends at (speech bubbles and the thought bubble), or -1.
    int TailTipIndex() const;

    QString FFontName = QStringLiteral("Tahoma");
    int FFontSize = 12;
    TColor FFontColor = 0;
    bool FFontBold = false;
    bool FFontItalic = false;
    bool FFontUnderline = false;
    int FAlignment = 0;
    int FLayout = 0;
    QString FText;
    int FTextType = 0;
    int FPointsCount = 0;
    TArrayOfSingle FPointsRateX;
    TArrayOfSingle FPointsRateY;
    // Bezier controls of the clouds, leaving each point: x1, y1, x2, y2 as fractions.
    TArrayOfSingle FPointsRate1, FPointsRate2, FPointsRate3, FPointsRate4;
    TArrayOfGPPoint FPoints;       // style points, picture pixels, unrotated
    TArrayOfPoint FStylePointsA;   // rotated with the object
    TArrayOfPoint FStyleCtrPoints; // the same on screen
    TArrayOfRect FCtrRects;        // hit rectangles of the style-point handles
    int FPointsZone = 0;
};
