// The new picture, picture size, canvas, free rotation and watermark dialogs: the values
// their controls give, the limits they refuse, and the previews.
#include "appcore/InfoBox.h"
#include "appcore/LangText.h"
#include "dialogs/ImageCanvasForm.h"
#include "dialogs/ImageNewForm.h"
#include "dialogs/ImageRotateForm.h"
#include "dialogs/ImageSizeForm.h"
#include "dialogs/ImageWatermarkForm.h"
#include "dialogs/SizeUnits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Finds a child widget by its object name. A missing name fails the current test, and the call
// then returns null.
template <class T> T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEST(PictureDialogs, ThePictureSizeKeepsTheRatioInEveryUnit)
{
    struct TCase {
        const char* Edit; // the box typed in
        int Unit;
        double Value;
        int Width, Height; // pixels that follow
    };
    // The picture is 1000 x 750 with the ratio kept. A width of 400 px gives 400 * 750 / 1000 =
    // 300, and a height of 100 gives width 133. 10 inches gives 720 px, so the dialog counts 72
    // pixels per inch, and 720 * 0.75 = 540. 100 mm is 100 / 25.4 * 72 = 283.5, which comes out as
    // 283 by 212. 50 percent of either side halves both.
    const TCase cases[] = {
        {"editImageWidth", suPixels, 400, 400, 300},
        {"editImageHeight", suPixels, 100, 133, 100},
        {"editImageWidth", suInches, 10, 720, 540},
        {"editImageWidth", suMillimetres, 100, 283, 212},
        {"editImageHeight", suPercent, 50, 500, 375},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Edit);
        // Each case builds a fresh dialog, so the ratio always starts from the picture's own size.
        TfrmImageSize dialog(1000, 750, c.Unit);
        Child<QDoubleSpinBox>(dialog, c.Edit)->setValue(c.Value);
        EXPECT_EQ(dialog.ImageWidth(), c.Width);
        EXPECT_EQ(dialog.ImageHeight(), c.Height);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

TEST(PictureDialogs, ThePictureSizeRefusesMoreThanThirtyMillionPixels)
{
    // 6000 x 5000 is 30,000,000 pixels, exactly at the limit. With the ratio off, a height of 5001
    // makes 30,006,000 pixels, so accept() leaves the dialog unaccepted.
    TfrmImageSize dialog(6000, 5000, suPixels);
    Child<QCheckBox>(dialog, "chkPreserveRatio")->setChecked(false);
    Child<QDoubleSpinBox>(dialog, "editImageHeight")->setValue(5001);
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    Child<QDoubleSpinBox>(dialog, "editImageHeight")->setValue(5000);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Keeping the ratio again starts over from the picture's own size, in pixels.
    TfrmImageSize other(800, 600, suInches);
    Child<QCheckBox>(other, "chkPreserveRatio")->setChecked(false);
    Child<QDoubleSpinBox>(other, "editImageWidth")->setValue(1);
    // The 1 inch typed while the ratio was off is dropped: ticking the box again must reset both
    // the unit and the shown value to the original 800 pixels.
    Child<QCheckBox>(other, "chkPreserveRatio")->setChecked(true);
    EXPECT_EQ(other.Unit(), suPixels);
    EXPECT_EQ(other.ImageWidth(), 800);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(other, "editImageWidth")->value(), 800);
}

