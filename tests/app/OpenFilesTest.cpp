// Several pictures open at once: the list and its file, switching with edits and undo kept,
// closing and deleting with their questions, quitting with all, and the list at the next start.
#include "WindowFixture.h"

#include "app/OpenFileList.h"
#include "app/ThumbnailWorker.h"
#include "app/WindowChannel.h"
#include "app/panels/OpenFilePreview.h"
#include "app/panels/OpenFileStrip.h"
#include "appcore/CallerNotice.h"
#include "appcore/FileSizeText.h"
#include "appcore/Globals.h"
#include "appcore/InstanceChannel.h"
#include "datatable/DataTable.h"
#include "engine/ImageDraw.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace {

using OpenFiles = WindowFixture;

QSize PictureSize(TfrmZorozOvarav& window)
{
    return QSize(window.ImageDraw()->SrcBmp().Width(), window.ImageDraw()->SrcBmp().Height());
}

// An edit with its undo step: the picture turned a quarter (width and height swap).
void Turn(TfrmZorozOvarav& window)
{
    window.ImageDraw()->Rotate(1);
    window.ImageDraw()->InitBitmap();
    window.ImageDraw()->Draw();
    window.ImageDraw()->SaveUndo();
}

int IndexOf(TfrmZorozOvarav& window, const QString& path)
{
    return window.OpenFiles().IndexOf(path, false);
}

QStringList Paths(const TOpenFileList& list)
{
    QStringList paths;
    for (int i = 0; i < list.Count(); ++i)
        paths.append(list.At(i).Path);
    return paths;
}

TEST(OpenFileList, TableKeepsHostilePathsAndDropsWhatItCannotUse)
{
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("a,b|c#d.png"), QStringLiteral("line\nbreak%41.png"),
                               QStringLiteral("plain.png")};
    TOpenFileList list;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        ASSERT_TRUE(GradientPicture(2, 2).save(path, "PNG")) << name.toStdString();
        list.AddOnTop(path, false);
    }
    list.SetCurrentIndex(1);
    list.AddOnTop(QStringLiteral("Untitled1"), true);
    // A second name of a listed file, a file that vanished and a huge cell.
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("plain.png")), link));
    list.AddOnTop(link, false);
    list.AddOnTop(dir.filePath(QStringLiteral("gone.png")), false);
    list.AddOnTop(dir.filePath(QString(TOpenFileList::kMaxPathLength + 1, u'x')), false);

    const QString file = dir.filePath(QStringLiteral("OpenFile.db"));
    TDataTable table;
    list.WriteTable(table);
    table.SetIsAddVerifyCode(true);
    ASSERT_TRUE(table.SaveAs(file));
    TOpenFileList back;
    ASSERT_TRUE(back.Load(file));
    // Order kept, the current entry kept; untitled, vanished, huge and second names dropped.
    EXPECT_EQ(Paths(back), QStringList({link, dir.filePath(names[1]), dir.filePath(names[0])}));
    EXPECT_EQ(back.At(back.CurrentIndex()).Path, dir.filePath(names[1]));
    // plain.png is the file the link names: found as that entry, never listed twice.
    EXPECT_EQ(back.IndexOf(dir.filePath(names[2]), false), 0);
}

TEST(OpenFileList, DamagedFileIsSetAsideAndRowsWithMissingCellsAreRead)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("OpenFile.db"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("\x01\x02 not a table");
    out.close();
    TOpenFileList list;
    EXPECT_FALSE(list.Load(file));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".bad")));

    // A row of the path alone, and rows with numbers that are not numbers.
    const QString picture = dir.filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(GradientPicture(2, 2).save(picture, "PNG"));
    TDataTable table;
    table.AddItem(QStringList({QString(), picture}));
    table.AddItem(QStringList({QString(), picture, QStringLiteral("x"), QStringLiteral("y")}));
    list.ReadTable(table);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_EQ(list.At(0).Tool, 2);
}

TEST(OpenFileList, UntitledNamesTakeTheSmallestFreeNumberAndMovesKeepTheCurrentEntry)
{
    TOpenFileList list;
    const QString base = QStringLiteral("Untitled ");
    list.AddOnTop(list.FreeUntitledName(base), true);
    list.AddOnTop(list.FreeUntitledName(base), true);
    EXPECT_EQ(Paths(list), QStringList({base + u'2', base + u'1'}));
    list.Remove(1);
    EXPECT_EQ(list.FreeUntitledName(base), base + u'1');

    list.AddOnTop(QStringLiteral("a"), true);
    list.AddOnTop(QStringLiteral("b"), true);
    list.SetCurrentIndex(1); // a
    for (const auto& [from, to] : {std::pair{1, 2}, {2, 0}, {0, 1}, {2, 0}}) {
        list.Move(from, to);
        EXPECT_EQ(list.Current()->Path, QStringLiteral("a")) << from << "->" << to;
    }
}

