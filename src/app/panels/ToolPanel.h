#pragma once
// The tool buttons: one for every kind of object the engine draws (from the table of object
// kinds), the paint tools and the view tools (hand, zoom). Exactly the current tool's button
// is down. Holding down a button whose tool has variants opens a menu of them.
#include "lang/LangId.h"
#include "shapes/EngineTypes.h"

#include <QHash>
#include <QWidget>

#include <vector>

class QMenu;
class QToolButton;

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

    std::vector<std::pair<TShapeType, QToolButton*>> FButtons;
    QHash<QString, QMenu*> FVariantMenus;
    std::vector<int> FKinds; // per button: its selection kind or -1
    std::vector<TLangId> FTexts; // per button: its tooltip
    int FSelectionKind = 0;
};
