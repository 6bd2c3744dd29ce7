// The window's side of editing: the tool buttons, the mouse and keys routed to the tools and
// the edit commands, the undo journal of the open picture, and the edit menu.
#include "app/MainWindow.h"

#include "app/Cursors.h"
#include "app/GradientTable.h"
#include "app/PropertyTable.h"
#include "app/SelectionNameDialogs.h"
#include "app/SelectionTable.h"
#include "app/TextEntryFocus.h"
#include "app/ViewWidget.h"
#include "app/WatermarkCommand.h"
#include "app/WindowIcons.h"
#include "app/WindowServices.h"
#include "app/panels/AdjustPanel.h"
#include "app/panels/PictureButtons.h"
#include "app/panels/PropertyPanels.h"
#include "app/panels/RulerPanel.h"
#include "app/panels/ToolPanel.h"
#include "app/tools/ToolTable.h"
#include "appcore/Globals.h"
#include "appcore/LangText.h"
#include "engine/DefaultShapeTables.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegion>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

#include <cmath>

void TfrmZorozOvarav::BuildTools(QWidget* parent)
{
    FToolDefaults.Load();

    lblTools = new QLabel(parent);
    lblTools->setObjectName(QStringLiteral("lblTools"));
    lblTools->setProperty("heading", true);
    pnlShape = new TToolPanel(parent);
    auto* history = new QWidget(parent);
    auto* historyLayout = new QHBoxLayout(history);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->setSpacing(2);
    for (auto [button, name, icon] :
         {std::tuple{&sbUndo, "sbUndo", UndoIcon()}, std::tuple{&sbRedo, "sbRedo", RedoIcon()}}) {
        *button = new QToolButton(history);
        (*button)->setObjectName(QLatin1String(name));
        (*button)->setIcon(icon);
        (*button)->setIconSize(QSize(24, 24));
        (*button)->setAutoRaise(true);
        historyLayout->addWidget(*button);
    }
    historyLayout->addStretch(1);
    if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout())) {
        // Below the file buttons, above the menu button at the bottom.
        const int at = layout->indexOf(sbSave) + 1;
        layout->insertWidget(at, history);
        layout->insertWidget(at, pnlShape);
        layout->insertWidget(at, lblTools);
        layout->insertSpacing(at, 8);
    }

    TCommandEnvironment& environment = *this;
    FMouseRouter = std::make_unique<TMouseRouter>(environment);
    FEditActions = new TEditActions(environment, this);
    pmEdit = new QMenu(this);
    pmEdit->setObjectName(QStringLiteral("pmEdit"));
    BuildPropertyPanels(centralWidget());
    BuildAdjustPanel(centralWidget());
    BuildEffectsMenu(parent);
    pnlPicture = new TPictureButtons(*FEditActions, parent);
    if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout()))
        layout->insertWidget(layout->indexOf(sbEffects), pnlPicture);

    // The selection tool's kind is its default style: new selections take it.
    connect(pnlShape, &TToolPanel::selectionKindChosen, this,
            [this](int kind) { FToolDefaults.SetSelectionKind(kind); });
    pnlShape->SetSelectionKind(FToolDefaults.SelectionKind());
    connect(pnlShape, &TToolPanel::toolChosen, this, [this](TShapeType tool) {
        EndEffectDrawing(false);
        SetTool(tool);
    });
    BuildMagicTools(parent);
    // Until a picture is open no command is offered.
    RefreshCommands();
    // Paste is offered as soon as another program puts a picture on the clipboard.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { RefreshCommands(); });
    connect(sbUndo, &QToolButton::clicked, this,
            [this] { FEditActions->Action("muUndo")->trigger(); });
    connect(sbRedo, &QToolButton::clicked, this,
            [this] { FEditActions->Action("muRedo")->trigger(); });
    FAutoScroll = new QTimer(this);
    FAutoScroll->setInterval(100);
    connect(FAutoScroll, &QTimer::timeout, this, [this] { AutoScrollStep(); });
    // The marching ants move one pattern row every 100 ms.
    auto* ants = new QTimer(this);
    ants->setInterval(100);
    connect(ants, &QTimer::timeout, this, [this] {
        if (FImageDraw && !FMouseRouter->Busy() && FImageDraw->StepSelectionAnts())
            Image->viewport()->update();
    });
    ants->start();
    connect(Image, &ViewWidget::pointerPressed, this, [this](const TPointerInput& in) {
        if (PickColorAt(in)) return;
        FMouseRouter->Press(in);
        if (in.Button == Qt::LeftButton && FShapeType != shHand) FAutoScroll->start();
    });
    connect(Image, &ViewWidget::pointerMoved, this, [this](const TPointerInput& in) {
        FLastPicturePoint = in.PicturePoint;
        FPointerOverPicture = FImageDraw && in.PicturePoint.x() >= 0 && in.PicturePoint.y() >= 0 &&
                              in.PicturePoint.x() < FImageDraw->Width() &&
                              in.PicturePoint.y() < FImageDraw->Height();
        if (!pnlProperties->Picking()) FMouseRouter->Move(in);
    });
    connect(Image, &ViewWidget::pointerReleased, this, [this](const TPointerInput& in) {
        FAutoScroll->stop();
        const auto drawingText = [this] {
            const TImgShape* shape = FImageDraw ? FImageDraw->CurrentShape() : nullptr;
            return shape && shape->ShapeType() == shText;
        };
        const bool textBeingDrawn = FImageDraw && FImageDraw->ShapeCreating() && drawingText();
        FMouseRouter->Release(in);
        RefreshCommands();
        // A text box or callout just drawn takes the typing that naturally follows.
        if (textBeingDrawn && drawingText() && FImageDraw->ObjectSelectedCount() == 1)
            pnlProperties->FocusText();
    });
    connect(Image, &ViewWidget::pointerDoubleClicked, this,
            [this](const TPointerInput& in) { FMouseRouter->DoubleClick(in); });
    connect(Image, &ViewWidget::pictureMouseLeft, this, [this] {
        FPointerOverPicture = false;
        // A paint tool's tip follows the pointer out of the view.
        if (FImageDraw && !FMouseRouter->Busy() && FImageDraw->ControlMode() == cmProcess)
            FImageDraw->PointerLeft();
    });
    Image->ToolTakesKey = [this](int key) { return FMouseRouter->TakesKey(key); };
    Image->OnToolKey = [this](int key) { FMouseRouter->Key(key); };
    Image->OnArrowKey = [this](int key) {
        // Arrow keys move selected objects; with nothing selected they scroll.
        if (!FImageDraw || FMouseRouter->Busy() || FImageDraw->ObjectSelectedCount() == 0)
            return false;
        // Only the move tool takes the selected pixels along; elsewhere the outline moves.
        if (TImgSelection* selection = FImageDraw->Selection())
            selection->SetUseMoveSelection(FShapeType == shSelection &&
                                           SelectionKind() == skMovePixels);
        FImageDraw->MoveShapeByArrowKey(key == Qt::Key_Left    ? 37
                                        : key == Qt::Key_Up    ? 38
                                        : key == Qt::Key_Right ? 39
                                                               : 40);
        RecordUndoStep();
        RepaintView();
        return true;
    };
    QCoreApplication::instance()->installEventFilter(this);
    SetTool(FShapeType);
}

