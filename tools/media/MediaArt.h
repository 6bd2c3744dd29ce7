#pragma once
// Pictures drawn in code for the shipped media: sample photos, the sample watermark, effect
// style layers, fill patterns, brush tips and clip-art.
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <vector>

namespace media {

// A photo-like landscape: sky, sun, clouds, hills, trees, a lake with reflections, grain.
// variant 0 is a clear day, variant 1 a warm evening.
QImage MakeSampleScene(int width, int height, int variant);

// A semi-transparent badge for the watermark sample.
QImage MakeWatermark();

struct NamedPicture {
    QString name;    // library item name (file-like, unique)
    QString chinese; // caption in Chinese
    QString english; // caption in English
    QImage picture;
};

// A heart outline of about 2.8 * size wide around centre, used by effect layers and tips.
QPainterPath HeartPath(QPointF centre, double size);

// Effect style layers, drawn on black so that Screen-like blends add light only.
QImage MakeStyleLayer(const QString& name, int width, int height);

// Seamless fill patterns.
std::vector<NamedPicture> MakePatterns();

// Brush tip shapes: black shape on white (the brush tool inverts them into alpha).
struct BrushTip {
    NamedPicture tip;
    bool fixedStep = false;
    int step = 4;    // step, or divisor of the width when not fixed
    int stepAdd = 0; // added to width / step
    bool withPreview = false;
};
std::vector<BrushTip> MakeBrushTips();

// A small preview of a brush tip (dark tip over transparent), for the tip list.
QImage MakeBrushPreview(const QImage& tip);

// Clip-art pictures with transparency, by category.
struct ClipartCategory {
    QString chinese;
    QString english;
    std::vector<NamedPicture> pictures;
};
std::vector<ClipartCategory> MakeCliparts();

} // namespace media
