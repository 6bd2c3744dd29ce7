#pragma once
// The mouse cursors of the engine and the tools as Qt cursors; the rotation, zoom and the
// default drawing cursor are drawn by the program.
#include "shapes/EngineTypes.h"

#include <QCursor>

QCursor CursorOf(TCursor cursor);
