// contact_sheet: draws every style of every kind of object into one PNG, so a developer can
// look over the drawing code at a glance. Each kind is a block of rows: variants (filled and
// outlined, outline only with a dash style, thick outline, rotated, half opaque, style
// thumbnails); columns are the kind's styles.
//   contact_sheet [output.png]
#include "datatable/Row.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ShapeKinds.h"
#include "kit/Bitmap32.h"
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
    TBitmap32 sheet(columns * kCell + kLeft, kinds * kindHeight, 0);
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

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || !sheet.AsQImage().save(&file, "PNG") ||
        !file.commit()) {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", qPrintable(output));
        return 1;
    }
    QTextStream(stdout) << "wrote " << output << "\n";
    return 0;
}
