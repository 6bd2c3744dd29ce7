// Editing from the window offscreen: drawing objects with the mouse, the keys and the edit
// menu's commands, undo and redo, and objects kept across saving and reopening.
#include "WindowFixture.h"

#include "lang/Texts.h"
#include "support/MetafileWriter.h"

#include "appcore/LangText.h"
#include "app/SelectionNameDialogs.h"
#include "app/panels/ToolPanel.h"
#include "app/ViewWidget.h"
#include "datatable/DataTable.h"
#include "dialogs/DialogExec.h"
#include "dialogs/ImageNewForm.h"
#include "engine/ImageDraw.h"
#include "engine/ObjectClipboard.h"
#include "engine/PaintState.h"
#include "engine/ToolPropertyCells.h"
#include "shapes/ImageFreeShape.h"
#include "shapes/ImageLines.h"
#include "shapes/ImageText.h"
#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"
#include "shapes/RowCells.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>

namespace {

using MainWindowEdit = WindowFixture;

// Keys go to the view widget, where the drawing and editing keys are handled; Ctrl+S in the first
// test is sent to the window instead.
void Key(TfrmZorozOvarav& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window.View(), Qt::Key(key), modifiers);
}

// The items of a button's menu, its submenus' items included (not the submenus themselves).
QList<QAction*> MenuItems(QToolButton& button)
{
    // A breadth-first walk: submenus are queued in menus, and the leaf actions are gathered in the
    // order they are met, with separators and the submenus' own actions skipped. A menu holding A
    // and a submenu holding B gives [A, B].
    QList<QAction*> items;
    QList<QMenu*> menus;
    if (button.menu()) menus.append(button.menu());
    while (!menus.isEmpty())
        for (QAction* item : menus.takeFirst()->actions()) {
            if (item->menu())
                menus.append(item->menu());
            else if (!item->isSeparator())
                items.append(item);
        }
    return items;
}

// Matches on the action's object name. When nothing matches it records a non-fatal failure naming
// the button, and returns null so the caller's ASSERT_NE ends that case.
QAction* MenuItem(QToolButton& button, const char* name)
{
    for (QAction* item : MenuItems(button))
        if (item->objectName() == QLatin1String(name)) return item;
    ADD_FAILURE() << "no item " << name << " under " << button.objectName().toStdString();
    return nullptr;
}

TEST_F(MainWindowEdit, ObjectsDrawnWithTheMouseAreUndoneAndComeBackAfterReopening)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    // Ctrl+S later saves the open picture, and this path is reopened to check that the objects
    // survived the save.
    const QString path = TempPath(QStringLiteral("p.png"));
    ViewWidget& view = *window.View();
    TImageDraw* engine = window.ImageDraw();

    Find<QToolButton>(window, "sbShape3")->click(); // rectangle
    EXPECT_EQ(window.CurrentTool(), shRectangle);
    Drag(view, At(window, 20, 20), At(window, 80, 60));
    ASSERT_EQ(engine->ShapeCount(), 1);
    const int id = engine->CurrentShape()->Id();
    // The frame runs from the press pixel to one past the release pixel: a drag from (20, 20) to
    // (80, 60) gives (20, 20, 81, 61).
    EXPECT_EQ(engine->CurrentShape()->SRect(), (TRect{20, 20, 81, 61}));
    // A drag of two pixels makes nothing.
    Drag(view, At(window, 120, 100), At(window, 122, 102));
    EXPECT_EQ(engine->ShapeCount(), 1);

    // Select it by a click on its outline (a rectangle without fill is hollow) and move it
    // with the arrow keys; a drag moves it too.
    Mouse(view, QEvent::MouseButtonPress, At(window, 20, 40), Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, At(window, 20, 40), Qt::LeftButton);
    Key(window, Qt::Key_Right);
    Key(window, Qt::Key_Down);
    // Each arrow key moves the object one pixel: (20, 20, 81, 61) becomes (21, 21, 82, 62). The
    // drag by (10, 5) that follows gives (31, 26, 92, 67).
    EXPECT_EQ(engine->ShapeById(id)->SRect(), (TRect{21, 21, 82, 62}));
    Drag(view, At(window, 21, 40), At(window, 31, 45));
    EXPECT_EQ(engine->ShapeById(id)->SRect(), (TRect{31, 26, 92, 67}));

    // The first undo takes back only the drag; two more take back the two key moves one at a time,
    // which shows that each key press is its own undo step.
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.ImageDraw()->ShapeById(id)->SRect(), (TRect{21, 21, 82, 62}));
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.ImageDraw()->ShapeById(id)->SRect(), (TRect{20, 20, 81, 61}));
    // Ctrl+Y and Ctrl+Shift+Z both redo; the three redo steps bring back the frame as it was after
    // the drag.
    Key(window, Qt::Key_Y, Qt::ControlModifier);
    Key(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Key(window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window.ImageDraw()->ShapeById(id)->SRect(), (TRect{31, 26, 92, 67}));

    // An arrow and a text, each drawn with its tool; the arrow moves with the keys.
    engine = window.ImageDraw();
    Find<QToolButton>(window, "sbShape2")->click();
    Drag(view, At(window, 110, 20), At(window, 180, 60));
    ASSERT_EQ(engine->CurrentShape()->ShapeType(), shArrow);
    const int arrow = engine->CurrentShape()->Id();
    Key(window, Qt::Key_Left);
    // The arrow's frame is read after the Left key, so it includes the move and can be compared
    // after reopening.
    const TRect arrowFrame = engine->ShapeById(arrow)->SRect();
    Find<QToolButton>(window, "sbShape8")->click();
    Drag(view, At(window, 100, 90), At(window, 190, 140));
    ASSERT_EQ(engine->CurrentShape()->ShapeType(), shText);
    const int text = engine->CurrentShape()->Id();
    // The text is set through the property call rather than typed. Marking the document modified
    // and saving an undo step makes the change part of the document before it is saved.
    engine->SetPropertyStr(QStringLiteral("Text"), QStringLiteral("你好, world"), true);
    engine->SetModified(true);
    engine->SaveUndo();
    // A pencil stroke: the press and every move are its points.
    Find<QToolButton>(window, "sbShape4")->click();
    Drag(view, At(window, 20, 120), At(window, 90, 140));
    ASSERT_EQ(engine->CurrentShape()->ShapeType(), shLines);
    const int stroke = engine->CurrentShape()->Id();
    // The stroke's frame runs from the press to one past the release, (20, 120) to (91, 141);
    // after reopening the stroke must have 5 points.
    EXPECT_EQ(engine->CurrentShape()->SRect(), (TRect{20, 120, 91, 141}));

    // A free shape placed node by node with the pen tool, and an inner node deleted from the
    // node panel.
    Find<QToolButton>(window, "sbShape16")->click();
    // Four left clicks place four nodes, and the right click on the last node ends the free shape.
    for (const QPoint node : {QPoint(100, 70), QPoint(130, 70), QPoint(160, 70), QPoint(180, 75)}) {
        Mouse(view, QEvent::MouseButtonPress, At(window, node.x(), node.y()), Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, At(window, node.x(), node.y()), Qt::LeftButton);
    }
    Mouse(view, QEvent::MouseButtonPress, At(window, 180, 75), Qt::RightButton);
    Mouse(view, QEvent::MouseButtonRelease, At(window, 180, 75), Qt::RightButton);
    ASSERT_EQ(engine->CurrentShape()->ShapeType(), shFreeShape);
    const int freeShape = engine->CurrentShape()->Id();
    auto* deleteNode = Find<QToolButton>(window, "sbFreeShapeDeleteNode");
    EXPECT_FALSE(deleteNode->isEnabled()); // no node chosen yet
    QApplication::processEvents();         // the view shows the nodes, where they are taken
    // A click on the inner node at (130, 70) chooses it, and only then is the delete button
    // enabled.
    Mouse(view, QEvent::MouseButtonPress, At(window, 130, 70), Qt::LeftButton);
    Mouse(view, QEvent::MouseButtonRelease, At(window, 130, 70), Qt::LeftButton);
    ASSERT_TRUE(deleteNode->isEnabled());
    deleteNode->click();
    auto* edited = static_cast<const TImgFreeShape*>(engine->ShapeById(freeShape));
    // Four nodes made three segments; with (130, 70) gone, three nodes make two, and the first
    // segment's end point is now (160, 70).
    ASSERT_EQ(edited->BezierCount(), 2);
    EXPECT_EQ(edited->SegmentPoint(0, 3), (TPoint{160, 70}));

    // A mosaic stroke over the picture, undone with the keys: the mosaic tool is put away,
    // the tool before comes back and the picture is as it was.
    const TBitmap32 beforeMosaic = engine->SrcBmp();
    Find<QToolButton>(window, "sbToolMosaic")->click();
    // Choosing the mosaic tool puts the engine in effect drawing mode, cmEffectDraw.
    EXPECT_EQ(engine->ControlMode(), cmEffectDraw);
    Drag(view, At(window, 130, 100), At(window, 170, 110));
    EXPECT_NE(engine->SrcBmp().Pixel(150, 105), beforeMosaic.Pixel(150, 105));
    // One undo both restores the pixels and ends effect drawing, so the free shape tool chosen
    // before comes back; the pencil stroke drawn earlier must still be there.
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window.EffectDrawing());
    EXPECT_EQ(window.CurrentTool(), shFreeShape);
    engine = window.ImageDraw();
    EXPECT_EQ(engine->SrcBmp().Pixel(150, 105), beforeMosaic.Pixel(150, 105));
    ASSERT_NE(engine->ShapeById(stroke), nullptr);

    // Ctrl+S goes to the window itself; after saving the document no longer counts as changed.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.ImageDraw()->Changed());
    // Destroying the window and starting a new one on the same path means every object is read
    // back from the saved file.
    FWindow.reset();
    TfrmZorozOvarav& again = StartWindow({path});
    TImageDraw* reopened = again.ImageDraw();
    ASSERT_NE(reopened->ShapeById(id), nullptr);
    EXPECT_EQ(reopened->ShapeById(id)->SRect(), (TRect{31, 26, 92, 67}));
    ASSERT_NE(reopened->ShapeById(arrow), nullptr);
    EXPECT_EQ(reopened->ShapeById(arrow)->SRect(), arrowFrame);
    ASSERT_NE(reopened->ShapeById(text), nullptr);
    EXPECT_EQ(static_cast<const TImgText*>(reopened->ShapeById(text))->Text(),
              QStringLiteral("你好, world"));
    ASSERT_NE(reopened->ShapeById(stroke), nullptr);
    EXPECT_EQ(static_cast<const TImgLines*>(reopened->ShapeById(stroke))->PointsCount(), 5);
    ASSERT_NE(reopened->ShapeById(freeShape), nullptr);
    EXPECT_EQ(static_cast<const TImgFreeShape*>(reopened->ShapeById(freeShape))->BezierCount(), 2);
    // The file itself shows the object.
    EXPECT_NE(QImage(path).pixel(31, 40), GradientPicture(200, 150).pixel(31, 40));
}

