#pragma once
// Writing the open document's picture: the composed view (working raster, watermark and
// objects) over the canvas colour, or with its alpha kept for a transparent canvas where the
// format holds alpha, in the format asked for. The edit-data sidecar is not written here.
#include "imaging/ImageFormat.h"

#include <QString>

class TImageDraw;

struct TPictureSaveOptions {
    TImageFormat Format = ifUnknown;
    int JpegQualityKind = 9; // 1..10, encoder quality kind x 10
    int BmpBits = 24;
};

// The save kind SaveBitmap32ToFile takes for these options and canvas.
int PictureSaveKind(const TPictureSaveOptions& options, bool canvasTransparent);
// True when a file of that format and save kind holds alpha (a GIF as its transparent
// index); pictures saved otherwise are flattened onto the canvas colour first.
bool SaveKindKeepsAlpha(TImageFormat format, int kind);

// Writes the picture; false (with a reason in *error) when nothing was written.
bool SaveDocumentPicture(TImageDraw& engine, const QString& path,
                         const TPictureSaveOptions& options, QString* error = nullptr);
