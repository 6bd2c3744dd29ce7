#pragma once
// TImageDraw: the editing engine of one open picture. It keeps the original picture, the
// working raster and the objects drawn over it (one row of the document table per object),
// composes them into the view's bitmap, and paints handles and tool feedback on a control
// layer above the view. It never shows anything itself: the window wires the events and
// feeds input.
//
// Map of the engine:
// - The document (this class, ImageDraw*.cpp): rasters, tables, objects, composition, undo,
//   events, opening and saving; its value types are in DocumentTypes.h.
// - Features handed out by the document, each with its own state: Guides() (GuidesRuler.h),
//   CanvasDrag() (CanvasDrag.h).
//   Paint tools, effect preview and frames, the magic brushes and pixel selections are still
//   members here, their state in PaintState.h and EffectDrawState.h.
// - One door in: every input entry point (ProcessBitmap, DrawShape, MoveShape(s),
//   LocateShape, GetShapeCursor, EffectDrawDo, GradientDo, CanvasDrag().DragCanvasHandle,
//   ...) takes the pointer's state (PointerState.h); nothing is set before a call.
// - One door out: whatever changes on the view is marked (the picture area recomposed, the
//   control layer area) and announced by OnViewChanged; the window takes the marks with
//   TakeViewChanges and turns them into repaints in one place.
//
// The view (TImgView32) must outlive the engine: the engine removes its control layer from
// the view when it is destroyed.
#include "datatable/DataTable.h"
#include "engine/CanvasDrag.h"
#include "engine/DocumentTypes.h"
#include "engine/EffectDrawState.h"
#include "engine/FileStamp.h"
#include "engine/GradientPaint.h"
#include "engine/GuidesRuler.h"
#include "engine/PaintState.h"
#include "engine/PointerState.h"
#include "engine/ShapeRasters.h"
#include "engine/UndoJournal.h"
#include "imaging/AdjustPipeline.h"
#include "imaging/ColorBalance.h"
#include "imaging/DrawnFrames.h"
#include "imaging/EffectRecipes.h"
#include "imaging/ImageFormat.h"
#include "kit/Bitmap32.h"
#include "kit/ViewModel.h"
#include "shapes/EngineTypes.h"
#include "shapes/Geometry.h"
#include "shapes/ImgShape.h"
#include "shapes/ShapeOwner.h"
#include "shapes/VectorGraphics.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TImgFreeShape;
class TImgSelection;

struct TSaveJob;
struct TSidecarPictures;

class TImageDraw : public TShapeOwner {
public:
    using TNotifyEvent = std::function<void(TImageDraw* sender)>;
    using TGodoDoneEvent =
        std::function<void(TImageDraw* sender, int v1, int v2, int v3, int v4, int v5, int v6,
                           int v7, bool b1, const QString& stateName)>;
    using TProcessingDoneEvent =
        std::function<void(TImageDraw* sender, TProcessingMode mode, bool boolData)>;
    using TRulerChangedEvent =
        std::function<void(TImageDraw* sender, int x1, int y1, int x2, int y2)>;

    explicit TImageDraw(const TImageDrawSource& source);
    ~TImageDraw() override;
    TImageDraw(const TImageDraw&) = delete;
    TImageDraw& operator=(const TImageDraw&) = delete;

    // ---- Composition
    // Sizes the view bitmap to the working raster, reads the canvas colour, refreshes
    // SrcBmpRect and the watermark layer. Call after anything that changes the picture size.
    void InitBitmap();
    // Recomposes the view bitmap: working raster, watermark, then every visible object.
    void Draw();
    // What changed on the view since the last call: the picture recomposed (the whole
    // picture after a full composition, which marks the whole control layer too) and the
    // control layer. Every change is marked here and announced by OnViewChanged; the window
    // turns them into repaints.
    TViewChanges TakeViewChanges();
    // Marks the whole control layer, or a part of it (view pixels), as changed.
    void ControlsChanged();
    void ControlsChanged(const TRect& viewArea);
    // Draws every visible object except crop frames and selections onto ABitmap.
    void DrawTo(TBitmap32& ABitmap);
    // Paints the control layer into the view's screen buffer (the layer's paint handler).
    void PaintControlLayer(TBitmap32& buffer);

    // ---- State
    void SetChanged(bool IsSaveUndo);
    void ShapeStateChanged() override;
    void SrcBmpToSrcBmp_A();
    void SrcBmpToOriBmp();

    // ---- Objects attached to rows
    // The object of a document row (null for a row of a kind without an object).
    static TImgShape* ShapeOfRow(const TRow* row);
    // Builds the object of every row from its cells (replacing any it had).
    void BuildShapesFromRows();
    // Brings every row up to date from its object (before saving, undo steps and copying).
    void WriteShapesToRows();

    // ---- Creating objects (ImageDrawCreateShape.cpp)
    // Starts dragging out a new object of the kind; kinds without objects do nothing.
    void CreateShape(TShapeType AType);
    // Picture points of the drag start and the pointer: shapes the new object while creating,
    // otherwise drags the current object's handle.
    void DrawShape(const TPointerState& pointer, int X1, int Y1, int X2, int Y2);
    // Ends creation; bInvalid discards the new object.
    void CreateShapeOver(bool bInvalid);
    // Ends a handle drag.
    void AdjustShapeOver();
    // Adds an object from the text of an object row; ABitmap is a picture object's picture.
    // Returns the object (null when the row's kind has no object).
    TImgShape* CreateShapeAuto(const QString& S, const TBitmap32* ABitmap, int OffsetX,
                               int OffsetY);

