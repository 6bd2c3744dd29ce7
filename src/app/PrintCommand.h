#pragma once
// The window's print command: the picture (merged with its objects, or without them while
// Ctrl is held) goes straight to the print dialog, never through the system clipboard or the
// object clipboard. The dialog's choices are kept in the settings however it closes.
class QWidget;
class TImageDraw;

void PrintPicture(TImageDraw& e, QWidget* parent, bool withoutObjects);
