#pragma once
// Colours of objects: table colours (0x00BBGGRR, or a system-colour code with the high bit
// set) turned into drawing colours with the object's opacity as alpha.
#include "kit/Color32.h"

// A system-colour code resolves to the classic desktop colour its low byte selects; any other
// value is taken as 0x00BBGGRR.
TColor ResolveSystemColor(TColor c);
// The ARGB drawing colour: resolved, swapped to 0xAARRGGBB, alpha = opacity clamped to 0..255.
TColor32 ShapeColor32(TColor c, int opacity);
