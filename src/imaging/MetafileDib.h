#pragma once
// Device-independent bitmaps inside metafile records: a header with its colour table, and the
// pixel bits, which EMF records keep apart and WMF records keep together. The header is
// checked against the bytes present and the picture limits before anything is decoded.
#include "imaging/MetafileRecords.h"

#include <QImage>

#include <cstdint>

namespace metafile {

struct TDib {
    QImage Image;         // null when the bitmap is damaged or of a kind not drawn
    bool BottomUp = true; // rows stored bottom-up: source rectangles count from the bottom
};

// The pixels the bitmaps of one drawing may decode together, counted on this thread while
// the scope lives: a bitmap beyond what is left is not decoded, and the drawing ends there as
// at a damaged record (Exhausted). Run-length bitmaps a few bytes long may declare the
// largest pictures, so their declared size is what counts.
class TDibBudgetScope {
public:
    explicit TDibBudgetScope(std::int64_t pixels);
    ~TDibBudgetScope();
    TDibBudgetScope(const TDibBudgetScope&) = delete;
    TDibBudgetScope& operator=(const TDibBudgetScope&) = delete;
    // True once a bitmap was refused.
    static bool Exhausted();

private:
    TDibBudgetScope* FOuter;
    std::int64_t FLeft;
    bool FExhausted = false;
    friend bool ChargeDibPixels(std::int64_t pixels);
};

// `keepAlpha`: a 32-bit bitmap's fourth byte is premultiplied alpha (blending records);
// elsewhere it is ignored and the pixels are opaque.
TDib DecodeDib(TRecordBytes header, TRecordBytes bits, bool keepAlpha = false);
// A header followed directly by its bits.
TDib DecodePackedDib(TRecordBytes packed);

} // namespace metafile
