#pragma once
// Picture commands that ask their values in a dialog first: free rotation, the picture size,
// the canvas, and a picture inserted from a file. Each changes the document once (the
// caller records the undo step) or, when cancelled, not at all.
#include "kit/Bitmap32.h"

#include <memory>

class QWidget;
class TImageDraw;

void RotatePictureByAngle(TImageDraw& e, QWidget* parent);
void ResizePicture(TImageDraw& e, QWidget* parent);
void ChangeCanvas(TImageDraw& e, QWidget* parent);
// The picture becomes a picture object in the middle of the picture; a file that cannot be
// read is reported and changes nothing.
void InsertPictureFromFile(TImageDraw& e, QWidget* parent);
// Asks for a picture file and reads it; null when cancelled or unreadable (reported).
std::unique_ptr<TBitmap32> AskPictureFile(QWidget* parent);
