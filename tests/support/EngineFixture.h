#pragma once
// Helpers for engine tests: a view, an engine on a blank or given picture, rectangle rows in
// the document table's text form, and free shapes built through the engine.
#include "engine/ImageDraw.h"

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <memory>

struct TRectangleRow {
    int Id = 1;
    TRect Frame{10, 10, 30, 20};
    TColor Color = 0x0000FF;     // red outline
    TColor FillColor = 0xFF0000; // blue fill
    bool IsFill = true;
    bool IsOutline = true;
    bool Hidden = false;
    int Style = 0;
    QString Angle = QStringLiteral("0");
    int Opacity = 255;
    int OutWidth = 1;
    int PenStyle = 0; // 1: dashed
};

// A file's bytes (empty when it cannot be read), and writing bytes as a whole file.
QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

// The text form of a rectangle's object row.
QString RectangleRowText(const TRectangleRow& row);

// An engine on a picture file, as the window opens one (the file decoded, then the engine
// reads its sidecar).
std::unique_ptr<TImageDraw> OpenPicture(TImgView32& view, const QString& path,
                                        bool applyStaleSidecar = false);

// An engine on a blank opaque canvas of the given size and colour, with its bitmap laid out.
std::unique_ptr<TImageDraw> MakeBlankEngine(TImgView32& view, int width, int height,
                                            TColor color = 0xFFFFFF);

class TImgFreeShape;
// A free shape built from the nodes through the engine, as the pen tool builds it; it ends
// selected. Null when the engine made no free shape.
TImgFreeShape* BuildFreeShape(TImageDraw& engine, std::initializer_list<TPoint> nodes);
