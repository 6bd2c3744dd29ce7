// The window's side of the one-click effects and frames: the effects button's menu, in the
// groups of the effects strip, applies grey and invert at once and opens the settings dialog
// of every other effect with a live preview; the frames button's menu (drawn shapes, layered
// and mask frames) opens a frame's settings likewise. Each applied effect or frame is one
// undo step, a cancelled one leaves the picture as it was.
#include "app/MainWindow.h"

#include "app/EffectDialog.h"
#include "app/FrameCatalogue.h"
#include "app/FrameDialog.h"
#include "app/SelectionCheck.h"
#include "app/ViewWidget.h"
#include "app/WindowServices.h"
#include "datatable/DataTable.h"
#include "engine/EffectTable.h"
#include "engine/ImageDraw.h"
#include "engine/ResourceLibraries.h"
#include "lang/Texts.h"
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// The strip's effect groups, in the order of TEffectEntry::Group.
constexpr TLangId kEffectGroupTexts[] = {Txt::EffectGroupBasic, Txt::EffectGroupStylize,
                                         Txt::EffectGroupColor, Txt::EffectGroupScene};
constexpr int kEffectGroups = int(std::size(kEffectGroupTexts));

// The frames menu in its order: drawn frames (kind 0, by their shape), layered frames (kind 1)
// and mask frames (kind 2), each by its index in its kind.
struct TFrameItem {
    TLangId Text;
    int Kind;
    int Index;
};
constexpr TFrameItem kFrameItems[] = {
    {Txt::FramePlain, 0, 1},          {Txt::FrameThreeBands, 0, 2},
    {Txt::FrameRoundedCorners, 0, 3}, {Txt::FrameCutCorners, 0, 4},
    {Txt::FramePhotoPaper, 0, 5},     {Txt::FrameFilmBands, 0, 6},
    {Txt::FrameRoundWindow, 0, 7},    {Txt::FrameOvalWindow, 0, 8},
    {Txt::FrameRoundedTopLeft, 0, 9}, {Txt::FrameRoundedTopRight, 0, 10},
    {Txt::FrameWooden, 1, 0},         {Txt::FrameMarble, 1, 1},
    {Txt::FrameGalleryMat, 1, 2},     {Txt::FrameSoftOval, 2, 0},
    {Txt::FrameRoundedWindow, 2, 1},  {Txt::FrameTornPaper, 2, 2},
};
static_assert(std::size(kFrameItems) == 10 + kLayeredFrameCount + kMaskFrameCount);

} // namespace

void TfrmZorozOvarav::BuildEffectsMenu(QWidget* parent)
{
    sbEffects = new QToolButton(parent);
    sbEffects->setObjectName(QStringLiteral("sbEffects"));
    sbEffects->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbEffects->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sbEffects->setPopupMode(QToolButton::InstantPopup);
    pmEffects = new QMenu(sbEffects);
    pmEffects->setObjectName(QStringLiteral("pmEffects"));
    for (int group = 0; group < kEffectGroups; ++group)
        pmEffects->addMenu(QString())->setObjectName(QStringLiteral("muEffectGroup%1").arg(group));
    // The items depend on the effects library, read when the menu first opens.
    connect(pmEffects, &QMenu::aboutToShow, this, [this] { FillEffectsMenu(); });
    sbEffects->setMenu(pmEffects);

    sbFrames = new QToolButton(parent);
    sbFrames->setObjectName(QStringLiteral("sbFrames"));
    sbFrames->setToolButtonStyle(Qt::ToolButtonTextOnly);
    sbFrames->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sbFrames->setPopupMode(QToolButton::InstantPopup);
    pmFrames = new QMenu(sbFrames);
    pmFrames->setObjectName(QStringLiteral("pmFrames"));
    // Each item's data is its place in kFrameItems; a separator goes between the kinds.
    static constexpr const char* kKindNames[] = {"muFrame%1", "muFrameLayered%1", "muFrameMask%1"};
    for (int at = 0; at < int(std::size(kFrameItems)); ++at) {
        const TFrameItem& frame = kFrameItems[at];
        if (at > 0 && kFrameItems[at - 1].Kind != frame.Kind) pmFrames->addSeparator();
        QAction* item = pmFrames->addAction(QString());
        item->setObjectName(QString::fromLatin1(kKindNames[frame.Kind]).arg(frame.Index));
        item->setData(at);
        const int kind = frame.Kind, index = frame.Index;
        connect(item, &QAction::triggered, this, [this, kind, index] { RunFrame(kind, index); });
    }
    sbFrames->setMenu(pmFrames);
    if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout())) {
        layout->insertWidget(layout->indexOf(btnMenu), sbEffects);
        layout->insertWidget(layout->indexOf(btnMenu), sbFrames);
    }
}

void TfrmZorozOvarav::FillEffectsMenu()
{
    if (FEffectsMenuFilled) return;
    FEffectsMenuFilled = true;
    const QList<QMenu*> groups = pmEffects->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    for (const TEffectEntry& entry : EffectTable()) {
        if (entry.Group < 0 || entry.Group >= groups.size()) continue;
        // A style effect is offered only when its style picture is there.
        if (entry.StyleEffect && !EffectStylePicture(entry.Mode)) continue;
        QAction* item = groups[entry.Group]->addAction(LangText(entry.Text));
        item->setObjectName(QStringLiteral("muEffect%1").arg(QLatin1String(entry.Name)));
        item->setData(int(entry.Mode));
        const TEffectMode mode = entry.Mode;
        connect(item, &QAction::triggered, this, [this, mode] { RunEffect(mode); });
    }
}

