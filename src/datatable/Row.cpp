/*
 * Implements the cell operations of a row. Public methods that change cells call PrepareChange
 * first, so an open batch on the notified table can snapshot the row, and then Changed, which
 * marks the row, calls its own handler and tells the table. In columns listed in the parent's
 * convert set, text passes through EscapeForColumn: it stores commas and bars as the private
 * characters 0x1A and 0x1B, so comma-split storage stays intact, and DisplayText maps them back.
 * Changes made inside BeginUpdate/EndUpdate are reported once, when the outermost bracket closes.
 */
#include "datatable/Row.h"

#include "datatable/BatchJournal.h"
#include "datatable/CellValue.h"
#include "datatable/DataTable.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

constexpr char16_t kEscapedComma = 0x1A;
constexpr char16_t kEscapedBar = 0x1B;

// This range includes 0x1A and 0x1B, so incoming text holding those characters turns into blanks
// and can never pass for an escaped comma or bar.
bool IsControlToBlank(char16_t c)
{
    return (c >= 0x01 && c <= 0x08) || c == 0x0B || c == 0x0C || (c >= 0x0E && c <= 0x1F);
}

bool IsLineBreakChar(char16_t c) { return c == u'\t' || c == u'\n' || c == u'\r'; }

} // namespace

TRow::TRow(TDataTable* owner) : FParent(owner) {}

TRow::~TRow()
{
    // When RefParent and Parent are the same table, the row detaches only once.
    if (FRefParent && FRefParent != FParent) FRefParent->DetachRow(this);
    if (FParent) FParent->DetachRow(this);
}

void TRow::CheckIndex(int index) const
{
    if (index < 0 || index >= ItemCount()) ThrowListIndexError(index, ItemCount());
}

TCell* TRow::Items(int index) const
{
    CheckIndex(index);
    return FItems[std::size_t(index)];
}

QString TRow::Text(int index) const
{
    CheckIndex(index);
    return DisplayText(index);
}

// Must run before the cells change; afterwards the batch journal would record the state after the
// change.
void TRow::PrepareChange()
{
    TDataTable* table = NotifyTarget();
    if (table && table->FInBatch) table->FBatch->SnapshotRow(this);
}

void TRow::Changed(TDataTableChangeMode changeMode, TCell* cell)
{
    // While an update bracket is open, nothing is recorded, not even FDataChanged; EndUpdate makes
    // the single report.
    if (FUpdateCount != 0) return;
    FDataChanged = true;
    if (FOnDataChanged) FOnDataChanged(this, changeMode, cell);
    if (TDataTable* table = NotifyTarget()) table->NotifyChange(changeMode, this, cell);
}

// A row with no parent never escapes, whatever its column.
bool TRow::IsEscapedColumn(int column) const
{
    return FParent && FParent->FConvertSet.Contains(column);
}

QString TRow::EscapeForColumn(int column, const QString& text) const
{
    if (text.isEmpty() || !IsEscapedColumn(column)) return text;
    // Line breaks survive only in columns in the reserve-LF set or when the table is in line-break
    // mode; otherwise they become spaces, as other control characters do. For example, "a,b|c"
    // followed by a newline, without kept breaks, is stored as a, 0x1A, b, 0x1B, c and a space.
    // Every character maps to exactly one character, so the length never changes.
    const bool keepBreaks = FParent->FReserveLFSet.Contains(column) || FParent->IsLineBreakMode();
    auto rewrite = [keepBreaks](char16_t c) -> char16_t {
        if (c == u',') return kEscapedComma;
        if (c == u'|') return kEscapedBar;
        if (IsLineBreakChar(c)) return keepBreaks ? c : u' ';
        if (IsControlToBlank(c)) return u' ';
        return c;
    };
    const char16_t* data = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    qsizetype first = 0;
    // The scan finds the first character that needs rewriting; if there is none, the original
    // string is returned without a copy.
    while (first < n && rewrite(data[first]) == data[first])
        ++first;
    if (first == n) return text; // nothing to rewrite: keep the shared string
    // Writing through data() detaches the copy from text, and only characters from first onward
    // are rewritten.
    QString out = text;
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = first; i < n; ++i)
        dst[i] = rewrite(dst[i]);
    return out;
}

