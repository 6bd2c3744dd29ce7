#pragma once
// Drawing WMF and EMF pictures into bitmaps with the program's own metafile player.
#include "kit/Bitmap32.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <memory>

// The picture's own size in pixels: the placeable header's rectangle at 96 pixels per inch
// (WMF), the header's frame at the reference device's resolution (EMF), or the window a plain
// WMF sets (else what its records cover). A size beyond the picture limits is scaled down to
// fit them. Empty for a picture declaring no area; invalid (-1 x -1) when the bytes are not
// a readable metafile.
QSize MetafileSize(const std::uint8_t* data, std::size_t size);

// Draws the picture over transparent pixels at its own size, or stretched to `target` when
// that is valid and within the limits. False when the bytes are not a readable metafile; a
// picture declaring no area gives an empty bitmap and true. Damaged records end the drawing
// where they start; unknown ones are skipped; so does the drawing once its bitmaps would
// decode more pixels than its budget (cutShort then true). Raises EImageLoadError (out of
// memory) only when the picture's pixels cannot be had.
bool DrawMetafile(const std::uint8_t* data, std::size_t size, TBitmap32& out,
                  QSize target = QSize(), bool* cutShort = nullptr);

// The picture loader's form: a new bitmap of the picture at its own size, reported as 32 bits
// per pixel without an alpha format (what a drawn picture is; undrawn pixels stay
// transparent), or null when the bytes are not a readable metafile. `damaged`: the drawing
// was cut short.
std::unique_ptr<TBitmap32> LoadMetafilePicture(const std::uint8_t* data, std::size_t size,
                                               bool& transparent, int& bitDepth,
                                               bool* damaged = nullptr);
