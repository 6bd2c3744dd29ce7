#pragma once
// Which controls keep the keyboard for themselves: the window's editing keys act whatever
// control has the focus, except one that takes typed text.
class QWidget;

// A line or text box, a spin box, or an editable combo box.
bool IsTextEntry(const QWidget* widget);
