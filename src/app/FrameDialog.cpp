/*
 * A settings dialog for frames with three rows, each holding a width slider and a colour button.
 * Layout maps a drawn-frame shape number to the rows it shows and to its default settings text.
 * Each constructor fills a TRowsSetup, from the shape's remembered text or from the rows of a
 * layered frame's table, and then hands it to BuildControls, which creates all three rows and
 * draws once. Every later slider or colour change calls Redraw, which sends the values to the
 * engine in one of three ways depending on FShape and FTable. FPending keeps Redraw silent until
 * the controls exist.
 */
#include "app/FrameDialog.h"

#include "app/WindowServices.h"
#include "app/panels/ColorButton.h"
#include "app/panels/ValueSlider.h"
#include "datatable/DataTable.h"
#include "engine/ImageDraw.h"
#include "engine/ResourceLibraries.h"
#include "lang/Texts.h"
#include "shapes/RowCells.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStringList>

namespace {

// What each shape shows: the rows, which have a colour, which width is a percentage, how many
// numbers its settings text holds, and its settings when none are remembered.
struct TShapeLayout {
    // Which of the rows outer, middle and inner are visible, in that order.
    std::array<bool, 3> Rows;
    std::array<bool, 3> Colors;
    std::array<bool, 3> Percent;
    // How many of the six numbers (width and colour, alternating) the settings text keeps.
    int Numbers;
    const char* Defaults;
};

// Shapes 7 and 8 share one layout, as do 9 and 10; any other number, 1 included, gets kOuter.
const TShapeLayout& Layout(int shape)
{
    static const TShapeLayout kOuter{
        {true, false, false}, {true, false, false}, {false, false, false}, 2, "10.13421619"};
    static const TShapeLayout kBands{{true, true, true},
                                     {true, true, true},
                                     {false, false, false},
                                     6,
                                     "10.13421619.5.16777164.1.16737843"};
    static const TShapeLayout kRounded{{true, true, true},
                                       {true, true, false},
                                       {false, false, true},
                                       5,
                                       "1.16711680.10.13421619.20"};
    static const TShapeLayout kCut{{true, true, true},
                                   {true, true, false},
                                   {false, false, true},
                                   5,
                                   "1.16711680.10.13421619.15"};
    static const TShapeLayout kPaper{{true, true, false},
                                     {true, true, false},
                                     {false, false, false},
                                     4,
                                     "5.13421619.50.13421619"};
    static const TShapeLayout kFilm{{true, true, true},
                                    {true, true, true},
                                    {false, false, false},
                                    6,
                                    "15.13421619.5.13421619.50.13421619"};
    static const TShapeLayout kWindow{
        {true, true, false}, {true, true, false}, {false, true, false}, 4, "1.16711680.0.13421619"};
    static const TShapeLayout kDiagonal{{true, true, true},
                                        {true, true, false},
                                        {false, false, true},
                                        5,
                                        "1.16711680.20.13421619.50"};
    switch (shape) {
    case 2:
        return kBands;
    case 3:
        return kRounded;
    case 4:
        return kCut;
    case 5:
        return kPaper;
    case 6:
        return kFilm;
    case 7:
    case 8:
        return kWindow;
    case 9:
    case 10:
        return kDiagonal;
    default:
        return kOuter;
    }
}

} // namespace

// Writes the first Numbers values in the order width, colour, width, and so on. For example, shape
// 1 with Width1 12 and Color1 255 gives "12.255".
QString TFrameDialog::SettingsText(int shape, const TDrawnFrame& f)
{
    const long long numbers[] = {f.Width1, f.Color1, f.Width2, f.Color2, f.Width3, f.Color3};
    QStringList parts;
    for (int i = 0; i < Layout(shape).Numbers; ++i)
        parts.append(QString::number(numbers[i]));
    return parts.join(u'.');
}

