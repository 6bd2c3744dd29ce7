#pragma once
// The countdown before a capture: a small window in the bottom-right corner counting the
// seconds down. It never takes the focus, so a menu the user opens meanwhile stays open.
#include <QWidget>

class QLabel;
class QTimer;

class TfrmDelayTime : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 223;
    static constexpr int kHeight = 124;

    explicit TfrmDelayTime(QWidget* parent = nullptr);

    // Shows text and counts down from count, one step per tickMs; closes at 0.
    void Start(const QString& text, int count = 6, int tickMs = 1000);
    int Count() const { return FCount; }

private:
    void Tick();

    QLabel* lblTime;
    QLabel* lblMsg;
    QTimer* Timer1;
    int FCount = 0;
};
