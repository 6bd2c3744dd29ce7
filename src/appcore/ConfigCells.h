#pragma once
// Cells of the settings table the program reads and writes by name: each named once with its
// default, and used by the first-run defaults, the readers and the writers alike.
struct TConfigCell {
    int Row;
    int Cell;
    // Written at the first run, and what a reader takes for an empty or unreadable cell; none
    // reads as 0, false or "". Booleans are "-1"; colours are TColor values.
    const char* Default = nullptr;
    // The values the program can use: a hand-edited number beyond them reads as the nearest.
    int Min = -2147483647 - 1;
    int Max = 2147483647;

    // The default as a number (0 when there is none).
    constexpr int Fallback() const
    {
        if (!Default) return 0;
        const char* at = Default;
        const bool negative = *at == '-';
        if (negative) ++at;
        int value = 0;
        for (; *at >= '0' && *at <= '9'; ++at)
            value = value * 10 + (*at - '0');
        return negative ? -value : value;
    }
    constexpr int Clamp(int value) const { return value < Min ? Min : value > Max ? Max : value; }
};

namespace ConfigCells {

constexpr TConfigCell NewWidth{1, 0, "600"};
constexpr TConfigCell NewHeight{1, 1, "400"};
constexpr TConfigCell NewColor{1, 2, "16777215"};
// A new picture's background: 0 colour, 1 pattern, 2 transparent; reset to 0 at every start.
constexpr TConfigCell NewCanvasKind{1, 3, "0", 0, 2};
// Unit of the new-picture dialog: 0 pixels, 1 inches, 2 millimetres.
constexpr TConfigCell NewUnit{1, 4, nullptr, 0, 2};
// Units of the canvas and picture size dialogs: 0 pixels, 1 inches, 2 millimetres, 3 percent.
constexpr TConfigCell CanvasUnit{1, 5, nullptr, 0, 3};
constexpr TConfigCell ImageSizeUnit{1, 6, nullptr, 0, 3};
// The colour dialog's custom colours, joined by ".".
constexpr TConfigCell CustomColors{1, 11};
// Paint tools: the fill's tolerance 0..255, pencil strokes thinned and smoothed when they
// end, the brush tip chosen.
// Pencil strokes stay editable objects (else they are locked).
constexpr TConfigCell PencilEditable{1, 12, "-1"};
// The crop size presets: all widths, then all heights, joined by ".".
constexpr TConfigCell CropPresets{1, 13, "120.320.120.240"};
constexpr TConfigCell FillTolerance{1, 14, nullptr, 0, 255};
// Where the floating text panel was left (left, top); a top of 0 means never placed.
constexpr TConfigCell TextPanelLeft{1, 15};
constexpr TConfigCell TextPanelTop{1, 16};
constexpr TConfigCell LockGuides{1, 19};
constexpr TConfigCell PencilDebounce{1, 20, "-1"};
constexpr TConfigCell BrushIndex{1, 22, "1"};
// The gradient tool's foreground and background colours (TColor).
constexpr TConfigCell GradientForeColor{1, 23, "255"};
constexpr TConfigCell GradientBackColor{1, 24, "65535"};
// What opens at start: the last picture (cell 30), the default picture (cell 32, path in cell
// 33), or a new picture when neither is set.
constexpr TConfigCell OpenLastPicture{1, 30};
constexpr TConfigCell LastPicture{1, 31};
constexpr TConfigCell OpenDefaultPicture{1, 32};
constexpr TConfigCell DefaultPicture{1, 33};
// 0: the wheel zooms when the picture's height fits and scrolls otherwise; 1 scrolls; 2 zooms.
constexpr TConfigCell WheelMode{1, 35, "0", 0, 2};
constexpr TConfigCell FitLargePictures{1, 45};
// The right panel is collapsed to a narrow tab that shows it on demand.
constexpr TConfigCell HideRightPanel{1, 46};
constexpr TConfigCell ShowColorReadout{1, 47, "-1"};
// JPEG pictures are saved at quality kind 9 without showing the JPEG options.
constexpr TConfigCell HideJpegOptions{1, 48};
// Pictures are saved without their edit-data sidecar.
constexpr TConfigCell NoSidecar{1, 49};

// Printing: the place on the page (0..8, row-major 3 x 3), the size mode (0 original,
// 1 fitted, 2 custom), the fitting (0 page, 1 width, 2 height), and the top, bottom, left and
// right margins in cm as decimal text.
constexpr TConfigCell PrintPosition{4, 0, nullptr, 0, 8};
constexpr TConfigCell PrintSizeMode{4, 1, "1", 0, 2};
constexpr TConfigCell PrintFitting{4, 2, nullptr, 0, 2};
constexpr TConfigCell PrintMarginTop{4, 3, "0.81"};
constexpr TConfigCell PrintMarginBottom{4, 4, "0.81"};
constexpr TConfigCell PrintMarginLeft{4, 5, "0.76"};
constexpr TConfigCell PrintMarginRight{4, 6, "0.76"};

// Screen capture: the gallery's picture format (TCaptureFormat: 0 JPG, 1 PNG, 2 GIF, 3 BMP),
// the pointer drawn into captures, where captures go (0 editor, 1 clipboard, 2 gallery).
constexpr TConfigCell CaptureFormat{7, 1, "0"};
constexpr TConfigCell CaptureIncludeCursor{7, 2};
constexpr TConfigCell CaptureOutputTarget{7, 4, "0"};

// The folder the file dialogs used last.
constexpr TConfigCell FileDialogFolder{8, 0};
// The main window's place and size ("x.y.width.height", normal state) and whether it was
// maximised.
constexpr TConfigCell WindowGeometry{8, 1};
constexpr TConfigCell WindowMaximised{8, 2};
// Where the watermark dialog was last ("x.y").
constexpr TConfigCell WatermarkDialogPlace{8, 3};
// The default picture found missing at a start, told once: not again while it stays missing.
constexpr TConfigCell MissingDefaultPictureTold{8, 4};

// Effect settings remembered between dialogs: the single-value strengths, the monochrome
// hue, the blend-mode layer's opacity, colour (TColor) and mode (0..27).
constexpr TConfigCell EffectMonochromeHue{2, 0};
constexpr TConfigCell EffectSoften{2, 1, "3"};
constexpr TConfigCell EffectSharpen{2, 2, "1"};
constexpr TConfigCell EffectBlur{2, 3, "3"};
constexpr TConfigCell EffectNoise{2, 4, "30"};
// The mosaic's block size, of the dialog and of the mosaic brush.
constexpr TConfigCell EffectMosaic{2, 10, "10"};
constexpr TConfigCell EffectBlendOpacity{2, 40};
constexpr TConfigCell EffectBlendColor{2, 41};
constexpr TConfigCell EffectBlendMode{2, 42, nullptr, 0, 27};
// The magic tools: brush sizes (diameters), second strengths and colours, and the
// highlighter's pen style 0..3.
constexpr TConfigCell MosaicBrushSize{2, 11, "60"};
constexpr TConfigCell ColoringBrushSize{2, 12, "60"};
constexpr TConfigCell BokehBrushSize{2, 13, "80"};
constexpr TConfigCell BokehBlur{2, 14, "20"};
constexpr TConfigCell ColorizeBrushSize{2, 15, "60"};
constexpr TConfigCell ColorizeColor{2, 16, "255"};
constexpr TConfigCell HighlighterSize{2, 17, "6"};
constexpr TConfigCell HighlighterColor{2, 18, "65535"};
constexpr TConfigCell RedEyeBrushSize{2, 19, "20"};
constexpr TConfigCell WarpingBrushSize{2, 20, "80"};
constexpr TConfigCell WarpingStrength{2, 21, "50"};
constexpr TConfigCell ZoomingBrushSize{2, 22, "80"};
constexpr TConfigCell ZoomingStrength{2, 23, "50"};
constexpr TConfigCell HighlighterStyle{2, 24, nullptr, 0, 3};
// The drawn frames' widths and colours: row 5, cell shape - 1, numbers joined by ".".
constexpr int FrameSettingsRow = 5;

// The gallery's thumbnail width, automatic sorting and tree panel width.
constexpr TConfigCell GalleryThumbWidth{6, 2, "110"};
constexpr TConfigCell GallerySortsItself{6, 4, "-1"};
constexpr TConfigCell GalleryTreeWidth{6, 6, "180"};

// Property cells.
// The interface language as a code page: 936 Chinese, any other English.
constexpr int propCodePage = 1;
constexpr int propSkin = 2;
// The base address of the program's web pages (help, web site); empty: there are none.
constexpr int propWebAddress = 49;

} // namespace ConfigCells
