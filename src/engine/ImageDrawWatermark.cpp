// The watermark: a picture stamped once or tiled on a layer of its own above the raster,
// rendered whenever the view is laid out. It is never a document object.
#include "engine/ImageDraw.h"

#include "appcore/WatermarkCells.h"
#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "shapes/ImageSmall.h"
#include "shapes/RowCells.h"
#include "shapes/ShapeColor.h"

#include <algorithm>

namespace {

// Tiling stops here, so that any overlap the settings ask for ends in reasonable time.
constexpr int kMaxStamps = 100000;

} // namespace

void TImageDraw::AddWatermark(const QString& FileName, const TWatermarkSettings& Settings)
{
    std::unique_ptr<TBitmap32> picture;
    try {
        bool transparent = false;
        int depth = -1;
        picture = LoadImageToBitmap32(FileName, transparent, depth);
    } catch (const EImageLoadError&) {
        picture.reset();
    }
    // A picture that cannot be had switches the watermark off, without a message.
    AddWatermarkPicture(picture ? *picture : TBitmap32(), Settings);
}

void TImageDraw::AddWatermarkPicture(const TBitmap32& Picture, const TWatermarkSettings& Settings)
{
    FWatermark.Shape.reset();
    FWMEnabled = !Picture.Empty();
    if (FWMEnabled) {
        auto shape = std::make_unique<TImgSmall>(this, 0, nullptr);
        shape->SetOpacity(std::clamp(Settings.WMOpacity, 0, 255));
        shape->SetAngle(float(Settings.WMAngle % 360));
        shape->SetSRect(TRect{0, 0, Picture.Width(), Picture.Height()});
        TBitmap32 own = Picture;
        if (Settings.WMUseTC) {
            const TColor32 key = Color32FromColor(Settings.WMTC) & 0x00FFFFFFu;
            TColor32* p = own.Bits();
            for (std::size_t i = 0, n = std::size_t(own.Width()) * own.Height(); i < n; ++i)
                if ((p[i] & 0x00FFFFFFu) == key) p[i] = key;
        }
        shape->SetOwnPicture(own);
        shape->SetCreating(false);
        FWatermark.Shape = std::move(shape);
        FWatermark.Settings = Settings;
    }
    SetChanged(false);
}

void TImageDraw::ApplyWatermarkRow(const TRow* row)
{
    using namespace WatermarkCells;
    // A text watermark is drawn into a picture by the window, which stamps it itself.
    if (!row || !CellBool(*row, Enabled.Cell) || CellInt(*row, Kind.Cell) == 1) return;
    const auto number = [row](TConfigCell at) { return CellInt(*row, at.Cell, at.Fallback()); };
    TWatermarkSettings s;
    s.LocationType = number(LocationType);
    s.Location = number(Location);
    s.ED1 = number(MarginX);
    s.ED2 = number(MarginY);
    s.SD1 = number(SpacingX);
    s.SD2 = number(SpacingY);
    s.WMAngle = number(Angle);
    s.WMOpacity = number(Opacity);
    s.WMUseTC = CellBool(*row, UseTransparentColor.Cell);
    s.WMTC = TColor(number(TransparentColor));
    AddWatermark(UnescapeCellText(CellText(*row, File.Cell)), s);
}

void TImageDraw::RenderWatermark()
{
    FWatermark.Stamps.clear();
    auto* shape = static_cast<TImgSmall*>(FWatermark.Shape.get());
    if (!FWMEnabled || !shape) {
        FWMBmp.SetSize(0, 0);
        return;
    }
    const int W = FBitmap->Width(), H = FBitmap->Height();
    FWMBmp.SetSize(W, H);
    FWMBmp.Clear(clTransparentWhite32);
    FWMBmp.SetMasterAlpha(unsigned(shape->Opacity()));
    shape->DrawPrepare();
    const TWatermarkSettings& s = FWatermark.Settings;
    const int fw = shape->Width(), fh = shape->Height();
    if (s.LocationType != 0) {
        // Tiles of the turned picture's box; each step at least a pixel, so negative
        // spacing overlaps the stamps but always ends.
        const TPoint box = TurnedSize(fw, fh, shape->Angle());
        const int w = box.X, h = box.Y;
        const int stepX = std::max(1, w + s.SD1), stepY = std::max(1, h + s.SD2);
        int x = 0, y = 0;
        while (x < W - w / 3 && y < H - h / 3 && int(FWatermark.Stamps.size()) < kMaxStamps) {
            FWatermark.Stamps.push_back(TPoint{x, y});
            // The frame sits in the middle of its turned box.
            shape->DrawByRect(FWMBmp, x + (w - fw) / 2, y + (h - fh) / 2, 255);
            x += stepX;
            if (x >= W - w / 3) {
                x = 0;
                y += stepY;
            }
        }
        return;
    }
    const int mx = RoundHalfEven(W * s.ED1 / 100.0), my = RoundHalfEven(H * s.ED2 / 100.0);
    TPoint at;
    switch (s.Location) {
    case 0:
        at = TPoint{mx, my};
        break;
    case 1:
        at = TPoint{W - fw - mx, my};
        break;
    case 2:
        at = TPoint{mx, H - fh - my};
        break;
    case 3:
        at = TPoint{W - fw - mx, H - fh - my};
        break;
    case 4:
        at = TPoint{(W - fw) / 2, (H - fh) / 2};
        break;
    default:
        break;
    }
    shape->SetSRect(TRect{at.X, at.Y, at.X + fw, at.Y + fh});
    FWatermark.Stamps.push_back(at);
    shape->DrawByRect(FWMBmp, at.X, at.Y, 255);
}
