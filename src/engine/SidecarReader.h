#pragma once
// Reading a document back from its sidecar file or from its in-memory form. The bytes are
// untrusted: every recorded size is checked against the bytes that are there before anything
// is read or inflated, the blocks must meet without gaps, and pictures stay within the
// picture limits. Nothing is half-applied: the engine takes the result only when it is whole.
//
// Layout, from the start: the original picture (the picture file's own bytes, or a BMP
// image), the working raster (BMP), each picture object's picture (BMP) in row order, the
// selection table's text between "<Selection>" and "</Selection>", the document table's
// text, and that text's byte length as a 32-bit little-endian integer. BMP images are
// zlib-compressed in files; in the in-memory form the original and the raster are plain.
#include "datatable/DataTable.h"
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct TReadDocument {
    std::unique_ptr<TDataTable> Table;
    std::unique_ptr<TDataTable> Selections;
    int Version = 0;
    // The original picture file's own bytes, when the original block holds them; else the
    // original is in Original.
    QByteArray OriginalFileBytes;
    TBitmap32 Original;
    TBitmap32 Raster;
    // Pictures of picture objects by row index.
    std::vector<std::pair<int, TBitmap32>> Pictures;
};

// TooLarge: the picture objects together declare more pixels than a document may hold.
enum class TDocumentReadResult { Read, Damaged, Newer, TooLarge };

// The pixels a document's picture objects may hold together: half the largest picture. With
// the original and the raster each within the picture limits, this bounds the whole document
// before any of it is inflated.
std::uint64_t DocumentObjectPixelBudget();

TDocumentReadResult ReadDocumentBytes(QByteArrayView data, bool inMemory, TReadDocument& out);

// Table text of sidecars: UTF-8, or GB18030 for older files that are not valid UTF-8; none
// for text that is neither (the file is damaged: it is not read, so never written over).
std::optional<QString> DecodeTableText(QByteArrayView bytes);
