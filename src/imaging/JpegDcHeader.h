#pragma once
// The markers of a JPEG up to its first scan, read for the DC-only thumbnail decoder. Only the
// plainest layout is accepted: 8-bit baseline or extended sequential Huffman coding, grey or
// three colour components, all of them in one interleaved scan. Anything else is left to
// libjpeg.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// One Huffman table as stored in the file: code counts per length 1..16 and the symbols.
struct TJpegStoredHuffmanTable {
    bool Defined = false;
    std::array<std::uint8_t, 16> Counts{};
    std::array<std::uint8_t, 256> Symbols{};
};

struct TJpegDcComponent {
    int Id = 0;
    int FrameIndex = 0; // position in the frame header (Y, Cb, Cr order)
    int H = 1, V = 1;   // sampling factors 1..4
    int QuantTable = 0; // 0..3
    int QuantDc = 0;    // the DC quantiser of that table when the scan starts
    int DcTable = 0;    // Huffman tables chosen by the scan, 0..3
    int AcTable = 0;
};

enum class TJpegDcColour { Grey, YCbCr, Rgb };

struct TJpegDcLayout {
    int Width = 0;
    int Height = 0;
    int MaxH = 1, MaxV = 1;
    int ComponentCount = 0; // 1 or 3, all in the one scan, in scan order
    std::array<TJpegDcComponent, 3> Components;
    std::array<TJpegStoredHuffmanTable, 4> DcTables;
    std::array<TJpegStoredHuffmanTable, 4> AcTables;
    int RestartInterval = 0; // MCUs per restart interval, 0 = none
    TJpegDcColour Colour = TJpegDcColour::Grey;
    std::size_t ScanDataOffset = 0; // first byte of the entropy-coded data
};

// The layout, or nothing when the stream is damaged, truncated before its first scan, of a
// kind outside the accepted layout, or declares a size beyond the picture limits.
std::optional<TJpegDcLayout> ReadJpegDcLayout(const std::uint8_t* data, std::size_t size);
