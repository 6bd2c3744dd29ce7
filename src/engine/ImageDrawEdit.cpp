// Deleting and flattening objects, the object clipboard and the system clipboard, and
// properties set by name or copied from one object to others.
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "engine/ObjectClipboard.h"
#include "shapes/ImageText.h"
#include "shapes/RowCells.h"
#include "shapes/ShapeColumns.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStringList>

#include <algorithm>
#include <climits>

using namespace DocumentCells;
using namespace ShapeColumns;
using namespace TextColumns;

namespace {

// Cells are joined with commas in item order, e.g. cells "0" and "8" give "0,8".
QString RowText(const TRow& row)
{
    QStringList cells;
    for (int i = 0; i < row.ItemCount(); ++i)
        cells.append(row.Items(i)->StoredText());
    return cells.join(u',');
}

// Null when no QGuiApplication exists, so every caller must check before using the clipboard.
QClipboard* SystemClipboard() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

// Columns pasted by each property-paste mode; mode 0 takes all of them and, for text, the
// font columns.
struct TPasteColumns {
    int Mode;
    std::initializer_list<int> Columns;
};
// Modes 1 to 6 each paste one group of columns; PasteProperty runs every group for mode 0.
const TPasteColumns kPasteModes[] = {
    {1, {colColor, colIsOutline}},  {2, {colOutWidth}}, {3, {colPenStyle}},
    {4, {colFillColor, colIsFill}}, {5, {colOpacity}},  {6, {colShadow}},
};

// Text attributes by column, set through the kinds' named properties.
struct TTextColumn {
    int Column;
    const char* Name;
};
// Only used by mode 0 of PasteProperty, and only for text and callout shapes.
const TTextColumn kTextColumns[] = {
    {colFontName, "FontName"},   {colFontSize, "FontSize"},     {colFontColor, "FontColor"},
    {colFontBold, "FontBold"},   {colFontItalic, "FontItalic"}, {colFontUnderline, "FontUnderline"},
    {colAlignment, "Alignment"}, {colLayout, "Layout"},
};

} // namespace

// Rows without a shape are left as they are; the others get the shape's current state before rows
// are read or copied.
void TImageDraw::WriteShapesToRows()
{
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TRow* row = FDT->Items(i);
        if (const TImgShape* shape = ShapeOfRow(row)) shape->WriteToRow(*row);
    }
}

// An out-of-range index does nothing; the shape is discarded while its row still exists, then the
// row is removed.
void TImageDraw::DeleteRowAt(int index)
{
    if (index < 0 || index >= FDT->ItemCount()) return;
    DiscardShapeOfRow(FDT->Items(index));
    FDT->RemoveItemByIndex(index);
}

bool TImageDraw::DeleteShapes(const TRow* IdRow)
{
    // Ids come from IdRow's cells (a cell that gives no number yields -1) or, with no IdRow, from
    // the selected shapes.
    std::vector<int> ids;
    if (IdRow) {
        for (int i = 0; i < IdRow->ItemCount(); ++i)
            ids.push_back(CellInt(*IdRow, i, -1));
    } else {
        for (const TImgShape* shape : SelectedShapes())
            ids.push_back(shape->Id());
    }
    // Bounds are gathered before deletion so the region the shapes covered can be redrawn
    // afterwards.
    TRect area;
    bool deleted = false;
    for (int id : ids) {
        const int index = RowIndexOfId(id);
        // Ids with no row are skipped.
        if (index < 0) continue;
        if (const TImgShape* shape = ShapeOfRow(FDT->Items(index)))
            area = UnionRects(area, shape->DrawBounds());
        DeleteRowAt(index);
        deleted = true;
    }
    // When nothing was deleted, no change flag, selection notice or redraw happens.
    if (!deleted) return false;
    SetChanged(true);
    ShapeSelectStateChanged(true);
    DrawArea(area);
    return true;
}

