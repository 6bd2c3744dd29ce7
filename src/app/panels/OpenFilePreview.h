#pragma once
// The preview window of an open-files tile: the entry's picture larger than the tile, its
// name and a line with its kind, size and file size. Borderless, it never takes the focus.
#include <QWidget>

class QLabel;
struct TOpenFileEntry;

// The path shortened to fit a width: whole when it fits, else "…/" + the file name, preceded
// by as much of the path's beginning as still fits.
QString ElidedPath(const QString& path, const QFontMetrics& metrics, int width);

class TfrmOpenFile : public QWidget {
public:
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 270;
    static constexpr int kPictureWidth = 348;
    static constexpr int kPictureHeight = 224;

    explicit TfrmOpenFile(QWidget* parent);
    void ShowEntry(const TOpenFileEntry& entry, const QColor& background);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* imgThumb = nullptr;
    QLabel* lblFileName = nullptr;
    QLabel* lblFileInfo = nullptr;
};
