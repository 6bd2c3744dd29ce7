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
#include "shapes/ImgSelection.h"
#include "shapes/RowCells.h"

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

constexpr int kEffectGroups = 4;
constexpr int kDrawnFrameShapes = 10;
// Language texts of the frames: drawn ones kFrameText + shape, layered ones 140 + index, mask
// frames 150 + index.
constexpr int kFrameText = 120;
constexpr int kLayeredFrameText = 140;
constexpr int kMaskFrameText = 150;

// Effects that take long on large pictures ask first, above this many pixels.
std::int64_t AskAbovePixels(TEffectMode mode)
{
    switch (mode) {
    case emBlur:
        return 2000000;
    case emSharpen:
    case emDenoising:
    case emSoften:
    case emColdBlue:
    case emColdGreen:
    case emWarmRed:
    case emWarmYellow:
        return 4000000;
    default:
        return -1;
    }
}

bool IsStyleEffect(TEffectMode mode) { return mode >= emStyleSunshine && mode <= emStyleHeart; }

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
    // Each item's data is its language text.
    auto addFrame = [this](const QString& name, int text, int kind, int index) {
        QAction* item = pmFrames->addAction(QString());
        item->setObjectName(name);
        item->setData(text);
        connect(item, &QAction::triggered, this, [this, kind, index] { RunFrame(kind, index); });
    };
    for (int shape = 1; shape <= kDrawnFrameShapes; ++shape)
        addFrame(QStringLiteral("muFrame%1").arg(shape), kFrameText + shape, 0, shape);
    pmFrames->addSeparator();
    for (int i = 0; i < kLayeredFrameCount; ++i)
        addFrame(QStringLiteral("muFrameLayered%1").arg(i), kLayeredFrameText + i, 1, i);
    pmFrames->addSeparator();
    for (int i = 0; i < kMaskFrameCount; ++i)
        addFrame(QStringLiteral("muFrameMask%1").arg(i), kMaskFrameText + i, 2, i);
    sbFrames->setMenu(pmFrames);
    if (auto* layout = qobject_cast<QBoxLayout*>(parent->layout())) {
        layout->insertWidget(layout->indexOf(btnMenu), sbEffects);
        layout->insertWidget(layout->indexOf(btnMenu), sbFrames);
    }
}

void TfrmZorozOvarav::FillEffectsMenu()
{
    if (FEffectStyles) return;
    FEffectStyles = std::make_unique<TDataTable>();
    LoadEffectStyles(*FEffectStyles, AppDirPath());
    const QList<QMenu*> groups = pmEffects->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    for (const TEffectEntry& entry : EffectTable()) {
        if (entry.Group < 0 || entry.Group >= groups.size()) continue;
        // A style effect is offered only when its style picture is there.
        if (IsStyleEffect(entry.Mode) && !EffectStylePicture(entry.Mode)) continue;
        QAction* item =
            groups[entry.Group]->addAction(LangText(kEffectTextSection, int(entry.Mode)));
        item->setObjectName(QStringLiteral("muEffect%1").arg(QLatin1String(entry.Name)));
        item->setData(int(entry.Mode));
        const TEffectMode mode = entry.Mode;
        connect(item, &QAction::triggered, this, [this, mode] { RunEffect(mode); });
    }
}

void TfrmZorozOvarav::ApplyEffectsLanguage()
{
    sbEffects->setText(LangText(kEffectTextSection, 110));
    const QList<QMenu*> groups = pmEffects->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    for (int group = 0; group < groups.size(); ++group) {
        groups[group]->setTitle(LangText(kEffectTextSection, 100 + group));
        for (QAction* item : groups[group]->actions())
            item->setText(LangText(kEffectTextSection, item->data().toInt()));
    }
    sbFrames->setText(LangText(kEffectTextSection, 111));
    for (QAction* item : pmFrames->actions())
        if (!item->isSeparator()) item->setText(LangText(kEffectTextSection, item->data().toInt()));
}

const TBitmap32* TfrmZorozOvarav::EffectStylePicture(TEffectMode mode) const
{
    for (int i = 0; FEffectStyles && i < FEffectStyles->ItemCount(); ++i) {
        const TRow* row = FEffectStyles->Items(i);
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

TDataTable* TfrmZorozOvarav::PatternLibrary()
{
    if (!FPatterns) {
        FPatterns = std::make_unique<TDataTable>();
        LoadPatterns(*FPatterns, AppDirPath());
    }
    return FPatterns.get();
}

void TfrmZorozOvarav::RunFrame(int kind, int index)
{
    if (!FImageDraw || MouseBusy()) return;
    EndEffectDrawing(false);
    TImageDraw& engine = *FImageDraw;
    if (engine.DeleteCropShape()) RecordUndoStep();
    std::unique_ptr<TDataTable> table;
    if (kind == 0) engine.SetFrameMode(index);
    if (kind == 1) table = LayeredFrameTable(index, PatternLibrary());
    if (kind == 2) engine.SetFrameMaskBmp(FrameMask(index));
    if (engine.FrameBegin(OnePictureObjectSelected())) {
        const QString caption = LangText(5, 0);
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
            const std::int64_t limit = AskAbovePixels(mode);
            if (limit >= 0 && area > limit && Ask(this, LangText(2, 40), false) != TAnswer::Yes) {
                engine.SetEffectMode(emNone);
                return;
            }
        }
        if (engine.EffectBegin(onObject)) {
            TEffectDialog dialog(engine, *entry, onObject, LangText(kEffectTextSection, mode),
                                 this);
            connect(&dialog, &TEffectDialog::previewChanged, this, [this] { RepaintView(); });
            const bool apply = dialog.exec() == QDialog::Accepted;
            engine.EffectEnd(apply);
        }
    }
    engine.SetEffectMode(emNone);
    RepaintView();
    RecordUndoStep();
}
