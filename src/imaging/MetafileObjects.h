#pragma once
// The table of logical objects a metafile creates, selects and deletes. WMF puts each new
// object in the lowest free slot; EMF names the slot. The table is capped, so a file cannot
// make it grow without bound, and a bad index simply finds nothing.
#include "imaging/MetafileState.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace metafile {

class TGdiObjectTable {
public:
    static constexpr std::uint32_t kMaxObjects = 16384;

    // The lowest free slot (WMF); false when the table is full.
    bool AddAtLowestFree(TGdiObject object);
    // At the given slot (EMF), replacing what was there; false beyond the cap.
    bool Put(std::uint32_t index, TGdiObject object);
    // nullptr for an empty or impossible slot.
    const TGdiObject* Get(std::uint32_t index) const;
    void Remove(std::uint32_t index);

private:
    std::vector<std::optional<TGdiObject>> FSlots;
    std::set<std::uint32_t> FFree; // empty slots below FSlots.size()
};

// EMF stock objects: an index with the high bit set. False for an unknown one.
bool StockObject(std::uint32_t index, TGdiObject& out);

} // namespace metafile
