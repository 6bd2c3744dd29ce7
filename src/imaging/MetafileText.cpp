// Text output of the metafile device context, and the code pages of font character sets.
#include "imaging/MetafileCanvas.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringDecoder>

#include <cmath>
#include <numbers>

namespace metafile {

namespace {

// Fonts need a GUI application; without one (a command-line tool) text is left out.
bool FontsAvailable()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

const char* CodePageOfCharSet(int charSet)
{
    switch (charSet) {
    case 128:
        return "Shift_JIS";
    case 129:
        return "EUC-KR";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    case 2: // symbol fonts map their bytes one to one
        return "ISO-8859-1";
    default:
        return "windows-1252";
    }
}

// The output's pixels per logical unit along a logical direction.
double ScaleAlong(const QTransform& t, QPointF direction)
{
    const QPointF d = t.map(direction) - t.map(QPointF(0, 0));
    return std::hypot(d.x(), d.y());
}

QFont MakeFont(const TGdiFont& f, double pixels)
{
    QFont font;
    if (!f.Face.isEmpty()) font.setFamily(f.Face);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(QFont::Weight(std::clamp(f.Weight == 0 ? 400 : f.Weight, 100, 900)));
    font.setItalic(f.Italic);
    font.setUnderline(f.Underline);
    font.setStrikeOut(f.StrikeOut);
    return font;
}

} // namespace

QString DecodeCharSetText(const char* bytes, std::size_t size, int charSet)
{
    QStringDecoder decoder(CodePageOfCharSet(charSet));
    const QByteArrayView view(bytes, qsizetype(size));
    if (!decoder.isValid()) return QString::fromLatin1(view);
    return decoder.decode(view);
}

void TMetafileCanvas::Text(QPointF reference, const QString& text, const std::vector<double>& dx,
                           int options, const QRectF& box)
{
    if (FInPath) return; // text does not become part of a path here
    if ((options & 2) && !box.isEmpty()) {
        TGdiBrush background;
        background.Color = FState.BkColor;
        QPainterPath area;
        area.addRect(box.normalized());
        if (Drawable(area.controlPointRect())) FillWith(area, background);
    }
    const bool updateCp = FState.TextAlign & taUpdateCp;
    const QPointF at = updateCp ? FState.Position : reference;
    if (text.isEmpty() || !FontsAvailable() || !Drawable(QRectF(at, QSizeF(0, 0)))) return;

    const TGdiFont& f = FState.Font;
    const double scaleY = ScaleAlong(FTransform, QPointF(0, 1));
    const double scaleX = ScaleAlong(FTransform, QPointF(1, 0));
    // A positive height is the whole cell, ascent and descent; the em is about 7/8 of it.
    double pixels = f.Height == 0 ? 12 * std::sqrt(std::abs(FPlacement.determinant()))
                                  : std::abs(f.Height) * scaleY * (f.Height > 0 ? 0.875 : 1.0);
    if (!(pixels >= 0.5)) return;
    pixels = std::min(pixels, 4096.0);
    const QFont font = MakeFont(f, pixels);
    const QFontMetricsF metrics(font);

    // Text runs along the escapement, counter-clockwise on the output; a world transform
    // turns it with the drawing.
    const double angle = f.Escapement / 10.0 * std::numbers::pi / 180;
    QPointF dir(std::cos(angle), -std::sin(angle));
    if (!FState.World.isIdentity()) {
        const QPointF mapped = FTransform.map(dir) - FTransform.map(QPointF(0, 0));
        const double length = std::hypot(mapped.x(), mapped.y());
        if (length > 0) dir = mapped / length;
    }
    const QPointF origin = FTransform.map(at);
    const QTransform textSpace(dir.x(), dir.y(), -dir.y(), dir.x(), origin.x(), origin.y());

    const bool spaced = dx.size() >= std::size_t(text.size());
    double width = 0;
    if (spaced)
        for (qsizetype i = 0; i < text.size(); ++i)
            width += dx[std::size_t(i)] * scaleX;
    else
        width = metrics.horizontalAdvance(text);
    if (!std::isfinite(width) || std::abs(width) > 1e7) return;
    const int horz = FState.TextAlign & taHorzMask, vert = FState.TextAlign & taVertMask;
    const double x0 = horz == taCenter ? -width / 2 : horz == taRight ? -width : 0;
    const double y0 = vert == taBaseline ? 0
                      : vert == taBottom ? -metrics.descent()
                                         : metrics.ascent();

    PrepareClip();
    FPainter.save();
    if (options & 4) {
        FPainter.resetTransform();
        FPainter.setClipRect(FTransform.mapRect(box.normalized()), Qt::IntersectClip);
    }
    FPainter.setTransform(textSpace);
    if (FState.BkMode == bkOpaque)
        FPainter.fillRect(QRectF(x0, y0 - metrics.ascent(), width, metrics.height()),
                          QColor::fromRgba(FState.BkColor));
    FPainter.setFont(font);
    FPainter.setPen(QColor::fromRgba(FState.TextColor));
    if (spaced) {
        // Characters placed off the picture are not drawn at all: a long string of large
        // letters costs only what shows.
        const QRectF visible = textSpace.inverted()
                                   .mapRect(QRectF(FOutputBounds))
                                   .adjusted(-2 * pixels, -2 * pixels, 2 * pixels, 2 * pixels);
        double x = x0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is one character drawn at the first unit's place.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            if (visible.contains(QPointF(x, y0)))
                FPainter.drawText(QPointF(x, y0), text.mid(i, pair ? 2 : 1));
            x += dx[std::size_t(i)] * scaleX;
            if (pair) x += dx[std::size_t(++i)] * scaleX;
        }
    } else {
        FPainter.drawText(QPointF(x0, y0), text);
    }
    FPainter.restore();
    if (updateCp)
        FState.Position = FTransform.inverted().map(textSpace.map(QPointF(x0 + width, 0)));
}

} // namespace metafile
