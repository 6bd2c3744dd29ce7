/*
 * Keeps the single object clipboard shared across pictures and converts pictures to and from the
 * system clipboard. Conversions go through ARGB32, whose rows are copied straight to and from
 * TColor32 rows.
 */
#include "engine/ObjectClipboard.h"

#include "kit/Blend.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>

TObjectClipboard& TObjectClipboard::Instance()
{
    // The one instance is built on the first call.
    static TObjectClipboard clipboard;
    return clipboard;
}

TBitmap32 SystemClipboardPicture()
{
    // Without a GUI application there is no clipboard to read.
    if (!qGuiApp) return TBitmap32();
    const QImage argb =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
    TBitmap32 bitmap(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const TColor32*>(argb.constScanLine(y));
        std::copy(line, line + argb.width(), bitmap.ScanLine(y));
    }
    return bitmap;
}

QImage ImageOverWhite(const TBitmap32& bitmap)
{
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<TColor32*>(image.scanLine(y));
        // Each row starts opaque white and the bitmap's row is blended onto it, so transparent
        // pixels come out white.
        std::fill(line, line + bitmap.Width(), 0xFFFFFFFFu);
        BlendLine(bitmap.ScanLine(y), line, bitmap.Width());
    }
    return image;
}
