#pragma once
// Runs the modal dialogs. Tests replace the hook to fill a dialog's controls and answer it
// without an event loop of its own.
#include <functional>

class QDialog;

using TDialogExec = std::function<int(QDialog& dialog)>;

// Empty: dialogs run as usual (QDialog::exec).
TDialogExec& DialogExecHook();

// QDialog::Accepted or QDialog::Rejected.
int ExecDialog(QDialog& dialog);
