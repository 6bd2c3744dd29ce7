/*
 * Encodes a save job's picture and its sidecar's BMP blocks, plain or zlib-compressed. If memory
 * runs out, the job fails with an error instead.
 */
#include "engine/SaveJob.h"

#include "engine/SidecarBlocks.h"
#include "imaging/ImageSave.h"

#include <new>

void TSidecarPictures::Encode()
{
    if (OriginalFile.isEmpty())
        OriginalBlock = InMemory ? EncodeBmp32(Original) : DeflateBmp32(Original);
    else
        OriginalBlock = OriginalFile;
    RasterBlock = InMemory ? EncodeBmp32(Raster) : DeflateBmp32(Raster);
    PictureBlocks.clear();
    // There is one block per Pictures entry, in the same order. An empty bitmap yields an empty
    // block, so positions stay aligned.
    for (const auto& [row, picture] : Pictures)
        PictureBlocks.push_back(picture.Empty() ? QByteArray() : DeflateBmp32(picture));
}

bool TSaveJob::Encode()
{
    try {
        if (WritePicture && !EncodeBitmap32(Picture, Format, Kind, PictureBytes, &Error))
            return false;
        // This runs only once the picture has been encoded, or left as the existing PictureBytes.
        if (WriteSidecar) Sidecar.Encode();
        return true;
    } catch (const std::bad_alloc&) {
        Error = QStringLiteral("not enough memory");
        return false;
    }
}
