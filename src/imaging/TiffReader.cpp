/*
 * Decodes a TIFF held in memory with libtiff. Client callbacks serve reads, seeks, the size and a
 * read-only mapping from one Source cursor, and libtiff's errors and warnings are silenced.
 * DecodeTiff reads the dimensions and pixel format and sizes the bitmap. It then fills the bitmap
 * through libtiff's RGBA conversion in bands of rows, or, for 16-bit CMYK, by reading strips
 * itself. A failed band or strip ends the fill and marks the result damaged, and the orientation
 * tag is applied last.
 */
#include "imaging/TiffReader.h"

#include "imaging/ExifOrientation.h"
#include "imaging/ImageErrors.h"
#include "imaging/PictureLimits.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Read cursor over the caller's bytes; At may move past Size through a seek, and reads from there
// return nothing.
struct Source {
    const std::uint8_t* Data;
    std::size_t Size;
    std::uint64_t At;
};

// Copies at most the bytes left after At and advances the cursor; a non-positive request or a
// cursor at or past the end gives 0.
tmsize_t ReadSource(thandle_t h, void* buffer, tmsize_t wanted)
{
    auto* s = static_cast<Source*>(h);
    if (wanted <= 0 || s->At >= s->Size) return 0;
    const std::size_t n = std::min<std::uint64_t>(std::uint64_t(wanted), s->Size - s->At);
    std::memcpy(buffer, s->Data + s->At, n);
    s->At += n;
    return tmsize_t(n);
}
// Writes are refused by reporting zero bytes written, matching the read-only open mode.
tmsize_t NoWrite(thandle_t, void*, tmsize_t) { return 0; }
// whence picks the start, the cursor or the end as the base; the new position is not checked
// against Size, and ReadSource copes with one past the end.
toff_t SeekSource(thandle_t h, toff_t offset, int whence)
{
    auto* s = static_cast<Source*>(h);
    const std::uint64_t base = whence == SEEK_CUR ? s->At : whence == SEEK_END ? s->Size : 0;
    s->At = base + offset;
    return s->At;
}
int CloseSource(thandle_t) { return 0; }
toff_t SourceSize(thandle_t h) { return static_cast<Source*>(h)->Size; }
// The bytes are in memory already: libtiff reads them in place (it only reads, the file
// being open for reading). Its reading path without a mapping fails on some tiled files.
int MapSource(thandle_t h, void** base, toff_t* size)
{
    auto* s = static_cast<Source*>(h);
    *base = const_cast<std::uint8_t*>(s->Data);
    *size = s->Size;
    return 1;
}
void NoUnmap(thandle_t, void*, toff_t) {}
// libtiff's messages are about damaged files: the loader reports those itself.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Closes the TIFF handle on every return and throw path of DecodeTiff.
struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};

// T must match the tag's storage type; when TIFFGetFieldDefaulted does not return 1, the caller's
// fallback is used.
template <typename T> T Tag(TIFF* tif, ttag_t tag, T fallback)
{
    T value = fallback;
    return TIFFGetFieldDefaulted(tif, tag, &value) == 1 ? value : fallback;
}

// True only when an extra sample is declared as associated or unassociated alpha; other extra
// samples do not count.
bool HasAlpha(TIFF* tif)
{
    std::uint16_t count = 0;
    std::uint16_t* kinds = nullptr;
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) != 1) return false;
    for (std::uint16_t i = 0; i < count; ++i)
        if (kinds[i] == EXTRASAMPLE_ASSOCALPHA || kinds[i] == EXTRASAMPLE_UNASSALPHA) return true;
    return false;
}

// The bit depth of the pixel format, as for every other kind: palette and grey keep theirs
// (2 bits widen to 4), plain 8-bit RGB and YCbCr are 24, everything else 32.
int DepthOf(std::uint16_t photometric, std::uint16_t bits, bool alpha)
{
    // Examples: a 4-bit palette gives 4, 2-bit grey gives 4, 16-bit RGB gives 32, and any format
    // with alpha gives 32.
    if (alpha) return 32;
    switch (photometric) {
    case PHOTOMETRIC_PALETTE:
        return bits == 1 ? 1 : bits <= 4 ? 4 : 8;
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        return bits == 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 16;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_YCBCR:
        return bits == 8 ? 24 : 32;
    default:
        return 32;
    }
}

