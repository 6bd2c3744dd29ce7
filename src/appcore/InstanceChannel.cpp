// Local socket channel between instances: framing, server and one-shot client.
#include "appcore/InstanceChannel.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QIODevice>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A frame holds a kind, a number and a path or title: anything larger is not ours.
constexpr quint32 kMaxFrameBytes = 64 * 1024;

bool MakePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) return false;
    return true;
}

} // namespace

QString ChannelFolder(const QString& productTag)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder;
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        folder = QDir(runtime).filePath(productTag);
    else
        folder = QDir(QDir::tempPath())
                     .filePath(productTag + QLatin1Char('-') + QString::number(::getuid()));
    return MakePrivateFolder(folder) ? folder : QString();
}

QString ChannelSocketPath(const QString& productTag)
{
    const QString folder = ChannelFolder(productTag);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("instance"));
}

QByteArray EncodeChannelFrame(const TChannelRequest& request)
{
    QByteArray payload;
    {
        QDataStream out(&payload, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << request.Kind << request.WParam << request.Text;
    }
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    out << quint32(payload.size());
    frame.append(payload);
    return frame;
}

bool DecodeChannelFrame(QByteArray& buffer, TChannelRequest* request, bool* bad)
{
    *bad = false;
    if (buffer.size() < 4) return false;
    quint32 length = 0;
    {
        QDataStream in(buffer.left(4));
        in >> length;
    }
    if (length > kMaxFrameBytes) {
        *bad = true;
        return false;
    }
    if (quint32(buffer.size()) - 4 < length) return false;
    const QByteArray payload = buffer.mid(4, int(length));
    buffer.remove(0, int(length) + 4);
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    TChannelRequest r;
    in >> r.Kind >> r.WParam >> r.Text;
    if (in.status() != QDataStream::Ok) {
        *bad = true;
        return false;
    }
    *request = r;
    return true;
}

TInstanceServer::TInstanceServer(QObject* parent) : QObject(parent) {}

TInstanceServer::~TInstanceServer()
{
    if (FServer) FServer->close();
}

bool TInstanceServer::Listen(const QString& productTag)
{
    FProductTag = productTag;
    FSocketPath = ChannelSocketPath(productTag);
    if (FSocketPath.isEmpty()) return false;
    // Another live instance keeps its channel.
    {
        QLocalSocket probe;
        probe.connectToServer(FSocketPath);
        if (probe.waitForConnected(500)) return false;
    }
    // A socket file that nobody listens on is left over from an instance that ended.
    QLocalServer::removeServer(FSocketPath);
    delete FServer;
    // The folder is private to the user, which is what protects the socket.
    FServer = new QLocalServer(this);
    if (!FServer->listen(FSocketPath)) return false;
    connect(FServer, &QLocalServer::newConnection, this, [this] { AcceptConnections(); });
    return true;
}

bool TInstanceServer::IsListening() const { return FServer && FServer->isListening(); }

void TInstanceServer::AcceptConnections()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        if (FConnections >= kChannelMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Serve(socket);
    }
}

void TInstanceServer::Serve(QLocalSocket* socket)
{
    ++FConnections;
    connect(socket, &QObject::destroyed, this, [this] { --FConnections; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Qt's own buffer holds at most one frame: beyond that the client's bytes wait in the
    // socket, so a client is never read faster than it is served.
    socket->setReadBufferSize(kMaxFrameBytes + 4);
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(IdleTimeoutMs);
    connect(idle, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    idle->start();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
        idle->start();
        ReadFrom(socket);
    });
    // Replies leaving make room: the requests that waited are read now.
    connect(socket, &QLocalSocket::bytesWritten, this, [this, socket, idle] {
        idle->start();
        if (socket->bytesToWrite() < kChannelMaxPendingReplyBytes) ReadFrom(socket);
    });
    if (socket->bytesAvailable() > 0) ReadFrom(socket);
}

void TInstanceServer::ReadFrom(QLocalSocket* socket)
{
    // Requests are taken one frame at a time and only while the replies not yet taken by the
    // client stay under the cap; what is not taken waits in the socket.
    QByteArray buffer = socket->property("pending").toByteArray();
    TChannelRequest request;
    bool bad = false;
    while (socket->bytesToWrite() < kChannelMaxPendingReplyBytes) {
        if (DecodeChannelFrame(buffer, &request, &bad)) {
            TChannelRequest reply;
            reply.Kind = request.Kind;
            if (request.Kind == ChannelIdentityQuery)
                reply.Text = FProductTag;
            else
                reply.WParam = OnMessage ? OnMessage(request) : 0;
            socket->write(EncodeChannelFrame(reply));
            socket->flush();
            continue;
        }
        if (bad) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        const qint64 room = qint64(kMaxFrameBytes) + 4 - buffer.size();
        if (room <= 0 || socket->bytesAvailable() <= 0) break;
        buffer.append(socket->read(std::min(room, socket->bytesAvailable())));
    }
    socket->setProperty("pending", buffer);
}

bool SendChannelRequest(const QString& socketPath, const TChannelRequest& request,
                        QString* replyText, qint64* replyValue, int timeoutMs)
{
    if (socketPath.isEmpty()) return false;
    QElapsedTimer clock;
    clock.start();
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(EncodeChannelFrame(request));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray buffer;
    TChannelRequest reply;
    bool bad = false;
    while (!DecodeChannelFrame(buffer, &reply, &bad)) {
        const int left = timeoutMs - int(clock.elapsed());
        if (bad || left <= 0 || !socket.waitForReadyRead(left)) return false;
        buffer.append(socket.readAll());
    }
    if (replyText) *replyText = reply.Text;
    if (replyValue) *replyValue = reply.WParam;
    return true;
}
