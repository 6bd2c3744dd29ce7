/*
 * Lets SIGTERM, SIGINT and SIGHUP close the window through the event loop instead of killing the
 * process. The handler only writes a byte into a socket pair. A QSocketNotifier on the other end
 * wakes the loop, and OnSignalled then drains the socket and asks the window to close. The
 * destructor puts back the earlier handlers and closes the sockets.
 */
#include "app/QuitSignals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kQuitSignals = {SIGTERM, SIGINT, SIGHUP};

// The write end of the socket pair the handler wakes the event loop through.
int SignalWriteEnd = -1;

// Only what is safe inside a signal handler: one byte written, errno kept.
extern "C" void OnQuitSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // Non-blocking, so a full socket makes the write fail instead of hanging the handler; bytes
    // already waiting will wake the loop anyway.
    [[maybe_unused]] const ssize_t written = ::write(SignalWriteEnd, &byte, 1);
    errno = saved;
}

class TQuitSignalsImpl : public TQuitSignals {
public:
    TQuitSignalsImpl(QWidget& window, std::function<bool()> close)
        : FWindow(&window), FClose(std::move(close))
    {
    }

    bool Install()
    {
        // Non-blocking so the drain loop in OnSignalled stops once the socket is empty,
        // close-on-exec so child processes do not inherit the descriptors.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, FSockets.data()) !=
            0)
            return false;
        // Set before any handler is installed, so the first signal already reaches the notifier.
        SignalWriteEnd = FSockets[1];
        FNotifier = std::make_unique<QSocketNotifier>(FSockets[0], QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                         [this] { OnSignalled(); });
        struct sigaction action = {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        // Interrupted system calls resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < kQuitSignals.size(); ++i) {
            if (::sigaction(kQuitSignals[i], &action, &FPrevious[i]) != 0) return false;
            // Counts the handlers actually replaced; if a later one fails, CloseOnQuitSignals
            // drops the object and the destructor restores just these.
            FInstalled = i + 1;
        }
        return true;
    }

    ~TQuitSignalsImpl() override
    {
        // The handlers go back first, so no signal can write to the descriptor after it is closed
        // below.
        for (std::size_t i = 0; i < FInstalled; ++i)
            ::sigaction(kQuitSignals[i], &FPrevious[i], nullptr);
        FNotifier.reset();
        SignalWriteEnd = -1;
        for (int fd : FSockets)
            if (fd >= 0) ::close(fd);
    }

private:
    void OnSignalled()
    {
        char bytes[16];
        while (::read(FSockets[0], bytes, sizeof bytes) > 0) {
        }
        // The window may ask about unsaved changes; it ends the program once it has closed.
        if (FWindow && (FClose ? FClose() : FWindow->close())) QCoreApplication::quit();
    }

    QPointer<QWidget> FWindow;
    std::function<bool()> FClose;
    std::array<int, 2> FSockets = {-1, -1};
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::array<struct sigaction, kQuitSignals.size()> FPrevious = {};
    std::size_t FInstalled = 0;
};

} // namespace

std::unique_ptr<TQuitSignals> CloseOnQuitSignals(QWidget& window, std::function<bool()> close)
{
    auto handlers = std::make_unique<TQuitSignalsImpl>(window, std::move(close));
    if (!handlers->Install()) return nullptr;
    return handlers;
}
