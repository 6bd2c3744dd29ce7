#pragma once
// The drawing state both metafile players share: the logical objects a metafile creates
// (pens, brushes, fonts, regions) and the device context they are selected into, with its
// colours, modes, mapping and clipping. Values keep the metafile formats' own numbering.
#include "kit/Color32.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <cstdint>

namespace metafile {

// An extent scaled by num / den, as the scaling records do; a zero denominator leaves it.
inline double ScaledBy(double value, double num, double den)
{
    return den != 0 ? value * num / den : value;
}

// A colour as metafiles store it, 0x00BBGGRR; the high byte (palette flags) is ignored.
inline TColor32 ColorFromRef(std::uint32_t ref) { return Color32FromColor(ref & 0xFFFFFF); }

enum TPenStyle : int { psSolid, psDash, psDot, psDashDot, psDashDotDot, psNull, psInsideFrame };
enum TBrushStyle : int { bsSolid, bsNull, bsHatched, bsPattern, bsDibPattern = 5, bsDibPatternPt };
enum TMapMode : int {
    mmText = 1,
    mmLoMetric,
    mmHiMetric,
    mmLoEnglish,
    mmHiEnglish,
    mmTwips,
    mmIsotropic,
    mmAnisotropic,
};
enum TBkMode : int { bkTransparent = 1, bkOpaque };
enum TPolyFill : int { pfAlternate = 1, pfWinding };
// Text alignment bits.
constexpr int taUpdateCp = 1, taRight = 2, taCenter = 6, taHorzMask = 6;
constexpr int taBottom = 8, taBaseline = 24, taVertMask = 24;
// Raster operations of two operands that change how shapes are drawn.
constexpr int r2Black = 1, r2Nop = 11, r2White = 16;
// Region combination modes.
enum TRegionMode : int { rgnAnd = 1, rgnOr, rgnXor, rgnDiff, rgnCopy };

struct TGdiPen {
    int Style = psSolid;    // low four bits: TPenStyle; end caps 0x0F00, joins 0xF000
    double Width = 0;       // logical units; 0 draws one device pixel wide
    bool Geometric = false; // caps and joins from Style; a cosmetic pen is always round
    TColor32 Color = clBlack32;
};

struct TGdiBrush {
    int Style = bsSolid;
    TColor32 Color = clWhite32;
    int Hatch = 0;  // 0 horizontal, 1 vertical, 2 falling, 3 rising, 4 cross, 5 diagonal cross
    QImage Pattern; // pattern brushes, repeated from the device's origin
};

struct TGdiFont {
    double Height = 0;  // logical units; negative: character height, positive: cell height
    int Escapement = 0; // tenths of a degree, counter-clockwise
    int Weight = 400;
    bool Italic = false, Underline = false, StrikeOut = false;
    int CharSet = 0;
    QString Face;
};

enum class TGdiKind { Pen, Brush, Font, Region, Other };

struct TGdiObject {
    TGdiKind Kind = TGdiKind::Other;
    TGdiPen Pen;
    TGdiBrush Brush;
    TGdiFont Font;
    QRegion Region; // logical units, as read
};

// One saved or current device context.
struct TDcState {
    TGdiPen Pen;
    TGdiBrush Brush;
    TGdiFont Font;
    TColor32 TextColor = clBlack32;
    TColor32 BkColor = clWhite32;
    int BkMode = bkOpaque;
    int PolyFill = pfAlternate;
    int Rop2 = 13; // copy the pen
    int TextAlign = 0;
    bool ArcClockwise = false;
    int MapMode = mmText;
    QPointF WindowOrg{0, 0}, WindowExt{1, 1};
    QPointF ViewportOrg{0, 0}, ViewportExt{1, 1};
    QTransform World;     // logical to "page" coordinates (EMF world transforms)
    QPointF Position;     // current position, logical
    bool Clipped = false; // Clip holds the clip region, in output pixels
    QRegion Clip;
    double MiterLimit = 10;
};

} // namespace metafile
