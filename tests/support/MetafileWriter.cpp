/*
 * Writes WMF and EMF metafiles into byte arrays record by record. Words, Ints and Floats build
 * every little-endian parameter block, and the DIB helpers produce the header and rows that a
 * bitmap record carries. Each writer appends to FRecords through Add, which prefixes the record
 * size; Pen, Brush, Poly and the like only lay out parameters. Header, Placeable and Build read
 * FRecords to compute sizes, so they come after the last record.
 */
#include "support/MetafileWriter.h"

#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fixtures {

QByteArray Words(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        Put16(b, std::uint32_t(v));
    return b;
}

// The 64-bit argument lets unsigned 32-bit constants be passed; only the low 32 bits are written,
// so negative values wrap.
QByteArray Ints(std::initializer_list<std::int64_t> values)
{
    QByteArray b;
    for (std::int64_t v : values)
        Put32(b, std::uint32_t(v));
    return b;
}

QByteArray Floats(std::initializer_list<float> values)
{
    QByteArray b;
    for (float v : values) {
        std::uint32_t bits = 0;
        // The float's bit pattern is copied into an integer so Put32 writes its IEEE bytes
        // little-endian.
        std::memcpy(&bits, &v, 4);
        Put32(b, bits);
    }
    return b;
}

QByteArray DibHeader(const TBitmap32& picture, int bits)
{
    // Header fields total 40 bytes (three ints, two words, six ints); the colours-used field is 2
    // only for 1-bit pictures, whose two-entry table follows.
    QByteArray h = Ints({40, picture.Width(), picture.Height()});
    h += Words({1, bits});
    h += Ints({0, 0, 0, 0, bits == 1 ? 2 : 0, 0});
    if (bits == 1) h += Ints({0x000000, 0xFFFFFF});
    return h;
}

QByteArray DibBits(const TBitmap32& picture, int bits)
{
    QByteArray rows;
    // Rows go bottom-up. 1-bit rows set the high bit first, and other rows store blue, green, red
    // (plus alpha at 32 bits). Each row is padded to four bytes: 3 pixels at 24 bits are 9 bytes,
    // padded to 12.
    for (int y = picture.Height() - 1; y >= 0; --y) {
        QByteArray row;
        if (bits == 1) {
            row.fill('\0', (picture.Width() + 7) / 8);
            for (int x = 0; x < picture.Width(); ++x)
                if (RedComponent(picture.Pixel(x, y)) > 127)
                    row[x / 8] = char(row[x / 8] | 0x80 >> (x % 8));
        }
        for (int x = 0; bits != 1 && x < picture.Width(); ++x) {
            const TColor32 c = picture.Pixel(x, y);
            row.append(char(BlueComponent(c)));
            row.append(char(GreenComponent(c)));
            row.append(char(RedComponent(c)));
            if (bits == 32) row.append(char(AlphaComponent(c)));
        }
        while (row.size() % 4 != 0)
            row.append('\0');
        rows += row;
    }
    return rows;
}

WmfWriter& WmfWriter::Add(int function, const QByteArray& params)
{
    // The record size in words is three (the 32-bit size and the function word) plus the
    // parameters rounded up. For example, 5 parameter bytes give 3 + 3 = 6, and a zero pad byte
    // keeps the record word-aligned.
    Put32(FRecords, std::uint32_t(3 + (params.size() + 1) / 2));
    Put16(FRecords, std::uint32_t(function));
    FRecords += params;
    if (params.size() % 2 != 0) FRecords.append('\0');
    return *this;
}

WmfWriter& WmfWriter::Add(int function, std::initializer_list<int> words)
{
    return Add(function, Words(words));
}

WmfWriter& WmfWriter::Pen(int style, int width, std::uint32_t colour)
{
    return Add(0x02FA, Words({style, width, 0}) + Ints({colour}));
}

WmfWriter& WmfWriter::Brush(int style, std::uint32_t colour, int hatch)
{
    return Add(0x02FC, Words({style}) + Ints({colour}) + Words({hatch}));
}

WmfWriter& WmfWriter::Window(int x, int y, int w, int h)
{
    // Parameters are stored y before x and height before width, the reverse of the argument order.
    Add(0x020B, {y, x});
    return Add(0x020C, {h, w});
}

WmfWriter& WmfWriter::Box(int function, int l, int t, int r, int b)
{
    return Add(function, {b, r, t, l});
}

WmfWriter& WmfWriter::Poly(int function, std::initializer_list<int> xy)
{
    return Add(function, Words({int(xy.size() / 2)}) + Words(xy));
}