void TfrmZorozOvarav::ApplyEffectsLanguage()
{
    sbEffects->setText(LangText(Txt::StripEffects));
    const QList<QMenu*> groups = pmEffects->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    for (int group = 0; group < groups.size() && group < kEffectGroups; ++group) {
        groups[group]->setTitle(LangText(kEffectGroupTexts[group]));
        for (QAction* item : groups[group]->actions())
            if (const TEffectEntry* entry = FindEffect(TEffectMode(item->data().toInt())))
                item->setText(LangText(entry->Text));
    }
    sbFrames->setText(LangText(Txt::StripFrames));
    for (QAction* item : pmFrames->actions())
        if (!item->isSeparator()) item->setText(LangText(kFrameItems[item->data().toInt()].Text));
}

const TBitmap32* TfrmZorozOvarav::EffectStylePicture(TEffectMode mode) const
{
    const TDataTable& styles = FToolDefaults.EffectStyles();
    for (int i = 0; i < styles.ItemCount(); ++i) {
        const TRow* row = styles.Items(i);
        if (CellInt(*row, 5, -1) == int(mode))
            if (const TBitmap32* picture = RowPicture2(row); picture && !picture->Empty())
                return picture;
    }
    return nullptr;
}

bool TfrmZorozOvarav::OnePictureObjectSelected() const
{
    const TImgShape* current = FImageDraw ? FImageDraw->CurrentShape() : nullptr;
    return FImageDraw && FImageDraw->ObjectSelectedCount() == 1 && current &&
           current->ShapeType() == shSmall && current->Selected();
}

void TfrmZorozOvarav::RunFrame(int kind, int index)
{
    if (!FImageDraw || MouseBusy()) return;
    EndEffectDrawing(false);
    TImageDraw& engine = *FImageDraw;
    if (engine.DeleteCropShape()) RecordUndoStep();
    std::unique_ptr<TDataTable> table;
    if (kind == 0) engine.SetFrameMode(index);
    if (kind == 1) table = LayeredFrameTable(index, &FToolDefaults.Patterns());
    if (kind == 2) engine.SetFrameMaskBmp(FrameMask(index));
    if (engine.FrameBegin(OnePictureObjectSelected())) {
        const QString caption = LangText(Txt::FrameSettingsTitle);
        std::unique_ptr<TFrameDialog> dialog =
            kind == 0 ? std::make_unique<TFrameDialog>(engine, index, caption, this)
                      : std::make_unique<TFrameDialog>(engine, table.get(), caption, this);
        connect(dialog.get(), &TFrameDialog::previewChanged, this, [this] { RepaintView(); });
        const bool apply = dialog->exec() == QDialog::Accepted;
        engine.FrameEnd(apply);
    }
    RepaintView();
    RecordUndoStep();
}

void TfrmZorozOvarav::RunEffect(TEffectMode mode)
{
    const TEffectEntry* entry = FindEffect(mode);
    if (!FImageDraw || !entry || MouseBusy()) return;
    EndEffectDrawing(false);
    TImageDraw& engine = *FImageDraw;
    if (engine.DeleteCropShape()) RecordUndoStep();
    // One selected picture object takes the effect; rotation, the mosaic and lightness always
    // work on the picture.
    const bool onObject =
        mode != emRotate && mode != emMosaic && mode != emLightness && OnePictureObjectSelected();
    // The effects that honour a selection need it on the picture.
    const bool onSelection = (mode >= emBlur && mode <= emRotate) || mode == emMosaic;
    if (!onObject && onSelection && !ConfirmSelectionOp(engine, *this)) return;
    engine.SetEffectMode(mode);
    if (const TBitmap32* style = EffectStylePicture(mode)) engine.SetEffectMaskBmp(*style);

    if (entry->Params.empty()) {
        // Grey and invert apply at once.
        if (engine.EffectBegin(onObject)) {
            engine.EffectDo(0, false);
            engine.EffectEnd(true);
        }
    } else {
        if (!onObject) {
            const TImgSelection* selection = engine.Selection();
            const TRect box = selection ? selection->RegionRect() : TRect{};
            const std::int64_t area = selection ? std::int64_t(box.Width()) * box.Height()
                                                : std::int64_t(engine.Width()) * engine.Height();
            const std::int64_t limit = entry->AskAbovePixels;
            if (limit >= 0 && area > limit &&
                Ask(this, LangText(Txt::AskLargePictureSlow), false) != TAnswer::Yes) {
                engine.SetEffectMode(emNone);
                return;
            }
        }
        if (engine.EffectBegin(onObject)) {
            TEffectDialog dialog(engine, *entry, onObject, LangText(entry->Text), this);
            connect(&dialog, &TEffectDialog::previewChanged, this, [this] { RepaintView(); });
            const bool apply = dialog.exec() == QDialog::Accepted;
            engine.EffectEnd(apply);
        }
    }
    engine.SetEffectMode(emNone);
    RepaintView();
    RecordUndoStep();
}
