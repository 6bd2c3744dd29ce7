#pragma once
// Writes the generated pictures into the library files the program reads.
#include <QString>

namespace media {

// Each writes one file into folder; false when it could not be written.
bool WriteEffectsLibrary(const QString& folder);
bool WritePatternLibrary(const QString& folder);
bool WriteBrushLibrary(const QString& folder);
// The clip-art container: packed files unpacked into the user's data folder on first use
// (category table "Media/Cliparts/IEStamp.db" and one folder of pictures per category).
bool WriteClipartContainer(const QString& folder);

} // namespace media