    // ---- Editing the current free shape (ImageDrawFreeShape.cpp); each answers whether
    // anything changed.
    // Deletes the selected nodes, and the shape when no segment remains.
    bool FreeShapeDeleteNode();
    // Smooth (true) or corner nodes.
    bool FreeShapeSetCommonTangent(bool Value);
    // Retracts the handles of the selected nodes.
    bool FreeShapeHideTangent();
    // Node editing (2), transform (1) or skew (4); leaving transform applies the rotation.
    bool FreeShapeSetControlMode(int Mode);
    // Waiting for a node (its add-node flag set), the current free shape takes one where
    // picture point (X, Y) lies on its outline.
    bool FreeShapeAddNode(int X, int Y);
    // With the append switch armed: an open, unlocked free shape whose first or last node
    // the pointer enters or leaves enters or leaves its append state. True on the first such
    // change, bAppending telling whether the state was entered.
    bool FreeShapeCheckAppendState(const TPointerState& pointer, bool& bAppending);
    void FreeShapeClearAppendState();

    // ---- Selecting and hit testing (ImageDrawSelect.cpp)
    // View point (XA, YA) and picture point (X, Y): makes the object under the pointer current.
    bool LocateShape(const TPointerState& pointer, int XA, int YA, int X, int Y);
    void ClickShape(TSelectMode SelectMode, int ShapeId);
    void SelectShape(TSelectMode SelectMode, int ShapeId);
    void ShapeSelectStateChanged(bool IsSetAsCurrentShape);
    bool IsSelected(int ShapeId) const;
    TCursor GetShapeCursor(const TPointerState& pointer, int XA, int YA, int X, int Y);
    int ShapeCount() const;
    int ShapeEditableCount() const;
    int ObjectSelectedCount() const { return FSelectedIds->ItemCount(); }
    int ShapeSelectedCount() const;
    bool CropExists() const;
    bool SelectionExists() const;
    bool SelectionBitmapExists() const;
    int GetShapeIdByName(const QString& ShapeName) const;
    TImgShape* ShapeById(int id) const;

    // ---- Moving, sizing and order (ImageDrawArrange.cpp)
    void MovePrepare();
    // Drags the current object, snapping its edges and middle to guides.
    void MoveShape(const TPointerState& pointer, int X1, int Y1, int X2, int Y2);
    void MoveShapes(const TPointerState& pointer, int X1, int Y1, int X2, int Y2);
    void MoveShapesOver(int DX, int DY);
    // Key: 37 left, 38 up, 39 right, 40 down.
    void MoveShapeByArrowKey(int Key);
    void ShapeSetSize(int W, int H);
    void ResetShapeLocation(int dx, int dy);
    // 0 left, 1 horizontal centre, 2 right, 3 top, 4 vertical centre, 5 bottom.
    void AlignShape(int Mode);
    void BringToFront();
    void BringForward();
    void SendBackward();
    void SendToBack();
    // Mirrors the picture of the current picture object: vertically for Mode != 0.
    void FlipShape(int Mode);

    // ---- Picture geometry (ImageDrawGeometry.cpp, ImageDrawRotate.cpp). Each changes the
    // raster and the adjustment base, carries the objects with the picture, lays out and
    // recomposes the view; the caller stores the undo step.
    // Mode 0: a quarter turn counter-clockwise, 1: clockwise, otherwise a half turn.
    void Rotate(int Mode);
    // Turns by any angle (degrees, counter-clockwise on screen); the picture grows to hold the
    // turned picture and the corners it leaves are EdgeColor (transparent by default).
    void RotateCustom(float RatateAngle, TColor32 EdgeColor = 0);
    // Mode 0 mirrors left and right, otherwise top and bottom.
    void Flip(int Mode);
    // Resamples the picture to W x H; objects scale with it. False when the size stays.
    bool ResizeImage(int W, int H);
    // A W x H canvas with the picture centred; objects and guides keep their places on the
    // picture. False when the size stays.
    bool ResizeCanvas(int W, int H);
    // Grows (or, when negative, shrinks) the canvas on each side, never below 1 x 1; objects
    // and guides move by the offset used, which Offset receives. False when all are 0.
    bool ExtendCanvas(int iLeft, int iRight, int iTop, int iBottom, TPoint* Offset = nullptr);
    // The colour (a Windows colour value) of the canvas, or a transparent canvas: what a new
    // canvas area is filled with and what the picture is flattened over when saved. The
    // document's cells keep it; false when it stays as it was.
    bool SetCanvasColor(TColor color, bool transparent);

    // ---- Adjustments (ImageDrawAdjust.cpp)
    TAdjustAmounts AdjustAmounts() const;
    // Stores the amounts only (undo, the sidecar): the raster stays as it is.
    void SetAdjustAmounts(const TAdjustAmounts& amounts);
    // Stores the amounts and recomputes the working raster from the adjustment base: only the
    // selected pixels when a selection lies on the picture. Recomposes the view; the caller
    // stores the undo step.
    void ImageAdjust(const TAdjustAmounts& amounts);
    // Live adjustment while a slider is dragged: only the part of the picture the view shows
    // is adjusted, at the view's scale (zoomed out, each adjusted pixel stands for its block),
    // and only that part is recomposed. ImageAdjust on release gives the exact whole result.
    // Without a view, or with a selection on the picture, it is ImageAdjust.
    void ImageAdjustPreview(const TAdjustAmounts& amounts);
    // Discards every raster edit: the original picture comes back, the amounts go to 0.
    // Unavailable (false) while the picture's size differs from the original's.
    bool ImageRestoreEnabled() const;
    bool ImageRestore();

