#pragma once
// The capture page of the options: for each capture hot key a check box that switches it on
// or off and a field holding its key (a letter or digit after the fixed "Ctrl + Shift +").
// Changes take effect at once through the window's calls, which say when another program
// holds a key. A page of its own, so the options dialog and the tray's small dialog both host
// it.
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class THotkeyTable;

class TCapturePage : public QWidget {
public:
    // setEnabled and setKey are the window's SetHotkeyEnabled and SetHotkeyKey: they return
    // the row's state afterwards (switched on; the key was taken).
    TCapturePage(const THotkeyTable& hotkeys, std::function<bool(int row, bool on)> setEnabled,
                 std::function<bool(int row, QChar key)> setKey, QWidget* parent = nullptr);

    // The controls from the table (FormShow).
    void ShowHotkeys();

protected:
    // Every typed character goes to the key's row; the field shows only an accepted one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TRowControls {
        int Row = 0;
        QCheckBox* Check = nullptr;
        QLineEdit* Key = nullptr;
    };
    const THotkeyTable& FHotkeys;
    std::function<bool(int, bool)> FSetEnabled;
    std::function<bool(int, QChar)> FSetKey;
    QList<TRowControls> FRows;
    QLabel* lblHotkeysUnavailable = nullptr;
    bool FPending = false;
};
