/*
 * Converts a 32-bit bitmap into an indexed GIF picture and serialises it with giflib into a byte
 * array. Bitmap32ToGif quantises to at most 256 colours, reserving one palette slot when any
 * pixel's alpha is below the threshold, then maps every such pixel to one chosen index. EncodeGif
 * checks the size and builds the colour map. It then writes the screen, a graphic control
 * extension when there is a transparent index, one image descriptor and the rows. Finally it
 * closes the file and frees the map on every path after opening.
 */
#include "imaging/GifWriter.h"

#include "imaging/ColorQuantizer.h"

#include <algorithm>
#include <array>

#include <gif_lib.h>

namespace {

constexpr int kPaletteSize = 256;

int WriteToByteArray(GifFileType* gif, const GifByteType* data, int length)
{
    // This is giflib's write callback. UserData is the QByteArray passed to EGifOpen, and every
    // byte given is reported as written.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

bool HasPixelBelowAlpha(const TBitmap32& bitmap, int threshold)
{
    const TColor32* p = bitmap.Bits();
    // The pixels are scanned as one block of Width * Height values.
    const std::size_t n = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
    return std::any_of(p, p + n, [threshold](TColor32 c) { return AlphaComponent(c) < threshold; });
}

} // namespace

std::unique_ptr<TGifPicture> Bitmap32ToGif(const TBitmap32& bitmap, int alphaThreshold,
                                           TColor transparentColour)
{
    // One index is kept free whenever some pixel turns transparent, so that no visible pixel
    // ever shares the transparent index.
    const bool anyTransparent = HasPixelBelowAlpha(bitmap, alphaThreshold);
    // The quantiser is limited to 255 colours only when transparency is present, leaving room for
    // an index to reserve, and it receives the threshold only in that case.
    TIndexedPicture indexed =
        QuantizeColours(bitmap, anyTransparent ? kPaletteSize - 1 : kPaletteSize,
                        anyTransparent ? alphaThreshold : 0);

    auto gif = std::make_unique<TGifPicture>();
    gif->Width = indexed.Width;
    gif->Height = indexed.Height;
    gif->Palette = std::move(indexed.Palette);
    // Padding to 256 entries makes every possible index address a palette entry.
    gif->Palette.resize(kPaletteSize, 0xFF000000u);
    gif->Indices = std::move(indexed.Indices);
    if (!anyTransparent) return gif;

    // The first index no visible pixel uses (the least used, lowest first, if none).
    std::array<std::size_t, kPaletteSize> uses{};
    const TColor32* p = bitmap.Bits();
    for (std::size_t i = 0; i < gif->Indices.size(); ++i)
        if (AlphaComponent(p[i]) >= alphaThreshold) uses[gif->Indices[i]]++;
    // min_element returns the first smallest count. So an index no visible pixel uses always wins,
    // and among several unused indices the lowest wins.
    const int chosen = int(std::min_element(uses.begin(), uses.end()) - uses.begin());
    for (std::size_t i = 0; i < gif->Indices.size(); ++i)
        if (AlphaComponent(p[i]) < alphaThreshold) gif->Indices[i] = std::uint8_t(chosen);
    gif->TransparentIndex = chosen;
    // Readers that ignore transparency show transparentColour at these pixels.
    gif->Palette[std::size_t(chosen)] = Color32FromColor(transparentColour);
    return gif;
}

bool EncodeGif(const TGifPicture& picture, QByteArray& out, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    // GIF stores width and height in 16 bits, and Indices must hold exactly one byte per pixel.
    if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > 0xFFFF ||
        picture.Height > 0xFFFF ||
        picture.Indices.size() != std::size_t(picture.Width) * std::size_t(picture.Height))
        return fail(QStringLiteral("picture size not writable as GIF"));

    // The array is zero-initialised, so entries missing from picture.Palette become black.
    std::array<GifColorType, kPaletteSize> colours{};
    for (std::size_t i = 0; i < colours.size() && i < picture.Palette.size(); ++i)
        colours[i] = {RedComponent(picture.Palette[i]), GreenComponent(picture.Palette[i]),
                      BlueComponent(picture.Palette[i])};
    ColorMapObject* map = GifMakeMapObject(kPaletteSize, colours.data());
    if (map == nullptr) return fail(QStringLiteral("out of memory"));

    out.clear();
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteToByteArray, &err);
    if (gif == nullptr) {
        GifFreeMapObject(map);
        return fail(QString::fromLatin1(GifErrorString(err)));
    }
    // This selects GIF89, the version that carries the graphic control extension.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, picture.Width, picture.Height, 8, 0, map) == GIF_OK;
    if (ok && picture.TransparentIndex >= 0) {
        // The block sets only the transparent index: no disposal, no user input and no delay.
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, picture.TransparentIndex};
        GifByteType extension[4];
        EGifGCBToExtension(&gcb, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, picture.Width, picture.Height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < picture.Height; ++y) {
        auto* row = const_cast<GifPixelType*>(picture.Indices.data() +
                                              std::size_t(y) * std::size_t(picture.Width));
        ok = EGifPutLine(gif, row, picture.Width) == GIF_OK;
    }
    // The error is read before closing because EGifCloseFile releases the handle. A write error is
    // reported in preference to a close error.
    const int lastError = gif->Error;
    const bool closed = EGifCloseFile(gif, &err) == GIF_OK;
    GifFreeMapObject(map);
    if (!ok) return fail(QString::fromLatin1(GifErrorString(lastError)));
    if (!closed) return fail(QString::fromLatin1(GifErrorString(err)));
    return true;
}
