#pragma once
// Enhanced metafiles (32-bit records).
#include "imaging/MetafileCanvas.h"
#include "imaging/MetafileRecords.h"

#include <QRectF>
#include <QSizeF>

namespace metafile {

struct TEmfHeader {
    QRectF Bounds;        // device units of the reference device, inclusive
    QRectF Frame;         // hundredths of a millimetre, inclusive
    QSizeF DeviceDpi;     // the reference device's resolution (96 when the header's is unusable)
    TRecordBytes Records; // every record, the header's first
};

// Record fields: 32-bit points and rectangles (left, top, right, bottom).
inline QPointF EmfPoint(const TRecordBytes& p, std::size_t at)
{
    return QPointF(p.I32(at), p.I32(at + 4));
}
inline QRectF EmfBox(const TRecordBytes& p, std::size_t at)
{
    return QRectF(EmfPoint(p, at), EmfPoint(p, at + 8));
}
// `size` bytes at an offset counted from the record's start, eight bytes before its
// parameters; empty when they are not all inside the record.
inline TRecordBytes EmfPart(const TRecordBytes& p, std::uint32_t offset, std::uint32_t size)
{
    return offset < 8 ? TRecordBytes() : p.Sub(offset - 8, size);
}

// False when the bytes do not start with an EMF header record.
bool ReadEmfHeader(TRecordBytes file, TEmfHeader& header);
// Plays every record onto the canvas; damaged records end the picture where they start.
void PlayEmf(const TEmfHeader& header, TMetafileCanvas& canvas);

// Region data: a header, then rectangles; false when damaged or beyond the clip cap.
bool ReadEmfRegion(const TRecordBytes& data, QRegion& region);
// The drawing records (EmfRecords.cpp); false when `r` is not one of them.
bool PlayEmfDrawing(TMetafileCanvas& canvas, const TMetaRecord& r);
// Objects: creating, selecting, deleting (EmfObjects.cpp); false when `r` is not one.
bool PlayEmfObject(TMetafileCanvas& canvas, const TMetaRecord& r);

} // namespace metafile
