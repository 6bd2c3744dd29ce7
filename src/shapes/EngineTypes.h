#pragma once
// Enumerations shared by the engine, the objects and the main window. The ordinals are
// stored in object rows and settings: never renumber.

// Kind of an object or of a tool.
enum TShapeType {
    shNone = 0,
    shCrop = 1,
    shArrow = 2,
    shRectangle = 3,
    shLines = 4,
    shLine = 5,
    shZoom = 6,
    shEraser = 7,
    shSmall = 8,
    shText = 9,
    shPolygon = 10,
    shFill = 11,
    shHLRect = 12,
    shCallout = 13,
    shSelection = 14,
    shEllipse = 15,
    shFreeShape = 16,
    shPencil = 17,
    shBrush = 18,
    shHand = 19,
    shRuler = 20,
    shCloneStamp = 21,
    shCustomStyle = 22,
};

// What the control layer shows: object handles, the brush cursor or the effect rectangle.
enum TControlMode { cmObject = 0, cmProcess = 1, cmEffectDraw = 2 };

// Argument of the engine's processing-done report.
enum TProcessingMode {
    pmResize = 0,
    pmRotate = 1,
    pmMerge = 2,
    pmCrop = 3,
    pmErase = 4,
    pmFill = 5,
    pmEffects = 6,
};

enum TSelectMode { selNone, selAll, selInvert, selOne, selOneInvert, selMulti, selSame };

enum TEffectMode {
    emNone,
    emBlur,
    emSharpen,
    emAddNoise,
    emDenoising,
    emGrayscale,
    emInvert,
    emSoften,
    emMonochrome,
    emIncreaseLight,
    emReduceLight,
    emAttemper,
    emLightness,
    emRotate,
    emMosaic,
    emBokeh,
    emColoring,
    emColorize,
    emHighlighter,
    emWarping,
    emZooming,
    emRedEye,
    emLomo,
    emGlow,
    emOldPhoto,
    emColdBlue,
    emColdGreen,
    emWarmRed,
    emWarmYellow,
    emYellowing,
    emElegant,
    emBlendMode,
    emStyleSunshine,
    emStyleSunny,
    emStyleDroplet,
    emStyleSnow,
    emStyleStar,
    emStyleHeart,
};

enum TProcessBitmapMode { pbmPencil = 0, pbmEraser = 1, pbmBrush = 2, pbmStamp = 3 };

// Mouse cursors: the standard ones keep their platform numbers, 20 is the rotation cursor,
// 21, 22 and 46 the node and ruler cursors, 100 the default drawing cursor.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crVSplit = -12; // over a horizontal guide
constexpr TCursor crHSplit = -14; // over a vertical guide
constexpr TCursor crRotate = 20;
constexpr TCursor crNodeOff = 21; // pen tool away from a free shape's path
constexpr TCursor crNodeOn = 22;  // pen tool on a free shape's path
constexpr TCursor crRulerPick = 46;
// Cursors of window tools.
constexpr TCursor crZoom = 10;
constexpr TCursor crHandOpen = 14;
constexpr TCursor crHandClosed = 15;
constexpr TCursor crDrawDefault = 100;
constexpr TCursor crNone = -1;  // hidden: the control layer shows the paint tool's tip
constexpr TCursor crPencil = 11; // the pencil-stroke tool
constexpr TCursor crFill = 12;
