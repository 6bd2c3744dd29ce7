#pragma once
// TImgShape: the base of every object over the picture. It owns the frame (in picture
// pixels, right and bottom exclusive), the rotation angle, the style attributes, the
// selection state, the nine standard handles (eight resize handles and a rotation handle 30
// pixels above the top edge), resizing with aspect locking and a minimum size, moving,
// and the style thumbnail.
#include "kit/Bitmap32.h"
#include "shapes/EngineTypes.h"
#include "shapes/Geometry.h"
#include "shapes/ShapeOwner.h"

#include <QString>

#include <functional>
#include <memory>

class TGPGraphics;
class TRow;
class QByteArray;

// Content of an object kept apart from its row by the undo journal (a selection's region and
// lifted pixels); each kind that has one derives its own.
class TShapeContent {
public:
    virtual ~TShapeContent() = default;
    // Memory the content holds, for the journal's budget.
    virtual std::size_t ByteSize() const = 0;
};

// Bits of ControlMode.
constexpr int cmResizeRotate = 1; // eight resize handles and the rotation handle
constexpr int cmPointDrag = 2;    // the object's own points can be dragged
constexpr int cmSkew = 4;         // skew mode of the free shape

// Drag anchor value meaning "not set".
constexpr int kAnchorNotSet = -100000;

// Where a point of the picture goes when the picture turns or mirrors.
using TPointPlace = std::function<TFloatPoint(TFloatPoint)>;

class TImgShape {
public:
    // ABitmap is the drawing target of a thumbnail; with an owner the owner's display bitmap
    // is used instead.
    TImgShape(TShapeOwner* AOwner, int ShapeId, TBitmap32* ABitmap);
    virtual ~TImgShape();
    TImgShape(const TImgShape&) = delete;
    TImgShape& operator=(const TImgShape&) = delete;

    // Draws the object as a style thumbnail into Bitmap32(): background, an optional frame
    // (red under the mouse, navy for the current style), then the object.
    void StartDraw(TColor BGColor);

    // --- Operations the document calls (contracts in one line each) ---
    // Renders the object into ToBitmap, or into Bitmap32() when ToBitmap is null.
    virtual void Draw(TBitmap32* ToBitmap);
    // Draws the handles of a selected object (screen coordinates) and stores their hit
    // rectangles; call CalcControlPoints first. ToBitmap null means Bitmap32().
    virtual void DrawControlPoint(TBitmap32* ToBitmap);
    // Screen point on a handle: sets CurrentCtrIndex and CurrentCursor. Unselected: false.
    virtual bool PtInControl(int X, int Y);
    // Picture point on the body: sets CurrentCtrIndex -1 and the size-all cursor.
    virtual bool PtInShape(int X, int Y);
    // Mouse-down: prepares the drag of the hit handle or of the body, then selects.
    virtual void Click();
    // Drag of the hit handle from the mouse-down point (X1, Y1) to (X2, Y2), picture pixels.
    virtual void AdjustShape(int X1, int Y1, int X2, int Y2);
    // Body drag from the mouse-down point (X1, Y1) to (X2, Y2); successive calls move by the
    // mouse's displacement since the previous call, through OffsetShape.
    virtual void MoveShape(int X1, int Y1, int X2, int Y2);
    // Move during a drag that started over another object.
    virtual void MoveShapeOver(int DX, int DY);
    // Translates the object by (DX, DY) picture pixels.
    virtual void OffsetShape(int DX, int DY);
    // Builds the kind's default style points for StyleId (IsDrawStyle: thumbnail variant).
    virtual void InitPoints(bool IsDrawStyle);
    // Recomputes the drawing points from the stored points or ratios and the frame.
    virtual void CalcPoints(bool IsForceCalc);
    // Recomputes handle positions (picture and screen) of a selected object.
    virtual void CalcControlPoints();
    // Recomputes the frame from the kind's points.
    virtual void CalcRect();
    // Recomputes the kind's point ratios relative to the frame.
    virtual void CalcPointsRatio();
    // Selects: sets Selected and adds the id to the document's selected ids.
    virtual void Select();
    // Unselects: clears Selected and removes the id from the document's selected ids.
    virtual void UnSelect();
    // Picture rectangle that Draw may touch (right and bottom exclusive).
    virtual TRect DrawBounds() const;
    // The document's view scale changed: objects that keep screen geometry rebuild it.
    virtual void ViewScaleChanged() {}
    // Shapes a new object while it is dragged out from (X1, Y1) to (X2, Y2), picture pixels;
    // frame is their normalised rectangle (right and bottom exclusive). The base takes the
    // frame, made a square of the larger side with Shift held.
    virtual void DragCreate(int X1, int Y1, int X2, int Y2, const TRect& frame, bool shift);
    // The button that dragged out a new object was released: kinds built point by point
    // settle their frame (and ratios) from the points.
    virtual void DrawingEnded() {}
    // How the handles of the selected object are drawn: squares outside the frame's corners
    // (the base), or discs centred on the points, for text boxes inside a dashed frame with a
    // stem to the rotation handle, for pictures on the corners only.
    enum class THandleStyle { Square, Round, RoundFramed, RoundCorners };
    virtual THandleStyle HandleStyle() const { return THandleStyle::Square; }
    // A handle drag was released: kinds built of points settle their frame from the points.
    virtual void AdjustingEnded() {}
    // The 8 x 8 pattern the marching ants of a selection outline are drawn with.
    virtual void SetAntPattern(const TBitmap32&) {}
    // Properties only some kinds have, set by name; false when the kind has no such property.
    virtual bool SetKindProperty(const QString& name, int value);
    virtual bool SetKindPropertyStr(const QString& name, const QString& value);
    // Mirrors the object's own picture (vertically or horizontally); false when it has none.
    virtual bool FlipPicture(bool vertical);
    // The picture under the object turns or mirrors and place says where each of its points
    // goes. Kinds drawn through points of their own move every point there and refit their
    // frame (true); the others answer false and follow by their frame and angle.
    virtual bool CarryPoints(const TPointPlace& place);
    // Moves the frame so its centre lands where place sends it; size and angle stay.
    void CarryFrame(const TPointPlace& place);
    // The picture an object carries (a pasted picture), kept in the document's sidecar and by
    // the undo journal; null for kinds without one.
    virtual const TBitmap32* OwnPicture() const { return nullptr; }
    virtual void SetOwnPicture(const TBitmap32&) {}
    // A selection holding lifted pixels puts them back into the raster before it goes away.
    virtual void PutBackInto(TBitmap32&) {}
    // Content the undo journal keeps beside the row while DataChanged() is set (selections).
    virtual std::shared_ptr<const TShapeContent> SaveContent() const { return nullptr; }
    virtual void RestoreContent(const TShapeContent&) {}

