#pragma once
// The free shape's node panel: inserting a node on the outline, deleting the selected nodes,
// making them smooth or corners, retracting their handles, and the three handle modes
// (transform through the frame, node editing, skewing). It shows the state of one free
// shape and announces what the user chose; the property panels run the engine.
#include <QWidget>

#include <array>

class QLabel;
class QToolButton;

class TFreeShapePanel : public QWidget {
    Q_OBJECT
public:
    explicit TFreeShapePanel(QWidget* parent = nullptr);
    // The shape's handle mode (1, 2 or 4), whether one of its nodes is selected and whether
    // it waits for a node; shown without announcing anything.
    void SetState(int controlMode, bool nodeSelected, bool addingNode);
    void ApplyLanguage();

signals:
    void addNodeToggled(bool waiting);
    void deleteNodesChosen();
    // Smooth (true) or corner (false) nodes.
    void smoothChosen(bool smooth);
    void retractChosen();
    void controlModeChosen(int mode);

private:
    QLabel* FCaption = nullptr;
    QToolButton* FAddNode = nullptr;
    QToolButton* FDeleteNode = nullptr;
    QToolButton* FSmooth = nullptr;
    QToolButton* FCorner = nullptr;
    QToolButton* FRetract = nullptr;
    // Transform, node editing, skew.
    std::array<QToolButton*, 3> FModes{};
};
