/*
 * Keeps the open pictures as owned entries plus one current index, and turns them into and out of
 * a data table stored in a file. AddOnTop, Remove and Move shift the current index so that the
 * same entry stays current. ReadTable rebuilds the whole list: it skips rows it cannot use,
 * decodes the escaped paths and drops files already listed under another name. WriteTable writes
 * one row per entry with the path escaped. Load remembers the file name that Save later writes to,
 * so Save fails until Load has run.
 */
#include "app/OpenFileList.h"

#include "appcore/Globals.h"
#include "datatable/DataTable.h"
#include "shapes/RowCells.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The table's text form splits cells, rows and its property row at ",", "|", "#" and line
// breaks; a path may hold any of them. Those bytes (and "%") are kept as "%XX" of UTF-8.
QString EncodePathCell(const QString& path)
{
    QByteArray out;
    for (const char c : path.toUtf8()) {
        // Without the unsigned cast, the bytes of non-ASCII UTF-8 characters would be negative and
        // pass the < 0x20 test, so they would be escaped.
        const auto u = static_cast<unsigned char>(c);
        // For example "a,b" becomes "a%2Cb". "%" itself becomes "%25", so every "%" in a cell
        // starts an escape and decoding cannot misread one.
        if (u < 0x20 || c == '%' || c == ',' || c == '|' || c == '#')
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            out += c;
    }
    return QString::fromUtf8(out);
}

QString DecodePathCell(const QString& cell)
{
    // Any %XX becomes its byte again, which undoes EncodePathCell.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(cell.toUtf8()));
}

// The same file under any of its names; a name that leads nowhere stands for itself.
QString FileIdentity(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so such a path is compared by its
    // absolute form.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

void TOpenFileList::SetCurrentIndex(int index)
{
    FCurrent = index >= 0 && index < Count() ? index : -1;
}

int TOpenFileList::IndexOf(const QString& path, bool untitled) const
{
    if (path.isEmpty()) return -1;
    // The first pass is a plain string match and touches no files; the untitled flag must also
    // match, so an untitled name never matches a file path.
    for (int i = 0; i < Count(); ++i)
        if (At(i).Untitled == untitled && At(i).Path == path) return i;
    if (untitled) return -1;
    const QString identity = FileIdentity(path);
    // The second pass resolves every listed path on disk, so links and relative names find their
    // entry.
    for (int i = 0; i < Count(); ++i)
        if (!At(i).Untitled && FileIdentity(At(i).Path) == identity) return i;
    return -1;
}

int TOpenFileList::AddOnTop(const QString& path, bool untitled)
{
    auto entry = std::make_unique<TOpenFileEntry>();
    entry->Path = path;
    entry->Untitled = untitled;
    entry->Undo = std::make_unique<TUndoJournal>();
    FEntries.insert(FEntries.begin(), std::move(entry));
    // Insertion at the front moves every index up by one; the current index follows so that it
    // names the same entry.
    if (FCurrent >= 0) ++FCurrent;
    return 0;
}

void TOpenFileList::Remove(int index)
{
    if (index < 0 || index >= Count()) return;
    FEntries.erase(FEntries.begin() + index);
    // Removing the current entry leaves no current entry; the caller chooses the next one.
    if (FCurrent == index)
        FCurrent = -1;
    else if (FCurrent > index)
        --FCurrent;
}

void TOpenFileList::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
    auto entry = std::move(FEntries[std::size_t(from)]);
    FEntries.erase(FEntries.begin() + from);
    FEntries.insert(FEntries.begin() + to, std::move(entry));
    // With from 1 to 3 and current 2, the entry at 2 slides down to 1; with from 3 to 1 and
    // current 2, it moves up to 3.
    if (FCurrent == from)
        FCurrent = to;
    else if (from < FCurrent && to >= FCurrent)
        --FCurrent;
    else if (from > FCurrent && to <= FCurrent)
        ++FCurrent;
}

QString TOpenFileList::FreeUntitledName(const QString& base) const
{
    // This loop always ends: with n entries, at most n+1 numbers are tried.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (IndexOf(name, true) < 0) return name;
    }
}

std::vector<int> TOpenFileList::ChangedIndexes() const
{
    std::vector<int> changed;
    for (int i = 0; i < Count(); ++i)
        if (At(i).Changed) changed.push_back(i);
    return changed;
}

