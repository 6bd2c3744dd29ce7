/*
 * Lays out one thumbnail per style of the tool's kind in a three-column grid. Each thumbnail owns
 * a bitmap and a preview object that draws into it. Hovering, or becoming the current style,
 * changes the object's select mode and redraws the bitmap, which paintEvent then copies to the
 * screen. A thumbnail's click becomes the strip's styleChosen signal with that style's index.
 */
#include "app/panels/StyleStrip.h"

#include "app/panels/StylePreview.h"
#include "engine/ShapeKinds.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Style 4 sits at row 1, column 1.
constexpr int kColumns = 3;
// The thumbnails' background: the panel's own colour, as the strip shows it.
constexpr TColor kBackground = 0xFFFFFF;

} // namespace

// Bitmap is declared before Shape, so the shape that draws into it is destroyed first.
struct TStyleThumb::TPreview {
    TBitmap32 Bitmap{TStyleStrip::kThumbWidth, TStyleStrip::kThumbHeight, 0};
    std::unique_ptr<TImgShape> Shape;
};

TStyleThumb::TStyleThumb(QWidget* parent, TShapeType type, const QStringList& toolCells,
                         const TDataTable* styles, int style)
    : QWidget(parent), FPreview(std::make_unique<TPreview>())
{
    setObjectName(QStringLiteral("imgStyle%1").arg(style));
    setFixedSize(TStyleStrip::kThumbWidth, TStyleStrip::kThumbHeight);
    setCursor(Qt::PointingHandCursor);
    FPreview->Shape =
        MakePreviewShape(type, toolCells, styles, style, FPreview->Bitmap,
                         PreviewFrame(type, TStyleStrip::kThumbWidth, TStyleStrip::kThumbHeight));
    Redraw();
}

TStyleThumb::~TStyleThumb() = default;

void TStyleThumb::SetCurrent(bool current)
{
    if (current == FCurrent) return;
    FCurrent = current;
    Redraw();
}

// copy() returns an image of its own, unaffected by later redraws.
QImage TStyleThumb::Image() const { return FPreview->Bitmap.AsQImage().copy(); }

void TStyleThumb::Redraw()
{
    if (FPreview->Shape) {
        // Bit 1 marks hover and bit 2 marks the current style, so a current thumbnail under the
        // mouse draws with mode 3. With no preview object, the bitmap is left as it was built.
        FPreview->Shape->SetSelectMode((FHover ? 1 : 0) | (FCurrent ? 2 : 0));
        FPreview->Shape->StartDraw(kBackground);
    }
    update();
}

void TStyleThumb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, FPreview->Bitmap.AsQImage());
}

void TStyleThumb::enterEvent(QEnterEvent*)
{
    FHover = true;
    Redraw();
}

void TStyleThumb::leaveEvent(QEvent*)
{
    FHover = false;
    Redraw();
}

void TStyleThumb::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left release over the thumbnail counts, so dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TStyleStrip::TStyleStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlStyles"));
    FGrid = new QGridLayout(this);
    FGrid->setContentsMargins(0, 0, 0, 0);
    FGrid->setHorizontalSpacing(6);
    FGrid->setVerticalSpacing(6);
    FGrid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TStyleStrip::Build(TShapeType type, const QStringList& toolCells, const TDataTable* styles,
                        int currentStyle)
{
    // The strip may be rebuilt from a thumbnail's own click: the old ones go once it returns.
    for (TStyleThumb* thumb : FThumbs) {
        thumb->hide();
        FGrid->removeWidget(thumb);
        thumb->deleteLater();
    }
    FThumbs.clear();
    const TShapeKind* kind = FindShapeKind(int(type));
    // A kind that is not found gets no thumbnails.
    const int count = kind ? kind->StyleCount : 0;
    for (int style = 0; style < count; ++style) {
        auto* thumb = new TStyleThumb(this, type, toolCells, styles, style);
        FGrid->addWidget(thumb, style / kColumns, style % kColumns);
        FThumbs.push_back(thumb);
        connect(thumb, &TStyleThumb::clicked, this, [this, style] { emit styleChosen(style); });
    }
    SetCurrentStyle(currentStyle);
}

void TStyleStrip::SetCurrentStyle(int style)
{
    // A style outside the thumbnails' range leaves every one unframed.
    for (int i = 0; i < int(FThumbs.size()); ++i)
        FThumbs[std::size_t(i)]->SetCurrent(i == style);
}