QByteArray WmfWriter::Header() const
{
    // Type 1, nine header words, version 3, size in words, objects, largest record, 0.
    const QByteArray end = Words({3, 0, 0});
    QByteArray h = Words({1, 9, 0x0300});
    // File size in words covers the 18-byte header, the records and the 6-byte closing record; the
    // object count and largest-record fields are fixed values.
    Put32(h, std::uint32_t((18 + FRecords.size() + end.size()) / 2));
    Put16(h, 16);
    Put32(h, 64);
    Put16(h, 0);
    return h + FRecords + end;
}

QByteArray WmfWriter::Placeable(QRect bounds, int inch) const
{
    QByteArray p = Ints({std::int64_t(0x9AC6CDD7)});
    // Right and bottom are left + width and top + height, so QRect(0, 0, 100, 50) stores 100 and
    // 50 rather than QRect's inclusive 99 and 49.
    p += Words({0, bounds.left(), bounds.top(), bounds.left() + bounds.width(),
                bounds.top() + bounds.height(), inch});
    p += Ints({0});
    std::uint16_t checksum = 0;
    for (int i = 0; i < 20; i += 2)
        checksum ^= std::uint16_t(std::uint8_t(p[i]) | std::uint8_t(p[i + 1]) << 8);
    Put16(p, checksum);
    return p + Header();
}

QByteArray WmfWriter::Plain() const { return Header(); }

EmfWriter& EmfWriter::Add(std::uint32_t type, const QByteArray& params)
{
    Put32(FRecords, type);
    Put32(FRecords, std::uint32_t(8 + params.size()));
    FRecords += params;
    return *this;
}

EmfWriter& EmfWriter::Pen(int slot, int style, int width, std::uint32_t colour)
{
    return Add(38, {slot, style, width, 0, colour});
}

EmfWriter& EmfWriter::Brush(int slot, int style, std::uint32_t colour, int hatch)
{
    return Add(39, {slot, style, colour, hatch});
}

EmfWriter& EmfWriter::Poly(std::uint32_t type, std::initializer_list<int> xy)
{
    const bool wide = type < 85 || type == 56;
    QByteArray p = Ints({0, 0, 0, 0, std::int64_t(xy.size() / 2)});
    for (int v : xy)
        p += wide ? Ints({v}) : Words({v});
    return Add(type, p);
}

QByteArray EmfWriter::Build(QRect bounds, QRect frame, QSize devicePixels,
                            QSize deviceMillimetres) const
{
    QByteArray h = Ints({bounds.left(), bounds.top(), bounds.right(), bounds.bottom(), frame.left(),
                         frame.top(), frame.right(), frame.bottom(), 0x464D4520, 0x10000});
    // The whole file size is the header record's 8-byte type and size, its 80 bytes of fields, the
    // records, and the 20-byte end-of-file record appended below.
    const std::int64_t total = 8 + 80 + FRecords.size() + 20;
    h += Ints({total, 0});
    h += Words({16, 0});
    h += Ints({0, 0, 0, devicePixels.width(), devicePixels.height(), deviceMillimetres.width(),
               deviceMillimetres.height()});
    QByteArray file = Ints({1, 8 + h.size()}) + h + FRecords;
    file += Ints({14, 20, 0, 0, 20});
    return file;
}

QByteArray EmfWriter::Build(int width, int height) const
{
    // 1000 pixels over 254 mm: 100 pixels per inch, 0.254 mm (25.4 hundredths) per pixel.
    return Build(QRect(0, 0, width, height),
                 QRect(0, 0, int(width * 25.4 + 0.5), int(height * 25.4 + 0.5)));
}

void ExpectPixels(const TBitmap32& picture, const std::vector<Probe>& probes, int tolerance)
{
    for (const Probe& p : probes) {
        // An out-of-range probe fails through ASSERT, which returns at once and leaves later
        // probes unchecked.
        ASSERT_TRUE(p.X >= 0 && p.Y >= 0 && p.X < picture.Width() && p.Y < picture.Height())
            << p.X << "," << p.Y << " outside " << picture.Width() << "x" << picture.Height();
        const TColor32 got = picture.Pixel(p.X, p.Y);
        EXPECT_LE(MaxChannelDifference(got, p.Colour), tolerance)
            << "at " << p.X << "," << p.Y << std::hex << ": 0x" << got << ", expected 0x"
            << p.Colour;
    }
}

} // namespace fixtures
