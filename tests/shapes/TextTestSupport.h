#pragma once
// Text objects for tests: made as the document makes them, and their handles dragged as the
// document drags them.
#include "ShapeTestSupport.h"

#include "shapes/ImageText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

inline std::unique_ptr<TImgText> MakeText(TTestOwner& owner, TShapeType type, int style,
                                          TRect frame)
{
    auto t = std::make_unique<TImgText>(&owner, 1, nullptr, type);
    t->SetSRect(frame);
    t->SetStyleId(style);
    t->InitPoints(false);
    t->CalcPoints(false);
    t->SetCreating(false);
    return t;
}

inline std::unique_ptr<TImgText> MakeCallout(TTestOwner& owner, int style, TRect frame)
{
    return MakeText(owner, shCallout, style, frame);
}

// Drags a handle (standard or style point) of a selected object by (dx, dy) picture pixels,
// the way the document does: hit, click, adjust, recalculate.
inline void DragHandle(TImgText& t, int handle, int dx, int dy)
{
    TBitmap32 screen(600, 600, 0);
    t.Select();
    t.CalcControlPoints();
    t.DrawControlPoint(&screen);
    const TRect hit =
        handle >= 9 ? t.StyleCtrRects()[std::size_t(handle - 9)] : t.CtrRect()[std::size_t(handle)];
    ASSERT_TRUE(t.PtInControl(hit.Left + 3, hit.Top + 3));
    ASSERT_EQ(t.CurrentCtrIndex(), handle);
    t.Click();
    t.AdjustShape(0, 0, dx, dy);
    t.CalcPoints(false);
}

inline double DistanceFromCentre(const TImgText& t, int k)
{
    const TFloatPoint c = RectCentre(t.SRect());
    const TGPPoint p = t.Points()[std::size_t(k)];
    return std::hypot(p.X - c.X, p.Y - c.Y);
}
