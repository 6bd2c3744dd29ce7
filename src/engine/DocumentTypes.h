#pragma once
// The value types of an open document that travel between the engine and its callers: where a
// document comes from, the watermark's settings, what became of its sidecar, what saving did,
// what changed on disk and what changed on the view.
#include "kit/ViewModel.h"
#include "shapes/EngineTypes.h"
#include "shapes/Geometry.h"

#include <QByteArray>
#include <QString>

class TDataTable;
class TRow;

// Where a new engine takes its document from; the first source that applies wins: a picture
// file (ImageFile exists; Picture is its decoded bitmap), the clipboard bitmap
// (FromClipboard), else a blank Width x Height canvas.
struct TImageDrawSource {
    TImgView32* Owner = nullptr;
    const TBitmap32* ClipboardBitmap = nullptr;
    const TBitmap32* Picture = nullptr;
    // A decoded picture the engine takes over (left empty): saves copying a large picture.
    TBitmap32* PictureToAdopt = nullptr;
    TDataTable* PropDT = nullptr;
    TDataTable* StyleDT = nullptr;
    const TBitmap32* CanvasPattern = nullptr;
    const TRow* WatermarkRow = nullptr;
    QString ImageFile;
    int LanguageIndex = 0;
    bool FromClipboard = false;
    int Width = 0;
    int Height = 0;
    TColor Color = 0xFFFFFF;
    bool Transparent = false;
    // Colour depth of the picture; -1 takes it from property cell 5.
    int Bpp = -1;
    // A document kept in memory (SaveToStream); when set the document is read from it.
    const QByteArray* Document = nullptr;
    // Apply the picture's sidecar even when the picture changed since it was written.
    bool ApplyStaleSidecar = false;
};

// What became of the picture's sidecar when the document was opened.
enum class TSidecarState {
    None,     // no sidecar: a new document
    Applied,  // read and applied
    Stale,    // the picture changed since the sidecar was written: not applied, kept
    Damaged,  // could not be read: not applied, kept as it is
    Newer,    // written by a newer version: not applied, never overwritten
    TooLarge, // its picture objects exceed a document's pixel budget: not applied, kept
    // written by a save that was cut short before the picture replaced the previous one: not
    // applied unless asked (ApplyStaleSidecar), which rebuilds the picture from it
    Interrupted,
};

// Where and how the watermark is stamped; the picture comes from a file or a bitmap.
struct TWatermarkSettings {
    // 0: one stamp at Location; otherwise tiled over the picture.
    int LocationType = 0;
    // 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre.
    int Location = 0;
    // One stamp: horizontal and vertical margin, percent of the picture's width and height.
    int ED1 = 0;
    int ED2 = 0;
    // Tiled: horizontal and vertical spacing between stamps, pixels (may be negative).
    int SD1 = 0;
    int SD2 = 0;
    int WMAngle = 0;
    int WMOpacity = 255;
    // Pixels of colour WMTC (alpha ignored) become transparent.
    bool WMUseTC = false;
    TColor WMTC = 0;
};

// Which of a document's files another program wrote (or removed) since the document read or
// last wrote them.
struct TDiskChanges {
    bool Picture = false;
    bool Sidecar = false;
    bool Any() const { return Picture || Sidecar; }
};

// What the view must repaint since the window last asked: the part of the composed picture
// that changed (picture pixels) and the part of the control layer that changed (view pixels).
struct TViewChanges {
    TRect Picture;
    TRect Controls;
    bool Empty() const { return Picture.IsEmpty() && Controls.IsEmpty(); }
};

// What Save did; Written false with a reason when the picture was not written.
struct TSaveResult {
    bool Written = false;
    bool SidecarWritten = false;
    QString Error;
};
