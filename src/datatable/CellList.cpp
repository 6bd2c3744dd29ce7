#include "datatable/CellList.h"

#include "datatable/TextScan.h"

#include <QArrayData>

#include <algorithm>
#include <functional>

// Loading builds hundreds of thousands of cells: instead of one allocation per cell text, the
// texts of a row share one buffer. The row text is copied once with every separator turned
// into '\0', and each non-empty piece becomes a QString over its own part of that buffer:
// reference-counted like any shared QString and '\0'-terminated like any QString. Writing to
// such a text detaches it as usual; the buffer is freed with the last piece that uses it.
// cells must hold one cell per piece (1 + the number of separators).
void TCellList::SplitIntoSharedTexts(QStringView text, char16_t separator, TCell* cells)
{
    using Buffer = QTypedArrayData<char16_t>;
    const char16_t* source = text.utf16();
    const qsizetype length = text.size();
    if (length == 0) {
        // One empty piece: the empty text (null for a null text), without a buffer.
        cells->FText = QString(reinterpret_cast<const QChar*>(source), 0);
        return;
    }
    const auto [header, buffer] = Buffer::allocate(length); // room for the final '\0' too
    Q_CHECK_PTR(header);
    std::copy(source, source + length, buffer);
    buffer[length] = u'\0';
    const char16_t* end = buffer + length;
    int users = 0;
    for (char16_t* piece = buffer;; ++cells) {
        char16_t* pieceEnd = const_cast<char16_t*>(TextScan::FindChar(piece, end, separator));
        if (pieceEnd > piece) {
            cells->FText = QString(QString::DataPointer(header, piece, pieceEnd - piece));
            ++users;
        } else {
            cells->FText = QString(reinterpret_cast<const QChar*>(piece), 0); // empty, no buffer
        }
        if (pieceEnd == end) break;
        *pieceEnd = u'\0';
        piece = pieceEnd + 1;
    }
    // The pieces were made without counting references; nobody else has seen the buffer yet.
    if (users == 0)
        Buffer::deallocate(header);
    else
        header->ref_.storeRelaxed(users);
}

bool TCellList::InBlock(const TCell* cell) const
{
    // std::less gives a total order even for pointers into different allocations.
    const std::less<const TCell*> before;
    return FBlock && !before(cell, FBlock.get()) && before(cell, FBlock.get() + FBlockSize);
}

void TCellList::Destroy(TCell* cell)
{
    if (InBlock(cell)) {
        // The slot stays in its block; let go of the text now.
        cell->FText = QString();
        cell->FParent = nullptr;
    } else {
        delete cell;
    }
}

int TCellList::IndexOf(const TCell* cell) const
{
    const auto it = std::find(FCells.begin(), FCells.end(), cell);
    return it == FCells.end() ? -1 : int(it - FCells.begin());
}

TCell* TCellList::Append(QString storedText)
{
    return Insert(FCells.size(), std::move(storedText));
}

TCell* TCellList::Insert(std::size_t index, QString storedText)
{
    auto cell = std::make_unique<TCell>(FOwner);
    cell->FText = std::move(storedText);
    FCells.insert(FCells.begin() + std::ptrdiff_t(index), cell.get());
    return cell.release();
}

void TCellList::Move(std::size_t fromIndex, std::size_t toIndex)
{
    TCell* cell = FCells[fromIndex];
    FCells.erase(FCells.begin() + std::ptrdiff_t(fromIndex));
    FCells.insert(FCells.begin() + std::ptrdiff_t(toIndex), cell);
}

void TCellList::Remove(std::size_t index)
{
    TCell* cell = FCells[index];
    FCells.erase(FCells.begin() + std::ptrdiff_t(index));
    Destroy(cell);
}

void TCellList::RemoveFlagged(const std::vector<bool>& flags)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < FCells.size(); ++i) {
        if (flags[i])
            Destroy(FCells[i]);
        else
            FCells[kept++] = FCells[i];
    }
    FCells.resize(kept);
}

void TCellList::Reorder(const std::vector<int>& order)
{
    std::vector<TCell*> reordered;
    reordered.reserve(order.size());
    for (int from : order)
        reordered.push_back(FCells[std::size_t(from)]);
    FCells = std::move(reordered);
}

void TCellList::Clear()
{
    for (TCell* cell : FCells)
        if (!InBlock(cell)) delete cell;
    FCells.clear();
    FBlock.reset();
    FBlockSize = 0;
}

TCell* TCellList::AssignEmpty(std::size_t count)
{
    Clear();
    if (count == 0) return nullptr;
    FBlock.reset(new TCell[count]);
    FBlockSize = count;
    FCells.resize(count);
    TCell* block = FBlock.get();
    for (std::size_t i = 0; i < count; ++i) {
        block[i].FParent = FOwner;
        FCells[i] = block + i;
    }
    return block;
}

void TCellList::AssignSplit(QStringView text, QChar separator)
{
    const char16_t split = separator.unicode();
    const char16_t* chars = text.utf16();
    const std::size_t pieces = 1 + TextScan::CountChar(chars, chars + text.size(), split);
    SplitIntoSharedTexts(text, split, AssignEmpty(pieces));
}

void TCellList::AssignStoredTexts(const TCellList& source)
{
    if (&source == this) return;
    TCell* cell = AssignEmpty(source.size());
    for (const TCell* from : source)
        (cell++)->FText = from->FText;
}
