#include "engine/FileCommit.h"

#include <QSaveFile>

#include <memory>

#include <unistd.h>

namespace {

// Writes the bytes whole; Qt takes a short write (a full disk) for success, so the rest is
// written again until it fails with the system's reason.
bool WriteAll(QSaveFile& file, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) return false;
        written += n;
    }
    return file.flush() && ::fsync(file.handle()) == 0;
}

} // namespace

TCommitResult WriteFilesThenCommit(const std::vector<TPendingFile>& files)
{
    TCommitResult result;
    std::vector<std::unique_ptr<QSaveFile>> prepared;
    for (const TPendingFile& pending : files) {
        auto file = std::make_unique<QSaveFile>(pending.Path);
        // The reason is read before the file is discarded, which would replace it.
        if (!file->open(QIODevice::WriteOnly) || !WriteAll(*file, pending.Bytes)) {
            result.Error = file->errorString().isEmpty() ? QStringLiteral("could not be written")
                                                         : file->errorString();
            return result; // the prepared files are discarded: nothing was replaced
        }
        prepared.push_back(std::move(file));
    }
    for (const auto& file : prepared) {
        if (!file->commit()) {
            result.Error = file->errorString().isEmpty() ? QStringLiteral("could not be replaced")
                                                         : file->errorString();
            return result;
        }
        ++result.Committed;
    }
    return result;
}
