/*
 * Frame points are held in six parallel arrays that Resize keeps at the same length. SetText
 * parses the points and works out their fractions of the frame. CalcControlPoints fills PointsA
 * and CtrPoints, DrawHandles then fills CtrRects from CtrPoints, and HandleAt reads only CtrRects,
 * so handles can be hit only after they have been drawn.
 */
#include "shapes/FramePoints.h"

#include "shapes/HandlePainter.h"
#include "shapes/ImgShape.h"

#include <QStringList>

#include <algorithm>

void TFramePoints::Resize(int count)
{
    // A negative count is treated as 0. Every loop here indexes the arrays in step, so they must
    // all have the same length.
    const std::size_t n = std::size_t(std::max(count, 0));
    RX.resize(n);
    RY.resize(n);
    Points.resize(n);
    PointsA.resize(n);
    CtrPoints.resize(n);
    CtrRects.resize(n);
}

QString TFramePoints::Text() const
{
    QStringList parts;
    for (const TGPPoint& p : Points)
        parts << QString::number(p.X);
    for (const TGPPoint& p : Points)
        parts << QString::number(p.Y);
    return parts.join(u'.');
}

void TFramePoints::SetText(const QString& S, const TRect& frame)
{
    const QStringList parts = S.isEmpty() ? QStringList() : S.split(u'.');
    const int count = int(parts.size()) / 2;
    Resize(count);
    const double w = frame.Width(), h = frame.Height();
    // Rows come from files: points stay within a range where nothing overflows.
    constexpr int kLimit = 1 << 24;
    for (int i = 0; i < count; ++i) {
        const std::size_t k = std::size_t(i);
        Points[k].X = std::clamp(parts[i].trimmed().toInt(), -kLimit, kLimit);
        Points[k].Y = std::clamp(parts[i + count].trimmed().toInt(), -kLimit, kLimit);
        // With frame Left 10 and width 100, X 35 gives 0.25.
        RX[k] = w != 0 ? float((Points[k].X - frame.Left) / w) : 0.0f;
        RY[k] = h != 0 ? float((Points[k].Y - frame.Top) / h) : 0.0f;
    }
}

// Moves only Points; the RX and RY fractions are left unchanged.
void TFramePoints::Offset(int dx, int dy)
{
    for (TGPPoint& p : Points) {
        p.X += dx;
        p.Y += dy;
    }
}

void TFramePoints::CalcControlPoints(const TImgShape& shape)
{
    const TFloatPoint c = RectCentre(shape.SRect());
    for (std::size_t i = 0; i < Points.size(); ++i) {
        PointsA[i] = RotatePoint(c, TPoint{Points[i].X, Points[i].Y}, shape.Angle());
        CtrPoints[i] = PointsA[i];
        shape.PointToScreen(CtrPoints[i]);
    }
}

void TFramePoints::DrawHandles(TBitmap32& target, const TBitmap32& diamond)
{
    const int w = diamond.Width(), h = diamond.Height();
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const TPoint p = CtrPoints[i];
        // The rectangle is centred on the point: a width of 9 spans X - 4 to X + 5 (exclusive), so
        // its middle pixel is X.
        CtrRects[i] = {p.X - w / 2, p.Y - h / 2, p.X - w / 2 + w, p.Y - h / 2 + h};
        DrawGlyph(target, diamond, CtrRects[i].Left, CtrRects[i].Top);
    }
}

int TFramePoints::HandleAt(int X, int Y) const
{
    // The first match wins. Rectangles not yet drawn are default empty ones, which contain
    // nothing.
    for (std::size_t i = 0; i < CtrRects.size(); ++i)
        if (CtrRects[i].Contains(X, Y)) return int(i);
    return -1;
}
