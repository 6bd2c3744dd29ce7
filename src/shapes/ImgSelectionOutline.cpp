// The selection's outline: the marching ants along the region's edge at the view's scale,
// the node handles of the node lasso, and the rubber band of a stroke being built.
#include "shapes/ImgSelection.h"

#include "shapes/HandlePainter.h"
#include "shapes/SizeLabel.h"

#include <algorithm>

namespace {

// The region's rectangles scaled to the view, each edge rounded.
QRegion ScaledRegion(const QRegion& region, float scale)
{
    // Rectangle edges are scaled with exclusive right and bottom. At 1.5, left 1 and right() 2
    // give 2 and 4, a width of 2. Rectangles that shrink to nothing are dropped.
    if (scale == 1.0f) return region;
    std::vector<QRect> rects;
    for (const QRect& r : region) {
        const int l = RoundHalfEven(r.left() * double(scale));
        const int t = RoundHalfEven(r.top() * double(scale));
        const int rr = RoundHalfEven((r.right() + 1) * double(scale));
        const int b = RoundHalfEven((r.bottom() + 1) * double(scale));
        if (rr > l && b > t) rects.emplace_back(l, t, rr - l, b - t);
    }
    QRegion scaled;
    scaled.setRects(rects.data(), int(rects.size()));
    return scaled;
}

struct TBand {
    int Top = 0;
    int Bottom = 0;
    std::vector<std::pair<int, int>> Spans; // [left, right) sorted
};

// Consecutive rectangles with the same top form one band. This relies on QRegion listing
// rectangles in top-to-bottom bands, each sorted left to right.
std::vector<TBand> Bands(const QRegion& region)
{
    std::vector<TBand> bands;
    for (const QRect& r : region) {
        const int top = r.top(), bottom = r.bottom() + 1;
        if (bands.empty() || bands.back().Top != top) bands.push_back({top, bottom, {}});
        bands.back().Spans.emplace_back(r.left(), r.right() + 1);
    }
    return bands;
}

// Emits the parts of the band's spans not covered by the neighbour's spans at row y.
void UncoveredEdges(const TBand& band, const TBand* neighbour, int y, std::vector<TAntSegment>& out)
{
    // For span [0, 10) under neighbour span [3, 6), this emits 0..2 and 6..9, the parts with
    // nothing adjacent.
    for (auto [l, r] : band.Spans) {
        int x = l;
        if (neighbour) {
            for (auto [nl, nr] : neighbour->Spans) {
                if (nr <= x || nl >= r) continue;
                if (nl > x) out.push_back({{x, y}, {nl - 1, y}});
                x = std::max(x, nr);
                if (x >= r) break;
            }
        }
        if (x < r) out.push_back({{x, y}, {r - 1, y}});
    }
}

// Also wraps negatives: -3 gives 5.
int PositiveMod8(int v) { return ((v % 8) + 8) % 8; }

} // namespace

// Each span gives a left and a right vertical edge. A band's top and bottom rows get horizontal
// edges wherever the directly adjacent band leaves them uncovered.
void TImgSelection::CalcRegionRects()
{
    FAnts.clear();
    const float scale = FParent ? FParent->Scale() : 1.0f;
    const std::vector<TBand> bands = Bands(ScaledRegion(FRegion, scale));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const TBand& band = bands[i];
        for (auto [l, r] : band.Spans) {
            FAnts.push_back({{l, band.Top}, {l, band.Bottom - 1}});
            FAnts.push_back({{r - 1, band.Top}, {r - 1, band.Bottom - 1}});
        }
        // A band only counts as a neighbour when it touches with no gap.
        const TBand* above = i > 0 && bands[i - 1].Bottom == band.Top ? &bands[i - 1] : nullptr;
        const TBand* below =
            i + 1 < bands.size() && bands[i + 1].Top == band.Bottom ? &bands[i + 1] : nullptr;
        UncoveredEdges(band, above, band.Top, FAnts);
        UncoveredEdges(band, below, band.Bottom - 1, FAnts);
    }
}

