// First-run and upgrade defaults of ConfigDT.
#include "appcore/DefaultSettings.h"

#include "appcore/ConfigCells.h"
#include "appcore/Globals.h"
#include "appcore/WatermarkCells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

const char* const DefaultWebAddress = "";

namespace {
// What earlier versions wrote as the web address: a page that does not exist.
constexpr const char* kPlaceholderWebAddress = "https://www.example.org/picture-editor";
} // namespace

namespace {

using namespace ConfigCells;

// The named cells the first run writes their defaults into.
constexpr TConfigCell kFirstRunCells[] = {
    NewWidth, NewHeight, NewColor, CropPresets, PencilEditable, PencilDebounce, WheelMode,
    GradientForeColor, GradientBackColor, ShowColorReadout, BrushIndex,
    // Effect dialogs and the magic tools.
    EffectSoften, EffectSharpen, EffectBlur, EffectNoise, EffectMosaic, MosaicBrushSize,
    ColoringBrushSize, BokehBrushSize, BokehBlur, ColorizeBrushSize, ColorizeColor,
    HighlighterSize, HighlighterColor, RedEyeBrushSize, WarpingBrushSize, WarpingStrength,
    ZoomingBrushSize, ZoomingStrength,
    // Watermark.
    WatermarkCells::Location, WatermarkCells::MarginX, WatermarkCells::MarginY,
    WatermarkCells::SpacingX, WatermarkCells::SpacingY, WatermarkCells::Opacity,
    WatermarkCells::TransparentColor, WatermarkCells::TextColor, WatermarkCells::FontSize,
    // Printing.
    PrintSizeMode, PrintMarginTop, PrintMarginBottom, PrintMarginLeft, PrintMarginRight,
    // Gallery view.
    GalleryThumbWidth, GallerySortsItself, GalleryTreeWidth};

constexpr bool EachHasADefault()
{
    for (const TConfigCell& at : kFirstRunCells)
        if (!at.Default) return false;
    return true;
}
static_assert(EachHasADefault());

void WriteDefault(const TConfigCell& at)
{
    ConfigDT->Items(at.Row)->Items(at.Cell)->SetText(QString::fromLatin1(at.Default));
}

// Copies source to target unless target exists; true when target exists afterwards.
bool CopyWithoutOverwrite(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(target)) QFile::copy(source, target);
    return QFileInfo(target).isFile();
}

void CopySamples()
{
    const QString folder = SampleCopyFolder();
    QDir().mkpath(folder);
    const QString sample = AppDir + (LangIndex != 0 ? QStringLiteral("Media/Sample.jpg")
                                                    : QStringLiteral("Media/Sample1.jpg"));
    const QString sampleCopy = folder + QStringLiteral("Sample.jpg");
    if (CopyWithoutOverwrite(sample, sampleCopy)) {
        ConfigDT->Items(LastPicture.Row)->Items(LastPicture.Cell)->SetText(sampleCopy);
        ConfigDT->Items(DefaultPicture.Row)->Items(DefaultPicture.Cell)->SetText(sampleCopy);
        ConfigDT->Items(OpenLastPicture.Row)->Items(OpenLastPicture.Cell)->SetAsBool(true);
    }
    const QString watermarkCopy = folder + QStringLiteral("WMSample.png");
    if (CopyWithoutOverwrite(AppDir + QStringLiteral("Media/WMSample.png"), watermarkCopy))
        ConfigDT->Items(WatermarkCells::File.Row)->Items(WatermarkCells::File.Cell)->SetText(watermarkCopy);
}

int SettingsVersionOf(const TDataTable& config)
{
    const QString text = config.Props(0)->Text().trimmed();
    bool ok = false;
    const int version = text.toInt(&ok);
    return ok ? version : 0;
}

} // namespace

QString SampleCopyFolder()
{
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) home = QDir::homePath();
    // The user's pictures folder; a user who has none has it set to the home folder itself.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString base = pictures.isEmpty() || QDir(pictures) == QDir(home) ? home : pictures;
    return QDir(base).filePath(QStringLiteral("Tolvane")) + QLatin1Char('/');
}

void InitDefaultSettings()
{
    if (!ConfigDT) return;
    EnsureTableShape(*ConfigDT, ConfigRowCount, ConfigCellCount, ConfigPropCount);
    if (SettingsVersionOf(*ConfigDT) < 1) {
        ConfigDT->Props(77)->SetAsBool(true);
        ConfigDT->Props(propWebAddress)->SetText(QString::fromLatin1(DefaultWebAddress));
        for (const TConfigCell& at : kFirstRunCells)
            WriteDefault(at);
        CopySamples();
        ConfigDT->Props(0)->SetValue(1);
    }
    if (SettingsVersionOf(*ConfigDT) < 2) {
        WriteDefault(BrushIndex);
        ConfigDT->Props(0)->SetValue(2);
    }
    if (SettingsVersionOf(*ConfigDT) < 3) {
        // A placeholder address would only open a dead page; an address the user set stays.
        if (ConfigDT->Props(propWebAddress)->Text() == QLatin1String(kPlaceholderWebAddress))
            ConfigDT->Props(propWebAddress)->SetText(QString::fromLatin1(DefaultWebAddress));
        ConfigDT->Props(0)->SetValue(3);
    }
    WriteDefault(NewCanvasKind);
}
