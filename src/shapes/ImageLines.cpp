// The pencil stroke's points: the buffer, thinning, the frame and the ratios that scale the
// points with it, the row and moving.
#include "shapes/ImageLines.h"
#include "shapes/RowCells.h"

#include "datatable/Row.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

enum TLinesColumn { colPoints = 26, colDebounce = 27 };

constexpr int kInitialCapacity = 10;
// Rows come from files: a stroke keeps at most this many points, each within a range where
// nothing overflows.
constexpr int kMaxPoints = 1 << 20;
constexpr int kMaxCoordinate = 1 << 24;

template <typename T> void AppendRaw(QByteArray& state, const T& value)
{
    state.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

} // namespace

TImgLines::TImgLines(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shLines;
    FControlMode = cmResizeRotate | cmPointDrag;
    ClearPoints();
}

void TImgLines::ClearPoints()
{
    FPointsCount = 0;
    FPointsAllocatedCount = kInitialCapacity;
    FPoints.assign(std::size_t(kInitialCapacity), TGPPoint{});
}

void TImgLines::AddNewPoint(int X, int Y)
{
    if (FPointsCount >= kMaxPoints) return;
    if (FPointsCount >= FPointsAllocatedCount) {
        FPointsAllocatedCount = std::max(kInitialCapacity, FPointsAllocatedCount * 2);
        FPoints.resize(std::size_t(FPointsAllocatedCount));
    }
    FPoints[std::size_t(FPointsCount++)] = TGPPoint{X, Y};
    FChanged2 = true;
    FModified2 = true;
}

// Thinning: K is the last kept point (first the first one). Each inner point C at distance d
// from K is removed when d < 3; kept when d >= 10 and the stroke is small (under 31 pixels
// either way) or d >= 20; kept when the previous removal asked for it; otherwise kept only
// when the direction K->C differs from K->next by the threshold (6 degrees from 10 pixels
// on, 15 below), and a removed point more than 5 pixels away makes the next one stay.
void TImgLines::VerifyPoints()
{
    const int n = FPointsCount;
    if (n <= 2) return;
    // The frame the stroke will take when it ends.
    const TRect bounds = PointsBounds(FPoints, n);
    const int W = bounds.Right - bounds.Left + 1, H = bounds.Bottom - bounds.Top + 1;
    std::vector<TGPPoint> kept{FPoints[0]};
    TGPPoint K = FPoints[0];
    bool skip = false;
    for (int i = 1; i < n - 1; ++i) {
        const TGPPoint C = FPoints[std::size_t(i)];
        const TGPPoint next = FPoints[std::size_t(i + 1)];
        const float d = PointDistance(TPoint{K.X, K.Y}, TPoint{C.X, C.Y});
        bool keep;
        if (d < 3) {
            keep = false;
        } else if (d >= 10 && (W < 31 || H < 31 || d >= 20)) {
            keep = true;
        } else if (skip) {
            skip = false;
            keep = true;
        } else {
            float a1 = PointDirection(C.X, C.Y, K.Y, K.X);
            float a2 = PointDirection(next.X, next.Y, K.Y, K.X);
            if (a1 > 300 && a2 < 60) a1 -= 360;
            if (a2 > 300 && a1 < 60) a2 -= 360;
            const float threshold = d >= 10 ? 6.0f : 15.0f;
            keep = std::fabs(a1 - a2) >= threshold;
            if (!keep && d > 5) skip = true;
        }
        if (keep) {
            kept.push_back(C);
            K = C;
        }
    }
    kept.push_back(FPoints[std::size_t(n - 1)]);
    std::copy(kept.begin(), kept.end(), FPoints.begin());
    FPointsCount = int(kept.size());
    FChanged2 = true;
    FModified2 = true;
}

void TImgLines::CalcRect()
{
    if (FPointsCount <= 0) return; // nothing to take a frame from
    if (FPointsCount == 1 && (FStyleId == 0 || FStyleId == 1)) {
        const TGPPoint p = FPoints[0];
        const int w = std::max(FOutWidth, 1);
        const int left = p.X - FOutWidth / 2, top = p.Y - FOutWidth / 2;
        SetSRect(TRect{left, top, left + w, top + w});
        return;
    }
    const TRect b = NormalizeRect(PointsBounds(FPoints, FPointsCount));
    SetSRect(TRect{b.Left, b.Top, b.Right + 1, b.Bottom + 1});
}

void TImgLines::DrawingEnded()
{
    if (FDebounce) VerifyPoints();
    CalcRect();
    CalcPointsRatio();
}

void TImgLines::CalcPointsRatio()
{
    const std::size_t n = std::size_t(std::max(FPointsCount, 0));
    FPointsRX.assign(n, 0.0f);
    FPointsRY.assign(n, 0.0f);
    if (n == 1) {
        FPointsRX[0] = FPointsRY[0] = 0.49f;
        return;
    }
    const int L = FRect.Left, T = FRect.Top, W = FRect.Width(), H = FRect.Height();
    for (std::size_t i = 0; i < n; ++i) {
        FPointsRX[i] = W != 0 ? float(double(FPoints[i].X - L) / W) : 0.0f;
        FPointsRY[i] = H != 0 ? float(double(FPoints[i].Y - T) / H) : 0.0f;
    }
}

