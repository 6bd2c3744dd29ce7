/*
 * Builds an object for a row kind. Only rectangles get one here; any other kind gives null.
 */
#include "engine/ShapeFactory.h"

#include "shapes/ImageRectangle.h"

std::unique_ptr<TImgShape> CreateShapeOfKind(int kind, TShapeOwner* owner, int id)
{
    switch (kind & 0x7F) {
    case shRectangle:
        return std::make_unique<TImgRectangle>(owner, id, nullptr);
    default:
        return nullptr;
    }
}