TEST(ThumbnailWorker, ResultsComeBackKeyedAndUnreadableFilesGiveNoPicture)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("g.png"));
    ASSERT_TRUE(GradientPicture(400, 200).save(good, "PNG"));
    const QString bad = dir.filePath(QStringLiteral("b.png"));
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("\x89PNG broken");
    out.close();

    std::vector<TThumbJob> jobs = {{7, good, QSize(80, 60)}, {8, bad, QSize(80, 60)}};
    std::vector<TThumbResult> results;
    TThumbnailWorker worker(
        [&]() -> std::optional<TThumbJob> {
            if (jobs.empty()) return std::nullopt;
            TThumbJob job = jobs.front();
            jobs.erase(jobs.begin());
            return job;
        },
        [&](const TThumbResult& result) { results.push_back(result); });
    worker.WorkAvailable();
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.size() == 2; }, 5000));
    EXPECT_EQ(results[0].Key, 7u);
    EXPECT_TRUE(results[0].Readable);
    EXPECT_EQ(results[0].Thumb.size(), QSize(80, 40));
    EXPECT_EQ(results[0].PictureSize, QSize(400, 200));
    EXPECT_EQ(results[1].Key, 8u);
    EXPECT_FALSE(results[1].Readable);
    EXPECT_FALSE(worker.Busy());
}

TEST_F(OpenFiles, SwitchingKeepsEditsUndoAndViewThenQuittingAsksAboutAll)
{
    const QString a = WritePicture(QStringLiteral("a.png"), GradientPicture(8, 9));
    const QString b = WritePicture(QStringLiteral("b.png"), GradientPicture(10, 11));
    const QString c = WritePicture(QStringLiteral("c.png"), GradientPicture(12, 13));
    TfrmZorozOvarav* window = &StartWindow({a});
    ASSERT_TRUE(window->OpenImageFile(b));
    ASSERT_TRUE(window->OpenImageFile(c));
    EXPECT_EQ(Paths(window->OpenFiles()), QStringList({c, b, a}));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("c.png - 岚翠画图"));

    Turn(*window);
    const QImage editedC = window->ImageDraw()->SrcBmp().AsQImage().copy();
    window->SetZoom(200);
    window->SetTool(shEllipse);
    ASSERT_TRUE(window->SwitchToDocument(IndexOf(*window, a)));
    EXPECT_EQ(window->FileName(), a);
    EXPECT_EQ(PictureSize(*window), QSize(8, 9));
    EXPECT_FALSE(window->ImageDraw()->Changed());
    EXPECT_EQ(window->ZoomPercent(), 100);
    Turn(*window);
    window->UndoStep();
    EXPECT_EQ(PictureSize(*window), QSize(8, 9));
    window->RedoStep();

    // Back to c: its edit, undo history, zoom and tool come back.
    ASSERT_TRUE(window->SwitchToDocument(IndexOf(*window, c)));
    EXPECT_EQ(window->ImageDraw()->SrcBmp().AsQImage(), editedC);
    EXPECT_TRUE(window->ImageDraw()->Changed());
    EXPECT_EQ(window->ZoomPercent(), 200);
    EXPECT_EQ(window->CurrentTool(), shEllipse);
    window->UndoStep();
    EXPECT_EQ(PictureSize(*window), QSize(12, 13));
    window->RedoStep();
    ASSERT_TRUE(window->SwitchToDocument(IndexOf(*window, a)));
    EXPECT_EQ(PictureSize(*window), QSize(9, 8));
    window->UndoStep();
    EXPECT_EQ(PictureSize(*window), QSize(8, 9));
    window->RedoStep();
    EXPECT_TRUE(FQuestions.isEmpty());

    // Closing: an unchanged entry without a question; a changed one after it (cancel keeps it,
    // no drops its edits).
    ASSERT_TRUE(window->CloseDocument(IndexOf(*window, b), false));
    EXPECT_TRUE(FQuestions.isEmpty());
    FAnswers = {TAnswer::Cancel};
    EXPECT_FALSE(window->CloseDocument(IndexOf(*window, a), false));
    EXPECT_EQ(window->OpenFiles().Count(), 2);
    FAnswers = {TAnswer::No};
    ASSERT_TRUE(window->CloseDocument(IndexOf(*window, a), false));
    EXPECT_EQ(Paths(window->OpenFiles()), QStringList({c}));
    EXPECT_EQ(window->FileName(), c);
    EXPECT_EQ(QImage(a).size(), QSize(8, 9));
    // The last entry cannot be closed.
    EXPECT_FALSE(window->CloseDocument(0, false));

    // Quitting asks about every changed document in strip order, from the current one; a
    // cancel stops there and leaves that document current.
    ASSERT_TRUE(window->OpenImageFile(a));
    Turn(*window);
    FQuestions.clear();
    FAnswers = {TAnswer::Yes, TAnswer::Cancel};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(FQuestions.size(), 2);
    EXPECT_TRUE(FQuestions[0].contains(a));
    EXPECT_TRUE(FQuestions[1].contains(c));
    EXPECT_EQ(QImage(a).size(), QSize(9, 8));
    EXPECT_EQ(window->FileName(), c);
    FAnswers = {TAnswer::No};
    EXPECT_TRUE(window->close());

    // The next start brings the list back, its current entry current, without the edits.
    FWindow.reset();
    window = &StartWindow();
    EXPECT_EQ(Paths(window->OpenFiles()), QStringList({a, c}));
    EXPECT_EQ(window->FileName(), c);
    EXPECT_EQ(PictureSize(*window), QSize(12, 13));
    EXPECT_FALSE(window->ImageDraw()->Changed());
}

