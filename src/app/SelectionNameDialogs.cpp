/*
 * Builds the save and load dialogs for a named selection around a single combo box. Saving makes
 * the box editable and starts it empty; loading lists only the stored names. OK stays disabled
 * while the trimmed text is empty. AskSelectionName uses a hook when one is set.
 */
#include "app/SelectionNameDialogs.h"

#include "app/WindowServices.h"
#include "dialogs/OkCancelButtons.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

TSelectionNameDialog::TSelectionNameDialog(bool saving, const QStringList& names, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(saving ? QStringLiteral("frmSaveSelection") : QStringLiteral("frmLoadSelection"));
    setWindowTitle(LangText(saving ? Txt::SaveSelectionTitle : Txt::LoadSelectionTitle));
    auto* layout = new QVBoxLayout(this);
    cbName = new QComboBox(this);
    cbName->setObjectName(QStringLiteral("cbName"));
    // Only the save dialog takes a new name; loading must choose a listed one.
    cbName->setEditable(saving);
    cbName->addItems(names);
    cbName->setMinimumWidth(220);
    // Starts blank, so OK is disabled until something is typed.
    if (saving) cbName->setCurrentText(QString());
    layout->addWidget(cbName);
    QDialogButtonBox* buttons = OkCancelButtons(*this);
    FOk = buttons->button(QDialogButtonBox::Ok);
    FOk->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(buttons);
    // A blank name cannot be stored: OK waits for a name.
    const auto refresh = [this] { FOk->setEnabled(!Name().isEmpty()); };
    connect(cbName, &QComboBox::currentTextChanged, this, refresh);
    refresh();
}

QString TSelectionNameDialog::Name() const { return cbName->currentText().trimmed(); }

QString AskSelectionName(QWidget* parent, bool saving, const QStringList& names)
{
    // When a hook is set, it answers in place of the dialog.
    if (DialogHooks().SelectionName) return DialogHooks().SelectionName(parent, saving, names);
    TSelectionNameDialog dialog(saving, names, parent);
    // Cancel gives an empty name, the same as no choice.
    return dialog.exec() == QDialog::Accepted ? dialog.Name() : QString();
}
