// The paint tools' own panels offscreen: the brush's tip, diameter and flow, the fill's
// tolerance, the pencil's options, the gradient's list, kind and colours with the gradient
// table they keep, sliders applied from the keyboard, and the screen colour picker.
#include "WindowFixture.h"

#include "app/panels/BrushPanel.h"
#include "app/panels/ColorButton.h"
#include "app/panels/GradientPanel.h"
#include "app/GradientTable.h"
#include "app/panels/PropertyPanels.h"
#include "app/ScreenColorPicker.h"
#include "app/panels/ValueSlider.h"
#include "datatable/DataTable.h"
#include "engine/BrushTips.h"
#include "engine/ImageDraw.h"
#include "engine/ToolPropertyCells.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace ToolPropertyCells;

namespace {

using PaintPanels = WindowFixture;

// Types a value into a number box as the user does (typing, then Enter).
void Type(QSpinBox& box, int value)
{
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, QString::number(value));
    QTest::keyClick(&box, Qt::Key_Return);
}

TEST_F(PaintPanels, TheGradientTableStartsWithDefaultsAndKeepsItsValuesInRange)
{
    const QString file = TempPath(QStringLiteral("Gradient.db"));
    struct TCase {
        const char* Name;
        QByteArray Bytes; // empty: no file
        bool SetAside;
    };
    const TCase missing{"missing", {}, false};
    const TCase damaged{"damaged", QByteArray("not a table \x01\x02\x03"), true};
    for (const TCase& c : {missing, damaged}) {
        SCOPED_TRACE(c.Name);
        QFile::remove(file);
        QFile::remove(file + QStringLiteral(".bad"));
        if (!c.Bytes.isEmpty()) {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.Bytes);
        }
        TDataTable table;
        EXPECT_EQ(LoadGradientTable(table, file), !c.SetAside);
        EXPECT_EQ(QFile::exists(file + QStringLiteral(".bad")), c.SetAside);
        ASSERT_GE(table.ItemCount(), 1);
        // The first gradient runs from the foreground to the background colour.
        const TColorBlend stops = GradientStops(*table.Items(0), 0x0000FF, 0x00FF00, 255);
        ASSERT_EQ(stops.Colors.size(), 2u);
        EXPECT_EQ(stops.Colors.front(), 0xFFFF0000u);
        EXPECT_EQ(stops.Colors.back(), 0xFF00FF00u);
        EXPECT_EQ(CurrentGradient(table), 0);
        EXPECT_EQ(GradientMode(table), 0);
    }

    // Short rows are completed; the chosen gradient and the mode are brought into range.
    struct TRangeCase {
        const char* Current;
        const char* Mode;
        int ExpectedCurrent;
        int ExpectedMode;
    };
    const TRangeCase ranges[] = {
        {"99", "9", 1, 4}, {"-3", "-1", 0, 0}, {"x", "", 0, 0}, {"1", "3", 1, 3}};
    for (const TRangeCase& r : ranges) {
        SCOPED_TRACE(r.Current);
        {
            TDataTable written;
            written.SetIsAddVerifyCode(true);
            written.SetFileName(file);
            written.AddItem(QStringList{QString(), QStringLiteral("255/65280")});
            written.AddItem(QStringList{QString(), QStringLiteral("0/16777215"),
                                        QStringLiteral("100/50"), QStringLiteral("0/1")});
            written.SetPropCount(3);
            written.Props(1)->SetText(QLatin1String(r.Current));
            written.Props(2)->SetText(QLatin1String(r.Mode));
            ASSERT_TRUE(written.Save());
        }
        TDataTable table;
        EXPECT_TRUE(LoadGradientTable(table, file));
        ASSERT_EQ(table.ItemCount(), 2);
        EXPECT_GE(table.Items(0)->ItemCount(), 20);
        EXPECT_EQ(CurrentGradient(table), r.ExpectedCurrent);
        EXPECT_EQ(GradientMode(table), r.ExpectedMode);
    }
}

