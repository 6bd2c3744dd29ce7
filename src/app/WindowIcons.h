#pragma once
// Small icons of the window's buttons, drawn in code.
#include <QIcon>

QIcon NewPictureIcon();
QIcon OpenPictureIcon();
QIcon SavePictureIcon();
QIcon MenuIcon();
QIcon FitToWindowIcon();
QIcon ActualSizeIcon();
QIcon ZoomInIcon();
QIcon ZoomOutIcon();
