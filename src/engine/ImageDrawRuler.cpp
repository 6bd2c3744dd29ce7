// The measuring ruler: a segment between two picture points, drawn, picked up and moved by
// the ruler tool, measured by the window through OnRulerChanged, and kept in property cell 17.
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "engine/InvertingPen.h"
#include "shapes/RowCells.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace DocumentCells;

namespace {

// Ruler points read from a file stay within this distance of the picture.
constexpr int kMaxRulerCoordinate = 1 << 24;

} // namespace

void TImageDraw::CreateRuler(int X, int Y, int X2, int Y2)
{
    FRuler.P1 = TPoint{X, Y};
    FRuler.P2 = TPoint{X2, Y2};
    FRuler.Enabled = true;
    SetChanged(false);
    RulerChanged();
}

void TImageDraw::BackupRulerPosition()
{
    FRuler.P1_B = FRuler.P1;
    FRuler.P2_B = FRuler.P2;
}

void TImageDraw::SetRulerPosition(int X, int Y, int X2, int Y2)
{
    // Measured from where the drag began, so mouse moves never accumulate rounding.
    const int dx = X2 - X, dy = Y2 - Y;
    const int mode = FRuler.PickMode;
    if (mode == 0 || mode == 1) FRuler.P1 = TPoint{FRuler.P1_B.X + dx, FRuler.P1_B.Y + dy};
    if (mode == 0 || mode == 2) FRuler.P2 = TPoint{FRuler.P2_B.X + dx, FRuler.P2_B.Y + dy};
    SetChanged(false);
    RulerChanged();
}

void TImageDraw::RulerChanged()
{
    ControlsChanged();
    if (OnRulerChanged) OnRulerChanged(this, FRuler.P1.X, FRuler.P1.Y, FRuler.P2.X, FRuler.P2.Y);
}

void TImageDraw::ClearRuler()
{
    FRuler.Enabled = false;
    FRuler.PickMode = -1;
    SetChanged(false);
    RulerChanged();
}

double TImageDraw::RulerLength(TPoint P1, TPoint P2)
{
    return std::hypot(double(P2.X) - P1.X, double(P2.Y) - P1.Y);
}

double TImageDraw::RulerAngle(TPoint P1, TPoint P2)
{
    // A ruler without length counts as pointing straight down.
    if (P1 == P2) return -90;
    // The y axis points down: a segment rising to the right has a positive angle.
    return std::atan2(double(P1.Y) - P2.Y, double(P2.X) - P1.X) * 180.0 / M_PI;
}

QString TImageDraw::RulerCellText() const
{
    if (!FRuler.Enabled) return QString();
    return QStringList{QStringLiteral("-1"), QString::number(FRuler.P1.X),
                       QString::number(FRuler.P1.Y), QString::number(FRuler.P2.X),
                       QString::number(FRuler.P2.Y)}
        .join(u'.');
}

void TImageDraw::ReadRuler()
{
    FRuler = TRulerState{};
    const QStringList parts = CellText(*FDT->PropertyRow(), propRuler).split(u'.');
    if (parts.size() != 5 || parts[0] != QLatin1String("-1")) return;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = std::clamp(parts[i + 1].toInt(&ok), -kMaxRulerCoordinate, kMaxRulerCoordinate);
        if (!ok) return;
    }
    FRuler.P1 = TPoint{v[0], v[1]};
    FRuler.P2 = TPoint{v[2], v[3]};
    FRuler.Enabled = true;
}

void TImageDraw::PaintRuler(TBitmap32& buffer)
{
    if (!FRuler.Enabled) return;
    // Zoomed in, the points sit in the middle of their pixels.
    const int half = FScale > 1 ? RoundHalfEven(FScale / 2.0) : 0;
    const auto map = [&](TPoint p) {
        return QPointF(RoundHalfEven(p.X * double(FScale)) + OffsetHorz() + half,
                       RoundHalfEven(p.Y * double(FScale)) + OffsetVert() + half);
    };
    const QPointF a = map(FRuler.P1), b = map(FRuler.P2);
    QPainterPath path;
    const auto cross = [&path](QPointF c, int r) {
        path.moveTo(c.x() - r, c.y());
        path.lineTo(c.x() + r, c.y());
        path.moveTo(c.x(), c.y() - r);
        path.lineTo(c.x(), c.y() + r);
    };
    cross(a, 5);
    if (FRuler.P1 != FRuler.P2) {
        cross(b, 3);
        path.moveTo(a);
        path.lineTo(b);
    }
    InvertStroke(buffer, path);
}
