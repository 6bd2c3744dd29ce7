/*
 * Paints shapes into a TBitmap32 through QPainter. TGPGraphics opens a QImage view of just the
 * needed area, sharing the target's pixels, and keeps its own world transform FWorld, which is
 * always followed by a shift to the view's origin. Each shape becomes a TGPPath that goes to
 * FillPath or DrawPath. Outlines are drawn half a pixel shifted and fills are not. When the
 * painter never began, because the area was empty, every drawing call does nothing.
 */
#include "shapes/VectorGraphics.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>

namespace {

bool IsForeignFamily(const QString& family)
{
    // These families, and an empty one, are replaced by the system's general font.
    static const QStringList foreign = {"Tahoma", "微软雅黑",     "Microsoft YaHei",
                                        "宋体",   "SimSun",       "黑体",
                                        "SimHei", "MS Shell Dlg", "MS Shell Dlg 2"};
    return family.isEmpty() || foreign.contains(family, Qt::CaseInsensitive);
}

} // namespace

QFont TGPFont::ToQFont() const
{
    QFont font;
    QStringList families;
    // Without a GUI application only the fallback families remain.
    if (IsForeignFamily(Family)) {
        if (QGuiApplication::instance())
            families << QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    } else {
        families << Family;
    }
    // The fallbacks are appended after the chosen family and cover CJK text.
    families << "Noto Sans CJK SC"
             << "WenQuanYi Micro Hei";
    font.setFamilies(families);
    // The size is rounded to the nearest pixel, with at least 1. For example, 12.6 becomes 13 and
    // 0.4 becomes 1.
    font.setPixelSize(PixelSize >= 1 ? int(PixelSize + 0.5) : 1);
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    return font;
}

namespace {

// Each row ANDs all its pixels, so the alpha stays 0xFF only if every pixel is opaque. The first
// row with a pixel that is not opaque ends the scan.
bool AreaIsOpaque(const TBitmap32& target, const TRect& area)
{
    for (int y = area.Top; y < area.Bottom; ++y) {
        const TColor32* line = target.ScanLine(y) + area.Left;
        TColor32 all = 0xFF000000u;
        for (int x = 0; x < area.Width(); ++x)
            all &= line[x];
        if ((all & 0xFF000000u) != 0xFF000000u) return false;
    }
    return true;
}

} // namespace

TGPGraphics::TGPGraphics(TBitmap32& target)
{
    Begin(target, TRect{0, 0, target.Width(), target.Height()}, false, TPoint{});
}

TGPGraphics::TGPGraphics(TBitmap32& target, const TRect& bounds, bool knownOpaque,
                         TPoint targetOrigin)
{
    // Bounds are in coordinates where the target's top-left is targetOrigin. They are shifted into
    // target pixels and clipped. For example, bounds (100,50,200,90) with origin (80,40) on a 60 x
    // 60 target give the area (20,10,60,50).
    const TRect area{std::max(bounds.Left - targetOrigin.X, 0),
                     std::max(bounds.Top - targetOrigin.Y, 0),
                     std::min(bounds.Right - targetOrigin.X, target.Width()),
                     std::min(bounds.Bottom - targetOrigin.Y, target.Height())};
    Begin(target, area, knownOpaque, targetOrigin);
}

void TGPGraphics::Begin(TBitmap32& target, const TRect& area, bool knownOpaque, TPoint targetOrigin)
{
    // An empty area leaves the painter inactive.
    if (target.Empty() || area.IsEmpty()) return;
    // The whole bitmap is not scanned: that would cost as much as the painting saves.
    const bool whole = area.Left == 0 && area.Top == 0 && area.Right == target.Width() &&
                       area.Bottom == target.Height();
    // Fully opaque pixels have the same bytes in premultiplied and straight ARGB, so the
    // premultiplied format can share them as they are. Any other area keeps straight ARGB.
    const QImage::Format format = knownOpaque || (!whole && AreaIsOpaque(target, area))
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_ARGB32;
    // A view of just the area, sharing the target's pixels.
    FImage = QImage(reinterpret_cast<uchar*>(target.ScanLine(area.Top) + area.Left), area.Width(),
                    area.Height(), target.Width() * 4, format);
    // The view's pixel (0,0) corresponds to this drawing coordinate, which the transform
    // subtracts.
    FOriginX = area.Left + targetOrigin.X;
    FOriginY = area.Top + targetOrigin.Y;
    FPainter.begin(&FImage);
    // Smoothing starts off and only SetSmoothingMode turns it on.
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    ApplyTransform();
}

