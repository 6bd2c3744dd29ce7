// The window's side of the property panels: the right-hand column that holds them, colour
// picking from the picture, and the tool defaults written at the end.
#include "app/MainWindow.h"

#include "app/panels/FloatingPanel.h"
#include "appcore/Globals.h"
#include "app/GradientTable.h"
#include "app/panels/PropertyPanels.h"
#include "app/PropertyTable.h"
#include "app/panels/ScrollColumn.h"
#include "app/SelectionTable.h"
#include "app/panels/TextPanel.h"
#include "app/WindowServices.h"
#include "app/ViewWidget.h"
#include "datatable/DataTable.h"
#include "engine/ImageDraw.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>

void TfrmZorozOvarav::BuildPropertyPanels(QWidget* parent)
{
    TToolEnvironment& environment = *this;
    pnlProperties =
        new TPropertyPanels(environment, FToolDefaults.Properties(), FToolDefaults.Styles(),
                            FToolDefaults.Gradients(), FToolDefaults.SelectionOptions(), parent);
    pnlRight = MakeScrollColumn(parent, "pnlRight", pnlProperties, 214, true);
    // The text panel floats over the picture, where it is dragged by its heading; its place
    // is kept. First placed beside the property column, near the top.
    TTextPanel* text = pnlProperties->TextPanel();
    text->setParent(parent);
    text->hide();
    new TFloatingPanel(
        *text, *text->Heading(),
        [this, text] {
            if (ConfigInt(ConfigCells::TextPanelTop) != 0)
                return QPoint(ConfigInt(ConfigCells::TextPanelLeft),
                              ConfigInt(ConfigCells::TextPanelTop));
            return QPoint(pnlRight->x() - text->width() - 20, 20);
        },
        [](QPoint at) {
            SetConfigText(ConfigCells::TextPanelLeft, QString::number(at.x()));
            // Never 0, which means "not placed yet".
            SetConfigText(ConfigCells::TextPanelTop, QString::number(std::max(1, at.y())));
        });
    BuildShowRightTab(parent);
    if (auto* columns = qobject_cast<QBoxLayout*>(parent->layout())) {
        columns->addWidget(pnlShowRight);
        columns->addWidget(pnlRight);
    }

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

void TfrmZorozOvarav::SaveToolProperties() { FToolDefaults.Save(); }
