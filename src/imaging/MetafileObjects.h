#pragma once
// The table of logical objects a metafile creates, selects and deletes. WMF puts each new
// object in the lowest free slot; EMF names the slot. The table is capped, so a file cannot
// make it grow without bound, and a bad index simply finds nothing.
#include "imaging/MetafileState.h"
#include "imaging/PictureLimits.h"

#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace metafile {

class TGdiObjectTable {
public:
    static constexpr std::uint32_t kMaxObjects = 16384;
    // The patterns of the brushes in the table hold at most this many pixels together. A
    // pattern is cut to the size it can be drawn at (the output's); one beyond what is left
    // of the budget is left out, and its brush draws its colour.
    static constexpr std::int64_t kMaxPatternPixels = std::int64_t(1) << 22;

    // The output's size, which no pattern needs to exceed.
    void SetPatternLimit(QSize size) { FPatternLimit = size; }
    std::int64_t PatternPixels() const { return FPatternPixels; }

    // The lowest free slot (WMF); false when the table is full.
    bool AddAtLowestFree(TGdiObject object);
    // At the given slot (EMF), replacing what was there; false beyond the cap.
    bool Put(std::uint32_t index, TGdiObject object);
    // nullptr for an empty or impossible slot.
    const TGdiObject* Get(std::uint32_t index) const;
    void Remove(std::uint32_t index);

private:
    void Admit(TGdiObject& object);
    void Release(std::optional<TGdiObject>& slot);

    std::vector<std::optional<TGdiObject>> FSlots;
    QSize FPatternLimit{kMaxPictureSide, kMaxPictureSide};
    std::int64_t FPatternPixels = 0;
    std::set<std::uint32_t> FFree; // empty slots below FSlots.size()
};

// EMF stock objects: an index with the high bit set. False for an unknown one.
bool StockObject(std::uint32_t index, TGdiObject& out);

} // namespace metafile
