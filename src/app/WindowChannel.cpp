/*
 * Maps capture verbs to snap modes and connects the main window to the instance server. Each
 * request is answered at once: a restore shows the window, a capture is requested, and pictures to
 * open are checked and queued in a TOpenRequestQueue that opens them one at a time while the
 * window is not busy. Unknown or invalid requests get 0. The running instance is published only
 * after listening succeeds.
 */
#include "app/WindowChannel.h"

#include "app/MainWindow.h"
#include "appcore/CallerNotice.h"
#include "appcore/CommandLine.h"
#include "appcore/Globals.h"
#include "appcore/InstanceChannel.h"
#include "appcore/OpenRequestQueue.h"
#include "appcore/StartUp.h"

#include <QPointer>

std::optional<TSnapMode> SnapModeOfVerb(const QString& verb)
{
    static const std::pair<const char*, TSnapMode> verbs[] = {{"rect", smRect},
                                                              {"menu", smMenu},
                                                              {"active", smActiveWindow},
                                                              {"full", smFullScreen},
                                                              {"window", smWindow}};
    // Exact, case-sensitive match; any other verb gives nullopt.
    for (const auto& [name, mode] : verbs)
        if (verb == QLatin1String(name)) return mode;
    return std::nullopt;
}

std::unique_ptr<TInstanceServer> StartInstanceChannel(TfrmZorozOvarav& window)
{
    auto server = std::make_unique<TInstanceServer>();
    // The QPointer becomes null if the window is destroyed, so later requests are ignored.
    QPointer<TfrmZorozOvarav> target(&window);
    // Pictures open one at a time, and not while the window is busy with the user.
    auto* opening = new TOpenRequestQueue(
        [target](const TOpenRequestQueue::TRequest& request) {
            if (!target) return;
            // An empty caller tag means a plain open; otherwise the caller may be told if the
            // picture could not be opened.
            if (request.CallerTag.isEmpty())
                target->OpenExternalPicture(request.Caller, request.Path);
            else if (!target->OpenPictureForCaller(request.Path, request.CallerTag, request.Wait) &&
                     request.Wait)
                // A caller waiting for the picture's window to close waits no more.
                NotifyCaller(request.CallerTag, ChannelPictureNotOpened, request.Path);
        },
        [target] { return target && target->Busy(); }, server.get());
    server->OnMessage = [target, opening](const TChannelRequest& request) -> qint64 {
        if (!target) return 0;
        switch (request.Kind) {
        case WM_RESTOREINSTANCE:
            // Only WParam 1 wakes the window.
            if (request.WParam != 1) return 0;
            target->ShowMainWindow(true);
            return 1;
        case ChannelCaptureRequest: {
            const std::optional<TSnapMode> mode = SnapModeOfVerb(request.Text);
            // The delay must lie in 0..kMaxCaptureDelay: "menu" with WParam -1 is refused.
            if (!mode || request.WParam < 0 || request.WParam > kMaxCaptureDelay) return 0;
            // Answered at once: the capture runs after the exchange, unless the window is busy.
            target->RequestCapture(*mode, int(request.WParam));
            return 1;
        }
        case WM_COPYDATA:
            if (!IsAcceptablePicturePath(request.Text)) return 0;
            // Answer at once; the picture opens once the exchange is over, in its turn.
            return opening->Add(request.WParam, request.Text) ? 1 : 0;
        case ChannelOpenForCaller: {
            TOpenRequestQueue::TRequest open;
            if (!ParseOpenForCallerText(request.Text, &open.Path, &open.CallerTag) ||
                !IsAcceptablePicturePath(open.Path) || !IsCallerTag(ProductTag, open.CallerTag))
                return 0;
            // Only WParam 1 marks a caller that waits.
            open.Wait = request.WParam == 1;
            return opening->Add(open) ? 1 : 0;
        }
        default:
            return 0;
        }
    };
    // When listening fails, null is returned and nothing is published.
    if (!server->Listen(ProductTag)) return nullptr;
    PublishRunningInstance();
    return server;
}
