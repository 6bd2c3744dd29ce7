/*
 * TTestOwner answers each query the objects make of their document from public fields that a test
 * sets directly. It also records what an object reports back: StateChanges counts state reports
 * and SelectedIds lists selected ids.
 */
#pragma once
// A document stand-in for object tests: a view mapping, handle pictures of the right sizes
// in distinct colours, and a record of selection and state reports.
#include "kit/Bitmap32.h"
#include "shapes/ShapeOwner.h"

#include <vector>

class TTestOwner : public TShapeOwner {
public:
    TTestOwner(int width = 200, int height = 200) : FBitmapStore(width, height, 0)
    {
        // Each handle glyph is a solid block drawn in blend mode. Colours in a pair differ by one
        // step, such as 0xFF00FF00 and 0xFF00FE00, so a test can tell from one pixel which glyph
        // drew it.
        auto glyph = [](int w, int h, TColor32 c) {
            TBitmap32 b(w, h, c);
            b.SetDrawMode(dmBlend);
            return b;
        };
        FGlyphs.Y = glyph(7, 7, 0xFFFFFF00u);
        FGlyphs.G = glyph(7, 7, 0xFF00FF00u);
        FGlyphs.B = glyph(7, 7, 0xFF87CEEBu);
        FGlyphs.W = glyph(6, 6, 0xFFFFFFFFu);
        FGlyphs.Y2 = glyph(7, 7, 0xFFFFFFFEu);
        FGlyphs.G2 = glyph(7, 7, 0xFF00FE00u);
        FGlyphs.Y3 = glyph(9, 9, 0xFFFEFE00u);
        FGlyphs.AH = glyph(15, 7, 0xFF0000FFu);
        FGlyphs.AV = glyph(7, 15, 0xFF0000FEu);
    }

    float Scale() const override { return ScaleValue; }
    int OffsetHorz() const override { return OffsetX; }
    int OffsetVert() const override { return OffsetY; }
    TBitmap32* Bitmap() override { return &FBitmapStore; }
    bool KnownOpaque(const TBitmap32&) const override { return false; }
    const THandleGlyphs& HandleGlyphs() const override { return FGlyphs; }
    bool PressSht() const override { return Shift; }
    bool PressCtl() const override { return Ctrl; }
    float CropFixedRate() const override { return CropRate; }
    void ShapeStateChanged() override { ++StateChanges; }
    // Adds the id on every selected report, duplicates included, and removes every copy on
    // deselection.
    void ShapeSelectionChanged(int id, bool selected) override
    {
        if (selected)
            SelectedIds.push_back(id);
        else
            std::erase(SelectedIds, id);
    }

    float ScaleValue = 1.0f;
    int OffsetX = 0;
    int OffsetY = 0;
    bool Shift = false;
    bool Ctrl = false;
    // -1 leaves the crop frame free and 2 fixes a 2:1 ratio, as the aspect cases use them.
    float CropRate = -1;
    int StateChanges = 0;
    std::vector<int> SelectedIds;

private:
    TBitmap32 FBitmapStore;
    THandleGlyphs FGlyphs;
};
