/*
 * Keeps brush state shared across the program in one function-local static: the brush library,
 * whether loading has been tried, and the clone source. The tip lookups read the library.
 * BrushStep and BrushMask turn a tip row into dab spacing and shape, and AlphaFromIntensity
 * applies such a mask to a dab. The library is loaded at most once, unless SetBrushLibrary
 * replaces it.
 */
#include "engine/BrushTips.h"

#include "engine/ResourceLibraries.h"
#include "imaging/ImageResize.h"
#include "kit/Filters.h"
#include "shapes/Geometry.h"
#include "shapes/RowCells.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int cellFixedStep = 8;
constexpr int cellStep = 9;
constexpr int cellStepAdd = 10;
// Steps read from the library stay within a sane range.
constexpr int kMaxStep = 10000;

struct TBrushShared {
    std::unique_ptr<TDataTable> Library;
    bool Loaded = false;
    std::unique_ptr<TCloneSource> Clone;
};

TBrushShared& Shared()
{
    static TBrushShared shared;
    return shared;
}

} // namespace

void LoadBrushLibrary(const QString& appDir)
{
    TBrushShared& s = Shared();
    // Loaded is set before the load, so an empty or failed load is not tried again on later calls.
    if (s.Loaded) return;
    s.Loaded = true;
    auto library = std::make_unique<TDataTable>();
    LoadBrushTips(*library, appDir);
    s.Library = std::move(library);
}

void SetBrushLibrary(std::unique_ptr<TDataTable> library)
{
    Shared().Library = std::move(library);
    Shared().Loaded = true;
}

const TRow* BrushTipRow(int index)
{
    const TDataTable* library = Shared().Library.get();
    if (!library || index < 0 || index >= library->ItemCount()) return nullptr;
    return library->Items(index);
}

int BrushTipCount()
{
    const TDataTable* library = Shared().Library.get();
    return library ? library->ItemCount() : 0;
}

int BrushStep(const TRow* tip, int width)
{
    // Without a row, a width of 20 gives 20 / 4 + 1 = 6.
    int step = width / 4 + 1;
    if (tip) {
        const int value = std::clamp(CellInt(*tip, cellStep), 0, kMaxStep);
        if (CellBool(*tip, cellFixedStep))
            step = value;
        else
            step = (value > 0 ? width / value : 0) +
                   std::clamp(CellInt(*tip, cellStepAdd), 0, kMaxStep);
    }
    // A fixed step of 0, or a divisor and addend that give 0, still step by one pixel.
    return std::max(step, 1);
}

int BrushOffset(int tipIndex, int width) { return tipIndex == 1 ? RoundHalfEven(width * 0.3) : 0; }

TBitmap32 BrushMask(const TRow* tip, int side, int width)
{
    TBitmap32 mask;
    const TBitmap32* picture = tip ? RowPicture(tip) : nullptr;
    if (picture && !picture->Empty()) {
        TBitmap32 inverted;
        InvertRGB(inverted, *picture);
        ResizeBitmap32(inverted, mask, side, side);
        // A resize that does not give exactly side x side falls back to the round tip below.
        if (mask.Width() == side && mask.Height() == side) return mask;
    }
    // The round tip: a white disc on black, smoothed at its edge.
    mask.SetSize(side, side);
    mask.Clear(0xFF000000u);
    QImage image = mask.AsQImage();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Centres the disc: a side of 32 and a width of 20 give a margin of 6.
    const double margin = (side - width) / 2.0;
    painter.drawEllipse(QRectF(margin, margin, width, width));
    return mask;
}

void AlphaFromIntensity(TBitmap32& dst, const TBitmap32& mask)
{
    // Only the overlap of the two bitmaps is touched.
    const int w = std::min(dst.Width(), mask.Width()), h = std::min(dst.Height(), mask.Height());
    for (int y = 0; y < h; ++y) {
        TColor32* d = dst.ScanLine(y);
        const TColor32* m = mask.ScanLine(y);
        for (int x = 0; x < w; ++x)
            if ((d[x] >> 24) != 0) d[x] = (d[x] & 0x00FFFFFFu) | (Intensity(m[x]) << 24);
    }
}

const TCloneSource* CloneSource() { return Shared().Clone.get(); }

void SetCloneSource(const TBitmap32& raster, int x, int y)
{
    auto clone = std::make_unique<TCloneSource>();
    clone->Bitmap = raster;
    clone->Bitmap.SetDrawMode(dmOpaque);
    clone->X = x;
    clone->Y = y;
    Shared().Clone = std::move(clone);
}

void ClearCloneSource() { Shared().Clone.reset(); }
