// Writes the seed corpus of fuzz_sidecar into a folder: documents written by the engine (a
// blank 16 x 16 picture with two rectangles) in the file form and in the in-memory form, and
// variants of the file form with a picture object's block and as versions 10 and 11, so the
// fuzzer starts from every block and version. Each seed starts with the byte that picks the
// form.
#include "engine/DocumentCells.h"
#include "engine/ImageDraw.h"
#include "engine/SidecarBlocks.h"
#include "engine/SidecarReader.h"
#include "shapes/EngineTypes.h"
#include "shapes/RowCells.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

using namespace DocumentCells;

namespace {

QString RectangleRow(int id, int left)
{
    QStringList cells(27);
    cells[0] = QString::number(id);
    cells[1] = QString::number(shRectangle);
    cells[10] = QString::number(left);
    cells[11] = QStringLiteral("2");
    cells[12] = QString::number(left + 6);
    cells[13] = QStringLiteral("12");
    cells[16] = QStringLiteral("255");
    cells[18] = QStringLiteral("1");
    cells[20] = QStringLiteral("-1");
    cells[21] = QStringLiteral("-1");
    return cells.join(u',');
}

void AppendInt32(QByteArray& out, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((std::uint32_t(v) >> (8 * i)) & 0xFF));
}

// The blocks of a sidecar in the file form, to write variants of it.
struct TParts {
    QByteArray Original, Raster, Pictures, Selection;
    std::unique_ptr<TDataTable> Table;
};

TParts Split(const QByteArray& sidecar)
{
    TReadDocument document;
    if (ReadDocumentBytes(sidecar, false, document) != TDocumentReadResult::Read) std::exit(1);
    const TRow& props = *document.Table->PropertyRow();
    const qsizetype original = CellInt(props, propOriginalBlockSize);
    const qsizetype raster = CellInt(props, propRasterBlockSize);
    const qsizetype selection = CellInt(props, propSelectionBlockSize);
    return {sidecar.left(original), sidecar.mid(original, raster), QByteArray(),
            sidecar.mid(original + raster, selection), std::move(document.Table)};
}

QByteArray Join(const TParts& parts)
{
    TRow& props = *parts.Table->PropertyRow();
    SetCellInt(props, propOriginalBlockSize, int(parts.Original.size()));
    const QByteArray table = parts.Table->ToString(true).toUtf8();
    QByteArray out = parts.Original + parts.Raster + parts.Pictures + parts.Selection + table;
    AppendInt32(out, std::int32_t(table.size()));
    return out;
}

// With a picture object and its block after the raster's.
QByteArray WithPictureObject(const QByteArray& sidecar)
{
    TParts parts = Split(sidecar);
    parts.Pictures = DeflateBmp32(TBitmap32(3, 2, 0xFF204080u));
    TRow* row = parts.Table->AddItem(QStringLiteral("9,%1").arg(shSmall));
    SetCellInt(*row, colPictureBlockSize, int(parts.Pictures.size()));
    return Join(parts);
}

// As the oldest versions wrote it: no original block in version 10, and in version 11 an
// original that may differ in size from the raster.
QByteArray AsVersion(const QByteArray& sidecar, int version)
{
    TParts parts = Split(sidecar);
    parts.Original = version == 10 ? QByteArray() : DeflateBmp32(TBitmap32(5, 4, 0xFF336699u));
    SetCellInt(*parts.Table->PropertyRow(), propVersion, version);
    return Join(parts);
}

bool WriteSeed(const QString& path, char form, const QByteArray& bytes)
{
    QFile file(path);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(&form, 1) == 1 &&
           file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir work;
    if (!corpus.mkpath(QStringLiteral(".")) || !work.isValid()) return 1;

    TImageDrawSource source;
    source.Width = 16;
    source.Height = 16;
    TImageDraw engine(source);
    engine.InitBitmap();
    engine.DT()->AddItem(RectangleRow(1, 2));
    engine.DT()->AddItem(RectangleRow(2, 8));
    engine.BuildShapesFromRows();

    const QString picture = work.filePath(QStringLiteral("seed.png"));
    if (!engine.SaveAs(picture).SidecarWritten) return 1;
    QFile file(picture + QStringLiteral(".vexa"));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray sidecar = file.readAll();

    const std::pair<const char*, QByteArray> seeds[] = {
        {"file", sidecar},
        {"memory", engine.SaveToStream()},
        {"file-picture-object", WithPictureObject(sidecar)},
        {"file-version-10", AsVersion(sidecar, 10)},
        {"file-version-11", AsVersion(sidecar, 11)},
    };
    for (const auto& [name, bytes] : seeds)
        if (!WriteSeed(corpus.filePath(QString::fromLatin1(name)), name[0] == 'm', bytes)) return 1;
    return 0;
}
