/*
 * Builds a frameless, always-on-top tool window with a large count label above a wrapped message,
 * and masks it to rounded corners. Start places it near the bottom-right of the primary screen,
 * shows it and starts Timer1. Each Tick lowers FCount and shows the new value, then stops the
 * timer and closes the window once the count is zero or less.
 */
#include "capture/DelayTimeForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TfrmDelayTime::TfrmDelayTime(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)
{
    setObjectName(QStringLiteral("frmDelayTime"));
    // Shown without activation and never focusable: focus would close the menu being captured.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(kWidth, kHeight);
    setStyleSheet(QStringLiteral("TfrmDelayTime { background: navy; }"));
    setAttribute(Qt::WA_StyledBackground);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, kWidth, kHeight), 4.5, 4.5);
    // The mask is a polygon taken from the rounded path, so pixels outside the 4.5-pixel corners
    // are cut away and not just painted over.
    setMask(QRegion(rounded.toFillPolygon().toPolygon()));

    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setAlignment(Qt::AlignCenter);
    lblTime->setStyleSheet(
        QStringLiteral("color: aqua; font-family: Arial; font-size: 64px; font-weight: bold;"));
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setAlignment(Qt::AlignCenter);
    lblMsg->setWordWrap(true);
    lblMsg->setStyleSheet(QStringLiteral("color: red; background: #FFFFE1;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lblTime, 1);
    layout->addWidget(lblMsg);

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &TfrmDelayTime::Tick);
}

void TfrmDelayTime::Start(const QString& text, int count, int tickMs)
{
    FCount = count;
    lblMsg->setText(text);
    lblTime->setText(QString::number(FCount));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The offsets are 6 and 35 from the right and bottom of the full screen geometry, not its
        // available area. For example, a 1920x1080 screen at 0,0 gives x = 1920 - 223 - 6 = 1691
        // and y = 1080 - 124 - 35 = 921.
        move(area.right() + 1 - kWidth - 6, area.bottom() + 1 - kHeight - 35);
    }
    show();
    Timer1->start(tickMs);
}

void TfrmDelayTime::Tick()
{
    lblTime->setText(QString::number(--FCount));
    // A count of 0 or less at Start still shows the window, which closes after one tick showing
    // the count minus one.
    if (FCount > 0) return;
    Timer1->stop();
    close();
}
