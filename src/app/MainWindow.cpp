// The main window's life cycle: creation, first showing, closing, language and skins.
#include "app/MainWindow.h"

#include "app/QtTranslations.h"
#include "app/ScreenColorPicker.h"
#include "app/Skins.h"
#include "app/ThumbnailWorker.h"
#include "app/ViewWidget.h"
#include "app/WindowPlacement.h"
#include "app/WindowServices.h"
#include "app/panels/AdjustPanel.h"
#include "app/panels/EffectBrushPanel.h"
#include "app/panels/MagicToolPanel.h"
#include "app/panels/OpenFileStrip.h"
#include "app/panels/PictureButtons.h"
#include "app/panels/PropertyPanels.h"
#include "app/panels/ScrollColumn.h"
#include "app/panels/ToolPanel.h"
#include "appcore/CallerNotice.h"
#include "appcore/Globals.h"
#include "capture/DesktopSession.h"
#include "capture/HotkeyTable.h"
#include "capture/ImageSnap.h"
#include "datatable/DataTable.h"
#include "dialogs/ColorSwatchButton.h"
#include "engine/ImageDraw.h"
#include "engine/UndoJournal.h"
#include "lang/Texts.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QSessionManager>
#include <QSlider>
#include <QToolButton>

TfrmZorozOvarav::TfrmZorozOvarav(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent), FArguments(arguments)
{
    setObjectName(QStringLiteral("TfrmZorozOvarav"));

    InitWindowSettings();
    // The dialogs' colour buttons pick from the screen as the window's own do.
    SetScreenColorPick(&TScreenColorPicker::PickFromScreen);
    // A missing skin file falls back to the built-in skin before anything is drawn.
    SetConfigPropText(ConfigCells::propSkin,
                      CheckSkinName(AppDirPath(), ConfigPropText(ConfigCells::propSkin)));

    auto* central = new QWidget(this);
    auto* columns = new QHBoxLayout(central);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    BuildLeftPanel(central);
    // On a short screen the left column scrolls rather than make the window taller than it.
    columns->addWidget(
        MakeScrollColumn(central, "pnlLeftColumn", pnlLeft, pnlLeft->width(), false));

    auto* right = new QWidget(central);
    auto* rows = new QVBoxLayout(right);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* pnlImage = new QWidget(right);
    pnlImage->setObjectName(QStringLiteral("pnlImage"));
    auto* imageLayout = new QVBoxLayout(pnlImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    Image = new ViewWidget(FViewModel, pnlImage);
    Image->setObjectName(QStringLiteral("Image"));
    imageLayout->addWidget(Image);
    rows->addWidget(pnlImage, 1);
    // The pictures open when the program ended come back (their files, not their edits).
    FOpenFiles.Load(DataFileName(QStringLiteral("OpenFile.db")));
    BuildOpenFileStrip(right);
    rows->addWidget(pnlOpenFile);
    BuildStatusBar(right);
    rows->addWidget(pnlState);
    columns->addWidget(right, 1);
    setCentralWidget(central);
    BuildMainMenu();
    BuildTools(pnlLeft);

    connect(Image, &ViewWidget::pictureMouseMoved, this,
            [this](QPoint, QPointF picturePosition) { OnPictureMouseMoved(picturePosition); });
    // The engine draws at the view model's scale, which also follows the screen's pixel ratio.
    connect(Image, &ViewWidget::scaleChanged, this, [this] {
        if (FImageDraw) FImageDraw->SetScale(Image->ViewScale());
    });
    connect(Image, &ViewWidget::pictureMouseLeft, this, [this] { OnPictureMouseLeft(); });
    connect(Image, &ViewWidget::wheelTurned, this, [this](int steps) { OnWheel(steps); });
    connect(Image, &ViewWidget::wheelZoomed, this,
            [this](int steps, QPoint viewPoint) { OnWheelZoom(steps, viewPoint); });

    // The session manager may end the program without closing the window.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (!CommitSession(session.allowsInteraction())) session.cancel();
        session.release();
    });

    setAcceptDrops(true);
    // The colour readout and the right panel show as the settings ask.
    ApplyOptions();
    lblARGB->clear();
    lblXY->clear();

    ApplyLanguage();
    const QString skin = ConfigPropText(ConfigCells::propSkin);
    if (ApplySkin(AppDirPath(), skin)) ApplySkinColors(this, skin);
    FitZoomButtonWidth();
    // The arrow and page keys scroll the picture from the start.
    Image->setFocus();
    RestoreWindowPlacement(*this, QSize(1100, 760));
    BuildTray();
    InitHotkeys(MakeHotkeyBackend(DetectDesktopSession()));
    FMainWindowCreated = true;
}