bool TfrmZorozOvarav::eventFilter(QObject* watched, QEvent* event)
{
    // Tooltips stay 20 s, long enough to read the longer ones.
    if (event->type() == QEvent::ToolTip) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && !widget->toolTip().isEmpty() && widget->toolTipDuration() < 0) {
            const auto* help = static_cast<QHelpEvent*>(event);
            QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(),
                               kToolTipShowMs);
            return true;
        }
    }
    // A menu or dialog took the pointer away without the buttons under it hearing of it.
    if ((event->type() == QEvent::Hide && qobject_cast<QMenu*>(watched)) ||
        (event->type() == QEvent::WindowActivate && watched == this))
        QTimer::singleShot(0, this, [this] { ForgetStaleHover(); });
    if (event->type() == QEvent::KeyPress && Image && Image->OnArrowKey) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        const bool arrow =
            k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down;
        // The view takes its own keys; a text field keeps the arrows for its caret.
        if (arrow && key->modifiers() == Qt::NoModifier && widget && widget->window() == this &&
            widget != Image && !Image->isAncestorOf(widget) && !IsTextEntry(widget))
            return Image->OnArrowKey(k);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmZorozOvarav::ForgetStaleHover()
{
    const QPoint pointer = QCursor::pos();
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (!button->testAttribute(Qt::WA_UnderMouse) ||
            button->rect().contains(button->mapFromGlobal(pointer)))
            continue;
        button->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        button->update();
    }
}

