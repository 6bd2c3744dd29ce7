#pragma once
// The desktop of an X11 session, through a connection of its own (xcb): one get-image of the
// root for the pixels, XFixes for the pointer's picture, the window manager's stacking list
// and frame extents for windows, _NET_WORKAREA for the work area, and mapped unmanaged
// children of the root for menus.
#include "capture/DesktopBackend.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

struct xcb_connection_t;

class TX11Desktop : public TDesktopBackend {
public:
    TX11Desktop();
    ~TX11Desktop() override;
    TX11Desktop(const TX11Desktop&) = delete;
    TX11Desktop& operator=(const TX11Desktop&) = delete;

    // The server could be reached.
    bool Connected() const;

    QString Name() const override { return QStringLiteral("X11"); }
    QList<TDesktopScreen> Screens() override;
    TBitmap32 Grab(const QRect& rect) override;
    std::optional<TCursorImage> Cursor() override;
    QPoint Pointer() override;
    void WarpPointer(const QPoint& p) override;
    bool KnowsWindows() const override { return true; }
    QList<TDesktopWindow> Windows() override;
    std::optional<TDesktopWindow> ActiveWindow() override;
    QList<TDesktopWindow> Menus() override;
    bool CompositorRuns() override;
    void ExcludeWindow(quint64 id) override { FExcluded.insert(id); }
    void StackBelow(quint64 ours, quint64 theirs) override;

private:
    uint32_t Atom(const char* name);
    // The managed window's frame on the desktop; empty when it is not shown.
    QRect FrameOf(uint32_t window);
    bool Ours(uint32_t window);
    bool HasType(uint32_t window, std::initializer_list<const char*> types);
    QRect RootRect();

    xcb_connection_t* FConn = nullptr;
    uint32_t FRoot = 0;
    int FScreenNumber = 0;
    QSet<quint64> FExcluded;
    QHash<QByteArray, uint32_t> FAtoms;
};
