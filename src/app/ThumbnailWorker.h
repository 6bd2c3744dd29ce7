#pragma once
// A worker thread that makes small pictures one at a time for a strip, so the window never
// waits for decoding. The window hands out the jobs: the worker asks for the next one each
// time it is free, and its results come back queued to the window thread with the key they
// were asked for, so the owner recognises and drops a stale one.
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThread>

#include <functional>
#include <optional>

struct TThumbJob {
    quint64 Key = 0;
    QString File; // a picture file, read on the worker
    QSize Box;    // the thumbnail fits this box
};

struct TThumbResult {
    quint64 Key = 0;
    QImage Thumb;      // empty when the file could not be read
    QSize PictureSize; // the picture's own size
    bool Readable = false;
};

class TThumbnailWorker : public QObject {
public:
    // nextJob: called on the window thread whenever the worker is free; nothing means no
    // work now. done: the result of a job, on the window thread.
    TThumbnailWorker(std::function<std::optional<TThumbJob>()> nextJob,
                     std::function<void(const TThumbResult&)> done, QObject* parent = nullptr);
    // Waits for the job in hand (its result is dropped).
    ~TThumbnailWorker() override;

    // There may be new jobs: the worker asks for one when it is free.
    void WorkAvailable();
    bool Busy() const { return FBusy; }

    // Builds one thumbnail (any thread).
    static TThumbResult Build(const TThumbJob& job);

private:
    void Finished(const TThumbResult& result);

    std::function<std::optional<TThumbJob>()> FNextJob;
    std::function<void(const TThumbResult&)> FDone;
    QThread FThread;
    QObject* FOnThread = nullptr; // lives on FThread: jobs run in its context
    bool FBusy = false;
};