void TImgLines::CalcPoints(bool)
{
    if (FCreating) return;
    const int n = std::min({FPointsCount, int(FPointsRX.size()), int(FPointsRY.size())});
    const int L = FRect.Left, T = FRect.Top, W = FRect.Width(), H = FRect.Height();
    for (int i = 0; i < n; ++i) {
        const std::size_t k = std::size_t(i);
        FPoints[k] = TGPPoint{RoundHalfEven(double(W) * FPointsRX[k]) + L,
                              RoundHalfEven(double(H) * FPointsRY[k]) + T};
    }
}

void TImgLines::InitPoints(bool)
{
    if (FPointsCount >= 2) return;
    // A sample stroke across the frame (style thumbnails and the contact sheet): half a wave.
    ClearPoints();
    const TRect r = FRect;
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        AddNewPoint(r.Left + RoundHalfEven(t * (r.Width() - 1)),
                    r.Top + RoundHalfEven((0.5 - 0.4 * std::sin(t * 2 * M_PI)) * (r.Height() - 1)));
    }
    CalcPointsRatio();
}

void TImgLines::DragCreate(int X1, int Y1, int X2, int Y2, const TRect&, bool)
{
    // The stroke starts at the press; a press without a move is a single point.
    if (FPointsCount == 0) {
        AddNewPoint(X1, Y1);
        if (X2 == X1 && Y2 == Y1) return;
    }
    AddNewPoint(X2, Y2);
}

bool TImgLines::SetKindProperty(const QString& name, int value)
{
    if (name != QLatin1String("Debounce")) return false;
    FDebounce = value != 0;
    FChanged2 = true;
    return true;
}

void TImgLines::OffsetShape(int DX, int DY)
{
    TImgShape::OffsetShape(DX, DY);
    for (int i = 0; i < FPointsCount; ++i) {
        FPoints[std::size_t(i)].X += DX;
        FPoints[std::size_t(i)].Y += DY;
    }
    FChanged2 = true;
}

QString TImgLines::GetPoints() const
{
    QStringList values;
    values.reserve(2 * FPointsCount);
    for (int i = 0; i < FPointsCount; ++i)
        values.append(QString::number(FPoints[std::size_t(i)].X));
    for (int i = 0; i < FPointsCount; ++i)
        values.append(QString::number(FPoints[std::size_t(i)].Y));
    return values.join(u'.');
}

void TImgLines::SetPoints(const QString& S)
{
    const QStringList values = S.split(u'.', Qt::SkipEmptyParts);
    const int n = std::min(int(values.size()) / 2, kMaxPoints);
    // The buffer always holds its count (at least the initial capacity).
    if (n > FPointsAllocatedCount) {
        FPointsAllocatedCount = n;
        FPoints.resize(std::size_t(n));
    }
    auto coordinate = [](const QString& text) {
        bool ok = false;
        const long long v = text.toLongLong(&ok);
        return ok ? int(std::clamp<long long>(v, -kMaxCoordinate, kMaxCoordinate)) : 0;
    };
    for (int i = 0; i < n; ++i)
        FPoints[std::size_t(i)] = TGPPoint{coordinate(values[i]), coordinate(values[n + i])};
    FPointsCount = n;
    CalcPointsRatio();
    FChanged2 = true;
    FModified2 = true;
}

void TImgLines::ReadKindColumns(const TRow& row)
{
    SetPoints(CellText(row, colPoints));
    FDebounce = CellBool(row, colDebounce);
}

void TImgLines::WriteKindColumns(TRow& row) const
{
    SetCellText(row, colPoints, GetPoints());
    SetCellBool(row, colDebounce, FDebounce);
}

void TImgLines::AppendKindDrawState(QByteArray& state) const
{
    // The points themselves, not their text: strokes may hold thousands.
    AppendRaw(state, FDebounce);
    AppendRaw(state, FCreating);
    AppendRaw(state, FPointsCount);
    state.append(reinterpret_cast<const char*>(FPoints.data()),
                 qsizetype(sizeof(TGPPoint)) * FPointsCount);
}

bool TImgLines::CarryPoints(const TPointPlace& place)
{
    // The turn of an editable stroke goes into its points, which then stand upright.
    const TFloatPoint centre = RectCentre(FRect);
    for (int i = 0; i < FPointsCount; ++i) {
        TGPPoint& p = FPoints[std::size_t(i)];
        TPoint q{p.X, p.Y};
        if (FAngle != 0) q = RotatePoint(centre, q, FAngle);
        q = PlacedPixel(place, q);
        p = TGPPoint{q.X, q.Y};
    }
    FAngle = 0;
    CalcRect();
    CalcPointsRatio();
    FChanged2 = true;
    FModified2 = true;
    return true;
}
