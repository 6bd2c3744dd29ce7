/*
 * Runs a task on a std::thread while the calling thread spins a local event loop that skips user
 * input. If the task is still running after 500 ms, a busy progress box without a cancel button
 * appears.
 */
#include "app/BackgroundWork.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

void RunWhileResponsive(QWidget* parent, const QString& label, const std::function<void()>& work)
{
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
        // done is set before the quit is queued to the loop's thread, so the while test stops even
        // if the quit lands between two exec calls.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    std::unique_ptr<QProgressDialog> progress;
    QTimer slow;
    slow.setSingleShot(true);
    QObject::connect(&slow, &QTimer::timeout, &loop, [&] {
        progress = std::make_unique<QProgressDialog>(label, QString(), 0, 0, parent);
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->show();
    });
    slow.start(500);
    // Paint events go on; clicks and keys wait, so the document cannot change meanwhile.
    while (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
}
