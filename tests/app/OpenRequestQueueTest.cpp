// Requests to open pictures from other programs: one at a time, never inside the question of
// an earlier one, never while the window is busy, and no more than the queue holds.
#include "appcore/OpenRequestQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// Runs the event loop for about ms milliseconds, as a question waiting for an answer does.
void Pump(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(OpenRequestQueueTest, ARequestArrivingDuringAnotherWaitsForItToEnd)
{
    QStringList opened;
    QStringList openedDuringFirst;
    TOpenRequestQueue* queue = nullptr;
    TOpenRequestQueue requests(
        [&](const TOpenRequestQueue::TRequest& request) {
            opened.append(request.Path);
            if (request.Path != "first") return;
            // The first one's unsaved-changes question is open: more requests come in.
            queue->Add(7, "second");
            queue->Add(8, "third");
            Pump(300);
            openedDuringFirst = opened;
        },
        {});
    queue = &requests;
    requests.Add(1, "first");
    Pump(300); // opens the first, whose question takes this long
    Pump(300);
    EXPECT_EQ(openedDuringFirst, QStringList{"first"});
    EXPECT_EQ(opened, (QStringList{"first", "second", "third"}));
    EXPECT_EQ(requests.PendingCount(), 0);
}

TEST(OpenRequestQueueTest, RequestsWaitWhileTheWindowIsBusyAndAreCapped)
{
    bool busy = true;
    std::vector<std::pair<qint64, QString>> opened;
    TOpenRequestQueue requests(
        [&](const TOpenRequestQueue::TRequest& request) {
            opened.emplace_back(request.Caller, request.Path);
        },
        [&] { return busy; });
    for (int i = 0; i < TOpenRequestQueue::kMaxPending; ++i)
        EXPECT_TRUE(requests.Add(i, QString::number(i)));
    EXPECT_FALSE(requests.Add(99, "one too many"));
    Pump(3 * TOpenRequestQueue::kBusyRetryMs);
    EXPECT_TRUE(opened.empty());

    busy = false;
    Pump(4 * TOpenRequestQueue::kBusyRetryMs);
    ASSERT_EQ(int(opened.size()), TOpenRequestQueue::kMaxPending);
    for (int i = 0; i < TOpenRequestQueue::kMaxPending; ++i)
        EXPECT_EQ(opened[std::size_t(i)], std::make_pair(qint64(i), QString::number(i)));
    EXPECT_TRUE(requests.Add(100, "room again"));
}

} // namespace