TEST_F(MainWindowEdit, ShortcutsRunTheirCommands)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(100, 100));
    TfrmZorozOvarav& window = StartWindow({path});
    struct TCase {
        const char* Action;
        QKeySequence Keys;
    };
    const TCase cases[] = {
        {"muUndo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"muRedo", QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {"muRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"muCut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"muCopy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"muCopyMerged", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"muPaste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"muDelete", QKeySequence(Qt::Key_Delete)},
        {"muFlatten", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"muSelectAllObjects", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"muDeselect", QKeySequence(Qt::Key_Escape)},
    };
    // SCOPED_TRACE puts the action's name into any failure message from this case.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Action);
        QAction* action = window.EditActions()->Action(c.Action);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->shortcuts().contains(c.Keys));
        // Set again after a language change, the texts never take the shortcuts away.
        window.ApplyLanguage();
        EXPECT_TRUE(action->shortcuts().contains(c.Keys));
    }
}

TEST_F(MainWindowEdit, EditMenuOffersWhatTheDocumentAllows)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(100, 100));
    TfrmZorozOvarav& window = StartWindow({path});
    TEditActions& actions = *window.EditActions();
    // Refresh runs before each read so that the enabled state follows the document as it is at
    // that moment.
    const auto enabled = [&](const char* name) {
        actions.Refresh();
        return actions.Action(name)->isEnabled();
    };
    // The picture is open, but with no objects, no selection and no history, cut, undo and
    // select-all are all disabled.
    EXPECT_FALSE(enabled("muCut"));
    EXPECT_FALSE(enabled("muUndo"));
    EXPECT_FALSE(enabled("muSelectAllObjects"));

    TImageDraw* engine = window.ImageDraw();
    // An object is made from a row of properties given as text, then selected, the document marked
    // changed and an undo step saved, which enables cut, bring to front and undo.
    engine->CreateShapeAuto(QStringLiteral("0,3,,0,0,,,,,,10,10,40,40,255,0,255,0,2,0,-1,0,0,,0"),
                            nullptr, 0, 0);
    engine->ShapeSelectStateChanged(true);
    engine->SetChanged(true);
    engine->SaveUndo();
    EXPECT_TRUE(enabled("muCut"));
    EXPECT_TRUE(enabled("muBringToFront"));
    EXPECT_TRUE(enabled("muUndo"));
    // Pasting properties stays disabled until muCopyProperty has stored properties to paste.
    EXPECT_FALSE(enabled("muPasteProperty0"));
    actions.Action("muCopyProperty")->trigger();
    EXPECT_TRUE(enabled("muPasteProperty0"));
    // Deleting the only object leaves nothing to cut; one undo brings the object back.
    actions.Action("muDelete")->trigger();
    EXPECT_EQ(engine->ShapeCount(), 0);
    EXPECT_FALSE(enabled("muCut"));
    actions.Action("muUndo")->trigger();
    EXPECT_EQ(window.ImageDraw()->ShapeCount(), 1);

    // The menu is filled into a local QMenu, and only the items that are not submenus are gathered
    // by object name.
    QMenu menu;
    actions.FillMenu(menu);
    QStringList names;
    for (QAction* item : menu.actions())
        if (!item->menu()) names.append(item->objectName());
    EXPECT_TRUE(names.contains(QStringLiteral("muPaste")));
}

TEST_F(MainWindowEdit, ARectangleSelectionIsCutWithTheKeysAndUndone)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    ViewWidget& view = *window.View();
    TImageDraw* engine = window.ImageDraw();
    const TColor32 before = engine->SrcBmp().Pixel(30, 30);

    Find<QToolButton>(window, "sbSelection0")->click();
    Drag(view, At(window, 20, 20), At(window, 60, 50));
    ASSERT_TRUE(engine->SelectionExists());
    Key(window, Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(engine->SelectionExists());
    // Shifting by 24 keeps only the alpha byte: the cut pixel is fully transparent.
    EXPECT_EQ(engine->SrcBmp().Pixel(30, 30) >> 24, 0u);
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    // One undo brings back both the pixel and the selection.
    EXPECT_EQ(engine->SrcBmp().Pixel(30, 30), before);
    EXPECT_TRUE(engine->SelectionExists());
    // Ctrl+D removes the selection.
    Key(window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(engine->SelectionExists());
}

// Runs what the dialog opened by trigger does, once it shows.
void WithDialog(QAction* trigger, const std::function<void(QDialog&)>& use)
{
    // The zero-delay timer is queued before trigger, so it fires inside the modal dialog's own
    // event loop while trigger is still blocked in exec, and finds the dialog as the active modal
    // widget.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT here returns only from the lambda; seen then stays false, and the check
        // after trigger reports it.
        ASSERT_NE(dialog, nullptr);
        seen = true;
        use(*dialog);
    });
    trigger->trigger();
    // Fails when no modal dialog was found while trigger ran.
    EXPECT_TRUE(seen);
}

TEST_F(MainWindowEdit, EffectsFromTheEffectsMenuPreviewApplyAndUndo)
{
    ASSERT_TRUE(StartActiveOn(60, 40));
    TfrmZorozOvarav& window = *FWindow;
    TImageDraw* engine = window.ImageDraw();
    const TBitmap32 before = engine->SrcBmp();
    // Compares all 60 x 40 pixels with the copy taken before any effect.
    auto same = [&] {
        return std::equal(before.Bits(), before.Bits() + 60 * 40, engine->SrcBmp().Bits());
    };

    // The effects menu gets its items when it first opens.
    emit Find<QMenu>(window, "pmEffects")->aboutToShow();
    // Invert applies at once, as one undo step.
    FindAction(window, "muEffectInvert")->trigger();
    // Invert flips each colour channel and leaves alpha full: the expected pixel is 0xFF000000
    // with the inverted low 24 bits.
    EXPECT_EQ(engine->SrcBmp().Pixel(5, 5), 0xFF000000u | (~before.Pixel(5, 5) & 0xFFFFFFu));
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(same());

    // Blur previews while its dialog is open; cancel leaves the picture as it was.
    QAction* blur = FindAction(window, "muEffectBlur");
    // Setting the slider to 4 previews the blur at once, so the picture already differs while the
    // dialog is open; cancel must restore it.
    WithDialog(blur, [&](QDialog& dialog) {
        Find<QSlider>(dialog, "sliderSize")->setValue(4);
        EXPECT_FALSE(same());
        Find<QPushButton>(dialog, "btnCancel")->click();
    });
    EXPECT_TRUE(same());
    // After cancel the effect is no longer running, so nothing is left half applied.
    EXPECT_FALSE(engine->EffectRunning());
    // OK keeps it; one undo brings the picture back.
    const int steps = engine->UndoIndex();
    WithDialog(blur, [&](QDialog& dialog) {
        Find<QSlider>(dialog, "sliderSize")->setValue(4);
        Find<QPushButton>(dialog, "btnOk")->click();
    });
    EXPECT_FALSE(same());
    EXPECT_EQ(engine->UndoIndex(), steps + 1);
    window.UndoStep();
    EXPECT_TRUE(same());
    // OK pressed at once, before the first preview has run, still applies the effect.
    WithDialog(blur, [&](QDialog& dialog) { Find<QPushButton>(dialog, "btnOk")->click(); });
    EXPECT_FALSE(same());
}

