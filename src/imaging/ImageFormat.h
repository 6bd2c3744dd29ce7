#pragma once
// Picture file kinds and the mapping between kinds, file names and file contents.
#include <QString>

#include <cstddef>
#include <cstdint>

// The ordinals are stored in edit-data files and gallery tables: never renumber.
enum TImageFormat : std::uint8_t {
    ifBmp = 0,
    ifPng = 1,
    ifJpg = 2,
    ifGif = 3,
    ifUnknown = 4,
    ifWmf = 5,
    ifEmf = 6,
    ifTiff = 7,
    ifIco = 8,
};

// A stored ordinal above ifIco reads as ifUnknown.
TImageFormat ImageFormatFromOrdinal(int ordinal);

// Kind from the file name's extension (case-insensitive). ".wmf" and ".ico" are not
// recognised here and give ifUnknown, as does a name without extension.
TImageFormat GetImageFormatByExt(const QString& fileName);

// Extension without the dot; ifUnknown gives "". Only the low seven bits are looked at.
QString GetImageFormatExt(int format);

// Kind from the first bytes of a file (its signature), ifUnknown when none matches.
TImageFormat DetectImageFormat(const std::uint8_t* data, std::size_t size);
