#pragma once
// The magic tool buttons (effect brushes), one for each entry of the magic tools' table.
// Exactly the running tool's button is down; pressing a button down starts its tool,
// pressing it up puts it away.
#include "shapes/EngineTypes.h"

#include <QWidget>

#include <vector>

class QToolButton;

class TMagicToolPanel : public QWidget {
    Q_OBJECT
public:
    explicit TMagicToolPanel(QWidget* parent = nullptr);
    // Shows the tool as running (emNone: none), without announcing it.
    void SetTool(TEffectMode mode);
    void ApplyLanguage();

signals:
    void toolClicked(TEffectMode mode, bool down);

private:
    std::vector<std::pair<TEffectMode, QToolButton*>> FButtons;
};