    // ---- One-click effects (ImageDrawEffects.cpp). EffectBegin keeps an untouched copy of
    // the target: the current picture object's picture when OnPictureObject (false, nothing
    // started, when no picture object is current), else the raster. EffectDo and EffectDo2
    // recompute the preview of EffectMode() from that copy (a whole-picture one only for what
    // the view shows, see PreviewInView), EffectEnd keeps the preview as one undo step (the
    // whole picture computed) or brings the target back exactly. A begin while another effect or
    // frame preview runs cancels that one first. Free rotation always works on the raster.
    bool EffectBegin(bool OnPictureObject);
    // The single-value effects (Value, the option box) and free rotation by Value degrees
    // (positive values turn clockwise).
    void EffectDo(int Value, bool OptionChecked);
    // The effects of several strengths, passed by name.
    void EffectDo2(const TEffectValues& Values);
    void EffectEnd(bool IsApply);
    bool EffectRunning() const { return FEffect.Kind == TPreviewRun::Effect; }
    bool EffectSmall() const { return FEffect.Small(); }
    // The style picture of the style effects (a copy is kept).
    void SetEffectMaskBmp(const TBitmap32& Mask) { FEffect.MaskBmp = Mask; }

    // ---- Frames (ImageDrawFrames.cpp). FrameBegin keeps an untouched copy of the target
    // (the current picture object's picture when OnPictureObject; false, nothing started,
    // when none is current); each FrameDo frames that copy afresh, so a new width re-frames
    // the untouched picture, and the objects and guides keep their places on the picture.
    // FrameEnd keeps the frame as one undo step, or brings the target, objects and guides
    // back. A begin while another effect or frame preview runs cancels that one first.
    bool FrameBegin(bool OnPictureObject);
    // A drawn frame of shape FrameMode() (1..10); widths and colours by name.
    void FrameDo0(const TDrawnFrame& Frame);
    // A layered frame of a frame table: one row per ring, row 0 innermost (cells: 0 on,
    // 1 solid, 2 colour, 3 pattern along the border, 5 bevel, 6 bevel width, 10 top, 11 left,
    // 12 right, 13 bottom margin; the row's Data the pattern picture).
    void FrameDo1(const TDataTable& DT);
    // The mask frame: Color at Percent opacity where the mask picture is dark.
    void FrameDo2(int Percent, TColor Color);
    void FrameEnd(bool IsApply);
    bool FrameRunning() const { return FEffect.Kind == TPreviewRun::Frame; }
    int FrameMode() const { return FFrameMode; }
    void SetFrameMode(int Mode) { FFrameMode = Mode; }
    void SetFrameMaskBmp(const TBitmap32& Mask)
    {
        FFrameMaskBmp = Mask;
        FFrameMaskFitted = TBitmap32();
    }
    // Where the untouched picture lies in the framed raster of the last preview.
    TPoint LastMoveOffset() const { return TPoint{FLastMoveOffsetX, FLastMoveOffsetY}; }

    // ---- Crop (ImageDrawCrop.cpp)
    // -2 until a ratio is chosen; -1 free; 0 the picture's own; 1..9 the fixed ratios.
    int CropRateIndex() const { return FCropRateIndex; }
    void SetCropRateIndex(int Value);
    // The crop frame (or else the selection) overlaps the picture.
    bool CropEnabled() const;
    // Cuts the picture to the crop frame or the selection, within the picture; objects and
    // guides follow the new origin. The caller removes the crop frame.
    void Crop();

    // ---- Guides and the ruler (GuidesRuler.h)
    TGuidesRuler& Guides() const { return *FGuidesRuler; }
    // ---- The canvas handles and their drag (CanvasDrag.h)
    TCanvasDrag& CanvasDrag() const { return *FCanvasDrag; }

    // ---- Watermark (ImageDrawWatermark.cpp). Never a document object; shown from the next
    // InitBitmap.
    void AddWatermark(const QString& FileName, const TWatermarkSettings& Settings);
    void AddWatermarkPicture(const TBitmap32& Picture, const TWatermarkSettings& Settings);
    bool WMEnabled() const { return FWMEnabled; }
    // Top-left corners of the stamps of the last rendering, picture pixels.
    const std::vector<TPoint>& WMStamps() const { return FWatermark.Stamps; }

    // ---- Deleting, flattening, clipboard and properties (ImageDrawEdit.cpp)
    // Deletes the listed ids, or every selected object when IdRow is null.
    bool DeleteShapes(const TRow* IdRow = nullptr);
    bool DeleteCropShape();
    bool DeleteSelectionCropShape(bool IsFlattenSelection);
    void Flatten(bool bAll);
    void CopyShape();
    void CutShape();
    void Paste(int X, int Y, const TBitmap32* ABmp, bool IsFromClipboard, bool IsCenterXY);
    bool PasteEnabled() const;
    void Copy(bool bMerged);
    void SetProperty(const QString& AName, int V, bool IsDraw);
    void SetPropertyStr(const QString& AName, const QString& V, bool IsDraw);
    void CopyProperty();
    void PasteProperty(int Mode);
    bool PastePropEnabled() const;
    bool PencilEditable() const { return FPencilEditable; }
    void SetPencilEditable(bool Value);

