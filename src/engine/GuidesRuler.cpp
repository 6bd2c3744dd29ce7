// Guides and the ruler: guides that moved objects snap to, the measuring segment drawn,
// picked up and moved by the ruler tool (measured by the window through the document's
// OnRulerChanged), picking either under the pointer and painting both on the control layer.
#include "engine/GuidesRuler.h"

#include "engine/ImageDraw.h"
#include "engine/InvertingPen.h"
#include "shapes/RowCells.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Guide colour, written straight into the view buffer.
constexpr TColor32 kGuideColor = 0xFF4A84FFu;

// Ruler points read from a file stay within this distance of the picture.
constexpr int kMaxRulerCoordinate = 1 << 24;

// This is a linear scan over the guide positions. CreateGuides relies on it to keep duplicate
// positions out of a row.
bool Holds(const TRow& guides, int position)
{
    for (int i = 0; i < guides.ItemCount(); ++i)
        if (CellInt(guides, i) == position) return true;
    return false;
}

} // namespace

void TGuidesRuler::CreateGuides(int X, int Y, bool IsHorzGuides)
{
    // A horizontal guide is stored as a Y value and a vertical guide as an X value. A position
    // already present returns before the document is marked changed.
    TRow& guides = IsHorzGuides ? *FHorzRow : *FVertRow;
    const int position = IsHorzGuides ? Y : X;
    if (Holds(guides, position)) return;
    guides.AddItem(position);
    FDocument.SetChanged(false);
}

void TGuidesRuler::SetGuidesPosition(int X, int Y)
{
    // The horizontal index wins when both indexes are set. The range checks guard against rows
    // that have shrunk since Pick stored the index.
    if (FHorzIndex >= 0 && FHorzIndex < FHorzRow->ItemCount())
        SetCellInt(*FHorzRow, FHorzIndex, Y);
    else if (FVertIndex >= 0 && FVertIndex < FVertRow->ItemCount())
        SetCellInt(*FVertRow, FVertIndex, X);
    else
        return;
    FDocument.SetChanged(false);
    FDocument.ControlsChanged();
}

void TGuidesRuler::ClearGuides()
{
    FHorzRow->Clear();
    FVertRow->Clear();
    FHorzIndex = FVertIndex = -1;
    FDocument.SetChanged(false);
    FDocument.ControlsChanged();
}

TCursor TGuidesRuler::Pick(int XA, int YA)
{
    // These lambdas map picture coordinates to view coordinates the same way the painting code
    // does. For example, at scale 2 with offset 10, a guide at 5 lands on view row 20.
    const auto screenX = [this](int x) {
        return RoundHalfEven(x * double(FDocument.Scale())) + FDocument.OffsetHorz();
    };
    const auto screenY = [this](int y) {
        return RoundHalfEven(y * double(FDocument.Scale())) + FDocument.OffsetVert();
    };
    // PickMode is reset on every call, so a drag that starts away from the ruler moves neither
    // point in SetRulerPosition.
    FRuler.PickMode = -1;
    // The ruler is tested before the guides and is tested even when the guides are locked.
    if (FRuler.Enabled) {
        const TPoint a{screenX(FRuler.P1.X), screenY(FRuler.P1.Y)};
        const TPoint b{screenX(FRuler.P2.X), screenY(FRuler.P2.Y)};
        const TPoint p{XA, YA};
        if (SegmentDistance(a, b, p) < 10) {
            // Within 10 view pixels of the segment, an end point takes precedence over the middle,
            // and P1 is checked before P2.
            FRuler.PickMode = PointDistance(p, a) < 10 ? 1 : PointDistance(p, b) < 10 ? 2 : 0;
            return crRulerPick;
        }
    }
    if (FLock) return crDrawDefault;
    FHorzIndex = FVertIndex = -1;
    for (int i = 0; i < FHorzRow->ItemCount(); ++i)
        if (screenY(CellInt(*FHorzRow, i)) == YA) {
            FHorzIndex = i;
            return crVSplit;
        }
    for (int i = 0; i < FVertRow->ItemCount(); ++i)
        if (screenX(CellInt(*FVertRow, i)) == XA) {
            FVertIndex = i;
            return crHSplit;
        }
    return crDrawDefault;
}

void TGuidesRuler::PaintGuides(TBitmap32& buffer) const
{
    for (int i = 0; i < FHorzRow->ItemCount(); ++i) {
        const int y = RoundHalfEven(CellInt(*FHorzRow, i) * double(FDocument.Scale())) +
                      FDocument.OffsetVert();
        // Guides outside the buffer are skipped. Pixels are written directly over whatever is
        // there, without blending.
        if (y < 0 || y >= buffer.Height()) continue;
        std::fill(buffer.ScanLine(y), buffer.ScanLine(y) + buffer.Width(), kGuideColor);
    }
    for (int i = 0; i < FVertRow->ItemCount(); ++i) {
        const int x = RoundHalfEven(CellInt(*FVertRow, i) * double(FDocument.Scale())) +
                      FDocument.OffsetHorz();
        if (x < 0 || x >= buffer.Width()) continue;
        for (int y = 0; y < buffer.Height(); ++y)
            buffer.ScanLine(y)[x] = kGuideColor;
    }
}

void TGuidesRuler::CreateRuler(int X, int Y, int X2, int Y2)
{
    FRuler.P1 = TPoint{X, Y};
    FRuler.P2 = TPoint{X2, Y2};
    FRuler.Enabled = true;
    FDocument.SetChanged(false);
    RulerChanged();
}

