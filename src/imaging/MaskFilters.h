#pragma once
// Alpha masks: the round soft brush of the magic brushes, the lomo vignette and the glow. Each
// lowers the alpha of visible pixels and never raises it.
#include "kit/Bitmap32.h"

// A cone of alpha over the square brush of the given side whose top-left corner is (left,
// top) in picture coordinates: peak at the centre falling linearly to 0 at the rim, 0 beyond;
// peaks above 255 give a flat full-strength core. The piece's pixel (x, y) stands for the
// picture point (x + max(left, 0), y + max(top, 0)). A brush of side 0 keeps only its centre.
void BrushMask(TBitmap32& piece, int left, int top, int side, int peak);
// Alpha rising with the distance from the centre: 0 there, 255 x percent / 100 at the
// corners. Percent 0 (or a 1 x 1 picture) makes every visible pixel transparent.
void VignetteMask(TBitmap32& bitmap, int percent);
// Shapes layer (already filled with the glow colour, picture's size) into a band along the
// picture's edges, size percent wide and strength percent strong, with rounded inner corners;
// transparent where the picture is. Returns false, leaving layer untouched, when the band
// would be narrower than 2 pixels (the caller then leaves the picture alone).
bool GlowMask(TBitmap32& layer, const TBitmap32& picture, int size, int strength);
