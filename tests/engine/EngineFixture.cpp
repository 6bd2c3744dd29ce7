/*
 * Provides the engine tests' two starting points. The first is a rectangle object written as one
 * comma-separated row of 27 cells, with only the columns the tests set filled in. The second is a
 * blank TImageDraw of the given size and colour, built from a source that names the caller's view
 * as owner, with its bitmap already initialised.
 */
#include "EngineFixture.h"

#include <QStringList>

QString RectangleRowText(const TRectangleRow& s)
{
    QStringList cells(27);
    cells[0] = QString::number(s.Id);
    cells[1] = QString::number(shRectangle);
    cells[3] = QStringLiteral("0");
    // Flags are written as -1 for true and 0 for false.
    cells[4] = s.Hidden ? QStringLiteral("-1") : QStringLiteral("0");
    cells[10] = QString::number(s.Frame.Left);
    cells[11] = QString::number(s.Frame.Top);
    cells[12] = QString::number(s.Frame.Right);
    cells[13] = QString::number(s.Frame.Bottom);
    cells[14] = QString::number(s.Color);
    cells[15] = QString::number(s.FillColor);
    cells[16] = QString::number(s.Opacity);
    cells[18] = QString::number(s.OutWidth);
    cells[19] = s.Angle;
    cells[20] = s.IsOutline ? QStringLiteral("-1") : QStringLiteral("0");
    cells[21] = s.IsFill ? QStringLiteral("-1") : QStringLiteral("0");
    cells[22] = QString::number(s.PenStyle);
    cells[24] = QString::number(s.Style);
    return cells.join(u',');
}

std::unique_ptr<TImageDraw> MakeBlankEngine(TImgView32& view, int width, int height, TColor color)
{
    TImageDrawSource source;
    source.Owner = &view;
    source.Width = width;
    source.Height = height;
    source.Color = color;
    auto engine = std::make_unique<TImageDraw>(source);
    engine->InitBitmap();
    return engine;
}
