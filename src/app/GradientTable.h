#pragma once
// The gradient list, Gradient.db in the data folder: one row per gradient with its stops
// (cell 1 colours, cell 2 opacities in percent, cell 3 positions 0..1, each joined by "/"; a
// colour is a TColor number or "ForeColor"/"BackColor") and its name per language in cell
// 10 + language index. Property 1 is the gradient chosen, property 2 the gradient mode.
// Loaded at start, written at exit. Whatever the file holds, the table leaves here with at
// least one gradient, every row of full length, and both properties in range.
#include "engine/GradientPaint.h"
#include "kit/Color32.h"

#include <QString>

class TDataTable;
class TGradientStops;
class TRow;

// Gradient modes: linear, radial, (unused), reflected, square.
constexpr int kGradientModeCount = 5;

// Loads the file into the table. A missing or empty file gives the built-in gradients; a file
// that cannot be read is moved aside as "Gradient.db.bad" first (false only then).
bool LoadGradientTable(TDataTable& table, const QString& fileName);
// The built-in gradients, the first from the foreground to the background colour.
void FillDefaultGradientTable(TDataTable& table);
// Completes the table and brings its properties into range as described above.
void NormaliseGradientTable(TDataTable& table);

// The gradient chosen and the mode, always in range.
int CurrentGradient(const TDataTable& table);
void SetCurrentGradient(TDataTable& table, int index);
int GradientMode(const TDataTable& table);
void SetGradientMode(TDataTable& table, int mode);
// The gradient's name in the language column (0 Chinese, 2 English), any text: the characters
// the table's text form splits at are kept escaped in the cell.
QString GradientName(const TRow& row, int langIndex);
void SetGradientName(TRow& row, int langIndex, const QString& name);
// Appends a gradient of those stops and that name; returns its index.
int AddGradient(TDataTable& table, const TGradientStops& stops, int langIndex, const QString& name);
// Removes a gradient unless it is the last one; the gradient chosen stays chosen (its
// neighbour when it was the one removed).
bool DeleteGradient(TDataTable& table, int index);
// The two named colours as the settings keep them (red and yellow until chosen).
TColor GradientForeColor();
TColor GradientBackColor();
// The stops of a gradient row with the two named colours and the opacity 0..255.
TColorBlend GradientStops(const TRow& row, TColor foreColor, TColor backColor, int opacity);
