#pragma once
// What the pointer does at one input event: where it is (picture pixels), the buttons held
// and the modifier keys. Every input entry point of the engine takes one, so the engine never
// relies on state the window set before the call.
#include "shapes/Geometry.h"

#include <Qt>

struct TPointerState {
    TPoint Point;
    Qt::MouseButtons Buttons = Qt::NoButton;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;

    bool LeftDown() const { return Buttons.testFlag(Qt::LeftButton); }
};
