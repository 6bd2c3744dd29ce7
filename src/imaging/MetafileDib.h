#pragma once
// Device-independent bitmaps inside metafile records: a header with its colour table, and the
// pixel bits, which EMF records keep apart and WMF records keep together. The header is
// checked against the bytes present and the picture limits before anything is decoded.
#include "imaging/MetafileBudget.h"
#include "imaging/MetafileRecords.h"

#include <QImage>

#include <cstdint>

namespace metafile {

struct TDib {
    QImage Image;         // null when the bitmap is damaged or of a kind not drawn
    bool BottomUp = true; // rows stored bottom-up: source rectangles count from the bottom
};

// `keepAlpha`: a 32-bit bitmap's fourth byte is premultiplied alpha (blending records);
// elsewhere it is ignored and the pixels are opaque.
TDib DecodeDib(TRecordBytes header, TRecordBytes bits, bool keepAlpha = false);
// A header followed directly by its bits.
TDib DecodePackedDib(TRecordBytes packed);

} // namespace metafile