TEST_F(MainWindowEdit, EffectsOfOneValueGetTheSmallDialogAndTemperatureItsStrip)
{
    ASSERT_TRUE(StartActiveOn(60, 40));
    TfrmZorozOvarav& window = *FWindow;
    emit Find<QMenu>(window, "pmEffects")->aboutToShow();
    const struct {
        const char* Action;
        const char* Dialog;
        bool Strip;
    } cases[] = {
        {"muEffectAttemper", "TfrmImageMosaic", true},
        {"muEffectBlur", "TfrmImageMosaic", false},
        // The monochrome hue is the effects dialog's, never the single-value dialog's.
        {"muEffectMonochrome", "TfrmImageEffects", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Action);
        WithDialog(FindAction(window, c.Action), [&](QDialog& dialog) {
            // The dialog's object name tells which dialog opened, and the imgAttemper label is the
            // temperature strip, present only for the temperature effect.
            EXPECT_EQ(dialog.objectName(), QLatin1String(c.Dialog));
            EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("imgAttemper")) != nullptr, c.Strip);
            Find<QPushButton>(dialog, "btnCancel")->click();
        });
    }
}

TEST_F(MainWindowEdit, AFrameFromTheFramesMenuIsPreviewedKeptAndUndone)
{
    ASSERT_TRUE(StartActiveOn(60, 40));
    TfrmZorozOvarav& window = *FWindow;
    TImageDraw* engine = window.ImageDraw();
    QAction* plain = FindAction(window, "muFrame1");
    // The plain frame starts 10 wide; cancel drops it.
    WithDialog(plain, [&](QDialog& dialog) {
        // The plain frame starts 10 wide on each side: 60 + 2 × 10 = 80. A width of 5 gives 60 + 2
        // × 5 = 70.
        EXPECT_EQ(engine->SrcBmp().Width(), 80);
        Find<QSlider>(dialog, "sliderValue1")->setValue(5);
        EXPECT_EQ(engine->SrcBmp().Width(), 70);
        Find<QPushButton>(dialog, "btnCancel")->click();
    });
    // Cancel takes the frame off again, back to the width of 60.
    EXPECT_EQ(engine->SrcBmp().Width(), 60);
    WithDialog(plain, [&](QDialog& dialog) {
        Find<QSlider>(dialog, "sliderValue1")->setValue(5);
        Find<QPushButton>(dialog, "btnOk")->click();
    });
    EXPECT_EQ(engine->SrcBmp().Width(), 70);
    // Both the bitmap and the engine's own width show the frame kept by OK; one undo step removes
    // it.
    EXPECT_EQ(engine->Width(), 70);
    window.UndoStep();
    EXPECT_EQ(engine->SrcBmp().Width(), 60);
    // The width chosen is remembered for the next frame of that shape.
    WithDialog(plain, [&](QDialog& dialog) {
        // The dialog opens again on the width 5 chosen last time.
        EXPECT_EQ(Find<QSlider>(dialog, "sliderValue1")->value(), 5);
        Find<QPushButton>(dialog, "btnCancel")->click();
    });

    // The gallery mat's rings (12, 36 and 2 pixels) go round the picture.
    WithDialog(FindAction(window, "muFrameLayered2"),
               [&](QDialog& dialog) { Find<QPushButton>(dialog, "btnOk")->click(); });
    // Each side gets 12 + 36 + 2 = 50 pixels: 60 + 2 × 50 = 160.
    EXPECT_EQ(engine->SrcBmp().Width(), 160);
    window.UndoStep();
    // A mask frame keeps the size and covers the corners in its colour.
    const TColor32 corner = engine->SrcBmp().Pixel(0, 0);
    WithDialog(FindAction(window, "muFrameMask0"),
               [&](QDialog& dialog) { Find<QPushButton>(dialog, "btnOk")->click(); });
    EXPECT_EQ(engine->SrcBmp().Width(), 60);
    EXPECT_NE(engine->SrcBmp().Pixel(0, 0), corner);
}

TEST_F(MainWindowEdit, APastedPictureTurnsWithThePictureAndTheCropToolCuts)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    ViewWidget& view = *window.View();
    TImageDraw* engine = window.ImageDraw();

    // With the object clipboard cleared, Ctrl+V falls back to the picture on the system clipboard.
    TObjectClipboard::Instance() = {}; // Ctrl+V takes the system's picture
    QImage clip(20, 10, QImage::Format_ARGB32);
    clip.fill(QColor(0, 0, 255));
    QApplication::clipboard()->setImage(clip);
    Key(window, Qt::Key_V, Qt::ControlModifier);
    TImgShape* picture = engine->CurrentShape();
    ASSERT_NE(picture, nullptr);
    // The pasted picture becomes an object of type shSmall, as wide as the clipboard image, 20
    // pixels.
    ASSERT_EQ(picture->ShapeType(), shSmall);
    const int id = picture->Id();
    const TRect frame = picture->SRect();
    EXPECT_EQ(frame.Width(), 20);

    window.EditActions()->Action("muRotateRight90")->trigger();
    // A quarter turn swaps the sides: 200 x 150 becomes 150 x 200, and the object turns with the
    // picture.
    EXPECT_EQ(engine->Width(), 150);
    EXPECT_EQ(engine->Height(), 200);
    // A quarter turn clockwise: (x, y) goes to (150 - y, x).
    EXPECT_EQ(engine->ShapeById(id)->SRect(),
              (TRect{150 - frame.Bottom, frame.Left, 150 - frame.Top, frame.Right}));

    Find<QToolButton>(window, "sbToolCrop")->click();
    // A crop frame from (10, 10) to (60, 50) covers 51 x 41 pixels by the one-past rule; the
    // tolerance of 1 allows for rounding.
    Drag(view, At(window, 10, 10), At(window, 60, 50));
    ASSERT_TRUE(engine->CropExists());
    // Enter applies the crop frame and removes it.
    Key(window, Qt::Key_Return);
    EXPECT_FALSE(engine->CropExists());
    EXPECT_NEAR(engine->Width(), 51, 1);
    EXPECT_NEAR(engine->Height(), 41, 1);
    // One undo takes back only the crop; the turned size 150 x 200 stays, because the turn is its
    // own step.
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(engine->Width(), 150);
    EXPECT_EQ(engine->Height(), 200);
}

TEST_F(MainWindowEdit, TheMenuCropsToASelectionAndEnterOnlyToACropFrame)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    TImageDraw* engine = window.ImageDraw();
    Find<QToolButton>(window, "sbSelection0")->click();
    Drag(*window.View(), At(window, 20, 30), At(window, 80, 70));
    ASSERT_TRUE(engine->SelectionExists());
    const TRect box = RegionBox(engine->Selection()->Region());
    // Enter with only a selection, and no crop frame, leaves the picture at 200 pixels wide.
    Key(window, Qt::Key_Return);
    EXPECT_EQ(engine->Width(), 200);
    QAction* crop = window.EditActions()->Action("muCrop");
    window.EditActions()->Refresh();
    // The menu's crop is offered for a selection, and it crops to the selection's bounding box,
    // which was read before.
    ASSERT_TRUE(crop->isEnabled());
    crop->trigger();
    EXPECT_EQ(QSize(engine->Width(), engine->Height()), QSize(box.Width(), box.Height()));
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QSize(window.ImageDraw()->Width(), window.ImageDraw()->Height()), QSize(200, 150));
}

TEST_F(MainWindowEdit, CroppingMostOfALargePictureAwayOffersToMakeItTheOriginal)
{
    ASSERT_TRUE(StartActiveOn(2000, 1500));
    TfrmZorozOvarav& window = *FWindow;
    TImageDraw* engine = window.ImageDraw();
    Find<QToolButton>(window, "sbSelection0")->click();
    Drag(*window.View(), At(window, 100, 100), At(window, 600, 500));
    // FAnswers queues the answers to the questions asked; Yes accepts the offer, and an empty
    // queue afterwards shows the question was asked.
    FAnswers = {TAnswer::Yes};
    window.EditActions()->Refresh();
    window.EditActions()->Action("muCrop")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FAnswers.empty()); // asked
    EXPECT_LT(engine->Width(), 1000);
    // After Yes, the original bitmap matches the cropped size, so the cropped picture is now the
    // original.
    EXPECT_EQ(QSize(engine->OriBmp().Width(), engine->OriBmp().Height()),
              QSize(engine->Width(), engine->Height()));
}

