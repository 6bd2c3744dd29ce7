/*
 * Decodes the first frame of an in-memory GIF through giflib into a 32-bit bitmap. A Source cursor
 * feeds giflib through ReadSource. SkipToFirstFrame consumes the extension records before the
 * image and remembers the transparent index. DecodeGif then reads the frame description, builds a
 * 256-entry palette and copies each decoded row, in stored or interlaced order, to its place on
 * the screen-sized bitmap. giflib errors become EImageLoadError through Fail, except a read
 * failure inside the frame, which returns true with the rows read so far.
 */
#include "imaging/GifReader.h"

#include "imaging/ImageErrors.h"
#include "imaging/PictureLimits.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Source {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At;
};

int ReadSource(GifFileType* gif, GifByteType* buffer, int wanted)
{
    auto* s = static_cast<Source*>(gif->UserData);
    // The copy never goes past the end of the data: a short or zero count tells giflib the data
    // has run out, and a negative request reads nothing.
    const std::size_t n = std::min(std::size_t(std::max(wanted, 0)), s->Size - s->At);
    std::memcpy(buffer, s->Data + s->At, n);
    s->At += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        // The close error is ignored. The unique_ptr releases the handle on every exit, including
        // exceptions thrown by Fail.
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

// Out of memory and not-a-GIF get their own failure kinds; every other giflib code is reported as
// damage, with giflib's text when it has one.
[[noreturn]] void Fail(int gifError)
{
    if (gifError == D_GIF_ERR_NOT_ENOUGH_MEM)
        throw EImageLoadError(TLoadFailure::OutOfMemory, "not enough memory for the GIF picture");
    if (gifError == D_GIF_ERR_NOT_GIF_FILE)
        throw EImageLoadError(TLoadFailure::NotAPicture, "not a GIF file");
    const char* text = GifErrorString(gifError);
    throw EImageLoadError(TLoadFailure::Damaged,
                          std::string("damaged GIF: ") + (text ? text : "unknown error"));
}

// Skips the records before the first frame; returns the transparent index its graphic
// control block names, or -1.
int SkipToFirstFrame(GifFileType* gif)
{
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) Fail(gif->Error);
        if (type == IMAGE_DESC_RECORD_TYPE) return transparent;
        if (type == TERMINATE_RECORD_TYPE)
            throw EImageLoadError(TLoadFailure::Damaged, "GIF file without a picture");
        if (type != EXTENSION_RECORD_TYPE) Fail(D_GIF_ERR_WRONG_RECORD);
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) Fail(gif->Error);
        GraphicsControlBlock control;
        // block[0] is the sub-block's length byte and the data follows it. A later graphic control
        // block overrides an earlier one.
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr &&
            DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparent = control.TransparentColor;
        // The remaining sub-blocks must be consumed before the next record type can be read.
        while (block != nullptr)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) Fail(gif->Error);
    }
}

// The stored row order of an interlaced frame: every 8th row from 0, every 8th from 4,
// every 4th from 2, every 2nd from 1.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // Example: height 10, interlaced, gives rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
    static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    return rows;
}

} // namespace

bool DecodeGif(const std::uint8_t* data, std::size_t size, TBitmap32& out)
{
    Source source{data, size, 0};
    int error = 0;
    GifPtr gif(DGifOpen(&source, ReadSource, &error));
    if (!gif) Fail(error);
    const int transparent = SkipToFirstFrame(gif.get());
    if (DGifGetImageDesc(gif.get()) == GIF_ERROR) Fail(gif->Error);

    const GifImageDesc& frame = gif->Image;
    // A screen of no size takes the frame's.
    const std::int64_t width = gif->SWidth > 0 ? gif->SWidth : frame.Left + frame.Width;
    const std::int64_t height = gif->SHeight > 0 ? gif->SHeight : frame.Top + frame.Height;
    if (width <= 0 || height <= 0 || frame.Width <= 0 || frame.Height <= 0) {
        out.SetSize(0, 0);
        return false;
    }
    AllocatePicture(out, width, height);

    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    TColor32 colours[256];
    for (int i = 0; i < 256; ++i) {
        // Indices past the map's count, or any index when there is no map, decode as black instead
        // of reading outside the map.
        const bool inMap = map != nullptr && i < map->ColorCount;
        colours[i] = inMap ? Color32(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue)
                           : clBlack32;
    }
    // The transparent entry keeps its colour with alpha 0, as writers choose it (our own
    // writes the canvas colour there).
    if (transparent >= 0 && transparent < 256) colours[transparent] &= 0x00FFFFFFu;

    std::vector<GifPixelType> line(std::size_t(frame.Width));
    // Columns past the screen's right edge are dropped. Example: width 100, Left 90 and frame
    // width 20 give 10 visible columns.
    const int visible = int(std::clamp<std::int64_t>(width - frame.Left, 0, frame.Width));
    for (int row : RowOrder(frame.Height, frame.Interlace)) {
        // Every row is read even when none of it is copied, because giflib delivers rows in
        // sequence.
        if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) {
            if (gif->Error == D_GIF_ERR_NOT_ENOUGH_MEM) Fail(gif->Error);
            // Only running out of memory raises an error; other failures keep the rows decoded so
            // far and report damage through the return value.
            return true;
        }
        const std::int64_t y = std::int64_t(frame.Top) + row;
        if (y >= height || visible == 0) continue;
        TColor32* dst = out.ScanLine(int(y)) + frame.Left;
        for (int x = 0; x < visible; ++x)
            dst[x] = colours[line[std::size_t(x)]];
    }
    return false;
}
