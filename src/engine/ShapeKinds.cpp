#include "engine/ShapeKinds.h"

#include "shapes/ImageRectangle.h"

namespace {

template <class TShape> std::unique_ptr<TImgShape> Make(TShapeOwner* owner, int id, TShapeType)
{
    return std::make_unique<TShape>(owner, id, nullptr);
}

const TShapeKind kKinds[] = {
    {shRectangle, "rectangle", &Make<TImgRectangle>, 12},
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
