/*
 * Builds a thumbnail with one pixel per 8x8 block from the DC grids of each component, then
 * converts grey, RGB or YCbCr values to opaque colour. The grids arrive in scan order and are
 * placed by their frame index. Each picture column and row is mapped to a grid cell by the grid's
 * Scale/Div ratio with integer division. When Cb and Cr are sampled alike, a faster path computes
 * the chroma offsets once per chroma row. Otherwise each pixel looks its offsets up in the shared
 * YCbCr tables, which are built once on first use.
 */
#include "imaging/JpegDcPixels.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// libjpeg's YCbCr -> RGB tables (16-bit fixed point, ITU-R BT.601 full range):
//   R = Y + 1.402 (Cr - 128)
//   G = Y - 0.34414 (Cb - 128) - 0.71414 (Cr - 128)
//   B = Y + 1.772 (Cb - 128)
struct TYccTables {
    // CrR and CbB hold finished, rounded offsets. CrG and CbG stay in 16-bit fixed point: their
    // sum is shifted once, and CbG carries the rounding half.
    std::array<int, 256> CrR, CbB, CrG, CbG;
    TYccTables()
    {
        constexpr int kShift = 16;
        constexpr std::int32_t kHalf = std::int32_t(1) << (kShift - 1);
        auto fix = [](double x) { return std::int32_t(x * (1 << kShift) + 0.5); };
        for (int i = 0; i < 256; ++i) {
            const std::int32_t x = i - 128;
            // Worked example for i = 255, so x = 127: fix(1.402) = 91881, and (91881 * 127 +
            // 32768) >> 16 = 178, which matches 1.402 * 127 = 178.05.
            CrR[std::size_t(i)] = int((fix(1.40200) * x + kHalf) >> kShift);
            CbB[std::size_t(i)] = int((fix(1.77200) * x + kHalf) >> kShift);
            CrG[std::size_t(i)] = int(-fix(0.71414) * x);
            CbG[std::size_t(i)] = int(-fix(0.34414) * x + kHalf);
        }
    }
};

const TYccTables& YccTables()
{
    static const TYccTables tables;
    return tables;
}

inline unsigned Clamp255(int v) { return unsigned(std::clamp(v, 0, 255)); }

