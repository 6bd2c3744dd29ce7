#pragma once
// Lines and arrows: the arrow head (solid, notched, open; arrows only) and the line type
// (straight, curve, connector, bent). Each button's picture is drawn by a line object of that
// kind. The ends a line type offers are its styles in the styles strip.
#include <QWidget>

#include <array>

class QLabel;
class QToolButton;

class TArrowPanel : public QWidget {
    Q_OBJECT
public:
    explicit TArrowPanel(QWidget* parent = nullptr);
    // Shows the values without announcing them; the heads only for arrows.
    void SetValues(bool arrow, int arrowType, int lineType);
    void ApplyLanguage();

signals:
    void arrowTypeChosen(int arrowType);
    void lineTypeChosen(int lineType);

private:
    QLabel* FArrowCaption = nullptr;
    QWidget* FArrowRow = nullptr;
    QLabel* FLineCaption = nullptr;
    std::array<QToolButton*, 3> FArrowButtons{};
    std::array<QToolButton*, 4> FLineButtons{};
};
