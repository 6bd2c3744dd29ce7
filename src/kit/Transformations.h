#pragma once
// Geometric transformations of bitmaps: affine (translate, rotate, scale, skew) and remap
// through a displacement field, and drawing a bitmap through either.
//
// Points are continuous picture coordinates: pixel (i, j) covers [i, i+1) x [j, j+1), so a
// quarter turn about a picture's centre moves every pixel exactly onto another.
#include "kit/Bitmap32.h"
#include "kit/VectorMap.h"

#include <QPointF>
#include <QRectF>

class TTransformation {
public:
    virtual ~TTransformation() = default;

    // The part of the source bitmap that is drawn (and whose bounds are transformed).
    const QRectF& SrcRect() const { return FSrcRect; }
    void SetSrcRect(const QRectF& r) { FSrcRect = r; }

    // Where a source point lands in the destination.
    virtual QPointF Transform(QPointF p) const = 0;
    // Which source point lands on destination point p; NaN coordinates when there is none.
    virtual QPointF ReverseTransform(QPointF p) const = 0;
    // Bounds of the destination area covered by the source rectangle r.
    virtual QRectF GetTransformedBounds(const QRectF& r) const;
    QRectF GetTransformedBounds() const { return GetTransformedBounds(FSrcRect); }

private:
    QRectF FSrcRect;
};

// x' = M00 x + M10 y + M20,  y' = M01 x + M11 y + M21. Each operation is applied after the
// ones before it.
class TAffineTransformation : public TTransformation {
public:
    TAffineTransformation() { Clear(); }

    // Back to the identity.
    void Clear();
    void Translate(double dx, double dy);
    // Turns by alpha degrees about the origin; positive angles turn counter-clockwise on
    // screen (y grows downwards).
    void Rotate(double alpha);
    // The same about the centre (cx, cy).
    void Rotate(double cx, double cy, double alpha);
    void Scale(double sx, double sy);
    void Scale(double s) { Scale(s, s); }
    // x' = x + fx y, y' = fy x + y.
    void Skew(double fx, double fy);

    // Matrix entry [col][row] as in the formula above.
    double Matrix(int col, int row) const { return FMatrix[col][row]; }
    // False when the transformation squeezes the plane to a line or point.
    bool Invertible() const;

    QPointF Transform(QPointF p) const override;
    QPointF ReverseTransform(QPointF p) const override;

private:
    // Composes op (a 2x3 matrix in the same layout) after the current matrix.
    void Apply(const double op[3][2]);
    double FMatrix[3][2];
};

// A destination pixel at p reads the source at S(p) + v(p), where S maps MappingRect onto
// SrcRect and v is the vector field (in source pixels) stretched over MappingRect and
// interpolated bilinearly. An empty MappingRect means SrcRect; an empty field means no
// displacement.
class TRemapTransformation : public TTransformation {
public:
    TVectorMap& VectorMap() { return FVectorMap; }
    const TVectorMap& VectorMap() const { return FVectorMap; }
    const QRectF& MappingRect() const { return FMappingRect; }
    void SetMappingRect(const QRectF& r) { FMappingRect = r; }

    // Approximate: a field has no exact inverse, so this solves p = S^-1(q - v(p)) by a few
    // fixed-point steps, which is exact for a constant field.
    QPointF Transform(QPointF p) const override;
    QPointF ReverseTransform(QPointF p) const override;
    // The remap draws over its mapping rectangle (whatever r is).
    QRectF GetTransformedBounds(const QRectF& r) const override;
    using TTransformation::GetTransformedBounds;

private:
    QRectF EffectiveMappingRect() const;
    QPointF Displacement(QPointF p) const;
    QPointF MapToSource(QPointF p) const;

    TVectorMap FVectorMap;
    QRectF FMappingRect;
};

// Draws src through the transformation onto dst, inside dst's ClipRect (and dstClip when
// given), sampling with src's resampler and access mode and combining by src's draw mode.
// Destination pixels whose source point falls outside SrcRect are left alone; under
// pamTransparentEdge a one-pixel ring around it is drawn too, so the edge fades out.
void Transform(TBitmap32& dst, const TBitmap32& src, const TTransformation& transformation);
void Transform(TBitmap32& dst, const TBitmap32& src, const TTransformation& transformation,
               const QRect& dstClip);
