#include "engine/ObjectClipboard.h"

#include "kit/Blend.h"

#include <algorithm>

TObjectClipboard& TObjectClipboard::Instance()
{
    static TObjectClipboard clipboard;
    return clipboard;
}

QImage ImageOverWhite(const TBitmap32& bitmap)
{
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<TColor32*>(image.scanLine(y));
        std::fill(line, line + bitmap.Width(), 0xFFFFFFFFu);
        BlendLine(bitmap.ScanLine(y), line, bitmap.Width());
    }
    return image;
}
