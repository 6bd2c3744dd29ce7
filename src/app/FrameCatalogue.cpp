#include "app/FrameCatalogue.h"

#include "engine/ResourceLibraries.h"
#include "imaging/ImageLoad.h"
#include "imaging/SharpenFilters.h"
#include "shapes/RowCells.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

struct TRing {
    bool On = false;
    const char* Pattern = nullptr; // pattern library name; null for a solid ring
    TColor Color = 0;
    int Margin = 0;
    int Bevel = 0; // bevel width; 0 for none
};

// Outer, middle, inner ring of each layered frame.
struct TLayered {
    TRing Outer, Middle, Inner;
};

const TLayered kLayered[kLayeredFrameCount] = {
    // Wood with a dark bevelled lip and a cream mat.
    {{true, "wood.jpg", 0, 24}, {true, nullptr, 0x204060, 5, 3}, {true, nullptr, 0xE0F0F8, 10}},
    // Marble with a white bevelled mat.
    {{true, "marble.jpg", 0, 30}, {true, nullptr, 0xF0F0F0, 10, 4}, {}},
    // A gallery mat: black bevelled edge, wide white mat, a grey line at the picture.
    {{true, nullptr, 0x181818, 12, 6}, {true, nullptr, 0xF4F4F4, 36}, {true, nullptr, 0x808080, 2}},
};

const TBitmap32* PatternPicture(const TDataTable* patterns, const char* name)
{
    for (int i = 0; patterns && i < patterns->ItemCount(); ++i) {
        const TRow* row = patterns->Items(i);
        if (CellText(*row, LibraryCellName) == QLatin1String(name)) return RowPicture(row);
    }
    return nullptr;
}

void SetRing(TRow& row, const TRing& ring, const TDataTable* patterns)
{
    const TBitmap32* pattern = ring.Pattern ? PatternPicture(patterns, ring.Pattern) : nullptr;
    SetCellBool(row, 0, ring.On && (!ring.Pattern || pattern));
    SetCellBool(row, FrameCellSolid, !ring.Pattern);
    SetCellInt(row, 2, int(ring.Color));
    SetCellBool(row, 3, false);
    SetCellBool(row, 5, ring.Bevel > 0);
    SetCellInt(row, 6, ring.Bevel);
    for (int cell = 10; cell <= 13; ++cell)
        SetCellInt(row, cell, ring.Margin);
    row.SetData(const_cast<TBitmap32*>(pattern));
}

} // namespace

std::unique_ptr<TDataTable> LayeredFrameTable(int index, const TDataTable* patterns)
{
    auto table = std::make_unique<TDataTable>();
    if (index < 0 || index >= kLayeredFrameCount) return table;
    const TLayered& frame = kLayered[index];
    for (const TRing* ring : {&frame.Inner, &frame.Middle, &frame.Outer})
        SetRing(*table->AddItem(QStringList(14, QString())), *ring, patterns);
    return table;
}

TBitmap32 FrameMask(int index)
{
    constexpr int w = 400, h = 300;
    QImage mask(w, h, QImage::Format_ARGB32);
    mask.fill(Qt::black);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (index == 0) {
        // A soft oval: white inside, fading to black towards the corners.
        QRadialGradient g(QPointF(w / 2.0, h / 2.0), w / 2.0);
        g.setColorAt(0, Qt::white);
        g.setColorAt(0.75, Qt::white);
        g.setColorAt(1, Qt::black);
        painter.setBrush(g);
        painter.scale(1.0, double(h) / w);
        painter.drawEllipse(QPointF(w / 2.0, w / 2.0), w / 2.0, w / 2.0);
    } else if (index == 1) {
        // A rounded window with a soft edge.
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(24, 24, w - 48, h - 48), 40, 40);
    } else {
        // A torn paper edge: each side wanders in and out.
        QPainterPath edge;
        const int steps = 80;
        auto wander = [](int i, int side) {
            return 14 + 8 * std::sin(i * 1.7 + side) + 5 * std::sin(i * 4.3 + 2 * side);
        };
        edge.moveTo(0, wander(0, 0));
        for (int i = 1; i <= steps; ++i)
            edge.lineTo(w * i / double(steps), wander(i, 0));
        for (int i = 0; i <= steps; ++i)
            edge.lineTo(w - wander(i, 1), h * i / double(steps));
        for (int i = steps; i >= 0; --i)
            edge.lineTo(w * i / double(steps), h - wander(i, 2));
        for (int i = steps; i >= 0; --i)
            edge.lineTo(wander(i, 3), h * i / double(steps));
        edge.closeSubpath();
        painter.setBrush(Qt::white);
        painter.drawPath(edge);
    }
    painter.end();
    bool transparent = false;
    int bitDepth = 0;
    TBitmap32 out = std::move(*GPBitmapToBitmap32(std::move(mask), transparent, bitDepth));
    if (index == 1) BlurBitmap(out, 8);
    return out;
}
