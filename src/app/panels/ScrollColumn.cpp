/*
 * Wraps content in a frameless, vertically scrolling area. Its fixed width is the content's width
 * plus the scroll bar's width, either always (when reserved) or only while the bar is needed.
 */
#include "app/panels/ScrollColumn.h"

#include <QScrollArea>
#include <QScrollBar>

QScrollArea* MakeScrollColumn(QWidget* parent, const char* name, QWidget* content, int width,
                              bool reserveBar)
{
    auto* column = new QScrollArea(parent);
    column->setObjectName(QLatin1String(name));
    column->setFrameShape(QFrame::NoFrame);
    column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->setWidgetResizable(true);
    column->setWidget(content);
    QScrollBar* bar = column->verticalScrollBar();
    column->setFixedWidth(width + (reserveBar ? bar->sizeHint().width() : 0));
    if (reserveBar) return column;
    // A maximum above zero means the content is taller than the view, so the column widens by the
    // bar.
    QObject::connect(bar, &QScrollBar::rangeChanged, column, [column, bar, width](int, int max) {
        column->setFixedWidth(width + (max > 0 ? bar->sizeHint().width() : 0));
    });
    return column;
}
