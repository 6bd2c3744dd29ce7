/*
 * Implements the desktop backend over an XCB connection. It provides screens and the work area
 * from Qt and root properties, grabs of the root window, the XFixes cursor image, pointer query
 * and warp, and stacking-ordered window and menu lists. Each query sends a request and takes its
 * reply through Own, so the reply is freed on every path. The constructor finds the root of the
 * display's default screen. The screen, grab, cursor, pointer, window and stacking calls return
 * empty answers when it was not found.
 */
#include "capture/X11Desktop.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// xcb replies are malloc'ed: one owner that frees them.
template <typename T> using TReply = std::unique_ptr<T, decltype(&std::free)>;
// A null reply stays null, so callers test the pointer before reading it.
template <typename T> TReply<T> Own(T* reply) { return TReply<T>(reply, &std::free); }

// The 32-bit values of a window property (any type).
std::vector<uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property)
{
    std::vector<uint32_t> values;
    if (property == XCB_ATOM_NONE) return values;
    // Asks for up to 4096 32-bit units. Values of another format give an empty list, and the byte
    // length divided by 4 gives the value count.
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr));
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return values;
}

// Straight alpha from XFixes' premultiplied ARGB.
TColor32 Unpremultiplied(uint32_t p)
{
    const unsigned a = p >> 24;
    // Zero alpha means a fully transparent pixel, so no division by zero occurs.
    if (a == 0) return 0;
    // Each channel is divided by alpha with rounding. With a = 128 and c = 64, (16320 + 64) / 128
    // gives 128.
    auto channel = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return Color32(channel((p >> 16) & 0xFF), channel((p >> 8) & 0xFF), channel(p & 0xFF), a);
}

} // namespace

TX11Desktop::TX11Desktop()
{
    FConn = xcb_connect(nullptr, &FScreenNumber);
    if (xcb_connection_has_error(FConn)) return;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConn));
    // The roots are walked up to the screen number that xcb_connect chose.
    for (int i = 0; i < FScreenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    // If no root is found, FRoot stays 0 and Connected reports false.
    if (it.rem) FRoot = it.data->root;
    // XFixes answers cursor requests only after the client said which version it speaks.
    free(xcb_xfixes_query_version_reply(FConn, xcb_xfixes_query_version(FConn, 4, 0), nullptr));
}

TX11Desktop::~TX11Desktop() { xcb_disconnect(FConn); }

bool TX11Desktop::Connected() const { return FRoot != 0; }

uint32_t TX11Desktop::Atom(const char* name)
{
    // Window lists ask for the same few atoms for every window: each answer costs a round
    // trip, so known ones are kept (an atom that does not exist yet may appear later).
    const auto known = FAtoms.constFind(QByteArray(name));
    if (known != FAtoms.constEnd()) return *known;
    // With only_if_exists set, an unknown name returns XCB_ATOM_NONE without creating it, which is
    // why such answers are not cached.
    auto reply = Own(xcb_intern_atom_reply(
        FConn, xcb_intern_atom(FConn, 1, uint16_t(strlen(name)), name), nullptr));
    const uint32_t atom = reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
    if (atom != XCB_ATOM_NONE) FAtoms.insert(QByteArray(name), atom);
    return atom;
}

QRect TX11Desktop::RootRect()
{
    auto geometry = Own(xcb_get_geometry_reply(FConn, xcb_get_geometry(FConn, FRoot), nullptr));
    return geometry ? QRect(0, 0, geometry->width, geometry->height) : QRect();
}

QList<TDesktopScreen> TX11Desktop::Screens()
{
    if (!Connected()) return {};
    // The work area the window manager leaves free of docks, for the current desktop.
    QRect work;
    const std::vector<uint32_t> areas = Cardinals(FConn, FRoot, Atom("_NET_WORKAREA"));
    const std::vector<uint32_t> current = Cardinals(FConn, FRoot, Atom("_NET_CURRENT_DESKTOP"));
    // _NET_WORKAREA holds x, y, width and height for each virtual desktop, so desktop 2 reads
    // values 8 to 11. A short list leaves work empty.
    const std::size_t index = current.empty() ? 0 : current[0];
    if (areas.size() >= 4 * (index + 1))
        work = QRect(int(areas[4 * index]), int(areas[4 * index + 1]), int(areas[4 * index + 2]),
                     int(areas[4 * index + 3]));

    QList<TDesktopScreen> screens;
    auto add = [&](const QRect& native, qreal ratio) {
        // The work area is clipped to each screen. A screen that shares nothing with it keeps its
        // whole native rectangle.
        const QRect free = work.isEmpty() ? native : (work & native);
        screens.append(TDesktopScreen{native, ratio, free.isEmpty() ? native : free});
    };
    // Qt's screens carry the pixel ratio; a screen's logical position is its native one.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        for (QScreen* screen : QGuiApplication::screens()) {
            const qreal ratio = screen->devicePixelRatio();
            const QRect g = screen->geometry();
            // Geometry (1920, 0, 1280 × 720) at ratio 1.5 becomes a native rectangle of 1920 ×
            // 1080 at (1920, 0).
            add(QRect(g.topLeft(), (QSizeF(g.size()) * ratio).toSize()), ratio);
        }
    }
    if (screens.isEmpty()) add(RootRect(), 1.0);
    return screens;
}

