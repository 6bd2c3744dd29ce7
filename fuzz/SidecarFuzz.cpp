// Fuzzes the document reader on any bytes, in the sidecar's file form and in the in-memory
// form (the first byte picks): a damaged document is refused, never a crash, a read past the
// data or a picture beyond the limits. Seeds come from fuzz_sidecar_seeds.
#include "engine/SidecarReader.h"
#include "imaging/PictureLimits.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A picture the reader hands out is within the limits; its last pixel is touched so that a
// bitmap smaller than it claims shows up.
void CheckPicture(const TBitmap32& bitmap)
{
    if (bitmap.Empty() || !PictureSizeAllowed(bitmap.Width(), bitmap.Height())) std::abort();
    (void)bitmap.Pixel(bitmap.Width() - 1, bitmap.Height() - 1);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Keep inputs that declare the largest legal sizes quick: 16 M pixels at most.
    SetPicturePixelLimit(std::int64_t(1) << 24);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const bool inMemory = (data[0] & 1) != 0;
    // The fuzzer's own buffer, exactly as long as the input: a read past it is caught.
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TReadDocument document;
    if (ReadDocumentBytes(bytes, inMemory, document) != TDocumentReadResult::Read) return 0;
    if (!document.Table || !document.Selections || document.Version < 10 || document.Version > 13)
        std::abort();
    CheckPicture(document.Raster);
    if (document.OriginalFileBytes.isEmpty()) CheckPicture(document.Original);
    for (const auto& [row, picture] : document.Pictures) {
        if (row < 0 || row >= document.Table->ItemCount()) std::abort();
        CheckPicture(picture);
    }
    return 0;
}
