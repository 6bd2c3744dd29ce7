// Generates the media shipped beside the program: the resource libraries and the sample
// pictures, all drawn in code.
// Usage: media_builder <output folder> [--sheet <contact sheet.png>]
#include "media/LibraryFiles.h"
#include "media/MediaArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>
#include <vector>

namespace {

// Writes through QSaveFile, so the image goes to a temporary file that only replaces the target on
// commit; a failed save never commits. A quality of -1 leaves the format's default.
bool SaveImage(const QImage& img, const QString& path, const char* format, int quality = -1)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && img.save(&file, format, quality) && file.commit())
        return true;
    std::fprintf(stderr, "media_builder: cannot write %s\n", qPrintable(path));
    return false;
}

// A contact sheet of every generated library picture, for looking them over.
QImage ContactSheet()
{
    std::vector<QImage> pictures;
    for (const char* name : {"sunshine", "sunny", "droplet", "heart", "snow", "star"})
        pictures.push_back(media::MakeStyleLayer(QString::fromLatin1(name), 160, 120));
    for (const auto& p : media::MakePatterns())
        pictures.push_back(p.picture);
    for (const auto& t : media::MakeBrushTips())
        if (!t.tip.picture.isNull()) pictures.push_back(t.tip.picture);
    for (const auto& c : media::MakeCliparts())
        for (const auto& p : c.pictures)
            pictures.push_back(p.picture);
    pictures.push_back(media::MakeWatermark());
    const int cell = 168, columns = 8;
    // Rounds up so a partial last row still gets space, e.g. 17 pictures with 8 columns gives
    // (17+7)/8 = 3 rows.
    const int rows = int(pictures.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 200));
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Fits each picture inside 160x160 with its shape kept, so a 160x120 layer stays 160x120;
        // the 168-pixel cell leaves a 4-pixel margin on each side.
        const QImage scaled = pictures[i].scaled(160, 160, Qt::KeepAspectRatio);
        painter.drawImage(int(i % columns) * cell + 4, int(i / columns) * cell + 4, scaled);
    }
    return sheet;
}

} // namespace

int main(int argc, char* argv[])
{
    // Drawing text needs a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built before the argument check because every drawing call below needs the application to
    // exist.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: media_builder <output folder>\n");
        // Exit code 2 marks a usage error, while 1 marks a failed write.
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "media_builder: cannot create %s\n", argv[1]);
        return 1;
    }
    // Combined with &= so each output is still attempted after an earlier one fails, and the exit
    // code reports any failure.
    bool ok = true;
    ok &= SaveImage(media::MakeSampleScene(1024, 683, 0), out.filePath("Sample.jpg"), "JPG", 90);
    ok &= SaveImage(media::MakeSampleScene(1024, 683, 1), out.filePath("Sample1.jpg"), "JPG", 90);
    ok &= SaveImage(media::MakeWatermark(), out.filePath("WMSample.png"), "PNG");
    ok &= media::WriteEffectsLibrary(out.path());
    ok &= media::WritePatternLibrary(out.path());
    ok &= media::WriteBrushLibrary(out.path());
    ok &= media::WriteClipartContainer(out.path());
    // The sheet is made only when "--sheet" is exactly the second argument and a path follows it;
    // any other extra arguments are ignored.
    if (argc >= 4 && QByteArray(argv[2]) == "--sheet")
        ok &= SaveImage(ContactSheet(), QString::fromLocal8Bit(argv[3]), "PNG");
    return ok ? 0 : 1;
}
