/*
 * Builds test inputs in memory: single-colour pictures encoded by QImage into a buffer (optionally
 * deflated with DeflateZlib), library rows and their table text through TDataTable, and a
 * per-channel colour comparison.
 */
#include "support/LibraryFixtures.h"

#include "engine/ZlibBlock.h"

#include <QBuffer>
#include <QImage>

#include <cstdlib>

QByteArray EncodedPicture(QColor colour, int w, int h, const char* format)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    // Formats other than PNG get the picture converted to 24-bit RGB first, which drops alpha.
    if (QByteArray(format) != "PNG") img = img.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, 95);
    return bytes;
}

QByteArray CompressedPicture(QColor colour, int w, int h, const char* format)
{
    return DeflateZlib(EncodedPicture(colour, w, h, format));
}

QStringList RowCells(std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList row(20);
    for (const auto& [index, text] : cells)
        row[index] = text;
    return row;
}

QString TableText(const QList<QStringList>& rows, const QStringList& props)
{
    TDataTable table;
    for (int i = 0; i < props.size(); ++i) {
        // Property slots are added one at a time as the index reaches the table's count.
        if (i >= table.PropCount()) table.AddPropCount(1);
        table.Props(i)->SetText(props[i]);
    }
    for (const QStringList& row : rows)
        table.AddItem(row);
    return table.ToString(true);
}

bool NearColour(quint32 argb, QColor expected, int tolerance)
{
    // Each ARGB byte is compared on its own, and every channel, alpha included, must be within
    // tolerance.
    return std::abs(int((argb >> 16) & 0xFF) - expected.red()) <= tolerance &&
           std::abs(int((argb >> 8) & 0xFF) - expected.green()) <= tolerance &&
           std::abs(int(argb & 0xFF) - expected.blue()) <= tolerance &&
           std::abs(int(argb >> 24) - expected.alpha()) <= tolerance;
}
