#pragma once
// The floating panel of a running magic tool: brush or eraser, the brush size, the tool's
// second strength, the brush colour, the highlighter's pen style and the colourise swatches.
// Only the parts the tool uses show. A drag of the second strength reports its end; a step
// by keyboard, wheel or a click beside the handle reports at once.
#include "kit/Color32.h"
#include "lang/LangId.h"

#include <QFrame>

#include <array>

struct TMagicTool;
class QToolButton;
class TColorButton;
class TValueSlider;

// The values the panel shows for a tool.
struct TEffectBrushValues {
    int Size = 0;
    int Value = 0;
    TColor Color = 0;
    int Style = 0;
};

class TEffectBrushPanel : public QFrame {
    Q_OBJECT
public:
    explicit TEffectBrushPanel(QWidget* parent = nullptr);
    // Lays the panel out for the tool with its values, the brush chosen (without announcing
    // anything).
    void ShowFor(const TMagicTool& tool, const TEffectBrushValues& values);
    int BrushSize() const;
    int Value() const;
    TColor Color() const;
    bool Erase() const;
    void ApplyLanguage();

signals:
    // The brush size or the brush/eraser choice changed.
    void brushChanged();
    // A drag of the brush size ended.
    void sizeReleased();
    void valueChosen(int value);
    void colorChosen(TColor color);
    void styleChosen(int style);

private:
    QWidget* AddPart(const char* name);

    QWidget* FBrushEraser = nullptr;
    QWidget* FSizePart = nullptr;
    QWidget* FValuePart = nullptr;
    QWidget* FColorPart = nullptr;
    QWidget* FStylePart = nullptr;
    QWidget* FSwatchPart = nullptr;
    QToolButton* FBrush = nullptr;
    QToolButton* FEraser = nullptr;
    TValueSlider* FSize = nullptr;
    TValueSlider* FValue = nullptr;
    TColorButton* FColor = nullptr;
    std::array<QToolButton*, 4> FStyles{};
    TLangId FValueText;
    bool FPending = false;
};
