/*
 * Runs a modal dialog through the installed hook when one is set, otherwise through QDialog::exec.
 */
#include "dialogs/DialogExec.h"

#include <QDialog>

TDialogExec& DialogExecHook()
{
    static TDialogExec hook;
    return hook;
}

int ExecDialog(QDialog& dialog)
{
    if (const TDialogExec& hook = DialogExecHook()) return hook(dialog);
    return dialog.exec();
}