    // ---- Selected pixels (ImageDrawSelection.cpp, ImageDrawSelectionCopy.cpp,
    // ImageDrawSelectionStore.cpp)
    // The selection being built, else the one of the last row; null when none.
    TImgSelection* Selection() const;
    // A new stroke adds to the selection (else it cuts from it).
    bool SelectionExpanding() const { return FSelectionState.Expanding; }
    void SetSelectionExpanding(bool v) { FSelectionState.Expanding = v; }
    // New selections keep their edge pixels for smoothing cut-outs.
    bool Antialiasing() const { return FSelectionState.Antialiasing; }
    void SetAntialiasing(bool v) { FSelectionState.Antialiasing = v; }
    int WandTolerance() const { return FSelectionState.WandTolerance; }
    void SetWandTolerance(int v) { FSelectionState.WandTolerance = std::clamp(v, 0, 255); }
    // The magic wand at a picture point: the selection being built takes the area reached.
    void CalcSelectionWandPoints(int X, int Y);
    // bAll: the whole picture; otherwise the selection is inverted within the picture.
    void SelectImage(bool bAll);
    // The selected pixels (merged: with the objects over them) to the clipboards; returns the
    // picture box of the prepared background, empty when lifted pixels were copied.
    TRect CopySelection(bool bMerged);
    void CutSelection();
    // The selected pixels become transparent; the selection stays.
    void DeleteSelection();
    // Prepares the background with a hole and the cut-out over the region's box grown by a
    // pixel and clipped to the picture; returns that box.
    TRect MakeBitmapOfSelection();
    void AutiAliasBmpZ_To_SrcBmp(const TRect& ARect);
    // Puts the lifted pixels back into the raster.
    void FlattenSelection(bool IsResetAdjustValue);
    // Some of the selection lies on the picture.
    bool SelectionOnPicture() const;
    // Advances the marching ants (the window holds them while a button is down); true when
    // they moved and the control layer needs painting.
    bool StepSelectionAnts();
    void SaveSelection(const QString& sName);
    bool LoadSelection(const QString& sName);
    QStringList SelectionNames() const;
    // ---- Paint tools (ImageDrawPaint.cpp, ImageDrawPaintDabs.cpp). A stroke of ProcessMode():
    // ProcessBitmapBegin and ProcessBitmap(false) on the press, ProcessBitmap(true) on every
    // move, ProcessBitmapEnd on the release, then SaveUndo (one step per stroke). Points are
    // the top-left corners of the dab squares. With the button up ProcessBitmap only moves
    // the cursor on the control layer.
    void ProcessBitmapBegin(const TProcessBitmapBeginArgs& args);
    void ProcessBitmap(const TPointerState& pointer, bool IsMove, int X, int Y);
    // Dabs at every pixel step from the end of the last segment to (X, Y), both included.
    void ProcessBitmapByLine(int X, int Y);
    // One dab at (X, Y).
    void ProcessBitmapDo(int X, int Y);
    void ProcessBitmapEnd();
    void SetProcessBrushFlow(int flow);
    // Forgets the end of the last stroke, so a Shift-press starts afresh.
    void ResetProcessPoint() { FPaint.FProcessX = FPaint.FProcessY = kNoProcessPoint; }
    // A clone source was picked: the next stamp stroke anchors to its first dab.
    void ResetProcessStart() { FPaint.FProcessStartX = FPaint.FProcessStartY = kNoProcessPoint; }
    bool PencilDebounce() const { return FPencilDebounce; }
    void SetPencilDebounce(bool v) { FPencilDebounce = v; }

    // ---- Fill (ImageDrawFill.cpp)
    // Fills the selection, or floods the area of the colour under (X, Y) within the fill
    // tolerance, with Color (opaque).
    void Fill(int X, int Y, TColor Color);
    // The flood itself (4-connected) from (X0, Y0) over B32 with FillColor, matching the
    // fill source colour within Tolerance; ayPoint gets every filled pixel in row order and
    // Count their number. Also used by the magic wand.
    void FillDo(TBitmap32& B32, int X0, int Y0, int Tolerance, TArrayOfPoint& ayPoint, int& Count);
    int FillTolerance() const { return FFill.FFillTolerance; }
    void SetFillTolerance(int v);
    void SetFillWholeSelection(bool v) { FFill.FFillWholeSelection = v; }
    void SetFillColors(TColor32 fill, TColor32 source);

    // ---- Gradient (ImageDrawGradient.cpp)
    // The press point of a gradient drag; kNoProcessPoint ends the drag.
    int GradientStartX() const { return FGradientStartX; }
    void SetGradientStart(int X, int Y);
    // The drag's end follows the pointer: the control layer shows the line to it.
    void GradientDrag(const TPointerState& pointer);
    // Fills the picture (or the selection) with the stops from the gradient start to the
    // pointer: mode 0 linear, 1 radial, 3 reflected, 4 square; 2 draws nothing. A drag
    // shorter than a pixel does nothing.
    void GradientDo(const TPointerState& pointer, int Mode, const TColorBlend& Stops);

    // ---- Magic brushes (ImageDrawEffectBrush.cpp) of EffectMode(): EffectDrawBegin with the
    // tool's strength (the colour for colourise), then per stroke EffectDrawPrepare and
    // EffectDrawDo(true) on the press, EffectDrawDo(true) on every move and EffectDrawEnd on
    // the release, and EffectDrawOver when the tool is put away. Mosaic, bokeh, colouring,
    // colourise and red-eye leave each stroke to the caller's undo step; the highlighter,
    // warping and the zoom lens store one step for the whole run. The pointer's buttons
    // matter: warping and the zoom lens tell left from right.
    void EffectDrawBegin(unsigned Value);
    // A new strength (or colour) for the running brush.
    void EffectDrawReBegin(unsigned Value, bool bFirstBegin);
    void EffectDrawPrepare(const TPointerState& pointer);
    // IsDo false only moves the brush square.
    void EffectDrawDo(const TPointerState& pointer, bool IsDo);
    void EffectDrawEnd();
    // IsUndo: the caller is about to undo, so nothing is kept or recorded.
    void EffectDrawOver(bool IsUndo);
    bool EffectDrawing() const { return FEffectDraw.FEffectDrawing; }
    int EffectDrawRadius() const { return FEffectDraw.FEffectDrawRadius; }
    void SetEffectDrawRadius(int r) { FEffectDraw.FEffectDrawRadius = std::max(r, 0); }
    void SetEffectDrawErase(bool v) { FEffectDraw.FEffectDrawErase = v; }
    void SetEffectDrawStyle(int v) { FEffectDraw.FEffectDrawStyle = std::clamp(v, 0, 3); }
    const TImgWarping* ImgWarping() const { return FEffectDraw.FImgWarping.get(); }

