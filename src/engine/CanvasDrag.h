#pragma once
// The canvas handles of a document: eight squares around the picture on the control layer,
// picked under the pointer and dragged to grow or shrink the canvas on their sides. While a
// handle is dragged the new canvas shows as a frame with its size; the release extends the
// document's canvas by the drag.
#include "engine/PointerState.h"
#include "kit/Bitmap32.h"
#include "shapes/EngineTypes.h"
#include "shapes/Geometry.h"

#include <array>

class TImageDraw;

class TCanvasDrag {
public:
    explicit TCanvasDrag(TImageDraw& document) : FDocument(document) {}

    // The handle picked by the last GetShapeCursor (1..8; 0 none) and the handles' view
    // rectangles as last painted (index 1..8; 0 unused).
    int CanvasCtrIndex() const { return FCtrIndex; }
    const std::array<TRect, 9>& CanvasCtrRect() const { return FCtrRect; }
    // A drag of the picked handle by viewDrag view pixels and pictureDrag picture pixels: the
    // new canvas shows as a frame with its size.
    void DragCanvasHandle(const TPointerState& pointer, TPoint viewDrag, TPoint pictureDrag);
    // Ends the drag: the canvas grows or shrinks by the last pictureDrag. False when it stays.
    bool ExtendCanvasByHandle();
    // Forgets the drag (after ExtendCanvasByHandle, or to drop it).
    void EndCanvasDrag();

    // Forgets the picked handle; Pick then picks the handle under a view point (its cursor,
    // crDrawDefault when none).
    void ForgetPick() { FCtrIndex = 0; }
    TCursor Pick(int XA, int YA);
    // Paints the handles and, while one is dragged, the new canvas on the control layer.
    void Paint(TBitmap32& buffer);

private:
    void PaintHandles(TBitmap32& buffer);
    void PaintResizeFeedback(TBitmap32& buffer) const;

    TImageDraw& FDocument;
    std::array<TRect, 9> FCtrRect{};
    int FCtrIndex = 0;
    // The drag in view pixels (the frame) and in picture pixels (the new size).
    int FCtrDx = 0;
    int FCtrDy = 0;
    int FDx = 0;
    int FDy = 0;
};
