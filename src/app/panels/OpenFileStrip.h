#pragma once
// The strip of open pictures under the view: one tile per entry of the list, in its order,
// with the entry's thumbnail, a frame on the current tile and on the tile under the pointer,
// a close box on the hovered tile and a mark on changed documents. A press makes a tile
// current, a drag moves it to another place, the right button offers close and delete, and
// resting on a tile shows the preview window of its picture.
#include <QTimer>
#include <QWidget>

class QAction;
class QMenu;
class QToolButton;
class TOpenFileList;
class TfrmOpenFile;

class TOpenFileStrip : public QWidget {
    Q_OBJECT
public:
    // Tile and pitch sizes, and the thumbnail box.
    static constexpr int kTileWidth = 86;
    static constexpr int kTileHeight = 66;
    static constexpr int kPitchX = 92;
    static constexpr int kPitchY = 70;
    static constexpr int kThumbWidth = 80;
    static constexpr int kThumbHeight = 60;
    static constexpr int kCollapsedHeight = 72;
    static constexpr int kMaxExpandedRows = 3;
    static constexpr int kPreviewDelayMs = 800;
    static constexpr int kPreviewHideMs = 500;

    TOpenFileStrip(const TOpenFileList& list, QWidget* parent);
    ~TOpenFileStrip() override;

    // The list changed: tiles are placed again and drawn.
    void ListChanged();
    void ApplyLanguage();

    // Tile geometry in strip coordinates; -1 where there is no tile.
    int TileAt(const QPoint& p) const;
    QRect TileRect(int index) const;
    QRect CloseBox(int index) const;
    int ColumnCount() const;
    int HoverIndex() const { return FHover; }
    // The entry under the tile menu; the menu's items act on it.
    int MenuIndex() const { return FMenuIndex; }
    QMenu* TileMenu() const { return pmOpenFile; }
    TfrmOpenFile* Preview() const { return FPreview; }
    bool Expanded() const { return FExpanded; }

signals:
    void tilePressed(int index);
    void closeRequested(int index, bool deleteFile);
    void moveRequested(int from, int to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int RowCount() const;
    void SetHover(int index);
    void ShowPreview();
    void FitHeight();
    void ScrollTo(int position);

    const TOpenFileList& FList;
    int FHover = -1;
    int FScroll = 0;
    bool FExpanded = false;
    // A press on a tile that may become a drag; where the drag would drop it.
    int FDragFrom = -1;
    QPoint FPressPoint;
    bool FDragging = false;
    int FMenuIndex = -1;
    QTimer FPreviewOpen;
    QTimer FPreviewClose;
    TfrmOpenFile* FPreview = nullptr;
    QToolButton* sbOpenFileExpand = nullptr;
    QMenu* pmOpenFile = nullptr;
    QAction* muOpenFileClose = nullptr;
    QAction* muOpenFileDelete = nullptr;
};
