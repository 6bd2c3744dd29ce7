// Drawing an object apart from the picture: into a raster of its own, and the state that
// tells whether such a raster is still what Draw would paint.
#include "shapes/ImgShape.h"

#include "shapes/VectorGraphics.h"

#include "datatable/Row.h"

#include <QByteArray>

namespace {

template <typename T> void AppendRaw(QByteArray& state, const T& value)
{
    // The value's object bytes are copied as they lie in memory.
    state.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

} // namespace

void TImgShape::DrawIntoRaster(TBitmap32& raster, TPoint origin)
{
    // The flag is set only for this one Draw, so BeginPainting maps into the raster at
    // FRasterOrigin; it must be cleared afterwards, or later draws into the display would be
    // offset.
    FDrawingRaster = true;
    FRasterOrigin = origin;
    Draw(&raster);
    FDrawingRaster = false;
}

TGPGraphics TImgShape::BeginPainting(TBitmap32& target) const
{
    // The object's own raster gets no owner clip and is treated as opaque for painting.
    if (FDrawingRaster) return TGPGraphics(target, DrawBounds(), true, FRasterOrigin);
    TRect bounds = DrawBounds();
    // The owner's clip applies only when the target is the owner's display bitmap.
    if (FParent && &target == FParent->Bitmap())
        bounds = IntersectRects(bounds, FParent->PaintClip());
    return TGPGraphics(target, bounds, TargetKnownOpaque(target));
}

QByteArray TImgShape::DrawState() const
{
    // The fields go in a fixed order, so two states match only when every field and kind column
    // matches byte for byte.
    QByteArray state;
    state.reserve(128);
    AppendRaw(state, int(FShapeType));
    AppendRaw(state, FRect);
    AppendRaw(state, FAngle);
    AppendRaw(state, FColor);
    AppendRaw(state, FFillColor);
    AppendRaw(state, FOpacity);
    AppendRaw(state, FShadow);
    AppendRaw(state, FOutWidth);
    AppendRaw(state, FPenStyle);
    AppendRaw(state, FStyleId);
    // Each flag takes one byte.
    const char flags[] = {char(FIsOutline), char(FIsFill), char(FAntialias), char(FHided)};
    state.append(flags, qsizetype(sizeof flags));
    AppendKindDrawState(state);
    return state;
}

void TImgShape::AppendKindDrawState(QByteArray& state) const
{
    TRow row;
    WriteKindColumns(row);
    for (int i = 0; i < row.ItemCount(); ++i) {
        state.append(row.Text(i).toUtf8());
        // Each text ends with a NUL, so texts "ab","c" and "a","bc" give different states.
        state.append('\0');
    }
}
