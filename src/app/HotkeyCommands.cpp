// The capture hot keys of the main window: the table and its grabs, presses turned into
// captures, and the options' changes with their messages.
#include "app/MainWindow.h"

#include "app/WindowServices.h"
#include "app/options/CapturePage.h"
#include "appcore/Globals.h"
#include "capture/HotkeyTable.h"
#include "datatable/DataTable.h"
#include "lang/Texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

void TfrmZorozOvarav::InitHotkeys(std::unique_ptr<THotkeyBackend> backend)
{
    // The grabs of an earlier backend go with it.
    FHotkeys.reset();
    FHotkeyBackend = std::move(backend);
    if (!FHotkeyBackend) FHotkeyBackend = std::make_unique<TNoHotkeys>();
    if (!FHotkeyDT) {
        FHotkeyDT = std::make_unique<TDataTable>();
        LoadDataTable(*FHotkeyDT, DataFileName(QStringLiteral("Hotkey.db")));
    }
    FHotkeys = std::make_unique<THotkeyTable>(*FHotkeyDT, *FHotkeyBackend);
    FHotkeyBackend->OnPressed = [this](int id) { OnHotkeyPressed(id); };
    FHotkeys->Init();
}

void TfrmZorozOvarav::FreeHotkeys()
{
    if (!FHotkeys) return;
    FHotkeys->ReleaseAll();
    SaveDataTable(*FHotkeyDT);
}

void TfrmZorozOvarav::OnHotkeyPressed(int id)
{
    const std::optional<TSnapMode> mode = HotkeyRowMode(FHotkeys->RowOfGrab(id));
    // Presses while a capture runs (the key held down repeats) or a question is open do
    // nothing.
    if (!mode || Busy()) return;
    const TSnapMode m = *mode;
    QMetaObject::invokeMethod(
        this, [this, m] { CaptureCommand(m); }, Qt::QueuedConnection);
}

bool TfrmZorozOvarav::SetHotkeyEnabled(int row, bool checked)
{
    const THotkeyResult result = FHotkeys->SetEnabled(row, checked);
    if (checked && result != THotkeyResult::Grabbed)
        ShowInfo(this, LangText(result == THotkeyResult::Taken ? Txt::HotkeyTakenEnable
                                                               : Txt::HotkeysUnavailable));
    SaveDataTable(*FHotkeyDT);
    return FHotkeys->Wanted(row);
}

bool TfrmZorozOvarav::SetHotkeyKey(int row, QChar character)
{
    using TKeyChange = THotkeyTable::TKeyChange;
    const TKeyChange change = FHotkeys->SetKey(row, character);
    if (change == TKeyChange::Taken) ShowInfo(this, LangText(Txt::HotkeyTakenKey));
    if (change == TKeyChange::Unavailable) ShowInfo(this, LangText(Txt::HotkeysUnavailable));
    if (change == TKeyChange::Accepted) SaveDataTable(*FHotkeyDT);
    return change == TKeyChange::Accepted;
}

TCapturePage* TfrmZorozOvarav::NewCapturePage()
{
    return new TCapturePage(
        *FHotkeys, [this](int row, bool on) { return SetHotkeyEnabled(row, on); },
        [this](int row, QChar c) { return SetHotkeyKey(row, c); });
}

void TfrmZorozOvarav::ShowHotkeyDialog()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgHotkeys"));
    dialog.setWindowTitle(LangText(Txt::HotkeyDialogTitle) + QStringLiteral(" - ") +
                          AppTitleText());
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(NewCapturePage());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Shown from the tray, the dialog brings no hidden main window along.
    dialog.exec();
}
