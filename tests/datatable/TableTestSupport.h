#pragma once
// Helpers shared by the table model tests: readable QString output and an event recorder.
#include "datatable/DataTables.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("; ")).toStdString() << ']';
}

// The displayed texts of the rows of a table, one "a,b,c" entry per row.
inline QStringList RowTexts(const TDataTable& table)
{
    QStringList rows;
    for (int i = 0; i < table.ItemCount(); ++i)
        rows.append(table.Items(i)->ToString());
    return rows;
}

// The stored (escaped) texts of the cells of a row.
inline QStringList StoredTexts(const TRow& row)
{
    QStringList texts;
    for (int i = 0; i < row.ItemCount(); ++i)
        texts.append(row.Items(i)->StoredText());
    return texts;
}

// A table with rows given in their text form ("a,b|c,d").
inline void FillRows(TDataTable& table, const QString& rows)
{
    for (const QString& row : rows.split(u'|'))
        table.AddItem(row);
}

struct TTableEvent {
    TDataTableChangeMode Mode;
    TRow* Row;
    TCell* Cell;
    int Data1;
    int Data2;
};

// Records every OnDataChanged of a table.
struct TTableEventLog {
    std::vector<TTableEvent> Events;
    explicit TTableEventLog(TDataTable& table)
    {
        table.SetOnDataChanged(
            [this](TDataTable*, TDataTableChangeMode mode, TRow* row, TCell* cell, int d1, int d2) {
                Events.push_back({mode, row, cell, d1, d2});
            });
    }
    std::vector<TDataTableChangeMode> Modes() const
    {
        std::vector<TDataTableChangeMode> modes;
        for (const auto& e : Events)
            modes.push_back(e.Mode);
        return modes;
    }
};
