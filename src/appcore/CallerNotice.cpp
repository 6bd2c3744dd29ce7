#include "appcore/CallerNotice.h"

#include "appcore/InstanceChannel.h"

#include <QThreadPool>

namespace {

// The other programs of the maker that may call the editor, by the id they pass.
const char* const KnownCallers[] = {"BrishkaGallery", "BrishkaCapture"};

constexpr int kNoticeTimeoutMs = 2000;

} // namespace

QString CallerTagOfId(qint64 id)
{
    if (id < 1 || id > qint64(std::size(KnownCallers))) return {};
    return QString::fromLatin1(KnownCallers[id - 1]);
}

QString WaiterTag(const QString& productTag, qint64 processId)
{
    return productTag + QStringLiteral(".wait.") + QString::number(processId);
}

bool IsCallerTag(const QString& productTag, const QString& tag)
{
    for (const char* known : KnownCallers)
        if (tag == QLatin1String(known)) return true;
    const QString prefix = productTag + QStringLiteral(".wait.");
    if (!tag.startsWith(prefix) || tag.size() == prefix.size() || tag.size() > prefix.size() + 20)
        return false;
    for (int i = prefix.size(); i < tag.size(); ++i)
        if (!tag[i].isDigit()) return false;
    return true;
}

QString OpenForCallerText(const QString& path, const QString& callerTag)
{
    return path + QChar(0) + callerTag;
}

bool ParseOpenForCallerText(const QString& text, QString* path, QString* callerTag)
{
    // A path never holds a NUL; the tag follows the last one.
    const qsizetype split = text.lastIndexOf(QChar(0));
    if (split <= 0) return false;
    *path = text.left(split);
    *callerTag = text.mid(split + 1);
    return !path->contains(QChar(0));
}

void NotifyCaller(const QString& callerTag, quint32 kind, const QString& path)
{
    const QString socket = ChannelSocketPath(callerTag);
    if (callerTag.isEmpty() || socket.isEmpty()) return;
    // One sender thread: notices reach the caller in the order they were sent.
    static QThreadPool* const senders = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        return pool;
    }();
    senders->start([socket, kind, path] {
        SendChannelRequest(socket, {kind, -1, path}, nullptr, nullptr, kNoticeTimeoutMs);
    });
}