void TfrmZorozOvarav::AutoScrollStep()
{
    if (!FMouseRouter->Busy()) {
        FAutoScroll->stop();
        return;
    }
    QWidget* port = Image->viewport();
    const QPoint at = port->mapFromGlobal(QCursor::pos());
    const QRect inside = port->rect();
    // One direction a step, the first that applies: up, down, left, right.
    constexpr int kStep = 20;
    if (at.y() < inside.top())
        Image->ScrollBy(0, -kStep);
    else if (at.y() > inside.bottom())
        Image->ScrollBy(0, kStep);
    else if (at.x() < inside.left())
        Image->ScrollBy(-kStep, 0);
    else if (at.x() > inside.right())
        Image->ScrollBy(kStep, 0);
    else
        return;
    // The object under the pointer follows the picture that moved under it.
    TPointerInput in;
    in.ViewPoint = at;
    in.PicturePoint = Image->ViewportToPicture(at);
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    in.Shift = keys & Qt::ShiftModifier;
    in.Ctrl = keys & Qt::ControlModifier;
    in.Alt = keys & Qt::AltModifier;
    FMouseRouter->Move(in);
}

void TfrmZorozOvarav::SetTool(TShapeType tool)
{
    FShapeType = tool;
    if (tool != shNone && tool != shSmall) FShapeTypeBefore = tool;
    if (FImageDraw) {
        if (!FMouseRouter->Busy() && FImageDraw->ObjectSelectedCount() > 0) {
            FImageDraw->SelectShape(selNone, -1);
            RepaintView();
        }
        FImageDraw->SetToolType(tool);
        // Paint tools show their tip on the control layer and never paint under a selection
        // or crop frame; a new stroke never continues the last one.
        const bool stroke = ToolEntry(tool).Paint == TToolPaint::Stroke;
        FImageDraw->SetControlMode(stroke ? cmProcess : cmObject);
        FImageDraw->ResetProcessPoint();
        const bool removed = stroke           ? FImageDraw->DeleteSelectionCropShape(true)
                             : tool == shFill ? FImageDraw->DeleteCropShape()
                                              : false;
        if (removed) {
            RecordUndoStep();
            RepaintView();
        }
    }
    pnlShape->SetTool(tool);
    FMouseRouter->SetTool(tool);
    pnlProperties->LoadToolProperties(tool);
    RefreshCommands();
}