TEST_F(PaintPanels, TheBrushPanelSetsTipDiameterAndFlowWithinTheirRanges)
{
    // Three tips; the index kept in the settings lies past them.
    auto library = std::make_unique<TDataTable>();
    for (const char* name : {"Round", "Soft", "Star"}) {
        QStringList cells(11);
        cells[2] = cells[4] = QLatin1String(name); // Chinese and English names
        cells[9] = QStringLiteral("4");
        library->AddItem(cells);
    }
    SetBrushLibrary(std::move(library));
    TfrmZorozOvarav& window = StartWindow();
    SetConfigText(ConfigCells::BrushIndex, QStringLiteral("7"));
    Find<QToolButton>(window, "sbToolBrush")->click();
    auto* tip = Find<QToolButton>(window, "sbBrushList");
    EXPECT_EQ(TBrushPanel::CurrentTip(), 0);
    EXPECT_EQ(tip->text(), QStringLiteral("Round"));
    auto* menu = Find<QMenu>(window, "pnlBrushList");
    QMetaObject::invokeMethod(menu, "aboutToShow");
    auto* star = menu->findChild<QToolButton*>(QStringLiteral("brushTip2"));
    ASSERT_NE(star, nullptr);
    star->click();
    EXPECT_EQ(ConfigInt(ConfigCells::BrushIndex), 2);
    EXPECT_EQ(TBrushPanel::CurrentTip(), 2);
    EXPECT_EQ(tip->text(), QStringLiteral("Star"));

    // A diameter from a damaged file shows within 1..999.
    auto* diameter = Find<QSpinBox>(window, "editBrushDiameter");
    EXPECT_EQ(diameter->minimum(), 1);
    EXPECT_EQ(diameter->maximum(), 999);
    window.PropertyDT()->Items(shBrush)->Items(cellOutWidth)->SetText(QStringLiteral("5000"));
    Find<QToolButton>(window, "sbToolBrush")->click();
    EXPECT_EQ(diameter->value(), 999);
    Type(*diameter, 40);
    EXPECT_EQ(ToolCell(window, shBrush, cellOutWidth), QStringLiteral("40"));

    // The flow slider: a drag writes on release, a key at once.
    auto* flow = Find<QSlider>(window, "editBrushFlowSlider");
    const QString before = ToolCell(window, shBrush, cellBrushFlow);
    flow->setSliderDown(true);
    flow->setValue(30);
    EXPECT_EQ(ToolCell(window, shBrush, cellBrushFlow), before);
    flow->setSliderDown(false);
    EXPECT_EQ(ToolCell(window, shBrush, cellBrushFlow), QStringLiteral("30"));
    QTest::keyClick(flow, Qt::Key_PageUp);
    EXPECT_EQ(ToolCell(window, shBrush, cellBrushFlow), QStringLiteral("40"));

    // The clone stamp keeps its own diameter and flow.
    Find<QToolButton>(window, "sbToolCloneStamp")->click();
    EXPECT_EQ(Find<QSpinBox>(window, "editBrushDiameter")->value(),
              ToolCell(window, shCloneStamp, cellOutWidth).toInt());
    SetBrushLibrary(nullptr);
}

TEST_F(PaintPanels, FillAndPencilPanelsWriteTheSettingsAndTheEngine)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(40, 30));
    TfrmZorozOvarav& window = StartWindow({path});
    TImageDraw* engine = window.ImageDraw();
    // A tolerance from a damaged file shows within 0..255.
    SetConfigText(ConfigCells::FillTolerance, QStringLiteral("300"));
    Find<QToolButton>(window, "sbToolFill")->click();
    auto* tolerance = Find<QSpinBox>(window, "editFillTolerance");
    EXPECT_EQ(tolerance->value(), 255);
    Type(*tolerance, 32);
    EXPECT_EQ(ConfigInt(ConfigCells::FillTolerance), 32);
    EXPECT_EQ(engine->FillTolerance(), 32);
    QTest::keyClick(Find<QSlider>(window, "editFillToleranceSlider"), Qt::Key_Left);
    EXPECT_EQ(engine->FillTolerance(), 31);
    // A selection is filled whole, unless the fill is to flood inside it.
    auto* whole = Find<QCheckBox>(window, "chkFillSelection");
    EXPECT_TRUE(whole->isChecked());
    whole->click();
    EXPECT_EQ(ToolCell(window, shFill, cellStyleId), QStringLiteral("1"));

    Find<QToolButton>(window, "sbShape4")->click();
    auto* editable = Find<QCheckBox>(window, "chkPencilEditable");
    auto* debounce = Find<QCheckBox>(window, "chkPencilDebounce");
    EXPECT_EQ(editable->isChecked(), ConfigBool(ConfigCells::PencilEditable));
    const bool wasEditable = editable->isChecked();
    editable->click();
    EXPECT_EQ(ConfigBool(ConfigCells::PencilEditable), !wasEditable);
    EXPECT_EQ(engine->PencilEditable(), !wasEditable);
    const bool wasDebounced = debounce->isChecked();
    debounce->click();
    EXPECT_EQ(ConfigBool(ConfigCells::PencilDebounce), !wasDebounced);
}