    // --- Helpers ---
    void ResetStart();
    void RotateByHandle(int X, int Y);
    TRect GetScreenRect(bool Clip) const;
    void PointToScreen(TPoint& P) const;
    void PointsToScreen(TArrayOfPoint& Points, int Count) const;
    static void ClampValue(float& V, float Max, float Min);
    TRect RotateRect() const;

    // --- Object row ---
    // Restores the object from its row in the document's order (style, lock, visibility,
    // colours, sizes, angle, flags, pen style, frame, then the kind's own columns); the
    // crop frame and the selection end selected. Creating and Loading are cleared at the end.
    void ReadFromRow(const TRow& row);
    // Writes the object's state into its row (the angle rounded to 3 decimals).
    void WriteToRow(TRow& row) const;

    // --- Properties ---
    TShapeOwner* Parent() const { return FParent; }
    int Id() const { return FId; }
    void SetId(int v) { FId = v; }
    bool Changed2() const { return FChanged2; }
    void SetChanged2(bool v) { FChanged2 = v; }
    bool Modified2() const { return FModified2; }
    void SetModified2(bool v) { FModified2 = v; }
    bool DataChanged() const { return FDataChanged; }
    void SetDataChanged(bool v) { FDataChanged = v; }
    TBitmap32* Bitmap32() const { return FBitmap; }
    void SetBitmap32(TBitmap32* b) { FBitmap = b; }
    const TArrayOfRect& CtrRect() const { return FCtrRect; }
    const TArrayOfPoint& PointsA() const { return FPointsA; }
    const TArrayOfPoint& CtrPoints() const { return FCtrPoints; }
    int CurrentCtrIndex() const { return FCurrentCtrIndex; }
    void SetCurrentCtrIndex(int v) { FCurrentCtrIndex = v; }
    int MinSize() const { return FMinSize; }
    void SetMinSize(int v) { FMinSize = v; }
    int ControlMode() const { return FControlMode; }
    void SetControlMode(int v);
    TShapeType ShapeType() const { return FShapeType; }
    int StartX() const { return FStartX; }
    int StartY() const { return FStartY; }
    void SetStartX(int v) { FStartX = v; }
    void SetStartY(int v) { FStartY = v; }
    int StartX0() const { return FStartX0; }
    int StartY0() const { return FStartY0; }
    float StartRate() const { return FStartRate; }
    const TRect& StartRect() const { return FStartRect; }
    TCursor CurrentCursor() const { return FCurrentCursor; }
    const TRect& SRect() const { return FRect; }
    void SetSRect(const TRect& r);
    bool Fixed() const { return FFixed; }
    void SetFixed(bool v) { FFixed = v; }
    bool Hided() const { return FHided; }
    void SetHided(bool v) { FHided = v; }
    bool Selected() const { return FSelected; }
    TColor Color() const { return FColor; }
    void SetColor(TColor v) { FColor = v; }
    bool IsOutline() const { return FIsOutline; }
    void SetIsOutline(bool v) { FIsOutline = v; }
    bool IsFill() const { return FIsFill; }
    void SetIsFill(bool v) { FIsFill = v; }
    TColor FillColor() const { return FFillColor; }
    void SetFillColor(TColor v) { FFillColor = v; }
    int Opacity() const { return FOpacity; }
    void SetOpacity(int v) { FOpacity = v; }
    int Shadow() const { return FShadow; }
    void SetShadow(int v) { FShadow = v; }
    int OutWidth() const { return FOutWidth; }
    void SetOutWidth(int v) { FOutWidth = v; }
    int PenStyle() const { return FPenStyle; }
    void SetPenStyle(int v) { FPenStyle = v; }
    float Angle() const { return FAngle; }
    void SetAngle(float v) { FAngle = v; }
    int StyleId() const { return FStyleId; }
    void SetStyleId(int v) { FStyleId = v; }
    bool Antialias() const { return FAntialias; }
    void SetAntialias(bool v) { FAntialias = v; }
    // A style thumbnail: drawn with the markers that show the look of the tool's strokes.
    bool Thumbnail() const { return FThumbnail; }
    void SetThumbnail(bool v) { FThumbnail = v; }
    bool Creating() const { return FCreating; }
    void SetCreating(bool v) { FCreating = v; }
    bool Loading() const { return FLoading; }
    void SetLoading(bool v) { FLoading = v; }
    int SelectMode() const { return FSelectMode; }
    void SetSelectMode(int v) { FSelectMode = v; }
    int Width() const { return FRect.Width(); }
    int Height() const { return FRect.Height(); }

