/*
 * Walks the JPEG marker segments from the start-of-image marker to the first start-of-scan,
 * gathering the frame, Huffman tables, DC quantisers, restart interval and JFIF/Adobe colour hints
 * into a HeaderState. Each segment is checked as it is read, and any malformed or unsupported
 * segment ends the walk with nullopt. The frame and every table a scan names must come before that
 * scan. A table defined again before the scan replaces the earlier one. At the first scan the scan
 * header is matched against the gathered state, and the layout is returned together with the
 * offset of the coded data.
 */
#include "imaging/JpegDcHeader.h"

#include "imaging/PictureLimits.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kSof0 = 0xC0, kSof1 = 0xC1, kDht = 0xC4, kSoi = 0xD8, kSos = 0xDA,
                       kDqt = 0xDB, kDri = 0xDD, kApp0 = 0xE0, kApp14 = 0xEE, kApp15 = 0xEF,
                       kCom = 0xFE;

// Big-endian 16-bit read: the bytes 0x01, 0x2C give 300.
unsigned Be16(const std::uint8_t* p) { return unsigned(p[0]) << 8 | p[1]; }

// Filled segment by segment. Frame keeps the components in frame order, while Layout.Components is
// written in scan order only when the scan is read.
struct HeaderState {
    TJpegDcLayout Layout;
    bool SawFrame = false;
    int FrameComponents = 0;
    std::array<TJpegDcComponent, 3> Frame;
    std::array<bool, 4> QuantDefined{};
    std::array<int, 4> QuantDc{};
    bool SawJfif = false;
    int AdobeTransform = -1; // -1: no Adobe marker
};

bool ReadFrame(HeaderState& s, const std::uint8_t* p, std::size_t n)
{
    // Only one frame is accepted, and only with 8-bit samples. Six bytes cover precision, height,
    // width and the component count.
    if (s.SawFrame || n < 6 || p[0] != 8) return false;
    const int height = int(Be16(p + 1)), width = int(Be16(p + 3)), count = p[5];
    // The length must match the count exactly: three components need 6 + 9 = 15 bytes.
    if ((count != 1 && count != 3) || n != 6 + 3 * std::size_t(count)) return false;
    if (!PictureSizeAllowed(width, height)) return false;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* c = p + 6 + 3 * i;
        TJpegDcComponent& comp = s.Frame[std::size_t(i)];
        comp.Id = c[0];
        comp.FrameIndex = i;
        // The sampling byte packs H in its high nibble and V in its low one: 0x21 gives H = 2, V =
        // 1.
        comp.H = c[1] >> 4;
        comp.V = c[1] & 15;
        comp.QuantTable = c[2];
        if (comp.H < 1 || comp.H > 4 || comp.V < 1 || comp.V > 4 || comp.QuantTable > 3)
            return false;
        // Duplicate ids are rejected because ReadScan finds components by their id.
        for (int j = 0; j < i; ++j)
            if (s.Frame[std::size_t(j)].Id == comp.Id) return false;
        s.Layout.MaxH = std::max(s.Layout.MaxH, comp.H);
        s.Layout.MaxV = std::max(s.Layout.MaxV, comp.V);
    }
    s.Layout.Width = width;
    s.Layout.Height = height;
    s.FrameComponents = count;
    s.SawFrame = true;
    return true;
}

bool ReadHuffmanTables(HeaderState& s, const std::uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const int tableClass = p[0] >> 4, id = p[0] & 15;
        // Each table needs its class/id byte plus 16 length counts, which is 17 bytes, before any
        // symbols.
        if (tableClass > 1 || id > 3 || n < 17) return false;
        TJpegStoredHuffmanTable& stored = tableClass == 0 ? s.Layout.DcTables[std::size_t(id)]
                                                          : s.Layout.AcTables[std::size_t(id)];
        std::size_t total = 0;
        for (int i = 0; i < 16; ++i) {
            stored.Counts[std::size_t(i)] = p[1 + i];
            total += p[1 + i];
        }
        // More than 256 symbols would not fit in Symbols, and the symbols must also lie inside the
        // segment.
        if (total > 256 || n < 17 + total) return false;
        // Zeroed first, so a shorter table that replaces a longer one leaves no old symbols
        // behind.
        stored.Symbols.fill(0);
        std::memcpy(stored.Symbols.data(), p + 17, total);
        stored.Defined = true;
        p += 17 + total;
        n -= 17 + total;
    }
    return true;
}

bool ReadQuantTables(HeaderState& s, const std::uint8_t* p, std::size_t n)
{
    while (n > 0) {
        const int precision = p[0] >> 4, id = p[0] & 15;
        // Precision 0 gives 1 + 64 = 65 bytes per table, and precision 1 gives 1 + 128 = 129
        // bytes, with 16-bit big-endian entries.
        const std::size_t length = 1 + 64 * std::size_t(precision + 1);
        if (precision > 1 || id > 3 || n < length) return false;
        // Only the first entry, the DC quantiser, is ever needed here.
        s.QuantDc[std::size_t(id)] = precision == 0 ? int(p[1]) : int(Be16(p + 1));
        s.QuantDefined[std::size_t(id)] = true;
        p += length;
        n -= length;
    }
    return true;
}

