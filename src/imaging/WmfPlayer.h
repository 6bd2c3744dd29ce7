#pragma once
// Windows metafiles (16-bit records), with or without the placeable header in front.
#include "imaging/MetafileCanvas.h"
#include "imaging/MetafileRecords.h"

#include <QRectF>

namespace metafile {

struct TWmfHeader {
    bool Placeable = false;
    QRectF Bounds;          // placeable: the picture's rectangle in logical units, as declared
    double Inch = 0;        // placeable: logical units per inch
    bool HasWindow = false; // plain: the first window origin and extent the records set
    QPointF WindowOrg, WindowExt;
    TRecordBytes Records; // from the first record to the end of the file
};

// False when the bytes do not start with a WMF header.
bool ReadWmfHeader(TRecordBytes file, TWmfHeader& header);
// Plays every record onto the canvas; damaged records end the picture where they start.
void PlayWmf(const TWmfHeader& header, TMetafileCanvas& canvas);

} // namespace metafile
