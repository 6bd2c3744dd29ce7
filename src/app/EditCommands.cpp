/*
 * Holds the table of edit commands and TEditActions, which turns each table entry into a window
 * QAction at the same index. An entry carries a name, text, submenu, keys, an enabled test, a run
 * action, an optional checked test and a menu flag. Trigger rechecks the test and runs the
 * command, then records an undo step, reports the selection and repaints, but only while the
 * engine is unchanged. Refresh re-evaluates every enabled and checked state, and FillMenu groups
 * consecutive entries sharing a submenu text into submenus. An application event filter keeps
 * these keys from acting as shortcuts while a text field of the window has focus.
 */
#include "app/EditCommands.h"

#include "app/PictureDialogs.h"
#include "app/SelectionCheck.h"
#include "app/TextEntryFocus.h"
#include "app/WatermarkCommand.h"
#include "appcore/LangText.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

namespace {

constexpr TLangId kOrderMenu = Txt::CmdOrder;
constexpr TLangId kAlignMenu = Txt::CmdAlign;
constexpr TLangId kPastePropertyMenu = Txt::CmdPasteProperties;
constexpr TLangId kFlipMenu = Txt::CmdFlip;
constexpr TLangId kPictureMenu = Txt::PictureHeading;
constexpr TLangId kGuidesMenu = Txt::Guides;
// An empty TLangId marks an entry placed straight in the menu; FillMenu compares Submenu against
// it.
constexpr TLangId kTopMenu = {};

bool HasObjects(TImageDraw& e, const TCommandEnvironment&) { return e.ShapeSelectedCount() > 0; }

bool Always(TImageDraw&, const TCommandEnvironment&) { return true; }

bool HasSelection(TImageDraw& e, const TCommandEnvironment&) { return e.SelectionExists(); }

// Cut, copy and delete act on the selected pixels while there is a selection, else on the
// selected objects.
bool HasObjectsOrSelection(TImageDraw& e, const TCommandEnvironment& env)
{
    return HasObjects(e, env) || e.SelectionExists();
}

// With a selection, cut is offered only while its pixels are not lifted into a selection bitmap;
// without one, only when objects are selected.
bool CanCut(TImageDraw& e, const TCommandEnvironment& env)
{
    return e.SelectionExists() ? !e.SelectionBitmapExists() : HasObjects(e, env);
}

bool ClipboardHasPicture()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

// Any selection or crop shape is dropped before pasting at the point the environment gives;
// muPaste passes fromSystem false, the clipboard entry true.
void PasteAtPointer(TImageDraw& e, TCommandEnvironment& env, bool fromSystem)
{
    bool centred = false;
    const QPoint at = env.PastePoint(centred);
    e.DeleteSelectionCropShape(true);
    e.Paste(at.x(), at.y(), nullptr, fromSystem, centred);
}

// e.*move calls the given TImageDraw member, so one builder serves all four order commands.
TEditCommand Order(const char* name, TLangId text, void (TImageDraw::*move)())
{
    return {name, text,       kOrderMenu,
            {},   HasObjects, [move](TImageDraw& e, TCommandEnvironment&) { (e.*move)(); }};
}

// Modes 0..5 run left, centre, right, top, middle, bottom in the entries below.
TEditCommand Align(const char* name, TLangId text, int mode)
{
    return {name, text,       kAlignMenu,
            {},   HasObjects, [mode](TImageDraw& e, TCommandEnvironment&) { e.AlignShape(mode); }};
}

// Modes 0..6 run all, outline colour, width, style, fill colour, opacity and shadow in the entries
// below.
TEditCommand PasteProperty(const char* name, TLangId text, int mode)
{
    return {name,
            text,
            kPastePropertyMenu,
            {},
            [](TImageDraw& e, const TCommandEnvironment&) { return e.PastePropEnabled(); },
            [mode](TImageDraw& e, TCommandEnvironment&) { e.PasteProperty(mode); }};
}

// Turning or mirroring the whole picture, objects and all.
TEditCommand PictureCommand(const char* name, TLangId text, void (*run)(TImageDraw&))
{
    return {name, text,   kPictureMenu,
            {},   Always, [run](TImageDraw& e, TCommandEnvironment&) { run(e); }};
}

// Guides are placed where nothing else takes the mouse: no object selected, no crop frame,
// no selection.
bool GuidesFree(TImageDraw& e, const TCommandEnvironment&)
{
    return e.ObjectSelectedCount() == 0 && !e.CropExists() && !e.SelectionExists();
}

// Guides live on the control layer and are no undo step.
TEditCommand Guide(const char* name, TLangId text, bool horizontal)
{
    return {name,
            text,
            kGuidesMenu,
            {},
            GuidesFree,
            [horizontal](TImageDraw& e, TCommandEnvironment& env) {
                const QPoint at = env.MenuPicturePoint();
                e.Guides().CreateGuides(at.x(), at.y(), horizontal);
                e.ControlsChanged();
            }};
}

// A picture command asking its values in a dialog first.
TEditCommand PictureDialog(const char* name, TLangId text, void (*run)(TImageDraw&, QWidget*))
{
    // The dialog gets the environment's window as its parent.
    return {name,
            text,
            kPictureMenu,
            {},
            Always,
            [run](TImageDraw& e, TCommandEnvironment& env) { run(e, env.DialogParent()); }};
}

// The crop frame is removed once the crop has run.
void CropToFrameOrSelection(TImageDraw& e, TCommandEnvironment&)
{
    e.Crop();
    e.DeleteCropShape();
}

// Flip is offered only when the current object owns a picture.
bool CurrentIsPicture(TImageDraw& e, const TCommandEnvironment&)
{
    return e.CurrentShape() && e.CurrentShape()->OwnPicture() != nullptr;
}

std::vector<TEditCommand> BuildCommands()
{
    // Turns one key combination into a sequence, so an entry can list several, as redo does.
    const auto key = [](QKeyCombination k) { return QKeySequence(k); };
    return {
        {"muUndo",
         Txt::CmdUndo,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_Z)},
         [](TImageDraw&, const TCommandEnvironment& env) { return env.CanUndo(); },
         [](TImageDraw&, TCommandEnvironment& env) { env.Undo(); }},
        {"muRedo",
         Txt::CmdRedo,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_Y), key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         [](TImageDraw&, const TCommandEnvironment& env) { return env.CanRedo(); },
         [](TImageDraw&, TCommandEnvironment& env) { env.Redo(); }},
        {"muCut",
         Txt::CmdCut,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_X)},
         CanCut,
         [](TImageDraw& e, TCommandEnvironment& env) {
             // Objects are cut directly; pixels only after the user confirms, and then the
             // selection shape is removed as well.
             if (!e.SelectionExists()) {
                 e.CutShape();
             } else if (ConfirmSelectionOp(e, env)) {
                 e.CutSelection();
                 e.DeleteSelectionCropShape(false);
             }
         }},
        {"muCopy",
         Txt::CmdCopy,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_C)},
         HasObjectsOrSelection,
         [](TImageDraw& e, TCommandEnvironment& env) {
             // Plain copy passes false to CopySelection, Copy Merged below passes true.
             if (!e.SelectionExists())
                 e.CopyShape();
             else if (ConfirmSelectionOp(e, env))
                 e.CopySelection(false);
         }},
        {"muCopyMerged",
         Txt::CmdCopyMerged,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_B)},
         Always,
         [](TImageDraw& e, TCommandEnvironment& env) {
             // Copy Merged is always offered: without a selection it calls Copy(true), with one it
             // confirms first.
             if (!e.SelectionExists())
                 e.Copy(true);
             else if (ConfirmSelectionOp(e, env))
                 e.CopySelection(true);
         }},
        {"muPaste",
         Txt::CmdPaste,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_V)},
         [](TImageDraw& e, const TCommandEnvironment&) { return e.PasteEnabled(); },
         [](TImageDraw& e, TCommandEnvironment& env) { PasteAtPointer(e, env, false); }},
        {"muPasteFromClipboard_2",
         Txt::CmdPasteFromClipboard,
         kTopMenu,
         {},
         [](TImageDraw&, const TCommandEnvironment&) { return ClipboardHasPicture(); },
         [](TImageDraw& e, TCommandEnvironment& env) { PasteAtPointer(e, env, true); }},
        {"muDelete",
         Txt::CmdDelete,
         kTopMenu,
         {key(Qt::Key_Delete)},
         HasObjectsOrSelection,
         [](TImageDraw& e, TCommandEnvironment& env) {
             // Lifted pixels go with their selection; otherwise the selected pixels are
             // cleared and the selection stays. Objects are never deleted with it.
             if (!e.SelectionExists())
                 e.DeleteShapes();
             else if (e.SelectionBitmapExists())
                 e.DeleteSelectionCropShape(false);
             else if (ConfirmSelectionOp(e, env))
                 e.DeleteSelection();
         }},
        Order("muBringToFront", Txt::CmdBringFront, &TImageDraw::BringToFront),
        Order("muBringForward", Txt::CmdBringForward, &TImageDraw::BringForward),
        Order("muSendBackward", Txt::CmdSendBackward, &TImageDraw::SendBackward),
        Order("muSendToBack", Txt::CmdSendBack, &TImageDraw::SendToBack),
        Align("muAlignLeft", Txt::CmdLeft, 0),
        Align("muAlignCenter", Txt::CmdCentre, 1),
        Align("muAlignRight", Txt::CmdRight, 2),
        Align("muAlignTop", Txt::CmdTop, 3),
        Align("muAlignMiddle", Txt::CmdMiddle, 4),
        Align("muAlignBottom", Txt::CmdBottom, 5),
        {"muCopyProperty",
         Txt::CmdCopyProperties,
         kTopMenu,
         {},
         [](TImageDraw& e, const TCommandEnvironment&) {
             // Needs a current shape to read the properties from, not just a selected count.
             return e.ShapeSelectedCount() > 0 && e.CurrentShape();
         },
         [](TImageDraw& e, TCommandEnvironment&) { e.CopyProperty(); }},
        PasteProperty("muPasteProperty0", Txt::CmdAll, 0),
        PasteProperty("muPasteProperty1", Txt::CmdOutlineColour, 1),
        PasteProperty("muPasteProperty2", Txt::CmdOutlineWidth, 2),
        PasteProperty("muPasteProperty3", Txt::CmdOutlineStyle, 3),
        PasteProperty("muPasteProperty4", Txt::CmdFillColour, 4),
        PasteProperty("muPasteProperty5", Txt::CmdOpacity, 5),
        PasteProperty("muPasteProperty6", Txt::CmdShadow, 6),
        {"muFlipHorz",
         Txt::CmdFlipHorizontally,
         kFlipMenu,
         {},
         CurrentIsPicture,
         [](TImageDraw& e, TCommandEnvironment&) { e.FlipShape(0); }},
        {"muFlipVert",
         Txt::CmdFlipVertically,
         kFlipMenu,
         {},
         CurrentIsPicture,
         [](TImageDraw& e, TCommandEnvironment&) { e.FlipShape(1); }},
        PictureCommand("muRotateLeft90", Txt::RotateLeft, [](TImageDraw& e) { e.Rotate(0); }),
        PictureCommand("muRotateRight90", Txt::RotateRight, [](TImageDraw& e) { e.Rotate(1); }),
        PictureCommand("muRotate180", Txt::Rotate180, [](TImageDraw& e) { e.Rotate(2); }),
        PictureCommand("muFlipPictureHorz", Txt::FlipPictureHorizontally,
                       [](TImageDraw& e) { e.Flip(0); }),
        PictureCommand("muFlipPictureVert", Txt::FlipPictureVertically,
                       [](TImageDraw& e) { e.Flip(1); }),
        PictureDialog("muRotateCustom", Txt::MenuCustomAngle, RotatePictureByAngle),
        PictureDialog("muImageSize", Txt::MenuPictureSize, ResizePicture),
        PictureDialog("muCanvas", Txt::MenuCanvas, ChangeCanvas),
        PictureDialog("muWatermark", Txt::MenuWatermark, EditWatermark),
        {"muInsertPicture",
         Txt::MenuInsertPicture,
         kTopMenu,
         {},
         Always,
         [](TImageDraw& e, TCommandEnvironment& env) {
             // Runs whatever the selection state; the window is the dialog parent.
             InsertPictureFromFile(e, env.DialogParent());
         }},
        // The menu crops to the crop frame or to a selection whose pixels are not lifted;
        // Enter only to a crop frame.
        {"muCrop",
         Txt::ToolCrop,
         kTopMenu,
         {},
         [](TImageDraw& e, const TCommandEnvironment&) {
             // A selection counts only while its pixels are not lifted, and CropEnabled must agree
             // in every case.
             return (e.CropExists() || (e.SelectionExists() && !e.SelectionBitmapExists())) &&
                    e.CropEnabled();
         },
         CropToFrameOrSelection},
        {"muCropClick",
         Txt::ToolCrop,
         kTopMenu,
         {key(Qt::Key_Return), key(Qt::Key_Enter)},
         [](TImageDraw& e, const TCommandEnvironment&) {
             // Enter crops only with a crop frame. The entry's trailing empty checked test and
             // false menu flag keep it uncheckable and out of FillMenu, so it lives only as a key.
             return e.CropExists() && e.CropEnabled();
         },
         CropToFrameOrSelection,
         {},
         false},
        {"muFlatten",
         Txt::CmdMergeIntoPicture,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_M)},
         HasObjects,
         [](TImageDraw& e, TCommandEnvironment&) { e.Flatten(false); }},
        {"muFlattenAll",
         Txt::CmdMergeAllIntoPicture,
         kTopMenu,
         {},
         [](TImageDraw& e, const TCommandEnvironment&) { return e.ShapeCount() > 0; },
         [](TImageDraw& e, TCommandEnvironment&) { e.Flatten(true); }},
        {"muSelectSameType",
         Txt::CmdSelectObjectsSameKind,
         kTopMenu,
         {},
         [](TImageDraw& e, const TCommandEnvironment&) {
             // Needs a current shape, whose Id is the kind to match.
             return e.ShapeSelectedCount() > 0 && e.CurrentShape();
         },
         [](TImageDraw& e, TCommandEnvironment&) {
             // Selects every object with the current shape's Id under selSame.
             e.SelectShape(selSame, e.CurrentShape()->Id());
         }},
        {"muSelectAllObjects",
         Txt::CmdSelectAllObjects,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_A)},
         [](TImageDraw& e, const TCommandEnvironment&) { return e.ShapeEditableCount() > 0; },
         [](TImageDraw& e, TCommandEnvironment&) { e.SelectShape(selAll, -1); }},
        {"muSelectImageAll",
         Txt::CmdSelectAll,
         kTopMenu,
         {},
         Always,
         [](TImageDraw& e, TCommandEnvironment&) { e.SelectImage(true); }},
        {"muSelectImageInvert",
         Txt::CmdInvertSelection,
         kTopMenu,
         {},
         HasSelection,
         [](TImageDraw& e, TCommandEnvironment&) { e.SelectImage(false); }},
        {"muRemoveSelection",
         Txt::CmdRemoveSelection,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_D)},
         HasSelection,
         [](TImageDraw& e, TCommandEnvironment&) { e.DeleteSelectionCropShape(true); }},
        {"muFillSelection",
         Txt::CmdFillSelection,
         kTopMenu,
         {key(Qt::CTRL | Qt::Key_F)},
         HasSelection,
         [](TImageDraw& e, TCommandEnvironment& env) {
             // Nothing is filled unless the user confirms.
             if (!ConfirmSelectionOp(e, env)) return;
             // With the fill tool's colour.
             const TDataTable* defaults = e.PropDT();
             // The colour comes from the fill tool's row of the defaults table; with no table or
             // no row for shFill, 0 is used.
             const TColor color = defaults && defaults->ItemCount() > int(shFill)
                                      ? TColor(CellInt(*defaults->Items(int(shFill)),
                                                       ToolPropertyCells::cellFillColor))
                                      : TColor(0);
             e.Fill(0, 0, color);
         }},
        {"muSaveSelection",
         Txt::CmdSaveSelection,
         kTopMenu,
         {},
         [](TImageDraw& e, const TCommandEnvironment&) {
             return e.SelectionExists() && !e.CropExists();
         },
         [](TImageDraw& e, TCommandEnvironment& env) {
             // The name is trimmed, and a blank answer saves nothing.
             const QString name = env.SelectionNameFromUser(true, e.SelectionNames()).trimmed();
             if (!name.isEmpty()) e.SaveSelection(name);
         }},
        {"muLoadSelection",
         Txt::CmdLoadSelection,
         kTopMenu,
         {},
         [](TImageDraw& e, const TCommandEnvironment&) {
             return !e.CropExists() && !e.SelectionNames().isEmpty();
         },
         [](TImageDraw& e, TCommandEnvironment& env) {
             const QStringList names = e.SelectionNames();
             const QString name = env.SelectionNameFromUser(false, names);
             // An answer not among the stored names, empty included, ends without changing
             // anything.
             if (!names.contains(name)) return;
             // The stored selection takes the place of what was selected.
             if (!e.DeleteSelectionCropShape(true)) e.SelectShape(selNone, -1);
             e.LoadSelection(name);
         }},
        Guide("muHorzGuides", Txt::AddHorizontalGuide, true),
        Guide("muVertGuides", Txt::AddVerticalGuide, false),
        {"muClearGuides",
         Txt::ClearGuides,
         kGuidesMenu,
         {},
         GuidesFree,
         [](TImageDraw& e, TCommandEnvironment&) {
             // Clearing, like adding, is followed by ControlsChanged.
             e.Guides().ClearGuides();
             e.ControlsChanged();
         }},
        {"muLockGuides",
         Txt::LockGuides,
         kGuidesMenu,
         {},
         GuidesFree,
         [](TImageDraw& e, TCommandEnvironment& env) { env.SetGuidesLocked(!e.Guides().LockGuides()); },
         [](TImageDraw& e) { return e.Guides().LockGuides(); }},
        {"muDeselect",
         Txt::CmdDeselect,
         kTopMenu,
         {key(Qt::Key_Escape)},
         [](TImageDraw& e, const TCommandEnvironment&) { return e.ObjectSelectedCount() > 0; },
         [](TImageDraw& e, TCommandEnvironment&) {
             // Escape uses the same rule as loading a selection: drop the selection or crop shape,
             // else deselect objects.
             if (!e.DeleteSelectionCropShape(true)) e.SelectShape(selNone, -1);
         }},
    };
}

} // namespace

