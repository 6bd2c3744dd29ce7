// Building the controls of the main window: the left panel with the file buttons and the
// main menu button, and the status bar with the zoom controls.
#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/Skins.h"
#include "app/ViewWidget.h"
#include "app/WindowIcons.h"
#include "app/WindowServices.h"
#include "app/Zoom.h"
#include "appcore/Globals.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>

#include <functional>
#include <vector>

namespace {

// This sets the object name and returns the same widget, so creating, naming and storing a widget
// fit in one expression.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The button shows a 24 px icon beside its text, stretches to the panel's width and stays flat
// until the pointer is over it.
QToolButton* FileButton(QWidget* parent, const char* name, const QIcon& icon)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAutoRaise(true);
    return button;
}

// The zoom slider jumps to the clicked value instead of paging toward it.
class JumpSlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    // Only a left click on a horizontal slider that misses the handle is changed. Any other press
    // goes straight to QSlider.
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && orientation() == Qt::Horizontal) {
            QStyleOptionSlider option;
            initStyleOption(&option);
            const QRect handle =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
            if (!handle.contains(event->position().toPoint())) {
                // The handle's width is taken off the slider's width, and the click is shifted
                // back by half a handle, so the handle ends up centred on the click. For a slider
                // 125 px wide with an 11 px handle, span is 114; a click at 60 gives x = 55, which
                // maps to about 48 on a 0–100 range. The max with 1 keeps span above zero when the
                // handle fills the slider.
                const int span = std::max(width() - handle.width(), 1);
                const int x = int(event->position().x()) - handle.width() / 2;
                setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span));
            }
        }
        // The base handler still runs after the jump, so it finds the handle under the cursor and
        // a drag can go on from there.
        QSlider::mousePressEvent(event);
    }
};

// A sunken vertical line, marked with the divider property so style rules can select it. Only the
// dividers that are kept and changed later get a name.
QFrame* Divider(QWidget* parent, const char* name = nullptr)
{
    auto* line = new QFrame(parent);
    if (name) line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setProperty("divider", true);
    return line;
}