void TOpenFileList::ReadTable(const TDataTable& table)
{
    FEntries.clear();
    FCurrent = -1;
    // The cap applies before filtering, so fewer than kMaxEntries rows may be kept.
    const int rows = std::min(table.ItemCount(), kMaxEntries);
    for (int r = 0; r < rows; ++r) {
        const TRow& row = *table.Items(r);
        const QString cell = CellText(row, OpenFileCells::Path);
        // An escaped byte takes three characters, so a longer cell cannot decode to an allowed
        // path and is skipped before decoding.
        if (cell.isEmpty() || cell.size() > 3 * kMaxPathLength) continue;
        const QString path = DecodePathCell(cell);
        // New pictures never outlive the program; vanished files and second names of a file
        // already listed are dropped.
        if (path.size() > kMaxPathLength || CellBool(row, OpenFileCells::Untitled) ||
            !QFileInfo(path).isFile() || IndexOf(path, false) >= 0)
            continue;
        auto entry = std::make_unique<TOpenFileEntry>();
        entry->Path = path;
        entry->PictureSize = QSize(std::max(CellInt(row, OpenFileCells::Width), 0),
                                   std::max(CellInt(row, OpenFileCells::Height), 0));
        const double x = CellFloat(row, OpenFileCells::CentreX);
        const double y = CellFloat(row, OpenFileCells::CentreY);
        entry->Centre = QPointF(std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0);
        entry->SelectionKind = CellInt(row, OpenFileCells::SelectionKind);
        entry->Tool = CellInt(row, OpenFileCells::Tool, 2);
        entry->Undo = std::make_unique<TUndoJournal>();
        // Count() before push_back is the index of this entry; only the first row marked current
        // counts.
        if (CellBool(row, OpenFileCells::Current) && FCurrent < 0) FCurrent = Count();
        FEntries.push_back(std::move(entry));
    }
    // With no row marked current, the first kept entry becomes current.
    if (FCurrent < 0 && !FEntries.empty()) FCurrent = 0;
}

void TOpenFileList::WriteTable(TDataTable& table) const
{
    table.Clear();
    for (int i = 0; i < Count(); ++i) {
        const TOpenFileEntry& e = At(i);
        TRow* row = table.AddItem(QStringList());
        SetCellText(*row, OpenFileCells::Path, EncodePathCell(e.Path));
        SetCellText(*row, OpenFileCells::TypeText, e.TypeText);
        SetCellText(*row, OpenFileCells::FileSize, QString::number(e.FileSize));
        SetCellInt(*row, OpenFileCells::Width, e.PictureSize.width());
        SetCellInt(*row, OpenFileCells::Height, e.PictureSize.height());
        SetCellInt(*row, OpenFileCells::ThumbWidth, e.Thumb.width());
        SetCellInt(*row, OpenFileCells::ThumbHeight, e.Thumb.height());
        SetCellFloat(*row, OpenFileCells::CentreX, e.Centre.x(), 2);
        SetCellFloat(*row, OpenFileCells::CentreY, e.Centre.y(), 2);
        // A zoom of 0 is written as an empty cell, which means the entry was never left.
        SetCellText(*row, OpenFileCells::Zoom, e.Zoom > 0 ? FloatToCellText(e.Zoom, 4) : QString());
        SetCellInt(*row, OpenFileCells::SelectionKind, e.SelectionKind);
        SetCellInt(*row, OpenFileCells::UndoIndex, e.UndoIndex);
        SetCellBool(*row, OpenFileCells::Changed, e.Changed);
        SetCellBool(*row, OpenFileCells::Untitled, e.Untitled);
        SetCellBool(*row, OpenFileCells::Current, i == FCurrent);
        SetCellBool(*row, OpenFileCells::Hover, false);
        SetCellInt(*row, OpenFileCells::Tool, e.Tool);
    }
}

bool TOpenFileList::Load(const QString& fileName)
{
    TDataTable table;
    const bool readable = LoadDataTable(table, fileName);
    // The name and the table are taken even when reading failed, so the list may start empty and
    // Save still writes to that file.
    FFileName = fileName;
    ReadTable(table);
    return readable;
}

bool TOpenFileList::Save() const
{
    // Before Load has set a file name there is nowhere to write.
    if (FFileName.isEmpty()) return false;
    TDataTable table;
    table.SetIsAddVerifyCode(true);
    table.SetFileName(FFileName);
    WriteTable(table);
    return SaveDataTable(table);
}
