#pragma once
// What the two metafile fuzz targets share: a quick setup (small picture limit, fonts through
// an offscreen GUI application, silent Qt messages) and the check of one drawing.
#include "imaging/Metafile.h"
#include "imaging/PictureLimits.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Fontconfig keeps what it learns about fonts for the life of the process; the leak checker
// would take each new face name a fuzzed file asks for as a leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

inline void SetUpMetafileFuzzing()
{
    // Pictures of a million pixels at most keep every input quick to draw.
    SetPicturePixelLimit(std::int64_t(1) << 20);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv); // text is drawn only with a GUI application
}

// Draws the bytes; the picture must be refused, empty, or within the limits and the size the
// metafile reports.
inline void DrawAndCheck(const std::vector<std::uint8_t>& bytes)
{
    TBitmap32 picture;
    const QSize size = MetafileSize(bytes.data(), bytes.size());
    const bool drawn = DrawMetafile(bytes.data(), bytes.size(), picture);
    if (drawn != size.isValid()) std::abort();
    if (!picture.Empty() && (!PictureSizeAllowed(picture.Width(), picture.Height()) ||
                             QSize(picture.Width(), picture.Height()) != size))
        std::abort();
}

inline void Put(std::vector<std::uint8_t>& b, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}
