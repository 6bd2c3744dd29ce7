#pragma once
// The styles strip: one thumbnail per ready-made look of the current tool, each drawn by an
// object of the tool's kind in that style. The current style is framed, the one under the
// mouse framed in red; a click chooses a style.
#include "shapes/EngineTypes.h"

#include <QStringList>
#include <QWidget>

#include <vector>

class QGridLayout;
class TDataTable;
class TStyleThumb;

class TStyleStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThumbWidth = 53;
    static constexpr int kThumbHeight = 62;

    explicit TStyleStrip(QWidget* parent = nullptr);
    // Thumbnails of every style of the kind with the tool's property cells; none for kinds
    // without styles.
    void Build(TShapeType type, const QStringList& toolCells, const TDataTable* styles,
               int currentStyle);
    void SetCurrentStyle(int style);
    int StyleCount() const { return int(FThumbs.size()); }
    TStyleThumb* Thumb(int style) const { return FThumbs[std::size_t(style)]; }

signals:
    void styleChosen(int style);

private:
    QGridLayout* FGrid = nullptr;
    std::vector<TStyleThumb*> FThumbs;
};

// One thumbnail; it keeps its preview object and redraws it when the frame changes.
class TStyleThumb : public QWidget {
    Q_OBJECT
public:
    TStyleThumb(QWidget* parent, TShapeType type, const QStringList& toolCells,
                const TDataTable* styles, int style);
    ~TStyleThumb() override;
    void SetCurrent(bool current);
    bool IsCurrent() const { return FCurrent; }
    // The thumbnail as drawn now.
    QImage Image() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Redraw();

    struct TPreview;
    std::unique_ptr<TPreview> FPreview;
    bool FCurrent = false;
    bool FHover = false;
};
