/*
 * Keeps the gradient table in a form the editor and the gradient tool can rely on. Loading ends
 * with normalising: an empty table gets the built-in gradients, every row is padded to full
 * length, and its stops are read and written back through TGradientStops. The chosen gradient and
 * the mode live in table properties and are clamped both when written and when read. Names have
 * their line breaks swapped for marks in the cell. GradientStops splits the three stop cells at
 * "/" and builds the colour blend the tool paints with.
 */
#include "app/GradientTable.h"

#include "appcore/ConfigCells.h"
#include "appcore/Globals.h"
#include "app/WindowServices.h"
#include "datatable/DataTable.h"
#include "engine/GradientStops.h"
#include "shapes/RowCells.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int cellColors = 1;
constexpr int cellOpacities = 2;
constexpr int cellPositions = 3;
constexpr int cellName = 10; // + language index
// Rows are padded to this length, so the name cells 10 and 12 (Chinese and English) always exist.
constexpr int kRowCells = 20;
constexpr int propCurrent = 1;
constexpr int propMode = 2;
constexpr int kPropCount = 3;
// Line breaks in a name, kept out of the table's text form (which ends a row there).
constexpr QChar kNewLineMark(0x1D);
constexpr QChar kReturnMark(0x1E);

// One built-in gradient as cell texts, with its name in languages 0 and 2.
struct TDefaultGradient {
    const char* Colors;
    const char* Opacities;
    const char* Positions;
    const char* Chinese;
    const char* English;
};

// TColor numbers are 0x00BBGGRR: red 255, yellow 65535, green 65280, cyan 16776960, blue
// 16711680, magenta 16711935.
constexpr TDefaultGradient kDefaults[] = {
    {"ForeColor/BackColor", "100/100", "0/1", "前景色到背景色", "Foreground to background"},
    {"ForeColor/ForeColor", "100/0", "0/1", "前景色到透明", "Foreground to transparent"},
    {"0/16777215", "100/100", "0/1", "黑白", "Black to white"},
    {"ForeColor/BackColor/ForeColor", "100/100/100", "0/0.5/1", "前景色-背景色-前景色",
     "Foreground, background, foreground"},
    {"255/65535/65280/16776960/16711680/16711935", "100/100/100/100/100/100", "0/0.2/0.4/0.6/0.8/1",
     "彩虹", "Rainbow"},
};