TEST(PictureDialogs, TheNewPictureSizeInEveryUnitAndItsRefusals)
{
    // Refusals are compared with GetLangText, so the language table must load. The handler
    // collects each message instead of showing a box.
    ASSERT_TRUE(LoadLangTable());
    QStringList infos;
    SetInfoBoxHandler([&](const QString& text, const QString&) { infos << text; });
    struct TCase {
        int Unit;
        double Width, Height; // typed in the unit
        int Kind;
        int PixelWidth, PixelHeight;
        int Refusal; // the text (1, n) shown instead of closing; 0 accepted
    };
    // At 72 per inch, 10 x 5 inches make 720 x 360 and 100 mm make 283. 6001 x 5000 passes 30
    // million pixels and shows text 123. The pattern kind, with no patterns offered, shows text
    // 131.
    const TCase cases[] = {
        {suInches, 10, 5, nkColor, 720, 360, 0},
        {suMillimetres, 100, 100, nkTransparent, 283, 283, 0},
        {suPixels, 6000, 5000, nkColor, 6000, 5000, 0},
        {suPixels, 6001, 5000, nkColor, 6001, 5000, 123},
        {suPixels, 100, 100, nkPattern, 100, 100, 131},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Width);
        infos.clear();
        TNewPictureSettings start;
        start.Unit = c.Unit;
        start.Kind = c.Kind;
        // An empty QSize and an empty pattern list mean there is no clipboard picture and nothing
        // to tile.
        TfrmImageNew dialog(start, QSize(), {}, nullptr);
        Child<QDoubleSpinBox>(dialog, "editWidth")->setValue(c.Width);
        Child<QDoubleSpinBox>(dialog, "editHeight")->setValue(c.Height);
        const TNewPictureSettings s = dialog.Settings();
        EXPECT_EQ(QSize(s.Width, s.Height), QSize(c.PixelWidth, c.PixelHeight));
        EXPECT_EQ(s.Unit, c.Unit);
        EXPECT_EQ(s.Kind, c.Kind);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.Refusal == 0);
        EXPECT_EQ(infos, c.Refusal ? QStringList{GetLangText(1, c.Refusal)} : QStringList());
    }
    // Clearing the handler stops later messages from reaching this test's local list.
    SetInfoBoxHandler(nullptr);
}