TfrmZorozOvarav::~TfrmZorozOvarav()
{
    // The engine draws into the view model: free it first. The list keeps where the current
    // document was left.
    if (TOpenFileEntry* current = FOpenFiles.Current(); current && FImageDraw) {
        current->Centre = Image->ViewCentre();
        current->Tool = int(FShapeType);
    }
    FOpenFiles.Save();
    // Every picture closes with the window.
    for (int i = 0; i < FOpenFiles.Count(); ++i)
        TellWaitingCaller(FOpenFiles.At(i));
    FOpenFileThumbs.reset();
    FImageDraw.reset();
    SaveAtExit();
    FreeHotkeys();
}

void TfrmZorozOvarav::ApplyLanguage()
{
    ReloadLanguage();
    InstallQtTranslations(CurrentLangIndex());
    lblFile->setText(LangText(Txt::MenuFile));
    lblTools->setText(LangText(Txt::CmdTools));
    lblMagicTools->setText(LangText(Txt::MagicTools));
    pnlMagicTools->ApplyLanguage();
    pnlDrawEffect->ApplyLanguage();
    sbUndo->setToolTip(LangText(Txt::CmdUndo));
    sbRedo->setToolTip(LangText(Txt::CmdRedo));
    pnlShape->ApplyLanguage();
    pnlProperties->ApplyLanguage();
    pnlAdjust->ApplyLanguage();
    pnlPicture->ApplyLanguage();
    pnlOpenFile->ApplyLanguage();
    ApplyEffectsLanguage();
    FEditActions->ApplyLanguage();
    sbNew->setText(LangText(Txt::MenuNew));
    sbOpen->setText(LangText(Txt::MenuOpen));
    sbSave->setText(LangText(Txt::MenuSave));
    muSaveAs->setText(LangText(Txt::MenuSaveAs));
    muExportOriginal->setText(LangText(Txt::ExportOriginal));
    muReplaceOriginal->setText(LangText(Txt::ReplaceOriginal));
    sbPaste->setText(LangText(Txt::CmdPaste));
    sbPaste->setToolTip(LangText(Txt::CmdPaste));
    muPasteImageFromClipboard->setText(LangText(Txt::CmdPasteFromClipboard));
    muInsertImageFromFile->setText(LangText(Txt::InsertImageFromFile));
    btnMenu->setText(LangText(Txt::MenuMenu));
    muSkin->setTitle(LangText(Txt::MenuSkin));
    muLanguage->setTitle(LangText(Txt::MenuLanguage));
    muSettings->setText(LangText(Txt::MenuSettings));
    muHelp->setText(LangText(Txt::MenuHelp));
    muForum->setText(LangText(Txt::MenuWebSite));
    muAbout->setText(LangText(Txt::MenuAbout));
    sbShowRight->setToolTip(LangText(Txt::ShowRightPanel));
    sbNew->setToolTip(LangText(Txt::MenuNew));
    sbOpen->setToolTip(LangText(Txt::MenuOpen));
    sbSave->setToolTip(LangText(Txt::MenuSave));
    sbPrint->setText(LangText(Txt::MenuPrint));
    sbPrint->setToolTip(LangText(Txt::MenuPrint));
    sbFittoWindow->setToolTip(LangText(Txt::ZoomFit));
    sbZoomDec->setToolTip(LangText(Txt::ZoomOut));
    sbZoomInc->setToolTip(LangText(Txt::ZoomIn));
    sbActualSize->setToolTip(LangText(Txt::ZoomActual));
    lblImageBits->setToolTip(LangText(Txt::StatusBitsPerPixel));
    lblImageSize->setToolTip(LangText(Txt::StatusPictureSize));
    lblXY->setToolTip(LangText(Txt::StatusPointerPosition));
    lblARGB->setToolTip(LangText(Txt::StatusPointerColour));
    lblMsg1->setToolTip(LangText(Txt::LoadTime));

    // The window font, also of its menus (windows of their own, which take no font from the
    // window); headings a point smaller, the text box's typing a point larger.
    QFont font = QApplication::font();
    font.setPointSize(9);
    setFont(font);
    for (QMenu* menu : findChildren<QMenu*>())
        menu->setFont(font);
    if (auto* typing = findChild<QWidget*>(QStringLiteral("txtText"))) {
        QFont larger = font;
        larger.setPointSize(10);
        typing->setFont(larger);
    }
    font.setPointSize(8);
    font.setBold(true);
    lblFile->setFont(font);
    lblTools->setFont(font);
    lblMagicTools->setFont(font);
    pnlPicture->Heading()->setFont(font);
    SetTitle();
}

