#pragma once
// The edit commands of the picture: one table drives the right-click edit menu, the
// keyboard shortcuts and their enabled states, so a key and its menu item always run the
// same command under the same checks.
#include "app/tools/ToolInput.h"
#include "lang/LangId.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

// What the commands may touch of the window, beyond the tools' part.
class TCommandEnvironment : public TToolEnvironment {
public:
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // Where pasted objects go: the last pointer position while it is over the picture
    // (centred false), else the middle of the view (centred true).
    virtual QPoint PastePoint(bool& centred) const = 0;
    // A mouse button is held over the view.
    virtual bool MouseBusy() const = 0;
    // The name of a stored selection to save (typed, or one of names) or to load (one of
    // names); empty when the user cancelled.
    virtual QString SelectionNameFromUser(bool saving, const QStringList& names) = 0;
    // The picture point of the press that opened the edit menu last.
    virtual QPoint MenuPicturePoint() const = 0;
    // Locks or frees the guides, in the settings and the document.
    virtual void SetGuidesLocked(bool locked) = 0;
    // The window the command's dialogs belong to.
    virtual QWidget* DialogParent() = 0;
    // Puts a running magic tool away, keeping its strokes (every command does this first).
    virtual void EndEffectDrawing() {}
};

struct TEditCommand {
    const char* Name; // object name of the action ("muCut")
    TLangId Text;
    TLangId Submenu; // text of the submenu it sits in, none for the menu itself
    QList<QKeySequence> Keys;
    std::function<bool(TImageDraw&, const TCommandEnvironment&)> Enabled;
    std::function<void(TImageDraw&, TCommandEnvironment&)> Run;
    // Set for a command that is on or off (a check item): whether it is on now.
    std::function<bool(TImageDraw&)> Checked = {};
    // False for a command reached only by its keys.
    bool MenuItem = true;
};

const std::vector<TEditCommand>& EditCommands();

// The commands as actions of a window. Shortcuts act while the window is active and no
// mouse button is held, whatever control has the focus, except a text field: it keeps its
// own Ctrl+C, Delete and Enter.
class TEditActions : public QObject {
    Q_OBJECT
public:
    TEditActions(TCommandEnvironment& env, QWidget* window);
    // Refreshes every action's enabled state from the document.
    void Refresh();
    // The right-click menu with its submenus, its items enabled as now.
    void FillMenu(QMenu& menu);
    void ApplyLanguage();
    QAction* Action(const char* name) const;
    // Runs the command of the action (as its menu item and shortcut do).
    void Trigger(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TCommandEnvironment& FEnv;
    QWidget* FWindow;
    QList<QAction*> FActions;
};