TEST(PictureDialogs, TheNewPictureTakesPresetsPatternsAndTheClipboard)
{
    TNewPictureSettings start;
    start.Width = 300;
    start.Height = 200;
    start.Unit = suInches;
    // A 2 x 1 pattern: a black pixel, then a white one.
    TBitmap32 stripes(2, 1, 0xFF000000u);
    stripes.SetPixel(1, 0, 0xFFFFFFFFu);
    // QSize(50, 40) is the clipboard picture's size, and Stripes is the only pattern offered.
    TfrmImageNew dialog(start, QSize(50, 40), {{QStringLiteral("Stripes"), &stripes}}, nullptr);
    auto* width = Child<QDoubleSpinBox>(dialog, "editWidth");
    auto* presets = Child<QComboBox>(dialog, "cbPresets");
    // Switching units and back keeps the size.
    auto* unit = Child<QComboBox>(dialog, "cbUnit");
    // Going through millimetres and pixels and back to inches must not drift: the size stays at
    // 300 pixels and shows as 300 / 72 inches.
    for (int u : {suMillimetres, suPixels, suInches})
        unit->setCurrentIndex(u);
    EXPECT_EQ(dialog.Settings().Width, 300);
    EXPECT_NEAR(width->value(), 300 / 72.0, 0.001);
    // A preset shows its size in pixels.
    struct TPreset {
        int Index;
        QSize Size;
    };
    // Index 1 is the clipboard size and index 0 the size the dialog started with. 7 and 11 are
    // fixed sizes.
    const TPreset chosen[] = {{7, {640, 480}}, {1, {50, 40}}, {0, {300, 200}}, {11, {1280, 800}}};
    for (const TPreset& p : chosen) {
        SCOPED_TRACE(p.Index);
        presets->setCurrentIndex(p.Index);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is raised here by hand.
        emit presets->activated(p.Index);
        EXPECT_EQ(dialog.Settings().Unit, suPixels);
        EXPECT_EQ(QSize(dialog.Settings().Width, dialog.Settings().Height), p.Size);
        EXPECT_EQ(width->value(), p.Size.width());
    }
    // A pattern from the menu is kept and tiled over the preview.
    Child<QRadioButton>(dialog, "rbPattern")->setChecked(true);
    const QList<QAction*> menu = Child<QToolButton>(dialog, "mbPattern")->menu()->actions();
    ASSERT_EQ(menu.size(), 1);
    EXPECT_EQ(menu[0]->text(), QStringLiteral("Stripes"));
    menu[0]->trigger();
    ASSERT_TRUE(dialog.Pattern());
    EXPECT_EQ(dialog.Pattern()->Width(), 2);
    // The 2-pixel pattern is tiled, so column 0 is black and odd column 3 is white on any row.
    EXPECT_EQ(dialog.PatternPreview().pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(dialog.PatternPreview().pixel(3, 5), 0xFFFFFFFFu);
    // The clipboard brings the size and locks the other choices.
    auto* clipboard = Child<QCheckBox>(dialog, "chkFromClipboard");
    ASSERT_TRUE(clipboard->isEnabled());
    // Ticking it picks preset 1 with its 50 x 40 size and disables the presets, size, unit, colour
    // and transparent choices.
    clipboard->setChecked(true);
    EXPECT_TRUE(dialog.FromClipboard());
    EXPECT_EQ(presets->currentIndex(), 1);
    EXPECT_EQ(QSize(dialog.Settings().Width, dialog.Settings().Height), QSize(50, 40));
    for (const char* name : {"cbPresets", "editWidth", "cbUnit", "rbColor", "rbTransparent"})
        EXPECT_FALSE(Child<QWidget>(dialog, name)->isEnabled()) << name;
    // Without a clipboard picture the choice is not offered.
    TfrmImageNew empty(start, QSize(), {}, nullptr);
    EXPECT_FALSE(Child<QCheckBox>(empty, "chkFromClipboard")->isEnabled());
}

TEST(PictureDialogs, TheCanvasGivesMarginsOrANewSizeSplitByItsAnchor)
{
    // In margins mode each spin box is a margin in pixels, and a negative margin crops.
    TfrmImageCanvas margins(100, 60, suPixels);
    Child<QSpinBox>(margins, "editLeft")->setValue(10);
    Child<QSpinBox>(margins, "editBottom")->setValue(-5);
    const TCanvasMargins m = margins.Margins();
    EXPECT_EQ((std::array{m.Left, m.Right, m.Top, m.Bottom}), (std::array{10, 0, 0, -5}));

    struct TCase {
        int Anchor;                 // 0 top left ... 4 centre ... 8 bottom right
        std::array<int, 4> Margins; // left, right, top, bottom
    };
    // A 121 x 69 canvas around 100 x 60 adds 21 columns and 9 rows. Anchors number row * 3 +
    // column. Anchor 0 puts all the added room right and below, and anchor 8 puts it all left and
    // above. The centre, 4, splits 21 as 10 + 11 and 9 as 4 + 5. Anchor 5, middle right, puts all
    // 21 columns on the left and splits the rows.
    const TCase cases[] = {
        {0, {0, 21, 0, 9}},
        {4, {10, 11, 4, 5}},
        {8, {21, 0, 9, 0}},
        {5, {21, 0, 4, 5}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Anchor);
        TfrmImageCanvas dialog(100, 60, suPixels);
        // With relative position off, the two edits are the new canvas size, and the anchor
        // decides where the difference goes.
        Child<QCheckBox>(dialog, "chkRelativePosition")->setChecked(false);
        Child<QDoubleSpinBox>(dialog, "editCanvasWidth")->setValue(121);
        Child<QDoubleSpinBox>(dialog, "editCanvasHeight")->setValue(69);
        dialog.findChild<QRadioButton*>(QStringLiteral("rbAnchor%1").arg(c.Anchor))
            ->setChecked(true);
        const TCanvasMargins r = dialog.Margins();
        EXPECT_EQ((std::array{r.Left, r.Right, r.Top, r.Bottom}), c.Margins);
    }
    // A smaller canvas centred crops evenly, truncating toward zero.
    TfrmImageCanvas smaller(101, 100, suPixels);
    Child<QCheckBox>(smaller, "chkRelativePosition")->setChecked(false);
    Child<QDoubleSpinBox>(smaller, "editCanvasWidth")->setValue(100);
    // Going from 101 to 100 columns, -1 / 2 truncates to 0 on the left, and the whole -1 goes to
    // the right.
    EXPECT_EQ(smaller.Margins().Left, 0);
    EXPECT_EQ(smaller.Margins().Right, -1);
    // The canvas colour and transparency come back as they were given.
    TfrmImageCanvas colored(10, 10, suPixels);
    // The second argument is transparency. Unticking it later keeps the colour given here.
    colored.SetCanvasColor(0x00FF00, true);
    EXPECT_TRUE(colored.CanvasTransparent());
    Child<QCheckBox>(colored, "chkCanvasTransparent")->setChecked(false);
    EXPECT_FALSE(colored.CanvasTransparent());
    EXPECT_EQ(colored.CanvasColor(), 0x00FF00u);
    // Too large a canvas is refused.
    TfrmImageCanvas large(6000, 5000, suPixels);
    // One row more on 6000 x 5000 passes 30,000,000 pixels, so accept() is refused.
    Child<QSpinBox>(large, "editBottom")->setValue(1);
    large.accept();
    EXPECT_NE(large.result(), QDialog::Accepted);
}

TEST(PictureDialogs, TheRotationPreviewTurnsThePictureClockwise)
{
    TBitmap32 picture(40, 20, 0xFFFF0000u);
    picture.SetPixel(0, 0, 0xFF0000FFu); // a blue top-left corner
    TfrmImageRotate dialog(picture);
    // A 90-degree turn makes the 40 x 20 picture 20 x 40.
    dialog.SetAngle(90);
    EXPECT_EQ(dialog.Angle(), 90);
    EXPECT_EQ(dialog.Preview().size(), QSize(20, 40));
    // Clockwise, the top-left corner goes to the top right.
    const QRgb corner = dialog.Preview().pixel(19, 0);
    EXPECT_GT(qBlue(corner), 128);
    EXPECT_LT(qRed(corner), 128);
    // Before any edge colour is set, EdgeColor is 0.
    EXPECT_EQ(dialog.EdgeColor(), 0u);

    // At -30 degrees the preview's top-left pixel lies outside the turned picture and shows the
    // edge colour. Passing true gives opaque green, and passing false gives alpha 0.
    dialog.SetAngle(-30);
    dialog.SetEdgeColor(0x00FF00, true); // green
    EXPECT_EQ(dialog.EdgeColor(), 0xFF00FF00u);
    EXPECT_EQ(dialog.Preview().pixel(0, 0), 0xFF00FF00u);
    dialog.SetEdgeColor(0x00FF00, false);
    EXPECT_EQ(qAlpha(dialog.Preview().pixel(0, 0)), 0);
}

} // namespace

