#pragma once
// Objects by kind: the engine builds each row's object through this one place.
#include "shapes/ImgShape.h"

#include <memory>

// A new object of the kind (the low 7 bits of the row's kind column), or null for a kind
// that has no object (tools, and kinds this build does not draw); such rows are kept as they
// are.
std::unique_ptr<TImgShape> CreateShapeOfKind(int kind, TShapeOwner* owner, int id);
