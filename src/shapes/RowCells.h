#pragma once
// Reading and writing object-row cells by column. Rows may come from damaged files: a
// missing column or a text that is not a number reads as the default, never throws.
#include <QString>

class TRow;

QString CellText(const TRow& row, int column);
int CellInt(const TRow& row, int column, int defaultValue = 0);
// "0" and the empty text are false; other integers and "true" are true.
bool CellBool(const TRow& row, int column, bool defaultValue = false);
// A decimal number written with "." (C locale).
double CellFloat(const TRow& row, int column, double defaultValue = 0);

// Writing adds empty cells up to the column when the row is shorter.
void SetCellText(TRow& row, int column, const QString& text);
void SetCellInt(TRow& row, int column, int value);
void SetCellBool(TRow& row, int column, bool value);
// Rounded to the given number of decimals, written with "." and without trailing zeros.
void SetCellFloat(TRow& row, int column, double value, int decimals);
QString FloatToCellText(double value, int decimals);

// Texts kept in the document table carry ",", "|" and "#" as U+001A, U+001B and U+001C: the
// table's text form splits cells, rows and its property row at those characters.
QString EscapeCellText(QString text);
QString UnescapeCellText(QString text);