QLabel* StatusLabel(QWidget* parent, const char* name, int width, const QString& caption)
{
    auto* label = Named(new QLabel(caption, parent), name);
    // Its width, or down to two thirds of it when the window is narrow.
    label->setMinimumWidth(width * 2 / 3);
    label->setMaximumWidth(width);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// A flat icon button with a fixed width, for the status bar.
QToolButton* StatusButton(QWidget* parent, const char* name, int width, const QIcon& icon)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setFixedWidth(width);
    button->setIcon(icon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

void TfrmZorozOvarav::BuildLeftPanel(QWidget* parent)
{
    pnlLeft = Named(new QWidget(parent), "pnlLeft");
    // The panel has a fixed width of 132 px and holds one column: the file heading, New, Open,
    // Save with its menu, Paste, Print, then a stretch that pushes the menu button to the bottom.
    pnlLeft->setFixedWidth(132);
    auto* layout = new QVBoxLayout(pnlLeft);
    layout->setContentsMargins(4, 4, 4, 8);
    layout->setSpacing(2);

    lblFile = Named(new QLabel(pnlLeft), "lblFile");
    lblFile->setProperty("heading", true);
    layout->addWidget(lblFile);

    sbNew = FileButton(pnlLeft, "sbNew", NewPictureIcon());
    sbOpen = FileButton(pnlLeft, "sbOpen", OpenPictureIcon());
    sbSave = FileButton(pnlLeft, "sbSave", SavePictureIcon());
    pmSave = Named(new QMenu(sbSave), "pmSave");
    muSaveAs = pmSave->addAction(QString());
    muSaveAs->setObjectName(QStringLiteral("muSaveAs"));
    pmSave->addSeparator();
    muExportOriginal = Named(pmSave->addAction(QString()), "muExportOriginal");
    muReplaceOriginal = Named(pmSave->addAction(QString()), "muReplaceOriginal");
    // Both need the document's own file.
    connect(pmSave, &QMenu::aboutToShow, this, [this] {
        // The check runs each time the menu opens, because the document's file can change between
        // openings.
        muExportOriginal->setEnabled(OriginalFileExists());
        muReplaceOriginal->setEnabled(OriginalFileExists());
    });
    sbSave->setMenu(pmSave);
    // Clicking the body of the button saves, and its arrow opens the menu.
    sbSave->setPopupMode(QToolButton::MenuButtonPopup);
    // Ctrl+S belongs to the window: a button loses its shortcut whenever its text is set.
    actSave = Named(new QAction(this), "actSave");
    actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSave->setShortcutContext(Qt::WindowShortcut);
    addAction(actSave);
    layout->addWidget(sbNew);
    layout->addWidget(sbOpen);
    layout->addWidget(sbSave);
    sbPaste = FileButton(pnlLeft, "sbPaste", OpenPictureIcon());
    // Any click opens the menu, so Paste has no action of its own.
    sbPaste->setPopupMode(QToolButton::InstantPopup);
    pmPaste = Named(new QMenu(sbPaste), "pmPaste");
    muPasteImageFromClipboard = Named(pmPaste->addAction(QString()), "muPasteImageFromClipboard");
    muInsertImageFromFile = Named(pmPaste->addAction(QString()), "muInsertImageFromFile");
    sbPaste->setMenu(pmPaste);
    layout->addWidget(sbPaste);
    sbPrint = FileButton(pnlLeft, "sbPrint", PrintPictureIcon());
    layout->addWidget(sbPrint);
    layout->addStretch(1);

    btnMenu = FileButton(pnlLeft, "btnMenu", MenuIcon());
    btnMenu->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(btnMenu);

    // Keys of the whole window; they act whatever control has the focus, and never while a
    // dialog or menu is open (Qt routes shortcuts to the active window only).
    struct TWindowKey {
        const char* Name;
        QList<QKeySequence> Keys;
        std::function<void()> Run;
    };
    // Each entry becomes a QAction owned by the window. Zoom in also answers to Ctrl with =, so
    // the plus key works without Shift.
    const std::vector<TWindowKey> windowKeys = {
        {"actNew", {QKeySequence(Qt::CTRL | Qt::Key_N)}, [this] { AskNewPicture(); }},
        {"actOpen", {QKeySequence(Qt::CTRL | Qt::Key_O)}, [this] { sbOpen->click(); }},
        {"actSaveAs", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, [this] { SaveAs(); }},
        {"actZoomIn",
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         [this] { ZoomStepIn(); }},
        {"actZoomOut", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { ZoomStepOut(); }},
        {"actActualSize", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { ActualSize(); }},
        // F3 flips between actual size and the closest look.
        {"actZoomToggle",
         {QKeySequence(Qt::Key_F3)},
         [this] { SetZoom(ZoomPercent() == 100 ? MaxZoomPercent : 100, true); }},
    };
    for (const TWindowKey& key : windowKeys) {
        auto* action = Named(new QAction(this), key.Name);
        action->setShortcuts(key.Keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, key.Run);
    }

    connect(sbNew, &QToolButton::clicked, this, [this] { AskNewPicture(); });
    connect(sbOpen, &QToolButton::clicked, this, [this] {
        // An untitled document offers no starting path. An empty result means the dialog was
        // cancelled, and nothing is opened.
        const QString path = ChoosePictureFile(this, FUntitled ? QString() : FFileName);
        if (!path.isEmpty()) OpenImageFile(path);
    });
    connect(sbSave, &QToolButton::clicked, this, [this] { Save(); });
    connect(sbPrint, &QToolButton::clicked, this, [this] { PrintCurrentPicture(); });
    connect(actSave, &QAction::triggered, this, [this] { Save(); });
    connect(muSaveAs, &QAction::triggered, this, [this] { SaveAs(); });
    connect(muExportOriginal, &QAction::triggered, this, [this] { ExportOriginal(); });
    connect(muReplaceOriginal, &QAction::triggered, this, [this] { ReplaceOriginal(); });
    // Pasting from the clipboard is the edit menu's own command, with its enabled check.
    connect(pmPaste, &QMenu::aboutToShow, this, [this] {
        // The edit action is looked up by name each time. If it cannot be found, the item is
        // disabled and triggering it does nothing.
        QAction* paste = FEditActions->Action("muPasteFromClipboard_2");
        muPasteImageFromClipboard->setEnabled(paste && paste->isEnabled());
        // Inserting a file needs a picture to insert into.
        muInsertImageFromFile->setEnabled(FImageDraw != nullptr);
    });
    connect(muPasteImageFromClipboard, &QAction::triggered, this, [this] {
        if (QAction* paste = FEditActions->Action("muPasteFromClipboard_2")) paste->trigger();
    });
    connect(muInsertImageFromFile, &QAction::triggered, this, [this] { InsertImageFromFile(); });
}

void TfrmZorozOvarav::BuildMainMenu()
{
    pmMenu = Named(new QMenu(btnMenu), "pmMenu");
    muSkin = Named(new QMenu(pmMenu), "muSkin");
    // The group is exclusive, so only one skin can be checked. Each item's data is its row in
    // SkinTable.
    auto* skinGroup = new QActionGroup(muSkin);
    for (std::size_t i = 0; i < SkinTable().size(); ++i) {
        QAction* item = muSkin->addAction(QString::fromUtf8(SkinTable()[i].Label));
        item->setObjectName(QStringLiteral("muSkin%1").arg(i));
        item->setData(int(i)); // the item's tag is its skin row
        item->setCheckable(true);
        skinGroup->addAction(item);
        muSkinItems.append(item);
        connect(item, &QAction::triggered, this, [this, i] { ChooseSkin(int(i)); });
    }
    pmMenu->addMenu(muSkin);
    // The language menu: each language named in itself.
    muLanguage = Named(new QMenu(pmMenu), "muLanguage");
    auto* languageGroup = new QActionGroup(muLanguage);
    struct TLanguageItem {
        int LangIndex;
        const char* Label;
    };
    // Only two languages are listed, with indices 0 and 2. The index is both the item's data and
    // the value given to ChooseLanguage.
    for (const TLanguageItem& language :
         {TLanguageItem{0, "中文简体"}, TLanguageItem{2, "English"}}) {
        const int langIndex = language.LangIndex;
        QAction* item = muLanguage->addAction(QString::fromUtf8(language.Label));
        item->setObjectName(QStringLiteral("muLang%1").arg(langIndex));
        item->setData(langIndex);
        item->setCheckable(true);
        languageGroup->addAction(item);
        muLanguageItems.append(item);
        connect(item, &QAction::triggered, this, [this, langIndex] { ChooseLanguage(langIndex); });
    }
    pmMenu->addMenu(muLanguage);
    BuildCaptureMenu(pmMenu);
    pmMenu->addSeparator();
    muSettings = pmMenu->addAction(QString());
    muSettings->setObjectName(QStringLiteral("muSettings"));
    muHelp = pmMenu->addAction(QString());
    muHelp->setObjectName(QStringLiteral("muHelp"));
    muForum = pmMenu->addAction(QString());
    muForum->setObjectName(QStringLiteral("muForum"));
    muAbout = pmMenu->addAction(QString());
    muAbout->setObjectName(QStringLiteral("muAbout"));
    btnMenu->setMenu(pmMenu);
    // The web items are updated once when the menu is built and again every time the menu opens.
    UpdateWebItems();
    connect(pmMenu, &QMenu::aboutToShow, this, [this] { UpdateWebItems(); });
    connect(muSettings, &QAction::triggered, this, [this] { ShowOptions(); });
    connect(muHelp, &QAction::triggered, this, [] { OpenWebPage(QStringLiteral("FAQ")); });
    connect(muForum, &QAction::triggered, this, [] { OpenWebPage(ProductTag); });
    connect(muSkin, &QMenu::aboutToShow, this, [this] { UpdateSkinMenu(); });
    connect(muLanguage, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : muLanguageItems)
            item->setChecked(item->data().toInt() == NextStartLangIndex());
    });
    connect(muAbout, &QAction::triggered, this, [this] { ShowAboutBox(this); });
}

