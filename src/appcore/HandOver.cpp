/*
 * Hands a picture to the editor that is already running, over the instance channel, and returns
 * the launch's exit status. Without wait, it sends one request and succeeds when the editor
 * accepts it. With wait, it listens on a channel of its own and asks the editor to open the
 * picture for that channel. It then runs an event loop until a closed or not-opened notice
 * arrives, or until a probe finds the editor gone. Saved notices reach the callback meanwhile.
 */
#include "appcore/HandOver.h"

#include "appcore/CallerNotice.h"
#include "appcore/Globals.h"
#include "appcore/InstanceChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <memory>

namespace {

// How often a waiting launch looks whether the editor still runs.
constexpr int kEditorAliveCheckMs = 3000;

} // namespace

int HandPictureToRunningEditor(const QString& picture, qint64 callerId, bool wait,
                               const std::function<void(const QString& path)>& saved)
{
    const QString editor = ChannelSocketPath(ProductTag);
    // The editor is another process, so it gets an absolute path that does not depend on this
    // launch's working folder.
    const QString path = QFileInfo(picture).absoluteFilePath();
    if (!wait) {
        qint64 accepted = 0;
        const TChannelRequest request =
            callerId > 0 ? TChannelRequest{ChannelOpenForCaller, 0,
                                           OpenForCallerText(path, CallerTagOfId(callerId))}
                         : TChannelRequest{WM_COPYDATA, 0, path};
        // Success needs both a reply in time and a nonzero value, because the server replies 0
        // when it refuses.
        return SendChannelRequest(editor, request, nullptr, &accepted) && accepted ? 0 : 1;
    }

    // The notices come to a channel of this launch's own.
    const QString tag = WaiterTag(ProductTag, QCoreApplication::applicationPid());
    // The handler and the timer capture these locals by reference, so all of them live until the
    // loop ends.
    QEventLoop loop;
    bool closed = false;
    bool notOpened = false;
    auto waiter = std::make_unique<TInstanceServer>();
    waiter->OnMessage = [&](const TChannelRequest& notice) -> qint64 {
        if (notice.Kind == WM_PICTURESAVED && saved) saved(notice.Text);
        if (notice.Kind == ChannelPictureClosed || notice.Kind == ChannelPictureNotOpened) {
            closed = true;
            notOpened = notice.Kind == ChannelPictureNotOpened;
            // The quit is queued, so the handler returns and its reply is written before the loop
            // stops.
            QTimer::singleShot(0, &loop, [&loop] { loop.quit(); });
        }
        return 1;
    };
    int status = 1;
    // When this channel cannot be opened, nothing is sent and the status stays 1.
    if (waiter->Listen(tag)) {
        qint64 accepted = 0;
        if (SendChannelRequest(editor, {ChannelOpenForCaller, 1, OpenForCallerText(path, tag)},
                               nullptr, &accepted) &&
            accepted) {
            // An editor that ended without a word (it was killed) ends the wait.
            QTimer alive;
            alive.setInterval(kEditorAliveCheckMs);
            // If the editor does not answer, or something else answers, the wait ends; closed
            // stays false, so the status is 1.
            QObject::connect(&alive, &QTimer::timeout, &loop, [&] {
                QString identity;
                if (!SendChannelRequest(editor, {ChannelIdentityQuery, 0, QString()}, &identity,
                                        nullptr) ||
                    identity != ProductTag)
                    loop.quit();
            });
            alive.start();
            if (!closed) loop.exec();
            // Only a ChannelPictureClosed notice gives 0.
            status = closed && !notOpened ? 0 : 1;
        }
    }
    // The waiter's server is closed before its channel folder is removed.
    waiter.reset();
    QDir().rmdir(ChannelFolder(tag));
    return status;
}
