#pragma once
// A real X server for the tests that need one (Xvfb, started by CTest through tests/support/with-xvfb.sh): a
// window manager (openbox) started by the test and ended by its process id, and a connection
// of the test's own that makes windows of other "programs" (menus, managed windows, a dock)
// and sends real input through XTEST.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

// Polls cond every 20 ms for up to timeoutMs, without an event loop.
inline bool PollFor(const std::function<bool()>& cond, int timeoutMs = 5000)
{
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return cond();
}

class TTestDisplay {
public:
    TTestDisplay() : FConn(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(FConn)) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(FConn)).data;
        FRoot = screen->root;
        FVisual = screen->root_visual;
        FDepth = screen->root_depth;
        FSize = {screen->width_in_pixels, screen->height_in_pixels};
    }
    ~TTestDisplay()
    {
        for (xcb_window_t window : FWindows)
            xcb_destroy_window(FConn, window);
        Sync();
        xcb_disconnect(FConn);
    }
    bool Open() const { return FRoot != XCB_NONE; }
    xcb_window_t Root() const { return FRoot; }
    int Width() const { return FSize[0]; }
    int Height() const { return FSize[1]; }

    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            FConn, xcb_intern_atom(FConn, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }
    std::vector<uint32_t> Property(xcb_window_t window, const char* name)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            FConn,
            xcb_get_property(FConn, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
            nullptr);
        std::vector<uint32_t> values;
        if (reply && reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        free(reply);
        return values;
    }
    void SetCardinals(xcb_window_t window, const char* name, xcb_atom_t type,
                      const std::vector<uint32_t>& values)
    {
        xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, window, Atom(name), type, 32,
                            uint32_t(values.size()), values.data());
    }

    // A window filled with background (0xRRGGBB); unmanaged (a menu) when overrideRedirect.
    // typeName, when given, is its _NET_WM_WINDOW_TYPE. Not yet mapped.
    xcb_window_t Create(int x, int y, int w, int h, uint32_t background, bool overrideRedirect,
                        const char* typeName = nullptr)
    {
        const xcb_window_t window = xcb_generate_id(FConn);
        const uint32_t values[] = {background, overrideRedirect ? 1u : 0u};
        xcb_create_window(FConn, XCB_COPY_FROM_PARENT, window, FRoot, int16_t(x), int16_t(y),
                          uint16_t(w), uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, FVisual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        if (typeName) SetCardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM, {Atom(typeName)});
        // Where the program asks to be placed (WM_NORMAL_HINTS with the position flag).
        uint32_t hints[18] = {};
        hints[0] = 4 /* PPosition */ | 8 /* PSize */;
        hints[1] = uint32_t(x);
        hints[2] = uint32_t(y);
        hints[3] = uint32_t(w);
        hints[4] = uint32_t(h);
        xcb_change_property(FConn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                            XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
        FWindows.push_back(window);
        return window;
    }
    void Map(xcb_window_t window)
    {
        xcb_map_window(FConn, window);
        Sync();
    }
    // Maps a managed window and asks the window manager to activate it, as a pager would (a
    // new window alone may be kept from the focus by the manager's focus-stealing rules).
    void MapActive(xcb_window_t window)
    {
        Map(window);
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // from a pager
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(FConn, 0, FRoot,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        Sync();
    }
    // Puts the window on top of its siblings.
    void Raise(xcb_window_t window)
    {
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(FConn, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        Sync();
    }
    void Destroy(xcb_window_t window)
    {
        xcb_destroy_window(FConn, window);
        std::erase(FWindows, window);
        Sync();
    }
    // 32-bit pixels (0x00RRGGBB) put into a mapped window at (0, 0).
    void Put(xcb_window_t window, int w, int h, const std::vector<uint32_t>& pixels)
    {
        const xcb_gcontext_t gc = xcb_generate_id(FConn);
        xcb_create_gc(FConn, gc, window, 0, nullptr);
        xcb_put_image(FConn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, uint16_t(w), uint16_t(h), 0, 0,
                      0, FDepth, uint32_t(pixels.size() * 4),
                      reinterpret_cast<const uint8_t*>(pixels.data()));
        xcb_free_gc(FConn, gc);
        Sync();
    }
    // The window's outer frame as the manager drew it (the client's parent), on the desktop.
    std::array<int, 4> ManagerFrame(xcb_window_t client)
    {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(FConn, xcb_query_tree(FConn, client), nullptr);
        const xcb_window_t parent = tree ? tree->parent : FRoot;
        free(tree);
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(FConn, xcb_get_geometry(FConn, parent), nullptr);
        std::array<int, 4> frame = {g->x, g->y, g->width + 2 * g->border_width,
                                    g->height + 2 * g->border_width};
        free(g);
        return frame;
    }
    // Owns the compositing-manager selection, as a running compositor does, until the window
    // it returns is destroyed.
    xcb_window_t ClaimCompositor()
    {
        const xcb_window_t owner = Create(0, 0, 1, 1, 0, true);
        xcb_set_selection_owner(FConn, owner, Atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
        Sync();
        return owner;
    }
    // Makes window the owner of a selection (a tray, a compositor); false when it is not.
    bool Own(const char* selection, xcb_window_t window)
    {
        const xcb_atom_t atom = Atom(selection);
        xcb_set_selection_owner(FConn, window, atom, XCB_CURRENT_TIME);
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(FConn, xcb_get_selection_owner(FConn, atom), nullptr);
        const bool owned = reply && reply->owner == window;
        free(reply);
        return owned;
    }
    // Whether a client message of that type (and first value, when given) came to a window of
    // this connection within timeoutMs; other events are dropped.
    bool ReceivedClientMessage(const char* type, std::optional<uint32_t> first, int timeoutMs)
    {
        const xcb_atom_t atom = Atom(type);
        return PollFor(
            [&] {
                bool seen = false;
                while (xcb_generic_event_t* event = xcb_poll_for_event(FConn)) {
                    if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                        const auto* message =
                            reinterpret_cast<const xcb_client_message_event_t*>(event);
                        seen = seen || (message->type == atom &&
                                        (!first || message->data.data32[1] == *first));
                    }
                    free(event);
                }
                return seen;
            },
            timeoutMs);
    }
    // The window manager's close button on a window (WM_DELETE_WINDOW).
    void AskToClose(xcb_window_t window)
    {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = Atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(FConn, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        Sync();
    }
    // The managed windows whose owner is that process.
    int WindowsOf(long long pid)
    {
        const xcb_atom_t pidAtom = Atom("_NET_WM_PID");
        int count = 0;
        for (uint32_t window : Property(FRoot, "_NET_CLIENT_LIST")) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                FConn, xcb_get_property(FConn, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
                nullptr);
            if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
                count += *static_cast<const uint32_t*>(xcb_get_property_value(reply)) == pid;
            free(reply);
        }
        return count;
    }

    // Real input through XTEST: the pointer moved, a button or key pressed or let go, a key
    // typed (press and release), a left click.
    void MoveTo(int x, int y)
    {
        xcb_test_fake_input(FConn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, FRoot, int16_t(x),
                            int16_t(y), 0);
        Sync();
    }
    void Button(int button, bool down)
    {
        xcb_test_fake_input(FConn, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, uint8_t(button),
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync();
    }
    void Key(uint32_t keysym, bool down)
    {
        xcb_test_fake_input(FConn, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, KeyCode(keysym),
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync();
    }
    void Key(uint32_t keysym)
    {
        const uint8_t code = KeyCode(keysym);
        xcb_test_fake_input(FConn, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(FConn, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync();
    }
    void Click(int x, int y)
    {
        xcb_test_fake_input(FConn, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, FRoot, int16_t(x),
                            int16_t(y), 0);
        xcb_test_fake_input(FConn, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(FConn, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        Sync();
    }
    // The window that has the keyboard focus.
    xcb_window_t Focus()
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
        free(reply);
        return focus;
    }
    // A round trip: the server has taken every request before it answers.
    void Sync() { free(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr)); }

private:
    uint8_t KeyCode(uint32_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(FConn);
        const int first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            FConn, xcb_get_keyboard_mapping(FConn, uint8_t(first), uint8_t(count)), nullptr);
        uint8_t code = 0;
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            const int per = reply->keysyms_per_keycode;
            for (int i = 0; i < count * per && code == 0; ++i)
                if (syms[i] == keysym) code = uint8_t(first + i / per);
        }
        free(reply);
        return code;
    }

    xcb_connection_t* FConn;
    xcb_window_t FRoot = XCB_NONE;
    xcb_visualid_t FVisual = 0;
    uint8_t FDepth = 24;
    std::array<int, 2> FSize = {0, 0};
    std::vector<xcb_window_t> FWindows;
};

// The display's window manager, started before the tests and ended by its process id.
class TWindowManager {
public:
    TWindowManager()
    {
        TTestDisplay display;
        if (!display.Open()) return;
        FPid = fork();
        if (FPid == 0) {
            execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
            _exit(127);
        }
        FRunning =
            FPid > 0 &&
            PollFor(
                [&] {
                    return !display.Property(display.Root(), "_NET_SUPPORTING_WM_CHECK").empty();
                },
                10000);
    }
    ~TWindowManager()
    {
        if (FPid <= 0) return;
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
    }
    bool Running() const { return FRunning; }

private:
    pid_t FPid = -1;
    bool FRunning = false;
};
