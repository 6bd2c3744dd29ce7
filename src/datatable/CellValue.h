#pragma once
// Reading numbers and booleans from cell texts (C locale, no exceptions on the Try forms).
#include <QStringView>

#include <optional>

// Decimal with an optional sign; "$FF" and "0xFF" hexadecimal; surrounding blanks allowed.
// Empty results for anything else or a value outside the 32-bit range.
std::optional<int> TryParseCellInt(QStringView text);
// Integers (0 is false) and the words true/false in any letter case.
std::optional<bool> TryParseCellBool(QStringView text);

// Throwing forms used by TCell: the empty text reads as 0 / false.
int ParseCellInt(QStringView text);
bool ParseCellBool(QStringView text);
