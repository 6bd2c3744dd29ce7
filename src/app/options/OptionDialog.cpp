/*
 * Builds the options dialog as four tabs in a fixed-size window: start, basic, the capture page
 * handed in by the caller, and advanced. ShowSettings fills the controls from the configuration
 * cells once every page exists. Settings are then written in three places. The start radio buttons
 * write their cells at each click through StartChoiceClicked. SelectDefaultPicture writes the
 * default picture each time a file is chosen. WriteSettings writes everything else from done,
 * which every way of closing the dialog passes through. FPending is set while ShowSettings runs,
 * and StartChoiceClicked returns while it is set.
 */
#include "app/options/OptionDialog.h"

#include "app/WindowServices.h"
#include "lang/Texts.h"

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace ConfigCells;

// Names the widget and returns the same pointer, so creating and naming fit in one expression.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A note under a check box, indented to its text and in a softer colour.
QLabel* Note(QWidget* parent, const char* name, const QString& text)
{
    auto* note = Named(new QLabel(text, parent), name);
    note->setWordWrap(true);
    // The 22 pixel left margin is the same indent used for the default picture row and the wheel
    // row.
    note->setContentsMargins(22, 0, 0, 0);
    note->setForegroundRole(QPalette::PlaceholderText);
    return note;
}

// Gives the three built pages the same margins and spacing.
QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    return layout;
}

// Wheel modes of the settings: 0 automatic, 1 scroll, 2 zoom.
enum { kWheelAutomatic = 0, kWheelScrolls = 1, kWheelZooms = 2 };

} // namespace

// picture is kept only as the starting place for SelectDefaultPicture. capturePage is placed as
// the third tab, and addTab reparents it to the tab widget.
TfrmOption::TfrmOption(const QString& picture, QWidget* capturePage, QWidget* parent)
    : QDialog(parent), FPicture(picture)
{
    setObjectName(QStringLiteral("TfrmOption"));
    setWindowTitle(LangText(Txt::OptionsTitle));
    // Removes the context help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QFont font = QApplication::font();
    font.setPointSize(9);
    setFont(font);
    setFixedSize(508, 384);

    // Must exist before the Build calls, because each built page takes pgOptions as its parent.
    pgOptions = Named(new QTabWidget(this), "pgOptions");
    tabStart = BuildStartPage();
    tabGeneral = BuildGeneralPage();
    tabCapture = capturePage;
    tabOther = BuildOtherPage();
    pgOptions->addTab(tabStart, LangText(Txt::OptionPageStart));
    pgOptions->addTab(tabGeneral, LangText(Txt::OptionPageBasic));
    pgOptions->addTab(tabCapture, LangText(Txt::OptionPageCapture));
    pgOptions->addTab(tabOther, LangText(Txt::OptionPageAdvanced));
    pgOptions->setCurrentIndex(0);

    // There is only an OK button. Closing with Escape or from the title bar rejects instead, which
    // also passes through done and still writes the settings.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setText(LangText(Txt::Ok));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgOptions, 1);
    layout->addWidget(buttons);

    // Runs last, since it fills controls on every built page.
    ShowSettings();
}

