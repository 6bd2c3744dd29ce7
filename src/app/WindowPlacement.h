#pragma once
// The main window's place, size and maximised state, kept in the settings from one run to
// the next and always brought back inside a screen's work area.
#include "appcore/ConfigCells.h"

#include <QSize>

class QWidget;

// Before the window first shows: the kept place and state, or defaultSize (shrunk to the
// screen) on a first start.
void RestoreWindowPlacement(QWidget& window, QSize defaultSize);
// Records the window's normal place and size and whether it is maximised.
void SaveWindowPlacement(const QWidget& window);

// A dialog's place on the screen ("x.y" in the cell): moved there before it shows, when that
// place still lies on a screen, and recorded after it closed.
void RestoreDialogPlace(QWidget& dialog, TConfigCell cell);
void SaveDialogPlace(const QWidget& dialog, TConfigCell cell);
