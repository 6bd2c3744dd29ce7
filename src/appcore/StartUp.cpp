// Entry steps before any window exists.
#include "appcore/StartUp.h"

#include "appcore/Globals.h"
#include "appcore/InfoBox.h"
#include "appcore/InstanceChannel.h"
#include "appcore/ShareFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

QString ProgramProductTag() { return QStringLiteral("BrishkaFree"); }
QString MissingFilesText()
{
    return QStringLiteral("软件的某些文件丢失。请到官方网站下载软件并重新安装。");
}
QString MissingFilesCaption() { return QStringLiteral("岚翠画图提示"); }

QStringList RequiredMediaFiles()
{
    return {QStringLiteral("Media/Cliparts.dat"), QStringLiteral("Media/Effects.dat"),
            QStringLiteral("Media/Pattern.dat")};
}

QString FindMissingRequiredFile()
{
    // Files are checked in RequiredMediaFiles order, so only the first missing path is returned.
    // AppDir is joined by plain concatenation, so it is expected to end with a separator.
    for (const QString& name : RequiredMediaFiles())
        if (!QFileInfo(AppDir + name).isFile()) return AppDir + name;
    return QString();
}

bool CheckRequiredFiles()
{
    if (FindMissingRequiredFile().isEmpty()) return true;
    ShowInfoBox(MissingFilesText(), MissingFilesCaption());
    return false;
}

bool CheckPrevInstance(const TChannelRequest& request)
{
    // An empty, missing or "0" instance cell means no instance was published, and then no channel
    // call is made.
    const QString id = ShareRow && ShareRow->ItemCount() > ShareCellInstance
                           ? ShareRow->Text(ShareCellInstance).trimmed()
                           : QString();
    if (id.isEmpty() || id == QLatin1String("0")) return false;
    const QString socketPath = ChannelSocketPath(ProductTag);
    // Asked over the channel, not by the window's title, which follows the language.
    QString identity;
    // The identity is asked first, so a listener that is not this product is never sent the real
    // request.
    if (!SendChannelRequest(socketPath, {ChannelIdentityQuery, 0, QString()}, &identity, nullptr))
        return false;
    if (identity != ProductTag) return false;
    qint64 accepted = 0;
    // Any failed send, or an answer of 0, counts as no running instance, and start-up goes on.
    if (!SendChannelRequest(socketPath, request, nullptr, &accepted)) return false;
    return accepted != 0;
}

bool PublishRunningInstance()
{
    // Only the instance cell is written; ShareSetCells leaves the row's other cells as it finds
    // them.
    return ShareSetCells(ProductTag, ShareCellInstance,
                         QString::number(QCoreApplication::applicationPid()));
}

TStartUpResult RunStartUp(const QString& appDir, const TChannelRequest& request)
{
    // The interface language is the one the settings record (InitGlobals chose it).
    InitGlobals(ProgramProductTag(), QString(), appDir);
    // The instance check comes before the file check, so a second start wakes the running instance
    // without showing the missing-files message.
    if (CheckPrevInstance(request)) return suWokeOtherInstance;
    if (!CheckRequiredFiles()) return suMissingFiles;
    return suContinue;
}