void TGPGraphics::ApplyTransform()
{
    // FWorld is applied first, then the shift to the view's origin.
    if (FPainter.isActive())
        FPainter.setWorldTransform(FWorld * QTransform::fromTranslate(-FOriginX, -FOriginY));
}

void TGPGraphics::BeginOutline()
{
    // Our pixel centres sit on whole coordinates and Qt's on halves: a 1-pixel line along
    // y = 10 must cover row 10 only. Fills keep Qt's grid, so a filled box (10, 10, 5, 5)
    // covers columns 10..14 with crisp edges; the outline drawn over it covers 10 and 15.
    if (FPainter.isActive())
        FPainter.setWorldTransform(FWorld *
                                   QTransform::fromTranslate(0.5 - FOriginX, 0.5 - FOriginY));
}

bool OutlineCoversFillEdge(const TGPPen& pen)
{
    return AlphaComponent(pen.Color) == 255 && pen.Width >= 1 && pen.DashStyle == dsSolid;
}

void TGPGraphics::SetSmoothingMode(int mode)
{
    if (FPainter.isActive())
        FPainter.setRenderHint(QPainter::Antialiasing, mode == smoothAntiAlias);
}

void TGPGraphics::SetTextRenderingHint(int hint)
{
    if (FPainter.isActive())
        FPainter.setRenderHint(QPainter::TextAntialiasing,
                               hint == trAntiAliasGridFit || hint == trAntiAlias);
}

void TGPGraphics::RotateAbout(TFloatPoint Centre, double Angle)
{
    // Each step is prepended, so a point moves to the centre-relative frame, turns, and moves
    // back: the centre stays fixed. QTransform turns clockwise on a y-down image, so 360 - Angle
    // turns Angle degrees counterclockwise.
    TranslateWorld(Centre.X, Centre.Y);
    RotateWorld(360.0 - Angle);
    TranslateWorld(-Centre.X, -Centre.Y);
}

void TGPGraphics::TranslateWorld(double dx, double dy)
{
    // The new step acts on coordinates before the existing world transform.
    FWorld = QTransform::fromTranslate(dx, dy) * FWorld;
    ApplyTransform();
}

void TGPGraphics::RotateWorld(double degreesClockwise)
{
    QTransform r;
    r.rotate(degreesClockwise);
    FWorld = r * FWorld;
    ApplyTransform();
}

void TGPGraphics::ResetWorld()
{
    FWorld.reset();
    ApplyTransform();
}

void TGPGraphics::SetClipRect(const TRect& r)
{
    if (!FPainter.isActive()) return;
    // The clip is given in drawing coordinates that are shifted only by the origin, so the world
    // transform is set aside while the clip is applied, then restored.
    const QTransform saved = FPainter.worldTransform();
    FPainter.resetTransform();
    FPainter.setClipRect(QRect(r.Left - FOriginX, r.Top - FOriginY, r.Width(), r.Height()));
    FPainter.setWorldTransform(saved);
}

void TGPGraphics::FillPath(const TGPBrush& brush, const TGPPath& path)
{
    if (FPainter.isActive()) FPainter.fillPath(path.Path(), brush.ToQBrush());
}

void TGPGraphics::DrawPath(const TGPPen& pen, const TGPPath& path)
{
    if (!FPainter.isActive()) return;
    BeginOutline();
    // Only pens up to 1 pixel wide with smoothing on take the widened-fill path.
    if (FPainter.testRenderHint(QPainter::Antialiasing) && pen.Width <= 1) {
        // Smoothed thin outlines are filled as one widened figure: Qt's own smoothed stroking
        // of 1-pixel pens leaves the corners of closed figures partly covered. Wider pens
        // are stroked by Qt the same way.
        FPainter.fillPath(path.Widen(pen).Path(), QColorFromColor32(pen.Color));
    } else {
        FPainter.strokePath(path.Path(), pen.ToQPen());
    }
    // The fill grid is restored for later fills.
    ApplyTransform();
}

void TGPGraphics::FillOutline(const TGPBrush& brush, const TGPPath& path)
{
    if (!FPainter.isActive()) return;
    // This fills on the outline grid, so the fill lines up with outlines drawn on the same path.
    BeginOutline();
    FPainter.fillPath(path.Path(), brush.ToQBrush());
    ApplyTransform();
}

