/*
 * Draws one tile per entry of the open-file list in rows that wrap with the width, and turns mouse
 * actions into requests: tilePressed to switch, closeRequested to close or delete, moveRequested
 * to reorder. The strip itself never changes the list and is refreshed through ListChanged. FHover
 * drives the frame, the close box and the hover preview, which two single-shot timers open after a
 * rest and close after the pointer leaves. A press records FDragFrom, moving 6 pixels turns it
 * into a drag, and the release resolves it; FScroll shifts the rows and ScrollTo keeps it in
 * range.
 */
#include "app/panels/OpenFileStrip.h"

#include "app/OpenFileList.h"
#include "app/WindowServices.h"
#include "app/panels/OpenFilePreview.h"
#include "lang/Texts.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kExpandButtonWidth = 16;

// A rounded frame filled with a two-part vertical gradient.
void PaintFrame(QPainter& p, const QRectF& r, QColor top1, QColor top2, QColor bottom1,
                QColor bottom2, QColor outline)
{
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top1);
    fill.setColorAt(0.45, top2);
    fill.setColorAt(0.55, bottom1);
    fill.setColorAt(1, bottom2);
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(path, fill);
    p.setPen(outline);
    p.drawPath(path);
}

// The close box: a small cross on a light square.
void PaintCloseBox(QPainter& p, const QRect& box)
{
    p.setPen(QColor(120, 120, 120));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(200, 40, 40), 1.5));
    p.drawLine(box.topLeft() + QPoint(3, 3), box.bottomRight() - QPoint(3, 3));
    p.drawLine(QPoint(box.right() - 3, box.top() + 3), QPoint(box.left() + 3, box.bottom() - 3));
}

// The changed mark: a small pencil-coloured dot with an outline.
void PaintChangedMark(QPainter& p, const QPoint& centre)
{
    p.setPen(QColor(255, 255, 255));
    p.setBrush(QColor(230, 120, 20));
    p.drawEllipse(centre, 4, 4);
}

} // namespace

TOpenFileStrip::TOpenFileStrip(const TOpenFileList& list, QWidget* parent)
    : QWidget(parent), FList(list)
{
    setObjectName(QStringLiteral("pnlOpenFile"));
    // Mouse tracking delivers moves with no button held, which keeps FHover current.
    setMouseTracking(true);
    setFixedHeight(kCollapsedHeight);

    sbOpenFileExpand = new QToolButton(this);
    sbOpenFileExpand->setObjectName(QStringLiteral("sbOpenFileExpand"));
    sbOpenFileExpand->setAutoRaise(true);
    sbOpenFileExpand->setArrowType(Qt::UpArrow);
    // Stays hidden until FitHeight finds more than one row.
    sbOpenFileExpand->hide();
    connect(sbOpenFileExpand, &QToolButton::clicked, this, [this] {
        FExpanded = !FExpanded;
        FitHeight();
    });

    pmOpenFile = new QMenu(this);
    pmOpenFile->setObjectName(QStringLiteral("pmOpenFile"));
    muOpenFileClose = pmOpenFile->addAction(QString());
    muOpenFileClose->setObjectName(QStringLiteral("muOpenFileClose"));
    muOpenFileDelete = pmOpenFile->addAction(QString());
    muOpenFileDelete->setObjectName(QStringLiteral("muOpenFileDelete"));
    connect(muOpenFileClose, &QAction::triggered, this,
            [this] { emit closeRequested(FMenuIndex, false); });
    connect(muOpenFileDelete, &QAction::triggered, this,
            [this] { emit closeRequested(FMenuIndex, true); });

    FPreviewOpen.setSingleShot(true);
    FPreviewOpen.setInterval(kPreviewDelayMs);
    connect(&FPreviewOpen, &QTimer::timeout, this, [this] { ShowPreview(); });
    FPreviewClose.setSingleShot(true);
    FPreviewClose.setInterval(kPreviewHideMs);
    connect(&FPreviewClose, &QTimer::timeout, this, [this] {
        // Kept while the pointer rests on a tile or on the preview itself.
        if (FHover >= 0 || !FPreview || FPreview->underMouse()) return;
        FPreview->hide();
    });
    ApplyLanguage();
}

// The preview is created without a parent, so nothing else deletes it.
TOpenFileStrip::~TOpenFileStrip() { delete FPreview; }

void TOpenFileStrip::ApplyLanguage()
{
    muOpenFileClose->setText(LangText(Txt::OpenFileClose));
    muOpenFileDelete->setText(LangText(Txt::OpenFileDelete));
    sbOpenFileExpand->setToolTip(LangText(Txt::OpenFilesExpand));
}

