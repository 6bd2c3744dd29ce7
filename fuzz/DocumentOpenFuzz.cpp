// Fuzzes opening a document as the window does: a small sound picture with any bytes beside
// it as its sidecar, applied even when stale (the first byte picks). The engine is built on a
// view, composed and drawn, and freed: a damaged or oversized sidecar leaves the picture
// alone, never a crash, a leak or a layer painting through a freed engine. Seeds come from
// fuzz_sidecar_seeds (their sidecars hold a 16 x 16 picture).
#include "engine/ImageDraw.h"
#include "imaging/PictureLimits.h"
#include "kit/ViewModel.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

QTemporaryDir* Folder = nullptr;
QString PicturePath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // the engine draws text
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Keep inputs that declare the largest legal sizes quick: 16 M pixels at most.
    SetPicturePixelLimit(std::int64_t(1) << 24);
    Folder = new QTemporaryDir;
    PicturePath = Folder->filePath(QStringLiteral("p.png"));
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(0xFF8040C0u);
    if (!picture.save(PicturePath)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    {
        QFile sidecar(PicturePath + QStringLiteral(".vexa"));
        if (!sidecar.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        sidecar.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    TBitmap32 picture(16, 16, 0xFF8040C0u);
    TImgView32 view;
    TImageDrawSource source;
    source.Owner = &view;
    source.ImageFile = PicturePath;
    source.PictureToAdopt = &picture;
    source.ApplyStaleSidecar = (data[0] & 1) != 0;
    try {
        auto engine = std::make_unique<TImageDraw>(source);
        engine->InitBitmap();
        engine->Draw();
        if (view.Bitmap().Empty()) std::abort();
    } catch (const std::bad_alloc&) {
        // Out of memory is refused like a damaged file.
    }
    // The view holds no layer of a freed engine.
    TBitmap32 screen(32, 32);
    view.PaintTo(screen);
    return 0;
}
