/*
 * Reads a gradient row's three "/"-joined cells into a list of stops kept in order of position,
 * lets the editor change that list, and writes it back. Read rebuilds the whole list and sorts it
 * once. Add and Move change a single stop and then call Settle, which slides only that stop into
 * place, so the list stays ordered without a full sort. Write pads the row to at least four cells
 * before it sets cells 1 to 3.
 */
#include "engine/GradientStops.h"

#include "datatable/Row.h"
#include "shapes/RowCells.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int cellColors = 1;
constexpr int cellOpacities = 2;
constexpr int cellPositions = 3;

// Empty pieces are dropped, so a doubled "/" gives one item fewer in that cell.
QStringList Parts(const TRow& row, int cell)
{
    return CellText(row, cell).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

double RoundedPosition(double position)
{
    // The position is clamped to 0..1 and passed through the same three-decimal cell text that
    // Write produces, so a stop keeps the same position after it is written and read back.
    return FloatToCellText(std::clamp(position, 0.0, 1.0), 3).toDouble();
}

} // namespace

void TGradientStops::Read(const TRow& row)
{
    const QStringList colors = Parts(row, cellColors);
    const QStringList opacities = Parts(row, cellOpacities);
    const QStringList positions = Parts(row, cellPositions);
    // The stop count is the shortest of the three lists, capped at kMaxStops: for example, 3
    // colours, 5 opacities and 4 positions give 3 stops.
    const qsizetype count = std::min<qsizetype>(
        {colors.size(), opacities.size(), positions.size(), qsizetype(kMaxStops)});
    FStops.clear();
    for (qsizetype i = 0; i < count; ++i) {
        TGradientStop stop;
        stop.Color = colors[i].trimmed();
        bool ok = false;
        const double opacity = opacities[i].trimmed().toDouble(&ok);
        // The opacity is clamped before it is rounded, so adding 0.5 and truncating rounds halves
        // up (49.5 becomes 50). Text that does not parse gives 100.
        stop.Opacity = ok ? int(std::clamp(opacity, 0.0, 100.0) + 0.5) : 100;
        const double position = positions[i].trimmed().toDouble(&ok);
        // The test position == position rejects NaN. Without a usable position, stop i of count is
        // placed at i / (count - 1), so stop 2 of 5 sits at 0.5; a single stop sits at 0.
        stop.Position = ok && position == position ? RoundedPosition(position)
                                                   : (count > 1 ? double(i) / double(count - 1) : 0.0);
        FStops.push_back(stop);
    }
    // The sort is stable, so stops at equal positions keep their order in the cells.
    std::stable_sort(FStops.begin(), FStops.end(), [](const TGradientStop& a, const TGradientStop& b) {
        return a.Position < b.Position;
    });
    // Too few stops: the foreground colour at the start, the last colour (or the background
    // colour) at the end.
    if (FStops.empty()) FStops.push_back({QStringLiteral("ForeColor"), 100, 0.0});
    // A lone stop at 0.3 gains a copy at 1.0. A lone stop at 1.0 gains a copy at 0.0 in front of
    // it.
    if (FStops.size() == 1) {
        TGradientStop end = FStops.front();
        if (FStops.front().Position < 1.0) {
            end.Position = 1.0;
            FStops.push_back(end);
        } else {
            end.Position = 0.0;
            FStops.insert(FStops.begin(), end);
        }
    }
}

void TGradientStops::Write(TRow& row) const
{
    QStringList colors, opacities, positions;
    for (const TGradientStop& stop : FStops) {
        colors.append(stop.Color);
        opacities.append(QString::number(stop.Opacity));
        positions.append(FloatToCellText(stop.Position, 3));
    }
    // Items(cellPositions) must exist before any cell is set.
    while (row.ItemCount() <= cellPositions)
        row.AddItem(QString());
    row.Items(cellColors)->SetText(colors.join(QLatin1Char('/')));
    row.Items(cellOpacities)->SetText(opacities.join(QLatin1Char('/')));
    row.Items(cellPositions)->SetText(positions.join(QLatin1Char('/')));
}

int TGradientStops::Add(double position, const QString& color)
{
    if (!CanAdd()) return -1;
    FStops.push_back({color, 100, RoundedPosition(position)});
    // The new stop is appended at the end, so Settle moves it only leftwards.
    return Settle(Count() - 1);
}

int TGradientStops::Move(int index, double position)
{
    // An out-of-range index moves nothing and comes back unchanged.
    if (index < 0 || index >= Count()) return index;
    FStops[std::size_t(index)].Position = RoundedPosition(position);
    return Settle(index);
}

void TGradientStops::SetColor(int index, const QString& color)
{
    if (index >= 0 && index < Count()) FStops[std::size_t(index)].Color = color;
}

void TGradientStops::SetOpacity(int index, int opacity)
{
    if (index >= 0 && index < Count()) FStops[std::size_t(index)].Opacity = std::clamp(opacity, 0, 100);
}

bool TGradientStops::Delete(int index)
{
    if (!CanDelete() || index < 0 || index >= Count()) return false;
    FStops.erase(FStops.begin() + index);
    return true;
}

// Only the stop at index can be out of order, so moving it one step at a time in one direction is
// enough. For example, with positions 0, 0.5 and 1, moving the first stop to 0.7 swaps it past
// 0.5, stops it before 1, and returns 1.
int TGradientStops::Settle(int index)
{
    // A stop that moved right passes the stops it now lies beyond; one that moved left, the
    // stops it now lies before. Equal positions keep their order.
    while (index > 0 && FStops[std::size_t(index - 1)].Position > FStops[std::size_t(index)].Position) {
        std::swap(FStops[std::size_t(index - 1)], FStops[std::size_t(index)]);
        --index;
    }
    while (index + 1 < Count() &&
           FStops[std::size_t(index + 1)].Position < FStops[std::size_t(index)].Position) {
        std::swap(FStops[std::size_t(index + 1)], FStops[std::size_t(index)]);
        ++index;
    }
    return index;
}
