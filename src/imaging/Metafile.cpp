#include "imaging/Metafile.h"

#include "imaging/EmfPlayer.h"
#include "imaging/ImageFormat.h"
#include "imaging/MetafileDib.h"
#include "imaging/PictureLimits.h"
#include "imaging/WmfPlayer.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>

using namespace metafile;

namespace {

// Where a metafile's drawing lies in its device units, their resolution, and the device
// context the records start from.
struct TLayout {
    bool Wmf = false;
    TWmfHeader WmfHeader;
    TEmfHeader EmfHeader;
    QRectF Device;
    QSizeF Dpi{96, 96};
    QSizeF Pixels; // the picture's own size, before the limits
    TDcState Initial;
};

// The bitmaps one drawing decodes: one of the largest pictures, and four times the output
// besides, so a few hundred bytes of run-length records cannot make it decode gigapixels.
std::int64_t DibBudget(QRect bounds)
{
    const std::int64_t output = std::int64_t(std::min(bounds.width(), kMaxPictureSide)) *
                                std::min(bounds.height(), kMaxPictureSide);
    return PicturePixelLimit() + 4 * output;
}

// The rasterising one drawing may do (edge-rows, see TDrawingBudget): detailed outlines over
// a whole picture many times over, and a second or two of the rasteriser's work at most.
constexpr std::int64_t kRasterWorkBudget = 50'000'000;

// False when the drawing ended early, its work budget spent.
bool Play(const TLayout& l, QPainter& painter, const QTransform& placement, QRect bounds)
{
    TMetafileCanvas canvas(painter, placement, l.Dpi, bounds);
    canvas.State() = l.Initial;
    canvas.MappingChanged();
    const TDrawingBudget budget(DibBudget(bounds), kRasterWorkBudget);
    if (l.Wmf)
        PlayWmf(l.WmfHeader, canvas);
    else
        PlayEmf(l.EmfHeader, canvas);
    return !TDrawingBudget::Exhausted();
}

// A WMF without a window or placeable header is drawn at the size of what it covers, at most
// this many pixels on its longer side: its coordinates span the whole 16-bit plane, and a few
// records reaching across it would otherwise ask for a picture of gigabytes.
constexpr double kWindowlessMaxSide = 2048;

// What the records of a plain WMF without a window cover, found by recording them once. Its
// coordinates are 16-bit, so the area recorded is that of 16-bit coordinates.
QRectF CoveredArea(const TLayout& l)
{
    constexpr int kFar = 1 << 16;
    QPicture picture;
    QPainter painter(&picture);
    Play(l, painter, QTransform(), QRect(-kFar, -kFar, 2 * kFar, 2 * kFar));
    painter.end();
    return QRectF(picture.boundingRect());
}

void LayOutWmf(TLayout& l)
{
    const TWmfHeader& h = l.WmfHeader;
    // Players of WMF map the window onto the area they draw in: anisotropic from the start.
    l.Initial.MapMode = mmAnisotropic;
    if (h.Placeable) {
        const double inch = h.Inch > 0 ? h.Inch : 1440;
        l.Device = h.Bounds.normalized();
        l.Dpi = QSizeF(inch, inch);
        l.Initial.WindowOrg = h.Bounds.topLeft();
        l.Initial.WindowExt = h.Bounds.bottomRight() - h.Bounds.topLeft();
        l.Pixels = l.Device.size() * 96 / inch;
    } else if (h.HasWindow) {
        l.Device = QRectF(h.WindowOrg, QSizeF(h.WindowExt.x(), h.WindowExt.y())).normalized();
        l.Initial.WindowOrg = h.WindowOrg;
        l.Initial.WindowExt = h.WindowExt;
    } else {
        l.Device = CoveredArea(l);
        const double longer = std::max(l.Device.width(), l.Device.height());
        l.Pixels =
            l.Device.size() * (longer > kWindowlessMaxSide ? kWindowlessMaxSide / longer : 1);
        return;
    }
    if (!h.Placeable) l.Pixels = l.Device.size();
    l.Initial.ViewportOrg = l.Device.topLeft();
    l.Initial.ViewportExt = QPointF(l.Device.width(), l.Device.height());
}

void LayOutEmf(TLayout& l)
{
    const TEmfHeader& h = l.EmfHeader;
    l.Dpi = h.DeviceDpi;
    const QRectF& frame = h.Frame;
    if (frame.width() > 0 && frame.height() > 0) {
        // Hundredths of a millimetre to reference-device pixels.
        const double sx = h.DeviceDpi.width() / 2540, sy = h.DeviceDpi.height() / 2540;
        l.Device =
            QRectF(frame.left() * sx, frame.top() * sy, frame.width() * sx, frame.height() * sy);
    } else {
        // Inclusive bounds; right of left by less than one is no area at all.
        const QRectF& b = h.Bounds;
        l.Device = QRectF(b.left(), b.top(), b.width() + 1, b.height() + 1);
    }
    // One pixel of the reference device is one pixel of the picture.
    l.Pixels = l.Device.size();
}

bool LayOut(const std::uint8_t* data, std::size_t size, TLayout& l)
{
    const TRecordBytes file(data, size);
    switch (DetectImageFormat(data, size)) {
    case ifWmf:
        if (!ReadWmfHeader(file, l.WmfHeader)) return false;
        l.Wmf = true;
        LayOutWmf(l);
        return true;
    case ifEmf:
        if (!ReadEmfHeader(file, l.EmfHeader)) return false;
        LayOutEmf(l);
        return true;
    default:
        return false;
    }
}

// The picture's own pixel size, scaled down to fit the picture limits when larger.
QSize OwnSize(const TLayout& l)
{
    double w = l.Pixels.width(), h = l.Pixels.height();
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h)) return QSize(0, 0);
    w = std::clamp(std::round(w), 1.0, 1e9);
    h = std::clamp(std::round(h), 1.0, 1e9);
    const double fit = std::min({1.0, kMaxPictureSide / w, kMaxPictureSide / h,
                                 std::sqrt(double(PicturePixelLimit()) / (w * h))});
    int iw = std::max(1, int(std::floor(w * fit))), ih = std::max(1, int(std::floor(h * fit)));
    while (!PictureSizeAllowed(iw, ih) && (iw > 1 || ih > 1))
        (iw >= ih ? iw : ih) -= 1;
    return QSize(iw, ih);
}

