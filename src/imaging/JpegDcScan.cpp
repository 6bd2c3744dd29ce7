#include "imaging/JpegDcScan.h"

#include "imaging/JpegDcHeader.h"
#include "imaging/JpegDcPixels.h"
#include "imaging/JpegHuffmanSkip.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

// A block reads at most 64 codes of 31 bits (248 bytes) past its start, plus the 8 bytes of
// one window load; blocks start at most at the end of their data.
constexpr std::size_t kReadPadding = 512;

// The entropy-coded bytes of one restart interval with byte stuffing removed.
struct TScanSegment {
    std::size_t Size = 0;
    int ClosingRestart = -1; // the restart marker number that ended it, -1 for any other end
};

// Copies the next segment from data[pos] into `buffer`, unstuffing 0xFF 0x00 to 0xFF, and
// moves `pos` past the marker that ends it. Any marker other than RST0..7 ends the scan.
TScanSegment NextSegment(const std::uint8_t* data, std::size_t size, std::size_t& pos,
                         std::uint8_t* buffer)
{
    TScanSegment segment;
    std::size_t n = 0;
    while (pos < size) {
        const auto* ff =
            static_cast<const std::uint8_t*>(std::memchr(data + pos, 0xFF, size - pos));
        const std::size_t end = ff != nullptr ? std::size_t(ff - data) : size;
        std::memcpy(buffer + n, data + pos, end - pos);
        n += end - pos;
        pos = end;
        if (ff == nullptr) break;
        std::size_t next = end + 1;
        while (next < size && data[next] == 0xFF) // fill bytes
            ++next;
        if (next >= size) {
            pos = size;
            break;
        }
        const std::uint8_t marker = data[next];
        if (marker == 0x00) {
            buffer[n++] = 0xFF;
            pos = next + 1;
            continue;
        }
        if (marker >= 0xD0 && marker <= 0xD7) {
            segment.ClosingRestart = marker - 0xD0;
            pos = next + 1;
        } else {
            pos = size;
        }
        break;
    }
    segment.Size = n;
    return segment;
}

// The pixel value of a block with DC coefficient `dc`: the dequantised DC over 8 (rounded),
// shifted to unsigned and clamped (libjpeg's 1 x 1 inverse DCT). Coefficients are 16 bits.
inline std::uint8_t DcPixel(std::uint32_t predictor, int quantDc)
{
    const int dc = std::int16_t(predictor);
    const int value = ((dc * quantDc + 4) >> 3) + 128;
    return std::uint8_t(std::clamp(value, 0, 255));
}

// One block of an MCU, in stream order.
struct TMcuBlock {
    const TJpegDcDecoder* Dc;
    const TJpegAcSkipper* Ac;
    int Component;       // scan component index
    std::uint8_t* Grid;  // the component's block values
    std::size_t Offset;  // of this block from its MCU's first block in the grid
    std::size_t McuStep; // grid values from one MCU to the next across
    std::size_t McuRow;  // grid values from one row of MCUs to the next
};

class TDcScanDecoder {
public:
    TDcScanDecoder(const TJpegDcLayout& layout, std::vector<TDcGrid>& grids)
        : FLayout(layout), FGrids(grids)
    {
    }

    bool Prepare();
    // Decodes every restart interval found in the scan; damaged ones stay grey from the
    // damage on.
    void Run(const std::uint8_t* data, std::size_t size);

private:
    void DecodeInterval(std::int64_t first, std::int64_t end, const std::uint8_t* bytes,
                        std::size_t byteCount);
    [[gnu::always_inline]] void DecodeMcus(std::int64_t first, std::int64_t end,
                                           const std::uint8_t* bytes, std::size_t byteCount);
#if defined(__x86_64__)
    [[gnu::target("bmi2")]] void DecodeMcusBmi2(std::int64_t first, std::int64_t end,
                                                const std::uint8_t* bytes, std::size_t byteCount);
#endif

    const TJpegDcLayout& FLayout;
    std::vector<TDcGrid>& FGrids;
    std::array<TJpegDcDecoder, 4> FDcDecoders;
    std::array<TJpegAcSkipper, 4> FAcSkippers;
    std::array<TMcuBlock, 10> FBlocks{};
    int FBlocksPerMcu = 0;
    std::array<int, 3> FQuantDc{};
    std::int64_t FMcusAcross = 0, FMcusDown = 0;
};

bool TDcScanDecoder::Prepare()
{
    const TJpegDcLayout& l = FLayout;
    const bool interleaved = l.ComponentCount > 1;
    if (interleaved) {
        FMcusAcross = (l.Width + 8 * l.MaxH - 1) / (8 * l.MaxH);
        FMcusDown = (l.Height + 8 * l.MaxV - 1) / (8 * l.MaxV);
    } else {
        // One component alone: an MCU is one block of the component's own size.
        FMcusAcross = (l.Width + 7) / 8;
        FMcusDown = (l.Height + 7) / 8;
    }
    FBlocksPerMcu = 0;
    for (int i = 0; i < l.ComponentCount; ++i) {
        const TJpegDcComponent& c = l.Components[std::size_t(i)];
        TJpegDcDecoder& dc = FDcDecoders[std::size_t(c.DcTable)];
        TJpegAcSkipper& ac = FAcSkippers[std::size_t(c.AcTable)];
        if (!dc.Build(l.DcTables[std::size_t(c.DcTable)]) ||
            !ac.Build(l.AcTables[std::size_t(c.AcTable)]))
            return false;
        const int h = interleaved ? c.H : 1, v = interleaved ? c.V : 1;
        FQuantDc[std::size_t(i)] = c.QuantDc;
        TDcGrid& grid = FGrids[std::size_t(i)];
        grid.Width = int(FMcusAcross * h);
        grid.Height = int(FMcusDown * v);
        grid.ScaleX = h;
        grid.DivX = interleaved ? l.MaxH : 1;
        grid.ScaleY = v;
        grid.DivY = interleaved ? l.MaxV : 1;
        grid.Values.assign(std::size_t(grid.Width) * std::size_t(grid.Height), 128);
        const auto width = std::size_t(grid.Width);
        // An MCU holds v rows of h blocks of each component, in raster order.
        for (int by = 0; by < v; ++by)
            for (int bx = 0; bx < h; ++bx)
                FBlocks[std::size_t(FBlocksPerMcu++)] = {&dc,
                                                         &ac,
                                                         i,
                                                         grid.Values.data(),
                                                         std::size_t(by) * width + std::size_t(bx),
                                                         std::size_t(h),
                                                         width * std::size_t(v)};
    }
    return true;
}

