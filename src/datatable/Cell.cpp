/*
 * Holds one cell's text in its stored, escaped form. Reads can map that form to display text
 * through the parent row. Edits go through the row's escaping and are bracketed by PrepareChange
 * and Changed, so the row sees each real edit.
 */
#include "datatable/Cell.h"

#include "datatable/CellValue.h"
#include "datatable/Row.h"

QString TCell::Text() const
{
    // Only escaped commas and bars display differently; most texts hold neither.
    if (!FParent || (!FText.contains(QChar(0x1A)) && !FText.contains(QChar(0x1B)))) return FText;
    const int index = GetIndex();
    // A cell its parent does not list yields its raw text.
    return index < 0 ? FText : FParent->DisplayText(index);
}

void TCell::SetText(const QString& value)
{
    if (value == FText) return;
    if (!FParent) {
        FText = value;
        return;
    }
    // The escaped text is compared again, so an edit that escapes to the current text raises no
    // change.
    QString stored = FParent->EscapeForColumn(GetIndex(), value);
    if (stored == FText) return;
    FParent->PrepareChange();
    FText = std::move(stored);
    FParent->Changed(cmCellEdit, this);
}

int TCell::Value() const { return ParseCellInt(FText); }

void TCell::SetValue(int value) { SetText(QString::number(value)); }

bool TCell::AsBool() const { return ParseCellBool(FText); }

// True is stored as "-1", and false as "0".
void TCell::SetAsBool(bool value) { SetText(value ? QStringLiteral("-1") : QStringLiteral("0")); }

int TCell::GetIndex() const { return FParent ? FParent->FItems.IndexOf(this) : -1; }
