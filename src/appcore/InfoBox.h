#pragma once
// The information box. The box itself is a window: the window layer installs the handler,
// so start-up code can report without depending on widgets.
#include <QString>

#include <functional>

using TInfoBoxHandler = std::function<void(const QString& text, const QString& caption)>;

// Installs the handler (an empty one restores the default, which writes to stderr).
void SetInfoBoxHandler(TInfoBoxHandler handler);

// Shows text with the information icon and an OK button; an empty caption is AppTitle.
void ShowInfoBox(const QString& text, const QString& caption = QString());
