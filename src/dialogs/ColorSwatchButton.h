#pragma once
// The dialogs' colour button: a swatch that asks for a colour in the colour dialog, and
// whose menu also picks one from anywhere on the screen where the program can do that.
#include "kit/Color32.h"

#include <functional>
#include <optional>

class QToolButton;
class QWidget;

// color is the button's value: the dialog writes the chosen colour there, redraws the swatch
// and calls changed. color must outlive the button.
QToolButton* ColorSwatchButton(QWidget* parent, const char* name, TColor& color,
                               std::function<void()> changed);
// Redraws the button's swatch in color.
void ShowSwatch(QToolButton& button, TColor color);

// Picks a colour from the screen over a widget (none when cancelled); the window installs
// its picker here. Without one the buttons offer only the colour dialog.
using TScreenColorPick = std::function<std::optional<TColor>(QWidget* over)>;
void SetScreenColorPick(TScreenColorPick pick);
