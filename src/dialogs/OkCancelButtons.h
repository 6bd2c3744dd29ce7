#pragma once
// The OK and Cancel buttons of a dialog.
class QDialog;
class QDialogButtonBox;

// OK (btnOk) and Cancel (btnCancel) in the language's words, accepting and rejecting dialog
// (through its own accept and reject).
QDialogButtonBox* OkCancelButtons(QDialog& dialog);