inline TColor32 FromRgba(std::uint32_t p)
{
    const unsigned r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p), a = TIFFGetA(p);
    return Color32(r, g, b, a);
}

// libtiff hands alpha pictures out premultiplied: back to straight alpha.
inline TColor32 Unpremultiplied(std::uint32_t p)
{
    const unsigned a = TIFFGetA(p);
    // Zero alpha yields transparent black and avoids dividing by zero.
    if (a == 0) return 0;
    // Each channel is scaled by 255 / a with rounding, capped at 255: c = 64 and a = 128 give
    // (16320 + 64) / 128 = 128.
    const auto up = [a](unsigned c) { return std::min(255u, (c * 255 + a / 2) / a); };
    return Color32(up(TIFFGetR(p)), up(TIFFGetG(p)), up(TIFFGetB(p)), a);
}

// Everything libtiff converts to RGBA itself, a band of rows at a time. False when a band
// could not be decoded.
bool ReadThroughRgba(TIFF* tif, bool alpha, TBitmap32& out)
{
    char message[1024] = {};
    TIFFRGBAImage image;
    if (TIFFRGBAImageOK(tif, message) != 1 || TIFFRGBAImageBegin(&image, tif, 0, message) != 1)
        throw EImageLoadError(TLoadFailure::NotAPicture,
                              std::string("TIFF this program cannot read: ") + message);
    // Rows as stored: libtiff's own turning can mirror but never transpose, so the orientation
    // is applied afterwards, as for every other kind.
    image.req_orientation = image.orientation;
    // The bitmap must already have the picture's size; its width and height decide how much is
    // requested.
    const int width = out.Width(), height = out.Height();
    const std::uint32_t rowsPerStrip = Tag<std::uint32_t>(tif, TIFFTAG_ROWSPERSTRIP, 1);
    // Bands follow the strip height but stay within 1 to 256 rows, which bounds the raster to
    // width x 256 pixels.
    const int band = int(std::clamp<std::uint32_t>(rowsPerStrip, 1, 256));
    std::vector<std::uint32_t> raster(std::size_t(width) * std::size_t(band));
    bool whole = true;
    for (int top = 0; top < height && whole; top += band) {
        const int rows = std::min(band, height - top);
        // Cleared for each band so that pixels the conversion leaves unfilled come out as zero,
        // fully transparent.
        std::fill(raster.begin(), raster.end(), 0);
        image.row_offset = top;
        image.col_offset = 0;
        // The rows of a failed band are still copied; the loop then stops, and later rows are not
        // written.
        whole =
            TIFFRGBAImageGet(&image, raster.data(), std::uint32_t(width), std::uint32_t(rows)) == 1;
        for (int y = 0; y < rows; ++y) {
            const std::uint32_t* src = raster.data() + std::size_t(y) * std::size_t(width);
            TColor32* dst = out.ScanLine(top + y);
            for (int x = 0; x < width; ++x)
                dst[x] = alpha ? Unpremultiplied(src[x]) : FromRgba(src[x]);
        }
    }
    TIFFRGBAImageEnd(&image);
    return whole;
}

