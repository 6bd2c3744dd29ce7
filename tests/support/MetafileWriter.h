#pragma once
// Metafiles made record by record for the player's tests: WMF (plain or with the placeable
// header) and EMF, plus the small device-independent bitmaps their records carry.
#include "kit/Bitmap32.h"

#include <QByteArray>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace fixtures {

// Little-endian parameter blocks: 16-bit words, 32-bit integers, or IEEE singles.
QByteArray Words(std::initializer_list<int> values);
QByteArray Ints(std::initializer_list<std::int64_t> values);
QByteArray Floats(std::initializer_list<float> values);
// A COLORREF (0x00BBGGRR) from red, green and blue.
constexpr std::uint32_t Ref(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

// A bitmap header (40 bytes) and its bottom-up rows of 24 or 32 bits, or of 1 bit with a
// two-colour table (black, white: pixels whose red is above 127 are white).
QByteArray DibHeader(const TBitmap32& picture, int bits);
QByteArray DibBits(const TBitmap32& picture, int bits);

class WmfWriter {
public:
    // A record of 16-bit parameters, given in the order they are stored.
    WmfWriter& Add(int function, std::initializer_list<int> words);
    WmfWriter& Add(int function, const QByteArray& params);
    // Pen (style, width, colour), brush (style, colour, hatch), selection and deletion.
    WmfWriter& Pen(int style, int width, std::uint32_t colour);
    WmfWriter& Brush(int style, std::uint32_t colour, int hatch = 0);
    WmfWriter& Select(int index) { return Add(0x012D, {index}); }
    WmfWriter& Delete(int index) { return Add(0x01F0, {index}); }
    WmfWriter& Window(int x, int y, int w, int h);
    // Rectangle, ellipse: left, top, right, bottom (stored the other way round).
    WmfWriter& Box(int function, int l, int t, int r, int b);
    WmfWriter& Poly(int function, std::initializer_list<int> xy);

    // The records after a placeable header (bounds in logical units, `inch` units per inch).
    QByteArray Placeable(QRect bounds, int inch) const;
    QByteArray Plain() const;
    // Records only (no header, no end-of-file record).
    const QByteArray& Records() const { return FRecords; }

private:
    QByteArray Header() const;
    QByteArray FRecords;
};

class EmfWriter {
public:
    EmfWriter& Add(std::uint32_t type, const QByteArray& params);
    EmfWriter& Add(std::uint32_t type, std::initializer_list<std::int64_t> ints)
    {
        return Add(type, Ints(ints));
    }
    // Pen (slot, style, width, colour), brush (slot, style, colour, hatch).
    EmfWriter& Pen(int slot, int style, int width, std::uint32_t colour);
    EmfWriter& Brush(int slot, int style, std::uint32_t colour, int hatch = 0);
    EmfWriter& Select(std::uint32_t slot) { return Add(37, {slot}); }
    // Points with the bounds rectangle (left empty) in front: 16-bit or 32-bit forms.
    EmfWriter& Poly(std::uint32_t type, std::initializer_list<int> xy);

    // The file: header record (bounds in device pixels, frame in hundredths of a millimetre,
    // the reference device in pixels and millimetres), records, end-of-file record.
    QByteArray Build(QRect bounds, QRect frame, QSize devicePixels = QSize(1000, 1000),
                     QSize deviceMillimetres = QSize(254, 254)) const;
    // A picture of width x height pixels at 100 pixels per inch, frame and bounds to match.
    QByteArray Build(int width, int height) const;

private:
    QByteArray FRecords;
};

// A pixel a test looks at, and the colour it must have there.
struct Probe {
    int X, Y;
    TColor32 Colour;
};
// Checks every probe within `tolerance` per channel, alpha included; failures name the probe.
void ExpectPixels(const TBitmap32& picture, const std::vector<Probe>& probes, int tolerance = 8);

} // namespace fixtures
