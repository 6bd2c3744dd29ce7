/*
 * Builds the picture group: a heading over a row of three icon buttons for rotating, the canvas
 * and more commands. The menus and the canvas click hold actions fetched by name from the shared
 * edit actions, not new actions of their own. FollowActions ties each button, and the flip
 * submenu, to the enabled states of the actions behind it and rechecks them on every change.
 * ApplyLanguage sets the heading, the flip submenu's title and each button's caption, which also
 * becomes its tip.
 */
#include "app/panels/PictureButtons.h"

#include "app/EditCommands.h"
#include "app/WindowIcons.h"
#include "app/WindowServices.h"
#include "lang/Texts.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <initializer_list>
#include <utility>

namespace {

// Icons only, like the tool buttons above them: captions of three buttons side by side would
// not fit the panel's width; the caption shows as the tip.
QToolButton* GroupButton(QWidget* parent, const char* name, const QIcon& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

QMenu* NamedMenu(QWidget* parent, const char* name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

// A button or submenu is usable while any of its commands is: it follows their enabled
// states, set by the commands' own checks.
template <class T> void FollowActions(T* follower, const QList<QAction*>& actions)
{
    // The action list is captured by value, so the check stays valid after the caller's temporary
    // list is gone.
    const auto update = [follower, actions] {
        bool any = false;
        for (QAction* action : actions)
            any = any || action->isEnabled();
        follower->setEnabled(any);
    };
    // QAction::changed also fires when an action's enabled state changes; the follower is the
    // context object, so these connections end when it is destroyed.
    for (QAction* action : actions)
        QObject::connect(action, &QAction::changed, follower, update);
    // Runs once at once, so the follower starts in the right state before any action changes.
    update();
}

} // namespace

TPictureButtons::TPictureButtons(TEditActions& actions, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlPicture"));
    // Every button and menu item uses the action stored in the shared edit actions under that
    // name, so the same pointer appears here and in the other menus.
    const auto action = [&actions](const char* name) { return actions.Action(name); };

    lblPicture = new QLabel(this);
    lblPicture->setObjectName(QStringLiteral("lblPicture"));
    lblPicture->setProperty("heading", true);
    sbRotate = GroupButton(this, "sbRotate", RotatePictureIcon());
    sbCanvas = GroupButton(this, "sbCanvas", CanvasIcon());
    sbMore = GroupButton(this, "sbMore", MoreIcon());

    pmRotate = NamedMenu(sbRotate, "pmRotate");
    for (const char* name : {"muRotateLeft90", "muRotateRight90", "muRotate180"})
        pmRotate->addAction(action(name));
    sbRotate->setMenu(pmRotate);
    // InstantPopup opens the menu on any press, since the rotate button has no command of its own.
    sbRotate->setPopupMode(QToolButton::InstantPopup);
    FollowActions(sbRotate, pmRotate->actions());

    // The canvas button has no menu: its click triggers the canvas action directly.
    connect(sbCanvas, &QToolButton::clicked, action("muCanvas"), &QAction::trigger);
    FollowActions(sbCanvas, {action("muCanvas")});

    pmMore = NamedMenu(sbMore, "pmMore");
    muFlip = NamedMenu(pmMore, "muFlip");
    for (const char* name : {"muFlipPictureHorz", "muFlipPictureVert"})
        muFlip->addAction(action(name));
    pmMore->addMenu(muFlip);
    // more collects every action reachable from the more menu, including both flip items inside
    // the submenu, so sbMore stays enabled while any of them is.
    QList<QAction*> more = muFlip->actions();
    for (const char* name : {"muRotateCustom", "muImageSize", "muWatermark", "muInsertPicture"}) {
        pmMore->addAction(action(name));
        more.append(action(name));
    }
    sbMore->setMenu(pmMore);
    sbMore->setPopupMode(QToolButton::InstantPopup);
    FollowActions(sbMore, more);
    // The flip submenu, like the edit menu's submenus, is offered only with something to do.
    FollowActions(muFlip->menuAction(), muFlip->actions());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(lblPicture);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    for (QToolButton* button : {sbRotate, sbCanvas, sbMore})
        row->addWidget(button);
    // The stretch keeps the three buttons packed at the left however wide the panel is.
    row->addStretch(1);
    layout->addLayout(row);
}

void TPictureButtons::ApplyLanguage()
{
    lblPicture->setText(LangText(Txt::PictureHeading));
    muFlip->setTitle(LangText(Txt::CmdFlip));
    for (auto [button, text] :
         {std::pair{sbRotate, Txt::RotateButton}, std::pair{sbCanvas, Txt::CanvasButton},
          std::pair{sbMore, Txt::MoreButton}}) {
        // The button style shows icons only, so the caption text is not drawn; the same text as
        // the tip is what the user sees.
        button->setText(LangText(text));
        button->setToolTip(LangText(text));
    }
}
