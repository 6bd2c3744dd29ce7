#pragma once
// The main window: the file buttons and main menu on the left, the picture view, the strip of
// open pictures and the status bar with the zoom controls. Several pictures are open at once;
// the engine edits the current one.
#include "app/EditCommands.h"
#include "app/OpenFileList.h"
#include "app/ToolDefaults.h"
#include "capture/SnapMode.h"
#include "imaging/AdjustPipeline.h"
#include "imaging/ImageFormat.h"
#include "kit/ViewModel.h"
#include "shapes/EngineTypes.h"

#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolButton;
class QFrame;
class ViewWidget;
class TCapturePage;
class TImageDraw;
class TDataTable;
class TToolPanel;
class TPropertyPanels;
class TAdjustPanel;
class TMagicToolPanel;
class TEffectBrushPanel;
class TPictureButtons;
struct TMagicTool;
class QScrollArea;
class TUndoJournal;
class TBitmap32;
class THyImageSnap;
class THotkeyBackend;
class THotkeyTable;
class QSystemTrayIcon;
class TOpenFileStrip;
class TThumbnailWorker;
struct TThumbResult;

// True for an existing regular file whose contents are a picture.
bool IsAcceptablePicturePath(const QString& path);
// A save name without an extension gets the one of the chosen filter (1..4 = JPEG, PNG, GIF,
// BMP); a file name with a dot is used as typed.
QString WithFilterExtension(const QString& path, int filterIndex);
// The extension of a save dialog's filter (1 JPEG, 2 PNG, 3 GIF, 4 BMP), with its dot.
QString FilterExtension(int filterIndex);