TEST_F(OpenFiles, UntitledNamesAndTheNameOfAnOpenPicture)
{
    const QString a = WritePicture(QStringLiteral("a.png"), GradientPicture(8, 8));
    TfrmZorozOvarav& window = StartWindow({a});
    ASSERT_TRUE(window.NewPicture());
    ASSERT_TRUE(window.NewPicture());
    EXPECT_EQ(window.FileName(), QStringLiteral("未命名2"));
    // A new picture's edits stay when it is left, though it has no file to come back from.
    window.ImageDraw()->SrcBmp().SetPixel(0, 0, 0xFF0000FFu);
    window.ImageDraw()->SetChanged(true);
    ASSERT_TRUE(window.SwitchToDocument(IndexOf(window, a)));
    ASSERT_TRUE(
        window.SwitchToDocument(window.OpenFiles().IndexOf(QStringLiteral("未命名2"), true)));
    EXPECT_EQ(window.ImageDraw()->SrcBmp().Pixel(0, 0), 0xFF0000FFu);
    EXPECT_TRUE(window.ImageDraw()->Changed());

    FAnswers = {TAnswer::No};
    ASSERT_TRUE(
        window.CloseDocument(window.OpenFiles().IndexOf(QStringLiteral("未命名1"), true), false));
    ASSERT_TRUE(window.NewPicture());
    EXPECT_EQ(window.FileName(), QStringLiteral("未命名1"));

    // Opening the picture open already (also through a link) switches to it; saving another
    // document under its name is refused.
    const QString link = TempPath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(a, link));
    ASSERT_TRUE(window.OpenImageFile(link));
    EXPECT_EQ(window.FileName(), a);
    EXPECT_EQ(window.OpenFiles().Count(), 3);
    ASSERT_TRUE(window.NewPicture());
    FSaveName = a;
    FInfos.clear();
    EXPECT_FALSE(window.SaveAs());
    ASSERT_EQ(FInfos.size(), 1);
    EXPECT_TRUE(FInfos[0].contains(QStringLiteral("已经打开")));
}

TEST_F(OpenFiles, AVanishedPictureComesBackFromMemoryAndIsSavedUnderANewName)
{
    const QString a = WritePicture(QStringLiteral("a.png"), GradientPicture(8, 9));
    const QString b = WritePicture(QStringLiteral("b.png"), GradientPicture(4, 4));
    TfrmZorozOvarav& window = StartWindow({a});
    Turn(window);
    const QImage edited = window.ImageDraw()->SrcBmp().AsQImage().copy();
    ASSERT_TRUE(window.OpenImageFile(b));
    ASSERT_TRUE(QFile::remove(a));
    ASSERT_TRUE(window.SwitchToDocument(IndexOf(window, a)));
    EXPECT_EQ(window.ImageDraw()->SrcBmp().AsQImage(), edited);
    EXPECT_TRUE(window.ImageDraw()->Changed());
    FSaveName = TempPath(QStringLiteral("again.png"));
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(window.FileName(), FSaveName);
    EXPECT_EQ(QImage(FSaveName).size(), QSize(9, 8));

    // An unchanged entry whose file vanished cannot come back: it leaves the strip, and the
    // document stays where it was.
    ASSERT_TRUE(QFile::remove(b));
    FInfos.clear();
    EXPECT_FALSE(window.SwitchToDocument(IndexOf(window, b)));
    EXPECT_EQ(FInfos.size(), 1);
    EXPECT_EQ(Paths(window.OpenFiles()), QStringList({FSaveName}));
    EXPECT_EQ(window.FileName(), FSaveName);
}

