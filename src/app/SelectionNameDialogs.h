#pragma once
// The two small dialogs that name a stored selection: saving offers the stored names in an
// editable box (OK only once the name is not blank), loading lets one of them be chosen.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

class TSelectionNameDialog : public QDialog {
    Q_OBJECT
public:
    // saving: a name may be typed; otherwise one of the names is chosen, the first at start.
    TSelectionNameDialog(bool saving, const QStringList& names, QWidget* parent = nullptr);
    // The name typed or chosen, trimmed.
    QString Name() const;
    QComboBox* NameBox() const { return cbName; }
    QPushButton* OkButton() const { return FOk; }

private:
    QComboBox* cbName = nullptr;
    QPushButton* FOk = nullptr;
};

// Asks for the name of a selection to save or load; empty when cancelled.
QString AskSelectionName(QWidget* parent, bool saving, const QStringList& names);
