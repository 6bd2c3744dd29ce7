/*
 * Builds the tables behind the DC-only Huffman decoding. TJpegHuffmanCodes turns a stored table's
 * per-length counts into canonical codes, keeping the largest code and a symbol offset per length,
 * plus the codes short enough for the DC fast table. TJpegDcDecoder spreads each short code over
 * every fast index that begins with it. TJpegAcSkipper fills each fast entry by decoding the index
 * with the slow path. Each Build returns false on a table libjpeg would reject.
 */
#include "imaging/JpegHuffmanSkip.h"

bool TJpegHuffmanCodes::Build(const TJpegStoredHuffmanTable& stored, bool dcTable)
{
    // Canonical codes: consecutive values within a length, doubled when the length grows.
    std::array<std::uint8_t, 257> lengths{};
    unsigned count = 0;
    for (unsigned l = 1; l <= 16; ++l) {
        const unsigned n = stored.Counts[l - 1];
        // More than 256 symbols would overrun the codes and symbol arrays.
        if (count + n > 256) return false;
        for (unsigned i = 0; i < n; ++i)
            lengths[count++] = std::uint8_t(l);
    }
    std::array<std::uint32_t, 256> codes{};
    std::uint32_t code = 0;
    unsigned length = count > 0 ? lengths[0] : 0;
    for (unsigned p = 0; p < count;) {
        while (p < count && lengths[p] == length)
            codes[p++] = code++;
        // Codes must fit their length, and the all-ones code is not allowed (as libjpeg checks).
        if (code >= (std::uint32_t(1) << length)) return false;
        code <<= 1;
        ++length;
    }
    FShortCount = 0;
    for (unsigned p = 0, l = 1; l <= 16; ++l) {
        const unsigned n = stored.Counts[l - 1];
        if (n == 0) {
            FMaxCode[l] = -1;
            continue;
        }
        // Symbol index is code plus this offset: for lengths 2, 2, 3 (codes 0, 1, 4), length 3
        // gets 2 - 4 = -2, so code 4 maps to symbol 2.
        FValueOffset[l] = std::int32_t(p) - std::int32_t(codes[p]);
        FMaxCode[l] = std::int32_t(codes[p + n - 1]);
        p += n;
    }
    for (unsigned p = 0; p < count; ++p) {
        FSymbols[p] = stored.Symbols[p];
        if (dcTable && stored.Symbols[p] > 15) return false;
        // Lengths never decrease, so the short codes form a prefix and FShortCodes[i] lines up
        // with FSymbols[i].
        if (lengths[p] <= kDcFastBits) {
            FShortCodes[FShortCount] = std::uint16_t(codes[p]);
            FShortLengths[FShortCount] = lengths[p];
            ++FShortCount;
        }
    }
    return true;
}

bool TJpegDcDecoder::Build(const TJpegStoredHuffmanTable& stored)
{
    if (!FCodes.Build(stored, true)) return false;
    FFast.fill(0);
    FCodes.ForEachShortCode([&](unsigned code, unsigned length, unsigned symbol) {
        // A 3-bit code 101 fills entries 1280..1535, whatever its 8 following bits. No filled
        // entry is 0, since every length is at least 1.
        const unsigned first = code << (kDcFastBits - length);
        const unsigned span = 1u << (kDcFastBits - length);
        for (unsigned i = 0; i < span; ++i)
            FFast[first + i] = std::uint16_t(length | symbol << 5);
    });
    return true;
}

constexpr std::uint32_t kEndOfBlock = 1u << 13;

// Symbol = run << 4 | size. A size of 0 ends the block, except run 15: sixteen zeros.
std::uint32_t TJpegAcSkipper::EntryOf(unsigned length, unsigned symbol)
{
    const unsigned run = symbol >> 4, size = symbol & 15;
    const bool endOfBlock = size == 0 && run != 15;
    // Example: symbol 0x23 of length 5 skips 5 + 3 bits and advances 3 positions.
    const unsigned advance = endOfBlock ? 1 : size != 0 ? run + 1 : 16;
    return (length + size) | advance << 6 | (endOfBlock ? kEndOfBlock : 0);
}

// The symbols that start within the kAcFastBits bits of `index`, decoded one after another.
std::uint32_t TJpegAcSkipper::PackedEntry(unsigned index) const
{
    const std::uint64_t window = std::uint64_t(index) << (64 - kAcFastBits);
    std::uint32_t first = 0;
    unsigned used = 0, advance = 0;
    bool endOfBlock = false;
    while (used < kAcFastBits) {
        unsigned length, symbol;
        // The limit keeps each symbol's code inside the index; its extra bits may run past it.
        if (!FCodes.Decode(window << used, length, symbol, kAcFastBits - used)) break;
        const std::uint32_t single = EntryOf(length, symbol);
        if (first == 0) first = single;
        const unsigned step = (single >> 6) & 63;
        if (advance + step > 63) break; // could never be taken whole: k starts at 1
        used += single & 63;
        advance += step;
        if ((single & kEndOfBlock) != 0) {
            endOfBlock = true;
            break;
        }
    }
    // Not even one code fits the index: SkipBlock takes the slow path.
    if (first == 0) return kLongCode;
    return used | advance << 6 | (endOfBlock ? kEndOfBlock : 0) | first << 14;
}

bool TJpegAcSkipper::Build(const TJpegStoredHuffmanTable& stored)
{
    if (!FCodes.Build(stored, false)) return false;
    for (unsigned i = 0; i < FFast.size(); ++i)
        FFast[i] = PackedEntry(i);
    return true;
}
