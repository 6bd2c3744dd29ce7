#pragma once
// Outline style: a button whose menu lists the pen styles (solid, dash, dot, dash-dot,
// dash-dot-dot), each drawn as a line; the button shows the current one.
#include <QToolButton>

class TPenStyleButton : public QToolButton {
    Q_OBJECT
public:
    explicit TPenStyleButton(QWidget* parent = nullptr);
    // Shows the style without announcing it.
    void SetPenStyle(int style);
    int PenStyle() const { return FStyle; }
    void ApplyLanguage();

signals:
    void penStyleChosen(int style);

private:
    int FStyle = 0;
};
