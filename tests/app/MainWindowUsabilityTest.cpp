// What a new user tries first, offscreen: the status bar after a size change, typing after
// drawing a text box, where the file dialogs start, combining selections without Alt, the
// restore button's state, keys in text fields, and the window's place across starts.
#include "WindowFixture.h"

#include "app/panels/AdjustPanel.h"
#include "app/panels/SelectionPanel.h"
#include "app/tools/SelectionToolInput.h"
#include "app/ViewWidget.h"
#include "engine/ImageDraw.h"
#include "shapes/ImageText.h"
#include "shapes/ImgSelection.h"
#include "shapes/RegionOps.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using MainWindowUsability = WindowFixture;

TEST_F(MainWindowUsability, TheStatusBarFollowsEverySizeChange)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    EXPECT_EQ(Text(window, "lblImageSize"), QStringLiteral("200 × 150"));
    window.EditActions()->Refresh();
    window.EditActions()->Action("muRotateLeft90")->trigger();
    EXPECT_EQ(Text(window, "lblImageSize"), QStringLiteral("150 × 200"));
    Find<QToolButton>(window, "sbSelection0")->click();
    Drag(*window.View(), At(window, 10, 10), At(window, 60, 40));
    window.EditActions()->Refresh();
    window.EditActions()->Action("muCrop")->trigger();
    const TImageDraw& engine = *window.ImageDraw();
    EXPECT_EQ(Text(window, "lblImageSize"),
              QStringLiteral("%1 × %2").arg(engine.Width()).arg(engine.Height()));
    EXPECT_LT(engine.Width(), 150);
}

TEST_F(MainWindowUsability, TypingAfterDrawingATextBoxGoesIntoIt)
{
    ASSERT_TRUE(StartActiveOn(300, 200));
    TfrmZorozOvarav& window = *FWindow;
    window.SetZoom(100);
    Find<QToolButton>(window, "sbShape8")->click();
    Drag(*window.View(), At(window, 20, 20), At(window, 200, 120));
    TImageDraw* engine = window.ImageDraw();
    ASSERT_EQ(engine->CurrentShape()->ShapeType(), shText);
    auto* box = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
    ASSERT_NE(box, nullptr) << "the text box has no focus";
    QTest::keyClicks(box, QStringLiteral("Hello"));
    box->clearFocus(); // typing is committed when the box lets go
    QApplication::processEvents();
    EXPECT_EQ(static_cast<const TImgText*>(engine->CurrentShape())->Text(), QStringLiteral("Hello"));
    // Delete in the box edits the text; the object stays.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_NE(engine->CurrentShape(), nullptr);
}

TEST_F(MainWindowUsability, FileDialogsStartInTheLastFolderAndOfferPngForTransparency)
{
    const QString folder = TempPath(QStringLiteral("shots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QImage clear(40, 30, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QString path = WritePicture(QStringLiteral("shots/clear.png"), clear);
    TfrmZorozOvarav& window = StartWindow({path});

    // Nothing chosen yet: the open picture's folder.
    FOpenName.clear();
    Find<QToolButton>(window, "sbOpen")->click();
    EXPECT_EQ(FOpenFolder, folder);

    // Save As offers PNG for the transparent picture, named as it is, in that folder.
    FSaveName.clear();
    window.SaveAs();
    EXPECT_EQ(FSaveFilterOffered, 2);
    EXPECT_EQ(FSaveSuggested, QDir(folder).filePath(QStringLiteral("clear.png")));

    // A folder chosen in a dialog is where the next one starts.
    const QString other = TempPath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(other));
    FSaveName = QDir(other).filePath(QStringLiteral("copy"));
    FSaveFilter = 2;
    ASSERT_TRUE(window.SaveAs());
    EXPECT_TRUE(QFileInfo::exists(FSaveName + QStringLiteral(".png")));
    Find<QToolButton>(window, "sbOpen")->click();
    EXPECT_EQ(FOpenFolder, other);
}

TEST_F(MainWindowUsability, TheSelectionPanelAddsAndCutsOutWithoutKeys)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    window.SetZoom(100);
    TImageDraw* engine = window.ImageDraw();
    Find<QToolButton>(window, "sbSelection0")->click();
    ViewWidget& view = *window.View();
    Drag(view, At(window, 10, 10), At(window, 60, 60));
    const QRegion first = engine->Selection()->Region();
    Find<QToolButton>(window, "sbSelectionCombine1")->click(); // add
    Drag(view, At(window, 100, 10), At(window, 150, 60));
    const QRegion both = engine->Selection()->Region();
    EXPECT_TRUE(both.contains(QPoint(30, 30)));
    EXPECT_TRUE(both.contains(QPoint(120, 30)));
    Find<QToolButton>(window, "sbSelectionCombine2")->click(); // cut out
    Drag(view, At(window, 20, 20), At(window, 40, 40));
    const QRegion cut = engine->Selection()->Region();
    EXPECT_FALSE(cut.contains(QPoint(30, 30)));
    EXPECT_TRUE(cut.contains(QPoint(15, 15)));
    EXPECT_TRUE(cut.contains(QPoint(120, 30)));
    EXPECT_NE(first, cut);
}

