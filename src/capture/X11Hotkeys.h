#pragma once
// Hot keys of an X11 session on a connection of our own: each key is grabbed on the root
// window with its modifiers and with each state of Lock and NumLock, so the key works whatever
// those two are; the server's BadAccess means another program holds it. Presses are read from
// the connection as the event loop runs; a keyboard mapping change grabs everything again.
#include "capture/HotkeyBackend.h"

#include <QMap>

#include <cstdint>

struct xcb_connection_t;
class QSocketNotifier;

class TX11Hotkeys : public THotkeyBackend {
public:
    TX11Hotkeys();
    ~TX11Hotkeys() override;

    // The server could be reached.
    bool Connected() const { return FRoot != 0; }

    QString Name() const override { return QStringLiteral("X11"); }
    THotkeyResult Grab(int id, int modifiers, int key) override;
    void Release(int id) override;

    // Reads what the server sent (presses, mapping changes); the event loop calls it when the
    // connection has data, tests may call it directly.
    void ReadEvents();

private:
    struct TGrab {
        int Modifiers = 0; // THotkeyModifier flags
        int Key = 0;
        uint8_t Code = 0;  // the key code as grabbed
        uint16_t Mask = 0; // the X modifier mask as grabbed (without Lock and NumLock)
    };
    // Grabs the key's variants; false with every variant released when the server refused one.
    bool GrabVariants(TGrab& grab);
    void ReleaseVariants(const TGrab& grab);
    // The key code of a letter or digit, and NumLock's modifier bit, from the current mapping.
    uint8_t KeyCodeOf(int key);
    void ReadModifierMapping();
    void RegrabAll();

    xcb_connection_t* FConn = nullptr;
    uint32_t FRoot = 0;
    uint16_t FNumLockMask = 0;
    QMap<int, TGrab> FGrabs;
    QSocketNotifier* FNotifier = nullptr;
};