int TOpenFileStrip::ColumnCount() const
{
    // The expand button's width is kept free at the right; the result is at least 1, so a narrow
    // strip still lays out one column.
    return std::max(1, (width() - kExpandButtonWidth + 3) / kPitchX);
}

// Rounds up: 7 entries in 3 columns give (7 + 2) / 3 = 3 rows; an empty list gives 0.
int TOpenFileStrip::RowCount() const { return (FList.Count() + ColumnCount() - 1) / ColumnCount(); }

QRect TOpenFileStrip::TileRect(int index) const
{
    if (index < 0 || index >= FList.Count()) return {};
    const int columns = ColumnCount();
    // Index 5 with 3 columns lands in column 2 of row 1; FScroll moves every row up, so
    // scrolled-off tiles get negative y.
    return {6 + kPitchX * (index % columns), 4 + kPitchY * (index / columns) - FScroll, kTileWidth,
            kTileHeight};
}

QRect TOpenFileStrip::CloseBox(int index) const
{
    const QRect tile = TileRect(index);
    if (tile.isNull()) return {};
    // An 11-pixel square inset 2 pixels from the tile's top and right edges; null for an invalid
    // index.
    return {tile.left() + tile.width() - 13, tile.top() + 2, 11, 11};
}

int TOpenFileStrip::TileAt(const QPoint& p) const
{
    for (int i = 0; i < FList.Count(); ++i)
        if (TileRect(i).contains(p)) return i;
    return -1;
}

void TOpenFileStrip::ListChanged()
{
    // A hovered index past the end of a shortened list is dropped, so nothing is drawn or
    // previewed for it.
    if (FHover >= FList.Count()) FHover = -1;
    if (FPreview && FPreview->isVisible() && FHover < 0) FPreview->hide();
    FitHeight();
    update();
}

void TOpenFileStrip::FitHeight()
{
    const int rows = RowCount();
    // Covers the rows up to kMaxExpandedRows, at least one, and never falls below the collapsed
    // height; further rows are reached by scrolling.
    const int expanded = std::clamp(rows, 1, kMaxExpandedRows) * kPitchY + 2;
    setFixedHeight(FExpanded ? std::max(expanded, kCollapsedHeight) : kCollapsedHeight);
    // The button shows while the tiles need more than one row.
    sbOpenFileExpand->setVisible(rows > 1);
    sbOpenFileExpand->setArrowType(FExpanded ? Qt::DownArrow : Qt::UpArrow);
    sbOpenFileExpand->setGeometry(width() - kExpandButtonWidth, 2, kExpandButtonWidth, 20);
    // Reclamps the scroll position for the new height.
    ScrollTo(FScroll);
}

void TOpenFileStrip::ScrollTo(int position)
{
    // Scrolling stops once the last row plus the 4-pixel top margin reaches the bottom; when
    // everything fits, most is 0.
    const int most = std::max(0, RowCount() * kPitchY + 4 - height());
    FScroll = std::clamp(position, 0, most);
    update();
}

void TOpenFileStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitHeight();
}

void TOpenFileStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setRenderHint(QPainter::Antialiasing);
    // A close box is offered only with more than one entry open, the same rule the press handler
    // uses.
    const bool closable = FList.Count() > 1;
    for (int i = 0; i < FList.Count(); ++i) {
        const QRect tile = TileRect(i);
        if (!tile.intersects(rect())) continue;
        const TOpenFileEntry& entry = FList.At(i);
        // The current tile's frame takes priority over the hover frame.
        if (i == FList.CurrentIndex())
            PaintFrame(p, tile, QColor(238, 247, 253), QColor(221, 238, 253), QColor(220, 235, 252),
                       QColor(193, 219, 252), QColor(125, 162, 206));
        else if (i == FHover)
            PaintFrame(p, tile, QColor(250, 251, 253), QColor(243, 248, 253), QColor(240, 246, 253),
                       QColor(235, 243, 253), QColor(184, 214, 251));
        if (!entry.Thumb.isNull()) {
            // Only thumbnails larger than the tile's picture area are scaled down.
            const QImage thumb =
                entry.Thumb.width() > kThumbWidth || entry.Thumb.height() > kThumbHeight
                    ? entry.Thumb.scaled(kThumbWidth, kThumbHeight, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation)
                    : entry.Thumb;
            p.drawImage(tile.center() - QPoint(thumb.width() / 2, thumb.height() / 2) +
                            QPoint(1, 1),
                        thumb);
        }
        if (i == FHover && closable) PaintCloseBox(p, CloseBox(i));
        if (entry.Changed) PaintChangedMark(p, QPoint(tile.center().x(), tile.bottom() - 6));
    }
    // Where a dragged tile would land.
    if (FDragging && FHover >= 0 && FHover != FDragFrom) {
        const QRect target = TileRect(FHover);
        // The line goes before the target when moving towards the front and after it when moving
        // back, matching moveRequested with the hovered tile as the destination.
        const int x = FHover < FDragFrom ? target.left() - 3 : target.right() + 3;
        p.setPen(QPen(QColor(60, 110, 200), 2));
        p.drawLine(x, target.top(), x, target.bottom());
    }
}