class TfrmZorozOvarav : public QMainWindow, private TCommandEnvironment {
    Q_OBJECT
signals:
    // The window closed for good: the program ends.
    void closedForGood();

public:
    // How long a tooltip stays.
    static constexpr int kToolTipShowMs = 20000;
    // arguments: the program's command line without the program name (picture, caller id).
    explicit TfrmZorozOvarav(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TfrmZorozOvarav() override;

    // File commands. Each returns true when it did what was asked.
    // A new (untitled) document takes its size and background from the settings, tiled
    // with pattern when they choose the pattern kind, or is a copy of picture when given.
    bool OpenDocument(const QString& path, bool untitled, const TBitmap32* pattern = nullptr,
                      const TBitmap32* picture = nullptr);
    bool OpenImageFile(const QString& path);
    // Keeps the current document's edit state in its entry, so the engine can be rebuilt for
    // another; false when it could not be kept (the current document stays).
    bool StashDocument();
    // Makes that entry of the strip current; false when it could not be opened.
    bool SwitchToDocument(int index);
    // Closes the entry after the unsaved-changes question, or with deleteFile moves its
    // picture and sidecar to the desktop trash after asking. False when nothing was closed.
    bool CloseDocument(int index, bool deleteFile);
    const TOpenFileList& OpenFiles() const { return FOpenFiles; }
    // A new picture as the settings say, without asking (the first start).
    bool NewPicture();
    // The user's New: asks the size and background in the new-picture dialog first.
    bool AskNewPicture();
    bool Save();
    bool SaveAs();
    // The untouched original picture written under a name the user chooses, and the edited
    // picture made the new original (OriginalCommands.cpp); both need the document's file.
    bool ExportOriginal();
    bool ReplaceOriginal();
    // Pictures of that folder (names joined by "|") pasted as objects centred in the view,
    // as one undo step; returns how many were inserted.
    int InsertImageFiles(const QString& folder, const QString& names);
    // Prints the picture with its objects, or without them while Ctrl is held.
    void PrintCurrentPicture();
    // Asks about unsaved changes of the current document, with all of every open one in strip
    // order; false when the user cancelled or a save failed (that document stays current).
    bool ConfirmCloseAll(bool all);
    // A picture path sent by another program, with the sender's id.
    bool OpenExternalPicture(qint64 callerId, const QString& path);
    // A picture handed over by a program listening under callerTag: it is told of each save
    // and, when it waits, of the closing of the picture's entry.
    bool OpenPictureForCaller(const QString& path, const QString& callerTag, bool wait);
    // Files dropped on the window (local paths).
    bool OpenDroppedFiles(const QStringList& paths);

    // Screen capture (CaptureCommand.cpp): one capture from start to output, and where a
    // captured picture goes.
    void CaptureCommand(TSnapMode mode);
    bool OpenCapturedPicture(const TBitmap32& picture);
    THyImageSnap& ImageSnap();
    // A capture runs, or a question, dialog, menu or drag is open: captures (hot keys, tray
    // items, capture requests) do nothing then, and pictures sent by other programs wait, so
    // nothing is left holding an engine they replace.
    bool Busy() const;
    // A capture asked for from outside (a second start's --capture), after delaySeconds.
    void RequestCapture(TSnapMode mode, int delaySeconds);
    // Sends a picture where the capture settings say: the editor (a new untitled picture),
    // the clipboard or the gallery (CaptureOutput.cpp). An empty picture goes nowhere.
    void CaptureOutput(const TBitmap32& picture);

    // Hot keys (HotkeyCommands.cpp): the table "Hotkey.db" and its grabs through backend.
    void InitHotkeys(std::unique_ptr<THotkeyBackend> backend);
    // Releases every grab and writes the table.
    void FreeHotkeys();
    THotkeyTable& Hotkeys() { return *FHotkeys; }
    // The options' check box and key field for a row; messages for keys another program
    // holds. They return the row's state afterwards (wanted; the key was taken).
    bool SetHotkeyEnabled(int row, bool checked);
    bool SetHotkeyKey(int row, QChar character);
    // The hot key settings on their own, for the tray menu (the options dialog has them too).
    void ShowHotkeyDialog();
    // The capture hot keys' settings page, for the options dialog and the tray's dialog.
    TCapturePage* NewCapturePage();

    // The tray (TrayCommands.cpp): its icon, whose menu is pmTray. Closing the window hides
    // it to the tray while a tray is there; without one, closing ends the program.
    void UseTray(bool available);
    bool UsesTray() const;
    QSystemTrayIcon* TrayIcon() const { return TrayIcon1; }
    QMenu* TrayMenu() const { return pmTray; }
    // The tray's exit: asks about unsaved changes, then closes the window for good. False
    // when the user cancelled.
    bool ExitApplication();

    // Zoom.
    void SetZoom(int percent, bool redraw = true);
    int ZoomPercent() const;
    void ZoomStepIn();
    void ZoomStepOut();
    void FitToWindow();
    void ActualSize();

    // The desktop session is ending: asks about unsaved changes when the session lets the
    // program ask (mayAsk), then writes the settings. False when the user cancelled, which
    // asks the session not to end.
    bool CommitSession(bool mayAsk);

    void ShowMainWindow(bool visible);
    // The options dialog (muSettings); afterwards what takes effect at once is applied and
    // the settings are written.
    void ShowOptions();
    void ApplyLanguage();
    // Switches to the skin of the given menu index (as the skin menu does).
    void ChooseSkin(int index);
    // Records the interface language of the next start (0 Chinese, 2 English) and says so.
    void ChooseLanguage(int langIndex);

    // Tools and edit commands.
    void SetTool(TShapeType tool);
    TShapeType CurrentTool() const { return FShapeType; }
    TEditActions* EditActions() const { return FEditActions; }
    void UndoStep() { Undo(); }
    void RedoStep() { Redo(); }
    // Magic tools (MainWindowEffectBrush.cpp): a tool's brush runs until it is put away; undo
    // means the caller undoes next, so nothing is recorded; restoreTool brings back the tool
    // before (not when another magic tool takes over at once).
    void StartEffectDrawing(TEffectMode mode);
    void EndEffectDrawing(bool undo, bool restoreTool = true);
    bool EffectDrawing() const { return FEffectDrawing; }

    TPropertyPanels* PropertyPanels() const { return pnlProperties; }
    TAdjustPanel* AdjustPanel() const { return pnlAdjust; }
    // The tool defaults (Property.db).
    TDataTable* PropertyDT() const { return &FToolDefaults.Properties(); }
    TDataTable* GradientDT() const { return &FToolDefaults.Gradients(); }

    TImageDraw* ImageDraw() const { return FImageDraw.get(); }
    ViewWidget* View() const { return Image; }
    const QString& FileName() const { return FFileName; }
    qint64 CalledAppId() const { return FCalledAppId; }
    // Each successful save of the current document, with its path (the caller's notice).
    std::function<void(const QString& path)> OnPictureSaved;

protected:
    // Arrow keys move the selected objects whatever control has the focus but a text field.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Closing hides the window to the tray when there is one; the tray's exit (and quit
    // signals, through it) ends the program after the unsaved question.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // What tools and commands may touch (MainWindowTools.cpp).
    TImageDraw* Engine() const override { return FImageDraw.get(); }
    TShapeType Tool() const override { return FShapeType; }
    void RepaintView() override;
    void RecordUndoStep() override;
    void ShowEditMenu(const QPoint& viewPoint) override;
    void ScrollViewBy(int dx, int dy) override;
    void ZoomAndCentre(int steps, const QPoint& viewPoint) override;
    void SetViewCursor(TCursor cursor) override;
    void SelectionChanged() override;
    void Tell(const QString& text) override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void Undo() override;
    void Redo() override;
    QPoint PastePoint(bool& centred) const override;
    bool MouseBusy() const override;
    TDataTable* GradientTable() const override { return &FToolDefaults.Gradients(); }
    int SelectionKind() const override;
    int SelectionCombine() const override { return FSelectionCombine; }
    void SetSelectionCombine(int combine) override { FSelectionCombine = combine; }
    QString SelectionNameFromUser(bool saving, const QStringList& names) override;
    QPoint MenuPicturePoint() const override { return FMenuPicturePoint; }
    void SetGuidesLocked(bool locked) override;
    QWidget* DialogParent() override { return this; }
    void EndEffectDrawing() override { EndEffectDrawing(false); }
    // Connects the view's mouse and keys to the tools, and builds the tool buttons.
    void BuildTools(QWidget* parent);
    // A new engine: its tool, its tables and a fresh undo journal.
    void AttachEngine();
    // The one place the engine's view changes become repaints of the view.
    void ShowViewChanges();
    void RefreshCommands();
    // The save button shows whether the document has unsaved changes.
    void ShowSaveState();
    // The property panels in the right-hand column.
    void BuildPropertyPanels(QWidget* parent);
    // The picture pixel under a click while a colour button picks from the picture.
    bool PickColorAt(const TPointerInput& in);
    void SaveToolProperties();
    // The adjustment panel beside the property panels (MainWindowAdjust.cpp), and its wiring
    // to a new engine.
    void BuildAdjustPanel(QWidget* parent);
    void AttachAdjustPanel();
    // The effects button and its menu (MainWindowEffects.cpp); an effect run from it, at once
    // or through its settings dialog, as one undo step.
    void BuildEffectsMenu(QWidget* parent);
    // Adds the effects menu's items, once: they need the effects library.
    void FillEffectsMenu();
    void ApplyEffectsLanguage();
    void RunEffect(TEffectMode mode);
    // A frame through its settings dialog: kind 0 the drawn frame of shape index (1..10),
    // 1 the layered frame index, 2 the mask frame index.
    void RunFrame(int kind, int index);
    // Exactly one object is selected and it is a picture object: effects and frames take it.
    bool OnePictureObjectSelected() const;
    // The style picture of a style effect from the effects library; null when it has none.
    const TBitmap32* EffectStylePicture(TEffectMode mode) const;
    void EndMagicToolForAdjusting(const TAdjustAmounts& amounts);
    void AutoScrollStep();
    // Buttons still drawn under the pointer after a menu or dialog took it elsewhere.
    void ForgetStaleHover();
    // The magic tool buttons and the brush panel.
    void BuildMagicTools(QWidget* parent);
    void MagicToolClicked(TEffectMode mode, bool down);
    // The brush panel's size, colour, eraser and pen style into the engine.
    void ApplyEffectSettings();
    const TMagicTool* RunningMagicTool() const;

    // Creation steps.
    void BuildLeftPanel(QWidget* parent);
    void BuildStatusBar(QWidget* parent);
    void BuildMainMenu();
    void BuildCaptureMenu(QMenu* parent);
    void BuildTray();
    // Opening pmTray: checks, captions and hot keys shown as they stand.
    void TrayMenuOpening();
    // The tray's capture items run through here (not while something else is open).
    void TrayCapture(TSnapMode mode);
    void OnHotkeyPressed(int id);
    void FormShow();

    // Documents.
    void SetTitle();
    QString UntitledName() const;
    // Rebuilds the engine for that entry (OpenFiles.cpp): from the picture given, its stashed
    // document or its file; null loaded reads the file. False when it could not be read.
    bool OpenEntry(int index, std::unique_ptr<TBitmap32> loaded, int bits, bool damaged,
                   const TBitmap32* pattern, const TBitmap32* picture);
    // After the current entry was removed: opens its neighbour, else another, else a new one.
    void OpenNeighbourOf(int removedIndex);
    // The strip shows the list as it is now, and OpenFile.db keeps it.
    void OpenFilesChanged();
    // The strip shows the entries' changed marks and thumbnails as they are now.
    void ShowOpenFileChanges();
    void BuildOpenFileStrip(QWidget* parent);
    // A small picture of the current document as it is now, for its tile.
    QImage DocumentThumbnail() const;
    // Moves the picture and its sidecar to the desktop trash; what cannot go there stays.
    void MovePictureToTrash(const QString& path);
    void TakeOpenFileThumb(const TThumbResult& result);
    // The caller waiting for the entry is told that it closed.
    void TellWaitingCaller(TOpenFileEntry& entry);
    void AfterDocumentOpened(const TOpenFileEntry& entry);
    // Writes the picture in that kind (bmpBits: bits per pixel of a BMP); tells the user when
    // nothing could be written.
    bool WritePicture(const QString& path, TImageFormat format, int bmpBits);
    // True, with the user told, when the path is a picture open in the strip.
    bool RefuseOpenTarget(const QString& path);
    // The JPEG quality of the document, asked for when the settings and the document want it;
    // false when the user cancelled the save.
    bool ChooseJpegQuality();
    // The document now lives in the file just written under that name.
    void TakeSavedName(const QString& path);
    // A save succeeded: the entry, its tile and whoever waits for the picture learn of it.
    void PictureSaved();
    bool OriginalFileExists() const;
    void InsertImageFromFile();

    // View and status.
    void ShowImageInfo();
    // The pointer at that picture position (unrounded picture coordinates).
    void OnPictureMouseMoved(const QPointF& picturePosition);
    void OnPictureMouseLeft();
    // Status texts of the pointer for the picture now shown (after opening one).
    void ShowPointerStatus();
    // Widens the zoom button to its widest caption, so its menu arrow never covers text.
    void FitZoomButtonWidth();
    void OnWheel(int steps);
    // Zoom steps that keep the picture point under the pointer in place.
    void OnWheelZoom(int steps, const QPoint& viewPoint);
    void OnZoomSliderChanged(int value);
    void UpdateZoomMenuChecks();
    void UpdateSkinMenu();

    // Options (MainWindowOptions.cpp).
    // The settings that take effect at once: saving without the edit-data file, the colour
    // readout, the right panel.
    void ApplyOptions();
    void ApplySidecarSetting();
    // The narrow tab that shows the right panel while the panel is collapsed to it.
    void BuildShowRightTab(QWidget* parent);
    void ApplyRightPanelSetting();
    // The menu items that open web pages are there only when the program has web pages.
    void UpdateWebItems();
    // After a save without the edit-data file: an older one beside the picture would bring
    // its old edits back at the next opening, so the user is asked once whether to trash it.
    void OfferToTrashOldSidecar(const QString& picture);
    // The start's default picture is missing: told once, not at every start while it stays so.
    void TellMissingDefaultPicture(const QString& path);
    // What the end of the program writes: the settings and the tool tables.
    void SaveAtExit();

    QStringList FArguments;
    TImgView32 FViewModel;
    std::unique_ptr<TImageDraw> FImageDraw;
    std::unique_ptr<THyImageSnap> FImageSnap;
    bool FCaptureRunning = false;
    bool FSaving = false; // a picture is being encoded
    // The table outlives no grab: it is destroyed before the backend that holds them.
    std::unique_ptr<THotkeyBackend> FHotkeyBackend;
    std::unique_ptr<TDataTable> FHotkeyDT;
    std::unique_ptr<THotkeyTable> FHotkeys;
    bool FTrayAvailable = false;
    QString FFileName;
    bool FUntitled = false;
    TImageFormat FFileFormat = ifUnknown; // kind the document is written back in
    bool FPictureDamaged = false;         // only part of the picture file could be read
    qint64 FCalledAppId = 0;
    bool FMainWindowCreated = false;
    bool FFormShown = false;
    bool FAppClosed = false;
    bool FPending = false;
    // Old edit-data files the user chose to keep (or that could not be trashed): not asked
    // about again.
    QSet<QString> FSidecarsKept;

    // Tools and undo.
    TShapeType FShapeType = shArrow;
    // The last tool other than none: it comes back when a magic tool is put away.
    TShapeType FShapeTypeBefore = shArrow;
    bool FEffectDrawing = false;
    std::unique_ptr<TMouseRouter> FMouseRouter;
    TOpenFileList FOpenFiles;
    // Makes the tiles' thumbnails of pictures not opened in this run.
    std::unique_ptr<TThumbnailWorker> FOpenFileThumbs;
    quint64 FLastThumbKey = 0;
    TToolDefaults FToolDefaults;
    // The effects menu was filled (when it first opened).
    bool FEffectsMenuFilled = false;
    TEditActions* FEditActions = nullptr;
    // While a button is held beyond the view's edge, the view scrolls toward the pointer.
    QTimer* FAutoScroll = nullptr;
    QPoint FLastPicturePoint{-1, -1};
    QPoint FMenuPicturePoint;
    int FSelectionCombine = 0; // TSelectionCombine
    bool FPointerOverPicture = false;
    // The engine's view changes were shown since the last RepaintView.
    bool FViewChangesShown = false;

    // Controls (their object names are the field names).
    ViewWidget* Image = nullptr;
    QWidget* pnlLeft = nullptr;
    QLabel* lblFile = nullptr;
    QToolButton* sbNew = nullptr;
    QToolButton* sbOpen = nullptr;
    QToolButton* sbSave = nullptr;
    QToolButton* sbPrint = nullptr;
    QLabel* lblTools = nullptr;
    TToolPanel* pnlShape = nullptr;
    QScrollArea* pnlRight = nullptr;
    TPropertyPanels* pnlProperties = nullptr;
    TAdjustPanel* pnlAdjust = nullptr;
    QLabel* lblMagicTools = nullptr;
    TMagicToolPanel* pnlMagicTools = nullptr;
    TEffectBrushPanel* pnlDrawEffect = nullptr;
    QToolButton* sbUndo = nullptr;
    QToolButton* sbRedo = nullptr;
    QMenu* pmEdit = nullptr;
    QMenu* pmSave = nullptr;
    QAction* muSaveAs = nullptr;
    QAction* muExportOriginal = nullptr;
    QAction* muReplaceOriginal = nullptr;
    QToolButton* sbPaste = nullptr;
    QMenu* pmPaste = nullptr;
    QAction* muPasteImageFromClipboard = nullptr;
    QAction* muInsertImageFromFile = nullptr;
    QAction* actSave = nullptr; // Ctrl+S
    TPictureButtons* pnlPicture = nullptr;
    QToolButton* sbEffects = nullptr;
    QMenu* pmEffects = nullptr;
    QToolButton* sbFrames = nullptr;
    QMenu* pmFrames = nullptr;
    QToolButton* btnMenu = nullptr;
    QMenu* pmMenu = nullptr;
    QMenu* muSkin = nullptr;
    QList<QAction*> muSkinItems;
    QMenu* muLanguage = nullptr;
    QList<QAction*> muLanguageItems;
    QAction* muSettings = nullptr;
    QAction* muHelp = nullptr;
    QAction* muForum = nullptr;
    QAction* muAbout = nullptr;
    QWidget* pnlShowRight = nullptr;
    QToolButton* sbShowRight = nullptr;
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* pmTray = nullptr;

    QWidget* pnlState = nullptr;
    QLabel* lblImageSize = nullptr;
    QLabel* lblImageBits = nullptr;
    QLabel* lblARGB = nullptr;
    QFrame* bevelARGB = nullptr;
    QLabel* lblMsg1 = nullptr; // diagnostic mode: the time the last picture took to load
    QLabel* lblXY = nullptr;
    QToolButton* sbFittoWindow = nullptr;
    QToolButton* sbActualSize = nullptr;
    QToolButton* sbZoom = nullptr;
    QMenu* pmZoom = nullptr;
    QList<QAction*> muZoomItems;
    QToolButton* sbZoomDec = nullptr;
    QSlider* trbZoom = nullptr;
    QToolButton* sbZoomInc = nullptr;
    TOpenFileStrip* pnlOpenFile = nullptr;
};
