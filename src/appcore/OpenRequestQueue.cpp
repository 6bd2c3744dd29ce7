/*
 * Keeps requests in a first-in, first-out deque and passes them one at a time to the open callback
 * from zero-delay timers, never from Add's caller. FOpening blocks a nested TakeNext while a
 * request's questions run, and a busy window defers the head through the single-shot retry timer.
 */
#include "appcore/OpenRequestQueue.h"

#include <utility>

TOpenRequestQueue::TOpenRequestQueue(TOpen open, std::function<bool()> busy, QObject* parent)
    : QObject(parent), FOpen(std::move(open)), FBusy(std::move(busy))
{
    FBusyRetry.setSingleShot(true);
    FBusyRetry.setInterval(kBusyRetryMs);
    connect(&FBusyRetry, &QTimer::timeout, this, [this] { TakeNext(); });
}

bool TOpenRequestQueue::Add(qint64 caller, const QString& path)
{
    return Add(TRequest{caller, path, QString(), false});
}

bool TOpenRequestQueue::Add(const TRequest& request)
{
    if (int(FPending.size()) >= kMaxPending) return false;
    FPending.push_back(request);
    QTimer::singleShot(0, this, [this] { TakeNext(); });
    return true;
}

void TOpenRequestQueue::TakeNext()
{
    // A request taken while another is being opened would run inside that one's question.
    if (FOpening || FPending.empty()) return;
    // The request stays at the front while the window is busy, so the order is kept.
    if (FBusy && FBusy()) {
        FBusyRetry.start();
        return;
    }
    const TRequest request = FPending.front();
    FPending.pop_front();
    FOpening = true;
    if (FOpen) FOpen(request);
    FOpening = false;
    // A timer that fired during the open found FOpening set and did nothing, so the rest is
    // scheduled again here.
    if (!FPending.empty()) QTimer::singleShot(0, this, [this] { TakeNext(); });
}