void TImgSelection::DrawControlPoint(TBitmap32* ToBitmap)
{
    TBitmap32* target = Target(ToBitmap);
    if (!target) return;
    // While the selection is being built, only the size label is drawn.
    if (FCreating) {
        // The band itself is drawn by the document with its inverting pen.
        const QString size = SizeShown();
        const TRect r = NormalizeRect(FRect);
        if (!size.isEmpty())
            DrawSizeLabel(*target, {ToScreenX(r.Left), ToScreenY(r.Top), 0, 0}, size);
        return;
    }
    if (FRegion.isEmpty()) return;
    // Segments are relative to the scaled region, so the view offsets place them on the target.
    const int ox = FParent ? FParent->OffsetHorz() : 0;
    const int oy = FParent ? FParent->OffsetVert() : 0;
    // Nodes are inverted squares: a white one would vanish on a light picture.
    if (FStyleId == skNodeLasso && !HasLiftedPixels() && FParent)
        for (const TPoint& p : FNodePoints) {
            const int x = ToScreenX(p.X) - 3, y = ToScreenY(p.Y) - 3;
            InvertSquare(*target, x, y, x + 5, y + 5);
        }
    // Without an 8 × 8 pattern, the ants are diagonal stripes, 4 black and 4 white. Subtracting
    // the phase shifts them, so StepAnts makes them march.
    const bool pattern = FBrushBitmap.Width() >= 8 && FBrushBitmap.Height() >= 8;
    const int w = target->Width(), h = target->Height();
    const int phase = FTimerAntIndex;
    auto put = [&](int x, int y) {
        const TColor32 c = pattern ? FBrushBitmap.Pixel(PositiveMod8(x), PositiveMod8(y - phase))
                                   : (PositiveMod8(x + y - phase) < 4 ? 0xFF000000u : 0xFFFFFFFFu);
        target->SetPixel(x, y, c);
    };
    for (const TAntSegment& s : FAnts) {
        const int x0 = s.A.X + ox, y0 = s.A.Y + oy, x1 = s.B.X + ox, y1 = s.B.Y + oy;
        if (y0 == y1) {
            if (y0 < 0 || y0 >= h) continue;
            for (int x = std::max(std::min(x0, x1), 0); x <= std::min(std::max(x0, x1), w - 1); ++x)
                put(x, y0);
        } else {
            if (x0 < 0 || x0 >= w) continue;
            for (int y = std::max(std::min(y0, y1), 0); y <= std::min(std::max(y0, y1), h - 1); ++y)
                put(x0, y);
        }
    }
    // Tells the timer that stepping the ants has a visible effect.
    FAntsShown = true;
}

QString TImgSelection::SizeShown() const
{
    if (!FCreating || (FStyleId != skRectangle && FStyleId != skEllipse)) return {};
    const TRect r = NormalizeRect(FRect);
    // A zero-width or zero-height frame shows no size.
    if (r.Width() == 0 || r.Height() == 0) return {};
    return SizeText(r.Width(), r.Height());
}

QPainterPath TImgSelection::RubberBand() const
{
    QPainterPath path;
    if (!FCreating) return path;
    const TPoint moved = FStroke.Moved;
    const bool hasMoved = moved.X != kAnchorNotSet;
    auto screen = [this](TPoint p) { return QPointF(ToScreenX(p.X), ToScreenY(p.Y)); };
    switch (FStyleId) {
    case skRectangle:
    case skEllipse: {
        const TRect r = NormalizeRect(FRect);
        // An ellipse needs at least 3 × 3 before it shows.
        const bool big = FStyleId == skRectangle ? r.Width() != 0 && r.Height() != 0
                                                 : r.Width() >= 3 && r.Height() >= 3;
        if (!big) break;
        // Right and bottom are exclusive, so the box ends one view pixel before them.
        const QRectF box(QPointF(ToScreenX(r.Left), ToScreenY(r.Top)),
                         QPointF(ToScreenX(r.Right) - 1, ToScreenY(r.Bottom) - 1));
        if (FStyleId == skRectangle)
            path.addRect(box);
        else
            path.addEllipse(box);
        break;
    }
    case skPolygonLasso:
    case skNodeLasso:
    case skLasso: {
        const TArrayOfPoint& p = FStroke.Points;
        // A freehand lasso needs 3 points and draws no moving segment. The polygon and node lassos
        // need a moved point and end their path there.
        const bool shows = FStyleId == skLasso ? p.size() >= 3 : hasMoved && !p.empty();
        if (!shows) break;
        path.moveTo(screen(p.front()));
        for (std::size_t i = 1; i < p.size(); ++i)
            path.lineTo(screen(p[i]));
        if (FStyleId != skLasso) path.lineTo(screen(moved));
        break;
    }
    case skRow:
    case skColumn: {
        // Rows and columns span the whole bitmap, so they need both a moved point and a bitmap.
        if (!hasMoved || !FBitmap) break;
        const TRect pic{0, 0, FBitmap->Width(), FBitmap->Height()};
        if (FStyleId == skRow) {
            path.moveTo(screen({pic.Left, moved.Y}));
            path.lineTo(screen({pic.Right, moved.Y}));
        } else {
            path.moveTo(screen({moved.X, pic.Top}));
            path.lineTo(screen({moved.X, pic.Bottom}));
        }
        break;
    }
    default:
        break;
    }
    return path;
}
