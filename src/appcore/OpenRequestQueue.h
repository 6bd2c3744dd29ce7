#pragma once
// Requests from other programs to open a picture, opened one at a time. A request that comes
// while another is being opened (its unsaved-changes question open) or while the window is
// busy with a dialog or question waits its turn, instead of stacking a further question over
// a document the earlier request may already have replaced.
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class TOpenRequestQueue : public QObject {
public:
    struct TRequest {
        qint64 Caller = 0;
        QString Path;
        // The caller's channel tag, told of saves (and of the closing when it waits).
        QString CallerTag;
        bool Wait = false;
    };
    using TOpen = std::function<void(const TRequest&)>;

    // Requests waiting at most; more are refused.
    static constexpr int kMaxPending = 16;
    // How often a busy window is looked at again.
    static constexpr int kBusyRetryMs = 100;

    // open: opens one picture (may ask questions); busy: true while requests must wait.
    TOpenRequestQueue(TOpen open, std::function<bool()> busy, QObject* parent = nullptr);

    // Queues a request, taken once the event loop runs; false when kMaxPending already wait.
    bool Add(qint64 caller, const QString& path);
    bool Add(const TRequest& request);
    int PendingCount() const { return int(FPending.size()); }

private:
    void TakeNext();

    TOpen FOpen;
    std::function<bool()> FBusy;
    std::deque<TRequest> FPending;
    bool FOpening = false;
    QTimer FBusyRetry;
};
