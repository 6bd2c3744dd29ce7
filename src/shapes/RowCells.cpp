/*
 * Every cell is read and written as text. Reads turn a missing column or unparsable text into the
 * caller's default, and writes pad short rows with empty cells. Floats go through FloatToCellText,
 * so written values have a fixed, short decimal form. The escape pair swaps the table's separator
 * characters for control characters and back.
 */
#include "shapes/RowCells.h"

#include "datatable/CellValue.h"
#include "datatable/Row.h"

#include <cmath>

QString CellText(const TRow& row, int column)
{
    // A column out of range reads as empty text, and so as the default.
    if (column < 0 || column >= row.ItemCount()) return QString();
    return row.Items(column)->Text();
}

int CellInt(const TRow& row, int column, int defaultValue)
{
    const QString text = CellText(row, column);
    if (text.isEmpty()) return defaultValue;
    // Text that TryParseCellInt rejects also gives the default.
    return TryParseCellInt(text).value_or(defaultValue);
}

bool CellBool(const TRow& row, int column, bool defaultValue)
{
    const QString text = CellText(row, column);
    if (text.isEmpty()) return defaultValue;
    return TryParseCellBool(text).value_or(defaultValue);
}

double CellFloat(const TRow& row, int column, double defaultValue)
{
    // Only float cells are trimmed before parsing.
    const QString text = CellText(row, column).trimmed();
    if (text.isEmpty()) return defaultValue;
    bool ok = false;
    const double v = text.toDouble(&ok);
    // NaN and infinity read as the default.
    return ok && std::isfinite(v) ? v : defaultValue;
}

void SetCellText(TRow& row, int column, const QString& text)
{
    if (column < 0) return;
    while (row.ItemCount() <= column)
        row.AddItem(QString());
    row.Items(column)->SetText(text);
}

void SetCellInt(TRow& row, int column, int value)
{
    SetCellText(row, column, QString::number(value));
}

void SetCellBool(TRow& row, int column, bool value)
{
    // True is written as "-1".
    SetCellText(row, column, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

QString FloatToCellText(double value, int decimals)
{
    if (!std::isfinite(value)) return QStringLiteral("0");
    const double scale = std::pow(10.0, decimals);
    // For example, 12.3456 with 3 decimals becomes 12346 / 1000 = 12.346, and 2.5 gives "2.500",
    // which is trimmed to "2.5".
    const double rounded = std::nearbyint(value * scale) / scale;
    QString text = QString::number(rounded, 'f', decimals);
    // Zeros are trimmed only after a decimal point, so "100" keeps its zeros. For example, 3.0
    // becomes "3".
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.')) text.chop(1);
    }
    // A tiny negative such as -0.0001 rounds to "-0", which is written as "0".
    if (text == QStringLiteral("-0")) text = QStringLiteral("0");
    return text;
}

void SetCellFloat(TRow& row, int column, double value, int decimals)
{
    SetCellText(row, column, FloatToCellText(value, decimals));
}

QString EscapeCellText(QString text)
{
    text.replace(u',', QChar(0x1A));
    text.replace(u'|', QChar(0x1B));
    text.replace(u'#', QChar(0x1C));
    return text;
}

QString UnescapeCellText(QString text)
{
    text.replace(QChar(0x1A), u',');
    text.replace(QChar(0x1B), u'|');
    text.replace(QChar(0x1C), u'#');
    return text;
}
