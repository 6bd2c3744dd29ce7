// First-run and upgrade defaults of ConfigDT.
#include "appcore/DefaultSettings.h"

#include "appcore/ConfigCells.h"
#include "appcore/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

const char* const DefaultWebAddress = "https://www.example.org/picture-editor";

namespace {

struct CellDefault {
    int row;
    int cell;
    const char* text;
};

// Defaults set by the first run (besides the samples). Booleans are "-1"; colours are
// TColor values: white 16777215, red 255, yellow 65535.
constexpr CellDefault kFirstRunRow1[] = {
    {1, 0, "600"}, {1, 1, "400"}, {1, 2, "16777215"}, {1, 13, "120.320.120.240"}, {1, 12, "-1"},
    {1, 20, "-1"}, {1, 35, "0"},  {1, 23, "255"},     {1, 24, "65535"},           {1, 47, "-1"},
};

// clang-format off
constexpr CellDefault kFirstRunOtherRows[] = {
    // Mosaic dialog.
    {2, 1, "3"}, {2, 2, "1"}, {2, 3, "3"}, {2, 4, "30"}, {2, 10, "10"},
    // Effect brushes: sizes, strengths and colours.
    {2, 11, "60"}, {2, 12, "60"}, {2, 13, "80"}, {2, 14, "20"}, {2, 15, "60"}, {2, 16, "255"},
    {2, 17, "6"}, {2, 18, "65535"}, {2, 19, "20"}, {2, 20, "80"}, {2, 21, "50"}, {2, 22, "80"},
    {2, 23, "50"},
    // Watermark.
    {3, 3, "3"}, {3, 4, "10"}, {3, 5, "10"}, {3, 6, "50"}, {3, 7, "50"}, {3, 9, "127"},
    {3, 13, "16777215"},
    // Printing.
    {ConfigCells::PrintSizeMode.Row, ConfigCells::PrintSizeMode.Cell, "1"},
    {ConfigCells::PrintMarginTop.Row, ConfigCells::PrintMarginTop.Cell, "0.81"},
    {ConfigCells::PrintMarginBottom.Row, ConfigCells::PrintMarginBottom.Cell, "0.81"},
    {ConfigCells::PrintMarginLeft.Row, ConfigCells::PrintMarginLeft.Cell, "0.76"},
    {ConfigCells::PrintMarginRight.Row, ConfigCells::PrintMarginRight.Cell, "0.76"},
    // Gallery view.
    {6, 2, "110"}, {6, 4, "-1"}, {6, 6, "180"},
};
// clang-format on

void Apply(const CellDefault& d)
{
    ConfigDT->Items(d.row)->Items(d.cell)->SetText(QString::fromLatin1(d.text));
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
        ConfigDT->Items(1)->Items(31)->SetText(sampleCopy);
        ConfigDT->Items(1)->Items(33)->SetText(sampleCopy);
        ConfigDT->Items(1)->Items(30)->SetAsBool(true);
    }
    const QString watermarkCopy = folder + QStringLiteral("WMSample.png");
    if (CopyWithoutOverwrite(AppDir + QStringLiteral("Media/WMSample.png"), watermarkCopy))
        ConfigDT->Items(3)->Items(11)->SetText(watermarkCopy);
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
        ConfigDT->Props(49)->SetText(QString::fromLatin1(DefaultWebAddress));
        for (const CellDefault& d : kFirstRunRow1)
            Apply(d);
        CopySamples();
        for (const CellDefault& d : kFirstRunOtherRows)
            Apply(d);
        ConfigDT->Props(0)->SetValue(1);
    }
    if (SettingsVersionOf(*ConfigDT) < 2) {
        ConfigDT->Items(1)->Items(22)->SetValue(1);
        ConfigDT->Props(0)->SetValue(2);
    }
    ConfigDT->Items(1)->Items(3)->SetValue(0);
}
