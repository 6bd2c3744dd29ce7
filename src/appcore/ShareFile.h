#pragma once
// The file shared by all programs of the maker (ShareFile): one row per product, cell 0 the
// product tag. Every call loads and saves the whole file, so programs take turns with it.
#include "datatable/Row.h"

#include <QString>

#include <memory>

// Cells of this product's row.
constexpr int ShareCellInstance = 1; // what identifies the running instance (its pid)
constexpr int ShareCellDateFormat = 2;
constexpr int ShareCellDateSeparator = 3;
constexpr int ShareCellRandomDigits = 4;
constexpr int ShareCellGalleryDir = 14;
constexpr int ShareRowCellCount = 15;

// Sets cell a (and cell b when b >= 0) of the tagged row, adding the row when missing.
bool ShareSetCells(const QString& tag, int cellA, const QString& textA, const QString& textB = {},
                   int cellB = -1);
// Replaces the tagged row by a copy of row, or appends it.
bool SharePutRow(const QString& tag, const TRow& row);
// Empty when the tag or the cell is missing.
QString ShareGetCell(const QString& tag, int cellIndex);
// A free copy of the tagged row (displayed texts), or null.
std::unique_ptr<TRow> ShareGetRow(const QString& tag);
