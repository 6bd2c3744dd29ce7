// Writes the seed corpus of fuzz_sidecar into a folder: documents written by the engine (a
// blank 16 x 16 picture with two rectangles) in the file form and in the in-memory form, and
// the file form with a picture object's block added, so the fuzzer starts from every block.
// Each seed starts with the byte that picks the form.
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

// The file form again, with a picture object and its block after the raster's.
QByteArray WithPictureObject(const QByteArray& sidecar)
{
    TReadDocument document;
    if (ReadDocumentBytes(sidecar, false, document) != TDocumentReadResult::Read) return {};
    const TRow& props = *document.Table->PropertyRow();
    const qsizetype blocks =
        CellInt(props, propOriginalBlockSize) + CellInt(props, propRasterBlockSize);
    const qsizetype selection = CellInt(props, propSelectionBlockSize);
    TBitmap32 picture(3, 2, 0xFF204080u);
    const QByteArray block = DeflateBmp32(picture);
    TRow* row = document.Table->AddItem(QStringLiteral("9,%1").arg(shSmall));
    SetCellInt(*row, colPictureBlockSize, int(block.size()));
    const QByteArray table = document.Table->ToString(true).toUtf8();
    QByteArray out = sidecar.left(blocks) + block + sidecar.mid(blocks, selection) + table;
    AppendInt32(out, std::int32_t(table.size()));
    return out;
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

    const bool ok =
        WriteSeed(corpus.filePath(QStringLiteral("file")), 0, sidecar) &&
        WriteSeed(corpus.filePath(QStringLiteral("memory")), 1, engine.SaveToStream()) &&
        WriteSeed(corpus.filePath(QStringLiteral("file-picture-object")), 0,
                  WithPictureObject(sidecar));
    return ok ? 0 : 1;
}