// As libjpeg decides: JFIF means YCbCr; else an Adobe marker's transform flag; else the
// component ids ("RGB" in ASCII means RGB); YCbCr otherwise.
TJpegDcColour ColourOf(const HeaderState& s)
{
    // Called only from ReadScan after the component count was checked, so with three components
    // Frame[0..2] are filled.
    if (s.FrameComponents == 1) return TJpegDcColour::Grey;
    if (s.SawJfif) return TJpegDcColour::YCbCr;
    if (s.AdobeTransform >= 0)
        return s.AdobeTransform == 0 ? TJpegDcColour::Rgb : TJpegDcColour::YCbCr;
    const auto& f = s.Frame;
    if (f[0].Id == 'R' && f[1].Id == 'G' && f[2].Id == 'B') return TJpegDcColour::Rgb;
    return TJpegDcColour::YCbCr;
}

bool ReadScan(HeaderState& s, const std::uint8_t* p, std::size_t n)
{
    if (!s.SawFrame || n < 1) return false;
    const int count = p[0];
    // One scan carrying every component; a scan of some components means several scans.
    if (count != s.FrameComponents || n != 4 + 2 * std::size_t(count)) return false;
    TJpegDcLayout& layout = s.Layout;
    std::array<bool, 3> used{};
    int blocksPerMcu = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* c = p + 1 + 2 * i;
        int index = 0;
        while (index < count && s.Frame[std::size_t(index)].Id != c[0])
            ++index;
        if (index == count || used[std::size_t(index)]) return false;
        used[std::size_t(index)] = true;
        // A copy, so the scan's table choices go into the layout and never into Frame.
        TJpegDcComponent comp = s.Frame[std::size_t(index)];
        comp.DcTable = c[1] >> 4;
        comp.AcTable = c[1] & 15;
        if (comp.DcTable > 3 || comp.AcTable > 3) return false;
        // Every table the component names must already be defined. The DC quantiser is copied now,
        // when the scan starts.
        if (!layout.DcTables[std::size_t(comp.DcTable)].Defined ||
            !layout.AcTables[std::size_t(comp.AcTable)].Defined ||
            !s.QuantDefined[std::size_t(comp.QuantTable)])
            return false;
        comp.QuantDc = s.QuantDc[std::size_t(comp.QuantTable)];
        // Only whole sampling ratios are decoded (as libjpeg's upsampler requires).
        if (layout.MaxH % comp.H != 0 || layout.MaxV % comp.V != 0) return false;
        blocksPerMcu += comp.H * comp.V;
        layout.Components[std::size_t(i)] = comp;
    }
    // An interleaved MCU may hold at most 10 blocks, as the JPEG standard allows. Y at 2x2 with Cb
    // and Cr at 1x1 gives 4 + 1 + 1 = 6.
    if (count > 1 && blocksPerMcu > 10) return false;
    const std::uint8_t* tail = p + 1 + 2 * count;
    // The spectral range must be 0..63 with no successive approximation.
    if (tail[0] != 0 || tail[1] != 63 || tail[2] != 0) return false; // a full sequential scan
    layout.ComponentCount = count;
    layout.Colour = ColourOf(s);
    return true;
}

} // namespace

std::optional<TJpegDcLayout> ReadJpegDcLayout(const std::uint8_t* data, std::size_t size)
{
    // The stream must open with the start-of-image marker, 0xFF 0xD8.
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != kSoi) return std::nullopt;
    HeaderState s;
    std::size_t pos = 2;
    for (;;) {
        // Each segment must begin with 0xFF exactly where the previous one ended.
        if (pos >= size || data[pos] != 0xFF) return std::nullopt;
        while (pos < size && data[pos] == 0xFF) // fill bytes before a marker
            ++pos;
        // The marker byte and the two length bytes must all lie inside the data.
        if (pos + 3 > size) return std::nullopt;
        const std::uint8_t marker = data[pos];
        const std::size_t length = Be16(data + pos + 1);
        // The length counts its own two bytes but not the marker, so the segment ends at pos +
        // length. This test keeps that end at or below size without risking overflow.
        if (length < 2 || length > size - pos - 1) return std::nullopt;
        const std::uint8_t* payload = data + pos + 3;
        const std::size_t n = length - 2;
        bool ok = true;
        switch (marker) {
        case kSof0:
        case kSof1:
            ok = ReadFrame(s, payload, n);
            break;
        case kDht:
            ok = ReadHuffmanTables(s, payload, n);
            break;
        case kDqt:
            ok = ReadQuantTables(s, payload, n);
            break;
        case kDri:
            ok = n == 2;
            if (ok) s.Layout.RestartInterval = int(Be16(payload));
            break;
        case kSos:
            if (!ReadScan(s, payload, n)) return std::nullopt;
            // The first byte after the start-of-scan segment, where the entropy-coded data begins.
            s.Layout.ScanDataOffset = pos + 1 + length;
            return s.Layout;
        case kApp0:
            // The five compared bytes include the terminating zero after "JFIF".
            if (n >= 14 && std::memcmp(payload, "JFIF", 5) == 0) s.SawJfif = true;
            break;
        case kApp14:
            // Byte 11 of the Adobe segment is its transform flag, which ColourOf reads.
            if (n >= 12 && std::memcmp(payload, "Adobe", 5) == 0) s.AdobeTransform = payload[11];
            break;
        default:
            // Other application segments and comments are skipped; every other marker
            // (progressive or arithmetic frames, restart markers before a scan, the end of
            // the picture, unknown ones) leaves the picture to libjpeg.
            ok = (marker > kApp0 && marker <= kApp15) || marker == kCom;
            break;
        }
        if (!ok) return std::nullopt;
        // pos moves to the byte just after this segment, where the next 0xFF must be.
        pos += 1 + length;
    }
}
