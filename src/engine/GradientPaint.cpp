// Colour blends and linear gradients.
#include "engine/GradientPaint.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Missing cells read as empty and surrounding spaces are dropped, so the opacity and position rows
// may be shorter than the colour row.
QString CellText(const TRow& row, int i)
{
    return i < row.ItemCount() ? row.Items(i)->Text().trimmed() : QString();
}

bool ParseReal(const QString& text, double* value)
{
    bool ok = false;
    *value = text.toDouble(&ok); // C locale: "." is the decimal point
    // Rejects infinities and NaN as well as unparsed text, so the caller falls back to its
    // default.
    return ok && std::isfinite(*value);
}

// round(A / 255 * (opacity * 255 / 100)) = round(A * opacity / 100), halves to even.
int StopAlpha(int opacity255, double opacityPercent)
{
    const double exact = double(opacity255) * opacityPercent / 100.0;
    const double rounded = std::nearbyint(exact); // the default rounding mode: halves to even
    // Percentages outside 0..100 are clamped: 150 percent of 255 gives 382.5, which is kept at
    // 255. 50 percent of 255 gives 127.5, which rounds to 128.
    return int(std::clamp(rounded, 0.0, 255.0));
}

} // namespace

TColor StopColor(const QString& text, TColor fore, TColor back)
{
    if (text.compare(QLatin1String("ForeColor"), Qt::CaseInsensitive) == 0) return fore;
    if (text.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) return back;
    bool ok = false;
    const qlonglong c = text.toLongLong(&ok);
    // Any other text is read as a number whose low 24 bits are the colour; text that does not
    // parse gives 0.
    return ok ? TColor(c & 0xFFFFFF) : 0;
}

TColorBlend BuildColorBlend(const TRow& colors, const TRow& opacities, const TRow& positions,
                            TColor foreColor, TColor backColor, int opacity255)
{
    TColorBlend blend;
    const int n = colors.ItemCount();
    // A single empty cell counts as no colours.
    if (n == 0 || (n == 1 && CellText(colors, 0).isEmpty()))
        return blend; // an empty list has no stops
    for (int i = 0; i < n; ++i) {
        const TColor c = StopColor(CellText(colors, i), foreColor, backColor);
        double opacity = 100.0;
        if (!ParseReal(CellText(opacities, i), &opacity)) opacity = 100.0;
        // Without a position cell the stops spread evenly: three colours sit at 0, 0.5 and 1, and
        // a single colour sits at 0.
        double position = n > 1 ? double(i) / (n - 1) : 0.0;
        double parsed = 0.0;
        if (ParseReal(CellText(positions, i), &parsed)) position = std::clamp(parsed, 0.0, 1.0);
        blend.Colors.push_back(Color32FromColor(c, unsigned(StopAlpha(opacity255, opacity))));
        blend.Positions.push_back(float(position));
    }
    // Only the exact texts "0" and "1" count as already anchored. Otherwise the first or last
    // colour is repeated at that end, so the blend always spans 0 to 1, even when the positions
    // were left empty.
    if (CellText(positions, 0) != QLatin1String("0")) {
        blend.Colors.insert(blend.Colors.begin(), blend.Colors.front());
        blend.Positions.insert(blend.Positions.begin(), 0.0f);
    }
    if (CellText(positions, n - 1) != QLatin1String("1")) {
        blend.Colors.push_back(blend.Colors.back());
        blend.Positions.push_back(1.0f);
    }
    return blend;
}

void PaintLinearGradient(TBitmap32& bmp, const QRect& rect, const TColorBlend& blend, int mode)
{
    if (blend.Colors.empty() || rect.isEmpty() || bmp.Empty()) return;
    // Coordinates in the rectangle's own unit square, so the diagonals run corner to corner
    // and the colour lines stay parallel to the other diagonal, whatever the aspect.
    QPointF from(0, 0), to(1, 0);
    switch (mode) {
    case lgmVertical:
        to = QPointF(0, 1);
        break;
    case lgmForwardDiagonal:
        to = QPointF(1, 1);
        break;
    case lgmBackwardDiagonal:
        from = QPointF(1, 0);
        to = QPointF(0, 1);
        break;
    default:
        break;
    }
    QLinearGradient gradient(from, to);
    // ObjectBoundingMode maps the unit square onto the rectangle being filled, so the gradient
    // scales with rect. Mode values other than the three named ones run left to right.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    QGradientStops stops;
    // Reads Positions at each colour's index, which relies on the two vectors having equal length,
    // as BuildColorBlend builds them.
    for (std::size_t i = 0; i < blend.Colors.size(); ++i) {
        const TColor32 c = blend.Colors[i];
        stops.append({qreal(blend.Positions[i]), QColor(RedComponent(c), GreenComponent(c),
                                                        BlueComponent(c), AlphaComponent(c))});
    }
    gradient.setStops(stops);
    QImage view = bmp.AsQImage();
    QPainter painter(&view);
    painter.fillRect(rect, gradient);
}