TEST_F(OpenFiles, APictureRewrittenElsewhereWhileSetAsideKeepsBothVersions)
{
    const QString a = WritePicture(QStringLiteral("a.png"), GradientPicture(8, 9));
    const QString b = WritePicture(QStringLiteral("b.png"), GradientPicture(4, 4));
    TfrmZorozOvarav& window = StartWindow({a});
    Turn(window);
    const QImage edited = window.ImageDraw()->SrcBmp().AsQImage().copy();
    ASSERT_TRUE(window.OpenImageFile(b));
    // Another program's version of a: another size, so it is told apart at once.
    const QImage theirs = GradientPicture(20, 10);
    ASSERT_TRUE(theirs.save(a, "PNG"));
    FInfos.clear();
    ASSERT_TRUE(window.SwitchToDocument(IndexOf(window, a)));
    EXPECT_EQ(window.ImageDraw()->SrcBmp().AsQImage(), edited);
    EXPECT_TRUE(window.ImageDraw()->Changed());
    EXPECT_EQ(FInfos.size(), 1);
    // Saving asks for a name: the other version stays as it is.
    FSaveName = TempPath(QStringLiteral("mine.png"));
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(window.FileName(), FSaveName);
    EXPECT_EQ(QImage(a).size(), theirs.size());
    EXPECT_EQ(QImage(FSaveName).size(), QSize(9, 8));
}

// A mouse event of that type on the strip, with the left button held for moves.
void StripMouse(QWidget& strip, QEvent::Type type, QPoint p)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, p, strip.mapToGlobal(p),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&strip, &event);
}

void HoverOver(QWidget& strip, QPoint p)
{
    QMouseEvent event(QEvent::MouseMove, p, strip.mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&strip, &event);
}

TEST_F(OpenFiles, TilesSwitchCloseReorderAndPreview)
{
    const QString a = WritePicture(QStringLiteral("a.png"), GradientPicture(30, 20));
    const QString b = WritePicture(QStringLiteral("b.png"), GradientPicture(10, 11));
    const QString c = WritePicture(QStringLiteral("c.png"), GradientPicture(12, 13));
    TfrmZorozOvarav& window = StartWindow({a});
    ASSERT_TRUE(window.OpenImageFile(b));
    ASSERT_TRUE(window.OpenImageFile(c));
    auto* strip = Find<TOpenFileStrip>(window, "pnlOpenFile");
    ASSERT_NE(strip, nullptr);
    // Thumbnails: the documents left were drawn from the engine; all three have one.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(window.OpenFiles().At(i).Thumb.isNull()) << i;

    // A press on a tile makes it current.
    const QPoint onA = strip->TileRect(2).center();
    StripMouse(*strip, QEvent::MouseButtonPress, onA);
    StripMouse(*strip, QEvent::MouseButtonRelease, onA);
    EXPECT_EQ(window.FileName(), a);

    // Dragging a tile onto another moves it there; the current entry stays current.
    StripMouse(*strip, QEvent::MouseButtonPress, strip->TileRect(0).center());
    StripMouse(*strip, QEvent::MouseMove, strip->TileRect(1).center());
    StripMouse(*strip, QEvent::MouseMove, strip->TileRect(2).center());
    StripMouse(*strip, QEvent::MouseButtonRelease, strip->TileRect(2).center());
    EXPECT_EQ(Paths(window.OpenFiles()), QStringList({b, a, c}));
    EXPECT_EQ(window.FileName(), c); // the press made c current before the drag

    // Resting on a tile shows its preview with the name and the picture's facts.
    HoverOver(*strip, strip->TileRect(1).center());
    EXPECT_EQ(strip->HoverIndex(), 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return strip->Preview() && strip->Preview()->isVisible(); }, 3000));
    EXPECT_EQ(Text(*strip->Preview(), "lblFileName"), a);
    EXPECT_EQ(Text(*strip->Preview(), "lblFileInfo"),
              QStringLiteral("PNG    30×20    ") + FileSizeToText(QFileInfo(a).size()));

    // The close box of the hovered tile closes its entry.
    StripMouse(*strip, QEvent::MouseButtonPress, strip->CloseBox(1).center());
    StripMouse(*strip, QEvent::MouseButtonRelease, strip->CloseBox(1).center());
    EXPECT_EQ(Paths(window.OpenFiles()), QStringList({b, c}));
}

