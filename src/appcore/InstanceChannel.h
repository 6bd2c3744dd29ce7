#pragma once
// The per-user local channel between instances of the program. The running instance listens
// on a local socket named from the product tag, in a folder only the user can enter (0700);
// a second start asks who listens and, when it is this program, wakes it.
// Other programs use the same channel to pass a picture path.
#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;
class QLocalSocket;

// Message kinds keep the numbers of the window messages they replace.
enum TChannelMessage : quint32 {
    WM_COPYDATA = 0x4A,              // a picture path from another program (caller id in wParam)
    WM_RESTOREINSTANCE = 0x400 + 10, // wake the running instance
    WM_PICTURESAVED = 0x400 + 30,    // a picture was saved
    ChannelIdentityQuery = 0x10000,  // ask who listens (reply: the product tag)
    // Open a picture for a caller: Text is the path, a NUL, and the caller's channel tag;
    // WParam 1 when the caller waits for the picture to be closed.
    ChannelOpenForCaller = 0x10001,
    // To a caller: its picture's entry was closed (Text: the path).
    ChannelPictureClosed = 0x10002,
    ChannelCaptureRequest = 0x10003, // a capture verb in the text, its delay in wParam
    // To a waiting caller: its picture could not be opened after all (Text: the path).
    ChannelPictureNotOpened = 0x10004,
};

struct TChannelRequest {
    quint32 Kind = 0;
    qint64 WParam = 0;
    QString Text;
};

// Folder of the channel's socket: $XDG_RUNTIME_DIR/<tag>, else <temp>/<tag>-<uid>; created
// with mode 0700. Empty when the folder cannot be made private.
QString ChannelFolder(const QString& productTag);
// Full socket path, or empty when ChannelFolder failed.
QString ChannelSocketPath(const QString& productTag);

// What one client may hold of the running instance: a client that does not read its replies
// is not read from (its requests wait in the socket), connections beyond the cap are refused,
// and a connection that moves nothing either way for the idle time is dropped.
constexpr int kChannelMaxConnections = 8;
constexpr qint64 kChannelMaxPendingReplyBytes = 64 * 1024;
constexpr int kChannelIdleMs = 5000;

// The listening side, owned by the running instance.
class TInstanceServer : public QObject {
public:
    explicit TInstanceServer(QObject* parent = nullptr);
    ~TInstanceServer() override;

    // Starts listening. A socket file left by an instance that ended without closing it is
    // removed first (only called after no live instance answered). False when listening fails.
    bool Listen(const QString& productTag);
    bool IsListening() const;
    QString SocketPath() const { return FSocketPath; }

    // Fired on this object's thread for every request other than the title query; the result
    // is sent back to the caller as the reply (0: refused).
    std::function<qint64(const TChannelRequest&)> OnMessage;
    // Idle time after which a connection is dropped (tests shorten it).
    int IdleTimeoutMs = kChannelIdleMs;
    // Connections open now.
    int ConnectionCount() const { return FConnections; }

private:
    void AcceptConnections();
    void Serve(QLocalSocket* socket);
    void ReadFrom(QLocalSocket* socket);

    QLocalServer* FServer = nullptr;
    QString FSocketPath;
    QString FProductTag;
    int FConnections = 0;
};

// One request-reply exchange with the running instance. False when nothing answers in time.
bool SendChannelRequest(const QString& socketPath, const TChannelRequest& request,
                        QString* replyText, qint64* replyValue, int timeoutMs = 2000);

// Encoding of one frame (length-prefixed), shared by both sides and by the tests.
QByteArray EncodeChannelFrame(const TChannelRequest& request);
// Takes one complete frame off the front of buffer. Returns false while the frame is
// incomplete; sets *bad when the data can never form a valid frame.
bool DecodeChannelFrame(QByteArray& buffer, TChannelRequest* request, bool* bad);