// No bounds check is made here; callers such as Text check the index first.
QString TRow::DisplayText(int column) const
{
    const QString& stored = FItems[std::size_t(column)]->FText;
    if (!IsEscapedColumn(column)) return stored;
    if (!stored.contains(QChar(kEscapedComma)) && !stored.contains(QChar(kEscapedBar)))
        return stored;
    QString out = stored;
    out.replace(QChar(kEscapedComma), u',').replace(QChar(kEscapedBar), u'|');
    return out;
}

// The texts are stored verbatim, without escaping, so they must already be in stored form.
void TRow::ReplaceStoredTexts(const QStringList& storedTexts)
{
    TCell* cell = FItems.AssignEmpty(std::size_t(storedTexts.size()));
    for (const QString& t : storedTexts)
        (cell++)->FText = t;
}

void TRow::AssignEscapedTexts(const QStringList& texts)
{
    // The cells exist (and so have their columns) before their texts are escaped.
    TCell* cell = FItems.AssignEmpty(std::size_t(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        cell[i].FText = EscapeForColumn(i, texts[i]);
}

// Copying a row onto itself leaves its cells alone but still ensures it has at least one cell.
void TRow::CopyStoredTexts(const TRow& source)
{
    if (&source == this) {
        if (FItems.empty()) FItems.AssignEmpty(1);
        return;
    }
    if (source.FItems.empty())
        FItems.AssignEmpty(1);
    else
        FItems.AssignStoredTexts(source.FItems);
}

void TRow::Init(const QString& sInit, QChar sSplitChar)
{
    PrepareChange();
    AssignSplitCells(sInit, sSplitChar);
    Changed(cmRowInit, nullptr);
}

void TRow::Init(const QStringList& texts)
{
    PrepareChange();
    AssignEscapedTexts(texts);
    Changed(cmRowInit, nullptr);
}

void TRow::Init(const std::vector<int>& values)
{
    PrepareChange();
    TCell* cell = FItems.AssignEmpty(values.size());
    for (int v : values)
        (cell++)->FText = QString::number(v);
    Changed(cmRowInit, nullptr);
}

void TRow::CopyFrom(const TRow& source)
{
    PrepareChange();
    CopyStoredTexts(source);
    Changed(cmRowInit, nullptr);
}

TCell* TRow::AddItem(const QString& value)
{
    PrepareChange();
    // ItemCount() before the append is the new cell's column, so the text is escaped for the
    // column it will occupy.
    TCell* cell = NewCell(EscapeForColumn(ItemCount(), value));
    Changed(cmCellAdd, cell);
    return cell;
}

TCell* TRow::AddItem(int value) { return AddItem(QString::number(value)); }

TCell* TRow::InsertItem(int index, const QString& value)
{
    if (index < 0 || index > ItemCount()) ThrowListIndexError(index, ItemCount());
    PrepareChange();
    TCell* cell = FItems.Insert(std::size_t(index), EscapeForColumn(index, value));
    Changed(cmCellAdd, cell);
    return cell;
}

TCell* TRow::InsertItem(int index, int value) { return InsertItem(index, QString::number(value)); }

void TRow::MoveItem(int srcIndex, int destIndex)
{
    // Equal indexes return before any check, so even an out-of-range pair raises no error and
    // nothing is reported.
    if (srcIndex == destIndex) return;
    CheckIndex(srcIndex);
    CheckIndex(destIndex);
    PrepareChange();
    // The cell pointer is taken before the move so the notification can name the moved cell.
    TCell* cell = FItems[std::size_t(srcIndex)];
    FItems.Move(std::size_t(srcIndex), std::size_t(destIndex));
    Changed(cmCellMove, cell);
}

void TRow::RemoveItemByIndex(int index)
{
    CheckIndex(index);
    PrepareChange();
    FItems.Remove(std::size_t(index));
    Changed(cmCellDeleted, nullptr);
}

// IndexOf can throw on a non-numeric cell before any match is found, and then nothing is removed.
int TRow::RemoveItemByValue(int value)
{
    const int index = IndexOf(value);
    if (index >= 0) RemoveItemByIndex(index);
    return index;
}

int TRow::RemoveItemByText(const QString& value)
{
    const int index = IndexOfText(value);
    if (index >= 0) RemoveItemByIndex(index);
    return index;
}

// The comparison is case-sensitive: "a", "b", "a", "A" loses only the third cell.
void TRow::RemoveRepeated()
{
    // A cell repeats when an earlier cell shows the same text; removing later cells never
    // changes what lies before them, so one forward pass finds them all.
    QSet<QString> seen;
    std::vector<bool> repeated(FItems.size(), false);
    bool any = false;
    for (int i = 0; i < ItemCount(); ++i) {
        const QString text = DisplayText(i);
        if (seen.contains(text)) {
            repeated[std::size_t(i)] = any = true;
        } else {
            seen.insert(text);
        }
    }
    // A row without repeats is left unchanged, and neither the batch nor any listener is told.
    if (!any) return;
    PrepareChange();
    FItems.RemoveFlagged(repeated);
    Changed(cmCellDeleted, nullptr);
}

int TRow::IndexOf(int value) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (ParseCellInt(FItems[std::size_t(i)]->FText) == value) return i;
    return -1;
}

int TRow::IndexOfText(const QString& value) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (DisplayText(i).compare(value, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An already empty row triggers no snapshot and no notification.
void TRow::Clear()
{
    if (FItems.empty()) return;
    PrepareChange();
    FItems.Clear();
    Changed(cmRowClear, nullptr);
}

QString TRow::ToString(bool isSave, QChar sSplitChar, int count, int startIndex) const
{
    // count is the end index (exclusive), not a number of cells from startIndex: count 3 with
    // startIndex 1 joins cells 1 and 2. An empty range gives an empty string.
    const int end = (count < 0 || count > ItemCount()) ? ItemCount() : count;
    const int begin = std::max(startIndex, 0);
    if (begin >= end) return QString();
    // Escaping maps one character to one, so displayed texts are as long as stored ones, and this
    // reservation (text lengths plus one slot per cell for separators) fits both modes.
    qsizetype length = end - begin;
    for (int i = begin; i < end; ++i)
        length += FItems[std::size_t(i)]->FText.size();
    QString out;
    out.reserve(length);
    for (int i = begin; i < end; ++i) {
        if (i > begin) out += sSplitChar;
        if (isSave)
            out += FItems[std::size_t(i)]->FText;
        else
            out += DisplayText(i);
    }
    return out;
}

void TRow::Sort(TSortMode mode)
{
    // Modes other than the three handled keep the identity order, but still snapshot, reorder and
    // report cmSort.
    if (FItems.empty()) return;
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    if (mode == smText) {
        QStringList keys;
        for (int i = 0; i < ItemCount(); ++i)
            keys.append(DisplayText(i));
        // A stable sort keeps cells with equal keys in their original order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return keys[a].compare(keys[b], Qt::CaseInsensitive) < 0;
        });
    } else if (mode == smValueInc || mode == smValueDec) {
        // Parse everything first: a bad number throws before anything moves.
        std::vector<int> keys;
        keys.reserve(FItems.size());
        for (const auto& cell : FItems)
            keys.push_back(ParseCellInt(cell->FText));
        const bool increasing = mode == smValueInc;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return increasing ? keys[std::size_t(a)] < keys[std::size_t(b)]
                              : keys[std::size_t(a)] > keys[std::size_t(b)];
        });
    }
    PrepareChange();
    FItems.Reorder(order);
    Changed(cmSort, nullptr);
}

void TRow::BeginUpdate()
{
    // The snapshot is taken when the bracket opens, before any edit made inside it.
    PrepareChange();
    ++FUpdateCount;
}

void TRow::EndUpdate(TDataTableChangeMode changeMode, TCell* cell)
{
    // An EndUpdate without a matching BeginUpdate is ignored. The closing call reports even with
    // cmNoTrigger, so it still sets FDataChanged.
    if (FUpdateCount <= 0) return;
    if (--FUpdateCount == 0) Changed(changeMode, cell);
}

int TRow::GetIndex() const
{
    const TDataTable* table = NotifyTarget();
    return table ? table->IndexOf(this) : -1;
}
