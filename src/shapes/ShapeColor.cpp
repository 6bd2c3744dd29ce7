/*
 * Turns stored colours into drawing colours. A system-colour code is looked up in a fixed table by
 * its low byte, and any other value keeps only its low 24 bits. The opacity then becomes the
 * alpha.
 */
#include "shapes/ShapeColor.h"

#include <algorithm>
#include <array>

TColor ResolveSystemColor(TColor c)
{
    // With the high bit clear, the top byte is dropped.
    if ((c & 0x80000000u) == 0) return c & 0x00FFFFFFu;
    // Classic desktop scheme, indexed by the system colour number (0x00BBGGRR).
    static constexpr std::array<TColor, 31> kSystemColors = {
        0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
        0x808080, 0x808080, 0x000000, 0x808080, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
        0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF0000, 0xC8D0D4};
    const std::size_t index = c & 0xFFu;
    // A code past the table's end resolves to 0.
    return index < kSystemColors.size() ? kSystemColors[index] : 0;
}

TColor32 ShapeColor32(TColor c, int opacity)
{
    // The opacity is clamped, so 300 gives alpha 255 and -5 gives 0.
    return Color32FromColor(ResolveSystemColor(c), unsigned(std::clamp(opacity, 0, 255)));
}
