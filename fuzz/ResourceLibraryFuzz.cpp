// Fuzzes the library and package readers on any bytes: a damaged library is refused or read
// as far as it is sound, never a crash, hang or memory exhaustion. The first byte picks the
// reader.
#include "engine/ResourceLibraries.h"
#include "imaging/PictureLimits.h"

#include <QBuffer>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetPicturePixelLimit(std::int64_t(1) << 24);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const int reader = data[0] % 7;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    TDataTable table;
    switch (reader) {
    case 0:
    case 1:
    case 2:
        LoadResourceLibrary(table, bytes, TResourceLibraryKind(reader));
        break;
    case 3:
    case 4:
    case 5: {
        // Half the time with the marker, so the readers behind the check run too.
        if (size > 1 && (data[1] & 1)) bytes.append("brishka");
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        LoadContentPackage(table, stream, TContentPackageKind(reader - 3));
        break;
    }
    default:
        LoadEmbeddedTable(table, bytes);
        break;
    }
    // Touch every attached picture so a dangling one shows up.
    for (int i = 0; i < table.ItemCount(); ++i)
        for (void* p : {table.Items(i)->Data(), table.Items(i)->Data2()})
            if (auto* bmp = static_cast<TBitmap32*>(p); bmp && !bmp->Empty())
                (void)bmp->Pixel(bmp->Width() - 1, bmp->Height() - 1);
    return 0;
}
