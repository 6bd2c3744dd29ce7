/*
 * An editor for the table of saved gradients. A thumbnail grid chooses a gradient, and a bar with
 * a strip of markers below it edits that gradient's colour stops. The stops being edited live in
 * FStops and are written back to the table row only by StoreGradient, which runs on switching
 * gradients, on creating a new one and on OK. The bar and the thumbnail grid handle mouse input
 * and call back into the editor's methods. ShowStop copies the current stop into the controls,
 * raising FPending so that the controls' signals do not write those same values back.
 */
#include "app/GradientEditor.h"

#include "app/Chequerboard.h"
#include "app/GradientTable.h"
#include "app/WindowServices.h"
#include "app/panels/ColorButton.h"
#include "datatable/DataTable.h"
#include "dialogs/OkCancelButtons.h"
#include "engine/GradientPaint.h"
#include "lang/Texts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarWidth = 368;
constexpr int kBarHeight = 31;
constexpr int kBarLeft = 8;    // room for the half marker at either end
constexpr int kStripHeight = 15;
constexpr int kMarker = 9;
// A thumb is one pixel larger than the pitch, so neighbouring thumbs share a border line.
constexpr int kThumb = 33;
constexpr int kThumbPitch = 32;
// The longest gradient name the name field accepts.
constexpr int kMaxNameLength = 50;

// A stop whose colour text is one of these words uses the current foreground or background colour
// instead of a number; ShowStop compares them ignoring case.
const QString kForeColor = QStringLiteral("ForeColor");
const QString kBackColor = QStringLiteral("BackColor");

// GradientStops reads from a row, so the stops are first written into a scratch row.
TColorBlend BlendOf(const TGradientStops& stops)
{
    TRow row;
    stops.Write(row);
    return GradientStops(row, GradientForeColor(), GradientBackColor(), 255);
}

TColor StopColour(const TGradientStop& stop)
{
    return StopColor(stop.Color, GradientForeColor(), GradientBackColor());
}

// TColor keeps red in the low byte and blue in bits 16 to 23, so 0x0000FF becomes pure red.
QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// The gradient along a bitmap of that size over the chequerboard of cell a.
TBitmap32 GradientOverChequers(const TColorBlend& blend, QSize size, int cell, int mode)
{
    // The gradient is painted on its own bitmap and then drawn over the chequerboard, so partly
    // transparent stops let the chequers show through.
    TBitmap32 gradient(size.width(), size.height(), 0x00FFFFFFu);
    PaintLinearGradient(gradient, QRect(QPoint(0, 0), size), blend, mode);
    TBitmap32 shown(size.width(), size.height());
    DrawChequerboard(shown, QRect(QPoint(0, 0), size), cell);
    gradient.DrawTo(shown, 0, 0);
    return shown;
}

// Maps a widget x to a stop position from 0 to 1: x 8 gives 0, x 192 gives 0.5, x 376 gives 1, and
// anything beyond either end is clamped.
double PositionAt(int x) { return std::clamp(double(x - kBarLeft) / kBarWidth, 0.0, 1.0); }

// The inverse of PositionAt: position 0.5 gives 8 + 184 = 192.
int MarkerCentre(double position) { return kBarLeft + int(std::lround(kBarWidth * position)); }

} // namespace

