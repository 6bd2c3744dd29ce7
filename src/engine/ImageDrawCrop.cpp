// The crop ratio, the darkened picture around the crop frame, and cropping to the crop frame
// or the selection.
#include "engine/ImageDraw.h"

#include <algorithm>

namespace {

// Width / height of the fixed ratios, by index; index 0 is the picture's own.
constexpr float kCropRates[] = {0.0f, 1.0f, 2.0f / 3.0f, 0.75f, 0.8f,
                                5.0f / 7.0f, 1.5f, 4.0f / 3.0f, 16.0f / 9.0f, 1.6f};

// Half brightness: c - 128 * c div 255 for each colour channel of a pixel that shows.
inline TColor32 Dimmed(TColor32 c)
{
    // Fully transparent pixels come back unchanged, and the alpha byte of the others is never
    // touched.
    if ((c >> 24) == 0) return c;
    // Integer halving per channel: 255 becomes 255 - 128 = 127, 100 becomes 100 - 12800/255 = 100
    // - 50 = 50, and 0 stays 0.
    const auto half = [](unsigned v) { return v - 128 * v / 255; };
    return (c & 0xFF000000u) | (half((c >> 16) & 0xFF) << 16) | (half((c >> 8) & 0xFF) << 8) |
           half(c & 0xFF);
}

// Dims the half-open range [from, to) of one row; an empty or reversed range dims nothing.
void DimRow(TColor32* row, int from, int to)
{
    for (int x = from; x < to; ++x)
        row[x] = Dimmed(row[x]);
}

} // namespace

void TImageDraw::SetCropRateIndex(int Value)
{
    // Choosing the current index again changes nothing, so index 0 keeps the ratio it got when
    // chosen even if the picture has changed size since.
    if (Value == FCropRateIndex) return;
    FCropRateIndex = Value;
    // -1 means no fixed ratio.
    if (Value == -1) {
        FCropFixedRate = -1;
    } else if (Value == 0) {
        // The ratio of this document's own picture; none while it has no height.
        FCropFixedRate = FSrcBmp.Height() > 0 ? float(FSrcBmp.Width()) / FSrcBmp.Height() : -1;
    } else if (Value > 0 && Value < int(std::size(kCropRates))) {
        // An index past the table, or below -1, still becomes FCropRateIndex but leaves
        // FCropFixedRate as it was.
        FCropFixedRate = kCropRates[Value];
    }
}

TRect TImageDraw::CropRect() const
{
    // A crop frame wins over a selection; with neither, the empty rectangle comes back and
    // CropEnabled and Crop see nothing to crop.
    if (const TImgShape* crop = LastSpecialShape(shCrop)) return NormalizeRect(crop->SRect());
    if (const TImgShape* selection = LastSpecialShape(shSelection))
        return NormalizeRect(selection->SRect());
    return TRect{};
}

bool TImageDraw::CropEnabled() const
{
    // Enabled only when the frame overlaps the picture: a frame starting at x 500 on a 400-wide
    // picture gives an empty intersection.
    return !IntersectRects(CropRect(), TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()}).IsEmpty();
}

void TImageDraw::Crop()
{
    // Clipped to the picture so every row copy below stays inside the bitmap.
    const TRect r = IntersectRects(CropRect(), TRect{0, 0, FSrcBmp.Width(), FSrcBmp.Height()});
    if (r.IsEmpty()) return;
    const auto cut = [&r](TBitmap32& bitmap) {
        TBitmap32 part(r.Width(), r.Height());
        for (int y = 0; y < r.Height(); ++y) {
            const TColor32* from = bitmap.ScanLine(r.Top + y) + r.Left;
            std::copy(from, from + r.Width(), part.ScanLine(y));
        }
        bitmap = std::move(part);
    };
    // Checked before FSrcBmp is cut, because afterwards the sizes no longer match.
    const bool baseFollows =
        FSrcBmp_A.Width() == FSrcBmp.Width() && FSrcBmp_A.Height() == FSrcBmp.Height();
    cut(FSrcBmp);
    if (baseFollows) cut(FSrcBmp_A);
    // Shapes move by the removed offset: a shape at x 150 with r.Left 100 ends at x 50.
    ResetShapeLocation(-r.Left, -r.Top);
    GeometryDone(baseFollows);
    // 64-bit so large areas cannot overflow. A 4000 x 3000 original has 12,000,000 pixels, more
    // than 2,560,000; keeping 2000 x 2000 gives 2 x 4,000,000 < 12,000,000, so the flag is true.
    const std::int64_t kept = std::int64_t(r.Width()) * r.Height();
    const std::int64_t original = std::int64_t(FOriBmp.Width()) * FOriBmp.Height();
    if (OnProcessingDone)
        OnProcessingDone(this, pmCrop, 2 * kept < original && original > 2560000);
}

void TImageDraw::DimOutsideCrop(const TRect& area)
{
    const TImgShape* crop = LastSpecialShape(shCrop);
    // A hidden crop frame dims nothing.
    if (!crop || crop->Hided()) return;
    TBitmap32& view = *FBitmap;
    const TRect a = IntersectRects(area, TRect{0, 0, view.Width(), view.Height()});
    // keep is empty when the frame lies outside the redrawn area; then every row of the area is
    // dimmed whole.
    const TRect keep = IntersectRects(NormalizeRect(crop->SRect()), a);
    for (int y = a.Top; y < a.Bottom; ++y) {
        TColor32* row = view.ScanLine(y);
        // Rows above or below the frame are dimmed across the area; the other rows only to the
        // left and right of the frame.
        if (keep.IsEmpty() || y < keep.Top || y >= keep.Bottom) {
            DimRow(row, a.Left, a.Right);
        } else {
            DimRow(row, a.Left, keep.Left);
            DimRow(row, keep.Right, a.Right);
        }
    }
}
