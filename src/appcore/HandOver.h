#pragma once
// A launch that found the editor running hands it its picture over the channel. With wait
// it stays until the picture's entry is closed there (or the editor ends), printing each save
// of it meanwhile, so scripts and other programs can use the editor as their picture editor.
#include <QString>

#include <functional>

// Returns the exit status: 0 when the editor took the picture (and, waiting, closed it), 1
// when it did not take it or ended before closing it. callerId: the calling program's id
// (0: none); saved is called with the path of each save while waiting.
int HandPictureToRunningEditor(const QString& picture, qint64 callerId, bool wait,
                               const std::function<void(const QString& path)>& saved);