TEST(SaveNames, OnlyTheFileNameDecidesWhetherAnExtensionIsAdded)
{
    const struct {
        const char* Typed;
        int Filter;
        const char* Result;
    } cases[] = {
        {"/home/u/.local/shot", 2, "/home/u/.local/shot.png"},
        {"/home/john.doe/shot", 1, "/home/john.doe/shot.jpg"},
        {"/home/u/photo.old", 4, "/home/u/photo.old"},
        {"/home/u/a", 9, "/home/u/a.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithFilterExtension(QString::fromUtf8(c.Typed), c.Filter),
                  QString::fromUtf8(c.Result))
            << c.Typed;
}

TEST_F(OpenFiles, ExportAndReplaceTheOriginalAndInsertPictures)
{
    const QString a = WritePicture(QStringLiteral("a.png"), GradientPicture(8, 9));
    const QString b = WritePicture(QStringLiteral("b.png"), GradientPicture(3, 2));
    TfrmZorozOvarav& window = StartWindow({a});
    ASSERT_TRUE(window.OpenImageFile(b));
    ASSERT_TRUE(window.SwitchToDocument(IndexOf(window, a)));
    Turn(window);

    // The original goes out untouched; a name open in the strip is refused.
    FSaveName = b;
    FInfos.clear();
    EXPECT_FALSE(window.ExportOriginal());
    EXPECT_EQ(FInfos.size(), 1);
    EXPECT_EQ(QImage(b).size(), QSize(3, 2));
    FSaveName = TempPath(QStringLiteral("original"));
    FSaveFilter = 2;
    ASSERT_TRUE(window.ExportOriginal());
    EXPECT_EQ(QImage(TempPath(QStringLiteral("original.png"))), QImage(a));

    // Replacing the original asks first; afterwards the export writes the edited picture.
    FAnswers = {TAnswer::No};
    EXPECT_FALSE(window.ReplaceOriginal());
    FAnswers = {TAnswer::Yes};
    ASSERT_TRUE(window.ReplaceOriginal());
    // The new original is no file's: it stays through a switch.
    ASSERT_TRUE(window.SwitchToDocument(IndexOf(window, b)));
    ASSERT_TRUE(window.SwitchToDocument(IndexOf(window, a)));
    FSaveName = TempPath(QStringLiteral("turned.png"));
    ASSERT_TRUE(window.ExportOriginal());
    EXPECT_EQ(QImage(FSaveName).size(), QSize(9, 8));

    // Inserting pictures: each readable one becomes an object, all in one undo step.
    const int objects = window.ImageDraw()->DT()->ItemCount();
    const int steps = window.ImageDraw()->UndoCount();
    EXPECT_EQ(window.InsertImageFiles(TempPath(QString()),
                                      QStringLiteral("b.png|missing.png|turned.png")),
              2);
    EXPECT_EQ(window.ImageDraw()->DT()->ItemCount(), objects + 2);
    EXPECT_EQ(window.ImageDraw()->UndoCount(), steps + 1);
    window.UndoStep();
    EXPECT_EQ(window.ImageDraw()->DT()->ItemCount(), objects);
}

TEST_F(OpenFiles, CallersHearOfSavesAndTheClosingOfTheirPicture)
{
    // Two fake callers: a program known by id, and a launch waiting for its picture.
    std::vector<std::pair<quint32, QString>> heard;
    TInstanceServer known, waiting;
    for (TInstanceServer* caller : {&known, &waiting})
        caller->OnMessage = [&heard](const TChannelRequest& r) -> qint64 {
            heard.emplace_back(r.Kind, r.Text);
            return 1;
        };
    const QString waiterTag = WaiterTag(ProductTag, 4242);
    ASSERT_TRUE(known.Listen(CallerTagOfId(1)));
    ASSERT_TRUE(waiting.Listen(waiterTag));

    const QString a = WritePicture(QStringLiteral("a.png"), GradientPicture(8, 8));
    const QString b = WritePicture(QStringLiteral("b.png"), GradientPicture(4, 4));
    TfrmZorozOvarav& window = StartWindow({a});
    ASSERT_TRUE(window.OpenExternalPicture(1, b));
    Turn(window);
    ASSERT_TRUE(window.Save());
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 1; }, 5000));
    EXPECT_EQ(heard[0], std::make_pair(quint32(WM_PICTURESAVED), b));

    ASSERT_TRUE(window.OpenPictureForCaller(a, waiterTag, true));
    EXPECT_EQ(window.FileName(), a);
    FAnswers = {TAnswer::No};
    ASSERT_TRUE(window.CloseDocument(IndexOf(window, a), false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 5000));
    EXPECT_EQ(heard.back(), std::make_pair(quint32(ChannelPictureClosed), a));
}

