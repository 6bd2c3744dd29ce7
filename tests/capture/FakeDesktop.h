#pragma once
// A desktop of the tests' own: screens over one painted picture, a pointer with a picture, and
// window and menu lists set by the test.
#include "capture/DesktopBackend.h"
#include "capture/ScreenCopy.h"

class TFakeDesktop : public TDesktopBackend {
public:
    // Screens side by side or as given; the picture covers their bounding box, each pixel
    // (x, y) holding a colour made of its coordinates so any misplaced copy shows.
    explicit TFakeDesktop(QList<TDesktopScreen> screens) : FScreens(std::move(screens))
    {
        const QRect bounds = DesktopBounds(FScreens);
        FOrigin = bounds.topLeft();
        FPicture = TBitmap32(bounds.width(), bounds.height());
        for (int y = 0; y < bounds.height(); ++y)
            for (int x = 0; x < bounds.width(); ++x)
                FPicture.SetPixel(x, y, PixelAt({x + FOrigin.x(), y + FOrigin.y()}));
    }
    static TColor32 PixelAt(const QPoint& p)
    {
        return Color32(p.x() & 0xFF, p.y() & 0xFF, (p.x() >> 8) * 16 + (p.y() >> 8));
    }
    static TDesktopScreen Screen(const QRect& native, qreal ratio = 1.0, QRect work = {})
    {
        return TDesktopScreen{native, ratio, work.isEmpty() ? native : work};
    }

    QString Name() const override { return QStringLiteral("fake"); }
    QList<TDesktopScreen> Screens() override { return FScreens; }
    TBitmap32 Grab(const QRect& rect) override
    {
        ++GrabCount;
        TBitmap32 result(rect.width(), rect.height(), clBlack32);
        for (const TDesktopScreen& screen : FScreens) {
            const QRect part = rect & screen.Native;
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    result.SetPixel(x - rect.left(), y - rect.top(),
                                    FPicture.Pixel(x - FOrigin.x(), y - FOrigin.y()));
        }
        return result;
    }
    std::optional<TCursorImage> Cursor() override { return CursorImage; }
    QPoint Pointer() override { return PointerAt; }
    void WarpPointer(const QPoint& p) override { PointerAt = p; }
    bool KnowsWindows() const override { return WindowsKnown; }
    QList<TDesktopWindow> Windows() override { return WindowList; }
    std::optional<TDesktopWindow> ActiveWindow() override { return Active; }
    QList<TDesktopWindow> Menus() override { return MenuList; }
    bool CompositorRuns() override { return false; }
    void ExcludeWindow(quint64) override {}
    void StackBelow(quint64, quint64) override {}

    std::optional<TCursorImage> CursorImage;
    QPoint PointerAt;
    bool WindowsKnown = true;
    QList<TDesktopWindow> WindowList;
    std::optional<TDesktopWindow> Active;
    QList<TDesktopWindow> MenuList;
    int GrabCount = 0;

private:
    QList<TDesktopScreen> FScreens;
    QPoint FOrigin;
    TBitmap32 FPicture;
};