TEST_F(MainWindowEdit, CtrlNAsksTheNewPictureAndCancelKeepsTheOpenOne)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    const QString opened = window.FileName();
    QImage clip(30, 20, QImage::Format_ARGB32);
    clip.fill(QColor(0, 255, 0));
    QApplication::clipboard()->setImage(clip);
    QImage stripes(2, 1, QImage::Format_ARGB32);
    // Stripes of black and white, 2 x 1; FOpenName is set to this file, which the pattern button
    // picks in the pattern case.
    stripes.setPixel(0, 0, 0xFF000000u);
    stripes.setPixel(1, 0, 0xFFFFFFFFu);
    FOpenName = WritePicture(QStringLiteral("stripes.png"), stripes);
    struct TCase {
        const char* Name;
        std::function<void(TfrmImageNew&)> Fill; // null: cancelled
        QSize Size;
        TColor32 TopLeft, Next; // pixels (0, 0) and (1, 0)
        bool Transparent;
    };
    // The cases run in order on one window, and the pattern and clipboard cases depend on what the
    // earlier cases chose.
    const TCase cases[] = {
        {"cancelled", nullptr, {200, 150}, 0, 0, false},
        {"red",
         [](TfrmImageNew& d) {
             Find<QDoubleSpinBox>(d, "editWidth")->setValue(320);
             Find<QDoubleSpinBox>(d, "editHeight")->setValue(100);
             // Colours here are 0x00BBGGRR, so 0x0000FF is red, which reads back as the ARGB pixel
             // 0xFFFF0000.
             d.SetNewColor(0x0000FF);
         },
         {320, 100},
         0xFFFF0000u,
         0xFFFF0000u,
         false},
        {"transparent",
         [](TfrmImageNew& d) { Find<QRadioButton>(d, "rbTransparent")->setChecked(true); },
         {320, 100},
         0x00FFFFFFu,
         0x00FFFFFFu,
         true},
        {"pattern file",
         [](TfrmImageNew& d) {
             Find<QRadioButton>(d, "rbPattern")->setChecked(true);
             Find<QToolButton>(d, "btnSelectPattern")->click();
         },
         {320, 100},
         0xFF000000u,
         0xFFFFFFFFu,
         false},
        // The pattern kind and the pattern itself are offered again.
        {"pattern again", [](TfrmImageNew&) {}, {320, 100}, 0xFF000000u, 0xFFFFFFFFu, false},
        {"clipboard",
         [](TfrmImageNew& d) { Find<QCheckBox>(d, "chkFromClipboard")->setChecked(true); },
         {30, 20},
         0xFF00FF00u,
         0xFF00FF00u,
         false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FAnswers = {TAnswer::No}; // a patterned or pasted new picture counts as changed
        // The hook fills and accepts the dialog, or rejects it when the case has no Fill, and
        // returns the result just as exec would.
        DialogExecHook() = [&c](QDialog& dialog) {
            auto* form = qobject_cast<TfrmImageNew*>(&dialog);
            EXPECT_NE(form, nullptr);
            if (form && c.Fill) {
                c.Fill(*form);
                form->accept();
            } else {
                dialog.reject();
            }
            return dialog.result();
        };
        // Ctrl+N opens the new-picture dialog through the hook; the hook is cleared right after so
        // nothing else is caught by it.
        Key(window, Qt::Key_N, Qt::ControlModifier);
        DialogExecHook() = nullptr;
        TImageDraw* engine = window.ImageDraw();
        EXPECT_EQ(QSize(engine->Width(), engine->Height()), c.Size);
        // The file name stays that of the opened picture only in the cancelled case; every
        // accepted case makes a new picture.
        EXPECT_EQ(window.FileName() == opened, !c.Fill);
        EXPECT_EQ(engine->CanvasTransparent(), c.Transparent);
        if (c.Fill) {
            EXPECT_EQ(engine->SrcBmp().Pixel(0, 0), c.TopLeft);
            EXPECT_EQ(engine->SrcBmp().Pixel(1, 0), c.Next);
        }
    }
    // The size and colour chosen are remembered for the next new picture.
    EXPECT_EQ(ConfigInt(ConfigCells::NewWidth), 30);
    EXPECT_EQ(ConfigInt(ConfigCells::NewColor), 0x0000FF);
}

TEST_F(MainWindowEdit, CanvasHandlesAndGuidesAreDraggedWithTheMouse)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(100, 80));
    TfrmZorozOvarav& window = StartWindow({path});
    window.SetZoom(100);
    ViewWidget& view = *window.View();
    TImageDraw* engine = window.ImageDraw();
    const int id =
        engine
            ->CreateShapeAuto(QStringLiteral("0,3,,0,0,,,,,,10,10,30,20,255,0,255,0,2,0,-1,0,0,,0"),
                              nullptr, 0, 0)
            ->Id();
    view.viewport()->repaint(); // lays out the canvas handles

    // The top-left handle dragged up and left by (10, 20) adds 10 columns on the left and 20
    // rows at the top; the object keeps its place on the picture.
    const QPoint corner = At(window, 0, 0) - QPoint(3, 3);
    Drag(view, corner, corner - QPoint(10, 20));
    engine = window.ImageDraw();
    // The picture grows by the drag: 100 + 10 = 110 wide and 80 + 20 = 100 high, and the object's
    // frame moves by (10, 20) to (20, 30, 40, 40).
    EXPECT_EQ(engine->Width(), 110);
    EXPECT_EQ(engine->Height(), 100);
    EXPECT_EQ(engine->ShapeById(id)->SRect(), (TRect{20, 30, 40, 40}));
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.ImageDraw()->Width(), 100);

    // A guide is taken at its own row and moved.
    engine = window.ImageDraw();
    // A horizontal guide at row 40, repainted so the view knows where it lies, is taken at that
    // row and dragged to row 55.
    engine->Guides().CreateGuides(0, 40, true);
    view.viewport()->repaint();
    Drag(view, At(window, 50, 40), At(window, 50, 55));
    ASSERT_EQ(engine->Guides().HorzGuides()->ItemCount(), 1);
    EXPECT_EQ(engine->Guides().HorzGuides()->Value(0), 55);
}

TEST_F(MainWindowEdit, AnOpenedPictureTakesTheToolOptionsOfTheSettings)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(40, 30));
    TfrmZorozOvarav& window = StartWindow({path});
    EXPECT_TRUE(window.ImageDraw()->PencilEditable());
    // The settings are changed after the first picture opened; only the next picture, made by
    // NewPicture, takes them.
    SetConfigText(ConfigCells::PencilEditable, QStringLiteral("0"));
    // The text "-1" turns guide locking on, and "0" turns pencil editing off.
    SetConfigText(ConfigCells::LockGuides, QStringLiteral("-1"));
    ASSERT_TRUE(window.NewPicture());
    EXPECT_FALSE(window.ImageDraw()->PencilEditable());
    EXPECT_TRUE(window.ImageDraw()->Guides().LockGuides());
}

TEST_F(MainWindowEdit, TheEllipseSelectionButtonMakesEllipticalSelections)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(100, 80));
    TfrmZorozOvarav& window = StartWindow({path});
    auto* rectangle = Find<QToolButton>(window, "sbSelection0");
    auto* ellipse = Find<QToolButton>(window, "sbSelection1");
    ellipse->click();
    EXPECT_EQ(window.CurrentTool(), shSelection);
    EXPECT_TRUE(ellipse->isChecked());
    EXPECT_FALSE(rectangle->isChecked());
    Drag(*window.View(), At(window, 10, 10), At(window, 60, 50));
    TImageDraw* engine = window.ImageDraw();
    ASSERT_TRUE(engine->SelectionExists());
    // The selection made with the ellipse button carries style 1.
    EXPECT_EQ(engine->CurrentShape()->StyleId(), 1);
    rectangle->click();
    EXPECT_TRUE(rectangle->isChecked());
    EXPECT_FALSE(ellipse->isChecked());
}