QWidget* TfrmOption::BuildStartPage()
{
    auto* page = Named(new QWidget(pgOptions), "tabStart");
    lblSoftwareStarting =
        Named(new QLabel(LangText(Txt::OptionAtStart), page), "lblSoftwareStarting");
    rdoCreateNewImage =
        Named(new QRadioButton(LangText(Txt::OptionStartBlank), page), "rdoCreateNewImage");
    rdoOpenLastImage =
        Named(new QRadioButton(LangText(Txt::OptionStartLast), page), "rdoOpenLastImage");
    rdoOpenDefaultImage =
        Named(new QRadioButton(LangText(Txt::OptionStartDefault), page), "rdoOpenDefaultImage");
    lblDefaultImage = Named(new QLabel(LangText(Txt::OptionPicturePath), page), "lblDefaultImage");
    editDefaultImagePath = Named(new QLineEdit(page), "editDefaultImagePath");
    // Read-only, so the path changes only through the "..." button.
    editDefaultImagePath->setReadOnly(true);
    btnSelectDefaultImage = Named(new QToolButton(page), "btnSelectDefaultImage");
    btnSelectDefaultImage->setText(QStringLiteral("..."));
    // Only user clicks emit clicked; the setChecked calls in ShowSettings do not reach
    // StartChoiceClicked.
    for (QRadioButton* choice : {rdoCreateNewImage, rdoOpenLastImage, rdoOpenDefaultImage})
        connect(choice, &QRadioButton::clicked, this, [this] { StartChoiceClicked(); });
    connect(btnSelectDefaultImage, &QToolButton::clicked, this, [this] { SelectDefaultPicture(); });

    auto* layout = PageLayout(page);
    layout->addWidget(lblSoftwareStarting);
    for (QRadioButton* choice : {rdoCreateNewImage, rdoOpenLastImage, rdoOpenDefaultImage})
        layout->addWidget(choice);
    // Indents the path row under the default picture choice.
    auto* path = new QHBoxLayout;
    path->setContentsMargins(22, 0, 0, 0);
    path->addWidget(lblDefaultImage);
    path->addWidget(editDefaultImagePath, 1);
    path->addWidget(btnSelectDefaultImage);
    layout->addLayout(path);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmOption::BuildGeneralPage()
{
    auto* page = Named(new QWidget(pgOptions), "tabGeneral");
    lblScrollingMouse =
        Named(new QLabel(LangText(Txt::OptionMouseWheel), page), "lblScrollingMouse");
    rdoScrollingImage =
        Named(new QRadioButton(LangText(Txt::OptionWheelScrolls), page), "rdoScrollingImage");
    rdoScalingImage =
        Named(new QRadioButton(LangText(Txt::OptionWheelZooms), page), "rdoScalingImage");
    rdoAutoSelect = Named(new QRadioButton(LangText(Txt::OptionAutomatic), page), "rdoAutoSelect");
    chkAutoFitWindow =
        Named(new QCheckBox(LangText(Txt::OptionFitOnOpen), page), "chkAutoFitWindow");
    chkNotUseJpgOption =
        Named(new QCheckBox(LangText(Txt::OptionShowJpegOptions), page), "chkNotUseJpgOption");
    lblNotUseJpgOption = Note(page, "lblNotUseJpgOption", LangText(Txt::OptionSameQualityNote));
    chkAutoHideRightPanel =
        Named(new QCheckBox(LangText(Txt::OptionHideRightPanel), page), "chkAutoHideRightPanel");
    chkShowColorValueInStatusBar =
        Named(new QCheckBox(LangText(Txt::OptionShowPointerColour), page),
              "chkShowColorValueInStatusBar");

    auto* layout = PageLayout(page);
    layout->addWidget(lblScrollingMouse);
    auto* wheel = new QHBoxLayout;
    wheel->setContentsMargins(22, 0, 0, 0);
    // The three wheel choices are one group, apart from the start page's.
    auto* wheelGroup = new QButtonGroup(page);
    for (QRadioButton* choice : {rdoScrollingImage, rdoScalingImage, rdoAutoSelect}) {
        wheelGroup->addButton(choice);
        wheel->addWidget(choice);
    }
    wheel->addStretch(1);
    layout->addLayout(wheel);
    layout->addSpacing(6);
    layout->addWidget(chkAutoFitWindow);
    layout->addWidget(chkNotUseJpgOption);
    layout->addWidget(lblNotUseJpgOption);
    layout->addWidget(chkAutoHideRightPanel);
    layout->addWidget(chkShowColorValueInStatusBar);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmOption::BuildOtherPage()
{
    auto* page = Named(new QWidget(pgOptions), "tabOther");
    chkNotSaveDataFile =
        Named(new QCheckBox(LangText(Txt::OptionNoSidecar), page), "chkNotSaveDataFile");
    lblNotSaveDataFile = Note(page, "lblNotSaveDataFile", LangText(Txt::OptionNoSidecarNote));
    auto* layout = PageLayout(page);
    layout->addWidget(chkNotSaveDataFile);
    layout->addWidget(lblNotSaveDataFile);
    layout->addStretch(1);
    return page;
}

void TfrmOption::ShowSettings()
{
    FPending = true;
    editDefaultImagePath->setText(ConfigText(DefaultPicture));
    // OpenDefaultPicture wins when both cells are set; when neither is set, a blank picture is
    // chosen.
    QRadioButton* start = ConfigBool(OpenDefaultPicture) ? rdoOpenDefaultImage
                          : ConfigBool(OpenLastPicture)  ? rdoOpenLastImage
                                                         : rdoCreateNewImage;
    start->setChecked(true);
    // Focus starts on the checked start choice.
    start->setFocus();
    // The path and its button are usable only for the default picture choice; StartChoiceClicked
    // keeps this rule on later clicks.
    editDefaultImagePath->setEnabled(start == rdoOpenDefaultImage);
    btnSelectDefaultImage->setEnabled(start == rdoOpenDefaultImage);
    // Any value other than 1 or 2 shows automatic, which matches how WriteSettings writes
    // automatic back as 0.
    switch (ConfigInt(WheelMode)) {
    case kWheelScrolls:
        rdoScrollingImage->setChecked(true);
        break;
    case kWheelZooms:
        rdoScalingImage->setChecked(true);
        break;
    default:
        rdoAutoSelect->setChecked(true);
    }
    // The box is inverted: checked means the JPEG options are shown, while the cell stores whether
    // they are hidden.
    chkNotUseJpgOption->setChecked(!ConfigBool(HideJpegOptions));
    chkNotSaveDataFile->setChecked(ConfigBool(NoSidecar));
    chkAutoFitWindow->setChecked(ConfigBool(FitLargePictures));
    chkAutoHideRightPanel->setChecked(ConfigBool(HideRightPanel));
    chkShowColorValueInStatusBar->setChecked(ConfigBool(ShowColorReadout));
    FPending = false;
}

void TfrmOption::StartChoiceClicked()
{
    if (FPending) return;
    // Both cells are written from the current buttons at every click. For example, clicking the
    // blank picture choice writes false to both, and ShowSettings then reads that back as blank.
    const bool defaultPicture = rdoOpenDefaultImage->isChecked();
    SetConfigBool(OpenDefaultPicture, defaultPicture);
    SetConfigBool(OpenLastPicture, rdoOpenLastImage->isChecked());
    editDefaultImagePath->setEnabled(defaultPicture);
    btnSelectDefaultImage->setEnabled(defaultPicture);
}

void TfrmOption::SelectDefaultPicture()
{
    const QString current = ConfigText(DefaultPicture);
    // The file dialog starts at the configured picture or, when none is set, at the open
    // document's file.
    const QString chosen = ChoosePictureFile(this, current.isEmpty() ? FPicture : current);
    // An empty answer, as from cancelling, leaves both the field and the cell unchanged.
    if (chosen.isEmpty()) return;
    editDefaultImagePath->setText(chosen);
    SetConfigText(DefaultPicture, chosen);
}

void TfrmOption::WriteSettings()
{
    // Zoom is tested before scroll; with neither checked, 0 (automatic) is written.
    const int wheel = rdoScalingImage->isChecked()     ? kWheelZooms
                      : rdoScrollingImage->isChecked() ? kWheelScrolls
                                                       : kWheelAutomatic;
    // The mode is stored as text through SetConfigText, and ShowSettings reads it back with
    // ConfigInt.
    SetConfigText(WheelMode, QString::number(wheel));
    SetConfigBool(HideJpegOptions, !chkNotUseJpgOption->isChecked());
    SetConfigBool(NoSidecar, chkNotSaveDataFile->isChecked());
    SetConfigBool(FitLargePictures, chkAutoFitWindow->isChecked());
    SetConfigBool(HideRightPanel, chkAutoHideRightPanel->isChecked());
    SetConfigBool(ShowColorReadout, chkShowColorValueInStatusBar->isChecked());
}

void TfrmOption::done(int result)
{
    // The settings are written before the base class ends the dialog, so they are stored by the
    // time exec returns or finished is emitted, whatever the result.
    WriteSettings();
    QDialog::done(result);
}