    // ---- Undo (ImageDrawUndo.cpp). The journal belongs to the caller (it outlives the
    // engine while the picture stays open); without one the engine keeps its own.
    void SetUndoJournal(TUndoJournal* journal);
    TUndoJournal& UndoDT() const { return *FUndoDT; }
    int UndoIndex() const { return FUndoDT->Index(); }
    int UndoCount() const { return FUndoDT->Count(); }
    void SaveUndo();
    void SaveUndoFirst();
    void Godo(bool NotSetChanged);
    void Undo();
    void Redo();

    // ---- Saving and export (ImageDrawSave.cpp)
    // Writes the sidecar (unless NotSaveDataFile) and the picture in its own format: both are
    // written out whole before the sidecar, then the picture, replaces its old version.
    TSaveResult Save();
    // A new name; the kind comes from the name unless given.
    TSaveResult SaveAs(const QString& FileName, TImageFormat format = ifUnknown);
    // Save in three steps, so the window can encode on a worker while it stays responsive:
    // PrepareSave (this thread) composes the picture and copies what the files are made of;
    // TSaveJob::Encode (any thread) encodes; FinishSave (this thread) writes the files. The
    // document must not change in between. Save runs all three.
    void SetSaveTarget(const QString& FileName, TImageFormat format = ifUnknown);
    std::unique_ptr<TSaveJob> PrepareSave();
    TSaveResult FinishSave(TSaveJob& job);
    // The document in its in-memory form, read back through TImageDrawSource::Document.
    QByteArray SaveToStream();
    bool ExportOriBmpAs(const QString& FileName, QString* error = nullptr);
    int ExportGetFilterIndex() const;
    qint64 CalcJpgFileSize(int Quality);
    TSidecarState SidecarState() const { return FSidecarState; }
    // Reads the picture and (when it is written) the sidecar on disk; a save would replace
    // whatever this reports.
    TDiskChanges ChangedOnDisk() const;
    // The sidecar was removed on purpose (the user trashed an old one): its absence is no
    // change by another program.
    void ForgetRemovedSidecar();

    // ---- Properties
    TControlMode ControlMode() const { return FControlMode; }
    void SetControlMode(TControlMode mode);
    float Scale() const override { return FScale; }
    void SetScale(float scale);
    int OffsetHorz() const override;
    int OffsetVert() const override;
    int Width() const { return FBitmap->Width(); }
    int Height() const { return FBitmap->Height(); }
    int ScaleWidth() const { return RoundHalfEven(Width() * double(FScale)); }
    int ScaleHeight() const { return RoundHalfEven(Height() * double(FScale)); }
    QString TimeString() const { return FTimeString; }
    void SetTimeString(const QString& s);

    TBitmap32* Bitmap() override { return FBitmap; }
    bool KnownOpaque(const TBitmap32& bitmap) const override;
    TImgView32* Owner() const { return FOwner; }
    TPositionedLayer* ControlLayer() const { return FControlLayer; }
    TBitmap32& OriBmp() { return FOriBmp; }
    const QByteArray& OriBmpFileMS() const { return FOriBmpFileMS; }
    bool OriBmpThumbChanged() const { return FOriBmpThumbChanged; }
    TBitmap32& SrcBmp() { return FSrcBmp; }
    bool SrcBmpChanged() const { return FSrcBmpChanged; }
    void SetSrcBmpChanged(bool v) { FSrcBmpChanged = v; }
    TBitmap32& SrcBmp_A() { return FSrcBmp_A; }
    bool SrcBmp_AChanged() const { return FSrcBmp_AChanged; }
    TBitmap32& SrcBmp_T() { return FSrcBmp_T; }
    const TRect& SrcBmpRect() const { return FSrcBmpRect; }
    int SrcBmpBitsPixelPer() const { return FSrcBmpBitsPixelPer; }
    const THandleGlyphs& HandleGlyphs() const override { return FCtrBmps; }
    const TBitmap32& CtrBmpY() const { return FCtrBmps.Y; }
    const TBitmap32& CtrBmpG() const { return FCtrBmps.G; }
    const TBitmap32& CtrBmpB() const { return FCtrBmps.B; }
    const TBitmap32& CtrBmpW() const { return FCtrBmps.W; }
    const TBitmap32& CtrBmpY2() const { return FCtrBmps.Y2; }
    const TBitmap32& CtrBmpG2() const { return FCtrBmps.G2; }
    const TBitmap32& CtrBmpY3() const { return FCtrBmps.Y3; }
    const TBitmap32& CtrBmpAH() const { return FCtrBmps.AH; }
    const TBitmap32& CtrBmpAV() const { return FCtrBmps.AV; }
    const TBitmap32& BrushBitmap() const { return FBrushBitmap; }
    TDataTable* DT() const { return FDT.get(); }
    TDataTable* SelectionDT() const { return FSelectionDT.get(); }
    TDataTable* PropDT() const { return FPropDT; }
    TDataTable* StyleDT() const { return FStyleDT; }
    TRow* SelectedIds() const { return FSelectedIds.get(); }
    TGimpColorBalance& ColorBalance() { return *FColorBalance; }
    QString FileName() const { return FFileName; }
    QString Profile() const { return FProfile; }
    TImageFormat FileType() const { return FFileType; }
    int Count() const { return FCount; }
    bool CanvasTransparent() const { return FCanvasTransparent; }
    TColor32 CanvasColor() const { return FCanvasColor; }
    // A sidecar of the picture was found (whether or not it could be applied).
    bool SidecarFound() const { return FSidecarState != TSidecarState::None; }

