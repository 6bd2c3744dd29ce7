#pragma once
// The graphics object of the vector drawing services: one per Draw of an object, painting
// with alpha blending into a TBitmap32. Outlines put pixel centres on whole numbers, so a
// 1-pixel line along y = 10 covers exactly row 10, smoothed or not; fills cover the pixels
// inside, so a filled box (10, 10, 5, 5) covers rows and columns 10..14.
#include "kit/Bitmap32.h"
#include "shapes/Geometry.h"
#include "shapes/VectorPath.h"
#include "shapes/VectorPen.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <vector>

enum TGPSmoothingMode { smoothDefault = 0, smoothAntiAlias = 4 };
enum TGPTextRenderingHint { trSystemDefault = 0, trAntiAliasGridFit = 3, trAntiAlias = 4 };
enum TGPStringAlignment { saNear = 0, saCenter = 1, saFar = 2 };
enum TGPFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };

// A font by family name, pixel size and style mask (1 bold, 2 italic, 4 underline). Families
// of the other platform ("Tahoma", "微软雅黑") map to the system UI font with a CJK fallback.
struct TGPFont {
    QString Family;
    double PixelSize = 12;
    int Style = 0;
    QFont ToQFont() const;
};

struct TGPStringFormat {
    int Align = saNear;     // horizontal
    int LineAlign = saNear; // vertical
    bool Wrap = true;
};

class TGPGraphics {
public:
    explicit TGPGraphics(TBitmap32& target);
    // Paints only inside bounds (picture pixels, right and bottom exclusive). Where every
    // pixel there is opaque, painting takes Qt's faster premultiplied path: straight and
    // premultiplied colours are the same for opaque pixels, and painting over opaque
    // pixels keeps them opaque.
    // knownOpaque skips the check when the caller already knows the pixels are opaque; it
    // also suits a target that keeps premultiplied pixels on purpose (an object's own raster).
    // targetOrigin is where the target's top-left pixel sits in picture pixels: drawing
    // still uses picture coordinates when the target is only a piece of the picture.
    TGPGraphics(TBitmap32& target, const TRect& bounds, bool knownOpaque = false,
                TPoint targetOrigin = {});
    TGPGraphics(const TGPGraphics&) = delete;
    TGPGraphics& operator=(const TGPGraphics&) = delete;

    bool IsActive() const { return FPainter.isActive(); }

    void SetSmoothingMode(int mode);
    void SetTextRenderingHint(int hint);

    // World transform: object rotation turns the drawing about Centre by Angle degrees
    // counter-clockwise on screen (translate, rotate by 360 - Angle, translate back).
    void RotateAbout(TFloatPoint Centre, double Angle);
    void TranslateWorld(double dx, double dy);
    void RotateWorld(double degreesClockwise);
    void ResetWorld();
    // Limits painting to a rectangle in picture pixels (unaffected by the world transform).
    void SetClipRect(const TRect& r);

    void FillPath(const TGPBrush& brush, const TGPPath& path);
    void DrawPath(const TGPPen& pen, const TGPPath& path);
    // Fills a figure made of outlines (a widened stroke and what joins it) where DrawPath
    // would stroke: pixel centres on whole coordinates.
    void FillOutline(const TGPBrush& brush, const TGPPath& path);
    void FillRectangle(const TGPBrush& brush, double x, double y, double w, double h);
    void DrawRectangle(const TGPPen& pen, double x, double y, double w, double h);
    void FillEllipse(const TGPBrush& brush, double x, double y, double w, double h);
    void DrawEllipse(const TGPPen& pen, double x, double y, double w, double h);
    void FillPolygon(const TGPBrush& brush, const std::vector<QPointF>& points,
                     TGPFillMode mode = fmAlternate);
    void DrawPolygon(const TGPPen& pen, const std::vector<QPointF>& points);
    void DrawLine(const TGPPen& pen, QPointF p1, QPointF p2);
    void DrawLines(const TGPPen& pen, const std::vector<QPointF>& points);
    // Cardinal spline through the points (tension 0.5 by default).
    void DrawCurve(const TGPPen& pen, const std::vector<QPointF>& points, double tension = 0.5);
    // Beziers through 1 + 3n points.
    void DrawBeziers(const TGPPen& pen, const std::vector<QPointF>& points);
    void DrawString(const QString& text, const TGPFont& font, const QRectF& layout,
                    const TGPStringFormat& format, const TGPBrush& brush);

    QPainter& Painter() { return FPainter; }

private:
    void ApplyTransform();
    void BeginOutline();

    // area: the painted part in target pixels.
    void Begin(TBitmap32& target, const TRect& area, bool knownOpaque, TPoint targetOrigin);

    QImage FImage;
    QPainter FPainter;
    QTransform FWorld;
    // Picture position of the painted area's top-left corner.
    int FOriginX = 0;
    int FOriginY = 0;
};

// An opaque, solid outline at least a pixel wide hides the edge of the fill under it, so
// that fill may be drawn without smoothing (faster, and the same pixels once outlined).
bool OutlineCoversFillEdge(const TGPPen& pen);

std::vector<QPointF> ToQPoints(const TArrayOfGPPoint& points, int count);
// Bezier control points of a cardinal spline through the points: 1 + 3(n - 1) points.
std::vector<QPointF> CardinalSplineToBeziers(const std::vector<QPointF>& points, double tension);