// The table is built on the first call and shared afterwards; its order fixes every action index.
const std::vector<TEditCommand>& EditCommands()
{
    static const std::vector<TEditCommand> commands = BuildCommands();
    return commands;
}

// Makes one action per command, in table order, so FActions[i] always matches EditCommands()[i].
TEditActions::TEditActions(TCommandEnvironment& env, QWidget* window)
    : QObject(window), FEnv(env), FWindow(window)
{
    const std::vector<TEditCommand>& commands = EditCommands();
    for (int i = 0; i < int(commands.size()); ++i) {
        const TEditCommand& command = commands[std::size_t(i)];
        auto* action = new QAction(window);
        action->setObjectName(QLatin1String(command.Name));
        action->setShortcuts(command.Keys);
        // Only entries with a checked test become checkable.
        action->setCheckable(bool(command.Checked));
        // WindowShortcut lets the keys act from any widget of the window, subject to the filter
        // below.
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        // The action keeps only its index; Trigger looks the command up again.
        connect(action, &QAction::triggered, this, [this, i] { Trigger(i); });
        FActions.append(action);
    }
    // Sets the action texts at once; the window calls this again when the language changes.
    ApplyLanguage();
    // A text field with the focus claims the commands' keys before they become shortcuts.
    QCoreApplication::instance()->installEventFilter(this);
}

