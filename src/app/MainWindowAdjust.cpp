// The window's side of the adjustment panel: a slider drag adjusts the picture live, its
// release records the undo step, and the panel follows undo and any edit that bakes the
// adjustment in.
#include "app/MainWindow.h"

#include "app/panels/AdjustPanel.h"
#include "engine/ImageDraw.h"

#include <QBoxLayout>

void TfrmZorozOvarav::BuildAdjustPanel(QWidget* parent)
{
    pnlAdjust = new TAdjustPanel(parent);
    pnlAdjust->setFixedWidth(214);
    if (auto* columns = qobject_cast<QBoxLayout*>(parent->layout())) columns->addWidget(pnlAdjust);

    connect(pnlAdjust, &TAdjustPanel::adjusting, this, [this](const TAdjustAmounts& amounts) {
        if (!FImageDraw) return;
        EndMagicToolForAdjusting(amounts);
        // What the view shows at its scale; the release computes the whole picture.
        FImageDraw->ImageAdjustPreview(amounts);
        RepaintView();
    });
    connect(pnlAdjust, &TAdjustPanel::adjusted, this, [this](const TAdjustAmounts& amounts) {
        if (!FImageDraw) return;
        EndMagicToolForAdjusting(amounts);
        FImageDraw->ImageAdjust(amounts);
        RepaintView();
        RecordUndoStep();
    });
    connect(pnlAdjust, &TAdjustPanel::restoreRequested, this, [this] {
        EndEffectDrawing(false);
        if (!FImageDraw || !FImageDraw->ImageRestoreEnabled()) return;
        FImageDraw->DeleteCropShape();
        FImageDraw->ImageRestore();
        RepaintView();
        RecordUndoStep();
        pnlAdjust->SetAmounts(FImageDraw->AdjustAmounts());
    });
}

void TfrmZorozOvarav::AttachAdjustPanel()
{
    pnlAdjust->SetAmounts(FImageDraw->AdjustAmounts());
    // Undo reports the amounts of the step it went to; other raster edits reset them.
    FImageDraw->OnGodoDone = [this](TImageDraw* sender, int, int, int, int, int, int, int, bool,
                                    const QString&) {
        pnlAdjust->SetAmounts(sender->AdjustAmounts());
    };
    FImageDraw->OnSrcBmp_AChanged = [this](TImageDraw* sender) {
        pnlAdjust->SetAmounts(sender->AdjustAmounts());
    };
}

void TfrmZorozOvarav::EndMagicToolForAdjusting(const TAdjustAmounts& amounts)
{
    if (!FEffectDrawing) return;
    // The strokes become the base the amounts apply to; the slider keeps what it was moved to.
    EndEffectDrawing(false);
    pnlAdjust->SetAmounts(amounts);
}
