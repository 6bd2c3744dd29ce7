#pragma once
// The picture group of the left panel: turning the picture, its canvas, and a "more" menu
// with the other picture commands. Every button and item runs the edit commands' own action,
// so the group and the right-click menu share one enabled check and one undo step.
#include <QWidget>

class QLabel;
class QMenu;
class QToolButton;
class TEditActions;

class TPictureButtons : public QWidget {
    Q_OBJECT
public:
    TPictureButtons(TEditActions& actions, QWidget* parent);
    void ApplyLanguage();
    QLabel* Heading() const { return lblPicture; }

private:
    QLabel* lblPicture = nullptr;
    QToolButton* sbRotate = nullptr;
    QMenu* pmRotate = nullptr;
    QToolButton* sbCanvas = nullptr;
    QToolButton* sbMore = nullptr;
    QMenu* pmMore = nullptr;
    QMenu* muFlip = nullptr;
};
