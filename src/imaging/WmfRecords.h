#pragma once
// The WMF records that need more than a line of reading: shapes with point lists, objects,
// text and bitmaps. Parameters are 16-bit words, most lists given last value first.
#include "imaging/MetafileCanvas.h"
#include "imaging/MetafileRecords.h"

namespace metafile {

// The records' 16-bit parameters, counted in words from the first.
struct TParams {
    TRecordBytes P;
    bool Has(std::size_t words) const { return P.Has(0, words * 2); }
    double operator[](std::size_t word) const { return P.I16(word * 2); }
    int U(std::size_t word) const { return P.U16(word * 2); }
    // Most records list a rectangle bottom, right, top, left from word `at`.
    QRectF Box(std::size_t at) const
    {
        const double l = (*this)[at + 3], t = (*this)[at + 2];
        return QRectF(QPointF(l, t), QPointF((*this)[at + 1], (*this)[at]));
    }
    QPointF Point(std::size_t at) const { return QPointF((*this)[at + 1], (*this)[at]); }
};

QPolygonF WmfPoints(const TRecordBytes& p, std::size_t offset, std::size_t count);
void WmfPolyPolygon(TMetafileCanvas& canvas, const TRecordBytes& p);
void WmfCreateObject(TMetafileCanvas& canvas, const TMetaRecord& r);
void WmfText(TMetafileCanvas& canvas, const TMetaRecord& r);
void WmfBlit(TMetafileCanvas& canvas, const TMetaRecord& r);

} // namespace metafile
