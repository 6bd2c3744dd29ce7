/*
 * Loads and repairs the tool property table, which has one row for each shape type from 0 up to
 * shCustomStyle. LoadPropertyTable reads the file and fills in defaults when the file yields no
 * rows. NormalisePropertyTable then appends rows for missing types. NormaliseRow pads each row
 * with default cells, resets non-numbers where the default is numeric, and clamps the known cells
 * to their inclusive ranges. Rows and cells beyond the defaults are left as they are.
 */
#include "app/PropertyTable.h"

#include "appcore/Globals.h"
#include "datatable/DataTable.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ShapeKinds.h"
#include "engine/ToolPropertyCells.h"
#include "shapes/ImageText.h"

#include <algorithm>

using namespace ToolPropertyCells;

namespace {

// The number of rows: shape types 0 through shCustomStyle.
constexpr int kToolCount = int(shCustomStyle) + 1;

// Trims first; on failure toInt leaves value at 0 and the result is false.
bool ParseInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// A cell index with its inclusive limits.
struct TRange {
    int Cell;
    int Min;
    int Max;
};

// The style index stays within the kind's styles (for the selection tool its kinds).
int StyleCountOf(TShapeType type)
{
    if (type == shSelection) return kSelectionKindCount;
    if (type == shFill) return 2; // the whole selection, or a flood inside it
    const TShapeKind* kind = FindShapeKind(type);
    // A kind without styles, or an unknown one, still allows style 0, giving the range 0..0.
    return kind ? std::max(kind->StyleCount, 1) : 1;
}

void NormaliseRow(TRow& row, TShapeType type)
{
    const QStringList defaults = DefaultPropertyCells(type);
    // Only missing trailing cells are added; surplus cells stay.
    while (row.ItemCount() < int(defaults.size()))
        row.AddItem(defaults[row.ItemCount()]);
    // A number the defaults have reads as a number, else it takes the default.
    for (int k = 0; k < int(defaults.size()); ++k) {
        int value = 0;
        // value is scratch here. A cell whose default is not a number is never checked. Example:
        // default "3" and text "abc" becomes "3".
        if (ParseInt(defaults[k], value) && !ParseInt(row.Text(k), value))
            row.Items(k)->SetText(defaults[k]);
    }
    const bool isText = type == shText || type == shCallout;
    const bool isLine = type == shArrow || type == shLine;
    std::vector<TRange> ranges = {
        {cellOutWidth, kMinOutWidth, kMaxOutWidth}, {cellOpacity, 0, kMaxOpacity},
        {cellPenStyle, 0, kPenStyleCount - 1},      {cellStyleId, 0, StyleCountOf(type) - 1},
        {cellArrowType, 0, kArrowTypeCount - 1},
    };
    if (isText) {
        ranges.push_back({cellFontSize, TImgText::kMinFontSize, TImgText::kMaxFontSize});
        ranges.push_back({cellAlignment, 0, 2});
        ranges.push_back({cellLayout, 0, 1});
    }
    if (isLine) ranges.push_back({cellLineType, 0, kLineTypeCount - 1});
    if (type == shBrush || type == shCloneStamp) ranges.push_back({cellBrushFlow, 0, 100});
    for (const TRange& r : ranges) {
        // A range for a cell the row does not have is skipped.
        if (r.Cell >= row.ItemCount()) continue;
        int value = 0;
        if (!ParseInt(row.Text(r.Cell), value)) continue;
        // Example: an opacity above kMaxOpacity is stored as kMaxOpacity; a value already in range
        // is not rewritten.
        const int clamped = std::clamp(value, r.Min, r.Max);
        if (clamped != value) row.Items(r.Cell)->SetValue(clamped);
    }
}

} // namespace

bool LoadPropertyTable(TDataTable& table, const QString& fileName)
{
    table.SetConvertSet(TColumnSet::Range(0, 60)); // font names and texts may hold "," or "|"
    const bool readable = LoadDataTable(table, fileName);
    // An unreadable or empty file still leaves a full default table.
    if (table.ItemCount() == 0) FillDefaultPropertyTable(table);
    NormalisePropertyTable(table);
    // The result tells only whether the file was read; the table is usable either way.
    return readable;
}

void NormalisePropertyTable(TDataTable& table)
{
    // Only the missing types get default rows; rows beyond kToolCount are kept untouched.
    if (table.ItemCount() < kToolCount) {
        for (int type = table.ItemCount(); type < kToolCount; ++type)
            table.AddItem(DefaultPropertyCells(TShapeType(type)));
    }
    for (int type = 0; type < kToolCount; ++type)
        NormaliseRow(*table.Items(type), TShapeType(type));
}
