#pragma once
// Ending the program from outside closes the window the normal way, so that its settings are
// written as on any close: SIGTERM, SIGINT and SIGHUP (sent at logout, by a terminal or by
// kill) ask the window to close instead of ending the process on the spot.
#include <functional>
#include <memory>

class QWidget;

class TQuitSignals {
public:
    virtual ~TQuitSignals() = default;
};

// The signals close the window for as long as the returned object lives; the handlers that
// were set before come back when it is destroyed. Null when the handlers could not be set.
// close, when given, closes it instead of QWidget::close (a window that hides to the tray on
// an ordinary close); it returns whether the window closed.
std::unique_ptr<TQuitSignals> CloseOnQuitSignals(QWidget& window, std::function<bool()> close = {});
