#pragma once
// The watermark row of the settings table: the watermark dialog writes it, the window stamps
// its watermark from it, and a new engine given it takes its watermark from it. Each cell's
// default is its only fall-back, for the window and the engine alike.
#include "appcore/ConfigCells.h"

namespace WatermarkCells {

constexpr int Row = 3;
constexpr TConfigCell Enabled{Row, 0};
// 0 a picture file, 1 a line of text.
constexpr TConfigCell Kind{Row, 1};
// 0 one stamp at Location, 1 tiled.
constexpr TConfigCell LocationType{Row, 2};
// 0 top left, 1 top right, 2 bottom left, 3 bottom right, 4 centre.
constexpr TConfigCell Location{Row, 3, "3"};
// One stamp's margins, in percent of the picture's width and height.
constexpr TConfigCell MarginX{Row, 4, "10"};
constexpr TConfigCell MarginY{Row, 5, "10"};
// Tiled stamps' spacing in pixels.
constexpr TConfigCell SpacingX{Row, 6, "50"};
constexpr TConfigCell SpacingY{Row, 7, "50"};
// Degrees 0..359.
constexpr TConfigCell Angle{Row, 8};
// 0..255. Half see-through, the look a new user starts with.
constexpr TConfigCell Opacity{Row, 9, "127"};
// The picture file, escaped as cell text.
constexpr TConfigCell File{Row, 11};
// A colour of the picture that is left out (TColor).
constexpr TConfigCell UseTransparentColor{Row, 12};
constexpr TConfigCell TransparentColor{Row, 13, "16777215"};
// The text watermark: its text (escaped), colour (TColor) and pixel size.
constexpr TConfigCell Text{Row, 14};
constexpr TConfigCell TextColor{Row, 15, "8421504"};
constexpr TConfigCell FontSize{Row, 16, "36"};

} // namespace WatermarkCells