// Even positions are widths and odd positions are colours. A part that is not a number leaves that
// field at its TDrawnFrame value, and parts after the sixth are ignored. For example, "150.x.3"
// gives Width1 100 and Width2 3, with Color1 unchanged.
TDrawnFrame TFrameDialog::ParseSettings(int shape, const QString& text)
{
    QStringList parts = text.split(u'.');
    // Splitting an empty text yields one empty part, so emptiness is tested on the text itself; in
    // that case the shape's defaults are parsed instead.
    if (text.isEmpty()) parts = QString::fromLatin1(Layout(shape).Defaults).split(u'.');
    TDrawnFrame f;
    int* widths[] = {&f.Width1, &f.Width2, &f.Width3};
    TColor* colors[] = {&f.Color1, &f.Color2, &f.Color3};
    for (int i = 0; i < parts.size() && i < 6; ++i) {
        bool ok = false;
        const qlonglong v = parts[i].toLongLong(&ok);
        if (!ok) continue;
        // Widths stay on the sliders' scale; colours are 24-bit.
        if (i % 2 == 0)
            *widths[i / 2] = int(std::clamp<qlonglong>(v, 0, 100));
        else
            *colors[i / 2] = TColor(v & 0xFFFFFF);
    }
    return f;
}

// The remembered text for shape n is kept in configuration row n - 1. Which rows show, have a
// colour or read in percent comes straight from the shape's layout.
TFrameDialog::TFrameDialog(TImageDraw& engine, int shape, const QString& caption, QWidget* parent)
    : QDialog(parent), FEngine(engine), FShape(shape)
{
    const TShapeLayout& layout = Layout(shape);
    const TDrawnFrame start =
        ParseSettings(shape, ConfigText(ConfigCells::FrameSettingsRow, shape - 1));
    TRowsSetup setup;
    setup.Shown = layout.Rows;
    setup.Colors = layout.Colors;
    setup.Percent = layout.Percent;
    setup.Widths = {start.Width1, start.Width2, start.Width3};
    setup.ColorValues = {start.Color1, start.Color2, start.Color3};
    BuildControls(caption, setup);
}

// The sliders show rings from outer to inner, so setup row i reads table row 2 - i. A table with
// fewer than three rows leaves the missing setup rows hidden.
TFrameDialog::TFrameDialog(TImageDraw& engine, TDataTable* table, const QString& caption,
                           QWidget* parent)
    : QDialog(parent), FEngine(engine), FShape(0), FTable(table)
{
    TRowsSetup setup;
    if (table) {
        // Outer, middle and inner ring are rows 2, 1 and 0; the outer and inner solid rings
        // show their colour.
        for (int i = 0; i < 3 && 2 - i < table->ItemCount(); ++i) {
            const ::TRow& ring = *table->Items(2 - i);
            setup.Shown[std::size_t(i)] = CellBool(ring, 0);
            setup.Colors[std::size_t(i)] = i != 1 && CellBool(ring, FrameCellSolid);
            // Cells 10 to 13 hold a ring's four margins, and only cell 10 is shown; Redraw writes
            // the slider value back to all four.
            setup.Widths[std::size_t(i)] = std::clamp(CellInt(ring, 10), 0, 100);
            setup.ColorValues[std::size_t(i)] = TColor(CellInt(ring, 2));
        }
    } else {
        // The mask frame: the frame colour's opacity and the colour.
        setup.Shown = {true, false, false};
        setup.Colors = {true, false, false};
        setup.Percent = {true, false, false};
        // One visible row in percent that starts fully opaque (100) and uses the frame colour.
        setup.Widths = {100, 0, 0};
        setup.ColorValues = {0x00FFFF, 0, 0};
        setup.Caption0 = LangText(Txt::FrameOpacity, true);
    }
    BuildControls(caption, setup);
}

