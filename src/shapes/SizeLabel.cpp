/*
 * Builds the "W × H" text and paints it with QPainter onto a QImage from the target bitmap. A
 * white box goes first, then black 12-pixel text inside it. It returns early when the bitmap is
 * empty or no Qt application exists.
 */
#include "shapes/SizeLabel.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

QString SizeText(int width, int height)
{
    return QString::number(width) + QStringLiteral(" × ") + QString::number(height);
}

void DrawSizeLabel(TBitmap32& target, const TRect& frame, const QString& text)
{
    if (target.Empty() || !QGuiApplication::instance()) return;
    QFont font;
    font.setPixelSize(12);
    // With the frame's top at 20 or less there is no room above, so the label goes 4 pixels
    // inside. Otherwise it sits 17 pixels above.
    const int y = frame.Top <= 20 ? frame.Top + 4 : frame.Top - 17;
    const int w = QFontMetrics(font).horizontalAdvance(text);
    QImage image = target.AsQImage();
    QPainter painter(&image);
    // The box is 5 pixels wider than the text, and the text starts 3 pixels into it.
    painter.fillRect(QRect(frame.Left + 5, y, w + 5, 14), Qt::white);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(frame.Left + 8, y, w + 4, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
}
