#pragma once
// Small libraries and packages built in the tests, in the layouts the readers expect.
#include "datatable/DataTable.h"

#include <QByteArray>
#include <QColor>
#include <QString>

// A w x h picture of one colour, encoded ("PNG", "JPG", "BMP").
QByteArray EncodedPicture(QColor colour, int w, int h, const char* format);
// The same, zlib-compressed.
QByteArray CompressedPicture(QColor colour, int w, int h, const char* format);

// A library row of 20 cells with the given cells set.
QStringList RowCells(std::initializer_list<std::pair<int, QString>> cells);

// The text of a table of these rows (and property cells).
QString TableText(const QList<QStringList>& rows, const QStringList& props = {});

// ARGB of a pixel, for comparisons with a tolerance for JPEG.
bool NearColour(quint32 argb, QColor expected, int tolerance);
