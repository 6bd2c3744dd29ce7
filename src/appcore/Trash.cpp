#include "appcore/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

bool MoveFileToTrash(const QString& path)
{
    // Qt makes the home trash folder with a single mkdir; when the data folder above it is
    // missing, it moves the file into a relative "files/" folder of the working directory
    // instead. Making the home trash first, as the trash rules allow, keeps that from
    // happening, and a result that still lies outside a trash is put back.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(QDir(dataHome).filePath(QStringLiteral("Trash"))))
        return false;
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash)) return false;
    if (QFileInfo(inTrash).isAbsolute()) return true;
    // Put back where it was; should even that fail, the file is at least not lost.
    if (!QFile::rename(inTrash, path))
        qWarning("%s was left at %s", qPrintable(path),
                 qPrintable(QFileInfo(inTrash).absoluteFilePath()));
    return false;
}
