#pragma once
// What saving a document writes, split so the slow part can run on a worker thread: the
// engine fills a job with copies on its own thread (PrepareSave), Encode compresses and
// encodes on any thread, and the engine writes the files and its cells (FinishSave). Nothing
// in a job points into the engine.
#include "imaging/ImageFormat.h"
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// The picture blocks of a sidecar (or of the in-memory form): what they are made from, and
// once encoded, their bytes.
struct TSidecarPictures {
    bool InMemory = false;
    // The picture file's own bytes while they are the original; else Original's pixels.
    QByteArray OriginalFile;
    TBitmap32 Original;
    TBitmap32 Raster;
    // Pictures of picture objects by row index; an empty bitmap is a row without a picture.
    std::vector<std::pair<int, TBitmap32>> Pictures;

    QByteArray OriginalBlock;
    QByteArray RasterBlock;
    std::vector<QByteArray> PictureBlocks;

    // Encodes every block: plain BMP images in memory, zlib-compressed ones in files
    // (picture objects' pictures are compressed in both).
    void Encode();
};

struct TSaveJob {
    TImageFormat Format = ifUnknown;
    int Kind = 0;
    // The picture is written (its kind can be); else PictureBytes holds the file as it is.
    bool WritePicture = false;
    bool WriteSidecar = false;
    TBitmap32 Picture;
    QByteArray PictureBytes;
    TSidecarPictures Sidecar;
    QString Error;

    // Encodes the picture and the sidecar's blocks; false with Error when the picture cannot
    // be encoded (or memory runs out).
    bool Encode();
};
