#include "imaging/PngReader.h"

#include "imaging/ImageErrors.h"
#include "imaging/PictureLimits.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

namespace {

struct TSource {
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t At;
};

// What stopped libpng, kept until the reading has unwound to its set-jump point.
struct TReadState {
    TSource Source;
    char Message[256] = {};
    bool TooLarge = false;
    bool OutOfMemory = false;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t wanted)
{
    auto* state = static_cast<TReadState*>(png_get_io_ptr(png));
    TSource& s = state->Source;
    if (wanted > s.Size - s.At) png_error(png, "data cut short");
    std::memcpy(out, s.Data + s.At, wanted);
    s.At += wanted;
}

void OnError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<TReadState*>(png_get_error_ptr(png));
    std::strncpy(state->Message, message ? message : "", sizeof state->Message - 1);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng's structures, freed on every way out.
struct TPngRead {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    ~TPngRead() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
};

// Everything that can end in libpng's long jump: no object with a destructor lives here, so
// jumping out skips nothing. False when libpng stopped.
bool ReadRows(png_structp png, png_infop info, TReadState& state, TBitmap32& out)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width == 0 || height == 0) return true;
    if (!PictureSizeAllowed(width, height)) {
        state.TooLarge = true;
        return false;
    }
    const int colour = png_get_color_type(png, info);
    // Palette, grey below 8 bits and transparency chunks become 8-bit channels with alpha.
    png_set_expand(png);
    png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER); // only where there is no alpha yet
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) {
        std::strncpy(state.Message, "unexpected row layout", sizeof state.Message - 1);
        return false;
    }
    try {
        AllocatePicture(out, width, height);
    } catch (...) {
        state.OutOfMemory = true;
        return false;
    }
    // Interlaced rows are combined with what the earlier passes left in the same rows.
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(out.ScanLine(int(y))), nullptr);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

void DecodePng(const std::uint8_t* data, std::size_t size, TBitmap32& out)
{
    out.SetSize(0, 0);
    TReadState state{{data, size, 0}};
    TPngRead read;
    read.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    if (read.Png) read.Info = png_create_info_struct(read.Png);
    if (!read.Png || !read.Info)
        throw EImageLoadError(TLoadFailure::OutOfMemory, "not enough memory for the picture");
    png_set_read_fn(read.Png, &state, ReadFromMemory);
    // Room for the largest allowed picture's rows; anything beyond is not a picture of ours.
    png_set_user_limits(read.Png, kMaxPictureSide, kMaxPictureSide);
    // The data's checksums are checked; an ancillary chunk that fails is only skipped.
    png_set_crc_action(read.Png, PNG_CRC_DEFAULT, PNG_CRC_DEFAULT);
    if (ReadRows(read.Png, read.Info, state, out)) return;
    const int width = int(png_get_image_width(read.Png, read.Info));
    const int height = int(png_get_image_height(read.Png, read.Info));
    out.SetSize(0, 0);
    if (state.TooLarge)
        throw EImageLoadError(TLoadFailure::TooLarge, "picture too large", width, height);
    if (state.OutOfMemory)
        throw EImageLoadError(TLoadFailure::OutOfMemory, "not enough memory for the picture");
    throw EImageLoadError(TLoadFailure::Damaged,
                          std::string("cannot decode picture: ") + state.Message);
}
