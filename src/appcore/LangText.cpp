// Loading and addressing the interface-language table.
#include "appcore/LangText.h"

#include "appcore/Globals.h"
#include "appcore/LangTableFormat.h"

#include <QFile>

namespace {

// A cell as a number, or nullopt-like false for a damaged entry.
bool CellNumber(const TCell* cell, qint64* value)
{
    // An empty cell counts as 0 and is accepted; any other text must parse as a whole number.
    bool ok = false;
    const QString text = cell->Text().trimmed();
    *value = text.isEmpty() ? 0 : text.toLongLong(&ok);
    return text.isEmpty() || ok;
}

} // namespace

bool LoadLangTable(const QString& fileName)
{
    // Replaces any earlier table.
    LangDT = std::make_unique<TDataTable>(LangTableFormat::Key(), LangTableFormat::TextColumns());
    LangDT->SetIOMode(LangTableFormat::IOMode);
    LangDT->SetIsAddVerifyCode(LangTableFormat::VerifyCode);
    LangDT->SetReserveLFSet(LangTableFormat::TextColumns());
    QFile file(fileName.isEmpty() ? LangTableFormat::ResourcePath() : fileName);
    // A failed open or load still leaves an allocated but empty table, so later lookups return
    // empty strings.
    if (!file.open(QIODevice::ReadOnly) || !LangDT->LoadFromStream(file)) {
        LangDT->Clear();
        return false;
    }
    return true;
}

QString GetLangText(int section, int index, bool addColon)
{
    // A section equal to PropCount addresses the rows after the last sized section.
    if (!LangDT || section < 0 || index < 0 || section > LangDT->PropCount()) return QString();
    qint64 row = index;
    // The row is index plus the sizes of all earlier sections; with sizes 10 and 5, section 2
    // index 3 gives row 3+10+5 = 18.
    for (int s = 0; s < section; ++s) {
        qint64 size = 0;
        if (!CellNumber(LangDT->Props(s), &size) || size < 0) return QString();
        row += size;
    }
    if (row >= LangDT->ItemCount()) return QString();
    const TRow* r = LangDT->Items(int(row));
    // A row without the LangIndex column gives empty text; the colon is still appended.
    QString text = LangIndex >= 0 && LangIndex < r->ItemCount() ? r->Text(LangIndex) : QString();
    if (addColon) text += QLatin1Char(':');
    return text;
}

QString GetLangText(TLangId text, bool addColon)
{
    return GetLangText(text.Section, text.Index, addColon);
}
