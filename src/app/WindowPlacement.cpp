/*
 * Saves the main window's geometry and maximised flag, and dialog positions, in settings cells as
 * dot-separated integers, and restores them. Restoring parses the kept rectangle and chooses the
 * screen under its centre, falling back to the window's screen or the primary screen. It then
 * shrinks the size to that screen's work area and clamps the position. Saving uses the normal
 * geometry, so a maximised window keeps its unmaximised size for the next run.
 */
#include "app/WindowPlacement.h"

#include "app/WindowServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace {

// "x.y.width.height", or an empty rectangle when the cell holds anything else.
QRect ParseGeometry(const QString& text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return {};
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok) return {};
    }
    return QRect(v[0], v[1], v[2], v[3]);
}

} // namespace

void RestoreWindowPlacement(QWidget& window, QSize defaultSize)
{
    const QRect kept = ParseGeometry(ConfigText(ConfigCells::WindowGeometry));
    QScreen* screen = kept.isValid() ? QGuiApplication::screenAt(kept.center()) : nullptr;
    if (!screen) screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // The window manager's frame takes some of the work area too.
    const QSize room = area.isValid() ? area.size() - QSize(16, 40) : QSize();
    if (kept.isValid() && kept.width() > 0 && kept.height() > 0) {
        QSize size = kept.size();
        if (room.isValid()) size = size.boundedTo(room);
        window.resize(size);
        if (area.isValid()) {
            // Some of the title bar always lies on the screen.
            const int x = std::clamp(kept.x(), area.left(), area.right() - size.width() / 2);
            const int y = std::clamp(kept.y(), area.top(), area.bottom() - 40);
            window.move(x, y);
        }
    } else {
        window.resize(room.isValid() ? defaultSize.boundedTo(room) : defaultSize);
    }
    // The maximised flag is added after the resize, so the restored size remains the normal
    // geometry.
    if (ConfigBool(ConfigCells::WindowMaximised))
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void RestoreDialogPlace(QWidget& dialog, TConfigCell cell)
{
    const QStringList parts = ConfigText(cell).split(u'.');
    if (parts.size() != 2) return;
    bool okX = false, okY = false;
    const QPoint at(parts[0].toInt(&okX), parts[1].toInt(&okY));
    // The screen is tested 40 by 20 pixels inside the dialog's top-left corner. If the numbers
    // fail to parse or that point lies on no screen, the dialog keeps the place it would have had
    // anyway.
    QScreen* screen = QGuiApplication::screenAt(at + QPoint(40, 20));
    if (!okX || !okY || !screen) return;
    dialog.move(at);
}

void SaveDialogPlace(const QWidget& dialog, TConfigCell cell)
{
    SetConfigText(cell, QStringLiteral("%1.%2").arg(dialog.x()).arg(dialog.y()));
}

void SaveWindowPlacement(const QWidget& window)
{
    const QRect r = window.normalGeometry();
    // An invalid normal geometry leaves the previously saved value in place.
    if (r.isValid())
        SetConfigText(ConfigCells::WindowGeometry, QStringLiteral("%1.%2.%3.%4")
                                                       .arg(r.x())
                                                       .arg(r.y())
                                                       .arg(r.width())
                                                       .arg(r.height()));
    SetConfigBool(ConfigCells::WindowMaximised, window.isMaximized());
}
