#pragma once
// Cells of the document table the engine reads and writes: property cells of the document and
// the leading columns of object rows.

#include "shapes/ShapeColumns.h"

namespace DocumentCells {

constexpr int kPropCount = 50;
constexpr int propVersion = 0;
constexpr int propNextId = 1;
constexpr int propRasterBlockSize = 2;
constexpr int propOriginalBlockSize = 3;
constexpr int propOriginalFileName = 4;
constexpr int propBitsPerPixel = 5;
constexpr int propCanvasColor = 10;
constexpr int propCanvasTransparent = 14;
constexpr int propRuler = 17;
constexpr int propHorzGuides = 18;
constexpr int propVertGuides = 19;
constexpr int propJpegQuality = 20;
constexpr int propSaveWithoutAsking = 21;
constexpr int propBmpBits = 22;
// Adjustment amounts: brightness, contrast, saturation, hue, red, green, blue, then the
// preserve-luminosity flag.
constexpr int propAdjustFirst = 31;
constexpr int propBalanceLuminosity = 38;
constexpr int propToolKind = 39;
constexpr int propSelectedIds = 40;
constexpr int propCreated = 45;
constexpr int propSaved = 46;
constexpr int propSelectionBlockSize = 47;
// The picture file as the sidecar was written for it: its byte size and CRC-32, so a picture
// changed by another program is noticed.
constexpr int propPictureSize = 48;
constexpr int propPictureChecksum = 49;
// The picture file the save replaced, the same way: a sidecar beside that picture rather than
// its own was written by a save cut short before the picture was replaced.
constexpr int propPreviousPictureSize = 50;
constexpr int propPreviousPictureChecksum = 51;

// The sidecar format this build writes, and the oldest it reads.
constexpr int kSidecarVersion = 13;
constexpr int kOldestSidecarVersion = 10;

// The object row's columns the document itself reads.
constexpr int colShapeId = ShapeColumns::colId;
constexpr int colShapeKind = ShapeColumns::colKind;
constexpr int colShapeName = ShapeColumns::colName;
constexpr int colPictureBlockSize = ShapeColumns::colPictureBlockSize;

} // namespace DocumentCells