// QPainter draws premultiplied; the bitmap holds straight alpha.
void Unpremultiply(TBitmap32& bitmap)
{
    TColor32* p = bitmap.Bits();
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    for (std::size_t i = 0; i < n; ++i)
        if (const unsigned a = AlphaComponent(p[i]); a != 0 && a != 255)
            p[i] = qUnpremultiply(p[i]);
}

} // namespace

QSize MetafileSize(const std::uint8_t* data, std::size_t size)
{
    TLayout l;
    if (data == nullptr || !LayOut(data, size, l)) return QSize(-1, -1);
    return OwnSize(l);
}

bool DrawMetafile(const std::uint8_t* data, std::size_t size, TBitmap32& out, QSize target,
                  bool* cutShort)
{
    out.SetSize(0, 0);
    if (cutShort) *cutShort = false;
    TLayout l;
    if (data == nullptr || !LayOut(data, size, l)) return false;
    const QSize own = OwnSize(l);
    if (own.isEmpty()) return true;
    const QSize s =
        target.isValid() && PictureSizeAllowed(target.width(), target.height()) ? target : own;
    AllocatePicture(out, s.width(), s.height());
    // The painter draws straight into the bitmap's buffer, seen as premultiplied pixels.
    QImage view(reinterpret_cast<uchar*>(out.Bits()), s.width(), s.height(), s.width() * 4,
                QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&view);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF& d = l.Device;
    const QTransform placement =
        QTransform::fromTranslate(-d.left(), -d.top()) *
        QTransform::fromScale(s.width() / d.width(), s.height() / d.height());
    const bool whole = Play(l, painter, placement, QRect(QPoint(0, 0), s));
    if (cutShort) *cutShort = !whole;
    painter.end();
    Unpremultiply(out);
    return true;
}

std::unique_ptr<TBitmap32> LoadMetafilePicture(const std::uint8_t* data, std::size_t size,
                                               bool& transparent, int& bitDepth, bool* damaged)
{
    const TImageFormat format = data ? DetectImageFormat(data, size) : ifUnknown;
    if (format != ifWmf && format != ifEmf) return nullptr;
    auto picture = std::make_unique<TBitmap32>();
    if (!DrawMetafile(data, size, *picture, QSize(), damaged)) return nullptr;
    transparent = false;
    bitDepth = 32;
    return picture;
}
