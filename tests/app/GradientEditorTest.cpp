// The gradient editor offscreen: stops added by a press under the bar and dragged past their
// neighbours, the most and the fewest stops, gradients made and deleted, Cancel after a
// deletion, names the table's text form would split, and the panel's preview that opens it.
#include "WindowFixture.h"

#include "app/GradientEditor.h"
#include "app/GradientTable.h"
#include "app/panels/GradientPanel.h"
#include "datatable/DataTable.h"
#include "dialogs/DialogExec.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using GradientEditor = WindowFixture;

QString NameOf(const TDataTable& table, int index)
{
    return GradientName(*table.Items(index), CurrentLangIndex());
}

TEST_F(GradientEditor, StopsAreAddedUnderTheBarDraggedAndDeletedWithinTheirCounts)
{
    TDataTable table;
    FillDefaultGradientTable(table);
    TfrmGradientEditor editor(table);
    editor.show();
    auto* bar = Find<QWidget>(editor, "imgGradient");
    auto* deleteStop = Find<QPushButton>(editor, "btnDeletePoint");
    ASSERT_EQ(editor.Stops().Count(), 2);
    EXPECT_FALSE(deleteStop->isEnabled());

    // A press under the middle of the bar adds a stop there; dragging it right past the last
    // stop's place makes it the last stop.
    const int stripY = bar->height() - 20;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, stripY));
    ASSERT_EQ(editor.Stops().Count(), 3);
    EXPECT_EQ(editor.CurrentStop(), 1);
    EXPECT_NEAR(editor.Stops().Stop(1).Position, 0.5, 0.01);
    EXPECT_TRUE(deleteStop->isEnabled());
    QMouseEvent move(QEvent::MouseMove, QPointF(bar->width() - 2, stripY), bar->mapToGlobal(QPointF(bar->width() - 2, stripY)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, stripY));
    EXPECT_EQ(editor.CurrentStop(), 1); // equal positions keep their order
    EXPECT_DOUBLE_EQ(editor.Stops().Stop(1).Position, 1.0);

    while (editor.AddStopAt(0.3)) {
    }
    EXPECT_EQ(editor.Stops().Count(), TGradientStops::kMaxStops);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() / 4, stripY));
    EXPECT_EQ(editor.Stops().Count(), TGradientStops::kMaxStops);
    while (deleteStop->isEnabled())
        deleteStop->click();
    EXPECT_EQ(editor.Stops().Count(), TGradientStops::kMinStops);
}

TEST_F(GradientEditor, CancelAfterDeletingKeepsTheChosenGradientOrItsNeighbour)
{
    TDataTable table;
    FillDefaultGradientTable(table);
    const int count = table.ItemCount();
    const QString chosenName = NameOf(table, 3);
    SetCurrentGradient(table, 3);
    {
        // A gradient before the chosen one deleted: the chosen one moves up a place.
        TfrmGradientEditor editor(table);
        editor.ChooseGradient(0);
        editor.DeleteGradient();
        editor.reject();
    }
    ASSERT_EQ(table.ItemCount(), count - 1);
    EXPECT_EQ(NameOf(table, CurrentGradient(table)), chosenName);
    {
        // The chosen gradient, the last one, deleted: the one before it is chosen.
        SetCurrentGradient(table, table.ItemCount() - 1);
        TfrmGradientEditor editor(table);
        editor.DeleteGradient();
        editor.reject();
    }
    EXPECT_EQ(table.ItemCount(), count - 2);
    EXPECT_EQ(CurrentGradient(table), table.ItemCount() - 1);
    // The last gradient is never deleted.
    while (table.ItemCount() > 1) {
        TfrmGradientEditor editor(table);
        editor.DeleteGradient();
    }
    TfrmGradientEditor editor(table);
    editor.DeleteGradient();
    EXPECT_EQ(table.ItemCount(), 1);
}

TEST_F(GradientEditor, NewGradientsKeepNamesWithTheTableSeparatorsAndOkChoosesThem)
{
    const QString file = TempPath(QStringLiteral("Gradient.db"));
    const QString typed = QStringLiteral("a,b|c#d");
    const QString twoLines = QStringLiteral("first\nsecond");
    {
        TDataTable table;
        FillDefaultGradientTable(table);
        table.SetIsAddVerifyCode(true);
        table.SetFileName(file);
        TfrmGradientEditor editor(table);
        editor.AddStopAt(0.5);
        Find<QLineEdit>(editor, "editName")->setText(typed);
        Find<QPushButton>(editor, "btnCreateNew")->click();
        ASSERT_EQ(table.ItemCount(), 6);
        EXPECT_EQ(editor.GradientIndex(), 5);
        EXPECT_EQ(editor.Stops().Count(), 3);
        Find<QPushButton>(editor, "btnOk")->click();
        // The name box takes one line; the table keeps any text a gradient may be given.
        SetGradientName(*table.Items(0), CurrentLangIndex(), twoLines);
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        EXPECT_EQ(CurrentGradient(table), 5);
        ASSERT_TRUE(table.Save());
    }
    TDataTable table;
    ASSERT_TRUE(LoadGradientTable(table, file));
    ASSERT_EQ(table.ItemCount(), 6);
    EXPECT_EQ(NameOf(table, 5), typed);
    EXPECT_EQ(NameOf(table, 0), twoLines);
    EXPECT_EQ(CurrentGradient(table), 5);
    EXPECT_EQ(GradientStops(*table.Items(5), 0, 0, 255).Colors.size(), 3u);
}

TEST_F(GradientEditor, ThePanelPreviewOpensTheEditorAndFollowsIt)
{
    TfrmZorozOvarav& window = StartWindow();
    Find<QToolButton>(window, "sbSelection6")->click();
    auto* panel = Find<TGradientPanel>(window, "pnlPropGradient");
    const QImage before = panel->Preview();
    int opened = 0;
    DialogExecHook() = [&](QDialog& dialog) {
        auto* editor = qobject_cast<TfrmGradientEditor*>(&dialog);
        EXPECT_NE(editor, nullptr);
        if (!editor) return int(QDialog::Rejected);
        ++opened;
        editor->ChooseGradient(4);
        Find<QPushButton>(dialog, "btnOk")->click();
        return dialog.result();
    };
    Find<QToolButton>(window, "sbGradientList")->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(CurrentGradient(*window.GradientDT()), 4);
    EXPECT_NE(panel->Preview(), before);
}

} // namespace
