#include "app/ThumbnailWorker.h"

#include "imaging/ImageErrors.h"
#include "imaging/Thumbnails.h"

#include <new>

TThumbnailWorker::TThumbnailWorker(std::function<std::optional<TThumbJob>()> nextJob,
                                   std::function<void(const TThumbResult&)> done, QObject* parent)
    : QObject(parent), FNextJob(std::move(nextJob)), FDone(std::move(done))
{
    FOnThread = new QObject;
    FOnThread->moveToThread(&FThread);
    connect(&FThread, &QThread::finished, FOnThread, &QObject::deleteLater);
    FThread.start(QThread::LowPriority);
}

TThumbnailWorker::~TThumbnailWorker()
{
    FThread.quit();
    FThread.wait();
}

void TThumbnailWorker::WorkAvailable()
{
    if (FBusy || !FNextJob) return;
    const std::optional<TThumbJob> job = FNextJob();
    if (!job) return;
    FBusy = true;
    // The job travels by value; the result is posted to this object, so it is dropped with
    // it (the destructor waits for the thread first).
    QMetaObject::invokeMethod(
        FOnThread,
        [job = *job, owner = this] {
            const TThumbResult result = Build(job);
            QMetaObject::invokeMethod(
                owner, [owner, result] { owner->Finished(result); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TThumbnailWorker::Finished(const TThumbResult& result)
{
    FBusy = false;
    if (FDone) FDone(result);
    WorkAvailable();
}

TThumbResult TThumbnailWorker::Build(const TThumbJob& job)
{
    TThumbResult result;
    result.Key = job.Key;
    // A file that cannot be read gives an empty thumbnail; it never ends the worker.
    try {
        TBitmap32 thumb;
        int width = 0, height = 0;
        result.Readable = MakeThumbOfFile(job.File, thumb, job.Box.width(), job.Box.height(), false,
                                          width, height);
        result.PictureSize = QSize(width, height);
        result.Thumb = thumb.AsQImage().copy();
    } catch (const EImageLoadError&) {
    } catch (const std::bad_alloc&) {
    }
    return result;
}
