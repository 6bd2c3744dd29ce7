#pragma once
// Pens and brushes of the vector drawing services. Values keep the ordinals the objects
// store in their rows (dash style 0..4, join and cap 2 = round).
#include "kit/Color32.h"

#include <QBrush>
#include <QPen>
#include <QPointF>

#include <utility>
#include <vector>

enum TGPDashStyle { dsSolid = 0, dsDash = 1, dsDot = 2, dsDashDot = 3, dsDashDotDot = 4 };
enum TGPLineJoin { ljMiter = 0, ljBevel = 1, ljRound = 2, ljMiterClipped = 3 };
enum TGPLineCap { lcFlat = 0, lcSquare = 1, lcRound = 2, lcTriangle = 3 };

struct TGPPen {
    TColor32 Color = 0xFF000000u;
    float Width = 1.0f;
    int DashStyle = dsSolid;
    int LineJoin = ljMiter;
    int StartCap = lcFlat;
    int EndCap = lcFlat;

    // The QPen with the dash pattern in units of the width (dash 3-1, dot 1-1, dash-dot
    // 3-1-1-1, dash-dot-dot 3-1-1-1-1-1), miter limit 10. Qt has one cap for both ends: a round
    // cap at either end makes both round, as our objects only ever set them together.
    QPen ToQPen() const;
};

// A solid or two-or-more-stop linear-gradient brush.
class TGPBrush {
public:
    TGPBrush() = default;
    static TGPBrush Solid(TColor32 color);
    // Gradient from P1 (first stop) to P2 (last stop); stops are (position 0..1, colour).
    static TGPBrush LinearGradient(QPointF P1, QPointF P2,
                                   const std::vector<std::pair<double, TColor32>>& stops);
    static TGPBrush LinearGradient(QPointF P1, QPointF P2, TColor32 C1, TColor32 C2);

    void SetColor(TColor32 color) { *this = Solid(color); }
    const QBrush& ToQBrush() const { return FBrush; }

private:
    QBrush FBrush{QColor::fromRgba(0xFF000000u)};
};

// The Qt colour of an ARGB value (straight alpha).
inline QColor QColorFromColor32(TColor32 c) { return QColor::fromRgba(c); }