void TfrmZorozOvarav::BuildStatusBar(QWidget* parent)
{
    pnlState = Named(new QWidget(parent), "pnlState");
    // The status bar is a 27 px row. Picture size, bit depth, colour value and the message sit on
    // the left; a stretch then pushes the position and zoom controls to the right edge.
    pnlState->setFixedHeight(27);
    auto* layout = new QHBoxLayout(pnlState);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);

    lblImageSize = StatusLabel(pnlState, "lblImageSize", 101, QStringLiteral("1280 × 800"));
    lblImageBits = StatusLabel(pnlState, "lblImageBits", 48, QStringLiteral("32b"));
    lblARGB = StatusLabel(pnlState, "lblARGB", 149, QString());
    bevelARGB = Divider(pnlState, "bevelARGB");
    layout->addWidget(lblImageSize);
    layout->addWidget(Divider(pnlState));
    layout->addWidget(lblImageBits);
    layout->addWidget(Divider(pnlState));
    layout->addWidget(lblARGB);
    layout->addWidget(bevelARGB);
    layout->addSpacing(15);
    lblMsg1 = StatusLabel(pnlState, "lblMsg1", 240, QString());
    // The message label is shown only in diagnostic mode.
    lblMsg1->setVisible(DiagnosticMode);
    layout->addWidget(lblMsg1);
    layout->addStretch(1);

    lblXY = StatusLabel(pnlState, "lblXY", 80, QString());
    sbFittoWindow = StatusButton(pnlState, "sbFittoWindow", 34, FitToWindowIcon());
    sbActualSize = StatusButton(pnlState, "sbActualSize", 34, ActualSizeIcon());
    sbZoom = Named(new QToolButton(pnlState), "sbZoom");
    sbZoom->setAutoRaise(true);
    sbZoom->setPopupMode(QToolButton::InstantPopup);
    sbZoom->setText(QStringLiteral("100%"));
    sbZoomDec = StatusButton(pnlState, "sbZoomDec", 30, ZoomOutIcon());
    trbZoom = Named(new JumpSlider(Qt::Horizontal, pnlState), "trbZoom");
    trbZoom->setRange(ZoomSliderMin, ZoomSliderMax);
    trbZoom->setValue(100);
    trbZoom->setMaximumWidth(125);
    trbZoom->setMinimumWidth(50);
    trbZoom->setPageStep(1);
    // The arrow and page keys scroll the picture: a clicked slider must not keep them.
    trbZoom->setFocusPolicy(Qt::NoFocus);
    sbZoomInc = StatusButton(pnlState, "sbZoomInc", 30, ZoomInIcon());

    layout->addWidget(lblXY);
    layout->addWidget(Divider(pnlState));
    layout->addWidget(sbFittoWindow);
    layout->addWidget(sbActualSize);
    layout->addSpacing(4);
    layout->addWidget(sbZoom);
    layout->addWidget(sbZoomDec);
    layout->addWidget(trbZoom);
    layout->addWidget(sbZoomInc);

    pmZoom = Named(new QMenu(sbZoom), "pmZoom");
    auto* zoomGroup = new QActionGroup(pmZoom);
    // These are the preset percents, in one exclusive group. UpdateZoomMenuChecks sets the check
    // each time the menu opens, so a zoom reached some other way is shown correctly.
    for (int percent : {10, 25, 50, 75, 100, 200, 400, 800, 1600}) {
        QAction* item = pmZoom->addAction(QStringLiteral("%1%").arg(percent));
        item->setObjectName(QStringLiteral("muZoom%1").arg(percent));
        item->setData(percent); // the item's tag is its percent
        item->setCheckable(true);
        zoomGroup->addAction(item);
        muZoomItems.append(item);
        connect(item, &QAction::triggered, this, [this, percent] { SetZoom(percent, true); });
    }
    sbZoom->setMenu(pmZoom);
    connect(pmZoom, &QMenu::aboutToShow, this, [this] { UpdateZoomMenuChecks(); });

    connect(sbFittoWindow, &QToolButton::clicked, this, [this] { FitToWindow(); });
    connect(sbActualSize, &QToolButton::clicked, this, [this] { ActualSize(); });
    connect(sbZoomDec, &QToolButton::clicked, this, [this] { ZoomStepOut(); });
    connect(sbZoomInc, &QToolButton::clicked, this, [this] { ZoomStepIn(); });
    // Every change of value goes to OnZoomSliderChanged, whether it comes from a drag, a jump or a
    // setValue in code.
    connect(trbZoom, &QSlider::valueChanged, this,
            [this](int value) { OnZoomSliderChanged(value); });
}

void TfrmZorozOvarav::FitZoomButtonWidth()
{
    // The button is measured with its widest caption, the maximum percent, and then given its own
    // caption back. With a fixed width of at least 57 px, the button does not change size as the
    // zoom changes.
    const QString caption = sbZoom->text();
    sbZoom->setText(QStringLiteral("%1%").arg(MaxZoomPercent));
    const int widest = sbZoom->sizeHint().width();
    sbZoom->setText(caption);
    sbZoom->setFixedWidth(std::max(57, widest));
}