TEST_F(PaintPanels, TheGradientPanelChoosesTheGradientItsKindAndColours)
{
    TfrmZorozOvarav& window = StartWindow();
    Find<QToolButton>(window, "sbSelection6")->click();
    TDataTable& gradients = *window.GradientDT();
    auto* panel = Find<TGradientPanel>(window, "pnlPropGradient");
    EXPECT_EQ(panel->ModeButton(2), nullptr); // the kind that draws nothing is not offered

    QMetaObject::invokeMethod(panel->GradientMenu(), "aboutToShow");
    auto* black = panel->GradientMenu()->findChild<QAction*>(QStringLiteral("gradient2"));
    ASSERT_NE(black, nullptr);
    const QImage redYellow = panel->Preview();
    black->trigger();
    EXPECT_EQ(CurrentGradient(gradients), 2);
    EXPECT_NE(panel->Preview(), redYellow);

    panel->ModeButton(3)->click();
    EXPECT_EQ(GradientMode(gradients), 3);
    EXPECT_TRUE(panel->ModeButton(3)->isChecked());

    // The named colours go to the settings and into the preview.
    black->setChecked(false);
    QMetaObject::invokeMethod(panel->GradientMenu(), "aboutToShow");
    panel->GradientMenu()->findChild<QAction*>(QStringLiteral("gradient0"))->trigger();
    const QImage before = panel->Preview();
    auto* fore = Find<TColorButton>(window, "clGradientForeColor");
    auto* blue = fore->Menu()->findChild<QToolButton*>(QStringLiteral("colour13"));
    ASSERT_NE(blue, nullptr);
    blue->click();
    EXPECT_EQ(ConfigInt(ConfigCells::GradientForeColor), 0xFF0000); // TColor blue
    EXPECT_NE(panel->Preview(), before);

    // The tool's opacity shows in the preview.
    const QImage opaque = panel->Preview();
    QTest::keyClick(Find<QSlider>(window, "sliderOpacity"), Qt::Key_PageDown);
    EXPECT_LT(ToolCell(window, shSelection, cellOpacity).toInt(), 255);
    EXPECT_NE(panel->Preview(), opaque);

    // Kept across a restart.
    FWindow.reset();
    TfrmZorozOvarav& again = StartWindow();
    EXPECT_EQ(CurrentGradient(*again.GradientDT()), 0);
    EXPECT_EQ(GradientMode(*again.GradientDT()), 3);
}

TEST_F(PaintPanels, TheScreenPickerReadsDevicePixelsAndCancelsWithEscape)
{
    // A screen of 400 x 200 logical pixels copied at twice the resolution, at (300, 200).
    QImage frozen(800, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 800; ++x)
            frozen.setPixel(x, y, qRgb(x % 256, y % 256, x / 256));
    const QRect screen(300, 200, 400, 200);
    TScreenColorPicker picker(frozen, screen);
    EXPECT_EQ(picker.ColorAt(QPoint(310, 205)), QColor(20, 10, 0));
    EXPECT_EQ(picker.ColorAt(QPoint(699, 399)), QColor(798 % 256, 398 % 256, 3));

    // The colour box sits right of the pointer, or left of it near the right edge, and
    // stays on the screen near the bottom.
    ASSERT_EQ(picker.size(), screen.size());
    EXPECT_GT(picker.InfoRect(QPoint(5, 5)).left(), 5);
    EXPECT_LT(picker.InfoRect(QPoint(395, 5)).right(), 395);
    EXPECT_LT(picker.InfoRect(QPoint(5, 199)).bottom(), 200);

    struct TCase {
        const char* Name;
        std::function<void(QWidget&)> Act;
        std::optional<TColor> Expected;
    };
    const TCase cases[] = {
        {"escape", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, std::nullopt},
        {"right button", [](QWidget& w) { QTest::mouseClick(&w, Qt::RightButton); }, std::nullopt},
        {"click", [](QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(10, 5)); },
         TColor(20) | TColor(10) << 8},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QTimer::singleShot(0, &picker, [&] { c.Act(picker); });
        EXPECT_EQ(picker.Exec(), c.Expected);
        EXPECT_FALSE(picker.isVisible());
    }
}

} // namespace