inline void TDcScanDecoder::DecodeMcus(std::int64_t first, std::int64_t end,
                                       const std::uint8_t* bytes, std::size_t byteCount)
{
    TJpegBitReader reader(bytes);
    const std::size_t endBit = byteCount * 8;
    // DC predictors wrap like libjpeg's sums on a damaged stream instead of overflowing.
    std::array<std::uint32_t, 3> predictor{};
    std::uint8_t values[10];
    std::int64_t column = first % FMcusAcross, row = first / FMcusAcross;
    for (std::int64_t mcu = first; mcu < end; ++mcu) {
        if (reader.Position() >= endBit) return; // out of data: the rest stays grey
        for (int b = 0; b < FBlocksPerMcu; ++b) {
            const TMcuBlock& block = FBlocks[std::size_t(b)];
            int difference = 0;
            if (!block.Dc->Decode(reader, difference) || !block.Ac->SkipBlock(reader)) return;
            if (reader.Position() > endBit) return; // ran past the data: not kept
            std::uint32_t& p = predictor[std::size_t(block.Component)];
            p += std::uint32_t(difference);
            values[b] = DcPixel(p, FQuantDc[std::size_t(block.Component)]);
        }
        // Every block decoded within the data: store the MCU.
        for (int b = 0; b < FBlocksPerMcu; ++b) {
            const TMcuBlock& block = FBlocks[std::size_t(b)];
            block.Grid[std::size_t(row) * block.McuRow + std::size_t(column) * block.McuStep +
                       block.Offset] = values[b];
        }
        if (++column == FMcusAcross) {
            column = 0;
            ++row;
        }
    }
}

// The bit reader shifts by amounts from the tables at every code: BMI2's shifts take them
// from any register, so the same loop built for BMI2 runs a little faster where it exists.
void TDcScanDecoder::DecodeInterval(std::int64_t first, std::int64_t end, const std::uint8_t* bytes,
                                    std::size_t byteCount)
{
#if defined(__x86_64__)
    static const bool hasBmi2 = __builtin_cpu_supports("bmi2");
    if (hasBmi2) return DecodeMcusBmi2(first, end, bytes, byteCount);
#endif
    DecodeMcus(first, end, bytes, byteCount);
}

#if defined(__x86_64__)
void TDcScanDecoder::DecodeMcusBmi2(std::int64_t first, std::int64_t end, const std::uint8_t* bytes,
                                    std::size_t byteCount)
{
    DecodeMcus(first, end, bytes, byteCount);
}
#endif

void TDcScanDecoder::Run(const std::uint8_t* data, std::size_t size)
{
    const std::int64_t total = FMcusAcross * FMcusDown;
    const std::int64_t interval = FLayout.RestartInterval > 0 ? FLayout.RestartInterval : total;
    const std::size_t capacity = size - FLayout.ScanDataOffset + kReadPadding;
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    std::size_t defined = 0; // buffer bytes written so far, by a segment or as padding
    std::size_t pos = FLayout.ScanDataOffset;
    std::int64_t index = 0; // restart interval being decoded
    while (index * interval < total) {
        const TScanSegment segment = NextSegment(data, size, pos, buffer.get());
        // Reading runs a little past the segment: those bytes need defined values (what an
        // earlier segment left there, or zeros), never the picture's.
        const std::size_t readEnd = segment.Size + kReadPadding;
        if (readEnd > defined) {
            const std::size_t from = std::max(defined, segment.Size);
            std::memset(buffer.get() + from, 0, readEnd - from);
            defined = readEnd;
        }
        const std::int64_t first = index * interval;
        DecodeInterval(first, std::min(first + interval, total), buffer.get(), segment.Size);
        if (FLayout.RestartInterval == 0 || segment.ClosingRestart < 0) return;
        // RSTn closes interval n (mod 8). A number further on means intervals were lost
        // with their markers: the next data belongs after the interval this marker closes.
        const int expected = int(index % 8);
        index += 1 + (segment.ClosingRestart - expected + 8) % 8;
    }
}

} // namespace

bool DecodeJpegDcOnly(const std::uint8_t* data, std::size_t size, TBitmap32& out)
{
    const std::optional<TJpegDcLayout> layout = ReadJpegDcLayout(data, size);
    if (!layout) return false;
    try {
        std::vector<TDcGrid> grids(std::size_t(layout->ComponentCount));
        // The decoder's tables are a few tens of kilobytes: keep them off the stack.
        auto decoder = std::make_unique<TDcScanDecoder>(*layout, grids);
        if (!decoder->Prepare()) return false;
        decoder->Run(data, size);
        TBitmap32 picture;
        ComposeDcPicture(*layout, grids, picture);
        out = std::move(picture);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