    // Renders the object into a raster of its own whose top-left pixel sits at origin in
    // picture pixels. The raster keeps premultiplied pixels, transparent where the object
    // leaves the picture alone, so it can be composed over the picture later.
    void DrawIntoRaster(TBitmap32& raster, TPoint origin);
    // Everything the object's pixels depend on: equal states paint equal pixels in the same
    // place, so a raster made by DrawIntoRaster stays valid while the state stays equal.
    QByteArray DrawState() const;
    // Kinds whose pixels depend on what lies beneath them (a blur, a mosaic) answer false:
    // their drawing cannot be kept apart from the picture.
    virtual bool DrawsOnItsOwn() const { return true; }

    // Outline and fill colours with the opacity as alpha.
    TColor32 OutlineColor32() const;
    TColor32 FillColor32() const;

protected:
    // The kind's own row columns (25 onwards); the base has none.
    virtual void ReadKindColumns(const TRow& row);
    virtual void WriteKindColumns(TRow& row) const;
    // The kind's own part of DrawState(): by default the texts of its row columns. Kinds
    // override it where a column rounds what drawing uses.
    virtual void AppendKindDrawState(QByteArray& state) const;
    // Painting for one Draw call into target: limited to DrawBounds(), premultiplied where
    // that is safe, and placed right when the target is a raster of DrawIntoRaster.
    TGPGraphics BeginPainting(TBitmap32& target) const;
    void SetAnchor(int X, int Y)
    {
        FStartX = X;
        FStartY = Y;
    }
    // The target of a Draw or DrawControlPoint call.
    TBitmap32* Target(TBitmap32* ToBitmap) const { return ToBitmap ? ToBitmap : FBitmap; }
    // The owner knows every pixel of the target to be opaque.
    bool TargetKnownOpaque(const TBitmap32& target) const
    {
        return FParent && FParent->KnownOpaque(target);
    }
    // Where the pixel at p goes (integer points are pixel centres), rounded.
    static TPoint PlacedPixel(const TPointPlace& place, TPoint p);
    // The view mapping of the owner (identity without one).
    int ToScreenX(int x) const;
    int ToScreenY(int y) const;

    TArrayOfPoint FPointsA;
    TArrayOfPoint FCtrPoints;
    TArrayOfRect FCtrRect;
    int FControlMode = 0;
    int FMinSize = 1;
    TShapeOwner* FParent = nullptr;
    int FId = 0;
    bool FChanged2 = true;
    bool FModified2 = true;
    bool FDataChanged = true;
    bool FCreating = true;
    bool FLoading = false;
    TBitmap32* FBitmap = nullptr;
    TShapeType FShapeType = shNone;
    int FStartX = kAnchorNotSet;
    int FStartY = kAnchorNotSet;
    int FStartX0 = 0;
    int FStartY0 = 0;
    float FStartRate = -1;
    TRect FStartRect;
    TRect FRect;
    TCursor FCurrentCursor = crDefault;
    int FCurrentCtrIndex = -1;
    bool FSelected = false;
    bool FFixed = false;
    bool FHided = false;
    TColor FColor = 0;
    TColor FFillColor = 0xFFFFFF;
    int FOpacity = 255;
    int FShadow = 0;
    int FOutWidth = 1;
    float FAngle = 0;
    bool FIsOutline = true;
    bool FIsFill = false;
    int FPenStyle = 0;
    int FStyleId = 0;
    bool FAntialias = true;
    bool FThumbnail = false;
    int FSelectMode = 0;

private:
    // Set while DrawIntoRaster runs.
    bool FDrawingRaster = false;
    TPoint FRasterOrigin;
};