void TfrmZorozOvarav::AttachEngine()
{
    // Every open picture has its own journal, kept in its entry while another is edited: it
    // starts with the picture as opened, or returns to where the document was left.
    TOpenFileEntry& entry = *FOpenFiles.Current();
    if (!entry.Undo) entry.Undo = std::make_unique<TUndoJournal>();
    FImageDraw->SetUndoJournal(entry.Undo.get());
    FImageDraw->SetToolType(FShapeType);
    // The tool options the settings keep.
    FImageDraw->SetPencilEditable(ConfigBool(ConfigCells::PencilEditable));
    FImageDraw->SetPencilDebounce(ConfigBool(ConfigCells::PencilDebounce));
    FImageDraw->SetFillTolerance(ConfigInt(ConfigCells::FillTolerance));
    FImageDraw->Guides().SetLockGuides(ConfigBool(ConfigCells::LockGuides));
    // The watermark of the settings shows on every picture (never a change of its own).
    ApplyWatermark(*FImageDraw, ReadWatermarkSettings());
    if (entry.Undo->Count() < 2) {
        FImageDraw->SaveUndoFirst();
    } else {
        entry.Undo->SetIndex(std::clamp(entry.UndoIndex, 0, entry.Undo->Count() - 1));
        FImageDraw->Godo(true);
    }
    AttachAdjustPanel();
    FImageDraw->OnShapeSelected = [this](TImageDraw*) {
        RefreshCommands();
        pnlProperties->ShowPropertyPanels();
    };
    FImageDraw->OnChanged = [this](TImageDraw* sender) {
        ShowSaveState();
        TOpenFileEntry* current = FOpenFiles.Current();
        if (current && current->Changed != sender->Changed()) {
            current->Changed = sender->Changed();
            ShowOpenFileChanges();
        }
    };
    FImageDraw->OnOriBmpChanged = [this](TImageDraw*) {
        if (TOpenFileEntry* current = FOpenFiles.Current()) current->OriginalReplaced = true;
    };
    FImageDraw->OnViewChanged = [this](TImageDraw* sender) {
        if (FImageDraw.get() == sender) ShowViewChanges();
    };
    FImageDraw->OnShapeStateChanged = [this](TImageDraw*) {
        pnlProperties->RefreshFreeShapePanel();
    };
    FImageDraw->OnRulerChanged = [this](TImageDraw* sender, int x1, int y1, int x2, int y2) {
        pnlProperties->RulerPanel()->ShowRuler(sender->Guides().RulerEnabled(), TPoint{x1, y1},
                                               TPoint{x2, y2});
    };
    FImageDraw->Guides().RulerChanged();
    // A crop that keeps less than half of a large original offers to make the cropped
    // picture the original, once the crop's undo step is stored.
    FImageDraw->OnProcessingDone = [this](TImageDraw* sender, TProcessingMode mode, bool remind) {
        if (mode != pmCrop || !remind) return;
        QTimer::singleShot(0, this, [this, sender] {
            if (FImageDraw.get() == sender &&
                Ask(this, LangText(Txt::AskReplaceWithCropped), false) == TAnswer::Yes)
                sender->SrcBmpToOriBmp();
        });
    };
    RefreshCommands();
    pnlProperties->ShowPropertyPanels();
}

void TfrmZorozOvarav::RefreshCommands()
{
    if (FEditActions) FEditActions->Refresh();
    if (sbUndo) sbUndo->setEnabled(CanUndo());
    if (sbRedo) sbRedo->setEnabled(CanRedo());
    if (pnlAdjust) pnlAdjust->SetRestoreEnabled(FImageDraw && FImageDraw->ImageRestoreEnabled());
    ShowSaveState();
}

void TfrmZorozOvarav::ShowSaveState()
{
    // Unsaved changes show on the save button: its caption turns bold.
    const bool changed = FImageDraw && FImageDraw->Changed();
    if (!sbSave || sbSave->property("changed").toBool() == changed) return;
    sbSave->setProperty("changed", changed);
    QFont font = sbSave->font();
    font.setBold(changed);
    sbSave->setFont(font);
}

void TfrmZorozOvarav::RepaintView()
{
    ShowViewChanges();
    // An edit the engine did not mark (a tool setting the control layer shows): everything.
    if (!FViewChangesShown) Image->viewport()->update();
    FViewChangesShown = false;
}

