#pragma once
// Readers of the resource libraries (effect styles, patterns, brush tips) and of the content
// packages (pictures, layered-frame styles, edging images).
//
// Layout of every library file: the pictures of the rows as blocks, one after another in row
// order; the table text; a 32-bit little-endian byte count of the table text. Packages add
// the 7-byte marker "brishka" at the end. Rows get their pictures as TBitmap32 objects through
// Data, Data2 and Data3; the row keeps them alive through its IData holder, so they are freed
// together with the table.
//
// Every size in a file is checked against the bytes that remain before anything is read; a
// damaged file is read as far as it is sound, and the reader reports false.
#include "datatable/DataTable.h"
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

// Owner of the pictures attached to one row (or, for an embedded table, to its property row).
struct TRowPictures {
    std::unique_ptr<TBitmap32> Data;
    std::unique_ptr<TBitmap32> Data2;
    std::unique_ptr<TBitmap32> Data3;
    std::unique_ptr<TDataTable> Table; // a style package's embedded frame table
};

enum TResourceLibraryKind { rlEffects, rlPatterns, rlBrushes };
enum TContentPackageKind { cpPicture, cpStyle, cpImage };

// Row cells of the libraries.
constexpr int LibraryCellName = 14;
constexpr int LibraryCellSize1 = 15;
constexpr int LibraryCellSize2 = 16;
constexpr int PicturePackageCellSize2 = 17;
// Embedded frame tables: cell 1 solid ring (pattern rings own a block), cell 19 block size,
// property 9 size of the preview block.
constexpr int FrameCellSolid = 1;
constexpr int FrameCellPatternSize = 19;
constexpr int FramePropPreviewSize = 9;

// The marker at the end of a content package.
QByteArray ContentPackageMarker();
// Largest library or package file the readers accept.
constexpr qint64 kMaxLibraryFileBytes = qint64(512) * 1024 * 1024;

// File names of the libraries in the program folder.
QString ResourceLibraryPath(const QString& appDir, TResourceLibraryKind kind);

// Fills table from appDir + "Media/Effects.dat" (and the like). A missing file leaves the
// table as it is and returns false; a damaged one is read as far as it is sound (false).
bool LoadEffectStyles(TDataTable& table, const QString& appDir);
bool LoadPatterns(TDataTable& table, const QString& appDir);
bool LoadBrushTips(TDataTable& table, const QString& appDir);
// The same for the bytes of a library file.
bool LoadResourceLibrary(TDataTable& table, const QByteArray& bytes, TResourceLibraryKind kind);

// Content packages from a stream: false, table untouched, when the last 7 bytes are not the
// marker; otherwise as the library readers.
bool LoadContentPackage(TDataTable& table, QIODevice& stream, TContentPackageKind kind);
// From a file: false when the file does not exist; the marker is not checked.
bool LoadContentPackageFile(TDataTable& table, const QString& fileName, TContentPackageKind kind);

// An embedded frame table (inside a style package block, already inflated).
bool LoadEmbeddedTable(TDataTable& table, const QByteArray& bytes);

// Typed access to the attached pictures.
inline TBitmap32* RowPicture(const TRow* row) { return static_cast<TBitmap32*>(row->Data()); }
inline TBitmap32* RowPicture2(const TRow* row) { return static_cast<TBitmap32*>(row->Data2()); }
inline TBitmap32* RowPicture3(const TRow* row) { return static_cast<TBitmap32*>(row->Data3()); }
inline TDataTable* RowTable3(const TRow* row) { return static_cast<TDataTable*>(row->Data3()); }
