// The information box seam.
#include "appcore/InfoBox.h"

#include "appcore/Globals.h"

#include <cstdio>

namespace {

TInfoBoxHandler& Handler()
{
    // A function-local static exists from the first call on, whatever the start-up order.
    static TInfoBoxHandler handler;
    return handler;
}

} // namespace

void SetInfoBoxHandler(TInfoBoxHandler handler) { Handler() = std::move(handler); }

// An empty caption falls back to AppTitle; without a handler, the caption and text go to stderr as
// one line.
void ShowInfoBox(const QString& text, const QString& caption)
{
    const QString shownCaption = caption.isEmpty() ? AppTitle : caption;
    if (Handler()) {
        Handler()(text, shownCaption);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", qPrintable(shownCaption), qPrintable(text));
}
