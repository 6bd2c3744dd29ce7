/*
 * Keeps the metafile's logical objects in a capped vector of optional slots, with a set of the
 * empty indices below its size. It also keeps a running total of the pixels held by brush
 * patterns. Admit trims a new brush's pattern to the pattern limit, and drops it when the total
 * would pass kMaxPatternPixels. Release subtracts a slot's pattern before the slot is emptied, so
 * the total always matches the occupied slots. StockObject turns high-bit indices into fixed
 * brushes, pens and fonts.
 */
#include "imaging/MetafileObjects.h"

#include <algorithm>

namespace metafile {

namespace {

std::int64_t PixelsOf(const QImage& image) { return std::int64_t(image.width()) * image.height(); }

} // namespace

void TGdiObjectTable::Admit(TGdiObject& object)
{
    QImage& pattern = object.Brush.Pattern;
    if (object.Kind != TGdiKind::Brush || pattern.isNull()) return;
    // Each side of the limit counts as at least 1, so a zero output size still keeps a 1×1
    // pattern.
    const int w = std::min(pattern.width(), std::max(1, FPatternLimit.width()));
    const int h = std::min(pattern.height(), std::max(1, FPatternLimit.height()));
    if (w < pattern.width() || h < pattern.height()) pattern = pattern.copy(0, 0, w, h);
    // For example, with 4,000,000 pixels held, a 512×512 pattern (262,144 pixels) would pass
    // 4,194,304 and is dropped.
    if (FPatternPixels + PixelsOf(pattern) > kMaxPatternPixels) {
        pattern = QImage();
        return;
    }
    FPatternPixels += PixelsOf(pattern);
}

void TGdiObjectTable::Release(std::optional<TGdiObject>& slot)
{
    if (slot && slot->Kind == TGdiKind::Brush) FPatternPixels -= PixelsOf(slot->Brush.Pattern);
    slot.reset();
}

bool TGdiObjectTable::AddAtLowestFree(TGdiObject object)
{
    // The table is full only when no slot is free and all 16384 slots exist.
    if (FFree.empty() && FSlots.size() >= kMaxObjects) return false;
    Admit(object);
    if (!FFree.empty()) {
        // The set is ordered, so its first entry is the lowest free slot.
        const std::uint32_t index = *FFree.begin();
        FFree.erase(FFree.begin());
        FSlots[index] = std::move(object);
        return true;
    }
    FSlots.emplace_back(std::move(object));
    return true;
}

bool TGdiObjectTable::Put(std::uint32_t index, TGdiObject object)
{
    if (index >= kMaxObjects) return false;
    // Growing up to index marks each new gap as free. Put(5) on an empty table adds 0 to 5 to
    // FFree, then takes 5 back out.
    while (FSlots.size() <= index) {
        FFree.insert(std::uint32_t(FSlots.size()));
        FSlots.emplace_back();
    }
    // Releasing first returns the old pattern's pixels before the new one is counted.
    Release(FSlots[index]);
    Admit(object);
    FSlots[index] = std::move(object);
    FFree.erase(index);
    return true;
}

const TGdiObject* TGdiObjectTable::Get(std::uint32_t index) const
{
    if (index >= FSlots.size() || !FSlots[index]) return nullptr;
    return &*FSlots[index];
}

void TGdiObjectTable::Remove(std::uint32_t index)
{
    if (index >= FSlots.size() || !FSlots[index]) return;
    Release(FSlots[index]);
    FFree.insert(index);
}

bool StockObject(std::uint32_t index, TGdiObject& out)
{
    if ((index & 0x80000000u) == 0) return false;
    const std::uint32_t stock = index & 0x7FFFFFFFu;
    out = TGdiObject();
    // White, light grey, grey, dark grey and black brushes, then the null brush.
    static constexpr unsigned kBrushGreys[] = {255, 192, 128, 64, 0};
    if (stock < 5) {
        out.Kind = TGdiKind::Brush;
        out.Brush.Color = Color32(kBrushGreys[stock], kBrushGreys[stock], kBrushGreys[stock]);
        return true;
    }
    switch (stock) {
    case 5: // null brush
        out.Kind = TGdiKind::Brush;
        out.Brush.Style = bsNull;
        return true;
    case 6: // white pen
    case 7: // black pen
        out.Kind = TGdiKind::Pen;
        out.Pen.Color = stock == 6 ? clWhite32 : clBlack32;
        return true;
    case 8: // null pen
        out.Kind = TGdiKind::Pen;
        out.Pen.Style = psNull;
        return true;
    case 10: // the fixed and system fonts: the default font
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        out.Kind = TGdiKind::Font;
        return true;
    case 18: // the device context's own brush and pen: white and black by default
        out.Kind = TGdiKind::Brush;
        return true;
    case 19:
        out.Kind = TGdiKind::Pen;
        return true;
    // Every index not listed here, including 9 and 15, still returns true, with kind Other.
    default: // the default palette and unknown ones select nothing
        out.Kind = TGdiKind::Other;
        return true;
    }
}

} // namespace metafile
