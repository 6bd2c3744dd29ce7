#pragma once
// The new-picture dialog: the size of a new picture and its background (a colour, a tiled
// pattern or a transparent canvas), or the picture on the clipboard instead.
#include "kit/Bitmap32.h"
#include "kit/Color32.h"

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QToolButton;

// What a new picture's background is.
enum TNewPictureKind { nkColor = 0, nkPattern = 1, nkTransparent = 2 };

// The remembered choices of the dialog: size in pixels, colour, kind and unit.
struct TNewPictureSettings {
    int Width = 600;
    int Height = 400;
    TColor Color = 0xFFFFFF;
    int Kind = nkColor;
    int Unit = 0;
};

// A pattern of the patterns library, offered in the pattern menu.
struct TPatternChoice {
    QString Name;
    const TBitmap32* Picture = nullptr;
};

class TfrmImageNew : public QDialog {
    Q_OBJECT
public:
    // clipboardSize is empty when the clipboard holds no picture; pattern is the one chosen
    // last (may be null).
    TfrmImageNew(const TNewPictureSettings& settings, QSize clipboardSize,
                 std::vector<TPatternChoice> patterns, std::shared_ptr<TBitmap32> pattern,
                 QWidget* parent = nullptr);

    // Reads a picture file chosen by the user as the pattern ("..."); null when cancelled or
    // unreadable. Unset, the button does nothing.
    std::function<std::unique_ptr<TBitmap32>()> LoadPatternFile;

    // The choices shown now (size in pixels).
    TNewPictureSettings Settings() const;
    bool FromClipboard() const;
    std::shared_ptr<TBitmap32> Pattern() const { return FPattern; }
    void SetNewColor(TColor color);
    void SetPattern(std::shared_ptr<TBitmap32> pattern);
    // The pattern tiled over the preview.
    const QImage& PatternPreview() const { return FPreview; }

    void accept() override;

private:
    int Unit() const;
    void ShowSize();
    void PresetChosen(int index);
    void ShowKind();

    int FWidth, FHeight;
    const TNewPictureSettings FLast;
    const QSize FClipboardSize;
    TColor FColor;
    std::shared_ptr<TBitmap32> FPattern;
    QImage FPreview;
    QComboBox* cbPresets = nullptr;
    QDoubleSpinBox* editWidth = nullptr;
    QDoubleSpinBox* editHeight = nullptr;
    QComboBox* cbUnit = nullptr;
    QRadioButton* rbColor = nullptr;
    QToolButton* cbNewColor = nullptr;
    QRadioButton* rbPattern = nullptr;
    QToolButton* mbPattern = nullptr;
    QLabel* imgPattern = nullptr;
    QToolButton* btnSelectPattern = nullptr;
    QRadioButton* rbTransparent = nullptr;
    QCheckBox* chkFromClipboard = nullptr;
};