TEST_F(MainWindowEdit, TheGradientToolFillsThePictureOrTheSelectionAsOneUndoStepEach)
{
    QImage white(100, 60, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QString path = WritePicture(QStringLiteral("w.png"), white);
    TfrmZorozOvarav& window = StartWindow({path});
    ViewWidget& view = *window.View();
    TImageDraw* engine = window.ImageDraw();
    auto* gradient = Find<QToolButton>(window, "sbSelection6");
    gradient->click();
    EXPECT_EQ(window.CurrentTool(), shSelection);
    EXPECT_TRUE(gradient->isChecked());
    // The undo count is read first so the test can show a plain click adds no step and a gradient
    // adds one.
    const int steps = engine->UndoCount();

    // A click draws nothing and records nothing.
    Drag(view, At(window, 40, 30), At(window, 40, 30));
    EXPECT_EQ(engine->SrcBmp().Pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(engine->UndoCount(), steps);

    // The first gradient runs from the foreground colour (red) to the background (yellow):
    // before the press point red, beyond the release point yellow, orange between.
    Drag(view, At(window, 20, 30), At(window, 80, 30));
    // Pixel (5, 10), before the press at x 20, is red; (95, 50), past the release at x 80, is
    // yellow; at x 50, halfway between, red stays 255 and green is near 128, which makes orange.
    EXPECT_EQ(engine->SrcBmp().Pixel(5, 10), 0xFFFF0000u);
    EXPECT_EQ(engine->SrcBmp().Pixel(95, 50), 0xFFFFFF00u);
    const TColor32 middle = engine->SrcBmp().Pixel(50, 0);
    EXPECT_EQ(middle >> 16 & 0xFF, 0xFFu);
    EXPECT_NEAR(int(middle >> 8 & 0xFF), 128, 3);
    EXPECT_EQ(engine->UndoCount(), steps + 1);
    // After the drag the gradient's start is reset to kNoProcessPoint, so no drag line is left on
    // screen.
    EXPECT_EQ(engine->GradientStartX(), kNoProcessPoint); // the drag's line is gone

    // With a selection only its pixels take the gradient; Shift keeps the drag level.
    Key(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(engine->SrcBmp().Pixel(5, 10), 0xFFFFFFFFu);
    Find<QToolButton>(window, "sbSelection0")->click();
    Drag(view, At(window, 10, 10), At(window, 30, 30));
    ASSERT_TRUE(engine->SelectionExists());
    gradient->click();
    // With Shift the drag from (0, 20) to (100, 50) is kept level, so the colour changes only
    // along x; pixel (50, 50) lies outside the selection and stays white.
    Drag(view, At(window, 0, 20), At(window, 100, 50), Qt::ShiftModifier);
    EXPECT_EQ(engine->SrcBmp().Pixel(50, 50), 0xFFFFFFFFu);
    const TColor32 top = engine->SrcBmp().Pixel(15, 11), bottom = engine->SrcBmp().Pixel(15, 28);
    EXPECT_EQ(top, bottom); // level: the colour changes only along x
    EXPECT_NE(top, 0xFFFFFFFFu);
    EXPECT_NE(engine->SrcBmp().Pixel(12, 20), engine->SrcBmp().Pixel(28, 20));
}

TEST_F(MainWindowEdit, TheGradientToolDrawsTheColoursThePanelShowsWhenNoneWasChosen)
{
    QImage white(100, 60, QImage::Format_RGB32);
    white.fill(Qt::white);
    TfrmZorozOvarav& window = StartWindow({WritePicture(QStringLiteral("w.png"), white)});
    // Both gradient colours are cleared in the settings; the tool still draws red to yellow, the
    // colours its panel shows.
    SetConfigText(ConfigCells::GradientForeColor, QString());
    SetConfigText(ConfigCells::GradientBackColor, QString());
    Find<QToolButton>(window, "sbSelection6")->click();
    Drag(*window.View(), At(window, 20, 30), At(window, 80, 30));
    EXPECT_EQ(window.ImageDraw()->SrcBmp().Pixel(5, 10), 0xFFFF0000u);
    EXPECT_EQ(window.ImageDraw()->SrcBmp().Pixel(95, 50), 0xFFFFFF00u);
}

TEST_F(MainWindowEdit, APolygonLassoIsClickedOutGrownWithShiftStoredByNameAndLoadedBack)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    ViewWidget& view = *window.View();
    TImageDraw* engine = window.ImageDraw();

    auto* lasso = Find<QToolButton>(window, "sbSelection2");
    lasso->click();
    EXPECT_EQ(window.CurrentTool(), shSelection);
    EXPECT_TRUE(lasso->isChecked());
    // Three clicks place the corners; Delete takes back the last point, (150, 140), so the double
    // click at (100, 80) closes the lasso with a box of (20, 20, 100, 80).
    Click(view, At(window, 20, 20));
    Click(view, At(window, 100, 20));
    Click(view, At(window, 150, 140));
    Key(window, Qt::Key_Delete); // takes the stray point back, deletes nothing
    DoubleClick(view, At(window, 100, 80));
    ASSERT_TRUE(engine->SelectionExists());
    EXPECT_FALSE(engine->ShapeCreating());
    EXPECT_EQ(RegionBox(engine->Selection()->Region()), (TRect{20, 20, 100, 80}));
    // The finished lasso counts as an undo step, so undo is enabled.
    EXPECT_TRUE(window.EditActions()->Action("muUndo")->isEnabled());

    // Shift with the rectangle adds a box beside it.
    Find<QToolButton>(window, "sbSelection0")->click();
    // Shift adds the box from (120, 100) to (140, 120), so the union's box reaches (141, 121).
    Drag(view, At(window, 120, 100), At(window, 140, 120), Qt::ShiftModifier);
    const QRegion grown = engine->Selection()->Region();
    EXPECT_EQ(RegionBox(grown), (TRect{20, 20, 141, 121}));

    // Stored under a name with separators, removed, and loaded back by that name.
    QStringList offered;
    // The hook takes the place of the name dialog: when saving it returns the name " a,b|c " with
    // spaces around it; when loading it returns the first name offered.
    DialogHooks().SelectionName = [&](QWidget*, bool saving, const QStringList& names) {
        offered = names;
        return saving ? QStringLiteral(" a,b|c ") : names.value(0);
    };
    window.EditActions()->Action("muSaveSelection")->trigger();
    // The stored name is trimmed of the spaces, while the commas and the bar are kept as they are.
    EXPECT_EQ(engine->SelectionNames(), QStringList{QStringLiteral("a,b|c")});
    Key(window, Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(engine->SelectionExists());
    window.EditActions()->Action("muLoadSelection")->trigger();
    DialogHooks().SelectionName = nullptr;
    EXPECT_EQ(offered, QStringList{QStringLiteral("a,b|c")});
    ASSERT_TRUE(engine->SelectionExists());
    EXPECT_EQ(engine->Selection()->Region(), grown);

    // Ctrl+F fills it with the fill tool's colour (0x00BBGGRR).
    SetCellInt(*window.PropertyDT()->Items(shFill), ToolPropertyCells::cellFillColor, 0x0000FF);
    Key(window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(engine->SrcBmp().Pixel(130, 110), 0xFFFF0000u);
    EXPECT_EQ(engine->SrcBmp().Pixel(110, 30), GradientPicture(200, 150).pixel(110, 30));

    // The dialogs themselves: saving waits for a name that is not blank; loading starts on
    // the first stored name.
    TSelectionNameDialog save(true, {QStringLiteral("one")});
    // A name of only spaces keeps OK disabled; " two " enables it, and Name returns it trimmed.
    save.NameBox()->setCurrentText(QStringLiteral("  "));
    EXPECT_FALSE(save.OkButton()->isEnabled());
    save.NameBox()->setCurrentText(QStringLiteral(" two "));
    EXPECT_TRUE(save.OkButton()->isEnabled());
    EXPECT_EQ(save.Name(), QStringLiteral("two"));
    TSelectionNameDialog load(false, {QStringLiteral("one"), QStringLiteral("two")});
    // The loading dialog offers only the stored names, not editable, and starts on the first one.
    EXPECT_FALSE(load.NameBox()->isEditable());
    EXPECT_EQ(load.Name(), QStringLiteral("one"));
}

TEST_F(MainWindowEdit, TheWandTakesItsToleranceFromItsPanelAndKeepsItAcrossARestart)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(60, 60));
    TfrmZorozOvarav& window = StartWindow({path});
    auto* smooth = Find<QCheckBox>(window, "chkSelectionAntialiasing");
    auto* tolerance = Find<QSpinBox>(window, "editSelectionTolerance");
    Find<QToolButton>(window, "sbSelection0")->click();
    EXPECT_TRUE(smooth->isVisibleTo(&window));
    // The rectangle's edges run straight, so smoothing is disabled, and the tolerance box is
    // hidden for this variant.
    EXPECT_FALSE(smooth->isEnabled()); // a rectangle's edges run straight
    EXPECT_FALSE(tolerance->isVisibleTo(&window));

    // The sbSelection5 variant shows the tolerance box, and a value set there reaches the engine
    // at once.
    Find<QToolButton>(window, "sbSelection5")->click();
    EXPECT_TRUE(smooth->isEnabled());
    ASSERT_TRUE(tolerance->isVisibleTo(&window));
    tolerance->setValue(4);
    EXPECT_EQ(window.ImageDraw()->WandTolerance(), 4);
    // Red and green grow by 4 a pixel: within 4 lie the four neighbours and the two diagonal
    // ones whose red and green moved the same way.
    Click(*window.View(), At(window, 20, 20));
    TImageDraw* engine = window.ImageDraw();
    ASSERT_TRUE(engine->SelectionExists());
    // The expected region spans three rows: x 19 to 20 on row 19, x 19 to 21 on row 20 and x 20 to
    // 21 on row 21.
    const QRegion expected = QRegion(19, 19, 2, 1) + QRegion(19, 20, 3, 1) + QRegion(20, 21, 2, 1);
    EXPECT_EQ(engine->Selection()->Region(), expected);

    FWindow.reset(); // Selection.db and Property.db are written
    TfrmZorozOvarav& again = StartWindow({path});
    // Choosing the selection tool brings back the variant and the tolerance stored by the first
    // window.
    again.SetTool(shSelection);
    EXPECT_TRUE(Find<QToolButton>(again, "sbSelection5")->isChecked());
    EXPECT_EQ(Find<QSpinBox>(again, "editSelectionTolerance")->value(), 4);
    EXPECT_EQ(again.ImageDraw()->WandTolerance(), 4);
}

TEST_F(MainWindowEdit, AMetafileOpensAndTakesObjects)
{
    // A 100 x 80 WMF (one unit a pixel) with a red rectangle on it.
    fixtures::WmfWriter w;
    // A black pen and a red brush are made and both selected before the box is drawn.
    w.Pen(0, 1, fixtures::Ref(0, 0, 0)).Brush(0, fixtures::Ref(255, 0, 0)).Select(0).Select(1);
    w.Box(0x041B, 10, 10, 60, 40);
    const QString path = TempPath(QStringLiteral("clip.wmf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(w.Placeable(QRect(0, 0, 100, 80), 96));
    file.close();

    TfrmZorozOvarav& window = StartWindow({path});
    TImageDraw* engine = window.ImageDraw();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->FileType(), ifWmf);
    EXPECT_EQ(engine->Width(), 100);
    // Pixel (30, 25) lies inside the drawn box, so the opened picture is red there; a rectangle
    // drawn after shows that the picture takes objects.
    EXPECT_EQ(engine->SrcBmp().Pixel(30, 25), 0xFFFF0000u);
    Find<QToolButton>(window, "sbShape3")->click();
    Drag(*window.View(), At(window, 70, 50), At(window, 90, 70));
    EXPECT_EQ(window.ImageDraw()->ShapeCount(), 1);
}

} // namespace

TEST_F(MainWindowEdit, PictureDialogsEachChangeThePictureAsOneUndoStep)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(200, 150));
    FOpenName = WritePicture(QStringLiteral("insert.png"), GradientPicture(30, 20));
    TfrmZorozOvarav& window = StartWindow({path});
    struct TCase {
        const char* Command;
        // Fills the dialog's controls; the dialog is then accepted.
        std::function<void(QDialog&)> Fill;
        QSize Size; // of the picture afterwards
        int Objects;
    };
    // An image width of 100 keeps the proportion, 100 x 75; the canvas grows to 220 while its
    // height stays; a custom turn of 90 swaps the sides; inserting a picture adds one object and
    // keeps the size.
    const TCase cases[] = {
        {"muImageSize",
         [](QDialog& d) { Find<QDoubleSpinBox>(d, "editImageWidth")->setValue(100); },
         {100, 75},
         0},
        {"muCanvas",
         [](QDialog& d) {
             Find<QCheckBox>(d, "chkRelativePosition")->setChecked(false);
             Find<QDoubleSpinBox>(d, "editCanvasWidth")->setValue(220);
             d.findChild<QRadioButton*>(QStringLiteral("rbAnchor0"))->setChecked(true);
             Find<QCheckBox>(d, "chkCanvasTransparent")->setChecked(true);
         },
         {220, 150},
         0},
        {"muRotateCustom",
         [](QDialog& d) { Find<QSpinBox>(d, "editAngle")->setValue(90); },
         {150, 200},
         0},
        {"muInsertPicture", nullptr, {200, 150}, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        // The hook runs Fill on the dialog, then accepts it and returns its result as exec would;
        // the insert case has no Fill and is accepted as it stands.
        DialogExecHook() = [&c](QDialog& dialog) {
            if (c.Fill) c.Fill(dialog);
            dialog.accept();
            return dialog.result();
        };
        window.EditActions()->Action(c.Command)->trigger();
        DialogExecHook() = nullptr;
        TImageDraw* engine = window.ImageDraw();
        EXPECT_EQ(QSize(engine->Width(), engine->Height()), c.Size);
        EXPECT_EQ(engine->ShapeCount(), c.Objects);
        // One undo must restore 200 x 150 with no objects, so each case starts from the same
        // picture.
        Key(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(QSize(window.ImageDraw()->Width(), window.ImageDraw()->Height()),
                  QSize(200, 150));
        EXPECT_EQ(window.ImageDraw()->ShapeCount(), 0);
    }
    // The canvas stays transparent: its colour is no undo step.
    EXPECT_TRUE(window.ImageDraw()->CanvasTransparent());
    // A file that cannot be read is told and changes nothing.
    FOpenName = TempPath(QStringLiteral("missing.png"));
    window.EditActions()->Action("muInsertPicture")->trigger();
    // FInfos collects the messages shown to the user; the missing file gives exactly one and adds
    // no object.
    EXPECT_EQ(FInfos.size(), 1);
    EXPECT_EQ(window.ImageDraw()->ShapeCount(), 0);
}

TEST_F(MainWindowEdit, GuidesComeFromTheEditMenuAndTheRulerMeasures)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(200, 150));
    TfrmZorozOvarav& window = StartWindow({path});
    window.SetZoom(100);
    ViewWidget& view = *window.View();
    TImageDraw* engine = window.ImageDraw();
    TEditActions& actions = *window.EditActions();

    // The guides go where the right button opened the menu.
    QTimer::singleShot(0, [] {
        // The right click opens a popup menu, which the zero-delay timer closes so the test can go
        // on; the point where it was opened is kept for the guide commands.
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    });
    Mouse(view, QEvent::MouseButtonPress, At(window, 30, 40), Qt::RightButton);
    Mouse(view, QEvent::MouseButtonRelease, At(window, 30, 40), Qt::RightButton);
    // The guides go through that point: a horizontal guide at row 40 and a vertical one at column
    // 30.
    actions.Action("muHorzGuides")->trigger();
    actions.Action("muVertGuides")->trigger();
    ASSERT_EQ(engine->Guides().HorzGuides()->ItemCount(), 1);
    EXPECT_EQ(engine->Guides().HorzGuides()->Value(0), 40);
    ASSERT_EQ(engine->Guides().VertGuides()->ItemCount(), 1);
    EXPECT_EQ(engine->Guides().VertGuides()->Value(0), 30);
    actions.Action("muLockGuides")->trigger();
    EXPECT_TRUE(engine->Guides().LockGuides());
    // Locking is also written to the settings, and Refresh shows it as a checked menu item.
    EXPECT_TRUE(ConfigBool(ConfigCells::LockGuides));
    actions.Refresh();
    EXPECT_TRUE(actions.Action("muLockGuides")->isChecked());
    actions.Action("muLockGuides")->trigger();
    EXPECT_FALSE(engine->Guides().LockGuides());
    actions.Action("muClearGuides")->trigger();
    EXPECT_EQ(engine->Guides().HorzGuides()->ItemCount() + engine->Guides().VertGuides()->ItemCount(), 0);
    // Neither adding nor clearing the guides made an undo step.
    EXPECT_FALSE(actions.Action("muUndo")->isEnabled()); // guides are no undo step

    // The ruler tool draws a ruler; its panel measures it; its end is dragged alone.
    Find<QToolButton>(window, "sbToolRuler")->click();
    EXPECT_EQ(window.CurrentTool(), shRuler);
    Drag(view, At(window, 10, 100), At(window, 50, 70));
    EXPECT_EQ(engine->Guides().RulerP1(), (TPoint{10, 100}));
    EXPECT_EQ(engine->Guides().RulerP2(), (TPoint{50, 70}));
    // From (10, 100) to (50, 70): W = 50 - 10 = 40, H = 70 - 100 = -30, D = sqrt(40² + 30²) =
    // 50.00, and A = atan(30 / 40), about 36.87°, shown as 36.9°.
    EXPECT_EQ(Text(window, "lblRulerW"), QStringLiteral("W: 40"));
    EXPECT_EQ(Text(window, "lblRulerH"), QStringLiteral("H: -30"));
    EXPECT_EQ(Text(window, "lblRulerA"), QStringLiteral("A: 36.9°"));
    EXPECT_EQ(Text(window, "lblRulerD"), QStringLiteral("D: 50.00"));
    // The pointer is moved over the ruler's end before the press, and the drag then moves only
    // that end: P1 stays at (10, 100) while P2 goes to (60, 70).
    MoveMouse(view, At(window, 50, 70));
    Drag(view, At(window, 50, 70), At(window, 60, 70));
    EXPECT_EQ(engine->Guides().RulerP1(), (TPoint{10, 100}));
    EXPECT_EQ(engine->Guides().RulerP2(), (TPoint{60, 70}));
    Find<QToolButton>(window, "btnRulerClear")->click();
    EXPECT_FALSE(engine->Guides().RulerEnabled());
    // Clearing turns the ruler off and leaves the distance label with no value.
    EXPECT_EQ(Text(window, "lblRulerD"), QStringLiteral("D: "));
}

