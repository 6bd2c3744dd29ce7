// Library layouts: blocks, table text, text length (see engine/LibraryLayout.h).
#include "LibraryFiles.h"

#include "MediaArt.h"
#include "datatable/CipherEnvelope.h"
#include "datatable/CipherSuite.h"
#include "datatable/DataTable.h"
#include "engine/LibraryLayout.h"
#include "engine/ZlibBlock.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <cstdio>

namespace media {
namespace {

// Every row gets 20 empty cells, so SetCell can use any index up to 19 without growing the row.
constexpr int kRowCells = 20;

QByteArray Encode(const QImage& img, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Writes into memory. The result of save is not checked.
    img.save(&buffer, format, quality);
    return bytes;
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Succeeds only if every byte was written and commit succeeds. Otherwise QSaveFile leaves any
    // existing file as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    std::fprintf(stderr, "media_builder: cannot write %s\n", qPrintable(path));
    return false;
}

TRow* AddRow(TDataTable& table)
{
    return table.AddItem(QStringList(kRowCells));
}

void SetCell(TRow* row, int cell, const QString& text)
{
    row->Items(cell)->SetText(text);
}
// Integers and byte counts take this overload and are stored as int values.
void SetCell(TRow* row, int cell, qsizetype value)
{
    row->Items(cell)->SetValue(int(value));
}

// mode and parameter go to cells 5 and 10. group indexes the dot-separated group names held in
// properties 0 and 2.
struct EffectItem {
    int group;
    const char* chinese;
    const char* english;
    int mode; // TEffectMode ordinal
    const char* parameter;
    const char* picture; // empty: the effect needs no style picture
};

// The effects catalogue: groups Basic, Stylize, Colour and Scene.
constexpr EffectItem kEffects[] = {
    {0, "补光", "Increase light", 9, "0", ""},
    {0, "减光", "Reduce light", 10, "0", ""},
    {0, "灰度", "Grayscale", 5, "", ""},
    {0, "单色", "Monochrome", 8, "60", ""},
    {0, "柔化", "Soften", 7, "3", ""},
    {0, "锐化", "Sharpen", 2, "1", ""},
    {0, "模糊", "Blur", 1, "3", ""},
    {0, "调温", "Colour temperature", 11, "0", ""},
    {0, "增噪", "Add noise", 3, "16", ""},
    {0, "降噪", "Denoising", 4, "5", ""},
    {0, "反色", "Invert", 6, "", ""},
    {1, "LOMO", "LOMO", 22, "0", ""},
    {1, "晕影", "Vignette", 23, "0", ""},
    {2, "冷蓝", "Cold Blue", 25, "100", ""},
    {2, "冷绿", "Cold Green", 26, "100", ""},
    {2, "暖红", "Warm Red", 27, "100", ""},
    {2, "暖黄", "Warm Yellow", 28, "100", ""},
    {2, "淡雅", "Elegant", 30, "100", ""},
    {2, "泛黄", "Yellowing", 29, "100", ""},
    {3, "日照", "Sunshine", 32, "100", "sunshine.jpg"},
    {3, "阳光", "Sunny", 33, "100", "sunny.jpg"},
    {3, "水珠", "Droplet", 34, "100", "droplet.jpg"},
    {3, "心形", "Heart", 37, "60", "heart.jpg"},
    {3, "雪花", "Snow", 35, "100", "snow.jpg"},
    {3, "星空", "Star", 36, "100", "star.jpg"},
};

} // namespace

bool WriteEffectsLibrary(const QString& folder)
{
    TDataTable table;
    table.SetPropCount(10);
    table.Props(0)->SetText(QStringLiteral("基本.风格.色彩.场景"));
    table.Props(2)->SetText(QStringLiteral(" Basic.Stylize. Color.Scene"));
    table.Props(9)->SetAsBool(true);
    QByteArray blocks;
    for (const EffectItem& item : kEffects) {
        TRow* row = AddRow(table);
        // Effect cells: 1 group, 2 Chinese name, 4 English name, 5 mode, 10 parameter text.
        SetCell(row, 1, item.group);
        SetCell(row, 2, QString::fromUtf8(item.chinese));
        SetCell(row, 4, QString::fromUtf8(item.english));
        SetCell(row, 5, item.mode);
        SetCell(row, 10, QString::fromLatin1(item.parameter));
        const QString picture = QString::fromLatin1(item.picture);
        // Effects without a picture add no blocks and leave cells 14 to 16 empty.
        if (picture.isEmpty()) continue;
        // The full style layer: 640 x 480 JPEG at quality 90, then zlib-deflated.
        const QByteArray style = DeflateZlib(Encode(MakeStyleLayer(picture, 640, 480), "JPG", 90));
        // The strip thumbnail source: the style over a darkened sample-like scene.
        QImage thumb = MakeSampleScene(160, 120, 0);
        {
            QPainter painter(&thumb);
            // Screen never darkens, so the black parts of the layer leave the scene as it was and
            // only the art brightens it.
            painter.setCompositionMode(QPainter::CompositionMode_Screen);
            painter.drawImage(thumb.rect(), MakeStyleLayer(picture, 160, 120));
        }
        // The inner scope above ends the painter before the thumbnail is encoded.
        const QByteArray preview = DeflateZlib(Encode(thumb, "JPG", 85));
        SetCell(row, 14, picture);
        SetCell(row, 15, style.size());
        SetCell(row, 16, preview.size());
        // Blocks follow row order, style before preview, the same order as size cells 15 and 16.
        blocks += style;
        blocks += preview;
    }
    return WriteFile(QDir(folder).filePath(QStringLiteral("Effects.dat")),
                     BuildLibraryBytes(blocks, table.ToString(true)));
}

bool WritePatternLibrary(const QString& folder)
{
    TDataTable table;
    QByteArray blocks;
    // One deflated JPEG block per pattern. Its byte count goes in cell 15.
    for (const NamedPicture& p : MakePatterns()) {
        const QByteArray block = DeflateZlib(Encode(p.picture, "JPG", 92));
        TRow* row = AddRow(table);
        SetCell(row, 2, p.chinese);
        SetCell(row, 4, p.english);
        SetCell(row, 14, p.name);
        SetCell(row, 15, block.size());
        blocks += block;
    }
    return WriteFile(QDir(folder).filePath(QStringLiteral("Pattern.dat")),
                     BuildLibraryBytes(blocks, table.ToString(true)));
}

bool WriteBrushLibrary(const QString& folder)
{
    TDataTable table;
    QByteArray blocks;
    for (const BrushTip& t : MakeBrushTips()) {
        TRow* row = AddRow(table);
        SetCell(row, 2, t.tip.chinese);
        SetCell(row, 4, t.tip.english);
        // Brush cells: 8 fixed-step flag, 9 step, 10 step increment. These are written even for
        // the plain tip.
        row->Items(8)->SetAsBool(t.fixedStep);
        SetCell(row, 9, t.step);
        SetCell(row, 10, t.stepAdd);
        if (t.tip.name.isEmpty()) continue; // the plain round tip: no picture
        // The tip picture is stored as a deflated 24-bit BMP.
        const QByteArray tip =
            DeflateZlib(Encode(t.tip.picture.convertToFormat(QImage::Format_RGB888), "BMP"));
        // The preview is a PNG and is not deflated. Without a preview, cell 16 holds 0 and nothing
        // is appended.
        const QByteArray preview =
            t.withPreview ? Encode(MakeBrushPreview(t.tip.picture), "PNG") : QByteArray();
        SetCell(row, 14, t.tip.name);
        SetCell(row, 15, tip.size());
        SetCell(row, 16, preview.size());
        blocks += tip;
        blocks += preview;
    }
    return WriteFile(QDir(folder).filePath(QStringLiteral("Brush.dat")),
                     BuildLibraryBytes(blocks, table.ToString(true)));
}

bool WriteClipartContainer(const QString& folder)
{
    TDataTable entries; // 0 folder, 1 file name, 2 packed size, 3 unpacked size
    QByteArray packed;
    // Deflates each file and records both sizes. Packed data is appended in the same order as the
    // entry rows.
    auto addEntry = [&](const QString& dir, const QString& name, const QByteArray& data) {
        const QByteArray z = DeflateZlib(data);
        entries.AddItem(
            QStringList{dir, name, QString::number(z.size()), QString::number(data.size())});
        packed += z;
    };
    const auto categories = MakeCliparts();
    TDataTable stamp; // the category table: 0 folder number, 1 name
    // The category number c is also the folder name used for that category's pictures below.
    for (std::size_t c = 0; c < categories.size(); ++c) {
        QStringList cells(10);
        cells[0] = QString::number(c);
        cells[1] = categories[c].chinese;
        stamp.AddItem(cells);
    }
    QByteArray stampBytes;
    {
        // The buffer's scope closes it before stampBytes is packed.
        QBuffer buffer(&stampBytes);
        buffer.open(QIODevice::WriteOnly);
        stamp.SaveToStream(stamp.ToString(true), buffer);
    }
    // The category table is the first entry, ahead of the pictures.
    addEntry(QStringLiteral("Media/Cliparts/"), QStringLiteral("IEStamp.db"), stampBytes);
    for (std::size_t c = 0; c < categories.size(); ++c)
        for (const NamedPicture& p : categories[c].pictures)
            addEntry(QStringLiteral("Media/Cliparts/%1/").arg(c), p.name, Encode(p.picture, "PNG"));
    // The entry table is a string envelope (no key); the trailer after its length is
    // LF, DC4 and one spare byte, which places the length 3 bytes before the end.
    const QString sealed = TableCrypto::SealStringEnvelope(
        TableCrypto::ciRijndael, TableCrypto::hiMd5, QString(), entries.ToString(true));
    // The length field counts UTF-8 bytes, not QString characters, so it is taken after
    // conversion.
    const QByteArray text = sealed.toUtf8();
    QByteArray out = packed + text;
    char length[4];
    qToLittleEndian<qint32>(qint32(text.size()), length);
    // The file ends with the packed data, then the text, then its 4-byte little-endian length,
    // then the three trailer bytes. For example, 1000 bytes of text make the file 1007 bytes
    // longer than the packed data.
    out.append(length, 4);
    out.append("\x0A\x14\x00", 3);
    return WriteFile(QDir(folder).filePath(QStringLiteral("Cliparts.dat")), out);
}

} // namespace media
