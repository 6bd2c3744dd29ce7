#pragma once
// Rasters of the objects over the picture, kept between compositions. An object whose
// drawing state has not changed since the previous composition is composed from its raster
// (a premultiplied blend) instead of being painted again, up to a budget of one picture's
// area: painting smoothed, dashed or rotated outlines costs many times more than blending
// their pixels. An object that is being changed (dragged, resized, restyled) is painted
// directly until it settles.
#include "kit/Bitmap32.h"
#include "shapes/Geometry.h"

#include <QByteArray>

#include <cstdint>
#include <unordered_map>
#include <vector>

class TImgShape;

class TShapeRasters {
public:
    // Starts a composition onto view; viewOpaque: every pixel of view is opaque. Only clip
    // (picture pixels) of the view is composed; a composition of the whole view (whole) also
    // releases the rasters of objects it did not draw.
    void Begin(TBitmap32& view, bool viewOpaque,
               const TRect& clip = TRect{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30},
               bool whole = true);
    // Draws the object onto the view of Begin, from its raster where it has one.
    void Draw(TImgShape& shape);
    // Ends the composition: rasters of objects not drawn in it are released.
    void End();
    std::size_t RasterPixels() const { return FRasterPixels; }

private:
    struct TEntry {
        QByteArray State;
        TRect Area; // picture pixels covered by the raster
        TBitmap32 Raster;
        // The parts of the raster holding visible pixels (raster pixels): runs of tiles with
        // anything in them. A hollow outline leaves most of its raster out.
        std::vector<TRect> Parts;
        bool Used = false;
    };

    void Compose(const TEntry& entry);
    void Release(TEntry& entry);

    // By object id: an object rebuilt from its row (undo, reopening) finds its raster again
    // while its state is unchanged.
    std::unordered_map<int, TEntry> FEntries;
    TBitmap32* FView = nullptr;
    bool FViewOpaque = false;
    TRect FClip;
    bool FWhole = true;
    std::size_t FRasterPixels = 0;
};
