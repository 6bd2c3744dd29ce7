#pragma once
// Cells of the settings table the program reads and writes by name: each named once, and used
// by the first-run defaults, the readers and the writers alike.
struct TConfigCell {
    int Row;
    int Cell;
};

namespace ConfigCells {

constexpr TConfigCell NewWidth{1, 0};
constexpr TConfigCell NewHeight{1, 1};
constexpr TConfigCell NewColor{1, 2};
// A new picture's background: 0 colour, 1 pattern, 2 transparent.
constexpr TConfigCell NewCanvasKind{1, 3};
// Unit of the new-picture dialog: 0 pixels, 1 inches, 2 millimetres.
constexpr TConfigCell NewUnit{1, 4};
// Units of the canvas and picture size dialogs: 0 pixels, 1 inches, 2 millimetres, 3 percent.
constexpr TConfigCell CanvasUnit{1, 5};
constexpr TConfigCell ImageSizeUnit{1, 6};
// The colour dialog's custom colours, joined by ".".
constexpr TConfigCell CustomColors{1, 11};
// Paint tools: the fill's tolerance 0..255, pencil strokes thinned and smoothed when they
// end, the brush tip chosen.
// Pencil strokes stay editable objects (else they are locked).
constexpr TConfigCell PencilEditable{1, 12};
constexpr TConfigCell FillTolerance{1, 14};
// Where the floating text panel was left (left, top); a top of 0 means never placed.
constexpr TConfigCell TextPanelLeft{1, 15};
constexpr TConfigCell TextPanelTop{1, 16};
constexpr TConfigCell LockGuides{1, 19};
constexpr TConfigCell PencilDebounce{1, 20};
constexpr TConfigCell BrushIndex{1, 22};
// The gradient tool's foreground and background colours (TColor).
constexpr TConfigCell GradientForeColor{1, 23};
constexpr TConfigCell GradientBackColor{1, 24};
constexpr TConfigCell OpenLastPicture{1, 30};
constexpr TConfigCell LastPicture{1, 31};
constexpr TConfigCell OpenDefaultPicture{1, 32};
constexpr TConfigCell DefaultPicture{1, 33};
// 0: the wheel zooms when the picture's height fits and scrolls otherwise; 1 scrolls; 2 zooms.
constexpr TConfigCell WheelMode{1, 35};
constexpr TConfigCell FitLargePictures{1, 45};
constexpr TConfigCell ShowColorReadout{1, 47};
// Pictures are saved without their edit-data sidecar.
constexpr TConfigCell NoSidecar{1, 49};

// Printing: the place on the page (0..8, row-major 3 x 3), the size mode (0 original,
// 1 fitted, 2 custom), the fitting (0 page, 1 width, 2 height), and the top, bottom, left and
// right margins in cm as decimal text.
constexpr TConfigCell PrintPosition{4, 0};
constexpr TConfigCell PrintSizeMode{4, 1};
constexpr TConfigCell PrintFitting{4, 2};
constexpr TConfigCell PrintMarginTop{4, 3};
constexpr TConfigCell PrintMarginBottom{4, 4};
constexpr TConfigCell PrintMarginLeft{4, 5};
constexpr TConfigCell PrintMarginRight{4, 6};

// Screen capture: the pointer is drawn into captures.
constexpr TConfigCell CaptureIncludeCursor{7, 2};

// The folder the file dialogs used last.
constexpr TConfigCell FileDialogFolder{8, 0};
// The main window's place and size ("x.y.width.height", normal state) and whether it was
// maximised.
constexpr TConfigCell WindowGeometry{8, 1};
constexpr TConfigCell WindowMaximised{8, 2};
// Where the watermark dialog was last ("x.y").
constexpr TConfigCell WatermarkDialogPlace{8, 3};

// Effect settings remembered between dialogs: the single-value strengths, the monochrome
// hue, the blend-mode layer's opacity, colour (TColor) and mode (0..27).
constexpr TConfigCell EffectMonochromeHue{2, 0};
constexpr TConfigCell EffectSoften{2, 1};
constexpr TConfigCell EffectSharpen{2, 2};
constexpr TConfigCell EffectBlur{2, 3};
constexpr TConfigCell EffectNoise{2, 4};
constexpr TConfigCell EffectMosaic{2, 10};
constexpr TConfigCell EffectBlendOpacity{2, 40};
constexpr TConfigCell EffectBlendColor{2, 41};
constexpr TConfigCell EffectBlendMode{2, 42};
// The drawn frames' widths and colours: row 5, cell shape - 1, numbers joined by ".".
constexpr int FrameSettingsRow = 5;

// Property cells.
// The interface language as a code page: 936 Chinese, any other English.
constexpr int propCodePage = 1;
constexpr int propSkin = 2;

} // namespace ConfigCells