// Column of the grid for every picture column.
std::vector<int> ColumnMap(const TDcGrid& grid, int width)
{
    std::vector<int> map(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        map[std::size_t(x)] = x * grid.ScaleX / grid.DivX;
    return map;
}

// One picture row of a component's values: the grid's own row when it is not subsampled
// across, else gathered into `scratch`.
const std::uint8_t* RowOf(const TDcGrid& grid, const std::vector<int>& columns, int y,
                          std::uint8_t* scratch)
{
    const std::uint8_t* row =
        grid.Values.data() + std::size_t(y * grid.ScaleY / grid.DivY) * std::size_t(grid.Width);
    // When ScaleX equals DivX, the mapping x * S / S is x itself, so the grid row is used without
    // gathering.
    if (grid.ScaleX == grid.DivX) return row;
    for (std::size_t x = 0; x < columns.size(); ++x)
        scratch[x] = row[columns[x]];
    return scratch;
}

// YCbCr rows when Cb and Cr are sampled alike (as every encoder writes them): the colour
// offsets of each chroma row are spread over the picture's width once, so that each pixel is
// three additions and clamps in a loop the compiler can vectorise.
void ComposeYccSharedChroma(const std::array<const TDcGrid*, 3>& grid,
                            const std::array<std::vector<int>, 3>& columns, TBitmap32& out)
{
    const TYccTables& tables = YccTables();
    const TDcGrid& cbGrid = *grid[1];
    const TDcGrid& crGrid = *grid[2];
    const auto width = std::size_t(out.Width());
    std::vector<std::int16_t> red(width), green(width), blue(width);
    std::vector<std::uint8_t> lumaScratch(width);
    const std::vector<int>& chromaColumns = columns[1];
    // Starting at -1 forces the first row to fill the offsets. They are filled again only when a
    // new picture row maps to a different chroma row.
    int chromaRow = -1;
    for (int y = 0; y < out.Height(); ++y) {
        const int cy = y * cbGrid.ScaleY / cbGrid.DivY;
        if (cy != chromaRow) {
            // A single row start serves both grids, since SampledAlike guarantees that they have
            // the same width and ratios.
            const std::size_t rowStart = std::size_t(cy) * std::size_t(cbGrid.Width);
            const std::uint8_t* cb = cbGrid.Values.data() + rowStart;
            const std::uint8_t* cr = crGrid.Values.data() + rowStart;
            for (std::size_t x = 0; x < width; ++x) {
                const auto j = std::size_t(chromaColumns[x]);
                red[x] = std::int16_t(tables.CrR[cr[j]]);
                // The fixed-point green terms are summed before the single shift, so rounding
                // happens once.
                green[x] = std::int16_t((tables.CbG[cb[j]] + tables.CrG[cr[j]]) >> 16);
                blue[x] = std::int16_t(tables.CbB[cb[j]]);
            }
            chromaRow = cy;
        }
        const std::uint8_t* luma = RowOf(*grid[0], columns[0], y, lumaScratch.data());
        TColor32* line = out.ScanLine(y);
        for (std::size_t x = 0; x < width; ++x) {
            const int v = luma[x];
            const auto r = TColor32(std::clamp(v + red[x], 0, 255));
            const auto g = TColor32(std::clamp(v + green[x], 0, 255));
            const auto b = TColor32(std::clamp(v + blue[x], 0, 255));
            // Alpha is fixed at 0xFF, and the colours are packed as 0xAARRGGBB.
            line[x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    }
}

bool SampledAlike(const TDcGrid& a, const TDcGrid& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.ScaleX == b.ScaleX && a.DivX == b.DivX &&
           a.ScaleY == b.ScaleY && a.DivY == b.DivY;
}

} // namespace

void ComposeDcPicture(const TJpegDcLayout& layout, const std::vector<TDcGrid>& grids,
                      TBitmap32& out)
{
    // One pixel per 8x8 block, rounded up: a picture 100 pixels wide gives 13 columns.
    const int width = (layout.Width + 7) / 8, height = (layout.Height + 7) / 8;
    out.SetSize(width, height);
    // Colour conversion takes the components in frame order (Y, Cb, Cr), whatever the scan's.
    const int count = layout.ComponentCount;
    std::array<const TDcGrid*, 3> grid{};
    std::array<std::vector<int>, 3> columns;
    std::array<std::vector<std::uint8_t>, 3> rows;
    for (int i = 0; i < count; ++i) {
        const auto frameIndex = std::size_t(layout.Components[std::size_t(i)].FrameIndex);
        // i is the scan position and frameIndex the frame position, so grid[0] is the first
        // component of the frame.
        grid[frameIndex] = &grids[std::size_t(i)];
        columns[frameIndex] = ColumnMap(grids[std::size_t(i)], width);
        rows[frameIndex].resize(std::size_t(width));
    }
    // The fast path needs three YCbCr components with Cb and Cr sampled alike. Grey, RGB and
    // unevenly sampled chroma take the general loop.
    if (count == 3 && layout.Colour == TJpegDcColour::YCbCr && SampledAlike(*grid[1], *grid[2])) {
        ComposeYccSharedChroma(grid, columns, out);
        return;
    }
    const TYccTables& tables = YccTables();
    for (int y = 0; y < height; ++y) {
        std::array<const std::uint8_t*, 3> row{};
        for (std::size_t i = 0; i < std::size_t(count); ++i)
            row[i] = RowOf(*grid[i], columns[i], y, rows[i].data());
        TColor32* line = out.ScanLine(y);
        const std::uint8_t* c0 = row[0];
        if (count == 1) {
            for (int x = 0; x < width; ++x)
                line[x] = Color32(c0[x], c0[x], c0[x]);
            continue;
        }
        const std::uint8_t* c1 = row[1];
        const std::uint8_t* c2 = row[2];
        if (layout.Colour == TJpegDcColour::Rgb) {
            for (int x = 0; x < width; ++x)
                line[x] = Color32(c0[x], c1[x], c2[x]);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const int luma = c0[x];
            const unsigned cb = c1[x], cr = c2[x];
            // Each pixel looks up its own Cb and Cr offsets. Green uses the same shift of the
            // summed fixed-point terms as the fast path.
            line[x] = Color32(Clamp255(luma + tables.CrR[cr]),
                              Clamp255(luma + ((tables.CbG[cb] + tables.CrG[cr]) >> 16)),
                              Clamp255(luma + tables.CbB[cb]));
        }
    }
}
