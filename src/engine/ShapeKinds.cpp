/*
 * Holds the static table of object kinds. Each entry pairs a kind with its name, a creation
 * function, its style variant count, and the look and behaviour flags a new object starts with;
 * fields an entry leaves out take TShapeKind's defaults. Lookups mask a row's kind to its low 7
 * bits and scan the table in order. Creation goes through the entry's function pointer, so a new
 * kind needs just one more entry here.
 */
#include "engine/ShapeKinds.h"

#include "shapes/ImageCrop.h"
#include "shapes/ImageEllipse.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/ImageHLRect.h"
#include "shapes/ImageLine.h"
#include "shapes/ImagePolygon.h"
#include "shapes/ImageLines.h"
#include "shapes/ImageRectangle.h"
#include "shapes/ImageSmall.h"
#include "shapes/ImgSelection.h"
#include "shapes/ImageText.h"

namespace {

// The kind argument is ignored because the class serves a single kind.
template <class TShape> std::unique_ptr<TImgShape> Make(TShapeOwner* owner, int id, TShapeType)
{
    return std::make_unique<TShape>(owner, id, nullptr);
}

// Classes that serve two kinds are told which one.
template <class TShape>
std::unique_ptr<TImgShape> MakeOfKind(TShapeOwner* owner, int id, TShapeType type)
{
    // TImgLine and TImgText receive the kind, so one class can act as either arrow or line, and
    // either text or callout.
    return std::make_unique<TShape>(owner, id, nullptr, type);
}

// These are colour values in the TShapeLook convention, where 0x0000FF is red.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kYellow = 0x00FFFF;
// Crop frames and selections: a thin black outline.
constexpr TShapeLook kFrameLook{kBlack, kWhite, 1, true, false, 255};

// clang-format off
const TShapeKind kKinds[] = {
    {.Type = shRectangle, .Name = "rectangle", .Create = &Make<TImgRectangle>, .StyleCount = 12,
     .InitialisesPoints = true},
    {.Type = shEllipse, .Name = "ellipse", .Create = &Make<TimgEllipse>, .StyleCount = 4,
     .InitialisesPoints = true},
    {.Type = shHLRect, .Name = "highlighter", .Create = &Make<TImgHLRect>, .StyleCount = 0,
     .Look = {kYellow, kYellow, 1, false, true, 96}},
    {.Type = shArrow, .Name = "arrow", .Create = &MakeOfKind<TImgLine>, .StyleCount = 13,
     .Look = {kRed, kRed, 3, true, true, 255}},
    {.Type = shLine, .Name = "line", .Create = &MakeOfKind<TImgLine>, .StyleCount = 9},
    {.Type = shPolygon, .Name = "polygon", .Create = &Make<TImgPolygon>,
     .StyleCount = kPolygonFigureCount},
    {.Type = shFreeShape, .Name = "free shape", .Create = &Make<TImgFreeShape>, .StyleCount = 0,
     .JoinsOpenEnds = true},
    // A thin frame in the text colour keeps a new, still empty text box in sight.
    {.Type = shText, .Name = "text", .Create = &MakeOfKind<TImgText>, .StyleCount = 6,
     .Look = {kRed, kWhite, 1, true, false, 255}, .InitialisesPoints = true},
    {.Type = shCallout, .Name = "callout", .Create = &MakeOfKind<TImgText>, .StyleCount = 12,
     .Look = {kBlack, kWhite, 2, true, true, 255}, .InitialisesPoints = true},
    {.Type = shSmall, .Name = "picture", .Create = &Make<TImgSmall>, .StyleCount = 0,
     .Look = {kBlack, kWhite, 1, false, false, 255}, .DraggedOut = false},
    {.Type = shCrop, .Name = "crop", .Create = &Make<TImgCrop>, .StyleCount = 0,
     .Look = kFrameLook, .KeptLast = true, .DarkensPicture = true},
    {.Type = shSelection, .Name = "selection", .Create = &Make<TImgSelection>, .StyleCount = 0,
     .Look = kFrameLook, .KeptLast = true, .CombinesWithPrevious = true},
    {.Type = shLines, .Name = "pencil stroke", .Create = &Make<TImgLines>, .StyleCount = 4,
     .Look = {kRed, kWhite, 3, true, false, 255}, .SelectedWhenDrawn = false,
     .FollowsPencilOptions = true},
};
// clang-format on

} // namespace

// The span covers the whole static array, so it stays valid for the program's lifetime.
std::span<const TShapeKind> ShapeKinds() { return kKinds; }

const TShapeKind* FindShapeKind(int kind)
{
    // Bits above the low seven are dropped, so a kind of 0x80 | shLine still finds the line entry.
    // The first matching entry wins.
    const int type = kind & 0x7F;
    for (const TShapeKind& k : kKinds)
        if (k.Type == type) return &k;
    return nullptr;
}

std::unique_ptr<TImgShape> CreateShapeOfKind(int kind, TShapeOwner* owner, int id)
{
    const TShapeKind* k = FindShapeKind(kind);
    // The entry's masked Type, not the raw kind, is passed on to the class.
    return k ? k->Create(owner, id, k->Type) : nullptr;
}
