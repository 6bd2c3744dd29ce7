#include "imaging/MetafileObjects.h"

namespace metafile {

bool TGdiObjectTable::AddAtLowestFree(TGdiObject object)
{
    if (!FFree.empty()) {
        const std::uint32_t index = *FFree.begin();
        FFree.erase(FFree.begin());
        FSlots[index] = std::move(object);
        return true;
    }
    if (FSlots.size() >= kMaxObjects) return false;
    FSlots.emplace_back(std::move(object));
    return true;
}

bool TGdiObjectTable::Put(std::uint32_t index, TGdiObject object)
{
    if (index >= kMaxObjects) return false;
    while (FSlots.size() <= index) {
        FFree.insert(std::uint32_t(FSlots.size()));
        FSlots.emplace_back();
    }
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
    FSlots[index].reset();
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
    default: // the default palette and unknown ones select nothing
        out.Kind = TGdiKind::Other;
        return true;
    }
}

} // namespace metafile
