// The control layer: object handles, the brush cursor and the effect rectangle, painted in
// screen coordinates over the view with the features' own parts (canvas handles, guides).
#include "engine/BrushTips.h"
#include "engine/ImageDraw.h"
#include "engine/InvertingPen.h"
#include "shapes/HandlePainter.h"
#include "shapes/ShapeColor.h"

#include <QPainter>

#include <algorithm>

void TImageDraw::PaintControlLayer(TBitmap32& buffer)
{
    if (buffer.Empty()) return;
    switch (FControlMode) {
    case cmProcess:
        PaintBrushCursor(buffer);
        break;
    case cmEffectDraw:
        PaintEffectRect(buffer);
        break;
    case cmObject:
        PaintObjectHandles(buffer);
        break;
    }
    FCanvasDrag->Paint(buffer);
    FGuidesRuler->Paint(buffer);
    PaintGradientLine(buffer);
}

TRect TImageDraw::BrushCursorArea() const
{
    const int cx = RoundHalfEven(FPointer.Point.X * double(FScale)) + OffsetHorz();
    const int cy = RoundHalfEven(FPointer.Point.Y * double(FScale)) + OffsetVert();
    const int d = std::max(1, RoundHalfEven(FProcessWidth * double(FScale)));
    // Half the cursor's reach: the dot's markers, the source circle or the tip, with a pixel
    // for the smoothed outline.
    int reach = d / 2 + 2;
    if (d == 1 && FScale < 3) reach = 7;
    if (FProcessMode == pbmStamp && FPointer.Alt) reach = std::max(reach, 11);
    TRect area{cx - reach, cy - reach, cx + reach + 1, cy + reach + 1};
    if (const std::optional<QPoint> q = CloneSourceViewPoint())
        area = UnionRects(area, TRect{q->x() - 8, q->y() - 8, q->x() + 9, q->y() + 9});
    return area;
}

std::optional<QPoint> TImageDraw::CloneSourceViewPoint() const
{
    const TCloneSource* clone = FProcessMode == pbmStamp ? CloneSource() : nullptr;
    if (!clone) return std::nullopt;
    // The source point moves as far as the pointer moved from the stroke's first dab (dabs
    // are centred on the pointer).
    int sx = clone->X, sy = clone->Y;
    if (FPaint.FProcessStartX != kNoProcessPoint) {
        sx += FPointer.Point.X - (FPaint.FProcessStartX + FProcessWidth / 2);
        sy += FPointer.Point.Y - (FPaint.FProcessStartY + FProcessWidth / 2);
    }
    return QPoint(RoundHalfEven(sx * double(FScale)) + OffsetHorz(),
                  RoundHalfEven(sy * double(FScale)) + OffsetVert());
}

void TImageDraw::PaintBrushCursor(TBitmap32& buffer)
{
    FBrushCursorShown = BrushCursorArea();
    const int cx = RoundHalfEven(FPointer.Point.X * double(FScale)) + OffsetHorz();
    const int cy = RoundHalfEven(FPointer.Point.Y * double(FScale)) + OffsetVert();
    const int d = std::max(1, RoundHalfEven(FProcessWidth * double(FScale)));
    QPainterPath path;
    if (d == 1 && FScale < 3) {
        // A dot with four markers 6 pixels away, so a 1-pixel tool stays findable.
        for (const QPoint& p :
             {QPoint(0, 0), QPoint(-6, 0), QPoint(6, 0), QPoint(0, -6), QPoint(0, 6)})
            InvertPoint(buffer, cx + p.x(), cy + p.y());
        return;
    }
    if (FProcessMode == pbmStamp && FPointer.Alt) {
        // Picking the clone source: a 19-pixel circle with a cross.
        path.addEllipse(QPointF(cx, cy), 9, 9);
        path.moveTo(cx - 9, cy);
        path.lineTo(cx + 9, cy);
        path.moveTo(cx, cy - 9);
        path.lineTo(cx, cy + 9);
    } else if (FProcessMode == pbmBrush || FProcessMode == pbmStamp) {
        path.addEllipse(QRectF(cx - d / 2.0, cy - d / 2.0, d, d));
        if (const std::optional<QPoint> q = CloneSourceViewPoint()) {
            // A cross where the stamp copies from.
            const int qx = q->x(), qy = q->y();
            path.moveTo(qx - 6, qy);
            path.lineTo(qx + 6, qy);
            path.moveTo(qx, qy - 6);
            path.lineTo(qx, qy + 6);
        }
    } else {
        path.addRect(QRectF(cx - d / 2.0, cy - d / 2.0, d, d));
    }
    InvertStroke(buffer, path);
}

void TImageDraw::PaintEffectRect(TBitmap32& buffer)
{
    const TRect& r = FEffectDrawRect;
    if (r.IsEmpty()) return;
    TGPPen pen;
    if (FEffectMode == emBokeh) {
        pen.Color = clWhite32;
        pen.Width = 2;
    } else if (FEffectMode == emHighlighter) {
        pen.Color = Color32FromColor(ResolveSystemColor(FEffectDrawColor));
        pen.Width = 2;
    } else {
        pen.Color = 0xFFFF0000u;
    }
    const int x0 = RoundHalfEven(r.Left * double(FScale)) + OffsetHorz();
    const int y0 = RoundHalfEven(r.Top * double(FScale)) + OffsetVert();
    const int x1 = RoundHalfEven(r.Right * double(FScale)) + OffsetHorz();
    const int y1 = RoundHalfEven(r.Bottom * double(FScale)) + OffsetVert();
    TGPGraphics g(buffer);
    g.SetSmoothingMode(smoothAntiAlias);
    g.DrawRectangle(pen, x0, y0, x1 - x0, y1 - y0);
}

void TImageDraw::PaintObjectHandles(TBitmap32& buffer)
{
    const bool creatingPlainObject = FShapeCreating && FObjectType != shCrop &&
                                     FObjectType != shSelection && FObjectType != shFreeShape;
    if (creatingPlainObject) return;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (!shape || shape->Hided()) continue;
        shape->CalcControlPoints();
        shape->DrawControlPoint(&buffer);
    }
    PaintSelectionRubberBand(buffer);
}