void TfrmZorozOvarav::ShowViewChanges()
{
    if (!FImageDraw) return;
    const TViewChanges changes = FImageDraw->TakeViewChanges();
    if (changes.Empty()) return;
    FViewChangesShown = true;
    // A whole composition may follow a new picture size (a turn, a crop) or canvas colour:
    // the scroll range and the background follow too.
    if (changes.Picture == (TRect{0, 0, FImageDraw->Width(), FImageDraw->Height()})) {
        Image->SetCanvas(FImageDraw->CanvasTransparent(), FImageDraw->CanvasColor());
        Image->PictureChanged();
        // A turn, crop, resize, canvas change or frame may have changed the size shown.
        ShowImageInfo();
        return;
    }
    const QRect port = Image->viewport()->rect();
    QRegion region;
    if (!changes.Picture.IsEmpty())
        region += PictureAreaOnScreen(Image->Placement(), changes.Picture.Left, changes.Picture.Top,
                                      changes.Picture.Right, changes.Picture.Bottom) &
                  port;
    if (!changes.Controls.IsEmpty()) {
        const TRect& c = changes.Controls;
        region += QRect(QPoint(std::max(c.Left, port.left()), std::max(c.Top, port.top())),
                        QPoint(std::min(c.Right, port.right() + 1) - 1,
                               std::min(c.Bottom, port.bottom() + 1) - 1));
    }
    if (!region.isEmpty()) Image->viewport()->update(region);
}

void TfrmZorozOvarav::RecordUndoStep()
{
    if (!FImageDraw) return;
    FImageDraw->SaveUndo();
    RefreshCommands();
    SetTitle();
}

void TfrmZorozOvarav::ShowEditMenu(const QPoint& viewPoint)
{
    FMouseRouter->OutsidePress([this, viewPoint] {
        if (!FImageDraw) return;
        FMenuPicturePoint = Image->ViewportToPicture(viewPoint);
        FEditActions->FillMenu(*pmEdit);
        pmEdit->exec(Image->viewport()->mapToGlobal(viewPoint));
    });
}

void TfrmZorozOvarav::ScrollViewBy(int dx, int dy) { Image->ScrollBy(dx, dy); }

void TfrmZorozOvarav::ZoomAndCentre(int steps, const QPoint& viewPoint)
{
    const QPointF clicked = Image->PictureAt(viewPoint);
    for (int i = 0; i < std::abs(steps); ++i)
        steps > 0 ? ZoomStepIn() : ZoomStepOut();
    Image->CentreOn(clicked);
}

void TfrmZorozOvarav::SetViewCursor(TCursor cursor)
{
    Image->viewport()->setCursor(CursorOf(cursor));
}

void TfrmZorozOvarav::Tell(const QString& text)
{
    FMouseRouter->OutsidePress([this, text] { ShowInfo(this, text); });
}

void TfrmZorozOvarav::SelectionChanged()
{
    RefreshCommands();
    pnlProperties->ShowPropertyPanels();
}

bool TfrmZorozOvarav::CanUndo() const { return FImageDraw && FImageDraw->UndoIndex() > 0; }

bool TfrmZorozOvarav::CanRedo() const
{
    return FImageDraw && FImageDraw->UndoIndex() < FImageDraw->UndoCount() - 1;
}

void TfrmZorozOvarav::Undo()
{
    if (!FImageDraw) return;
    FImageDraw->SaveUndo(); // an edit not yet recorded is undone first
    FImageDraw->Undo();
    Image->PictureChanged();
    ShowImageInfo();
    pnlProperties->ShowPropertyPanels();
}

void TfrmZorozOvarav::Redo()
{
    if (!FImageDraw) return;
    FImageDraw->Redo();
    Image->PictureChanged();
    ShowImageInfo();
    pnlProperties->ShowPropertyPanels();
}

QPoint TfrmZorozOvarav::PastePoint(bool& centred) const
{
    centred = !FPointerOverPicture;
    if (!centred) return FLastPicturePoint;
    return Image->ViewCentre().toPoint();
}

int TfrmZorozOvarav::SelectionKind() const { return FToolDefaults.SelectionKind(); }

void TfrmZorozOvarav::SetGuidesLocked(bool locked)
{
    SetConfigBool(ConfigCells::LockGuides, locked);
    if (FImageDraw) FImageDraw->Guides().SetLockGuides(locked);
}

bool TfrmZorozOvarav::MouseBusy() const { return FMouseRouter && FMouseRouter->Busy(); }

QString TfrmZorozOvarav::SelectionNameFromUser(bool saving, const QStringList& names)
{
    return AskSelectionName(this, saving, names);
}
