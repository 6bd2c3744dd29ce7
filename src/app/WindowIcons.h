#pragma once
// Small icons of the window's buttons, drawn in code.
#include "shapes/EngineTypes.h"

#include <QIcon>

QIcon NewPictureIcon();
QIcon OpenPictureIcon();
QIcon SavePictureIcon();
QIcon MenuIcon();
QIcon FitToWindowIcon();
QIcon ActualSizeIcon();
QIcon ZoomInIcon();
QIcon ZoomOutIcon();
QIcon UndoIcon();
QIcon RedoIcon();
// The button picture of a tool (object kinds, the hand, the zoom).
QIcon ToolIcon(TShapeType tool);
// The picture of a selection tool button by the kind it makes (the gradient kind included).
QIcon SelectionKindIcon(int kind);
// The button picture of a magic tool.
QIcon MagicToolIcon(TEffectMode mode);
