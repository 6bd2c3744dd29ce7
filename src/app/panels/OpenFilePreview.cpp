/*
 * Fills a fixed-size popup with an open file's picture, shortened path and details, on a
 * background the caller passes in. ShowEntry sets the palette and the labels each time it is
 * called; paintEvent then draws that background and a grey border.
 */
#include "app/panels/OpenFilePreview.h"

#include "app/OpenFileList.h"
#include "appcore/FileSizeText.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width)
{
    // Otherwise the kept beginning grows one character at a time from three, stopping at the first
    // candidate too wide, since longer prefixes are never narrower; if even the tail does not fit,
    // the tail is returned anyway.
    if (metrics.horizontalAdvance(path) <= width) return path;
    const QString tail = QStringLiteral("…/") + QFileInfo(path).fileName();
    QString best = tail;
    for (int n = 3; n < path.size(); ++n) {
        const QString candidate = path.left(n) + tail;
        if (metrics.horizontalAdvance(candidate) > width) break;
        best = candidate;
    }
    return best;
}

TfrmOpenFile::TfrmOpenFile(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmOpenFile"));
    // With the tooltip window flag, this lets the preview appear without taking activation from
    // the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    imgThumb = new QLabel(this);
    imgThumb->setObjectName(QStringLiteral("imgThumb"));
    // The picture area leaves a 1-pixel margin for the border; the two labels sit below it at y
    // 226 and 246, each 20 high.
    imgThumb->setGeometry(1, 1, kPictureWidth, kPictureHeight);
    imgThumb->setAlignment(Qt::AlignCenter);
    lblFileName = new QLabel(this);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setGeometry(1, kHeight - 44, kPictureWidth, 20);
    lblFileName->setAlignment(Qt::AlignCenter);
    lblFileInfo = new QLabel(this);
    lblFileInfo->setObjectName(QStringLiteral("lblFileInfo"));
    lblFileInfo->setGeometry(1, kHeight - 24, kPictureWidth, 20);
    lblFileInfo->setAlignment(Qt::AlignCenter);
}

void TfrmOpenFile::ShowEntry(const TOpenFileEntry& entry, const QColor& background)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    QImage picture = entry.Thumb;
    // Only larger pictures are scaled down; smaller ones keep their own size and are centred.
    if (picture.width() > kPictureWidth || picture.height() > kPictureHeight)
        picture = picture.scaled(kPictureWidth, kPictureHeight, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
    imgThumb->setPixmap(QPixmap::fromImage(picture));
    lblFileName->setText(ElidedPath(entry.Path, lblFileName->fontMetrics(), kPictureWidth - 10));
    // A new picture shows no kind; its file size shows "-", as does a negative FileSize.
    const QString kind = entry.Untitled ? QString() : entry.TypeText;
    lblFileInfo->setText(
        kind + QStringLiteral("    ") +
        QStringLiteral("%1×%2").arg(entry.PictureSize.width()).arg(entry.PictureSize.height()) +
        QStringLiteral("    ") +
        (entry.Untitled || entry.FileSize < 0 ? QStringLiteral("-") : FileSizeToText(entry.FileSize)));
}

void TfrmOpenFile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
