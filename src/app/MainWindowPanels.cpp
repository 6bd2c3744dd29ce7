// The window's side of the property panels: the right-hand column that holds them, colour
// picking from the picture, and the tool defaults written at the end.
#include "app/MainWindow.h"

#include "app/Globals.h"
#include "app/GradientTable.h"
#include "app/PropertyPanels.h"
#include "app/PropertyTable.h"
#include "app/ScrollColumn.h"
#include "app/SelectionTable.h"
#include "app/ViewWidget.h"
#include "datatable/DataTable.h"
#include "engine/ImageDraw.h"

#include <QBoxLayout>
#include <QScrollArea>

void TfrmZorozOvarav::BuildPropertyPanels(QWidget* parent)
{
    TToolEnvironment& environment = *this;
    pnlProperties = new TPropertyPanels(environment, *FPropertyDT, *FStyleDT, *FGradientDT,
                                        *FSelectionOptionsDT, parent);
    pnlRight = MakeScrollColumn(parent, "pnlRight", pnlProperties, 214, true);
    if (auto* columns = qobject_cast<QBoxLayout*>(parent->layout())) columns->addWidget(pnlRight);

    connect(pnlProperties, &TPropertyPanels::pickingChanged, this, [this](bool picking) {
        Image->viewport()->setCursor(picking ? Qt::CrossCursor : Qt::ArrowCursor);
    });
}

bool TfrmZorozOvarav::PickColorAt(const TPointerInput& in)
{
    if (!pnlProperties || !pnlProperties->Picking()) return false;
    const QPoint p = in.PicturePoint;
    // The colour as shown: the picture with its objects. Any other button, or a click
    // beside the picture, cancels.
    if (in.Button == Qt::LeftButton && FImageDraw && p.x() >= 0 && p.y() >= 0 &&
        p.x() < FImageDraw->Width() && p.y() < FImageDraw->Height())
        pnlProperties->PickColor(ColorFromColor32(FImageDraw->Bitmap()->Pixel(p.x(), p.y())));
    else
        pnlProperties->CancelPick();
    return true;
}

void TfrmZorozOvarav::SaveToolProperties()
{
    for (TDataTable* table : {FPropertyDT.get(), FGradientDT.get(), FSelectionOptionsDT.get()})
        if (table) SaveDataTable(*table);
}