TBitmap32 TX11Desktop::Grab(const QRect& rect)
{
    if (!Connected() || rect.isEmpty()) return {};
    // The bitmap starts black, so any part of rect outside the root stays black.
    TBitmap32 bitmap(rect.width(), rect.height(), clBlack32);
    const QRect part = rect & RootRect();
    if (part.isEmpty()) return bitmap;
    auto image = Own(xcb_get_image_reply(
        FConn,
        xcb_get_image(FConn, XCB_IMAGE_FORMAT_Z_PIXMAP, FRoot, int16_t(part.x()), int16_t(part.y()),
                      uint16_t(part.width()), uint16_t(part.height()), ~0u),
        nullptr));
    if (!image) return {};
    // Depth 24 and 32 keep one pixel in 32 bits, rows without padding: BGRX in memory, the
    // layout of 0xAARRGGBB on a little-endian machine with the alpha byte unset.
    const int length = xcb_get_image_data_length(image.get());
    // Any other depth, or a reply shorter than one 32-bit pixel per grabbed pixel, gives an empty
    // picture.
    if ((image->depth != 24 && image->depth != 32) ||
        qint64(length) < qint64(part.width()) * part.height() * 4)
        return {};
    const auto* data = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
    for (int y = 0; y < part.height(); ++y) {
        const uint32_t* from = data + std::size_t(y) * std::size_t(part.width());
        TColor32* to = bitmap.ScanLine(part.y() - rect.y() + y) + (part.x() - rect.x());
        for (int x = 0; x < part.width(); ++x)
            to[x] = from[x] | 0xFF000000u;
    }
    // Root pixels between screens are left over from anything: black, as the seam promises.
    QRegion offScreens(rect);
    // Subtracting every screen leaves the root pixels that no screen shows.
    for (const TDesktopScreen& screen : Screens())
        offScreens -= screen.Native;
    for (const QRect& r : offScreens)
        bitmap.FillRectS(r.translated(-rect.topLeft()), clBlack32);
    return bitmap;
}

std::optional<TCursorImage> TX11Desktop::Cursor()
{
    if (!Connected()) return std::nullopt;
    auto reply =
        Own(xcb_xfixes_get_cursor_image_reply(FConn, xcb_xfixes_get_cursor_image(FConn), nullptr));
    // A cursor of zero size counts as no cursor.
    if (!reply || reply->width == 0 || reply->height == 0) return std::nullopt;
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(reply.get());
    if (count < int(reply->width) * int(reply->height)) return std::nullopt;
    const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply.get());
    // Holds the pixels, the hot spot inside the image and the cursor's position on the root.
    TCursorImage cursor{TBitmap32(reply->width, reply->height), QPoint(reply->xhot, reply->yhot),
                        QPoint(reply->x, reply->y)};
    for (int i = 0; i < count && i < reply->width * reply->height; ++i)
        cursor.Image.Bits()[i] = Unpremultiplied(pixels[i]);
    return cursor;
}

QPoint TX11Desktop::Pointer()
{
    if (!Connected()) return {};
    auto reply = Own(xcb_query_pointer_reply(FConn, xcb_query_pointer(FConn, FRoot), nullptr));
    return reply ? QPoint(reply->root_x, reply->root_y) : QPoint();
}

