#pragma once
// Writing several files that belong together (a picture and its sidecar) so that a save cut
// short replaces as little as possible: every file is written out whole beside its target and
// flushed to disk first, and only then are they renamed over their targets, in order.
#include <QByteArray>
#include <QString>

#include <vector>

struct TPendingFile {
    QString Path;
    QByteArray Bytes;
};

struct TCommitResult {
    int Committed = 0; // files that replaced their target, from the first on
    QString Error;     // why the others did not
};

TCommitResult WriteFilesThenCommit(const std::vector<TPendingFile>& files);
