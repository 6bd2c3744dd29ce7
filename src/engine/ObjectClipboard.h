#pragma once
// The clipboard of copied objects and the copy of selected pixels. There is one of each in
// the program, shared by every open picture, so objects copied in one picture paste into
// another.
#include "kit/Bitmap32.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

struct TCopiedObject {
    // The object's row text (cells joined by ",", as stored).
    QString RowText;
    int Left = 0;
    int Top = 0;
    // A picture object's picture.
    std::shared_ptr<const TBitmap32> Picture;
};

struct TObjectClipboard {
    std::vector<TCopiedObject> Objects;
    // Pixels copied from a selection; empty when none.
    std::shared_ptr<const TBitmap32> RasterCopy;

    static TObjectClipboard& Instance();
};

// The bitmap over opaque white, as other programs expect a copied picture.
QImage ImageOverWhite(const TBitmap32& bitmap);
// The picture on the system clipboard; empty when it holds none (or there is no GUI).
TBitmap32 SystemClipboardPicture();
