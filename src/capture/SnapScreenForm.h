#pragma once
// The capture overlay on one screen: the frozen desktop under it 1:1 in native pixels, the
// selection, the information box with the magnifier. It only paints and forwards input to
// the shared session; one overlay per screen.
#include "capture/SnapSession.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

#include <functional>

class QMouseEvent;

class TDesktopBackend;

// The seven overlay texts, in this order.
enum TSnapText { stSize, stColor, stCoord, stStart, stOK, stMultiClick, stArrowKey, stTextCount };

class TfrmSnapScreen : public QWidget {
    Q_OBJECT
public:
    // desktop warps the pointer for arrow-key nudges; changed repaints every overlay.
    TfrmSnapScreen(TSnapSession& session, const TDesktopScreen& screen, const QStringList& texts,
                   TDesktopBackend& desktop);

    // The overlay's area in logical pixels.
    static QRect LogicalGeometry(const TDesktopScreen& screen);
    // Desktop native point of a position on this overlay, and back.
    QPoint ToNative(const QPointF& local) const;
    QRectF ToLocal(const QRect& native) const;
    // Repaints the part of dirty (desktop native pixels) on this screen.
    void RepaintNative(const QRegion& dirty);

    // Called after every input the session took (the owner repaints all overlays and ends
    // the capture when the session has an outcome).
    std::function<void()> OnInput;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PaintInfoBox(QPainter& painter);
    QPoint EventPoint(const QMouseEvent& event) const;

    TSnapSession& FSession;
    TDesktopScreen FScreen;
    QStringList FTexts;
    TDesktopBackend& FDesktop;
    QImage FFrozenView; // the frozen desktop's pixels, not copied
};
