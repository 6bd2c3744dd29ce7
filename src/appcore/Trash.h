#pragma once
#include <QString>

// Moves a file to the user's trash (freedesktop rules); false when it could not, and the
// file is then where it was.
bool MoveFileToTrash(const QString& path);
