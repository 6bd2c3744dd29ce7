#pragma once
// The table of object kinds: the one place that knows which kinds of object exist. Reading
// rows, interactive creation, the built-in style table, the contact sheet and the tests all go
// through it, so a new kind is its own files plus one line in the table.
#include "shapes/ImgShape.h"

#include <memory>
#include <span>

// How a new object looks before its tool's settings change it: the built-in defaults of the
// tool property row (colours are TColor values).
struct TShapeLook {
    TColor Color = 0x0000FF; // red
    TColor FillColor = 0xFFFFFF;
    int OutWidth = 2;
    bool IsOutline = true;
    bool IsFill = false;
    int Opacity = 255;
};

struct TShapeKind {
    TShapeType Type;
    const char* Name;
    // A new object of this kind (the kind is passed for classes that serve two kinds).
    std::unique_ptr<TImgShape> (*Create)(TShapeOwner* owner, int id, TShapeType type);
    // Style variants of the kind; new objects take columns 25 onward of their style row.
    // 0: the kind takes no style columns (pictures, highlight boxes, selections, free shapes).
    int StyleCount;
    TShapeLook Look{};
    // New objects of the kind are dragged out with its tool; pictures come only from pasting.
    bool DraggedOut = true;
    // A new object lays out its points from its frame as soon as it is made.
    bool InitialisesPoints = false;
    // A document has one such object at a time, always its last row (crop frame, selection).
    bool KeptLast = false;
    // Drawing one ends with it selected, as after a click on it.
    bool SelectedWhenDrawn = true;
    // The pencil options (strokes stay editable, smoothing) apply to it.
    bool FollowsPencilOptions = false;
    // It replaces a selection or crop frame there, and the picture darkens around it.
    bool DarkensPicture = false;
    // One drawn with Shift or Alt changes the one that was there, which is current again when
    // drawing a new one is cancelled (selections).
    bool CombinesWithPrevious = false;
    // One drawn from the open end of another becomes part of it (free shapes).
    bool JoinsOpenEnds = false;
};

// Every kind this build draws.
std::span<const TShapeKind> ShapeKinds();
// The kind of a row's kind column (its low 7 bits); null for tools and kinds not built.
const TShapeKind* FindShapeKind(int kind);
// A new object of the kind, or null when the kind has no object; such rows are kept as they
// are and skipped.
std::unique_ptr<TImgShape> CreateShapeOfKind(int kind, TShapeOwner* owner, int id);
