/*
 * Helpers that build engine state for tests. RectangleRowText writes a rectangle's settings as
 * comma-separated row text for the document table. MakeBlankEngine and OpenPicture fill a
 * TImageDrawSource, construct a TImageDraw from it and call InitBitmap before returning it.
 * BuildFreeShape creates a free shape through the engine's own calls.
 */
#include "support/EngineFixture.h"

#include "imaging/ImageLoad.h"
#include "shapes/ImageFreeShape.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

QString RectangleRowText(const TRectangleRow& s)
{
    // There are 27 cells, and cells 2, 5 to 9, 17, 23, 25 and 26 stay empty, so the joined text
    // always has 26 commas; booleans are written as -1 for true and 0 for false.
    QStringList cells(27);
    cells[0] = QString::number(s.Id);
    cells[1] = QString::number(shRectangle);
    cells[3] = QStringLiteral("0");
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

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT macros return from this function on failure, so a failed open skips the write; a
    // short write also fails the test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::unique_ptr<TImageDraw> OpenPicture(TImgView32& view, const QString& path,
                                        bool applyStaleSidecar)
{
    bool transparent = false;
    int depth = -1;
    // The loader reports through its out-parameters whether the picture has transparency, and the
    // source passes that flag on to the engine.
    auto picture = LoadImageToBitmap32(path, transparent, depth);
    TImageDrawSource source;
    source.Owner = &view;
    source.ImageFile = path;
    source.PictureToAdopt = picture.get();
    source.Transparent = transparent;
    source.ApplyStaleSidecar = applyStaleSidecar;
    auto engine = std::make_unique<TImageDraw>(source);
    engine->InitBitmap();
    return engine;
}

TImgFreeShape* BuildFreeShape(TImageDraw& engine, std::initializer_list<TPoint> nodes)
{
    engine.CreateShape(shFreeShape);
    // If the engine's current shape after CreateShape is not a free shape, no nodes are added and
    // null comes back.
    auto* shape = dynamic_cast<TImgFreeShape*>(engine.CurrentShape());
    if (!shape) return nullptr;
    for (TPoint p : nodes)
        shape->AddNewPoint(p.X, p.Y);
    // The shape finishes itself first, and only then does the engine end its creation step.
    shape->CreateOver();
    engine.CreateShapeOver(false);
    return shape;
}
