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

template <class TShape> std::unique_ptr<TImgShape> Make(TShapeOwner* owner, int id, TShapeType)
{
    return std::make_unique<TShape>(owner, id, nullptr);
}

// Classes that serve two kinds are told which one.
template <class TShape>
std::unique_ptr<TImgShape> MakeOfKind(TShapeOwner* owner, int id, TShapeType type)
{
    return std::make_unique<TShape>(owner, id, nullptr, type);
}

const TShapeKind kKinds[] = {
    {shRectangle, "rectangle", &Make<TImgRectangle>, 12},
    {shEllipse, "ellipse", &Make<TimgEllipse>, 4},
    {shHLRect, "highlighter", &Make<TImgHLRect>, 0},
    {shArrow, "arrow", &MakeOfKind<TImgLine>, 13},
    {shLine, "line", &MakeOfKind<TImgLine>, 9},
    {shPolygon, "polygon", &Make<TImgPolygon>, kPolygonFigureCount},
    {shFreeShape, "free shape", &Make<TImgFreeShape>, 0},
    {shText, "text", &MakeOfKind<TImgText>, 6},
    {shCallout, "callout", &MakeOfKind<TImgText>, 12},
    {shSmall, "picture", &Make<TImgSmall>, 0, false},
    {shCrop, "crop", &Make<TImgCrop>, 0},
    {shSelection, "selection", &Make<TImgSelection>, 0},
    {shLines, "pencil stroke", &Make<TImgLines>, 4},
};

} // namespace

std::span<const TShapeKind> ShapeKinds() { return kKinds; }

const TShapeKind* FindShapeKind(int kind)
{
    const int type = kind & 0x7F;
    for (const TShapeKind& k : kKinds)
        if (k.Type == type) return &k;
    return nullptr;
}

std::unique_ptr<TImgShape> CreateShapeOfKind(int kind, TShapeOwner* owner, int id)
{
    const TShapeKind* k = FindShapeKind(kind);
    return k ? k->Create(owner, id, k->Type) : nullptr;
}