    bool Changed() const { return FChanged; }
    void SetChangedFlag(bool v) { FChanged = v; }
    bool Modified() const { return FModified; }
    void SetModified(bool v) { FModified = v; }
    bool NotSaveDataFile() const { return FNotSaveDataFile; }
    void SetNotSaveDataFile(bool v) { FNotSaveDataFile = v; }
    bool PressCtl() const override { return FPointer.Ctrl; }
    bool PressSht() const override { return FPointer.Shift; }
    // The pointer as the last input entry point saw it.
    const TPointerState& Pointer() const { return FPointer; }
    // The pointer moved, or a button was pressed or released, with nothing else to do: what
    // the control layer shows at the pointer follows it.
    void PointerChanged(const TPointerState& pointer);
    // The pointer left the view: the brush cursor goes.
    void PointerLeft();
    int LanguageIndex() const { return FLanguageIndex; }
    float CropFixedRate() const override { return FCropFixedRate; }

    // Tool state read by the control layer (set by the window while a tool is active).
    void SetToolType(TShapeType t) { FToolType = t; }
    TProcessBitmapMode ProcessMode() const { return FProcessMode; }
    void SetProcessMode(TProcessBitmapMode m) { FProcessMode = m; }
    void SetProcessWidth(int w) { FProcessWidth = w; }
    TEffectMode EffectMode() const { return FEffectMode; }
    void SetEffectMode(TEffectMode m) { FEffectMode = m; }
    const TRect& EffectDrawRect() const { return FEffectDrawRect; }
    void SetEffectDrawRect(const TRect& r) { FEffectDrawRect = r; }
    void SetEffectDrawColor(TColor c) { FEffectDrawColor = c; }
    bool ShapeCreating() const { return FShapeCreating; }
    void SetShapeCreating(bool v) { FShapeCreating = v; }
    TImgShape* CurrentShape() const { return FCurrentShape; }
    void SetCurrentShape(TImgShape* shape);
    int ShapeId() const { return FShapeId; }

    // ---- Events (fired synchronously with the engine as sender)
    TNotifyEvent OnShapeSelected;
    TNotifyEvent OnShapeModified;
    TNotifyEvent OnShapeStateChanged;
    TNotifyEvent OnSrcBmp_AChanged;
    TNotifyEvent OnOriBmpChanged;
    TGodoDoneEvent OnGodoDone;
    TProcessingDoneEvent OnProcessingDone;
    TNotifyEvent OnTimeStringChanged;
    TRulerChangedEvent OnRulerChanged;
    TNotifyEvent OnChanged;
    TNotifyEvent OnCountChanged;
    // Something on the view changed (see TakeViewChanges).
    TNotifyEvent OnViewChanged;

private:
    // The canvas drag is an input entry point: it takes the pointer's state like the others,
    // and its size box uses the document's font.
    friend class TCanvasDrag;

    // Construction steps, by source of the document.
    void CreateBitmapsAndTables();
    void OpenPictureFile(const TImageDrawSource& source);
    void OpenClipboardBitmap(const TImageDrawSource& source);
    void OpenBlankCanvas(const TImageDrawSource& source);
    void NewDocumentProperties(TColor canvasColor, bool transparent);
    void RemoveNamedShapes(const QString& name);
    // Deletes the object of a document row (unselected, no longer current) and detaches it.
    void DiscardShapeOfRow(TRow* row);
    void FreeShapes();

    void ShapeSelectionChanged(int shapeId, bool selected) override;
    TRect PaintClip() const override { return FPaintClip; }

    // The free shape in an append state, if any, and joining a new shape to it (the new
    // shape goes, the target becomes the one selected).
    TImgFreeShape* FreeShapeAppendTarget() const;
    void AppendNewFreeShape(TImgFreeShape& shape);

    // Composes only area (picture pixels) of the view bitmap; the handles of the objects
    // around it are repainted too (they may have moved with it).
    void DrawArea(const TRect& area);
    // Composes area after an edit of its pixels alone (a stroke, a dab, a live adjustment).
    void DrawPixels(const TRect& area);
    // Both: the area composed (empty when nothing was, or the whole view was redrawn).
    TRect DrawPixelsOf(const TRect& area);
    void MarkPicture(const TRect& area);
    // The view pixels of a picture area, grown by margin view pixels.
    TRect ViewAreaOf(const TRect& area, int margin) const;
    // Where the brush cursor is painted (view pixels).
    TRect BrushCursorArea() const;
    // The view point the clone stamp copies from, following the pointer during a stroke; null
    // outside the stamp or without a source.
    std::optional<QPoint> CloneSourceViewPoint() const;
    void Compose(const TRect& area);
    // Recomposes what an object covered before and covers now.
    void RedrawShapeMove(const TRect& before, const TRect& after);
    // Rows, by place.
    int RowIndexOfId(int id) const;
    // The row a new object goes to: below a crop frame or selection that is last.
    int NewRowIndex() const;
    TImgShape* LastSpecialShape(TShapeType type) const;
    // Id for a new object; property cell 1 then holds the next one.
    int TakeNextId();
    // Deletes one object and its row.
    void DeleteRowAt(int index);
    TImgShape* BuildShapeOfRow(TRow* row);
    // The default row text of a new object of the kind.
    QStringList NewShapeCells(TShapeType type) const;
    void MarkShapeGeometryChanged(TImgShape& shape);
    void ClampNewShapeIntoPicture(TImgShape& shape);
    // Selected, editable objects in drawing order.
    std::vector<TImgShape*> SelectedShapes(bool skipSpecial = true) const;
    bool IsSpecial(const TImgShape* shape) const;
    void ReorderRows(const std::vector<TRow*>& order);
    void SnapToGuides(const TImgShape& shape, int X1, int Y1, int& X2, int& Y2) const;

