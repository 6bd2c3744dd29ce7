// Writes the program's icon into a hicolor icon theme folder: <folder>/<n>x<n>/apps/<name>.png
// for every size given, and <folder>/scalable/apps/<name>.svg.
#include "AppIcon.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Painting into images needs no application object nor display.
    if (argc < 4) {
        // Needs a folder, a name and at least one size.
        std::fprintf(stderr, "usage: icon_builder <hicolor folder> <icon name> <size>...\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    // Sizes are written in argument order. A bad size or a failed save stops the run, and the PNGs
    // already written stay in place.
    for (int i = 3; i < argc; ++i) {
        bool number = false;
        // toInt rejects any trailing text, so "48px" counts as not a number.
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
        if (!number || size <= 0) {
            std::fprintf(stderr, "icon_builder: not an icon size: %s\n", argv[i]);
            return 2;
        }
        // For example, root "icons" and size 48 give "icons/48x48/apps". %2 fills both sides of
        // the x.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        // The result of mkpath is not checked. A missing folder shows up as a failed save.
        QDir().mkpath(folder);
        if (!RenderAppIcon(size).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "icon_builder: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    const QString scalable = root + QStringLiteral("/scalable/apps");
    QDir().mkpath(scalable);
    // QSaveFile replaces an existing SVG only when commit succeeds.
    QSaveFile svg(scalable + QLatin1Char('/') + name + QStringLiteral(".svg"));
    if (!svg.open(QIODevice::WriteOnly) || svg.write(AppIconSvg().toUtf8()) < 0 || !svg.commit()) {
        std::fprintf(stderr, "icon_builder: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