TEST_F(MainWindowEdit, TheWatermarkDialogShowsAtOnceAndCancelBringsBackTheStoredOne)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(200, 150));
    TfrmZorozOvarav& window = StartWindow({path});
    TImageDraw* engine = window.ImageDraw();
    ASSERT_FALSE(engine->WMEnabled());
    const auto run = [&](std::function<void(QDialog&)> fill, bool ok) {
        DialogExecHook() = [&](QDialog& dialog) {
            fill(dialog);
            ok ? dialog.accept() : dialog.reject();
            return dialog.result();
        };
        window.EditActions()->Action("muWatermark")->trigger();
        DialogExecHook() = nullptr;
    };
    // A tiled line of text, stored on OK; the document counts as changed, with no undo step.
    run(
        [&](QDialog& d) {
            Find<QCheckBox>(d, "chkEnable")->setChecked(true);
            Find<QRadioButton>(d, "rbKindText")->setChecked(true);
            Find<QLineEdit>(d, "txtText")->setText(QStringLiteral("Mark"));
            Find<QRadioButton>(d, "rbLocationType2")->setChecked(true);
            // The watermark already shows while the dialog is still open, before OK is pressed.
            EXPECT_TRUE(engine->WMEnabled()); // shown while the dialog is open
        },
        true);
    EXPECT_TRUE(engine->WMEnabled());
    // The tiled position repeats the text, so there is more than one stamp.
    EXPECT_GT(engine->WMStamps().size(), 1u);
    EXPECT_TRUE(engine->Changed());
    // The watermark marks the document changed but adds no undo step.
    EXPECT_FALSE(window.EditActions()->Action("muUndo")->isEnabled());
    // Switched off in the dialog and cancelled: the stored watermark comes back.
    run([&](QDialog& d) { Find<QCheckBox>(d, "chkEnable")->setChecked(false); }, false);
    EXPECT_TRUE(engine->WMEnabled());
    // The next picture opened shows it too.
    const QString other = WritePicture(QStringLiteral("q.png"), GradientPicture(100, 80));
    // The queued No answers the question about saving the first picture's changes.
    FAnswers.push_back(TAnswer::No); // the changes of the first are not saved
    ASSERT_TRUE(window.OpenImageFile(other));
    EXPECT_TRUE(window.ImageDraw()->WMEnabled());
    // The stored watermark shows on the next picture, which still counts as unchanged.
    EXPECT_FALSE(window.ImageDraw()->Changed());
}

