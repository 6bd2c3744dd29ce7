// Fuzzes the picture loader on any bytes (our BMP and GIF readers, libtiff, libjpeg-turbo
// and Qt's PNG and ICO readers): it must give a bitmap within the limits or the load error
// with a known reason, never crash, hang or run out of memory. Also runs the quick thumbnail
// paths: libjpeg's reduced decode and the DC-only JPEG decoder. Seeds: fuzz_picture_seeds.
#include "imaging/ImageErrors.h"
#include "imaging/ImageLoad.h"
#include "imaging/JpegCodec.h"
#include "imaging/JpegDcScan.h"
#include "imaging/PictureLimits.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Keep inputs that declare the largest legal sizes quick: 16 M pixels at most.
    SetPicturePixelLimit(std::int64_t(1) << 24);
    // Decoders warn about every damaged input; the fuzzer looks only at crashes.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    bool transparent = false, damaged = false;
    int bitDepth = 0;
    try {
        const auto bitmap = LoadImageFromData(data, size, transparent, bitDepth, &damaged);
        if (!bitmap->Empty() && !PictureSizeAllowed(bitmap->Width(), bitmap->Height()))
            std::abort();
        if (bitDepth != -1 && bitDepth != 1 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16 &&
            bitDepth != 24 && bitDepth != 32)
            std::abort();
    } catch (const EImageLoadError& e) {
        if (e.Reason() < TLoadFailure::Unreadable || e.Reason() > TLoadFailure::OutOfMemory)
            std::abort();
    }
    try {
        TBitmap32 thumb;
        DecodeJpeg(data, size, thumb, 64, 64);
    } catch (const EImageLoadError&) {
    }
    // Refused, or one pixel per 8 x 8 block of a size within the limits.
    TBitmap32 eighth;
    if (DecodeJpegDcOnly(data, size, eighth) &&
        (eighth.Empty() || eighth.Width() > kMaxPictureSide / 8 ||
         eighth.Height() > kMaxPictureSide / 8))
        std::abort();
    return 0;
}