bool TImageDraw::DeleteCropShape()
{
    if (!CropExists()) return false;
    // The crop frame is taken to be the last row.
    DeleteRowAt(FDT->ItemCount() - 1);
    FModified = true;
    ShapeSelectStateChanged(true);
    Draw();
    return true;
}

bool TImageDraw::DeleteSelectionCropShape(bool IsFlattenSelection)
{
    // A crop frame is removed first; the selection only when there is no crop frame.
    if (DeleteCropShape()) return true;
    TImgShape* selection = LastSpecialShape(shSelection);
    if (!selection) return false;
    // The selection is flattened while its row still exists, before the last row is removed.
    if (IsFlattenSelection) FlattenSelection(true);
    DeleteRowAt(FDT->ItemCount() - 1);
    FModified = true;
    ShapeSelectStateChanged(true);
    Draw();
    return true;
}

void TImageDraw::Flatten(bool bAll)
{
    std::vector<int> ids;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        // Crop frames and selections are tools, not pictures: they never become pixels.
        if (!shape || IsSpecial(shape) || !(bAll || shape->Selected())) continue;
        // Hidden shapes are not painted but are still removed with the others.
        if (!shape->Hided()) shape->Draw(&FSrcBmp);
        ids.push_back(shape->Id());
    }
    if (ids.empty()) return;
    // Rows are removed by id after the loop, because removing them inside it would shift the
    // indexes being walked.
    for (int id : ids)
        DeleteRowAt(RowIndexOfId(id));
    SrcBmpToSrcBmp_A();
    FSrcBmpChanged = true;
    SetChanged(true);
    ShapeSelectStateChanged(true);
    Draw();
}

void TImageDraw::CopyShape()
{
    // Rows are refreshed first so the copied text matches the shapes' current state.
    WriteShapesToRows();
    TObjectClipboard& clipboard = TObjectClipboard::Instance();
    clipboard.Objects.clear();
    for (const TImgShape* shape : SelectedShapes()) {
        const TRow& row = *FDT->Items(RowIndexOfId(shape->Id()));
        // The top-left corner is kept so Paste can place the group with its layout unchanged.
        TCopiedObject copied{RowText(row), shape->SRect().Left, shape->SRect().Top, nullptr};
        if (const TBitmap32* picture = shape->OwnPicture())
            copied.Picture = std::make_shared<const TBitmap32>(*picture);
        clipboard.Objects.push_back(std::move(copied));
    }
    // An object copy replaces any raster copy, so Paste takes the objects.
    clipboard.RasterCopy.reset();
}

void TImageDraw::CutShape()
{
    CopyShape();
    // nullptr deletes the current selection, which CopyShape just copied.
    DeleteShapes(nullptr);
}

void TImageDraw::Paste(int X, int Y, const TBitmap32* ABmp, bool IsFromClipboard, bool IsCenterXY)
{
    TObjectClipboard& clipboard = TObjectClipboard::Instance();
    // The pasted objects are the ones selected afterwards.
    for (TImgShape* shape : SelectedShapes())
        shape->UnSelect();
    // The picture path runs when no objects are copied or a bitmap is passed in.
    if (clipboard.Objects.empty() || ABmp) {
        TBitmap32 fromSystem;
        const TBitmap32* picture = ABmp;
        // The system clipboard is read when there is no raster copy or when IsFromClipboard asks
        // for it.
        if (!picture && (!clipboard.RasterCopy || IsFromClipboard)) {
            fromSystem = SystemClipboardPicture();
            picture = &fromSystem;
        } else if (!picture) {
            picture = clipboard.RasterCopy.get();
        }
        // Nothing is pasted, though the old selection is already unselected.
        if (!picture || picture->Empty()) return;
        // Centring: X 500 with a 200-wide picture becomes 400, so the shape spans 400 to 600.
        if (IsCenterXY) {
            X -= picture->Width() / 2;
            Y -= picture->Height() / 2;
        }
        // The picture's bounds fill the four placeholders; the rest of the row is fixed.
        const QString row = QStringLiteral("0,8,,,,,,,,,%1,%2,%3,%4,,,255,,,0,,,,,,,,,,")
                                .arg(X)
                                .arg(Y)
                                .arg(X + picture->Width())
                                .arg(Y + picture->Height());
        CreateShapeAuto(row, picture, 0, 0);
    } else {
        // The group keeps its layout; its top-left corner goes to (X, Y).
        int left = INT_MAX;
        int top = INT_MAX;
        for (const TCopiedObject& copied : clipboard.Objects) {
            left = std::min(left, copied.Left);
            top = std::min(top, copied.Top);
        }
        for (const TCopiedObject& copied : clipboard.Objects)
            CreateShapeAuto(copied.RowText, copied.Picture.get(), X - left, Y - top);
    }
    SetChanged(true);
    ShapeSelectStateChanged(true);
    Draw();
}