TEST_F(MainWindowEdit, ThePictureButtonsRunTheEditMenusCommandsAsOneUndoStepEach)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(200, 150));
    TfrmZorozOvarav& window = StartWindow({path});
    TEditActions& actions = *window.EditActions();
    const auto pixel = [&window](QPoint p) {
        return window.ImageDraw()->SrcBmp().Pixel(p.x(), p.y());
    };
    const auto size = [&window] {
        return QSize(window.ImageDraw()->Width(), window.ImageDraw()->Height());
    };
    const TColor corner = pixel({0, 0});
    struct TCase {
        const char* Button;
        const char* Item;                   // null: a click on the button itself
        std::function<void(QDialog&)> Fill; // the command's dialog, accepted afterwards
        QSize Size;
        std::optional<QPoint> From; // the picture point now at the top left corner
    };
    // Left turn: new (0, 0) comes from old (199, 0). Right turn: from (0, 149). Half turn: from
    // (199, 149). Flips mirror one axis. The canvas anchored at the top left keeps (0, 0).
    const TCase cases[] = {
        {"sbRotate", "muRotateLeft90", nullptr, {150, 200}, QPoint(199, 0)},
        {"sbRotate", "muRotateRight90", nullptr, {150, 200}, QPoint(0, 149)},
        {"sbRotate", "muRotate180", nullptr, {200, 150}, QPoint(199, 149)},
        {"sbMore", "muFlipPictureHorz", nullptr, {200, 150}, QPoint(199, 0)},
        {"sbMore", "muFlipPictureVert", nullptr, {200, 150}, QPoint(0, 149)},
        {"sbMore",
         "muRotateCustom",
         [](QDialog& d) { Find<QSpinBox>(d, "editAngle")->setValue(90); },
         {150, 200},
         std::nullopt},
        {"sbMore",
         "muImageSize",
         [](QDialog& d) { Find<QDoubleSpinBox>(d, "editImageWidth")->setValue(100); },
         {100, 75},
         std::nullopt},
        {"sbCanvas",
         nullptr,
         [](QDialog& d) {
             Find<QCheckBox>(d, "chkRelativePosition")->setChecked(false);
             Find<QDoubleSpinBox>(d, "editCanvasWidth")->setValue(220);
             Find<QRadioButton>(d, "rbAnchor0")->setChecked(true);
         },
         {220, 150},
         QPoint(0, 0)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item ? c.Item : c.Button);
        // The source pixel is read before the command, because the command moves it.
        const TColor from = c.From ? pixel(*c.From) : 0;
        bool asked = false;
        DialogExecHook() = [&c, &asked](QDialog& dialog) {
            asked = true;
            if (c.Fill) c.Fill(dialog);
            dialog.accept();
            return dialog.result();
        };
        QToolButton& button = *Find<QToolButton>(window, c.Button);
        EXPECT_TRUE(button.isEnabled());
        if (c.Item) {
            QAction* item = MenuItem(button, c.Item);
            ASSERT_NE(item, nullptr);
            // The button's menu item is the very action of the edit menu, not a copy of it.
            EXPECT_EQ(item, actions.Action(c.Item)); // the edit menu's own command
            item->trigger();
        } else {
            button.click();
        }
        DialogExecHook() = nullptr;
        // Only the custom turn, the image size and the canvas open a dialog; turns and flips run
        // with no question.
        EXPECT_EQ(asked, bool(c.Fill));
        EXPECT_EQ(size(), c.Size);
        if (c.From) {
            EXPECT_EQ(pixel({0, 0}), from);
        }
        actions.Action("muUndo")->trigger();
        EXPECT_EQ(size(), QSize(200, 150));
        EXPECT_EQ(pixel({0, 0}), corner);
        // After one undo nothing is left to undo, so the command was exactly one step.
        EXPECT_FALSE(actions.Action("muUndo")->isEnabled()); // it was one step
    }
}

TEST_F(MainWindowEdit, ThePictureButtonsAreOfferedExactlyWhenTheEditMenusItemsAre)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(200, 150));
    // The picture opens at the first showing: until then nothing is open.
    FWindow = std::make_unique<TfrmZorozOvarav>(QStringList{path});
    TfrmZorozOvarav& window = *FWindow;
    TEditActions& actions = *window.EditActions();
    const char* const buttons[] = {"sbRotate", "sbCanvas", "sbMore"};
    const auto expectOffered = [&](bool offered) {
        for (const char* name : buttons) {
            SCOPED_TRACE(name);
            QToolButton& button = *Find<QToolButton>(window, name);
            EXPECT_EQ(button.isEnabled(), offered);
            for (QAction* item : MenuItems(button)) {
                SCOPED_TRACE(item->objectName().toStdString());
                // The same action as the edit menu's, so the same check decides.
                EXPECT_EQ(item, actions.Action(item->objectName().toLatin1().constData()));
                EXPECT_EQ(item->isEnabled(), offered);
            }
        }
        // The flip submenu's own action follows the same rule as the buttons.
        EXPECT_EQ(Find<QMenu>(window, "muFlip")->menuAction()->isEnabled(), offered);
    };
    ASSERT_EQ(window.ImageDraw(), nullptr);
    expectOffered(false);
    // Showing the window and running the events opens the picture, which enables every command.
    window.show();
    QApplication::processEvents();
    ASSERT_NE(window.ImageDraw(), nullptr);
    expectOffered(true);

    // Under a held button a command would cut the object being dragged out: nothing turns.
    ViewWidget& view = *window.View();
    Find<QToolButton>(window, "sbShape3")->click(); // rectangle
    // The press and the move without a release leave a rectangle half made; the turn then does
    // nothing, and the release still adds the rectangle.
    Mouse(view, QEvent::MouseButtonPress, At(window, 20, 20), Qt::LeftButton);
    Mouse(view, QEvent::MouseMove, At(window, 60, 50), Qt::LeftButton);
    MenuItem(*Find<QToolButton>(window, "sbRotate"), "muRotateRight90")->trigger();
    EXPECT_EQ(window.ImageDraw()->Width(), 200);
    Mouse(view, QEvent::MouseButtonRelease, At(window, 60, 50), Qt::LeftButton);
    EXPECT_EQ(window.ImageDraw()->ShapeCount(), 1);
}

