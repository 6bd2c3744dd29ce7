#pragma once
// Reading a picture file for a document, and the texts that say why one could not be read.
#include "imaging/ImageFormat.h"
#include "kit/Bitmap32.h"

#include <QString>

#include <memory>

QString UnreadableFileText();
// Reads a picture file; nullptr when it cannot be read, with the reason in `why`. damaged is
// set when only part of the picture could be read.
std::unique_ptr<TBitmap32> LoadPicture(const QString& path, int& bits, bool& damaged, QString& why);
// The reason the memory ran out while a picture was opened.
QString OutOfMemoryText();
// The kind of a file's contents, from its first bytes.
TImageFormat FormatOfContents(const QString& path);
// The kind a picture is written back in: the name's kind, else the kind of its contents.
TImageFormat FormatOfFile(const QString& path);
// True when some pixel is not fully opaque: such a picture opens on a transparent canvas.
bool HasTransparentPixels(const TBitmap32& picture);
