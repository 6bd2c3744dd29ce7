#pragma once
// The seam between the hot key table and the desktop session: a key with modifiers is taken
// for the whole desktop under an identifier, and each press of it is reported with that
// identifier. Keys are the upper-case letters A-Z and the digits 0-9 (their character codes).
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Modifier flags as the hot key table stores them.
enum THotkeyModifier : int { hmAlt = 1, hmCtrl = 2, hmShift = 4 };

enum class THotkeyResult {
    Grabbed,    // the key is ours until released
    Taken,      // another program holds the key (the server refused)
    Unavailable // the session lets no program take keys (no backend, Wayland without portal)
};

class THotkeyBackend : public QObject {
public:
    // A short name of the mechanism, for messages ("X11", "portal", "none").
    virtual QString Name() const = 0;
    // False where the session lets no program take keys: every grab is unavailable there.
    virtual bool TakesKeys() const { return true; }
    // Takes key with modifiers under id (at least 1). A second grab under the same id releases
    // the first.
    virtual THotkeyResult Grab(int id, int modifiers, int key) = 0;
    // Releases the key of id; nothing when id holds none.
    virtual void Release(int id) = 0;

    // Fired on the window thread for each press of a key held by this backend.
    std::function<void(int id)> OnPressed;
};

// A session where no key can be taken: every grab is unavailable.
class TNoHotkeys : public THotkeyBackend {
public:
    QString Name() const override { return QStringLiteral("none"); }
    bool TakesKeys() const override { return false; }
    THotkeyResult Grab(int, int, int) override { return THotkeyResult::Unavailable; }
    void Release(int) override {}
};

// True for the keys a hot key may use: "A".."Z" and "0".."9".
constexpr bool IsHotkeyKey(int key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}