bool TImageDraw::PasteEnabled() const
{
    const TObjectClipboard& clipboard = TObjectClipboard::Instance();
    if (!clipboard.Objects.empty() || clipboard.RasterCopy) return true;
    const QClipboard* system = SystemClipboard();
    // mimeData may be null, so it is checked before hasImage.
    return system && system->mimeData() && system->mimeData()->hasImage();
}

void TImageDraw::Copy(bool bMerged)
{
    // Without a GUI application the system clipboard is left alone, but the object clipboard is
    // still cleared.
    if (QClipboard* system = SystemClipboard()) {
        system->clear();
        // The view is composed first so FBitmap holds every shape over the picture.
        if (bMerged) Draw();
        system->setImage(ImageOverWhite(bMerged ? *FBitmap : FSrcBmp));
    }
    TObjectClipboard& clipboard = TObjectClipboard::Instance();
    // With both emptied, Paste takes the system clipboard's picture.
    clipboard.Objects.clear();
    clipboard.RasterCopy.reset();
}

void TImageDraw::SetProperty(const QString& AName, int V, bool IsDraw)
{
    TRect area;
    // Decided once from the current shape, not from each selected shape.
    const bool restyle = AName == QLatin1String("StyleId") && FCurrentShape &&
                         FCurrentShape->ShapeType() != shLine &&
                         FCurrentShape->ShapeType() != shArrow;
    for (TImgShape* shape : SelectedShapes()) {
        // Bounds are taken before and after the change so both the old and the new extent are
        // redrawn.
        area = UnionRects(area, shape->DrawBounds());
        if (AName == QLatin1String("Color"))
            shape->SetColor(TColor(V));
        else if (AName == QLatin1String("IsOutline"))
            shape->SetIsOutline(V != 0);
        else if (AName == QLatin1String("IsFill"))
            shape->SetIsFill(V != 0);
        else if (AName == QLatin1String("FillColor"))
            shape->SetFillColor(TColor(V));
        else if (AName == QLatin1String("OutWidth"))
            shape->SetOutWidth(std::clamp(V, 0, 4096));
        else if (AName == QLatin1String("Opacity"))
            shape->SetOpacity(std::clamp(V, 0, 255));
        else if (AName == QLatin1String("Shadow"))
            shape->SetShadow(V);
        else if (AName == QLatin1String("Angle"))
            shape->SetAngle(float(V));
        else if (AName == QLatin1String("PenStyle"))
            shape->SetPenStyle(V);
        else if (AName == QLatin1String("StyleId")) {
            shape->SetStyleId(V);
            if (restyle) {
                shape->InitPoints(false);
                shape->CalcPoints(true);
            }
        } else if (!shape->SetKindProperty(AName, V))
            continue;
        MarkShapeGeometryChanged(*shape);
        area = UnionRects(area, shape->DrawBounds());
    }
    // The document is marked changed even when no shape took the property.
    SetChanged(true);
    if (IsDraw) DrawArea(area);
}

void TImageDraw::SetPropertyStr(const QString& AName, const QString& V, bool IsDraw)
{
    TRect area;
    for (TImgShape* shape : SelectedShapes()) {
        area = UnionRects(area, shape->DrawBounds());
        if (!shape->SetKindPropertyStr(AName, V)) continue;
        MarkShapeGeometryChanged(*shape);
        area = UnionRects(area, shape->DrawBounds());
    }
    SetChanged(true);
    if (IsDraw) DrawArea(area);
}

