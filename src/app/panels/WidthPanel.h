#pragma once
// Outline width: five width buttons a page (page p holds widths 5p+1 to 5p+5), with buttons
// to turn the page. The button of the current width is down.
#include <QWidget>

#include <array>

class QToolButton;

class TWidthPanel : public QWidget {
    Q_OBJECT
public:
    explicit TWidthPanel(QWidget* parent = nullptr);
    // Shows the width and its page without announcing it.
    void SetWidth(int width);
    int Width() const { return FWidth; }
    int Page() const { return FPage; }
    void ShowPage(int page);
    QToolButton* Button(int i) const { return FButtons[std::size_t(i)]; }
    void ApplyLanguage();

signals:
    void widthChosen(int width);

private:
    void UpdateButtons();

    int FWidth = 1;
    int FPage = 0;
    std::array<QToolButton*, 5> FButtons{};
    QToolButton* FPageUp = nullptr;
    QToolButton* FPageDown = nullptr;
};
