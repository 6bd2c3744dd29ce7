// contact_sheet: draws every style of every kind of object into one PNG, so a developer can
// look over the drawing code at a glance. Each kind is a block of rows: variants (filled and
// outlined, outline only with a dash style, thick outline, rotated, half opaque, style
// thumbnails); columns are the kind's styles. A last row shows free shapes built node by node
// as the pen tool builds them: open and closed, smooth and corner nodes.
//   contact_sheet [output.png]
#include "datatable/Row.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ShapeKinds.h"
#include "kit/Bitmap32.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/VectorGraphics.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kCell = 120;
constexpr int kLabel = 18;
constexpr int kLeft = 140;

struct TVariant {
    const char* Name;
    std::function<void(TImgShape&)> Setup;
};

std::vector<TVariant> Variants()
{
    return {
        {"fill + outline",
         [](TImgShape& s) {
             s.SetIsFill(true);
             s.SetOutWidth(2);
         }},
        {"outline, dash styles",
         [](TImgShape& s) {
             s.SetIsFill(false);
             s.SetPenStyle(s.StyleId() % 5);
         }},
        {"thick outline",
         [](TImgShape& s) {
             s.SetIsFill(true);
             s.SetOutWidth(8);
             s.SetFillColor(0x80FFFF);
             s.SetKindProperty(QStringLiteral("ArrowType"), 1); // notched heads
         }},
        {"rotated 25",
         [](TImgShape& s) {
             s.SetIsFill(true);
             s.SetAngle(25);
         }},
        {"opacity 128",
         [](TImgShape& s) {
             s.SetIsFill(true);
             s.SetOutWidth(3);
             s.SetOpacity(128);
             s.SetKindProperty(QStringLiteral("ArrowType"), 2); // open heads
         }},
    };
}

void Label(TBitmap32& sheet, int x, int y, const QString& text)
{
    TGPGraphics g(sheet);
    g.SetTextRenderingHint(trAntiAlias);
    g.DrawString(text, TGPFont{QStringLiteral("Tahoma"), 12, 0}, QRectF(x, y, 400, kLabel),
                 TGPStringFormat{saNear, saCenter, false}, TGPBrush::Solid(0xFF000000u));
}

// A chequerboard behind the cells shows where objects are transparent.
void Chequer(TBitmap32& sheet)
{
    for (int y = 0; y < sheet.Height(); ++y)
        for (int x = 0; x < sheet.Width(); ++x)
            sheet.SetPixel(x, y, ((x / 8 + y / 8) & 1) ? 0xFFE8E8E8u : 0xFFFFFFFFu);
}

int StylesOf(const TShapeKind& kind) { return std::max(kind.StyleCount, 1); }

// An object of the kind dragged out over frame, as the user would create it.
std::unique_ptr<TImgShape> MakeShape(const TShapeKind& kind, TBitmap32& target, TRect frame,
                                     int style, bool thumbnail)
{
    std::unique_ptr<TImgShape> shape = kind.Create(nullptr, 0, kind.Type);
    shape->SetBitmap32(&target);
    // The tool's defaults and the style's own columns (a line's end and line type), as a
    // new object takes them.
    QStringList cells(kPropertyColumnOffset);
    cells += DefaultPropertyCells(kind.Type);
    const QStringList styleCells = DefaultStyleCells(kind.Type, style);
    for (int c = kFirstStyleColumn; c < int(styleCells.size()); ++c) {
        while (cells.size() <= c)
            cells.append(QString());
        if (!styleCells[c].isEmpty()) cells[c] = styleCells[c];
    }
    cells[24] = QString::number(style);
    TRow row;
    for (const QString& cell : cells)
        row.AddItem(cell);
    shape->ReadFromRow(row);
    shape->SetCreating(true);
    shape->DragCreate(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1, frame, false);
    shape->InitPoints(thumbnail);
    shape->CalcPoints(false);
    shape->SetCreating(false);
    return shape;
}

// A node of a free shape: where it is placed and where its handle is pulled out to (the
// node itself for a corner without handles).
struct TNode {
    TPoint At, Handle;
};

struct TFreeShapeSample {
    const char* Name;
    std::vector<TNode> Nodes;
    bool Closed, Filled;
    int PenStyle;
};

std::vector<TFreeShapeSample> FreeShapeSamples()
{
    return {
        {"open wave",
         {{{10, 60}, {10, 60}}, {{45, 40}, {60, 10}}, {{80, 40}, {95, 70}}},
         false,
         false,
         0},
        {"closed drop",
         {{{45, 5}, {45, 5}}, {{80, 55}, {80, 80}}, {{10, 55}, {10, 30}}},
         true,
         true,
         0},
        {"corners",
         {{{10, 10}, {10, 10}}, {{85, 20}, {85, 20}}, {{60, 75}, {60, 75}}, {{20, 60}, {20, 60}}},
         true,
         true,
         1},
        {"dashed loop",
         {{{15, 45}, {15, 45}}, {{45, 10}, {75, 10}}, {{80, 45}, {80, 75}}, {{45, 80}, {15, 80}}},
         true,
         false,
         2},
    };
}

