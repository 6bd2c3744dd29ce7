// The picture object: preparing its stretched picture, drawing it (turned and translucent),
// hit testing the turned frame, and flipping or replacing its picture.
#include "shapes/ImageSmall.h"

#include "kit/Resamplers.h"
#include "shapes/VectorGraphics.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// A frame read from a row is at most this large a side: larger ones are damaged rows.
constexpr int kMaxFrameSide = 32768;

std::uint64_t NextPictureVersion()
{
    static std::atomic<std::uint64_t> version{0};
    return ++version;
}

// Bounds of the frame r turned by angle (counter-clockwise on screen) about its centre, each
// coordinate rounded to the nearest whole pixel.
TRect TurnedBounds(const TRect& r, double angle)
{
    if (angle == 0) return r;
    const double cx = r.Left + r.Width() / 2.0, cy = r.Top + r.Height() / 2.0;
    const double a = angle * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& [px, py] : {std::pair{r.Left, r.Top}, std::pair{r.Right, r.Top},
                                 std::pair{r.Right, r.Bottom}, std::pair{r.Left, r.Bottom}}) {
        // y points down: a counter-clockwise turn on screen is y' = -sin * dx + cos * dy.
        const double dx = px - cx, dy = py - cy;
        const double x = cx + c * dx + s * dy, y = cy - s * dx + c * dy;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    return TRect{RoundHalfEven(x0), RoundHalfEven(y0), RoundHalfEven(x1), RoundHalfEven(y1)};
}

} // namespace

TImgSmall::TImgSmall(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap), FPictureVersion(NextPictureVersion())
{
    FShapeType = shSmall;
    FControlMode = cmResizeRotate | cmPointDrag;
}

void TImgSmall::SetOwnPicture(const TBitmap32& picture)
{
    FSrcBmp = picture;
    FSrcBmp.SetDrawMode(dmOpaque);
    FPictureVersion = NextPictureVersion();
    FChanged2 = true;
    FDataChanged = true;
}

bool TImgSmall::FlipPicture(bool vertical)
{
    if (vertical)
        FSrcBmp.FlipVert();
    else
        FSrcBmp.FlipHorz();
    FPictureVersion = NextPictureVersion();
    FChanged2 = true;
    FDataChanged = true;
    return true;
}

void TImgSmall::DrawPrepare()
{
    const int w = FRect.Width(), h = FRect.Height();
    if (FPreparedWidth == w && FPreparedHeight == h && FPreparedVersion == FPictureVersion)
        return;
    FPreparedWidth = w;
    FPreparedHeight = h;
    FPreparedVersion = FPictureVersion;
    if (w <= 0 || h <= 0 || FSrcBmp.Empty() || std::int64_t(w) * h > kMaxPreparedPixels) {
        FTmpBmp = TBitmap32();
        return;
    }
    FTmpBmp.SetSize(w, h);
    const QRect all(0, 0, w, h);
    StretchTransfer(FTmpBmp, all, all, FSrcBmp, FSrcBmp.BoundsRect(), rkDraft);
    FChanged2 = false;
}

void TImgSmall::Paint(TBitmap32& target, const TRect& r, const TBitmap32& source, int opacity)
{
    if (source.Empty() || r.IsEmpty() || opacity <= 0) return;
    TGPGraphics g = BeginPainting(target);
    if (!g.IsActive()) return;
    QPainter& painter = g.Painter();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setOpacity(std::min(opacity, 255) / 255.0);
    if (FAngle != 0) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        g.RotateAbout(TFloatPoint{r.Left + r.Width() / 2.0, r.Top + r.Height() / 2.0}, FAngle);
    }
    painter.drawImage(QRectF(r.Left, r.Top, r.Width(), r.Height()), source.AsQImage(),
                      QRectF(0, 0, source.Width(), source.Height()));
}

void TImgSmall::Draw(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target || target->Empty()) return;
    DrawPrepare();
    FMaxRect = GetMaxRect();
    // Frames too large to prepare stretch the picture itself, only where the target shows it.
    Paint(*target, FRect, FTmpBmp.Empty() ? FSrcBmp : FTmpBmp, FOpacity);
}

void TImgSmall::DrawByRect(TBitmap32& DstBmp, int X, int Y, int AlphaValue)
{
    const TBitmap32& source = FTmpBmp.Empty() ? FSrcBmp : FTmpBmp;
    const TRect r{X, Y, X + FRect.Width(), Y + FRect.Height()};
    const int opacity = AlphaValue >= 0 ? AlphaValue : FOpacity;
    // Stamped anywhere on the target: the frame's own bounds do not limit it.
    const TRect frame = FRect;
    FRect = r;
    Paint(DstBmp, r, source, opacity);
    FRect = frame;
}

TRect TImgSmall::GetMaxRect() const { return TurnedBounds(FRect, FAngle); }

TRect TImgSmall::DrawBounds() const
{
    // Smoothed edges of a turned picture reach a pixel beyond its rounded bounds.
    const TRect r = GetMaxRect();
    const int m = FAngle != 0 ? 1 : 0;
    return TRect{r.Left - m, r.Top - m, r.Right + m, r.Bottom + m};
}

bool TImgSmall::PtInShape(int X, int Y)
{
    bool hit = false;
    if (FAngle == 0) {
        hit = FRect.Contains(X, Y);
    } else if (GetMaxRect().Contains(X, Y)) {
        // The point turned back about the frame centre lies in the frame.
        const double cx = FRect.Left + FRect.Width() / 2.0, cy = FRect.Top + FRect.Height() / 2.0;
        const double a = -double(FAngle) * M_PI / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        const double dx = X - cx, dy = Y - cy;
        const double x = cx + c * dx + s * dy, y = cy - s * dx + c * dy;
        hit = x >= FRect.Left && x < FRect.Right && y >= FRect.Top && y < FRect.Bottom;
    }
    if (!hit) return false;
    FCurrentCtrIndex = -1;
    FCurrentCursor = crSizeAll;
    return true;
}

void TImgSmall::AdjustShape(int X1, int Y1, int X2, int Y2)
{
    TImgShape::AdjustShape(X1, Y1, X2, Y2);
    FDataChanged = true;
}

void TImgSmall::ReadKindColumns(const TRow&)
{
    // Rows may hold an inverted or huge frame: keep it the right way round and within
    // limits.
    FRect = NormalizeRect(FRect);
    FRect.Right = FRect.Left + std::min(FRect.Width(), kMaxFrameSide);
    FRect.Bottom = FRect.Top + std::min(FRect.Height(), kMaxFrameSide);
}

void TImgSmall::AppendKindDrawState(QByteArray& state) const
{
    state.append(reinterpret_cast<const char*>(&FPictureVersion), sizeof FPictureVersion);
}

TPoint TurnedSize(int w, int h, double angle)
{
    if (w <= 0 || h <= 0) return TPoint{0, 0};
    const double a = angle * M_PI / 180.0;
    const double c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    const auto whole = [](double e) {
        const double r = std::round(e);
        return std::max(1, std::abs(e - r) < 1e-6 ? int(r) : RoundHalfEven(e));
    };
    return TPoint{whole(w * c + h * s), whole(w * s + h * c)};
}