bool TEditActions::eventFilter(QObject* watched, QEvent* event)
{
    // Only ShortcutOverride is handled; accepting it makes Qt deliver the key to the widget as an
    // ordinary key press instead of firing the shortcut.
    if (event->type() != QEvent::ShortcutOverride) return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    // Only text entries of this window are considered; keys in other widgets keep their shortcuts.
    if (!widget || widget->window() != FWindow || !IsTextEntry(widget)) return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    // Only keys that some command uses are claimed: Ctrl+Z in a text field goes to the field,
    // while keys no command uses are left alone.
    for (const QAction* action : std::as_const(FActions))
        if (action->shortcuts().contains(pressed)) {
            event->accept();
            return true;
        }
    return false;
}

void TEditActions::ApplyLanguage()
{
    const std::vector<TEditCommand>& commands = EditCommands();
    // Relies on FActions and the table sharing indexes.
    for (int i = 0; i < FActions.size(); ++i)
        FActions[i]->setText(GetLangText(commands[std::size_t(i)].Text));
}

void TEditActions::Refresh()
{
    TImageDraw* engine = FEnv.Engine();
    const std::vector<TEditCommand>& commands = EditCommands();
    for (int i = 0; i < FActions.size(); ++i) {
        const TEditCommand& command = commands[std::size_t(i)];
        // Without an engine every action is disabled and any checkable one unchecked.
        FActions[i]->setEnabled(engine && command.Enabled(*engine, FEnv));
        if (command.Checked) FActions[i]->setChecked(engine && command.Checked(*engine));
    }
}

