// The window's side of the options: the dialog, the settings that take effect at once, the
// collapsible right panel, the web pages of the main menu, and the old edit-data file a
// save without one leaves behind.
#include "app/MainWindow.h"

#include "app/WindowServices.h"
#include "app/options/CapturePage.h"
#include "app/options/OptionDialog.h"
#include "appcore/Globals.h"
#include "appcore/Trash.h"
#include "dialogs/DialogExec.h"
#include "engine/ImageDraw.h"
#include "lang/Texts.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>

void TfrmZorozOvarav::ShowOptions()
{
    EndEffectDrawing(false);
    {
        TfrmOption dialog(FUntitled ? QString() : FFileName, NewCapturePage(), this);
        ExecDialog(dialog);
    }
    ApplyOptions();
    // Written now, so the choices hold however the program ends.
    SaveSettings();
}

void TfrmZorozOvarav::ApplyOptions()
{
    ApplySidecarSetting();
    const bool showColour = ConfigBool(ConfigCells::ShowColorReadout);
    lblARGB->setVisible(showColour);
    bevelARGB->setVisible(showColour);
    ApplyRightPanelSetting();
}

void TfrmZorozOvarav::ApplySidecarSetting()
{
    if (!FImageDraw) return;
    // A sidecar that could not be applied is kept as it is: never written over.
    const TSidecarState state = FImageDraw->SidecarState();
    const bool keptAsItIs = state != TSidecarState::None && state != TSidecarState::Applied;
    FImageDraw->SetNotSaveDataFile(ConfigBool(ConfigCells::NoSidecar) || keptAsItIs);
}

void TfrmZorozOvarav::BuildShowRightTab(QWidget* parent)
{
    pnlShowRight = new QFrame(parent);
    pnlShowRight->setObjectName(QStringLiteral("pnlShowRight"));
    pnlShowRight->setFixedWidth(22);
    auto* layout = new QVBoxLayout(pnlShowRight);
    layout->setContentsMargins(1, 4, 1, 4);
    sbShowRight = new QToolButton(pnlShowRight);
    sbShowRight->setObjectName(QStringLiteral("sbShowRight"));
    sbShowRight->setCheckable(true);
    sbShowRight->setFixedSize(20, 64);
    sbShowRight->setArrowType(Qt::LeftArrow);
    layout->addWidget(sbShowRight);
    layout->addStretch(1);
    pnlShowRight->hide();
    // Down shows the panel beside the tab, up hides it again.
    connect(sbShowRight, &QToolButton::toggled, this, [this](bool down) {
        pnlRight->setVisible(down);
        sbShowRight->setArrowType(down ? Qt::RightArrow : Qt::LeftArrow);
    });
}

void TfrmZorozOvarav::ApplyRightPanelSetting()
{
    if (ConfigBool(ConfigCells::HideRightPanel)) {
        if (!pnlShowRight->isHidden()) return;
        pnlShowRight->show();
        sbShowRight->setChecked(false);
        pnlRight->hide();
        return;
    }
    pnlShowRight->hide();
    pnlRight->show();
}

void TfrmZorozOvarav::UpdateWebItems()
{
    const bool web = HasWebPages();
    muHelp->setVisible(web);
    muForum->setVisible(web);
}

void TfrmZorozOvarav::OfferToTrashOldSidecar(const QString& picture)
{
    const QString sidecar = picture + QStringLiteral(".vexa");
    if (!QFileInfo(sidecar).isFile() || FSidecarsKept.contains(sidecar)) return;
    const QString shown = QDir::toNativeSeparators(sidecar);
    if (Ask(this, LangText(Txt::AskTrashOldSidecar).arg(shown), false) != TAnswer::Yes) {
        FSidecarsKept.insert(sidecar);
        return;
    }
    if (!MoveFileToTrash(sidecar)) {
        FSidecarsKept.insert(sidecar);
        ShowInfo(this, LangText(Txt::SidecarNotTrashed).arg(shown));
        return;
    }
    if (FImageDraw) FImageDraw->ForgetRemovedSidecar();
}

void TfrmZorozOvarav::TellMissingDefaultPicture(const QString& path)
{
    if (ConfigText(ConfigCells::MissingDefaultPictureTold) == path) return;
    SetConfigText(ConfigCells::MissingDefaultPictureTold, path);
    ShowInfo(this, LangText(Txt::DefaultPictureMissing).arg(QDir::toNativeSeparators(path)));
}

void TfrmZorozOvarav::SaveAtExit()
{
    SaveSettings();
    SaveToolProperties();
}
