#pragma once
// Interface texts, addressed by (section, index) in the language table LangDT. Code asks for
// them by name (Txt::Name from "lang/Texts.h").
#include "lang/LangId.h"

#include <QString>

// (Re)loads LangDT from the program's resource, or from fileName when given. False when the
// table could not be read (LangDT is then empty and every text is empty).
bool LoadLangTable(const QString& fileName = QString());

// Row = (sum of the section sizes before section) + index; the text of column LangIndex of
// that row, with ":" appended when addColon is set. Empty for an address outside the table.
QString GetLangText(int section, int index, bool addColon = false);
QString GetLangText(TLangId text, bool addColon = false);
