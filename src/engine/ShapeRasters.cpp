#include "engine/ShapeRasters.h"

#include "shapes/ImgShape.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// Rasters together hold at most one picture's area, so a document with many large objects
// cannot multiply its memory; objects beyond it are painted directly.
constexpr std::size_t kBudgetInViews = 1;

TRect Clipped(const TRect& r, int width, int height)
{
    return TRect{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width),
                 std::min(r.Bottom, height)};
}

QImage ImageOver(TBitmap32& bitmap, const TRect& area, QImage::Format format)
{
    return QImage(reinterpret_cast<uchar*>(bitmap.ScanLine(area.Top) + area.Left), area.Width(),
                  area.Height(), bitmap.Width() * 4, format);
}

// Side of the square tiles in which a raster's visible parts are found.
constexpr int kTile = 32;

bool TileIsEmpty(const TBitmap32& raster, int left, int top, int right, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        const TColor32* line = raster.ScanLine(y);
        for (int x = left; x < right; ++x)
            if (line[x] != 0) return false;
    }
    return true;
}

// Each row of tiles contributes its runs of non-empty tiles.
std::vector<TRect> VisibleParts(const TBitmap32& raster)
{
    std::vector<TRect> parts;
    const int width = raster.Width(), height = raster.Height();
    for (int top = 0; top < height; top += kTile) {
        const int bottom = std::min(top + kTile, height);
        int runStart = -1;
        for (int left = 0; left < width; left += kTile) {
            if (!TileIsEmpty(raster, left, top, std::min(left + kTile, width), bottom)) {
                if (runStart < 0) runStart = left;
            } else if (runStart >= 0) {
                parts.push_back(TRect{runStart, top, left, bottom});
                runStart = -1;
            }
        }
        if (runStart >= 0) parts.push_back(TRect{runStart, top, width, bottom});
    }
    return parts;
}

// A read-only image of a whole raster (premultiplied pixels).
QImage ImageOfRaster(const TBitmap32& raster)
{
    return QImage(reinterpret_cast<const uchar*>(raster.Bits()), raster.Width(), raster.Height(),
                  raster.Width() * 4, QImage::Format_ARGB32_Premultiplied);
}

} // namespace

void TShapeRasters::Begin(TBitmap32& view, bool viewOpaque, const TRect& clip, bool whole)
{
    FView = &view;
    FViewOpaque = viewOpaque;
    FClip = clip;
    FWhole = whole;
    for (auto& [shape, entry] : FEntries)
        entry.Used = false;
}

void TShapeRasters::Draw(TImgShape& shape)
{
    TBitmap32& view = *FView;
    const TRect area = Clipped(shape.DrawBounds(), view.Width(), view.Height());
    if (area.IsEmpty()) return;
    if (!shape.DrawsOnItsOwn()) {
        shape.Draw(&view);
        return;
    }
    TEntry& entry = FEntries[shape.Id()];
    entry.Used = true;
    QByteArray state = shape.DrawState();
    if (state != entry.State || !(area == entry.Area)) {
        // Changed since the last composition: paint directly, remember the state.
        Release(entry);
        entry.State = std::move(state);
        entry.Area = area;
        shape.Draw(&view);
        return;
    }
    if (entry.Raster.Empty()) {
        const std::size_t pixels = std::size_t(area.Width()) * std::size_t(area.Height());
        const std::size_t budget = kBudgetInViews * std::size_t(view.Width()) * view.Height();
        if (FRasterPixels + pixels > budget) {
            shape.Draw(&view);
            return;
        }
        entry.Raster.SetSize(area.Width(), area.Height());
        entry.Raster.Clear(0);
        shape.DrawIntoRaster(entry.Raster, TPoint{area.Left, area.Top});
        entry.Parts = VisibleParts(entry.Raster);
        FRasterPixels += pixels;
    }
    Compose(entry);
}

void TShapeRasters::Compose(const TEntry& entry)
{
    // Over opaque pixels straight and premultiplied colours agree, so Qt blends in place;
    // otherwise it converts the view's straight pixels around the blend.
    // Only the clip of the composition is touched: parts are cut to it (raster pixels).
    const TRect clip =
        OffsetRect(IntersectRects(entry.Area, FClip), -entry.Area.Left, -entry.Area.Top);
    if (clip.IsEmpty()) return;
    QImage target =
        ImageOver(*FView, entry.Area,
                  FViewOpaque ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    const QImage raster = ImageOfRaster(entry.Raster);
    QPainter painter(&target);
    for (const TRect& whole : entry.Parts) {
        const TRect part = IntersectRects(whole, clip);
        if (part.IsEmpty()) continue;
        painter.drawImage(QPoint(part.Left, part.Top), raster,
                          QRect(part.Left, part.Top, part.Width(), part.Height()));
    }
}

void TShapeRasters::End()
{
    if (!FWhole) {
        FView = nullptr;
        return;
    }
    for (auto it = FEntries.begin(); it != FEntries.end();) {
        if (it->second.Used) {
            ++it;
        } else {
            Release(it->second);
            it = FEntries.erase(it);
        }
    }
    FView = nullptr;
}

void TShapeRasters::Release(TEntry& entry)
{
    if (entry.Raster.Empty()) return;
    FRasterPixels -= std::size_t(entry.Raster.Width()) * std::size_t(entry.Raster.Height());
    entry.Raster = TBitmap32();
    entry.Parts.clear();
}
