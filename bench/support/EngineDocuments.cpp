/*
 * Builds test documents for the benches: rectangle shapes spread over a picture, written as rows
 * of 27 comma-separated fields and then turned into shapes, and engine documents of a given size
 * in a base colour or holding a given picture. Rows must be added before BuildRectangles, which
 * builds shapes from all rows and then computes their points.
 */
#include "EngineDocuments.h"

#include <QStringList>

// Width runs 150 to 520 and height 100 to 400, so the picture must be wider than 520 and taller
// than 400 for the modulo to place every frame inside it; e.g. i = 1 gives 187 x 153 at left 691,
// top 457.
TRect SpreadRectangleFrame(int i, int width, int height)
{
    const int w = 150 + (i * 37) % 371, h = 100 + (i * 53) % 301;
    const int left = (i * 691) % (width - w), top = (i * 457) % (height - h);
    return TRect{left, top, left + w, top + h};
}

QString RectangleRow(int i, const TRect& frame)
{
    // Fields not set below stay empty.
    QStringList c(27);
    c[0] = QString::number(i + 1);
    c[1] = QString::number(shRectangle);
    c[10] = QString::number(frame.Left);
    c[11] = QString::number(frame.Top);
    c[12] = QString::number(frame.Right);
    c[13] = QString::number(frame.Bottom);
    c[14] = QString::number(0x800000);
    c[15] = QString::number(0x3399FF);
    c[16] = QString::number(i % 4 == 0 ? 160 : 255);
    c[18] = QString::number(1 + i % 5);
    c[19] = QString::number(i % 5 == 0 ? 15 : 0);
    c[20] = QStringLiteral("-1");
    c[21] = i % 3 == 0 ? QStringLiteral("0") : QStringLiteral("-1");
    c[22] = QString::number(i % 7 == 0 ? 1 : 0);
    c[24] = QString::number(i % 12);
    return c.join(u',');
}

void AddSpreadRectangles(TImageDraw& engine, int count)
{
    for (int i = 0; i < count; ++i)
        engine.DT()->AddItem(RectangleRow(
            i, SpreadRectangleFrame(i, engine.SrcBmp().Width(), engine.SrcBmp().Height())));
    BuildRectangles(engine);
}

void BuildRectangles(TImageDraw& engine)
{
    engine.BuildShapesFromRows();
    for (int i = 0; i < engine.DT()->ItemCount(); ++i) {
        TImgShape* shape = TImageDraw::ShapeOfRow(engine.DT()->Items(i));
        // Rows without a shape are skipped.
        if (!shape) continue;
        shape->InitPoints(false);
        shape->CalcPoints(false);
    }
}

TMegapixelSize MegapixelSize(int megapixels)
{
    // Any value other than 1 gives the 6000 x 4000 picture.
    return megapixels == 1 ? TMegapixelSize{1000, 1000} : TMegapixelSize{6000, 4000};
}

std::unique_ptr<TImageDraw> MakeDocument(TImgView32& view, int width, int height,
                                         const TBitmap32* picture)
{
    TImageDrawSource source;
    source.Owner = &view;
    source.Width = width;
    source.Height = height;
    source.Color = 0x607080;
    auto engine = std::make_unique<TImageDraw>(source);
    // The picture is assigned before InitBitmap and Draw, so the first drawing shows it.
    if (picture) engine->SrcBmp() = *picture;
    engine->InitBitmap();
    engine->Draw();
    return engine;
}
