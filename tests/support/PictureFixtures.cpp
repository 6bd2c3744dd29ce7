/*
 * Builds picture files for the loader's tests, either by hand (BMP, PNG via zlib, an Exif segment)
 * or through libjpeg, libtiff and giflib, then decodes bytes or files through the project's loader
 * and compares bitmaps. BuildBmp and BuildPng take layouts whose pixel bytes are already packed,
 * which PackBmpRow and PackPngRow produce row by row. RunCurrentTestInChild reruns the current
 * test in a new process with extra environment, which PoisonedHeap supplies and InTestChild
 * detects.
 */
#include "support/PictureFixtures.h"

#include "imaging/ImageLoad.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <tiffio.h>
#include <zlib.h>

namespace fixtures {

// Little-endian, low byte first; bits above the low 16 are dropped.
void Put16(QByteArray& b, std::uint32_t v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void Put32(QByteArray& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

namespace {

void Put32BE(QByteArray& b, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.append(char((v >> s) & 0xFF));
}

} // namespace

QByteArray BuildBmp(const BmpLayout& layout)
{
    // A 12-byte header is the core form, with 16-bit width and height and three-byte palette
    // entries. Masks sit inside the header for sizes of 52 and more except 64; otherwise they
    // follow it.
    const bool core = layout.HeaderSize == 12;
    const bool masksInHeader = layout.HeaderSize >= 52 && layout.HeaderSize != 64;
    QByteArray info;
    if (core) {
        Put32(info, 12);
        Put16(info, std::uint32_t(layout.Width));
        Put16(info, std::uint32_t(layout.Height));
        Put16(info, 1);
        Put16(info, std::uint32_t(layout.Bits));
    } else {
        Put32(info, std::uint32_t(layout.HeaderSize));
        Put32(info, std::uint32_t(layout.Width));
        Put32(info, std::uint32_t(layout.TopDown ? -layout.Height : layout.Height));
        Put16(info, 1);
        Put16(info, std::uint32_t(layout.Bits));
        Put32(info, layout.Compression);
        Put32(info, std::uint32_t(layout.Pixels.size()));
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, std::uint32_t(layout.Palette.size()));
        Put32(info, 0);
        if (masksInHeader)
            for (std::uint32_t m : layout.Masks)
                Put32(info, m);
        // The 40 bytes written, plus any masks, are zero-padded or cut to exactly HeaderSize. For
        // example, 108 is padded, 64 is padded with its masks moved after it, and a size under 40
        // is cut short.
        info.resize(std::max<qsizetype>(info.size(), layout.HeaderSize), '\0');
        info.truncate(layout.HeaderSize);
    }
    QByteArray tables;
    if (!masksInHeader)
        for (std::uint32_t m : layout.Masks)
            Put32(tables, m);
    for (TColor32 c : layout.Palette) {
        tables.append(char(BlueComponent(c)));
        tables.append(char(GreenComponent(c)));
        tables.append(char(RedComponent(c)));
        if (!core) tables.append('\0');
    }
    // Pixel data starts after the 14-byte file header, the info header and the tables: a 40-byte
    // header with two palette entries gives 14 + 40 + 8 = 62.
    const std::uint32_t offset = 14 + std::uint32_t(info.size() + tables.size());
    QByteArray b("BM");
    Put32(b, offset + std::uint32_t(layout.Pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    return b + info + tables + layout.Pixels;
}

QByteArray PackBmpRow(const std::vector<std::uint32_t>& values, int bits)
{
    QByteArray row;
    // Below 8 bits, values are packed high bits first and must each fit in `bits`; at 4 bits, {1,
    // 2, 3} gives 0x12, 0x30. Wider values take bits / 8 little-endian bytes. Padding to four
    // bytes then makes that example four bytes long.
    if (bits < 8) {
        const int perByte = 8 / bits;
        row.resize(qsizetype((values.size() + perByte - 1) / perByte), 0);
        for (std::size_t x = 0; x < values.size(); ++x)
            row[qsizetype(x / perByte)] =
                char(row[qsizetype(x / perByte)] | (values[x] << (8 - bits * (x % perByte + 1))));
    } else {
        for (std::uint32_t v : values)
            for (int i = 0; i < bits / 8; ++i)
                row.append(char((v >> (8 * i)) & 0xFF));
    }
    while (row.size() % 4)
        row.append('\0');
    return row;
}

QByteArray PngChunk(const char* type, const QByteArray& data)
{
    QByteArray c;
    // The length counts only the data, while the CRC covers the type and the data.
    Put32BE(c, std::uint32_t(data.size()));
    QByteArray body(type, 4);
    body.append(data);
    c.append(body);
    Put32BE(c, std::uint32_t(
                   crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return c;
}

QByteArray PackPngRow(const std::vector<std::uint32_t>& samples, int depth)
{
    QByteArray row;
    // Packing below 8 bits is the same as in PackBmpRow, but rows are not padded; 16-bit samples
    // are written high byte first.
    if (depth < 8) {
        const int perByte = 8 / depth;
        row.resize(qsizetype((samples.size() + perByte - 1) / perByte), 0);
        for (std::size_t x = 0; x < samples.size(); ++x)
            row[qsizetype(x / perByte)] =
                char(row[qsizetype(x / perByte)] | (samples[x] << (8 - depth * (x % perByte + 1))));
    } else {
        for (std::uint32_t v : samples) {
            if (depth == 16) row.append(char((v >> 8) & 0xFF));
            row.append(char(v & 0xFF));
        }
    }
    return row;
}

QByteArray BuildPng(const PngLayout& layout)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    Put32BE(ihdr, layout.Width);
    Put32BE(ihdr, layout.Height);
    ihdr.append(char(layout.Depth));
    ihdr.append(char(layout.ColourType));
    ihdr.append(2, '\0');
    ihdr.append(char(layout.Interlaced ? 1 : 0));
    png.append(PngChunk("IHDR", ihdr));
    if (!layout.Palette.empty()) {
        QByteArray plte;
        // Palette entries carry only red, green and blue; transparency goes in the tRNS bytes
        // exactly as given.
        for (TColor32 c : layout.Palette) {
            plte.append(char(RedComponent(c)));
            plte.append(char(GreenComponent(c)));
            plte.append(char(BlueComponent(c)));
        }
        png.append(PngChunk("PLTE", plte));
    }
    if (!layout.Trns.isEmpty()) png.append(PngChunk("tRNS", layout.Trns));
    // Filter type 0 before every row (of every pass, when interlaced).
    QByteArray raw;
    // Rows must hold Height rows of equal length: 12 bytes for 4 rows gives 3 bytes a row.
    const qsizetype rowBytes = layout.Height ? layout.Rows.size() / qsizetype(layout.Height) : 0;
    if (layout.Interlaced) {
        // Interlacing copies whole pixels of pixelBytes each, so it needs pixels of at least one
        // byte.
        const qsizetype pixelBytes = layout.Width ? rowBytes / qsizetype(layout.Width) : 0;
        // Each pass is given as x start, y start, x step and y step, for the seven passes of PNG
        // interlacing.
        static const int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto& pass : kPasses) {
            // A pass whose first column lies outside the picture is empty and gets no filter bytes
            // at all.
            if (std::uint32_t(pass[0]) >= layout.Width) continue;
            for (std::uint32_t y = std::uint32_t(pass[1]); y < layout.Height; y += pass[3]) {
                raw.append('\0');
                for (std::uint32_t x = std::uint32_t(pass[0]); x < layout.Width; x += pass[2])
                    raw.append(layout.Rows.mid(qsizetype(y) * rowBytes + qsizetype(x) * pixelBytes,
                                               pixelBytes));
            }
        }
    } else {
        for (std::uint32_t y = 0; y < layout.Height; ++y) {
            raw.append('\0');
            raw.append(layout.Rows.mid(qsizetype(y) * rowBytes, rowBytes));
        }
    }
    // compressBound sizes the buffer for the worst case, and compress2 then shrinks `size` to the
    // bytes used; the whole stream goes in one IDAT chunk.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray z(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size,
              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 9);
    z.resize(qsizetype(size));
    png.append(PngChunk("IDAT", z));
    png.append(PngChunk("IEND", QByteArray()));
    return png;
}

QByteArray BuildJpeg(const TBitmap32& bitmap, JpegKind kind, int quality, int orientation,
                     bool progressive)
{
    JpegEncoding encoding;
    encoding.Kind = kind;
    encoding.Quality = quality;
    encoding.Orientation = orientation;
    encoding.Progressive = progressive;
    return BuildJpeg(bitmap, encoding);
}

QByteArray BuildJpeg(const TBitmap32& bitmap, const JpegEncoding& e)
{
    const JpegKind kind = e.Kind;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer as it writes; at the end it is copied out and released
    // with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(bitmap.Width());
    cinfo.image_height = JDIMENSION(bitmap.Height());
    cinfo.input_components = kind == JpegKind::Grey ? 1 : kind == JpegKind::Cmyk ? 4 : 3;
    cinfo.in_color_space = kind == JpegKind::Grey   ? JCS_GRAYSCALE
                           : kind == JpegKind::Cmyk ? JCS_CMYK
                                                    : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // jpeg_set_defaults would store RGB input as YCbCr, so the Rgb kind asks for RGB components
    // instead.
    if (kind == JpegKind::Rgb) jpeg_set_colorspace(&cinfo, JCS_RGB);
    jpeg_set_quality(&cinfo, e.Quality, TRUE);
    // Luma sampling factors change only when positive; the restart interval, counted in MCUs, is
    // always set, and 0 means none.
    if (e.LumaH > 0) cinfo.comp_info[0].h_samp_factor = e.LumaH;
    if (e.LumaV > 0) cinfo.comp_info[0].v_samp_factor = e.LumaV;
    cinfo.restart_interval = unsigned(e.RestartMcus);
    cinfo.optimize_coding = e.OptimiseTables;
    if (e.LongEndOfBlock) {
        // The standard tables with the end of block swapped with the last 16-bit symbol.
        for (JHUFF_TBL* table : {cinfo.ac_huff_tbl_ptrs[0], cinfo.ac_huff_tbl_ptrs[1]}) {
            // The code count is the sum of bits[1..16]; symbols are ordered by code length, so the
            // last slot carries the longest code.
            int count = 0;
            for (int l = 1; l <= 16; ++l)
                count += table->bits[l];
            std::swap(*std::find(table->huffval, table->huffval + count, 0x00),
                      table->huffval[count - 1]);
        }
    }
    cinfo.arith_code = e.Arithmetic;
    // scan_info only points at these arrays, so scans and script live at function scope until
    // compression ends.
    jpeg_scan_info scans[3];
    if (e.ScanPerComponent) {
        for (int i = 0; i < 3; ++i)
            scans[i] = {1, {i, 0, 0, 0}, 0, 63, 0, 0};
        cinfo.scan_info = scans;
        cinfo.num_scans = 3;
    }
    // Later scan choices replace earlier ones: Progressive replaces the per-component script, and
    // ScanBands replaces both.
    if (e.Progressive) jpeg_simple_progression(&cinfo);
    // The script opens with the DC of all three components at point transform 1 and ends, below,
    // with the DC refinement to bit 0. In between, each component's AC range is split into bands,
    // each coded first at ScanTopBit and refined one bit at a time. ScanBands 2 gives bands 1 to
    // 31 and 32 to 63; with ScanTopBit 1 that makes 1 + 3 × 2 × 2 + 1 = 14 scans.
    std::vector<jpeg_scan_info> script{{3, {0, 1, 2, 0}, 0, 0, 0, 1}};
    if (e.ScanBands > 0) {
        for (int c = 0; c < 3; ++c)
            for (int band = 0; band < e.ScanBands; ++band) {
                const int first = 1 + band * 63 / e.ScanBands, last = (band + 1) * 63 / e.ScanBands;
                script.push_back({1, {c, 0, 0, 0}, first, last, 0, e.ScanTopBit});
                for (int bit = e.ScanTopBit - 1; bit >= 0; --bit)
                    script.push_back({1, {c, 0, 0, 0}, first, last, bit + 1, bit});
            }
        script.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
        cinfo.scan_info = script.data();
        cinfo.num_scans = int(script.size());
    }
    // jpeg_write_marker must come after jpeg_start_compress and before the first scanline.
    jpeg_start_compress(&cinfo, TRUE);
    if (e.Orientation > 0) {
        // "Exif\0\0", little-endian TIFF header, IFD0 with one entry: orientation (SHORT).
        QByteArray exif("Exif\0\0II*\0", 10);
        Put32(exif, 8);
        Put16(exif, 1);
        Put16(exif, 0x0112);
        Put16(exif, 3);
        Put32(exif, 1);
        // The SHORT value fills the first two of the entry's four value bytes; the zero word pads
        // it, and the final zero says no IFD follows.
        Put16(exif, std::uint32_t(e.Orientation));
        Put16(exif, 0);
        Put32(exif, 0);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.constData()),
                          unsigned(exif.size()));
    }
    std::vector<JSAMPLE> row(std::size_t(bitmap.Width()) * 4);
    while (cinfo.next_scanline < cinfo.image_height) {
        const TColor32* src = bitmap.ScanLine(int(cinfo.next_scanline));
        for (int x = 0; x < bitmap.Width(); ++x) {
            const unsigned r = RedComponent(src[x]), g = GreenComponent(src[x]),
                           b = BlueComponent(src[x]);
            if (kind == JpegKind::Grey) {
                // Integer luma with rounding: white gives (255 × 1000 + 500) / 1000 = 255.
                row[std::size_t(x)] = JSAMPLE((r * 299 + g * 587 + b * 114 + 500) / 1000);
            } else if (kind == JpegKind::Cmyk) {
                // Inverted CMYK with no black ink: stored value = 255 - ink = the RGB value.
                row[std::size_t(x) * 4 + 0] = JSAMPLE(r);
                row[std::size_t(x) * 4 + 1] = JSAMPLE(g);
                row[std::size_t(x) * 4 + 2] = JSAMPLE(b);
                row[std::size_t(x) * 4 + 3] = 255;
            } else {
                row[std::size_t(x) * 3 + 0] = JSAMPLE(r);
                row[std::size_t(x) * 3 + 1] = JSAMPLE(g);
                row[std::size_t(x) * 3 + 2] = JSAMPLE(b);
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

QByteArray WithScanRepeated(const QByteArray& jpeg, int scan, int times)
{
    // A scan runs from its SOS marker to the next marker that is neither a stuffed 0xFF00
    // nor a restart marker.
    qsizetype start = -1;
    // `scan` counts from 1: the first search starts at offset 0, and each later one starts just
    // past the previous marker.
    for (int found = 0; found < scan; ++found)
        start = jpeg.indexOf(QByteArray("\xFF\xDA", 2), start + 1);
    qsizetype end = start + 2;
    while (end + 1 < jpeg.size()) {
        const auto next = std::uint8_t(jpeg[end + 1]);
        if (std::uint8_t(jpeg[end]) == 0xFF && next != 0 && (next < 0xD0 || next > 0xD7)) break;
        ++end;
    }
    const QByteArray one = jpeg.mid(start, end - start);
    // The scan stays once in place and is appended `times` more, so times 2 leaves three copies in
    // a row before the rest of the file.
    QByteArray out = jpeg.left(end);
    for (int i = 0; i < times; ++i)
        out += one;
    return out + jpeg.mid(end);
}

QByteArray BuildTiff(const TiffLayout& l)
{
    // libtiff writes to a file, so the picture goes through a temporary directory that is removed
    // on return, after the bytes are read back.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("t.tif")).toLocal8Bit();
    TIFF* tif = TIFFOpen(path.constData(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, std::uint32_t(l.Width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, std::uint32_t(l.Height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, std::uint16_t(l.Bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, std::uint16_t(l.Samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, std::uint16_t(l.Photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // Orientation is tagged only when it is not 1, the TIFF default.
    if (l.Orientation != 1) TIFFSetField(tif, TIFFTAG_ORIENTATION, std::uint16_t(l.Orientation));
    if (l.ExtraAlpha > 0) {
        const std::uint16_t kind = std::uint16_t(l.ExtraAlpha);
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    if (!l.Palette.empty()) {
        std::vector<std::uint16_t> p = l.Palette;
        // The palette holds all red entries, then all green, then all blue, n of each.
        const std::size_t n = p.size() / 3;
        TIFFSetField(tif, TIFFTAG_COLORMAP, p.data(), p.data() + n, p.data() + 2 * n);
    }
    // Each row starts on a byte boundary: width 3 with one 1-bit sample gives 3 bits, rounded up
    // to 1 byte.
    const std::size_t rowBits = std::size_t(l.Width) * std::size_t(l.Samples * l.Bits);
    const std::size_t rowBytes = (rowBits + 7) / 8;
    std::vector<std::uint8_t> rows(rowBytes * std::size_t(l.Height));
    for (std::size_t i = 0; i < l.Values.size(); ++i) {
        const std::size_t perRow = std::size_t(l.Width) * std::size_t(l.Samples);
        const std::size_t row = i / perRow, at = i % perRow;
        std::uint8_t* r = rows.data() + row * rowBytes;
        if (l.Bits == 16) {
            // 16-bit values are copied in the host's byte order; smaller values are packed high
            // bit first and may cross byte boundaries.
            std::memcpy(r + at * 2, &l.Values[i], 2);
        } else {
            const std::size_t bit = at * std::size_t(l.Bits);
            for (int b = 0; b < l.Bits; ++b)
                if (l.Values[i] >> (l.Bits - 1 - b) & 1)
                    r[(bit + b) / 8] |= 0x80 >> ((bit + b) % 8);
        }
    }
    if (l.Tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16u);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16u);
        // Tiles are 16 by 16 and are copied pixel by pixel, so tiled layouts need pixels of whole
        // bytes; the parts of edge tiles past the picture stay zero.
        const std::size_t pixelBytes = std::size_t(l.Samples * l.Bits / 8);
        std::vector<std::uint8_t> tile(16 * 16 * pixelBytes);
        for (int ty = 0; ty < l.Height; ty += 16)
            for (int tx = 0; tx < l.Width; tx += 16) {
                std::fill(tile.begin(), tile.end(), 0);
                for (int y = ty; y < std::min(ty + 16, l.Height); ++y)
                    for (int x = tx; x < std::min(tx + 16, l.Width); ++x)
                        std::memcpy(tile.data() + (std::size_t(y - ty) * 16 + std::size_t(x - tx)) *
                                                      pixelBytes,
                                    rows.data() + std::size_t(y) * rowBytes +
                                        std::size_t(x) * pixelBytes,
                                    pixelBytes);
                TIFFWriteTile(tif, tile.data(), std::uint32_t(tx), std::uint32_t(ty), 0, 0);
            }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1u);
        for (int y = 0; y < l.Height; ++y)
            TIFFWriteScanline(tif, rows.data() + std::size_t(y) * rowBytes, std::uint32_t(y), 0);
    }
    TIFFClose(tif);
    QFile file(QString::fromLocal8Bit(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

namespace {
// giflib output callback: it appends to the QByteArray passed as user data and reports every byte
// as written.
int AppendToByteArray(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}
} // namespace

QByteArray BuildGif(const std::vector<TBitmap32>& frames, int transparentIndexOfFirst)
{
    QByteArray out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, AppendToByteArray, &err);
    EGifSetGifVersion(gif, true);
    // The screen takes the first frame's size, so `frames` must not be empty; no global colour
    // table is written.
    EGifPutScreenDesc(gif, frames[0].Width(), frames[0].Height(), 8, 0, nullptr);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const TBitmap32& frame = frames[f];
        std::vector<GifColorType> colours;
        std::vector<GifPixelType> indices;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x) {
                const TColor32 c = frame.Pixel(x, y);
                GifColorType gc{RedComponent(c), GreenComponent(c), BlueComponent(c)};
                std::size_t i = 0;
                // Each frame gets its own palette of distinct colours in order of first
                // appearance, found by linear search. Alpha is ignored, and a frame must have at
                // most 256 colours.
                while (i < colours.size() &&
                       (colours[i].Red != gc.Red || colours[i].Green != gc.Green ||
                        colours[i].Blue != gc.Blue))
                    ++i;
                if (i == colours.size()) colours.push_back(gc);
                indices.push_back(GifPixelType(i));
            }
        colours.resize(256, GifColorType{0, 0, 0});
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        // The transparent index applies only when not negative, and only to the first frame,
        // through an extension written before its image descriptor.
        if (f == 0 && transparentIndexOfFirst >= 0) {
            GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, transparentIndexOfFirst};
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        }
        EGifPutImageDesc(gif, 0, 0, frame.Width(), frame.Height(), false, map);
        for (int y = 0; y < frame.Height(); ++y)
            EGifPutLine(gif, indices.data() + std::size_t(y) * std::size_t(frame.Width()),
                        frame.Width());
        GifFreeMapObject(map);
    }
    EGifCloseFile(gif, &err);
    return out;
}

TBitmap32 Pattern(int width, int height, bool withAlpha)
{
    // Colours follow from the coordinates alone: pixel (1, 2) gets red 59, green 113, blue 80, and
    // alpha 33 when withAlpha is set.
    TBitmap32 b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, y,
                       Color32(unsigned(x * 37 + y * 11), unsigned(y * 53 + 7),
                               unsigned(x * 19 + y * 29 + 3),
                               withAlpha ? unsigned((x * 7 + y * 13) & 0xFF) : 255u));
    return b;
}

TBitmap32 PhotoLike(int width, int height, unsigned seed)
{
    TBitmap32 b(width, height);
    // Red, green and blue gradients run horizontally, vertically and diagonally, with noise of up
    // to 6 either way, clamped to 0..255. The seed fixes the noise, and std::max(1, ...) keeps
    // one-pixel sizes from dividing by zero.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (int y = 0; y < height; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const int r = 40 + 180 * x / std::max(1, width - 1) + noise(rng);
            const int g = 60 + 150 * y / std::max(1, height - 1) + noise(rng);
            const int bl = 200 - 120 * (x + y) / std::max(1, width + height - 2) + noise(rng);
            row[x] = Color32(unsigned(std::clamp(r, 0, 255)), unsigned(std::clamp(g, 0, 255)),
                             unsigned(std::clamp(bl, 0, 255)));
        }
    }
    return b;
}

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // The path is returned even when the file cannot be opened.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

Loaded LoadBytes(const QByteArray& bytes)
{
    Loaded l;
    l.Bitmap = LoadImageFromData(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 std::size_t(bytes.size()), l.Transparent, l.BitDepth);
    return l;
}

Loaded LoadFile(const QString& path)
{
    Loaded l;
    l.Bitmap = LoadImageToBitmap32(path, l.Transparent, l.BitDepth);
    return l;
}

double MeanChannelDifference(const TBitmap32& a, const TBitmap32& b, bool withAlpha)
{
    const int channels = withAlpha ? 4 : 3;
    double sum = 0;
    // b is read at a's coordinates, so it must be at least as large. With 2x1 pictures differing
    // by 10 in one channel and no alpha, the result is 10 / (3 × 2) ≈ 1.67.
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            for (int s = 0; s < 8 * channels; s += 8)
                sum +=
                    std::abs(int((a.Pixel(x, y) >> s) & 0xFF) - int((b.Pixel(x, y) >> s) & 0xFF));
    return sum / (double(channels) * a.Width() * a.Height());
}

std::string RunCurrentTestInChild(const std::vector<std::string>& environment)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The child runs only this test, selected by a gtest filter of suite and name.
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    char self[4096];
    // The child is this same executable, found through /proc/self/exe; if that fails, an empty
    // string comes back and no child runs.
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return {};
    self[length] = 0;
    // Everything the child needs is prepared before the fork: after it, only exec.
    std::vector<std::string> strings = environment;
    // The given entries come first, then the child marker, then each inherited entry whose name
    // the given ones do not set.
    strings.push_back("PE_TEST_CHILD=1");
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced =
            std::any_of(environment.begin(), environment.end(), [&](const std::string& v) {
                return v.compare(0, name.size() + 1, name + "=") == 0;
            });
        if (!replaced) strings.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : strings)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};

    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        // The child's standard output goes into the pipe; if execve fails, the child exits with
        // 127.
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        execve(self, argv, envp.data());
        _exit(127);
    }
    // Closing the parent's write end lets read see end of file once the child exits, and reading
    // before waiting keeps the child from blocking on a full pipe.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A non-zero or abnormal exit of the child fails the current test; its standard output is
    // returned either way.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    return out;
}

bool InTestChild() { return std::getenv("PE_TEST_CHILD") != nullptr; }

// Returns environment entries for RunCurrentTestInChild that make new heap memory hold `byte`;
// under glibc, byte 0xAB becomes MALLOC_PERTURB_=84, that is 0x54.
std::vector<std::string> PoisonedHeap(unsigned char byte)
{
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer's allocator fills allocations itself; the options it already has
    // are kept.
    const char* options = std::getenv("ASAN_OPTIONS");
    // max_malloc_fill_size is raised so every byte of large allocations is filled too.
    return {std::string("ASAN_OPTIONS=") + (options ? std::string(options) + ":" : "") +
            "malloc_fill_byte=" + std::to_string(byte) + ":max_malloc_fill_size=2147483647"};
#else
    // glibc fills allocations with the complement of MALLOC_PERTURB_.
    return {"MALLOC_PERTURB_=" + std::to_string(byte ^ 0xFF)};
#endif
}

} // namespace fixtures