    // Undo and sidecar pieces.
    void StoreUndoStep(TUndoStep& step);
    void RestoreFromStep(int index);
    // Goes back `steps` journal steps without applying one: the raster already is what that
    // step holds, and the next step stored replaces the ones dropped.
    void DropUndoSteps(int steps);
    void WriteUndoStateCells();
    void OpenStoredDocument(const TImageDrawSource& source);
    void ReadSidecar(const TImageDrawSource& source);
    void ApplyReadDocument(struct TReadDocument& document);
    // Text and callout points of documents before version 13 made absolute.
    void UpgradeTextPoints();
    // Darkens the composed view outside the crop frame, within area.
    void DimOutsideCrop(const TRect& area);
    TRect CropRect() const;
    // Objects follow a turn or mirror of the picture: where a picture point goes, the angle
    // change and whether the picture is mirrored (0 no, 1 left-right, 2 top-bottom).
    void CarryShapes(const TPointPlace& map, float turn, int mirror, int quarterTurn);
    // Replaces the raster and the adjustment base, lays out and recomposes.
    void GeometryDone(bool adjustBaseFollows);
    void RenderWatermark();
    // The watermark of the settings row given at construction (WatermarkCells.h), when on.
    void ApplyWatermarkRow(const TRow* row);
    // The picture as written to its file: the composition over the canvas colour, or with
    // its alpha where the file keeps it.
    TBitmap32 ComposeForSave(bool keepAlpha);
    // What the sidecar's picture blocks are made of (copies), and the sidecar assembled from
    // the encoded blocks (the block sizes and save times go into the cells).
    TSidecarPictures SidecarPictures(bool inMemory) const;
    QByteArray AssembleSidecar(const TSidecarPictures& pictures, const QByteArray& pictureBytes);
    void PrepareSaveJob(TSaveJob& job);

    // Selections: a finished stroke becomes the selection or changes the existing one
    // (false when nothing is left to finish); lifting the pixels before a drag.
    bool FinishSelectionStroke(TImgShape& stroke);
    void LiftSelection(TImgSelection& selection);
    TBitmap32 GetSelectionBitmap(TImgSelection& selection, TRect& DestRect);
    void PaintSelectionRubberBand(TBitmap32& buffer);
    // Paint tool pieces.
    void PrepareBrushTip();
    // Lays FProcessBrush with its top-left corner at (x, y) into the stroke layer and shows
    // the stroke over the raster there.
    void LayBrushTip(int x, int y);
    void StampDab(int X, int Y);
    // The stroke changed r of the raster.
    void MarkStroke(const TRect& r);
    // Recomposes what the stroke changed since the last time.
    void ShowStroke();
    // The adjustment base takes the raster's area (everything unless it matches elsewhere).
    void RefreshAdjustBase(const TRect& area);
    void PaintGradientLine(TBitmap32& buffer);
    // The gradient drawn over a copy goes into the selection (its lifted pixels or the
    // raster inside its region).
    void WriteBackGradient(TImgSelection& selection, const TBitmap32& work);

    // The magic brushes' table (MagicBrush.h); a mode without a line gets a plain line.
    struct TMagicBrush;
    static const TMagicBrush& MagicBrushOf(TEffectMode mode);
    // Magic brush pieces: the dab at the brush square through the round soft mask, the
    // highlighter's segment, and the raster area changed by a dab.
    void EffectDab();
    void HighlightTo(int X, int Y);
    void EffectDrawTouched(const TRect& area);
    // The raster a brush prepared (blurred, grey) is what erasing brings back; it is shown and
    // stored as an undo step.
    void StoreBrushPreparation();

    // Control layer parts.
    void PaintBrushCursor(TBitmap32& buffer);
    void PaintEffectRect(TBitmap32& buffer);
    void PaintObjectHandles(TBitmap32& buffer);

    // View
    TImgView32* FOwner = nullptr;
    TPositionedLayer* FControlLayer = nullptr;
    TControlMode FControlMode = cmObject;
    float FScale = 1.0f;
    TBitmap32* FBitmap = nullptr;
    TGPFont FBitmapFont{QStringLiteral("Tahoma"), 12, 0};
    TBitmap32 FNoView; // composition target when the engine runs without a view
    // Set while Draw composes over a fully opaque raster (objects keep it opaque).
    bool FComposingOpaque = false;
    TShapeRasters FShapeRasters;
    TViewChanges FViewChanges;
    // Where the brush cursor was last painted (view pixels).
    TRect FBrushCursorShown;

    // Input: the pointer as the last entry point passed it.
    TPointerState FPointer;
    int FLastMoveOffsetX = 0;
    int FLastMoveOffsetY = 0;

    // File
    QString FFileName;
    TImageFormat FFileType = ifUnknown;
    QString FProfile;
    int FLanguageIndex = 0;
    bool FChanged = false;
    bool FModified = false;
    bool FNotSaveDataFile = false;
    TSidecarState FSidecarState = TSidecarState::None;
    // The picture file and the sidecar as this document read or last wrote them.
    TFileStamp FPictureStamp;
    TFileStamp FSidecarStamp;

    // Tables
    std::unique_ptr<TDataTable> FDT;
    std::unique_ptr<TDataTable> FSelectionDT;
    TDataTable* FPropDT = nullptr;
    TDataTable* FStyleDT = nullptr;
    std::unique_ptr<TRow> FSelectedIds;
    std::unique_ptr<TRow> FCopyProp;

