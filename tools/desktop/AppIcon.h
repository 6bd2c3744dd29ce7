#pragma once
// The program's icon, described once as a few shapes on a 256 x 256 grid, so the same drawing
// gives every raster size and the scalable SVG.
#include <QImage>
#include <QString>

// The icon rendered at size x size pixels, antialiased, with a transparent surround.
QImage RenderAppIcon(int size);
// The icon as an SVG document.
QString AppIconSvg();