TEST(PictureDialogs, TheWatermarkKeepsMarginsAndSpacingsApartAndNeedsItsPicture)
{
    TWatermarkValues start;
    start.Enabled = true;
    start.File = QStringLiteral("/nonexistent/mark.png");
    // The file does not exist, so the picture kind cannot be accepted.
    TfrmImageWatermark dialog(start);
    std::vector<TWatermarkValues> previews;
    dialog.OnPreview = [&](const TWatermarkValues& v) { previews.push_back(v); };
    // editDistance1 shows the margin in one location type and the spacing in the other, and each
    // keeps its own value.
    Child<QSpinBox>(dialog, "editDistance1")->setValue(20); // a margin, percent
    Child<QRadioButton>(dialog, "rbLocationType2")->setChecked(true);
    EXPECT_EQ(Child<QSpinBox>(dialog, "editDistance1")->value(), 50); // the spacing shows
    Child<QSpinBox>(dialog, "editDistance1")->setValue(-5);           // below the range
    // Values keeps the margin at 20 and clamps the spacing to 0. rbLocationType2 maps to
    // LocationType 1, and the last preview already holds the clamped spacing.
    const TWatermarkValues v = dialog.Values();
    EXPECT_EQ(v.ED1, 20);
    EXPECT_EQ(v.SD1, 0);
    EXPECT_EQ(v.LocationType, 1);
    ASSERT_FALSE(previews.empty());
    EXPECT_EQ(previews.back().SD1, 0);
    Child<QSlider>(dialog, "sliderOpacity")->setValue(77);
    EXPECT_EQ(Child<QLabel>(dialog, "lblOpacity")->text(), QStringLiteral("30%"));

    // Turned off, the dialog keeps no room for the settings it hides.
    dialog.show();
    // Processing events lets the layout settle, so the measured height is the real one.
    QApplication::processEvents();
    const int tall = dialog.height();
    // Hiding the settings must shrink the dialog below half its height, and showing them again
    // restores the exact height.
    Child<QCheckBox>(dialog, "chkEnable")->setChecked(false);
    QApplication::processEvents();
    EXPECT_LT(dialog.height(), tall / 2);
    Child<QCheckBox>(dialog, "chkEnable")->setChecked(true);
    QApplication::processEvents();
    EXPECT_EQ(dialog.height(), tall);
    dialog.hide();

    dialog.accept(); // the picture file is missing
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    Child<QRadioButton>(dialog, "rbKindText")->setChecked(true); // text needs no file
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