// 16-bit CMYK, which libtiff's RGBA conversion leaves out: interleaved samples, stored in
// strips. Ink is 0 for none.
bool ReadCmyk16(TIFF* tif, std::uint16_t samples, TBitmap32& out)
{
    // Only contiguous strips are read; tiled or planar layouts raise an error instead of returning
    // a damaged result.
    if (TIFFIsTiled(tif) ||
        Tag<std::uint16_t>(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) != PLANARCONFIG_CONTIG)
        throw EImageLoadError(TLoadFailure::NotAPicture, "16-bit CMYK TIFF layout not read");
    // Limited to the picture height so that the strip buffer never holds more rows than the
    // picture.
    const std::uint32_t rowsPerStrip = std::clamp<std::uint32_t>(
        Tag<std::uint32_t>(tif, TIFFTAG_ROWSPERSTRIP, 1), 1, std::uint32_t(out.Height()));
    const std::size_t rowSamples = std::size_t(out.Width()) * samples;
    std::vector<std::uint16_t> strip(rowSamples * rowsPerStrip);
    for (std::uint32_t top = 0; top < std::uint32_t(out.Height()); top += rowsPerStrip) {
        const tmsize_t got = TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, top, 0), strip.data(),
                                                  tmsize_t(strip.size() * 2));
        if (got <= 0) return false;
        const std::uint32_t rows = std::min<std::uint32_t>(
            std::uint32_t(std::size_t(got) / 2 / rowSamples), std::uint32_t(out.Height()) - top);
        for (std::uint32_t y = 0; y < rows; ++y) {
            const std::uint16_t* s = strip.data() + y * rowSamples;
            TColor32* dst = out.ScanLine(int(top + y));
            for (int x = 0; x < out.Width(); ++x, s += samples) {
                // Only the high byte of each ink counts. k is the light left after black ink, and
                // each colour is (255 - ink) * k / 255: cyan ink 0 with black ink 128 gives 255 *
                // 127 / 255 = 127. Samples after the fourth are stepped over.
                const unsigned k = 255 - (s[3] >> 8);
                const auto channel = [k](unsigned ink) { return (255 - (ink >> 8)) * k / 255; };
                dst[x] = Color32(channel(s[0]), channel(s[1]), channel(s[2]));
            }
        }
        // A short strip stores its complete rows and then ends the read as damaged.
        if (rows < std::min(rowsPerStrip, std::uint32_t(out.Height()) - top)) return false;
    }
    return true;
}

} // namespace

TTiffResult DecodeTiff(const std::uint8_t* data, std::size_t size, TBitmap32& out)
{
    Source source{data, size, 0};
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), Quiet, nullptr);
    // No single allocation of libtiff's beyond what the largest allowed picture needs.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(PicturePixelLimit() * 8));
    std::unique_ptr<TIFF, TiffCloser> tif(
        TIFFClientOpenExt("picture", "r", &source, ReadSource, NoWrite, SeekSource, CloseSource,
                          SourceSize, MapSource, NoUnmap, options.get()));
    // Opening fails when the header or the first directory cannot be read.
    if (!tif) throw EImageLoadError(TLoadFailure::Damaged, "damaged TIFF: no readable page");

    const std::uint32_t width = Tag<std::uint32_t>(tif.get(), TIFFTAG_IMAGEWIDTH, 0);
    const std::uint32_t height = Tag<std::uint32_t>(tif.get(), TIFFTAG_IMAGELENGTH, 0);
    // 0xFFFF matches no case in DepthOf, so a missing photometric tag reports depth 32.
    const auto photometric = Tag<std::uint16_t>(tif.get(), TIFFTAG_PHOTOMETRIC, 0xFFFF);
    const auto bits = Tag<std::uint16_t>(tif.get(), TIFFTAG_BITSPERSAMPLE, 1);
    const auto samples = Tag<std::uint16_t>(tif.get(), TIFFTAG_SAMPLESPERPIXEL, 1);
    TTiffResult result;
    result.Transparent = HasAlpha(tif.get());
    result.BitDepth = DepthOf(photometric, bits, result.Transparent);
    // Depth and transparency are still reported for an empty picture, whose bitmap is left 0 x 0.
    if (width == 0 || height == 0) {
        out.SetSize(0, 0);
        return result;
    }
    AllocatePicture(out, width, height);
    // 16-bit CMYK with four or more samples bypasses the RGBA conversion.
    const bool cmyk16 = photometric == PHOTOMETRIC_SEPARATED && bits == 16 && samples >= 4;
    const bool whole = cmyk16 ? ReadCmyk16(tif.get(), samples, out)
                              : ReadThroughRgba(tif.get(), result.Transparent, out);
    result.Damaged = !whole;
    // Orientation is applied even to a damaged picture; a missing tag means top-left, which leaves
    // the rows as they are.
    ApplyExifOrientation(out,
                         Tag<std::uint16_t>(tif.get(), TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT));
    return result;
}