TEST_F(MainWindowEdit, ARectangleOrEllipseSelectionShowsItsSizeWhileDraggedOut)
{
    struct TCase {
        const char* Button;
        QPoint From, To; // picture pixels
        QString Shown;
    };
    // Sizes count both end pixels: 50 - 10 + 1 = 41 by 60 - 30 + 1 = 31; the second drag runs
    // backwards and still gives 41 x 61.
    const TCase cases[] = {
        {"sbSelection0", {10, 30}, {50, 60}, QStringLiteral("41 × 31")},
        {"sbSelection1", {60, 40}, {20, 100}, QStringLiteral("41 × 61")},
    };
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    ViewWidget& view = *window.View();
    TImageDraw* engine = window.ImageDraw();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        Find<QToolButton>(window, c.Button)->click();
        const QPoint from = At(window, c.From.x(), c.From.y());
        const QPoint to = At(window, c.To.x(), c.To.y());
        Mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
        Mouse(view, QEvent::MouseMove, to, Qt::LeftButton);
        ASSERT_NE(engine->Selection(), nullptr);
        EXPECT_EQ(engine->Selection()->SizeShown(), c.Shown);
        // The white box under the text, above the band's top-left corner (the picture has no
        // white pixels).
        const QPoint box(std::min(from.x(), to.x()) + 6, std::min(from.y(), to.y()) - 16);
        ASSERT_GE(box.y(), 0);
        view.viewport()->repaint();
        // While the band is dragged the box shows white; after the release the size text is empty
        // and the box is gone.
        EXPECT_EQ(view.ScreenBuffer().Pixel(box.x(), box.y()), 0xFFFFFFFFu);
        Mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton);
        ASSERT_TRUE(engine->SelectionExists());
        EXPECT_EQ(engine->Selection()->SizeShown(), QString());
        view.viewport()->repaint();
        EXPECT_NE(view.ScreenBuffer().Pixel(box.x(), box.y()), 0xFFFFFFFFu);
    }
}

namespace {

// A filled rectangle selection on a picture of 200 x 150, the move tool chosen.
void FillSelectionAndChooseMoveTool(TfrmZorozOvarav& window)
{
    TImageDraw* engine = window.ImageDraw();
    // The fill colour is set to red, the rectangle (20, 20) to (60, 50) is selected and filled
    // with Ctrl+F, and then the move tool is chosen.
    SetCellInt(*engine->PropDT()->Items(int(shFill)), ToolPropertyCells::cellFillColor, 0x0000FF);
    Find<QToolButton>(window, "sbSelection0")->click();
    Drag(*window.View(), At(window, 20, 20), At(window, 60, 50));
    Key(window, Qt::Key_F, Qt::ControlModifier);
    Find<QToolButton>(window, "sbSelection7")->click();
}

} // namespace

TEST_F(MainWindowEdit, TheMoveToolDragsTheSelectedPixelsAndOneUndoPutsThemBack)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    TImageDraw* engine = window.ImageDraw();
    FillSelectionAndChooseMoveTool(window);
    const TColor32 filled = engine->SrcBmp().Pixel(30, 30);
    // The filled pixel must differ from one outside the selection, or the checks after the moves
    // would prove nothing.
    ASSERT_NE(filled, engine->SrcBmp().Pixel(100, 30));

    struct TCase {
        Qt::KeyboardModifiers Modifiers;
        bool CopyStays; // else the background (transparent) is left behind
    };
    const TCase cases[] = {{Qt::NoModifier, false}, {Qt::AltModifier, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.CopyStays ? "Alt" : "plain");
        // A drag by 50 along x puts the lifted pixels' origin at 20 + 50 = 70, and their pixel
        // (10, 10) is the old picture pixel (30, 30).
        Drag(*window.View(), At(window, 30, 30), At(window, 80, 30), c.Modifiers);
        const TImgSelection* selection = engine->Selection();
        ASSERT_TRUE(selection && selection->HasLiftedPixels());
        EXPECT_EQ(selection->SelBitmapOrigin().X, 70);
        EXPECT_EQ(selection->SelBitmap().Pixel(10, 10), filled);
        // A plain move leaves transparent pixels behind, with alpha 0; with Alt the filled copy
        // stays in place.
        EXPECT_EQ(engine->SrcBmp().Pixel(30, 30) >> 24, c.CopyStays ? filled >> 24 : 0u);
        // One undo drops the lifted pixels and puts the selection and the picture back as they
        // were.
        Key(window, Qt::Key_Z, Qt::ControlModifier);
        selection = engine->Selection();
        ASSERT_NE(selection, nullptr);
        EXPECT_FALSE(selection->HasLiftedPixels());
        EXPECT_EQ(RegionBox(selection->Region()).Left, 20);
        EXPECT_EQ(engine->SrcBmp().Pixel(30, 30), filled);
    }
}

TEST_F(MainWindowEdit, ArrowKeysTakeThePixelsOnlyWithTheMoveTool)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    TImageDraw* engine = window.ImageDraw();
    FillSelectionAndChooseMoveTool(window);
    const TColor32 filled = engine->SrcBmp().Pixel(20, 30);

    struct TCase {
        const char* Button;
        bool Lifts;
    };
    // With the rectangle tool the arrow key moves only the outline; with the move tool it lifts
    // the pixels, so (20, 30) is no longer filled.
    const TCase cases[] = {{"sbSelection0", false}, {"sbSelection7", true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Button);
        Find<QToolButton>(window, c.Button)->click();
        Key(window, Qt::Key_Right);
        ASSERT_TRUE(engine->SelectionExists());
        EXPECT_EQ(RegionBox(engine->Selection()->Region()).Left, 21);
        EXPECT_EQ(engine->Selection()->HasLiftedPixels(), c.Lifts);
        EXPECT_EQ(engine->SrcBmp().Pixel(20, 30) == filled, !c.Lifts);
        Key(window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(RegionBox(engine->Selection()->Region()).Left, 20);
    }
}

TEST_F(MainWindowEdit, TheMoveToolWithoutASelectionChangesNothing)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    TImageDraw* engine = window.ImageDraw();
    Find<QToolButton>(window, "sbSelection7")->click();
    const TBitmap32 before = engine->SrcBmp();
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::AltModifier}) {
        Drag(*window.View(), At(window, 30, 30), At(window, 80, 30), modifiers);
        EXPECT_FALSE(engine->SelectionExists());
        EXPECT_EQ(engine->ShapeCount(), 0);
        EXPECT_FALSE(window.EditActions()->Action("muUndo")->isEnabled());
        // All 200 x 150 pixels are compared; neither drag may change the picture, make an object
        // or add an undo step.
        EXPECT_TRUE(std::equal(before.Bits(), before.Bits() + 200 * 150, engine->SrcBmp().Bits()));
    }
}

TEST_F(MainWindowEdit, PixelCommandsOnASelectionOffThePictureOnlyTellTheUser)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    TImageDraw* engine = window.ImageDraw();
    Find<QToolButton>(window, "sbSelection0")->click();
    // After the drag by 70 to the right the selection reaches past the picture's right edge, 200.
    Drag(*window.View(), At(window, 150, 20), At(window, 190, 50));
    // Its outline dragged beyond the right edge.
    Drag(*window.View(), At(window, 170, 30), At(window, 240, 30));
    ASSERT_TRUE(engine->SelectionExists());
    ASSERT_FALSE(engine->CropEnabled());
    const TBitmap32 before = engine->SrcBmp();

    struct TCase {
        int Key;
        Qt::KeyboardModifiers Modifiers;
    };
    // Fill, cut, copy, copy merged and delete all work on pixels.
    const TCase cases[] = {
        {Qt::Key_F, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_B, Qt::ControlModifier},
        {Qt::Key_Delete, Qt::NoModifier},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Key);
        FInfos.clear();
        Key(window, c.Key, c.Modifiers);
        // Each key gives exactly one message, the off-picture text, and leaves the selection and
        // every pixel as they were.
        EXPECT_EQ(FInfos, QStringList{GetLangText(Txt::SelectionOffPicture)});
        EXPECT_TRUE(engine->SelectionExists());
        EXPECT_TRUE(std::equal(before.Bits(), before.Bits() + 200 * 150, engine->SrcBmp().Bits()));
    }
    // An effect is refused the same way.
    FInfos.clear();
    // The effects menu is filled first, as it is when it opens, so the invert action exists.
    emit Find<QMenu>(window, "pmEffects")->aboutToShow();
    FindAction(window, "muEffectInvert")->trigger();
    EXPECT_EQ(FInfos, QStringList{GetLangText(Txt::SelectionOffPicture)});
    EXPECT_TRUE(std::equal(before.Bits(), before.Bits() + 200 * 150, engine->SrcBmp().Bits()));
}