// Appends to parts without clearing them; empty parts are skipped, so "0//1" gives two parts, not
// three.
void SplitCell(const TRow& row, int cell, TRow& parts)
{
    for (const QString& part : CellText(row, cell).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts.AddItem(part.trimmed());
}

// A missing or non-numeric property reads as 0, which means the first gradient or the first mode.
int PropInt(const TDataTable& table, int index)
{
    if (index >= table.PropCount()) return 0;
    bool ok = false;
    const int value = table.Props(index)->Text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void SetPropInt(TDataTable& table, int index, int value)
{
    // Grows the property list so the index exists: index 2 on a table with no properties sets the
    // count to 3.
    if (table.PropCount() <= index) table.SetPropCount(index + 1);
    table.Props(index)->SetValue(value);
}

} // namespace

bool LoadGradientTable(TDataTable& table, const QString& fileName)
{
    const bool readable = LoadDataTable(table, fileName);
    // Normalised even when the load fails, so the caller always gets a usable table.
    NormaliseGradientTable(table);
    return readable;
}

void FillDefaultGradientTable(TDataTable& table)
{
    table.Clear();
    for (const TDefaultGradient& g : kDefaults) {
        QStringList cells(kRowCells);
        cells[cellColors] = QLatin1String(g.Colors);
        cells[cellOpacities] = QLatin1String(g.Opacities);
        cells[cellPositions] = QLatin1String(g.Positions);
        cells[cellName] = QString::fromUtf8(g.Chinese);
        cells[cellName + 2] = QString::fromUtf8(g.English);
        table.AddItem(cells);
    }
    SetPropInt(table, propCurrent, 0);
    SetPropInt(table, propMode, 0);
}

void NormaliseGradientTable(TDataTable& table)
{
    // Defaults come first, so the padding loop and the clamping below also cover them.
    if (table.ItemCount() == 0) FillDefaultGradientTable(table);
    for (int i = 0; i < table.ItemCount(); ++i) {
        TRow& row = *table.Items(i);
        while (row.ItemCount() < kRowCells)
            row.AddItem(QString());
        // Stored stops are not trusted: what the editor and the tool get is always sound.
        TGradientStops stops;
        stops.Read(row);
        stops.Write(row);
    }
    if (table.PropCount() < kPropCount) table.SetPropCount(kPropCount);
    // Written back through the setters, which clamp against the row count that now holds.
    SetCurrentGradient(table, PropInt(table, propCurrent));
    SetGradientMode(table, PropInt(table, propMode));
}

int CurrentGradient(const TDataTable& table)
{
    // Clamped on read as well, since rows can be removed after the property was set: a stored 7
    // with 5 rows gives 4; an empty table gives 0.
    return std::clamp(PropInt(table, propCurrent), 0, std::max(table.ItemCount() - 1, 0));
}

void SetCurrentGradient(TDataTable& table, int index)
{
    SetPropInt(table, propCurrent, std::clamp(index, 0, std::max(table.ItemCount() - 1, 0)));
}

int GradientMode(const TDataTable& table)
{
    return std::clamp(PropInt(table, propMode), 0, kGradientModeCount - 1);
}

void SetGradientMode(TDataTable& table, int mode)
{
    SetPropInt(table, propMode, std::clamp(mode, 0, kGradientModeCount - 1));
}

QString GradientName(const TRow& row, int langIndex)
{
    // A negative language index falls back to cell 10.
    QString name = UnescapeCellText(CellText(row, cellName + std::max(langIndex, 0)));
    name.replace(kNewLineMark, u'\n');
    name.replace(kReturnMark, u'\r');
    return name;
}

void SetGradientName(TRow& row, int langIndex, const QString& name)
{
    const int cell = cellName + std::max(langIndex, 0);
    // A language index past the padded length grows the row.
    while (row.ItemCount() <= cell)
        row.AddItem(QString());
    // Escaping comes before the marks, the reverse of GradientName's order.
    QString stored = EscapeCellText(name);
    stored.replace(u'\n', kNewLineMark);
    stored.replace(u'\r', kReturnMark);
    row.Items(cell)->SetText(stored);
}

int AddGradient(TDataTable& table, const TGradientStops& stops, int langIndex, const QString& name)
{
    TRow& row = *table.AddItem(QStringList(kRowCells));
    stops.Write(row);
    SetGradientName(row, langIndex, name);
    return table.ItemCount() - 1;
}

bool DeleteGradient(TDataTable& table, int index)
{
    // The last gradient is never removed, so the table never becomes empty.
    if (table.ItemCount() <= 1 || index < 0 || index >= table.ItemCount()) return false;
    const int current = CurrentGradient(table);
    table.RemoveItemByIndex(index);
    // The gradient chosen stays chosen; when it was the one deleted, its neighbour is.
    SetCurrentGradient(table, current > index ? current - 1 : current);
    return true;
}

TColorBlend GradientStops(const TRow& row, TColor foreColor, TColor backColor, int opacity)
{
    TRow colors, opacities, positions;
    SplitCell(row, cellColors, colors);
    SplitCell(row, cellOpacities, opacities);
    SplitCell(row, cellPositions, positions);
    return BuildColorBlend(colors, opacities, positions, foreColor, backColor,
                           std::clamp(opacity, 0, 255));
}

// Read from the settings on each call, so a changed colour shows at once.
TColor GradientForeColor() { return TColor(ConfigInt(ConfigCells::GradientForeColor)); }

TColor GradientBackColor() { return TColor(ConfigInt(ConfigCells::GradientBackColor)); }
