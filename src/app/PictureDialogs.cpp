/*
 * Runs the dialogs for free rotation, picture size, canvas and inserting a picture file, then
 * applies the accepted values to the engine passed in. Each function reads its starting values
 * from the engine's source bitmap or the stored settings and opens a modal dialog through
 * ExecDialog. On anything but Accepted it returns without changing the engine. The last rotation
 * angle and edge colour live in one function-local static shared by every rotation, while the size
 * and canvas units go back to the configuration cells. InsertPictureFromFile reads its file
 * through AskPictureFile and pastes the result at the centre of the source bitmap.
 */
#include "app/PictureDialogs.h"

#include "app/WindowServices.h"
#include "dialogs/DialogExec.h"
#include "dialogs/ImageCanvasForm.h"
#include "dialogs/ImageRotateForm.h"
#include "dialogs/ImageSizeForm.h"
#include "engine/ImageDraw.h"
#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "lang/Texts.h"

namespace {

// The last free rotation, offered again.
struct TLastTurn {
    // The angle as the dialog shows it, before the sign flip applied for the engine.
    int Angle = 0;
    // The last non-transparent edge colour; a transparent choice leaves it unchanged.
    TColor Color = 0xFFFFFF;
    bool Coloured = false;
};
// Created on the first call and kept for the program's run, so each rotation dialog opens with the
// previous accepted values.
TLastTurn& LastTurn()
{
    static TLastTurn last;
    return last;
}

} // namespace

void RotatePictureByAngle(TImageDraw& e, QWidget* parent)
{
    TfrmImageRotate dialog(e.SrcBmp(), parent);
    TLastTurn& last = LastTurn();
    dialog.SetAngle(last.Angle);
    dialog.SetEdgeColor(last.Color, last.Coloured);
    if (ExecDialog(dialog) != QDialog::Accepted) return;
    last.Angle = dialog.Angle();
    // A zero alpha means a transparent edge; Color then keeps the earlier colour so the dialog can
    // offer it again.
    last.Coloured = AlphaComponent(dialog.EdgeColor()) != 0;
    if (last.Coloured) last.Color = ColorFromColor32(dialog.EdgeColor());
    // An accepted zero angle still stores the choices but leaves the picture untouched.
    if (dialog.Angle() == 0) return;
    // The dialog's angle turns clockwise; the engine's counter-clockwise.
    e.RotateCustom(-float(dialog.Angle()), dialog.EdgeColor());
}

void ResizePicture(TImageDraw& e, QWidget* parent)
{
    TfrmImageSize dialog(e.SrcBmp().Width(), e.SrcBmp().Height(),
                         ConfigInt(ConfigCells::ImageSizeUnit), parent);
    if (ExecDialog(dialog) != QDialog::Accepted) return;
    // The unit is saved only on Accepted, so a cancelled dialog keeps the old unit.
    SetConfigText(ConfigCells::ImageSizeUnit, QString::number(dialog.Unit()));
    e.ResizeImage(dialog.ImageWidth(), dialog.ImageHeight()); // the same size changes nothing
}

void ChangeCanvas(TImageDraw& e, QWidget* parent)
{
    TfrmImageCanvas dialog(e.SrcBmp().Width(), e.SrcBmp().Height(),
                           ConfigInt(ConfigCells::CanvasUnit), parent);
    // A transparent canvas is offered as white with the transparent flag set, so the dialog never
    // starts from the stored colour of a transparent canvas.
    dialog.SetCanvasColor(e.CanvasTransparent() ? 0xFFFFFF : ColorFromColor32(e.CanvasColor()),
                          e.CanvasTransparent());
    if (ExecDialog(dialog) != QDialog::Accepted) return;
    SetConfigText(ConfigCells::CanvasUnit, QString::number(dialog.Unit()));
    // The colour first: a canvas grown below fills its new margins with it.
    e.SetCanvasColor(dialog.CanvasColor(), dialog.CanvasTransparent());
    const TCanvasMargins m = dialog.Margins();
    e.ExtendCanvas(m.Left, m.Right, m.Top, m.Bottom);
}

// A load error thrown as EImageLoadError and an empty picture both end as the same unreadable
// message and null. Other exceptions are not caught here.
std::unique_ptr<TBitmap32> AskPictureFile(QWidget* parent)
{
    const QString path = ChoosePictureFile(parent);
    if (path.isEmpty()) return nullptr;
    std::unique_ptr<TBitmap32> picture;
    try {
        bool transparent = false;
        int bitDepth = -1;
        picture = LoadImageToBitmap32(path, transparent, bitDepth);
    } catch (const EImageLoadError&) {
        picture.reset();
    }
    if (!picture || picture->Empty()) {
        ShowInfo(parent, LangText(Txt::PictureUnreadable));
        return nullptr;
    }
    return picture;
}

void InsertPictureFromFile(TImageDraw& e, QWidget* parent)
{
    const std::unique_ptr<TBitmap32> picture = AskPictureFile(parent);
    if (!picture) return;
    e.DeleteSelectionCropShape(true);
    // The centre in source pixels: an 801 × 600 picture pastes at (400, 300), because the division
    // truncates.
    e.Paste(e.SrcBmp().Width() / 2, e.SrcBmp().Height() / 2, picture.get(), false, true);
}
