/*
 * Turns save options into the kind number SaveBitmap32ToFile takes. It then writes the engine's
 * composed picture, either with its alpha or flattened onto an opaque canvas-colour background.
 */
#include "app/DocumentSave.h"

#include "engine/ImageDraw.h"
#include "imaging/ImageSave.h"
#include "kit/Blend.h"

#include <new>

int PictureSaveKind(const TPictureSaveOptions& options, bool canvasTransparent)
{
    switch (options.Format) {
    case ifBmp:
        return options.BmpBits;
    case ifPng:
        // -1 asks for a PNG with alpha for a transparent canvas, 0 for an opaque one.
        return canvasTransparent ? -1 : 0;
    case ifJpg:
        return options.JpegQualityKind;
    default:
        return 0;
    }
}

bool SaveKindKeepsAlpha(TImageFormat format, int kind)
{
    return (format == ifPng && kind == -1) || (format == ifBmp && kind == 32) || format == ifGif;
}

bool SaveDocumentPicture(TImageDraw& engine, const QString& path,
                         const TPictureSaveOptions& options, QString* error)
{
    try {
        // Draw refreshes the composed bitmap before it is read.
        engine.Draw();
        const TBitmap32& composed = *engine.Bitmap();
        if (composed.Empty()) {
            if (error) *error = QStringLiteral("the picture is empty");
            return false;
        }
        const int kind = PictureSaveKind(options, engine.CanvasTransparent());
        if (engine.CanvasTransparent() && SaveKindKeepsAlpha(options.Format, kind))
            return SaveBitmap32ToFile(composed, path, options.Format, kind, error);
        // The canvas colour (white for a transparent canvas) shows through transparent
        // pixels of a picture whose file keeps no alpha.
        TBitmap32 flat(composed.Width(), composed.Height(), engine.CanvasColor() | 0xFF000000u);
        // Each composed row is blended onto the matching row of the opaque background.
        for (int y = 0; y < flat.Height(); ++y)
            BlendLine(composed.ScanLine(y), flat.ScanLine(y), flat.Width());
        return SaveBitmap32ToFile(flat, path, options.Format, kind, error);
    } catch (const std::bad_alloc&) {
        if (error) *error = QStringLiteral("not enough memory");
        return false;
    }
}