// All three rows are always created and only hidden when unused, so Frame and Redraw can read any
// row. The sliders are named sliderValue1 to sliderValue3 and the colour buttons cbColor1 to
// cbColor3.
void TFrameDialog::BuildControls(const QString& caption, const TRowsSetup& setup)
{
    setObjectName(QStringLiteral("TfrmImageFrames"));
    setWindowTitle(caption);
    auto* box = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    box->addLayout(grid);
    static constexpr TLangId kRingTexts[] = {Txt::FrameOuter, Txt::FrameMiddle, Txt::FrameInner};
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = std::size_t(i);
        TWidthRow& row = FRows[at];
        row.Caption = new QLabel(
            i == 0 && !setup.Caption0.isEmpty() ? setup.Caption0 : LangText(kRingTexts[at], true),
            this);
        const QByteArray sliderName = "sliderValue" + QByteArray::number(i + 1);
        row.Slider = new TValueSlider(sliderName.constData(), 0, 100,
                                      setup.Percent[at] ? QStringLiteral("%") : QString(), this);
        row.Slider->Slider()->setMinimumWidth(200);
        row.Slider->SetValue(setup.Widths[at]);
        const QString name = QStringLiteral("cbColor%1").arg(i + 1);
        row.Color = new TColorButton(name.toLatin1().constData(), this);
        row.Color->SetNoneAllowed(false);
        row.Color->SetPickAllowed(false);
        row.Color->SetTexts(QString(), QString(), LangText(Txt::MoreColours), QString());
        row.Color->SetColor(setup.ColorValues[at], true);
        grid->addWidget(row.Caption, i, 0);
        grid->addWidget(row.Slider, i, 1);
        grid->addWidget(row.Color, i, 2);
        row.Caption->setVisible(setup.Shown[at]);
        row.Slider->setVisible(setup.Shown[at]);
        // A colour button shows only on a visible row whose layout gives it a colour.
        row.Color->setVisible(setup.Shown[at] && setup.Colors[at]);
        connect(row.Slider, &TValueSlider::valueChosen, this, [this] { Redraw(); });
        connect(row.Color, &TColorButton::colorChosen, this, [this] { Redraw(); });
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* btnOk = buttons->addButton(LangText(Txt::Ok), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    QPushButton* btnCancel =
        buttons->addButton(LangText(Txt::Cancel), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    box->addWidget(buttons);
    // Only drawn frames (FShape > 0) save their settings on OK. Layered frames have no separate
    // store here because Redraw has already written their values into the table.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // Drawn frames remember their widths and colours per shape.
        if (FShape > 0)
            SetConfigText(ConfigCells::FrameSettingsRow, FShape - 1, SettingsText(FShape, Frame()));
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Redraw stays inert until every row exists; this first call then draws the starting state.
    FPending = false;
    Redraw();
}

// Expects index 0 to 2.
QSlider* TFrameDialog::Slider(int index) const
{
    return FRows[std::size_t(index)].Slider->Slider();
}

// Reads every row, hidden ones included; SettingsText keeps only the numbers the shape's layout
// uses.
TDrawnFrame TFrameDialog::Frame() const
{
    TDrawnFrame f;
    f.Width1 = FRows[0].Slider->Value();
    f.Color1 = FRows[0].Color->Color();
    f.Width2 = FRows[1].Slider->Value();
    f.Color2 = FRows[1].Color->Color();
    f.Width3 = FRows[2].Slider->Value();
    f.Color3 = FRows[2].Color->Color();
    return f;
}

void TFrameDialog::Redraw()
{
    // Nothing is drawn unless the engine's frame has been started, which the caller must do before
    // showing the dialog.
    if (FPending || !FEngine.FrameRunning()) return;
    if (FShape > 0) {
        FEngine.FrameDo0(Frame());
    } else if (FTable) {
        // Each slider sets all four margins of its ring; the colours go to the solid rings.
        for (int i = 0; i < 3 && 2 - i < FTable->ItemCount(); ++i) {
            ::TRow& ring = *FTable->Items(2 - i);
            for (int cell = 10; cell <= 13; ++cell)
                SetCellInt(ring, cell, FRows[std::size_t(i)].Slider->Value());
            // The middle ring's colour is never written back, to match the constructor, which
            // never shows it.
            if (i != 1) SetCellInt(ring, 2, int(FRows[std::size_t(i)].Color->Color()));
        }
        FEngine.FrameDo1(*FTable);
    } else {
        // For the mask frame the first slider is the colour's opacity in percent.
        FEngine.FrameDo2(FRows[0].Slider->Value(), FRows[0].Color->Color());
    }
    // Emitted only after a redraw that actually ran.
    emit previewChanged();
}