TEST_F(OpenFiles, AWaitingCallerIsToldWhenItsPictureCannotBeOpened)
{
    std::vector<std::pair<quint32, QString>> heard;
    TInstanceServer waiting;
    waiting.OnMessage = [&heard](const TChannelRequest& r) -> qint64 {
        heard.emplace_back(r.Kind, r.Text);
        return 1;
    };
    const QString waiterTag = WaiterTag(ProductTag, 4343);
    ASSERT_TRUE(waiting.Listen(waiterTag));
    // A PNG by its first bytes, and nothing after them.
    const QString cut = TempPath(QStringLiteral("cut.png"));
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    file.close();

    TfrmZorozOvarav& window = StartWindow();
    const auto channel = StartInstanceChannel(window);
    ASSERT_NE(channel, nullptr);
    qint64 accepted = 0;
    ASSERT_TRUE(ChannelExchange(channel->SocketPath(),
                                {ChannelOpenForCaller, 1, OpenForCallerText(cut, waiterTag)},
                                nullptr, &accepted));
    EXPECT_EQ(accepted, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, 5000));
    EXPECT_EQ(heard[0], std::make_pair(quint32(ChannelPictureNotOpened), cut));
}

TEST_F(OpenFiles, DeleteMovesThePictureAndItsEditsToTheTrashAfterAsking)
{
    // The desktop trash of the test's home, where its pictures are.
    const QString trashHome = TempPath(QStringLiteral("home/.local/share"));
    ASSERT_TRUE(QDir().mkpath(trashHome));
    qputenv("XDG_DATA_HOME", trashHome.toUtf8());
    const QString a = WritePicture(QStringLiteral("home/a.png"), GradientPicture(8, 8));
    const QString b = WritePicture(QStringLiteral("home/b.png"), GradientPicture(4, 4));
    QFile sidecar(a + QStringLiteral(".vexa"));
    ASSERT_TRUE(sidecar.open(QIODevice::WriteOnly));
    sidecar.write("edits");
    sidecar.close();
    TfrmZorozOvarav& window = StartWindow({a});
    ASSERT_TRUE(window.OpenImageFile(b));

    // The tile menu: close and delete need a second entry; a new picture has nothing to delete.
    auto* strip = Find<TOpenFileStrip>(window, "pnlOpenFile");
    ASSERT_NE(strip, nullptr);
    QAction* close = FindAction(window, "muOpenFileClose");
    QAction* erase = FindAction(window, "muOpenFileDelete");
    auto menuFor = [&](int index) {
        QTimer::singleShot(0, strip->TileMenu(), [strip] { strip->TileMenu()->close(); });
        const QPoint at = strip->TileRect(index).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, strip->mapToGlobal(at));
        QApplication::sendEvent(strip, &event);
    };
    menuFor(IndexOf(window, a));
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(erase->isEnabled());

    FAnswers = {TAnswer::No};
    EXPECT_FALSE(window.CloseDocument(IndexOf(window, a), true));
    EXPECT_TRUE(QFile::exists(a));
    FAnswers = {TAnswer::Yes};
    ASSERT_TRUE(window.CloseDocument(IndexOf(window, a), true));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(a + QStringLiteral(".vexa")));
    const QDir trash(trashHome + QStringLiteral("/Trash/files"));
    EXPECT_TRUE(trash.exists(QStringLiteral("a.png")));
    EXPECT_TRUE(trash.exists(QStringLiteral("a.png.vexa")));

    menuFor(0);
    EXPECT_FALSE(close->isEnabled());
    EXPECT_FALSE(erase->isEnabled());
    ASSERT_TRUE(window.NewPicture());
    menuFor(window.OpenFiles().CurrentIndex());
    EXPECT_TRUE(close->isEnabled());
    EXPECT_FALSE(erase->isEnabled());
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