void TOpenFileStrip::SetHover(int index)
{
    // Returning on an unchanged index keeps the timers from restarting on every move within one
    // tile.
    if (index == FHover) return;
    FHover = index;
    update();
    // Leaving every tile stops a pending open and starts the close delay, whose handler checks
    // again before hiding.
    if (index < 0) {
        FPreviewOpen.stop();
        FPreviewClose.start();
        return;
    }
    // A preview already up follows the pointer to the new tile; else it shows after a rest.
    if (FPreview && FPreview->isVisible())
        ShowPreview();
    else
        FPreviewOpen.start();
}

void TOpenFileStrip::ShowPreview()
{
    // Rechecked because the open timer fires later, when the hover may be stale or a drag may have
    // begun.
    if (FHover < 0 || FHover >= FList.Count() || FDragging) return;
    // Created once and reused for every tile.
    if (!FPreview) FPreview = new TfrmOpenFile(nullptr);
    FPreview->ShowEntry(FList.At(FHover), palette().window().color());
    // Above the strip, centred on the tile, never left of the screen.
    const QRect tile = TileRect(FHover);
    QPoint at = mapToGlobal(QPoint(tile.center().x() - FPreview->width() / 2, 0));
    // Keeps the preview 18 pixels clear of the strip's top edge; only the screen's left edge is
    // enforced below.
    at.ry() -= FPreview->height() + 18;
    if (const QScreen* s = screen()) at.setX(std::max(at.x(), s->geometry().left()));
    FPreview->move(at);
    FPreview->show();
}

void TOpenFileStrip::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const int index = TileAt(p);
    // Only a left press on a tile counts; any other press leaves the drag state untouched.
    if (index < 0 || event->button() != Qt::LeftButton) return;
    if (FPreview) FPreview->hide();
    FPreviewOpen.stop();
    // With a single entry the box is neither drawn nor active.
    if (FList.Count() > 1 && CloseBox(index).contains(p)) {
        emit closeRequested(index, false);
        return;
    }
    FDragFrom = index;
    FPressPoint = p;
    // Pressing the current tile only arms a drag.
    if (index != FList.CurrentIndex()) emit tilePressed(index);
}

void TOpenFileStrip::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    SetHover(TileAt(p));
    // A drag needs a press recorded on a tile, the left button still held and a move of at least 6
    // pixels (Manhattan length) from the press point.
    if (FDragFrom >= 0 && (event->buttons() & Qt::LeftButton) &&
        (p - FPressPoint).manhattanLength() >= 6) {
        FDragging = true;
        update();
    }
}

void TOpenFileStrip::mouseReleaseEvent(QMouseEvent* event)
{
    const int from = FDragFrom;
    const bool dragged = FDragging;
    // Drag state is cleared before anything is emitted, so the drop line disappears on the next
    // repaint whatever follows.
    FDragFrom = -1;
    FDragging = false;
    update();
    // from is rechecked in case the list shrank during the drag; a plain click without a drag ends
    // here.
    if (!dragged || from < 0 || from >= FList.Count()) return;
    const int to = TileAt(event->position().toPoint());
    if (to >= 0 && to != from) emit moveRequested(from, to);
}

void TOpenFileStrip::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Clears the hover and starts the preview's close delay.
    SetHover(-1);
}

void TOpenFileStrip::wheelEvent(QWheelEvent* event)
{
    // One notch of 120 moves one row; integer division drops partial notches, and a positive delta
    // scrolls towards the top.
    ScrollTo(FScroll - event->angleDelta().y() / 120 * kPitchY);
}

void TOpenFileStrip::contextMenuEvent(QContextMenuEvent* event)
{
    const int index = TileAt(event->pos());
    if (index < 0) return;
    // Kept for the menu actions' handlers, which run while exec blocks below.
    FMenuIndex = index;
    if (FPreview) FPreview->hide();
    // With one entry left nothing can be closed; a new picture has no file to delete.
    muOpenFileClose->setEnabled(FList.Count() > 1);
    muOpenFileDelete->setEnabled(FList.Count() > 1 && !FList.At(index).Untitled);
    pmOpenFile->exec(event->globalPos());
}
