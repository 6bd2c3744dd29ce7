/*
 * Copies the adjustment amounts to and from consecutive property cells starting at
 * propAdjustFirst. Reading and writing both go through one member-pointer table, so they keep the
 * same cell order.
 */
#include "engine/AdjustCells.h"

#include "engine/DocumentCells.h"
#include "shapes/RowCells.h"

using namespace DocumentCells;

namespace {

// The cells' order, which is not the order the amounts are applied in.
constexpr int TAdjustAmounts::*kCells[7] = {
    &TAdjustAmounts::Brightness, &TAdjustAmounts::Contrast,   &TAdjustAmounts::Saturation,
    &TAdjustAmounts::Hue,        &TAdjustAmounts::BalanceRed, &TAdjustAmounts::BalanceGreen,
    &TAdjustAmounts::BalanceBlue};

} // namespace

TAdjustAmounts ReadAdjustCells(const TRow& props)
{
    TAdjustAmounts amounts;
    // Cell propAdjustFirst + i holds kCells[i]: Brightness at offset 0, BalanceBlue at offset 6.
    for (int i = 0; i < 7; ++i)
        amounts.*kCells[i] = CellInt(props, propAdjustFirst + i);
    amounts.PreserveLuminosity = CellBool(props, propBalanceLuminosity, true);
    return amounts;
}

void WriteAdjustCells(TRow& props, const TAdjustAmounts& amounts)
{
    for (int i = 0; i < 7; ++i)
        SetCellInt(props, propAdjustFirst + i, amounts.*kCells[i]);
    SetCellBool(props, propBalanceLuminosity, amounts.PreserveLuminosity);
}