void TX11Desktop::WarpPointer(const QPoint& p)
{
    if (!Connected()) return;
    // With no source window, the pointer moves to the absolute root coordinates given.
    xcb_warp_pointer(FConn, XCB_NONE, FRoot, 0, 0, 0, 0, int16_t(p.x()), int16_t(p.y()));
    // A round trip: the pointer has moved when this returns, for every client that asks.
    free(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
}

bool TX11Desktop::Ours(uint32_t window)
{
    // Windows excluded by id count as ours, as do windows whose _NET_WM_PID equals this process's
    // id.
    if (FExcluded.contains(window)) return true;
    const std::vector<uint32_t> pid = Cardinals(FConn, window, Atom("_NET_WM_PID"));
    return !pid.empty() && pid[0] == uint32_t(getpid());
}

bool TX11Desktop::HasType(uint32_t window, std::initializer_list<const char*> types)
{
    const std::vector<uint32_t> kinds = Cardinals(FConn, window, Atom("_NET_WM_WINDOW_TYPE"));
    // True as soon as any one of the given types appears in the window's type list.
    for (const char* type : types)
        if (std::find(kinds.begin(), kinds.end(), Atom(type)) != kinds.end()) return true;
    return false;
}

QRect TX11Desktop::FrameOf(uint32_t window)
{
    auto attributes = Own(
        xcb_get_window_attributes_reply(FConn, xcb_get_window_attributes(FConn, window), nullptr));
    // Windows that are unmapped or unviewable have no frame.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return {};
    auto geometry = Own(xcb_get_geometry_reply(FConn, xcb_get_geometry(FConn, window), nullptr));
    auto origin = Own(xcb_translate_coordinates_reply(
        FConn, xcb_translate_coordinates(FConn, window, FRoot, 0, 0), nullptr));
    if (!geometry || !origin) return {};
    // The client with the manager's decoration around it, less the shadow margins a
    // client-side decorated window draws inside its own area.
    QRect frame(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    const std::vector<uint32_t> decoration = Cardinals(FConn, window, Atom("_NET_FRAME_EXTENTS"));
    // _NET_FRAME_EXTENTS lists left, right, top, bottom. Extents of (2, 2, 30, 2) grow the client
    // by 30 pixels at the top.
    if (decoration.size() == 4)
        frame.adjust(-int(decoration[0]), -int(decoration[2]), int(decoration[1]),
                     int(decoration[3]));
    const std::vector<uint32_t> shadow = Cardinals(FConn, window, Atom("_GTK_FRAME_EXTENTS"));
    // _GTK_FRAME_EXTENTS uses the same order but shrinks the frame, since the shadow lies inside
    // the client area.
    if (shadow.size() == 4)
        frame.adjust(int(shadow[0]), int(shadow[2]), -int(shadow[1]), -int(shadow[3]));
    return frame;
}

QList<TDesktopWindow> TX11Desktop::Windows()
{
    QList<TDesktopWindow> windows;
    if (!Connected()) return windows;
    const std::vector<uint32_t> stacking =
        Cardinals(FConn, FRoot, Atom("_NET_CLIENT_LIST_STACKING")); // bottom first
    // Reversing the list puts the topmost window first, which is the order WindowRectAt relies on.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        if (Ours(*it) || HasType(*it, {"_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK"}))
            continue;
        const QRect frame = FrameOf(*it);
        if (!frame.isEmpty()) windows.append(TDesktopWindow{*it, frame});
    }
    return windows;
}

std::optional<TDesktopWindow> TX11Desktop::ActiveWindow()
{
    if (!Connected()) return std::nullopt;
    const std::vector<uint32_t> active = Cardinals(FConn, FRoot, Atom("_NET_ACTIVE_WINDOW"));
    if (active.empty() || active[0] == XCB_NONE) return std::nullopt;
    // Looking the window up in Windows gives it the same frame and exclusions as the window list.
    for (const TDesktopWindow& window : Windows())
        if (window.Id == active[0]) return window;
    return std::nullopt; // the desktop, a dock or one of ours
}

QList<TDesktopWindow> TX11Desktop::Menus()
{
    QList<TDesktopWindow> menus;
    if (!Connected()) return menus;
    auto tree = Own(xcb_query_tree_reply(FConn, xcb_query_tree(FConn, FRoot), nullptr));
    if (!tree) return menus;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    const QRect desktop = RootRect();
    for (int i = count - 1; i >= 0; --i) { // the tree lists the bottom child first
        const xcb_window_t window = children[i];
        auto attributes = Own(xcb_get_window_attributes_reply(
            FConn, xcb_get_window_attributes(FConn, window), nullptr));
        // A menu candidate is an override-redirect, viewable window that is not ours and is
        // neither a tooltip nor a notification.
        if (!attributes || !attributes->override_redirect ||
            attributes->map_state != XCB_MAP_STATE_VIEWABLE || Ours(window) ||
            HasType(window, {"_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION"}))
            continue;
        const QRect frame = FrameOf(window);
        // Only frames wider than 60 and narrower than 800 pixels that touch the root are kept.
        if (frame.width() > 60 && frame.width() < 800 && frame.intersects(desktop))
            menus.append(TDesktopWindow{window, frame});
    }
    return menus;
}

bool TX11Desktop::CompositorRuns()
{
    if (!Connected()) return false;
    // A compositor owns the selection named after the screen, for example _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(FScreenNumber);
    auto owner = Own(xcb_get_selection_owner_reply(
        FConn, xcb_get_selection_owner(FConn, Atom(name.constData())), nullptr));
    return owner && owner->owner != XCB_NONE;
}

void TX11Desktop::StackBelow(quint64 ours, quint64 theirs)
{
    if (!Connected()) return;
    // Siblings are children of the root: the other window's outermost ancestor is the frame
    // the window manager put around it.
    xcb_window_t frame = xcb_window_t(theirs);
    // Walks up at most 16 levels, stopping at the ancestor whose parent is the root, or when a
    // query fails.
    for (int depth = 0; depth < 16; ++depth) {
        auto tree = Own(xcb_query_tree_reply(FConn, xcb_query_tree(FConn, frame), nullptr));
        if (!tree || tree->parent == FRoot || tree->parent == XCB_NONE) break;
        frame = tree->parent;
    }
    // Restacks our window directly below that root child, its sibling.
    const uint32_t values[] = {frame, XCB_STACK_MODE_BELOW};
    xcb_configure_window(FConn, xcb_window_t(ours),
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    free(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr)); // taken now
}
