#include "app/WindowChannel.h"

#include "app/Globals.h"
#include "app/InstanceChannel.h"
#include "app/MainWindow.h"
#include "app/StartUp.h"

#include <QPointer>
#include <QTimer>

std::unique_ptr<TInstanceServer> StartInstanceChannel(TfrmZorozOvarav& window)
{
    auto server = std::make_unique<TInstanceServer>();
    QPointer<TfrmZorozOvarav> target(&window);
    server->OnMessage = [target](const TChannelRequest& request) -> qint64 {
        if (!target) return 0;
        switch (request.Kind) {
        case WM_RESTOREINSTANCE:
            if (request.WParam != 1) return 0;
            target->ShowMainWindow(true);
            return 1;
        case WM_COPYDATA: {
            if (!IsAcceptablePicturePath(request.Text)) return 0;
            // Answer at once; the picture opens once the exchange is over.
            const qint64 caller = request.WParam;
            const QString path = request.Text;
            QTimer::singleShot(0, target, [target, caller, path] {
                if (target) target->OpenExternalPicture(caller, path);
            });
            return 1;
        }
        default:
            return 0;
        }
    };
    if (!server->Listen(ProductTag)) return nullptr;
    PublishRunningInstance();
    return server;
}
