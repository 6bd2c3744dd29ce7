#include "capture/X11Hotkeys.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> TReply<T> Own(T* reply) { return TReply<T>(reply, &std::free); }

constexpr uint32_t kNumLockSym = 0xff7f;
// The modifiers a hot key may name; others (Lock, NumLock, mode switches) never count.
constexpr uint16_t kNamedMods = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

uint16_t XMaskOf(int modifiers)
{
    uint16_t mask = 0;
    if (modifiers & hmShift) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & hmCtrl) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & hmAlt) mask |= XCB_MOD_MASK_1;
    return mask;
}

} // namespace

TX11Hotkeys::TX11Hotkeys()
{
    int screenNumber = 0;
    FConn = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(FConn)) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConn));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) return;
    FRoot = it.data->root;
    ReadModifierMapping();
    FNotifier = new QSocketNotifier(xcb_get_file_descriptor(FConn), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { ReadEvents(); });
}

TX11Hotkeys::~TX11Hotkeys()
{
    delete FNotifier;
    if (Connected())
        for (const TGrab& grab : std::as_const(FGrabs))
            ReleaseVariants(grab);
    xcb_disconnect(FConn);
}

THotkeyResult TX11Hotkeys::Grab(int id, int modifiers, int key)
{
    Release(id);
    if (!Connected() || !IsHotkeyKey(key)) return THotkeyResult::Unavailable;
    TGrab grab{modifiers, key, 0, XMaskOf(modifiers)};
    // The server lets a client grab its own key twice; one key starts one capture.
    for (const TGrab& held : std::as_const(FGrabs))
        if (held.Key == key && held.Mask == grab.Mask) return THotkeyResult::Taken;
    if (!GrabVariants(grab)) return THotkeyResult::Taken;
    FGrabs.insert(id, grab);
    // Replies waited for above may have brought events along: the socket will not say so.
    ReadEvents();
    return THotkeyResult::Grabbed;
}

void TX11Hotkeys::Release(int id)
{
    const auto at = FGrabs.find(id);
    if (at == FGrabs.end()) return;
    ReleaseVariants(*at);
    FGrabs.erase(at);
    xcb_flush(FConn);
}

bool TX11Hotkeys::GrabVariants(TGrab& grab)
{
    grab.Code = KeyCodeOf(grab.Key);
    if (grab.Code == 0) return false;
    const std::array<uint16_t, 4> variants = {0, XCB_MOD_MASK_LOCK, FNumLockMask,
                                              uint16_t(XCB_MOD_MASK_LOCK | FNumLockMask)};
    std::array<xcb_void_cookie_t, 4> cookies{};
    const int count = FNumLockMask ? 4 : 2;
    for (int i = 0; i < count; ++i)
        cookies[i] = xcb_grab_key_checked(FConn, 1, FRoot, uint16_t(grab.Mask | variants[i]),
                                          grab.Code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // The server answers BadAccess when another program holds a variant.
    bool refused = false;
    for (int i = 0; i < count; ++i)
        if (Own(xcb_request_check(FConn, cookies[i]))) refused = true;
    // A refusal of any variant leaves none: half a hot key would work only with NumLock on.
    if (refused) ReleaseVariants(grab);
    return !refused;
}

void TX11Hotkeys::ReleaseVariants(const TGrab& grab)
{
    if (grab.Code == 0) return;
    const std::array<uint16_t, 4> variants = {0, XCB_MOD_MASK_LOCK, FNumLockMask,
                                              uint16_t(XCB_MOD_MASK_LOCK | FNumLockMask)};
    // Ungrabbing a variant another client holds does nothing to that client's grab.
    for (int i = 0; i < (FNumLockMask ? 4 : 2); ++i)
        xcb_ungrab_key(FConn, grab.Code, FRoot, uint16_t(grab.Mask | variants[i]));
}

uint8_t TX11Hotkeys::KeyCodeOf(int key)
{
    const xcb_setup_t* setup = xcb_get_setup(FConn);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    auto reply = Own(xcb_get_keyboard_mapping_reply(
        FConn, xcb_get_keyboard_mapping(FConn, uint8_t(first), uint8_t(count)), nullptr));
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int per = reply->keysyms_per_keycode;
    // Letters are found by their lower-case symbol, the one the plain key gives.
    const uint32_t wanted = key >= 'A' && key <= 'Z' ? uint32_t(key - 'A' + 'a') : uint32_t(key);
    // The first column first: a symbol reached only with Shift or a mode switch is a poorer
    // match than a key that gives it plainly.
    for (int column = 0; column < per; ++column)
        for (int code = 0; code < count; ++code)
            if (syms[code * per + column] == wanted) return uint8_t(first + code);
    return 0;
}

void TX11Hotkeys::ReadModifierMapping()
{
    FNumLockMask = 0;
    auto mods =
        Own(xcb_get_modifier_mapping_reply(FConn, xcb_get_modifier_mapping(FConn), nullptr));
    if (!mods) return;
    const xcb_setup_t* setup = xcb_get_setup(FConn);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    auto map = Own(xcb_get_keyboard_mapping_reply(
        FConn, xcb_get_keyboard_mapping(FConn, uint8_t(first), uint8_t(count)), nullptr));
    if (!map) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mods.get());
    const int perModifier = mods->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int k = 0; k < perModifier; ++k) {
            const int code = codes[modifier * perModifier + k] - first;
            if (code < 0 || code >= count) continue;
            for (int column = 0; column < per; ++column)
                if (syms[code * per + column] == kNumLockSym)
                    FNumLockMask = uint16_t(1u << modifier);
        }
}

void TX11Hotkeys::RegrabAll()
{
    for (const TGrab& grab : std::as_const(FGrabs))
        ReleaseVariants(grab);
    ReadModifierMapping();
    // A key that moved under another program's grab is lost; the others follow their key.
    for (auto at = FGrabs.begin(); at != FGrabs.end();)
        if (GrabVariants(*at))
            ++at;
        else
            at = FGrabs.erase(at);
    xcb_flush(FConn);
}

void TX11Hotkeys::ReadEvents()
{
    if (!Connected()) return;
    bool remap = false;
    QList<int> pressed;
    while (auto event = Own(xcb_poll_for_event(FConn))) {
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_MAPPING_NOTIFY) {
            const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event.get());
            remap = remap || mapping->request != XCB_MAPPING_POINTER;
            continue;
        }
        if (type != XCB_KEY_PRESS) continue;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        const uint16_t state = key->state & kNamedMods;
        for (auto at = FGrabs.cbegin(); at != FGrabs.cend(); ++at)
            if (at->Code == key->detail && at->Mask == state) pressed.append(at.key());
    }
    if (remap) RegrabAll();
    // Reported after reading, so a handler that runs a capture finds the queue empty.
    for (int id : pressed)
        if (OnPressed) OnPressed(id);
}
