// The main window driven by keyboard and mouse offscreen: shortcuts, keyboard focus, the
// status bar after opening, and the zoom button's caption.
#include "WindowFixture.h"

#include "app/Skins.h"
#include "app/ViewWidget.h"
#include "engine/ImageDraw.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

using MainWindowInput = WindowFixture;

// Bounding box of the pixels where a and b differ (empty when none do).
QRect DifferingPixels(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(MainWindowInput, CtrlSSavesAlsoAfterTheCaptionsWereSetAgain)
{
    const QString path = WritePicture(QStringLiteral("p.png"), GradientPicture(8, 8));
    TfrmZorozOvarav& window = StartWindow({path});
    window.ApplyLanguage(); // sets every caption again
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.ImageDraw()->SrcBmp().Clear(0xFF0000FFu);
    window.ImageDraw()->SetChanged(true);
    QTest::keyClick(window.focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.ImageDraw()->Changed());
    EXPECT_EQ(QImage(path).pixel(4, 4), qRgb(0, 0, 255));
}

TEST_F(MainWindowInput, ArrowAndPageKeysScrollThePictureAfterTheSliderWasClicked)
{
    const QString path = WritePicture(QStringLiteral("tall.png"), GradientPicture(400, 4000));
    TfrmZorozOvarav& window = StartWindow({path});
    ViewWidget& view = *window.View();
    auto* slider = Find<QSlider>(window, "trbZoom");
    QTest::mouseClick(slider, Qt::LeftButton, {},
                      QPoint(slider->width() / 4, slider->height() / 2));
    const int zoom = window.ZoomPercent();
    ASSERT_LT(zoom, 100); // the click moved the zoom
    EXPECT_EQ(window.focusWidget(), &view);

    const int top = view.verticalScrollBar()->value();
    QTest::keyClick(window.focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(window.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(window.ZoomPercent(), zoom);
    EXPECT_GT(view.verticalScrollBar()->value(), top);
}

TEST_F(MainWindowInput, OpeningAPictureClearsThePointerTextsOfThePreviousOne)
{
    const QString first = WritePicture(QStringLiteral("a.png"), GradientPicture(40, 30));
    const QString second = WritePicture(QStringLiteral("b.png"), GradientPicture(20, 10));
    TfrmZorozOvarav& window = StartWindow({first});
    ViewWidget& view = *window.View();
    const TViewPlacement p = view.Placement();
    MoveMouse(view, QPoint(p.OffsetX + 30, p.OffsetY + 20));
    ASSERT_EQ(Text(window, "lblXY"), QStringLiteral("30, 20"));
    ASSERT_FALSE(Text(window, "lblARGB").isEmpty());

    ASSERT_TRUE(window.OpenDroppedFiles({second}));
    EXPECT_EQ(Text(window, "lblXY"), QString());
    EXPECT_EQ(Text(window, "lblARGB"), QString());
}

TEST_F(MainWindowInput, ZoomButtonArrowNeverCoversTheCaption)
{
    for (const char* skin : {"Charm", "Laconic", "Cool"})
        InstallSkinFile(QString::fromLatin1(skin));
    TfrmZorozOvarav& window = StartWindow();
    auto* button = Find<QToolButton>(window, "sbZoom");
    QMenu* menu = button->menu();
    for (int skin = 0; skin < int(SkinTable().size()); ++skin) {
        SCOPED_TRACE(SkinTable()[std::size_t(skin)].Name);
        window.ChooseSkin(skin);
        window.SetZoom(1600);
        QApplication::processEvents();
        // The arrow is what differs between the button with and without its menu.
        const QImage withArrow = button->grab().toImage();
        button->setMenu(nullptr);
        const QImage withoutArrow = button->grab().toImage();
        button->setMenu(menu);
        const QRect arrow = DifferingPixels(withArrow, withoutArrow);
        ASSERT_FALSE(arrow.isEmpty());
        // The caption is what differs from the button's face at its left edge.
        QImage face(withoutArrow.size(), withoutArrow.format());
        face.fill(withoutArrow.pixel(1, withoutArrow.height() / 2));
        const QRect caption = DifferingPixels(withoutArrow, face);
        ASSERT_FALSE(caption.isEmpty());
        EXPECT_GT(arrow.left(), caption.right());
    }
}

} // namespace