void TfrmZorozOvarav::UpdateSkinMenu()
{
    const int current = SkinIndexOf(ConfigPropText(ConfigCells::propSkin));
    for (QAction* item : muSkinItems) {
        const int index = item->data().toInt();
        item->setEnabled(
            SkinAvailable(AppDirPath(), QString::fromLatin1(SkinTable()[std::size_t(index)].Name)));
        item->setChecked(index == current);
    }
}

void TfrmZorozOvarav::ChooseSkin(int index)
{
    if (index < 0 || index >= int(SkinTable().size())) return;
    const QString name = QString::fromLatin1(SkinTable()[std::size_t(index)].Name);
    if (name == ConfigPropText(ConfigCells::propSkin) || !SkinAvailable(AppDirPath(), name)) return;
    const bool wasVisible = isVisible();
    if (wasVisible) hide();
    if (ApplySkin(AppDirPath(), name)) {
        SetConfigPropText(ConfigCells::propSkin, name);
        ApplySkinColors(this, name);
        FitZoomButtonWidth();
    }
    if (wasVisible) show();
}

void TfrmZorozOvarav::ChooseLanguage(int langIndex)
{
    if (langIndex == NextStartLangIndex()) return;
    // The texts stay as they are for this run; the choice is written at once, so it holds
    // however the program ends.
    SetNextStartLangIndex(langIndex);
    SaveSettings();
    ShowInfo(this, LangText(Txt::LanguageNextStart));
}

bool TfrmZorozOvarav::CommitSession(bool mayAsk)
{
    // The questions are about pictures in the window, which may be hidden in the tray.
    if (mayAsk && ((FImageDraw && FImageDraw->Changed()) || !FOpenFiles.ChangedIndexes().empty()))
        ShowMainWindow(true);
    if (mayAsk && !ConfirmCloseAll(true)) return false;
    SaveWindowPlacement(*this);
    SaveAtExit();
    return true;
}

void TfrmZorozOvarav::ShowMainWindow(bool visible)
{
    if (visible) {
        if (isMinimized()) showNormal();
        show();
        raise();
        activateWindow();
        return;
    }
    if (isVisible()) hide();
}

void TfrmZorozOvarav::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FFormShown) {
        FFormShown = true;
        FormShow();
    }
}

void TfrmZorozOvarav::FormShow()
{
    // Argument 2: the id of a calling program, told when the picture is saved.
    QString callerTag;
    if (FArguments.size() >= 2) {
        bool ok = false;
        const qint64 id = FArguments[1].toLongLong(&ok);
        if (ok) FCalledAppId = id;
        callerTag = CallerTagOfId(FCalledAppId);
    }
    // The picture to open: argument 1, the default picture, the last picture, or a new one.
    auto exists = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); };
    QString path;
    QString missingDefault;
    if (!FArguments.isEmpty() && exists(FArguments[0])) {
        path = FArguments[0];
    } else if (ConfigBool(ConfigCells::OpenDefaultPicture)) {
        path = ConfigText(ConfigCells::DefaultPicture);
        // Found again, it is told about again should it go missing later.
        if (exists(path))
            SetConfigText(ConfigCells::MissingDefaultPictureTold, QString());
        else
            std::swap(path, missingDefault);
    } else if (ConfigBool(ConfigCells::OpenLastPicture) &&
               exists(ConfigText(ConfigCells::LastPicture))) {
        path = ConfigText(ConfigCells::LastPicture);
    }
    if (!missingDefault.isEmpty()) TellMissingDefaultPicture(missingDefault);
    if (!path.isEmpty() && !callerTag.isEmpty() && path == FArguments[0] &&
        OpenPictureForCaller(path, callerTag, false))
        return;
    if (!path.isEmpty() && OpenImageFile(path)) return;
    // Else the picture current when the program ended, or a new one.
    if (FImageDraw) return;
    if (FOpenFiles.IsEmpty() || !SwitchToDocument(std::max(FOpenFiles.CurrentIndex(), 0)))
        if (!FImageDraw) NewPicture();
}

void TfrmZorozOvarav::closeEvent(QCloseEvent* event)
{
    // Closing keeps the program in the tray, where its hot keys go on working; only the
    // tray's exit (and the session's end or a quit signal, through it) ends it.
    if (!FAppClosed && UsesTray()) {
        event->ignore();
        ShowMainWindow(false);
        return;
    }
    // Without a tray, closing the window ends the program after the question.
    if (!FAppClosed && !ConfirmCloseAll(true)) {
        event->ignore();
        return;
    }
    FAppClosed = true;
    SaveWindowPlacement(*this);
    event->accept();
    emit closedForGood();
}
