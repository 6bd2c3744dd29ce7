#pragma once
// Small icons of the window's buttons, drawn in code.
#include "shapes/EngineTypes.h"

#include <QColor>
#include <QIcon>
#include <QPointF>

#include <functional>

class QPainter;

// Draws an icon on a 24 x 24 grid, antialiased, with outlines on pixel centres.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw);
// Four arrows from centre, each reach long with heads head wide on either side (the move
// tool's icon and cursors), in the painter's pen.
void DrawFourArrows(QPainter& p, QPointF centre, qreal reach, qreal head);
// A magnifying glass (the zoom tool and the zoom buttons).
void DrawLens(QPainter& p);
// The drawn icons' outline and highlight colours.
inline const QColor kIconInk(0x3A, 0x46, 0x55);
inline const QColor kIconAccent(0x3C, 0x82, 0xC8);

QIcon NewPictureIcon();
QIcon OpenPictureIcon();
QIcon SavePictureIcon();
QIcon PrintPictureIcon();
QIcon MenuIcon();
QIcon FitToWindowIcon();
QIcon ActualSizeIcon();
QIcon ZoomInIcon();
QIcon ZoomOutIcon();
QIcon UndoIcon();
QIcon RedoIcon();
// The picture group: turning the picture, its canvas, and the menu of the other commands.
QIcon RotatePictureIcon();
QIcon CanvasIcon();
QIcon MoreIcon();
// The button picture of a magic tool.
QIcon MagicToolIcon(TEffectMode mode);
