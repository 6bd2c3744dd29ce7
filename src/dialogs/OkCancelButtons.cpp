/*
 * Builds a dialog's OK/Cancel button box, owned by the dialog, with fixed object names and
 * captions in the current language. The caller places it in a layout.
 */
#include "dialogs/OkCancelButtons.h"

#include "appcore/LangText.h"
#include "lang/Texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* OkCancelButtons(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Ok)->setText(GetLangText(Txt::Ok));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(GetLangText(Txt::Cancel));
    // Connecting to the virtual accept means an overriding accept, such as the size and watermark
    // dialogs' checks, runs before the dialog closes.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}