// The bar with the stop strip under it: markers in the stops' colours, the current one with
// its arrow and its position in percent.
class TGradientBar : public QWidget {
public:
    explicit TGradientBar(TfrmGradientEditor& editor, QWidget* parent)
        : QWidget(parent), FEditor(editor)
    {
        setObjectName(QStringLiteral("imgGradient"));
        // The bar plus half a marker of room on each side, the marker strip, and one text line for
        // the percentage.
        setFixedSize(kBarWidth + 2 * kBarLeft, kBarHeight + kStripHeight + fontMetrics().height() + 2);
        setMouseTracking(true);
        setToolTip(LangText(Txt::GradientStopPosition));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const TBitmap32 bar =
            GradientOverChequers(BlendOf(FEditor.Stops()), QSize(kBarWidth, kBarHeight), 8, lgmHorizontal);
        p.drawImage(kBarLeft, 0, bar.AsQImage());
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(kBarLeft - 1, -1, kBarWidth + 1, kBarHeight + 1);
        const TGradientStops& stops = FEditor.Stops();
        // Markers are drawn in stop order, so a later stop covers an earlier one at the same
        // place.
        for (int i = 0; i < stops.Count(); ++i) {
            const int x = MarkerCentre(stops.Stop(i).Position);
            const bool current = i == FEditor.CurrentStop();
            const QRect marker(x - kMarker / 2, kBarHeight + 5, kMarker, kMarker);
            if (current) {
                // The arrow over the current stop's marker.
                const QPoint tip(x, kBarHeight);
                p.setBrush(palette().color(QPalette::WindowText));
                p.setPen(Qt::NoPen);
                p.drawPolygon(QPolygon{tip, tip + QPoint(-4, 4), tip + QPoint(4, 4)});
            }
            p.setPen(current ? palette().color(QPalette::Highlight) : palette().color(QPalette::Dark));
            p.setBrush(ToQColor(StopColour(stops.Stop(i))));
            p.drawRect(marker.adjusted(0, 0, -1, -1));
        }
        // The percentage has one decimal: position 0.4567 gives round(456.7) / 10, shown as
        // "45.7%". It is placed 12 px left of the marker's centre and kept inside the widget.
        if (FEditor.CurrentStop() < stops.Count()) {
            const double position = stops.Stop(FEditor.CurrentStop()).Position;
            const QString text = QString::number(std::round(position * 1000) / 10, 'f', 1) + u'%';
            const int width = fontMetrics().horizontalAdvance(text);
            const int x = std::clamp(MarkerCentre(position) - 12, 0, this->width() - width);
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(x, kBarHeight + kStripHeight + fontMetrics().ascent() + 1, text);
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        // A click on the bar itself sets the current stop's colour to the gradient's colour at
        // that point.
        if (at.y() < kBarHeight) {
            FEditor.PickBarColour(PositionAt(at.x()));
            return;
        }
        const TGradientStops& stops = FEditor.Stops();
        // The search runs from the last stop back, so the marker drawn on top is the one picked. A
        // hit means lying within 4 px of a marker's centre.
        for (int i = stops.Count() - 1; i >= 0; --i)
            if (std::abs(at.x() - MarkerCentre(stops.Stop(i).Position)) <= kMarker / 2) {
                FEditor.SelectStop(i);
                // Remembering where the marker was grabbed keeps the stop from jumping to the
                // cursor when the drag starts.
                FDragOffset = at.x() - MarkerCentre(stops.Stop(i).Position);
                FDragging = true;
                return;
            }
        FDragOffset = 0;
        // A click in the strip away from every marker adds a stop there, and dragging starts only
        // if the add succeeded.
        FDragging = FEditor.AddStopAt(PositionAt(at.x()));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        setCursor(at.y() >= kBarHeight ? Qt::PointingHandCursor : Qt::ArrowCursor);
        if (FDragging) FEditor.MoveCurrentStop(PositionAt(at.x() - FDragOffset));
    }

    void mouseReleaseEvent(QMouseEvent*) override { FDragging = false; }

private:
    TfrmGradientEditor& FEditor;
    bool FDragging = false;
    int FDragOffset = 0;
};

// The gradients as thumbnails, rows of 32-pixel pitch; the chosen one framed in black.
class TGradientThumbs : public QWidget {
public:
    TGradientThumbs(TDataTable& table, TfrmGradientEditor& editor, QMenu& menu, QWidget* parent)
        : QWidget(parent), FTable(table), FEditor(editor), FMenu(menu)
    {
        setObjectName(QStringLiteral("boxPaint"));
    }

