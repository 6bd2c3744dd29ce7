#pragma once
// The dialogs' colour button: a swatch that asks for a colour in the colour dialog.
#include "kit/Color32.h"

#include <functional>

class QToolButton;
class QWidget;

// color is the button's value: the dialog writes the chosen colour there, redraws the swatch
// and calls changed. color must outlive the button.
QToolButton* ColorSwatchButton(QWidget* parent, const char* name, TColor& color,
                               std::function<void()> changed);
// Redraws the button's swatch in color.
void ShowSwatch(QToolButton& button, TColor color);