void TImageDraw::CopyProperty()
{
    TImgShape* shape = FCurrentShape;
    if (!shape) return;
    const int index = RowIndexOfId(shape->Id());
    if (index < 0) return;
    TRow* row = FDT->Items(index);
    // The row is refreshed before being copied so the copy matches the shape.
    shape->WriteToRow(*row);
    FCopyProp->CopyFrom(*row);
    // The shape type is kept so properties paste only onto shapes of that type.
    FCopyProp->SetTag(int(shape->ShapeType()));
}

bool TImageDraw::PastePropEnabled() const
{
    if (FCopyProp->ItemCount() == 0) return false;
    const std::vector<TImgShape*> shapes = SelectedShapes();
    if (shapes.empty()) return false;
    // Every selected shape must have the copied type; one mismatch disables pasting.
    return std::all_of(shapes.begin(), shapes.end(), [this](const TImgShape* shape) {
        return int(shape->ShapeType()) == FCopyProp->Tag();
    });
}

void TImageDraw::PasteProperty(int Mode)
{
    // Modes outside 0..6 do nothing.
    if (!PastePropEnabled() || Mode < 0 || Mode > 6) return;
    const TRow& from = *FCopyProp;
    TRect area;
    for (TImgShape* shape : SelectedShapes()) {
        area = UnionRects(area, shape->DrawBounds());
        for (const TPasteColumns& paste : kPasteModes) {
            // Mode 0 runs every group; mode 4, for example, pastes only fill colour and IsFill.
            if (Mode != 0 && paste.Mode != Mode) continue;
            for (int column : paste.Columns) {
                switch (column) {
                case colColor:
                    shape->SetColor(TColor(CellInt(from, column)));
                    break;
                case colIsOutline:
                    shape->SetIsOutline(CellBool(from, column));
                    break;
                case colOutWidth:
                    shape->SetOutWidth(std::clamp(CellInt(from, column), 0, 4096));
                    break;
                case colPenStyle:
                    shape->SetPenStyle(CellInt(from, column));
                    break;
                case colFillColor:
                    shape->SetFillColor(TColor(CellInt(from, column)));
                    break;
                case colIsFill:
                    shape->SetIsFill(CellBool(from, column));
                    break;
                case colOpacity:
                    shape->SetOpacity(std::clamp(CellInt(from, column), 0, 255));
                    break;
                // colShadow is the only column the table has left for this branch.
                default:
                    shape->SetShadow(CellInt(from, column));
                    break;
                }
            }
        }
        // Font and layout columns are pasted only in mode 0 and only onto text and callout shapes.
        if (Mode == 0 && (shape->ShapeType() == shText || shape->ShapeType() == shCallout)) {
            for (const TTextColumn& text : kTextColumns) {
                const QString name = QLatin1String(text.Name);
                // The font name is pasted as text; the other text columns as integers.
                if (text.Column == colFontName)
                    shape->SetKindPropertyStr(name, CellText(from, text.Column));
                else
                    shape->SetKindProperty(name, CellInt(from, text.Column));
            }
        }
        MarkShapeGeometryChanged(*shape);
        area = UnionRects(area, shape->DrawBounds());
    }
    SetChanged(true);
    DrawArea(area);
}

void TImageDraw::SetPencilEditable(bool Value)
{
    FPencilEditable = Value;
    for (int i = 0; i < FDT->ItemCount(); ++i) {
        TImgShape* shape = ShapeOfRow(FDT->Items(i));
        if (!shape || shape->ShapeType() != shLines) continue;
        // Pencil strokes are fixed while not editable and are unselected, so none stays selected
        // while locked.
        shape->SetFixed(!Value);
        if (!Value) shape->UnSelect();
    }
    ShapeSelectStateChanged(true);
}
