#pragma once
// How the interface-language table is stored: shared by the build-time table builder and the
// program that reads it. Rows hold one text each (column 0 Chinese, 2 English); the property
// cells hold the sizes of consecutive sections.
#include "datatable/ColumnSet.h"

#include <QString>

namespace LangTableFormat {

inline QString Key() { return QStringLiteral("DbLang"); }
// Texts may hold "," and "|", and keep their line breaks.
inline TColumnSet TextColumns() { return TColumnSet{0, 1, 2}; }
constexpr int IOMode = 2; // protected
constexpr bool VerifyCode = true;
// Resource path of the built table.
inline QString ResourcePath() { return QStringLiteral(":/lang/DbLang.db"); }

} // namespace LangTableFormat
