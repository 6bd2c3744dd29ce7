// The text form of a table collection: "{" property cells "}" then the member tables' texts
// joined by "&". Reading drops control characters around each piece; a control character
// inside a piece ends it, so member cells may hold neither "&" nor control characters.
#include "datatable/DataTables.h"

namespace {

bool IsControl(QChar c) { return c.unicode() < 0x20; }

QList<QStringView> SplitTableTexts(QStringView text)
{
    QList<QStringView> pieces;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipControls = [&] {
        while (i < n && IsControl(text[i]))
            ++i;
    };
    skipControls();
    while (i < n) {
        const qsizetype start = i;
        while (i < n && !IsControl(text[i]) && text[i] != u'&')
            ++i;
        pieces.append(text.mid(start, i - start));
        skipControls();
        if (i < n && text[i] == u'&') {
            if (i + 1 == n) pieces.append(QStringView()); // a trailing "&" adds an empty table
            ++i;
            skipControls();
        }
    }
    return pieces;
}

} // namespace

QString TDataTables::ToString(int mode) const
{
    const bool lines = mode == 1;
    QString out = u'{' + FPropertyRow->ToString(true) + u'}';
    if (lines) out += QStringLiteral("\r\n");
    for (int i = 0; i < ItemCount(); ++i) {
        if (i > 0) out += lines ? QStringLiteral("&\r\n") : QStringLiteral("&");
        // Members are written without their own line breaks, which would end a piece early.
        out += FItems[std::size_t(i)]->ToText(true, false);
    }
    return out;
}

void TDataTables::Init(const QString& sInit)
{
    ClearTables();
    QStringView rest(sInit);
    const qsizetype close = rest.indexOf(u'}', 1);
    if (close > 0) {
        FPropertyRow->AssignSplitCells(rest.mid(1, close - 1), u',');
        rest = rest.mid(close + 1);
    }
    for (QStringView piece : SplitTableTexts(rest)) {
        auto* table = new TDataTable();
        table->SetIOMode(0);
        table->Init(piece.toString());
        table->SetDataChanged(false);
        table->FParent = this;
        FItems.push_back(table);
    }
    NotifyChange(cmTablesInit, -1, nullptr, -1);
}
