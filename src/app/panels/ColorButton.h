#pragma once
// A colour button of the property panels (outline, fill, font colour). Its menu offers a
// grid of colours, "none" where the tool may go without (no outline, no fill), the colour
// dialog, picking a colour from the picture (for the window to do) and from the screen. The marker
// (the swatch) shows only while the colour is on.
#include "kit/Color32.h"

#include <QToolButton>

class QAction;
class QMenu;

class TColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TColorButton(const char* name, QWidget* parent = nullptr);
    // Shows the colour without announcing it.
    void SetColor(TColor color, bool on);
    TColor Color() const { return FColor; }
    bool IsOn() const { return FOn; }
    // Whether the menu offers "none", and picking from the picture (not from a dialog).
    void SetNoneAllowed(bool allowed);
    void SetPickAllowed(bool allowed);
    void SetTexts(const QString& hint, const QString& none, const QString& more,
                  const QString& pick);
    // A colour picked elsewhere (from the picture) for this button: shown and announced.
    void TakePickedColor(TColor color);
    QMenu* Menu() const { return FMenu; }

signals:
    // The user chose a colour (on) or "none" (off, the colour kept).
    void colorChosen(TColor color, bool on);
    // The user asked to pick the colour from the picture.
    void pickRequested();

private:
    void Choose(TColor color, bool on);
    void ChooseInDialog();
    void UpdateSwatch();

    TColor FColor = 0;
    bool FOn = true;
    QMenu* FMenu = nullptr;
    QAction* FNone = nullptr;
    QAction* FMore = nullptr;
    QAction* FPick = nullptr;
    QAction* FPickScreen = nullptr;
};
