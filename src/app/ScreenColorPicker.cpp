/*
 * Runs a modal full-screen picker over a still image of one screen. PickFromScreen grabs the
 * screen and builds the picker on the stack. Exec then runs a private event loop until Finish
 * stores a result and quits it. Mouse moves repaint only the info box. paintEvent draws the image,
 * a hint banner and the box with the colour under the pointer, read from the image by ColorAt.
 */
#include "app/ScreenColorPicker.h"

#include "app/WindowServices.h"
#include "lang/Texts.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace {
constexpr QSize kInfoSize(150, 34);
constexpr int kInfoGap = 20;
} // namespace

TScreenColorPicker::TScreenColorPicker(const QImage& frozen, const QRect& screen, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FFrozen(frozen.convertToFormat(QImage::Format_RGB32)), FScreen(screen)
{
    setObjectName(QStringLiteral("frmScreenColorPicker"));
    // The picker lives on the stack in PickFromScreen, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowModality(Qt::ApplicationModal);
    // Move events arrive without a button held, so the info box follows the pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setGeometry(screen);
}

std::optional<TColor> TScreenColorPicker::Exec()
{
    // Clears an earlier run's result, so a loop left without Finish returns nothing.
    FResult.reset();
    show();
    raise();
    activateWindow();
    grabMouse(Qt::CrossCursor);
    grabKeyboard();
    QEventLoop loop;
    // Finish quits the loop through this pointer; it is null outside Exec, so a stray event then
    // only stores the result.
    FLoop = &loop;
    loop.exec();
    FLoop = nullptr;
    releaseKeyboard();
    releaseMouse();
    hide();
    return FResult;
}

QColor TScreenColorPicker::ColorAt(const QPoint& global) const
{
    if (FFrozen.isNull() || FScreen.isEmpty()) return {};
    const QPoint local = global - FScreen.topLeft();
    // Logical to device pixels by the copy's own scale.
    const int x = int(qint64(local.x()) * FFrozen.width() / FScreen.width());
    // The 64-bit product avoids overflow. For example, a 1920-wide logical screen copied at 3840
    // device pixels maps local x 100 to 100 × 3840 / 1920 = 200.
    const int y = int(qint64(local.y()) * FFrozen.height() / FScreen.height());
    // A grabbed mouse can report points outside the screen; clamping reads the nearest edge pixel
    // instead.
    return FFrozen.pixelColor(std::clamp(x, 0, FFrozen.width() - 1),
                              std::clamp(y, 0, FFrozen.height() - 1));
}

QRect TScreenColorPicker::InfoRect(const QPoint& local) const
{
    QRect box(local + QPoint(kInfoGap, 0), kInfoSize);
    // Example on a 1920-wide picker: pointer x 1800 gives a box from 1820 to 1969, which passes
    // the edge, so it moves to 1800 − 20 − 150 = 1630.
    if (box.right() >= width()) box.moveLeft(local.x() - kInfoGap - kInfoSize.width());
    if (box.bottom() >= height()) box.moveBottom(height() - 1);
    return box;
}

QImage TScreenColorPicker::GrabScreen(QScreen* screen)
{
    if (!screen) return {};
    return screen->grabWindow(0).toImage();
}

std::optional<TColor> TScreenColorPicker::PickFromScreen(QWidget* over)
{
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QImage frozen = GrabScreen(screen);
    // A null screen also yields a null image here, so screen is non-null from this point on.
    if (frozen.isNull()) {
        ShowInfo(over, LangText(Txt::ScreenPickRefused));
        return std::nullopt;
    }
    // A child window of the asking one, so that a modal dialog does not block it.
    TScreenColorPicker picker(frozen, screen->geometry(), over ? over->window() : nullptr);
    return picker.Exec();
}

void TScreenColorPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The device-pixel copy is scaled into the logical rectangle, so it lines up with the real
    // screen.
    p.drawImage(rect(), FFrozen);
    // How to leave, along the top of the screen.
    const QString hint = LangText(Txt::ScreenPickHint);
    // The text's bounds grown by 8 pixels each side and 4 above and below, then centred on the top
    // edge.
    QRect banner = p.fontMetrics().boundingRect(hint).adjusted(-8, -4, 8, 4);
    banner.moveTo((width() - banner.width()) / 2, 0);
    p.fillRect(banner, QColor(0xFF, 0xFF, 0xE8));
    p.setPen(Qt::black);
    p.drawText(banner, Qt::AlignCenter, hint);
    // FPointer starts at (-1, -1), so no info box is drawn before the first mouse move.
    if (!rect().contains(FPointer)) return;
    const QColor colour = ColorAt(mapToGlobal(FPointer));
    const QRect box = InfoRect(FPointer);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(QColor(0xFF, 0xFF, 0xE8));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    // A square swatch inset 5 pixels, as tall as the box minus 10; the RGB text fills the rest.
    const QRect swatch(box.left() + 5, box.top() + 5, box.height() - 10, box.height() - 10);
    p.setBrush(colour);
    p.drawRect(swatch);
    p.setPen(Qt::black);
    p.drawText(
        box.adjusted(swatch.width() + 10, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
        QStringLiteral("(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

void TScreenColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    // Only the info box follows the pointer: its old and new places are painted again.
    if (rect().contains(FPointer)) update(InfoRect(FPointer));
    FPointer = event->position().toPoint();
    if (rect().contains(FPointer)) update(InfoRect(FPointer));
}

void TScreenColorPicker::mousePressEvent(QMouseEvent* event)
{
    // Any button other than the left one cancels.
    if (event->button() != Qt::LeftButton) {
        Finish(std::nullopt);
        return;
    }
    const QColor c = ColorAt(event->globalPosition().toPoint());
    Finish(ColorFromColor32(c.rgb()));
}

void TScreenColorPicker::keyPressEvent(QKeyEvent* event)
{
    // Other keys do nothing.
    if (event->key() == Qt::Key_Escape) Finish(std::nullopt);
}

void TScreenColorPicker::Finish(std::optional<TColor> result)
{
    FResult = result;
    if (FLoop) FLoop->quit();
}