// Builds the sample in a cell whose top-left is (left, top), node by node.
void DrawFreeShapeSample(TBitmap32& sheet, const TFreeShapeSample& sample, int left, int top)
{
    TImgFreeShape shape(nullptr, 0, &sheet);
    shape.SetCreating(true);
    for (const TNode& n : sample.Nodes) {
        shape.AddNewPoint(left + n.At.X, top + n.At.Y);
        if (n.Handle != n.At) shape.SetControlPoint(left + n.Handle.X, top + n.Handle.Y);
    }
    // The row that follows the pointer from the last node goes; a closed shape ends with a
    // press on its first node.
    if (sample.Closed) {
        shape.SetFinalPointAdding(true);
        shape.AddNewPoint(0, 0);
    }
    shape.CreateOver();
    shape.SetCreating(false);
    shape.CalcRect();
    shape.CalcPointsRatio();
    shape.SetColor(0x800000);
    shape.SetFillColor(0x3399FF);
    shape.SetOutWidth(2);
    shape.SetIsFill(sample.Filled);
    shape.SetPenStyle(sample.PenStyle);
    shape.Draw(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString output =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("contact_sheet.png");
    const std::vector<TVariant> variants = Variants();
    // A title row, the variants and the thumbnails.
    const int kindHeight = kLabel + (int(variants.size()) + 1) * (kCell + kLabel);
    int columns = 1;
    for (const TShapeKind& kind : ShapeKinds())
        columns = std::max(columns, StylesOf(kind));
    const int kinds = int(ShapeKinds().size());
    const std::vector<TFreeShapeSample> samples = FreeShapeSamples();
    columns = std::max(columns, int(samples.size()));
    TBitmap32 sheet(columns * kCell + kLeft, kinds * kindHeight + 2 * kLabel + kCell, 0);
    Chequer(sheet);

    int top = 0;
    for (const TShapeKind& kind : ShapeKinds()) {
        Label(sheet, 4, top, QString::fromLatin1(kind.Name));
        for (int style = 0; style < StylesOf(kind); ++style)
            Label(sheet, kLeft + style * kCell + 4, top, QStringLiteral("style %1").arg(style));
        top += kLabel;
        for (const TVariant& variant : variants) {
            Label(sheet, 4, top + kCell / 2 - kLabel / 2, QString::fromLatin1(variant.Name));
            for (int style = 0; style < StylesOf(kind); ++style) {
                const int left = kLeft + style * kCell;
                auto shape = MakeShape(kind, sheet,
                                       {left + 15, top + 25, left + kCell - 15, top + kCell - 20},
                                       style, false);
                shape->SetColor(0x800000);     // navy outline
                shape->SetFillColor(0x3399FF); // orange fill
                shape->SetOutWidth(1);
                // Text objects show Latin and Chinese glyphs side by side.
                shape->SetKindPropertyStr(QStringLiteral("Text"), QStringLiteral("Note 注释文字"));
                shape->SetKindProperty(QStringLiteral("FontSize"), 15);
                variant.Setup(*shape);
                shape->Draw(nullptr);
            }
            top += kCell + kLabel;
        }
        // Style thumbnails as the style strip shows them: hover and current frames.
        Label(sheet, 4, top + kCell / 2 - kLabel / 2, QStringLiteral("thumbnails"));
        for (int style = 0; style < StylesOf(kind); ++style) {
            TBitmap32 thumb(64, 48, 0);
            auto shape = MakeShape(kind, thumb, {8, 8, 56, 40}, style, true);
            shape->SetIsFill(true);
            shape->SetFillColor(0xFFCC99);
            shape->SetSelectMode(style % 3);
            shape->StartDraw(0xFFFFFF);
            thumb.DrawTo(sheet, kLeft + style * kCell + 28, top + 36);
        }
        top += kCell + kLabel;
    }

    Label(sheet, 4, top, QStringLiteral("free shapes, node by node"));
    top += kLabel;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int left = kLeft + int(i) * kCell;
        Label(sheet, left + 4, top, QString::fromLatin1(samples[i].Name));
        DrawFreeShapeSample(sheet, samples[i], left + 10, top + kLabel + 5);
    }

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || !sheet.AsQImage().save(&file, "PNG") ||
        !file.commit()) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", qPrintable(output));
        return 1;
    }
    QTextStream(stdout) << "wrote " << output << "\n";
    return 0;
}