    // There is always at least one column and one row. For example, 25 gradients in 11 columns
    // make 3 rows, a height of 97; the extra pixel is the last thumb's border.
    void SetColumns(int columns)
    {
        FColumns = std::max(columns, 1);
        const int rows = (FTable.ItemCount() + FColumns - 1) / FColumns;
        setFixedSize(FColumns * kThumbPitch + 1, std::max(rows, 1) * kThumbPitch + 1);
        update();
    }
    QRect ThumbRect(int index) const
    {
        // With 11 columns, index 13 sits at (64, 32).
        return QRect(kThumbPitch * (index % FColumns), kThumbPitch * (index / FColumns), kThumb, kThumb);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        for (int i = 0; i < FTable.ItemCount(); ++i) {
            const QRect box = ThumbRect(i);
            // Each thumb renders a whole gradient, so thumbs outside the repainted area are
            // skipped.
            if (!box.intersects(event->rect())) continue;
            const TBitmap32 thumb = GradientOverChequers(
                GradientStops(*FTable.Items(i), GradientForeColor(), GradientBackColor(), 255),
                QSize(kThumb - 4, kThumb - 4), 4, lgmForwardDiagonal);
            p.drawImage(box.topLeft() + QPoint(2, 2), thumb.AsQImage());
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawRect(box.adjusted(0, 0, -1, -1));
            // The inner border is black on the chosen gradient and white on the others.
            p.setPen(i == FEditor.GradientIndex() ? Qt::black : Qt::white);
            p.drawRect(box.adjusted(1, 1, -2, -2));
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        const int index = IndexAt(event->position().toPoint());
        if (index < 0) return;
        FEditor.ChooseGradient(index);
        // A right click chooses the gradient first, so the menu acts on it.
        if (event->button() == Qt::RightButton) FMenu.popup(event->globalPosition().toPoint());
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = IndexAt(help->pos());
            if (index >= 0)
                QToolTip::showText(help->globalPos(),
                                   GradientName(*FTable.Items(index), CurrentLangIndex()), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    // The first match wins, so a shared border pixel belongs to the lower index.
    int IndexAt(QPoint at) const
    {
        for (int i = 0; i < FTable.ItemCount(); ++i)
            if (ThumbRect(i).contains(at)) return i;
        return -1;
    }

    TDataTable& FTable;
    TfrmGradientEditor& FEditor;
    QMenu& FMenu;
    int FColumns = 1;
};

TfrmGradientEditor::TfrmGradientEditor(TDataTable& gradientDT, QWidget* parent)
    : QDialog(parent), FGradientDT(gradientDT)
{
    setObjectName(QStringLiteral("frmGradientEditor"));
    setWindowTitle(LangText(Txt::GradientEditor));
    // Runs before anything reads the table or the current index.
    NormaliseGradientTable(FGradientDT);
    FGradientIndex = CurrentGradient(FGradientDT);

    // The presets.
    auto* gbPreset = new QGroupBox(LangText(Txt::GradientPresets), this);
    gbPreset->setObjectName(QStringLiteral("gbPreset"));
    pmThumb = new QMenu(this);
    pmThumb->setObjectName(QStringLiteral("pmThumb"));
    // The menu entry uses the "new" text with its spaces removed.
    QAction* muNew = pmThumb->addAction(LangText(Txt::GradientNew).remove(u' '), this,
                                        [this] { NewGradient(); });
    muNew->setObjectName(QStringLiteral("muNew"));
    QAction* muDelete = pmThumb->addAction(LangText(Txt::GradientDelete), this,
                                           [this] { DeleteGradient(); });
    muDelete->setObjectName(QStringLiteral("muDelete"));
    connect(pmThumb, &QMenu::aboutToShow, this,
            [this, muDelete] { muDelete->setEnabled(FGradientDT.ItemCount() > 1); });
    pnlThumb = new QScrollArea(gbPreset);
    pnlThumb->setObjectName(QStringLiteral("pnlThumb"));
    boxPaint = new TGradientThumbs(FGradientDT, *this, *pmThumb, pnlThumb);
    pnlThumb->setWidget(boxPaint);
    pnlThumb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnlThumb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The panel is tall enough for three rows of thumbs.
    pnlThumb->setFixedSize(kBarWidth + 2 * kBarLeft, 3 * kThumbPitch + 2 * pnlThumb->frameWidth() + 1);
    (new QVBoxLayout(gbPreset))->addWidget(pnlThumb);
    // The width left for thumbs once the frame and the always-shown scroll bar are taken off;
    // LayOutThumbs divides it into columns.
    FThumbsWidth = pnlThumb->width() - 2 * pnlThumb->frameWidth() -
                   pnlThumb->verticalScrollBar()->sizeHint().width();
    LayOutThumbs();

    // The name.
    auto* lblGradientName = new QLabel(LangText(Txt::GradientName), this);
    editName = new QLineEdit(this);
    editName->setObjectName(QStringLiteral("editName"));
    editName->setMaxLength(kMaxNameLength);
    btnCreateNew = new QPushButton(LangText(Txt::GradientNew), this);
    btnCreateNew->setObjectName(QStringLiteral("btnCreateNew"));
    connect(btnCreateNew, &QPushButton::clicked, this, [this] { NewGradient(); });
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lblGradientName);
    nameRow->addWidget(editName, 1);
    nameRow->addWidget(btnCreateNew);

    // The bar and the current stop.
    auto* gbEditor = new QGroupBox(LangText(Txt::GradientEdit), this);
    gbEditor->setObjectName(QStringLiteral("gbEditor"));
    imgGradient = new TGradientBar(*this, gbEditor);
    auto* gbColorPoint = new QGroupBox(LangText(Txt::GradientStops), gbEditor);
    gbColorPoint->setObjectName(QStringLiteral("gbColorPoint"));
    cbPointColor = new TColorButton("cbPointColor", gbColorPoint);
    cbPointColor->SetNoneAllowed(false);
    cbPointColor->SetTexts(LangText(Txt::GradientStopColour), QString(), LangText(Txt::MoreColours),
                           QString());
    connect(cbPointColor, &TColorButton::colorChosen, this,
            [this](TColor color, bool) { SetStopColour(QString::number(color)); });
    rdoForeColor = new QCheckBox(LangText(Txt::GradientForegroundColour), gbColorPoint);
    rdoForeColor->setObjectName(QStringLiteral("rdoForeColor"));
    rdoBackColor = new QCheckBox(LangText(Txt::GradientBackgroundColour), gbColorPoint);
    rdoBackColor->setObjectName(QStringLiteral("rdoBackColor"));
    // Checking a box stores its word as the stop's colour; unchecking stores the colour button's
    // number. Changes made by ShowStop are ignored through FPending.
    for (auto [box, word] : {std::pair{rdoForeColor, kForeColor}, std::pair{rdoBackColor, kBackColor}})
        connect(box, &QCheckBox::toggled, this, [this, word](bool on) {
            if (FPending) return;
            SetStopColour(on ? word : QString::number(cbPointColor->Color()));
        });
    sliderPointOpacity = new QSlider(Qt::Horizontal, gbColorPoint);
    sliderPointOpacity->setObjectName(QStringLiteral("sliderPointOpacity"));
    sliderPointOpacity->setRange(0, 100);
    lblPointOpacityValue = new QLabel(gbColorPoint);
    lblPointOpacityValue->setObjectName(QStringLiteral("lblPointOpacityValue"));
    lblPointOpacityValue->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100%")));
    // The label follows the slider even during ShowStop. The opacity itself changes only on user
    // moves, and only the bar repaints.
    connect(sliderPointOpacity, &QSlider::valueChanged, this, [this](int value) {
        lblPointOpacityValue->setText(QString::number(value) + u'%');
        if (FPending) return;
        FStops.SetOpacity(FColorPointIndex, value);
        imgGradient->update();
    });
    btnDeletePoint = new QPushButton(LangText(Txt::GradientDelete), gbColorPoint);
    btnDeletePoint->setObjectName(QStringLiteral("btnDeletePoint"));
    connect(btnDeletePoint, &QPushButton::clicked, this, [this] { DeleteCurrentStop(); });
    auto* stopGrid = new QGridLayout(gbColorPoint);
    stopGrid->addWidget(new QLabel(LangText(Txt::GradientStopColour), gbColorPoint), 0, 0);
    stopGrid->addWidget(cbPointColor, 0, 1);
    stopGrid->addWidget(rdoForeColor, 0, 2);
    stopGrid->addWidget(rdoBackColor, 0, 3);
    stopGrid->addWidget(new QLabel(LangText(Txt::GradientOpacity), gbColorPoint), 1, 0);
    stopGrid->addWidget(sliderPointOpacity, 1, 1, 1, 2);
    stopGrid->addWidget(lblPointOpacityValue, 1, 3);
    stopGrid->addWidget(btnDeletePoint, 2, 3, Qt::AlignRight);
    auto* editorLayout = new QVBoxLayout(gbEditor);
    editorLayout->addWidget(imgGradient, 0, Qt::AlignHCenter);
    editorLayout->addWidget(gbColorPoint);

    QDialogButtonBox* buttons = OkCancelButtons(*this);
    // OK is routed through Accept so the current gradient is stored before the dialog closes.
    disconnect(buttons, &QDialogButtonBox::accepted, nullptr, nullptr);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbPreset);
    layout->addLayout(nameRow);
    layout->addWidget(gbEditor);
    layout->addWidget(buttons);

    LoadGradient();
    // Scrolls the current gradient's thumb into view.
    pnlThumb->ensureVisible(0, boxPaint->ThumbRect(FGradientIndex).bottom());
}

// Selects the gradient's first stop each time a gradient is loaded.
void TfrmGradientEditor::LoadGradient()
{
    FStops.Read(*FGradientDT.Items(FGradientIndex));
    FColorPointIndex = 0;
    editName->setText(GradientName(*FGradientDT.Items(FGradientIndex), CurrentLangIndex()));
    ShowStop();
    boxPaint->update();
}

void TfrmGradientEditor::StoreGradient()
{
    TRow& row = *FGradientDT.Items(FGradientIndex);
    FStops.Write(row);
    // The name is stored for the current language only.
    SetGradientName(row, CurrentLangIndex(), editName->text());
}

void TfrmGradientEditor::ShowStop()
{
    FPending = true;
    // Keeps the index inside the stops, so index 5 with 3 stops becomes 2.
    FColorPointIndex = std::clamp(FColorPointIndex, 0, FStops.Count() - 1);
    const TGradientStop& stop = FStops.Stop(FColorPointIndex);
    cbPointColor->SetColor(StopColour(stop), true);
    rdoForeColor->setChecked(stop.Color.compare(kForeColor, Qt::CaseInsensitive) == 0);
    rdoBackColor->setChecked(stop.Color.compare(kBackColor, Qt::CaseInsensitive) == 0);
    sliderPointOpacity->setValue(stop.Opacity);
    lblPointOpacityValue->setText(QString::number(stop.Opacity) + u'%');
    btnDeletePoint->setEnabled(FStops.CanDelete());
    FPending = false;
    imgGradient->update();
}

void TfrmGradientEditor::SetStopColour(const QString& colour)
{
    FStops.SetColor(FColorPointIndex, colour);
    ShowStop();
}

// The current edits are stored before switching so they survive. Choosing the gradient already
// shown does nothing, which keeps unsaved edits from being reloaded over.
void TfrmGradientEditor::ChooseGradient(int index)
{
    if (index < 0 || index >= FGradientDT.ItemCount()) return;
    if (index == FGradientIndex) return;
    StoreGradient();
    FGradientIndex = index;
    LoadGradient();
}

void TfrmGradientEditor::NewGradient()
{
    StoreGradient();
    // The new gradient copies the current stops and name and becomes the current one.
    FGradientIndex = AddGradient(FGradientDT, FStops, CurrentLangIndex(), editName->text());
    LayOutThumbs();
    LoadGradient();
    // Scrolls to the bottom of the thumbnails.
    pnlThumb->ensureVisible(0, boxPaint->height());
}

void TfrmGradientEditor::DeleteGradient()
{
    // Edits to the deleted gradient are dropped without being stored. If the last gradient was
    // current, the one before it becomes current: deleting index 4 of 5 leaves 3.
    if (!::DeleteGradient(FGradientDT, FGradientIndex)) return;
    FGradientIndex = std::min(FGradientIndex, FGradientDT.ItemCount() - 1);
    LayOutThumbs();
    LoadGradient();
}

// For example, a width of 357 gives (357 - 5) / 32 = 11 columns.
void TfrmGradientEditor::LayOutThumbs() { boxPaint->SetColumns((FThumbsWidth - 5) / kThumbPitch); }

bool TfrmGradientEditor::AddStopAt(double position)
{
    // The new stop takes the colour button's colour, and a negative index means no stop was added.
    // The return value tells the bar whether it may start a drag.
    const int index = FStops.Add(position, QString::number(cbPointColor->Color()));
    if (index < 0) return false;
    FColorPointIndex = index;
    ShowStop();
    return true;
}

void TfrmGradientEditor::SelectStop(int index)
{
    FColorPointIndex = index;
    ShowStop();
}

void TfrmGradientEditor::MoveCurrentStop(double position)
{
    // Moving can change the order of the stops, so the stop's new index is kept. Only the bar
    // repaints while dragging.
    FColorPointIndex = FStops.Move(FColorPointIndex, position);
    imgGradient->update();
}

void TfrmGradientEditor::DeleteCurrentStop()
{
    if (!FStops.Delete(FColorPointIndex)) return;
    // The previous stop becomes current; deleting stop 0 keeps 0.
    FColorPointIndex = std::max(FColorPointIndex - 1, 0);
    ShowStop();
}

void TfrmGradientEditor::PickBarColour(double position)
{
    // The gradient's own colour there, whatever shows through where it is transparent.
    TBitmap32 bar(kBarWidth, 1, 0x00FFFFFFu);
    PaintLinearGradient(bar, QRect(0, 0, kBarWidth, 1), BlendOf(FStops), lgmHorizontal);
    // The x is clamped to the bar, so position 1 reads pixel 367.
    const TColor32 c = bar.Pixel(std::clamp(int(position * kBarWidth), 0, kBarWidth - 1), 0);
    // The channels are packed back into TColor order, with red in the low byte.
    const TColor colour = TColor(RedComponent(c) | GreenComponent(c) << 8 | BlueComponent(c) << 16);
    cbPointColor->SetColor(colour, true);
    SetStopColour(QString::number(colour));
}

void TfrmGradientEditor::Accept()
{
    // The edits are stored and the gradient is marked as current before the dialog closes.
    StoreGradient();
    SetCurrentGradient(FGradientDT, FGradientIndex);
    accept();
}
