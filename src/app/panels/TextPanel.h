#pragma once
// Text boxes and callouts: font, size, colour, bold, italic, underline, alignment, and the
// text of the selected text object. Each control reports the engine property it sets with
// the tool property cell that keeps it. The panel floats over the picture, dragged by its
// heading.
#include "kit/Color32.h"

#include <QFrame>

#include <array>

class QComboBox;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QToolButton;
class TColorButton;

struct TTextValues {
    QString FontName;
    int FontSize = 12;
    TColor FontColor = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Alignment = 0; // 0 left, 1 centre, 2 right
    int Layout = 0;    // 1: centred vertically
};

class TTextPanel : public QFrame {
    Q_OBJECT
public:
    explicit TTextPanel(QWidget* parent = nullptr);
    // The heading the panel is dragged by.
    QLabel* Heading() const { return FHeading; }
    // Shows the values without announcing them.
    void SetValues(const TTextValues& values);
    // The text box shows while one text object is selected.
    void SetText(bool shown, const QString& text);
    // Puts the keyboard into the text box, its text selected so typing replaces it; false
    // while the box is hidden.
    bool FocusText();
    TColorButton* ColorButton() const { return FColor; }
    void ApplyLanguage();

signals:
    // An engine property ("FontSize", "FontBold" ...) and the tool cell that keeps it.
    void valueChosen(const QString& name, int cell, int value);
    void textValueChosen(const QString& name, int cell, const QString& value);
    // The text typed so far; committed once typing pauses or the box loses the focus.
    void textEdited(const QString& text);
    void textCommitted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* Toggle(const char* name, const QString& glyph);
    void FontSizeEntered();

    QLabel* FHeading = nullptr;
    QFontComboBox* FFontName = nullptr;
    QComboBox* FFontSize = nullptr;
    TColorButton* FColor = nullptr;
    QToolButton* FBold = nullptr;
    QToolButton* FItalic = nullptr;
    QToolButton* FUnderline = nullptr;
    std::array<QToolButton*, 3> FAlign{};
    QToolButton* FMiddle = nullptr;
    QLabel* FTextCaption = nullptr;
    QPlainTextEdit* FText = nullptr;
    QTimer* FCommitTimer = nullptr;
    bool FPending = false;
    bool FTextDirty = false;
};