void TGuidesRuler::BackupRulerPosition()
{
    // BackupRulerPosition must be called when a drag begins, because SetRulerPosition offsets the
    // points from these copies.
    FRuler.P1_B = FRuler.P1;
    FRuler.P2_B = FRuler.P2;
}

void TGuidesRuler::SetRulerPosition(int X, int Y, int X2, int Y2)
{
    // Measured from where the drag began, so mouse moves never accumulate rounding.
    const int dx = X2 - X, dy = Y2 - Y;
    const int mode = FRuler.PickMode;
    // For example, with P1_B at (10,10) and a drag from (0,0) to (3,-2) in mode 1, P1 becomes
    // (13,8) and P2 stays where it is.
    if (mode == 0 || mode == 1) FRuler.P1 = TPoint{FRuler.P1_B.X + dx, FRuler.P1_B.Y + dy};
    if (mode == 0 || mode == 2) FRuler.P2 = TPoint{FRuler.P2_B.X + dx, FRuler.P2_B.Y + dy};
    FDocument.SetChanged(false);
    RulerChanged();
}

void TGuidesRuler::RulerChanged()
{
    // The whole control layer is marked for repaint, then the listener receives the points in
    // picture pixels.
    FDocument.ControlsChanged();
    if (FDocument.OnRulerChanged)
        FDocument.OnRulerChanged(&FDocument, FRuler.P1.X, FRuler.P1.Y, FRuler.P2.X, FRuler.P2.Y);
}

void TGuidesRuler::ClearRuler()
{
    FRuler.Enabled = false;
    FRuler.PickMode = -1;
    FDocument.SetChanged(false);
    RulerChanged();
}

double TGuidesRuler::RulerLength(TPoint P1, TPoint P2)
{
    // The difference is computed in double, so widely separated points cannot overflow an int. For
    // example, (0,0) to (3,4) gives 5.
    return std::hypot(double(P2.X) - P1.X, double(P2.Y) - P1.Y);
}

double TGuidesRuler::RulerAngle(TPoint P1, TPoint P2)
{
    // A ruler without length counts as pointing straight down.
    if (P1 == P2) return -90;
    // The y axis points down: a segment rising to the right has a positive angle.
    return std::atan2(double(P1.Y) - P2.Y, double(P2.X) - P1.X) * 180.0 / M_PI;
}

QString TGuidesRuler::RulerCellText() const
{
    if (!FRuler.Enabled) return QString();
    // Negative coordinates keep their minus sign, so P1 (3,4) and P2 (-5,6) become "-1.3.4.-5.6",
    // which splits back into five parts.
    return QStringList{QStringLiteral("-1"), QString::number(FRuler.P1.X),
                       QString::number(FRuler.P1.Y), QString::number(FRuler.P2.X),
                       QString::number(FRuler.P2.Y)}
        .join(u'.');
}

void TGuidesRuler::ReadRuler(const QString& cellText)
{
    // The ruler is reset first, so any malformed text leaves the ruler off with its defaults.
    FRuler = TRulerState{};
    const QStringList parts = cellText.split(u'.');
    if (parts.size() != 5 || parts[0] != QLatin1String("-1")) return;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Each value is kept within plus or minus 2^24 picture pixels.
        v[i] = std::clamp(parts[i + 1].toInt(&ok), -kMaxRulerCoordinate, kMaxRulerCoordinate);
        if (!ok) return;
    }
    FRuler.P1 = TPoint{v[0], v[1]};
    FRuler.P2 = TPoint{v[2], v[3]};
    FRuler.Enabled = true;
}

void TGuidesRuler::ReadGuides(const TRow& props, int horzCell, int vertCell)
{
    for (const auto& [cell, row] :
         {std::pair{horzCell, FHorzRow.get()}, std::pair{vertCell, FVertRow.get()}}) {
        // Entries that do not parse as integers are skipped. Duplicate positions are not filtered
        // out here.
        row->Clear();
        for (const QString& position : CellText(props, cell).split(u'.', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int value = position.toInt(&ok);
            if (ok) row->AddItem(value);
        }
    }
}

void TGuidesRuler::Paint(TBitmap32& buffer) const
{
    // The ruler is painted after the guides, so it is drawn over them.
    PaintGuides(buffer);
    PaintRuler(buffer);
}

void TGuidesRuler::PaintRuler(TBitmap32& buffer) const
{
    if (!FRuler.Enabled) return;
    // Zoomed in, the points sit in the middle of their pixels.
    const double scale = FDocument.Scale();
    // half uses round-half-even, so scale 3 gives 2, scale 4 gives 2, and any scale of 1 or less
    // gives 0.
    const int half = scale > 1 ? RoundHalfEven(scale / 2.0) : 0;
    const auto map = [&](TPoint p) {
        return QPointF(
            RoundHalfEven(p.X * double(FDocument.Scale())) + FDocument.OffsetHorz() + half,
            RoundHalfEven(p.Y * double(FDocument.Scale())) + FDocument.OffsetVert() + half);
    };
    const QPointF a = map(FRuler.P1), b = map(FRuler.P2);
    QPainterPath path;
    const auto cross = [&path](QPointF c, int r) {
        path.moveTo(c.x() - r, c.y());
        path.lineTo(c.x() + r, c.y());
        path.moveTo(c.x(), c.y() - r);
        path.lineTo(c.x(), c.y() + r);
    };
    // The start point gets a cross of radius 5 and the end point a cross of radius 3. The segment
    // is added only when the two points differ, so a zero-length ruler shows a single cross.
    cross(a, 5);
    if (FRuler.P1 != FRuler.P2) {
        cross(b, 3);
        path.moveTo(a);
        path.lineTo(b);
    }
    InvertStroke(buffer, path);
}
