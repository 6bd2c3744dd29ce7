#pragma once
// The tool buttons, one for every line of the tool table that has one. Exactly the current
// tool's button is down. Holding down a button whose tool has variants opens a menu of them.
#include "shapes/EngineTypes.h"

#include <QHash>
#include <QWidget>

#include <vector>

class QMenu;
class QToolButton;
struct TToolEntry;

class TToolPanel : public QWidget {
    Q_OBJECT
public:
    explicit TToolPanel(QWidget* parent = nullptr);
    // Shows the tool as chosen (without announcing it).
    void SetTool(TShapeType tool);
    void ApplyLanguage();
    QToolButton* Button(TShapeType tool) const;
    // The kind of selection the selection tool makes (TSelectionKind).
    void SetSelectionKind(int kind);

signals:
    void toolChosen(TShapeType tool);
    // A selection button chose its kind (sent before toolChosen).
    void selectionKindChosen(int kind);

private:
    // Adds the button to the menu of its variants (made with the first of them).
    void AddVariant(const char* menuName, QToolButton* button);

    std::vector<std::pair<const TToolEntry*, QToolButton*>> FButtons;
    QHash<QString, QMenu*> FVariantMenus;
    int FSelectionKind = 0;
};
