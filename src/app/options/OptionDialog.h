#pragma once
// The options dialog: what opens at start, the mouse wheel, fitting on opening, the JPEG
// options window, the right panel, the colour readout, saving without the edit-data file, and
// the capture hot keys. It writes the settings itself: the start choice at each click, the
// rest when it closes, whichever way it is closed. The window applies what takes effect at
// once afterwards.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QRadioButton;
class QTabWidget;

class TfrmOption : public QDialog {
    Q_OBJECT
public:
    // picture: the open document's file, where choosing the default picture starts;
    // capturePage: the capture hot keys' page, which the dialog takes over.
    TfrmOption(const QString& picture, QWidget* capturePage, QWidget* parent = nullptr);

    void done(int result) override;

private:
    QWidget* BuildStartPage();
    QWidget* BuildGeneralPage();
    QWidget* BuildOtherPage();
    // Shows the settings in the controls (FPending set meanwhile).
    void ShowSettings();
    // The start choice, written at once.
    void StartChoiceClicked();
    void SelectDefaultPicture();
    // Everything but the start choice and the default picture, when the dialog closes.
    void WriteSettings();

    QString FPicture;
    bool FPending = false;
    QTabWidget* pgOptions = nullptr;
    QWidget* tabStart = nullptr;
    QWidget* tabGeneral = nullptr;
    QWidget* tabCapture = nullptr;
    QWidget* tabOther = nullptr;
    QLabel* lblSoftwareStarting = nullptr;
    QRadioButton* rdoCreateNewImage = nullptr;
    QRadioButton* rdoOpenLastImage = nullptr;
    QRadioButton* rdoOpenDefaultImage = nullptr;
    QLabel* lblDefaultImage = nullptr;
    QLineEdit* editDefaultImagePath = nullptr;
    QToolButton* btnSelectDefaultImage = nullptr;
    QLabel* lblScrollingMouse = nullptr;
    QRadioButton* rdoScrollingImage = nullptr;
    QRadioButton* rdoScalingImage = nullptr;
    QRadioButton* rdoAutoSelect = nullptr;
    QCheckBox* chkAutoFitWindow = nullptr;
    QCheckBox* chkNotUseJpgOption = nullptr;
    QLabel* lblNotUseJpgOption = nullptr;
    QCheckBox* chkAutoHideRightPanel = nullptr;
    QCheckBox* chkShowColorValueInStatusBar = nullptr;
    QCheckBox* chkNotSaveDataFile = nullptr;
    QLabel* lblNotSaveDataFile = nullptr;
};
