#pragma once
// The pictures open in the window, in strip order (newest first), and their file
// "OpenFile.db". One entry is current: the engine edits it. The others keep what is needed to
// bring them back: the view, the tool, the undo journal and, when they hold unsaved changes,
// the document in its in-memory form. An unchanged entry keeps no picture: it is read from
// its file again.
#include "engine/UndoJournal.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TDataTable;

// Cells of a row of OpenFile.db.
namespace OpenFileCells {
constexpr int Path = 1;     // the picture's full path; the untitled name of a new picture
constexpr int TypeText = 2; // preview: upper-case extension, "-" when unreadable
constexpr int FileSize = 3; // preview: bytes, -1 when unreadable
constexpr int Width = 6;
constexpr int Height = 7;
constexpr int ThumbWidth = 8;
constexpr int ThumbHeight = 9;
constexpr int CentreX = 10; // picture point at the view's centre when the entry was left
constexpr int CentreY = 11;
constexpr int Zoom = 12; // zoom factor when left; empty: never left
constexpr int SelectionKind = 13;
constexpr int UndoIndex = 14;
constexpr int Changed = 15;
constexpr int Untitled = 16;
constexpr int Current = 17;
constexpr int Hover = 18;
constexpr int Tool = 19;
constexpr int Count = 20;
} // namespace OpenFileCells

struct TOpenFileEntry {
    QString Path; // untitled: its name
    bool Untitled = false;
    bool Changed = false;
    // Only part of the picture file could be read: saving over it asks first.
    bool Damaged = false;
    QSize PictureSize;
    QPointF Centre;
    double Zoom = 0; // 0: never left, the view is chosen as for a picture opened anew
    int SelectionKind = 0;
    int UndoIndex = 0;
    int Tool = 2;
    // The JPEG options chosen for the document (quality kind 1..10, 0 none; asked no more),
    // kept here too: a document read again from its file without a sidecar would lose them.
    int JpegKind = 0;
    // A changed document kept by its file and journal: the file's size and time when it was
    // left. Another program's later version of the file is no base for the journal.
    qint64 LeftFileSize = -1;
    QDateTime LeftFileTime;
    bool JpegKeep = false;
    // Preview facts of the file: kind text and bytes (-1 unreadable, -2 not looked at).
    QString TypeText;
    qint64 FileSize = -2;

    // Kept in memory only.
    // The document with its unsaved changes; empty when unchanged, or when the picture file
    // and the undo journal give the document back exactly (see OriginalReplaced).
    QByteArray Stream;
    // The edited picture became the original, which neither the file nor the journal keeps.
    bool OriginalReplaced = false;
    std::unique_ptr<TUndoJournal> Undo;
    // The picture file vanished or became unreadable while the entry was left: its next save
    // goes through Save As.
    bool MustSaveAs = false;
    // The program that handed the picture over: told of each save, and of the closing when
    // it waits for that.
    QString CallerTag;
    bool CallerWaits = false;
    QImage Thumb;
    // Which thumbnail request the entry waits for; a result of another is stale.
    quint64 ThumbKey = 0;
};

class TOpenFileList {
public:
    // Longest path kept; longer cells of a damaged file are dropped.
    static constexpr int kMaxPathLength = 4096;
    // Rows read from a file at most.
    static constexpr int kMaxEntries = 500;

    int Count() const { return int(FEntries.size()); }
    bool IsEmpty() const { return FEntries.empty(); }
    TOpenFileEntry& At(int index) { return *FEntries[std::size_t(index)]; }
    const TOpenFileEntry& At(int index) const { return *FEntries[std::size_t(index)]; }
    // The entry the engine edits; -1 when none.
    int CurrentIndex() const { return FCurrent; }
    void SetCurrentIndex(int index);
    TOpenFileEntry* Current() { return FCurrent >= 0 ? &At(FCurrent) : nullptr; }

    // The entry of that path: the same file also through another name (a symbolic link);
    // untitled names compare as names. -1 when none.
    int IndexOf(const QString& path, bool untitled) const;
    // A new entry at the top of the strip; returns its index (0). The current entry stays
    // current.
    int AddOnTop(const QString& path, bool untitled);
    void Remove(int index);
    // Moves an entry to another place of the strip; the current entry stays current.
    void Move(int from, int to);
    // base followed by the smallest number from 1 up that names no entry yet.
    QString FreeUntitledName(const QString& base) const;
    // Entries with unsaved changes, in strip order.
    std::vector<int> ChangedIndexes() const;

    // The table form: one row of OpenFileCells per entry. Reading keeps the entries whose
    // picture file still exists (no untitled ones, no second entry of one file), clears their
    // changed flag and zoom, and drops rows it cannot use; the row marked current stays current
    // (else the first).
    void ReadTable(const TDataTable& table);
    void WriteTable(TDataTable& table) const;
    // OpenFile.db in the data folder: a file that cannot be read is set aside as ".bad".
    // Save is called whenever the list changed; false when writing failed.
    bool Load(const QString& fileName);
    bool Save() const;
    const QString& FileName() const { return FFileName; }

private:
    std::vector<std::unique_ptr<TOpenFileEntry>> FEntries;
    int FCurrent = -1;
    QString FFileName;
};
