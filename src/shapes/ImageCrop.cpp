/*
 * Draws the crop frame in two passes that share DrawDo. Draw paints the style thumbnail in picture
 * pixels. DrawControlPoint works in screen pixels: it draws the size label, with a ratio name when
 * the parent's ratio is fixed, and then the handles. Only the screen pass stores the handle
 * rectangles in FCtrRect as hit targets. Style 1 gives a black-and-white dashed edge and solid
 * black handles; other styles give white handles with a black border.
 */
#include "shapes/ImageCrop.h"

#include "shapes/HandlePainter.h"
#include "shapes/SizeLabel.h"

#include <cmath>

namespace {

// Side of a handle square in pixels; each handle touches the frame from outside.
constexpr int kHandle = 6;

struct TRatioName {
    float Rate;
    const char* Label;
};
// Matched with a 1e-6 tolerance, so a fixed rate gets a name only when it is one of these float
// quotients, such as 4.0f / 3.0f for 4:3.
const TRatioName kRatios[] = {
    {1.0f, "1:1"},        {2.0f / 3.0f, "2:3"},   {0.75f, "3:4"},
    {0.8f, "4:5"},        {5.0f / 7.0f, "5:7"},   {1.5f, "3:2"},
    {4.0f / 3.0f, "4:3"}, {16.0f / 9.0f, "16:9"}, {1.6f, "16:10"},
};

void FillHandle(TBitmap32& target, const TRect& r, bool black)
{
    if (r.IsEmpty()) return;
    if (black) {
        target.FillRectS(r.Left, r.Top, r.Right, r.Bottom, 0xFF000000u);
        return;
    }
    // A black square, then white inset by one pixel on each side: a 6-pixel handle keeps a 1-pixel
    // black border round a 4-pixel white centre.
    target.FillRectS(r.Left, r.Top, r.Right, r.Bottom, 0xFF000000u);
    target.FillRectS(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1, 0xFFFFFFFFu);
}

} // namespace

TImgCrop::TImgCrop(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap)
    : TImgShape(AOwner, ShapeId, ABitmap)
{
    FShapeType = shCrop;
    FControlMode = cmResizeRotate | cmPointDrag;
}

QString TImgCrop::RatioLabel(float rate)
{
    // The negated test also sends NaN to the empty label; a positive rate outside the table reads
    // "W:H".
    if (!(rate > 0)) return QString();
    for (const TRatioName& ratio : kRatios)
        if (std::abs(ratio.Rate - rate) < 1e-6f) return QLatin1String(ratio.Label);
    return QStringLiteral("W:H");
}

void TImgCrop::Draw(TBitmap32* ToBitmap)
{
    if (TBitmap32* target = Target(ToBitmap)) DrawDo(FRect, true, *target);
}

void TImgCrop::DrawDo(const TRect& r, bool IsDrawStyle, TBitmap32& target)
{
    const bool black = FStyleId == 1;
    if (IsDrawStyle && !black) target.FillRectS(r.Left, r.Top, r.Right, r.Bottom, 0xFFFFFFB4u);
    if (black) {
        TStipple dash;
        dash.Pattern = {0xFF000000u, 0xFF000000u, 0xFF000000u,
                        0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        // A closed loop through the last pixels inside the frame (Right - 1, Bottom - 1); the
        // stipple counter runs on at each corner, so the 3 black, 3 white dashes continue around
        // it.
        DrawStippledPolyline(target,
                             {{r.Left, r.Top},
                              {r.Right - 1, r.Top},
                              {r.Right - 1, r.Bottom - 1},
                              {r.Left, r.Bottom - 1},
                              {r.Left, r.Top}},
                             dash);
    }
    // Index 0 stays unset; 1 to 8 are the handle numbers kept in FCtrRect: corners clockwise from
    // top-left, then the middles top, bottom, left, right.
    TArrayOfRect handles(9);
    handles[1] = {r.Left - kHandle, r.Top - kHandle, r.Left, r.Top};
    handles[2] = {r.Right, r.Top - kHandle, r.Right + kHandle, r.Top};
    handles[3] = {r.Right, r.Bottom, r.Right + kHandle, r.Bottom + kHandle};
    handles[4] = {r.Left - kHandle, r.Bottom, r.Left, r.Bottom + kHandle};
    if (!IsDrawStyle) {
        // Middle handles only while the ratio is free and the frame is large enough.
        const float rate = FParent ? FParent->CropFixedRate() : -1.0f;
        const bool free = !(rate > 0);
        if (free && r.Width() > 20) {
            const int p = r.Left + (r.Width() - kHandle) / 2;
            handles[5] = {p, r.Top - kHandle, p + kHandle, r.Top};
            handles[6] = {p, r.Bottom, p + kHandle, r.Bottom + kHandle};
        }
        if (free && r.Height() > 20) {
            const int q = r.Top + (r.Height() - kHandle) / 2;
            handles[7] = {r.Left - kHandle, q, r.Left, q + kHandle};
            handles[8] = {r.Right, q, r.Right + kHandle, q + kHandle};
        }
        FCtrRect = handles;
    }
    for (std::size_t i = 1; i <= 8; ++i)
        FillHandle(target, handles[i], black);
}

void TImgCrop::DrawControlPoint(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    // A frame of zero width or height draws nothing and leaves FCtrRect as it was.
    if (!target || target->Empty() || FRect.Width() == 0 || FRect.Height() == 0) return;
    const TRect r = NormalizeRect(GetScreenRect(false));
    QString text = SizeText(FRect.Width(), FRect.Height());
    const QString ratio = RatioLabel(FParent ? FParent->CropFixedRate() : -1.0f);
    if (!ratio.isEmpty()) text += QStringLiteral("   ") + ratio;
    DrawSizeLabel(*target, r, text);
    DrawDo(r, false, *target);
}
