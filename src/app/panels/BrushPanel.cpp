/*
 * Shows brush and clone stamp settings: a tip button whose popup is a grid of the library's tips,
 * a diameter slider and a flow slider. Slider choices go out as toolCellChosen with their tool
 * property cell. A tip choice is instead stored straight in the BrushIndex configuration cell. The
 * brush library is loaded through CurrentTip, which only ShowTip and the menu build call, so it is
 * touched only when the panel is loaded or the menu opens. FTipShown records that ShowTip has run,
 * and ApplyLanguage refreshes the tip name only after that.
 */
#include "app/panels/BrushPanel.h"

#include "app/WindowServices.h"
#include "app/panels/ValueSlider.h"
#include "appcore/Globals.h"
#include "engine/BrushTips.h"
#include "engine/ResourceLibraries.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"
#include "shapes/RowCells.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

using namespace ToolPropertyCells;

namespace {

constexpr int kThumb = 36;
constexpr int kMenuColumns = 5;

// The tip as the user sees it: black on white, the round tip a disc.
QIcon TipIcon(int index)
{
    // The thumbnail starts as a white RGB32 square.
    QImage thumb(kThumb, kThumb, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    QPainter p(&thumb);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const TRow* row = BrushTipRow(index);
    const TBitmap32* picture = row ? RowPicture(row) : nullptr;
    // A tip picture is drawn inset by 2 pixels, filling 32 by 32. A missing row, a missing picture
    // or an empty picture gives the disc instead.
    if (picture && !picture->Empty())
        p.drawImage(QRect(2, 2, kThumb - 4, kThumb - 4), picture->AsQImage());
    else {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(5, 5, kThumb - 10, kThumb - 10));
    }
    // The painter is ended before the image is turned into a pixmap.
    p.end();
    return QIcon(QPixmap::fromImage(thumb));
}

QString TipName(int index)
{
    const TRow* row = BrushTipRow(index);
    // The name for the current language is read from column CurrentLangIndex() + 2; for language
    // index 0 that is column 2. A missing row gives an empty name.
    return row ? CellText(*row, CurrentLangIndex() + 2) : QString();
}

} // namespace

TBrushPanel::TBrushPanel(QWidget* parent) : TToolSettingsPanel(parent)
{
    setObjectName(QStringLiteral("pnlPropBrush"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    FTip = new QToolButton(this);
    FTip->setObjectName(QStringLiteral("sbBrushList"));
    FTip->setIconSize(QSize(kThumb, kThumb));
    FTip->setPopupMode(QToolButton::InstantPopup);
    FTip->setAutoRaise(true);
    FTip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FTipMenu = new QMenu(FTip);
    FTipMenu->setObjectName(QStringLiteral("pnlBrushList"));
    FTip->setMenu(FTipMenu);
    // The library is read when the brush is first wanted, not at start.
    connect(FTipMenu, &QMenu::aboutToShow, this, [this] { BuildTipMenu(); });
    // The diameter runs over the tool's line width range.
    FDiameter = new TValueSlider("editBrushDiameter", kMinOutWidth, kMaxOutWidth, this);
    FFlow = new TValueSlider("editBrushFlow", 0, 100, this);
    layout->addWidget(FTip);
    layout->addWidget(FDiameter);
    layout->addWidget(FFlow);

    connect(FDiameter, &TValueSlider::valueChosen, this, [this](int value) {
        emit toolCellChosen(cellOutWidth, value, QStringLiteral("OutWidth"));
    });
    connect(FFlow, &TValueSlider::valueChosen, this,
            [this](int value) { emit toolCellChosen(cellBrushFlow, value, QString()); });
}

// Only the kind decides; the second argument is ignored.
bool TBrushPanel::AppliesTo(TShapeType kind, int) const
{
    return kind == shBrush || kind == shCloneStamp;
}

int TBrushPanel::CurrentTip()
{
    LoadBrushLibrary(AppDir);
    const int index = ConfigInt(ConfigCells::BrushIndex);
    // An index that is negative or beyond the library, including any index when the library has no
    // tips, falls back to 0. For example, 12 with 10 tips gives 0.
    return index >= 0 && index < BrushTipCount() ? index : 0;
}

void TBrushPanel::Load(const TPanelValues& values)
{
    // Stored values outside a slider's range are clamped before they are shown; for example, a
    // flow of 130 shows as 100.
    FDiameter->SetValue(std::clamp(values.CellInt(cellOutWidth, 1), kMinOutWidth, kMaxOutWidth));
    FFlow->SetValue(std::clamp(values.CellInt(cellBrushFlow, 100), 0, 100));
    ShowTip();
}

void TBrushPanel::ApplyLanguage()
{
    FTip->setToolTip(LangText(Txt::BrushTip));
    FDiameter->SetCaption(LangText(Txt::DiameterPixels));
    FFlow->SetCaption(LangText(Txt::Flow));
    // The tip's name is in the library, read when the brush is first wanted, not at start.
    if (FTipShown) ShowTip();
}

void TBrushPanel::ShowTip()
{
    const int tip = CurrentTip();
    FTip->setIcon(TipIcon(tip));
    FTip->setText(TipName(tip));
    FTipShown = true;
}

void TBrushPanel::BuildTipMenu()
{
    // The menu is rebuilt each time it opens, so the checked cell follows the current tip.
    FTipMenu->clear();
    auto* grid = new QWidget(FTipMenu);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(1);
    const int current = CurrentTip();
    // At least one cell is made: with an empty library, cell 0 shows the disc with an empty name.
    const int count = std::max(BrushTipCount(), 1);
    for (int i = 0; i < count; ++i) {
        auto* cell = new QToolButton(grid);
        cell->setObjectName(QStringLiteral("brushTip%1").arg(i));
        cell->setIcon(TipIcon(i));
        cell->setIconSize(QSize(kThumb, kThumb));
        cell->setToolTip(TipName(i));
        cell->setCheckable(true);
        cell->setChecked(i == current);
        cell->setAutoRaise(true);
        // Five tips per grid row; for example, tip 7 sits at row 1, column 2.
        layout->addWidget(cell, i / kMenuColumns, i % kMenuColumns);
        connect(cell, &QToolButton::clicked, this, [this, i] {
            // The menu closes, the index is stored in the configuration, and the button is
            // redrawn; no toolCellChosen is emitted for a tip.
            FTipMenu->close();
            SetConfigText(ConfigCells::BrushIndex, QString::number(i));
            ShowTip();
        });
    }
    auto* action = new QWidgetAction(FTipMenu);
    action->setDefaultWidget(grid);
    FTipMenu->addAction(action);
}
