#pragma once
// The mouse cursors of the engine and the tools as Qt cursors; the rotation, zoom and the
// default drawing cursor are drawn by the program.
#include "shapes/EngineTypes.h"

#include <QCursor>

// Cursors of the selection tools; each is followed by its adding (+1) and cutting (+2) form,
// except the node lasso's.
constexpr TCursor crSelect = 30;
constexpr TCursor crLasso = 33;
constexpr TCursor crPolygonLasso = 36;
constexpr TCursor crNodeLasso = 39;
constexpr TCursor crWand = 42;

// The move tool's cursors: moving will lift (cut) the pixels, moves lifted pixels, or takes a
// copy (Alt).
constexpr TCursor crMoveCut = 45;
constexpr TCursor crMove = crRulerPick;
constexpr TCursor crMoveCopy = 47;

QCursor CursorOf(TCursor cursor);
