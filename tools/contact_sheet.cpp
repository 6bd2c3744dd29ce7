// contact_sheet: draws every object style into one PNG, so a developer can look over the
// drawing code at a glance. Rows are variants (filled and outlined, outline only with a
// dash style, thick outline, rotated, half opaque, style thumbnails), columns the styles.
//   contact_sheet [output.png]
#include "kit/Bitmap32.h"
#include "shapes/ImageRectangle.h"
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
constexpr int kStyles = 12;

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

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString output =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("contact_sheet.png");
    const std::vector<TVariant> variants = Variants();
    const int rows = int(variants.size()) + 1;
    TBitmap32 sheet(kStyles * kCell + 140, rows * (kCell + kLabel) + kLabel, 0);
    Chequer(sheet);

    for (int style = 0; style < kStyles; ++style)
        Label(sheet, 140 + style * kCell + 4, 0, QStringLiteral("style %1").arg(style));
    for (std::size_t row = 0; row < variants.size(); ++row) {
        const int top = kLabel + int(row) * (kCell + kLabel);
        Label(sheet, 4, top + kCell / 2 - kLabel / 2, QString::fromLatin1(variants[row].Name));
        for (int style = 0; style < kStyles; ++style) {
            const int left = 140 + style * kCell;
            TImgRectangle shape(nullptr, 0, &sheet);
            shape.SetSRect({left + 15, top + 25, left + kCell - 15, top + kCell - 20});
            shape.SetStyleId(style);
            shape.SetColor(0x800000);     // navy outline
            shape.SetFillColor(0x3399FF); // orange fill
            shape.SetOutWidth(1);
            shape.InitPoints(false);
            shape.CalcPoints(false);
            variants[row].Setup(shape);
            shape.Draw(nullptr);
        }
    }
    // Style thumbnails as the style strip shows them: hover and current frames.
    const int top = kLabel + int(variants.size()) * (kCell + kLabel);
    Label(sheet, 4, top + kCell / 2 - kLabel / 2, QStringLiteral("thumbnails"));
    for (int style = 0; style < kStyles; ++style) {
        TBitmap32 thumb(64, 48, 0);
        TImgRectangle shape(nullptr, 0, &thumb);
        shape.SetSRect({8, 8, 56, 40});
        shape.SetStyleId(style);
        shape.SetIsFill(true);
        shape.SetFillColor(0xFFCC99);
        shape.SetSelectMode(style % 3);
        shape.InitPoints(true);
        shape.CalcPoints(false);
        shape.StartDraw(0xFFFFFF);
        thumb.DrawTo(sheet, 140 + style * kCell + 28, top + 36);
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