void TGPGraphics::FillRectangle(const TGPBrush& brush, double x, double y, double w, double h)
{
    TGPPath path;
    path.AddRectangle(x, y, w, h);
    FillPath(brush, path);
}

void TGPGraphics::DrawRectangle(const TGPPen& pen, double x, double y, double w, double h)
{
    TGPPath path;
    path.AddRectangle(x, y, w, h);
    DrawPath(pen, path);
}

void TGPGraphics::FillEllipse(const TGPBrush& brush, double x, double y, double w, double h)
{
    TGPPath path;
    path.AddEllipse(x, y, w, h);
    FillPath(brush, path);
}

void TGPGraphics::DrawEllipse(const TGPPen& pen, double x, double y, double w, double h)
{
    TGPPath path;
    path.AddEllipse(x, y, w, h);
    DrawPath(pen, path);
}

void TGPGraphics::FillPolygon(const TGPBrush& brush, const std::vector<QPointF>& points,
                              TGPFillMode mode)
{
    TGPPath path(mode);
    path.AddPolygon(points);
    FillPath(brush, path);
}

void TGPGraphics::DrawPolygon(const TGPPen& pen, const std::vector<QPointF>& points)
{
    TGPPath path;
    path.AddPolygon(points);
    DrawPath(pen, path);
}

void TGPGraphics::DrawLine(const TGPPen& pen, QPointF p1, QPointF p2)
{
    TGPPath path;
    path.AddLine(p1, p2);
    DrawPath(pen, path);
}

void TGPGraphics::DrawLines(const TGPPen& pen, const std::vector<QPointF>& points)
{
    TGPPath path;
    path.AddLines(points);
    DrawPath(pen, path);
}

void TGPGraphics::DrawCurve(const TGPPen& pen, const std::vector<QPointF>& points, double tension)
{
    // Fewer than two points give no curve.
    if (points.size() < 2) return;
    TGPPath path;
    path.AddBeziers(CardinalSplineToBeziers(points, tension));
    DrawPath(pen, path);
}

void TGPGraphics::DrawBeziers(const TGPPen& pen, const std::vector<QPointF>& points)
{
    TGPPath path;
    path.AddBeziers(points);
    DrawPath(pen, path);
}

void TGPGraphics::DrawString(const QString& text, const TGPFont& font, const QRectF& layout,
                             const TGPStringFormat& format, const TGPBrush& brush)
{
    if (!FPainter.isActive() || text.isEmpty()) return;
    // Near alignment, the default, maps to left and top.
    int flags = format.Wrap ? Qt::TextWordWrap : 0;
    flags |= format.Align == saCenter ? Qt::AlignHCenter
             : format.Align == saFar  ? Qt::AlignRight
                                      : Qt::AlignLeft;
    flags |= format.LineAlign == saCenter ? Qt::AlignVCenter
             : format.LineAlign == saFar  ? Qt::AlignBottom
                                          : Qt::AlignTop;
    FPainter.setFont(font.ToQFont());
    // The text takes its colour from the brush through a 1-pixel pen.
    FPainter.setPen(QPen(brush.ToQBrush(), 1));
    FPainter.drawText(layout, flags, text);
}

std::vector<QPointF> ToQPoints(const TArrayOfGPPoint& points, int count)
{
    std::vector<QPointF> out;
    // Only the first count points are taken, capped at the array's size.
    for (int i = 0; i < count && i < int(points.size()); ++i)
        out.emplace_back(points[std::size_t(i)].X, points[std::size_t(i)].Y);
    return out;
}

// Each segment p1 to p2 gets control points p1 + (tension/3)(p2 - p0) and p2 - (tension/3)(p3 -
// p1), with the end points standing in for missing neighbours. n points give 1 + 3(n - 1) Bézier
// points, so 3 points give 7. Tension 0 puts the control points on the ends, which gives straight
// segments.
std::vector<QPointF> CardinalSplineToBeziers(const std::vector<QPointF>& points, double tension)
{
    std::vector<QPointF> out;
    const std::size_t n = points.size();
    if (n < 2) return out;
    const double k = tension / 3.0;
    out.push_back(points[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const QPointF& p0 = points[i == 0 ? 0 : i - 1];
        const QPointF& p1 = points[i];
        const QPointF& p2 = points[i + 1];
        const QPointF& p3 = points[i + 2 < n ? i + 2 : n - 1];
        out.push_back(p1 + k * (p2 - p0));
        out.push_back(p2 - k * (p3 - p1));
        out.push_back(p2);
    }
    return out;
}