void TEditActions::Trigger(int index)
{
    TImageDraw* engine = FEnv.Engine();
    // Never under a held button: the object being dragged out is not finished yet.
    if (!engine || FEnv.MouseBusy() || engine->ShapeCreating()) return;
    const TEditCommand& command = EditCommands()[std::size_t(index)];
    // Enabled is tested again, because a shortcut can fire on an enabled state left from an older
    // Refresh.
    if (!command.Enabled(*engine, FEnv)) return;
    // Effect drawing is ended before the command runs.
    FEnv.EndEffectDrawing();
    command.Run(*engine, FEnv);
    // A command may leave the environment with another engine or none; the undo step, selection
    // notice and repaint are then skipped.
    if (FEnv.Engine() == engine) {
        FEnv.RecordUndoStep();
        FEnv.SelectionChanged();
        FEnv.RepaintView();
    }
    // Refreshed in every case, so the actions match the state the command left.
    Refresh();
}

void TEditActions::FillMenu(QMenu& menu)
{
    // Refreshed first, so the submenu test at the end sees current enabled states.
    Refresh();
    menu.clear();
    const std::vector<TEditCommand>& commands = EditCommands();
    QMenu* submenu = nullptr;
    TLangId submenuText;
    for (int i = 0; i < FActions.size(); ++i) {
        const TEditCommand& command = commands[std::size_t(i)];
        if (!command.MenuItem) continue;
        // A top-level entry closes the open submenu: the guide entries, being consecutive, share
        // one submenu, while a later entry with an earlier submenu text starts a new one.
        if (command.Submenu == TLangId{}) {
            submenu = nullptr;
            menu.addAction(FActions[i]);
            continue;
        }
        // A new submenu starts whenever the text differs from the previous entry's, e.g. the flip
        // entries followed by the picture commands.
        if (!submenu || submenuText != command.Submenu) {
            submenu = menu.addMenu(GetLangText(command.Submenu));
            submenuText = command.Submenu;
        }
        submenu->addAction(FActions[i]);
    }
    // A submenu with nothing to do is not offered.
    for (QAction* item : menu.actions())
        if (QMenu* sub = item->menu()) {
            bool any = false;
            for (QAction* inner : sub->actions())
                any = any || inner->isEnabled();
            item->setEnabled(any);
        }
}

// Linear search by object name; nullptr when no action has it.
QAction* TEditActions::Action(const char* name) const
{
    for (QAction* action : FActions)
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}