    // Undo
    std::unique_ptr<TUndoJournal> FOwnUndoDT;
    TUndoJournal* FUndoDT = nullptr;
    bool FUndoRedoing = false;
    bool FSaveUndoDone = false;
    // The journal step the working raster and the adjustment base show (-1: not known), so
    // undo copies back only the tiles that differ.
    int FRasterStep = -1;
    int FAdjustBaseStep = -1;

    // Adjustments
    TAdjustAmounts FAdjust;
    std::unique_ptr<TGimpColorBalance> FColorBalance;

    // Bitmaps
    TBitmap32 FOriBmp;
    QByteArray FOriBmpFileMS;
    TBitmap32 FOriBmpThumb;
    bool FOriBmpThumbChanged = true;
    TBitmap32 FSrcBmp;
    bool FSrcBmpChanged = false;
    TBitmap32 FSrcBmp_A;
    bool FSrcBmp_AChanged = false;
    TBitmap32 FSrcBmp_T;
    TBitmap32 FSrcBmp_T2;
    TRect FSrcBmpRect;
    int FSrcBmpBitsPixelPer = 32;
    THandleGlyphs FCtrBmps;
    TBitmap32 FBrushBitmap;

    // Watermark layer (rendered by the watermark placement)
    TBitmap32 FWMBmp;
    bool FWMEnabled = false;

    // Objects
    int FShapeId = -1;
    bool FShapeCreating = false;
    TImgShape* FCurrentShape = nullptr;
    TShapeType FObjectType = shNone;
    TShapeType FToolType = shNone;
    bool FPencilEditable = true;
    bool FSelectionReportDue = false;
    // Drag of the current object: the area it covered when the drag step began.
    TRect FPaintClip{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

    // Paint tools
    TProcessBitmapMode FProcessMode = pbmPencil;
    int FProcessWidth = 1;
    TPaintStroke FPaint;
    TFillState FFill;
    int FGradientStartX = kNoProcessPoint;
    int FGradientStartY = kNoProcessPoint;
    bool FPencilDebounce = false;

    // Canvas
    TColor32 FCanvasColor = 0xFFFFFFFFu;
    bool FCanvasTransparent = false;

    // Crop
    float FCropFixedRate = -1;
    int FCropRateIndex = -2;

    // Pictures of rows whose kind this build has no object for, kept for the sidecar.
    std::map<int, TBitmap32> FRowPictures;

    std::unique_ptr<TGuidesRuler> FGuidesRuler;
    std::unique_ptr<TCanvasDrag> FCanvasDrag;

    // Watermark: a picture object of its own, never in the document table.
    struct TWatermarkState {
        std::unique_ptr<TImgShape> Shape;
        TWatermarkSettings Settings;
        std::vector<TPoint> Stamps;
    } FWatermark;

    // Selections of pixels: the options of new strokes and the work bitmaps of a cut
    // (Z: the picture with a hole where the selection is, F: the selected pixels alone).
    struct TSelectionState {
        bool Expanding = false;
        bool Antialiasing = true;
        int WandTolerance = 32;
        TBitmap32 AutiAliasBmpZ;
        TBitmap32 AutiAliasBmpF;
    };
    TSelectionState FSelectionState;

    // The effect or frame preview running: the untouched target is FSrcBmp_T.
    struct TPreviewRun {
        enum TKind { None, Effect, Frame } Kind = None;
        int SmallId = -1; // the picture object the run works on; -1: the raster
        bool Small() const { return SmallId != -1; }
        // The raster's and the document's changed flags when the run began, given back on
        // cancel.
        bool RasterChanged = false;
        bool Changed = false;
        bool Modified = false;
        // Lifted pixels were merged by the begin (an undo step): cancel undoes it.
        bool UndoOnCancel = false;
        // Free rotation carries the objects: cancel and each preview start again from the
        // current undo step.
        bool RestoreStep = false;
        // Where the previewed raster may differ from the untouched copy.
        TRect Touched;
        TBitmap32 MaskBmp;
        // The whole-picture preview was computed for the view only (PreviewInView): the
        // raster holds it in Shown and the untouched picture elsewhere, and the apply
        // computes the whole picture with Values.
        bool Partial = false;
        TRect Shown;
        TEffectValues Values;
    } FEffect;
    // The picture object a preview works on (null when it is gone).
    TImgShape* PreviewShape() const;
    // Ends whichever preview runs, dropping it.
    void CancelPreviewRun();
    // Puts a recomputed target in place: the picture object's picture, or the raster.
    void ShowPreviewResult(TBitmap32 result);
    // The picture pixels the view shows and the step at its scale: zoomed out, every
    // step-th pixel stands for its step x step block (1 from 100 % up). False without a view
    // or when it shows none of the picture.
    bool ViewedArea(TRect& area, int& step) const;
    // The whole-picture effect preview computed for the view only (ImageDrawEffectPreview.cpp);
    // false when the plain whole-picture preview is needed.
    bool PreviewInView(const TEffectValues& values);
    // Before an apply: a preview computed for the view only becomes the whole result.
    void CompletePartialPreview();
    // Starts a preview run of the kind on the target; false when the picture object is gone.
    bool BeginPreviewRun(TPreviewRun::TKind kind, bool onPictureObject);
    // Puts a framed picture in place; the untouched picture lies at `at` in it.
    void ShowFramed(TBitmap32 framed, TPoint at);
    int FFrameMode = 1;
    TBitmap32 FFrameMaskBmp;
    // The mask inverted and resized to the last target it framed (made once per size).
    TBitmap32 FFrameMaskFitted;

    // Effect drawing
    TEffectDrawState FEffectDraw;
    TEffectMode FEffectMode = emNone;
    TRect FEffectDrawRect;
    TColor FEffectDrawColor = 0;

    // Status
    QString FTimeString;
    int FCount = 0;
};