TEST_F(MainWindowUsability, RestoreIsOfferedOnlyWhileItCanAct)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    QPushButton* restore = window.AdjustPanel()->RestoreButton();
    EXPECT_TRUE(restore->isEnabled());
    EXPECT_TRUE(restore->toolTip().isEmpty());
    Find<QToolButton>(window, "sbSelection0")->click();
    Drag(*window.View(), At(window, 10, 10), At(window, 60, 40));
    window.EditActions()->Refresh();
    window.EditActions()->Action("muCrop")->trigger();
    EXPECT_FALSE(restore->isEnabled());
    EXPECT_FALSE(restore->toolTip().isEmpty()); // it says why
    window.EditActions()->Action("muUndo")->trigger();
    EXPECT_TRUE(window.AdjustPanel()->RestoreButton()->isEnabled());
}

TEST_F(MainWindowUsability, ATextFieldKeepsTheEditingKeys)
{
    ASSERT_TRUE(StartActiveOn(200, 150));
    TfrmZorozOvarav& window = *FWindow;
    window.SetZoom(100);
    TImageDraw* engine = window.ImageDraw();
    Find<QToolButton>(window, "sbShape3")->click();
    Drag(*window.View(), At(window, 20, 20), At(window, 90, 70));
    Click(*window.View(), At(window, 20, 40)); // its outline
    ASSERT_EQ(engine->ObjectSelectedCount(), 1);
    const int id = engine->CurrentShape()->Id();
    // A line edit of the window's own holds the focus: Delete is its key.
    auto* field = new QLineEdit(QStringLiteral("abc"), window.centralWidget());
    field->show();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    field->setCursorPosition(0);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(field->text(), QStringLiteral("bc"));
    EXPECT_NE(engine->ShapeById(id), nullptr);
    // Escape, which the field itself does not use, stays with it too: the object stays selected.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(engine->ObjectSelectedCount(), 1);
    delete field;
}

TEST_F(MainWindowUsability, TheWindowComesBackWhereItWas)
{
    // (The offscreen screen is 800 pixels wide, which bounds the width brought back.)
    {
        TfrmZorozOvarav& window = StartWindow();
        window.resize(700, 410);
        QApplication::processEvents();
        window.close();
        FWindow.reset();
    }
    {
        TfrmZorozOvarav second;
        EXPECT_EQ(second.height(), 410);
        EXPECT_FALSE(second.windowState() & Qt::WindowMaximized);
        second.showMaximized();
        QApplication::processEvents();
        second.close();
    }
    TfrmZorozOvarav third;
    EXPECT_TRUE(third.windowState() & Qt::WindowMaximized);
}

} // namespace

namespace {

TEST_F(MainWindowUsability, TheChineseFileDialogNamesFolders)
{
    StartWindow(); // in Chinese
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"),
              QStringLiteral("文件夹"));
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg("PNG"),
              QStringLiteral("PNG 文件"));
}

} // namespace
