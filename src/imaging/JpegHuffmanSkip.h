#pragma once
// Huffman decoding for the DC-only JPEG scan: the DC difference of a block is decoded, its
// AC coefficients are only stepped over. Both go through tables indexed by the next bits of
// the stream; longer codes take the canonical (slow) path.
#include "imaging/JpegDcHeader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr unsigned kDcFastBits = 11;
constexpr unsigned kAcFastBits = 12;

// Reads entropy-coded bytes (byte stuffing already removed) most significant bit first.
// The bytes must be followed by at least 16 readable bytes.
//
// After each skip the 64-bit window is loaded afresh at the new bit position (at least 57
// valid bits). The head, the bits used for the next table index, is the previous window
// shifted by the skip instead: it holds the same bits (at least 26 of them after a skip of at
// most 31) without waiting for that load, which thus stays off the chain of lookups.
class TJpegBitReader {
public:
    explicit TJpegBitReader(const std::uint8_t* begin) : FBase(begin)
    {
        FWindow = Load(0);
        FHead = FWindow;
    }
    // At least 26 valid bits: enough for a table index.
    std::uint64_t Head() const { return FHead; }
    // At least 57 valid bits.
    std::uint64_t Window() const { return FWindow; }
    void Skip(unsigned bits)
    {
        FHead = FWindow << bits;
        FPosition += bits;
        FWindow = Load(FPosition);
    }
    // Bits consumed since the start.
    std::size_t Position() const { return FPosition; }

private:
    std::uint64_t Load(std::size_t position) const
    {
        std::uint64_t word;
        std::memcpy(&word, FBase + (position >> 3), 8);
        return __builtin_bswap64(word) << (position & 7);
    }

    const std::uint8_t* FBase;
    std::size_t FPosition = 0;
    std::uint64_t FWindow = 0; // the bits from FPosition on, loaded
    std::uint64_t FHead = 0;   // the same bits, from the previous window
};

// A table as libjpeg checks it: canonical codes that fit their lengths, for DC tables no
// symbol above 15. The slow path decodes any code of up to 16 bits.
class TJpegHuffmanCodes {
public:
    bool Build(const TJpegStoredHuffmanTable& stored, bool dcTable);
    // Length and symbol of the code at the top of `window`; false when no code of up to
    // maxLength bits matches.
    bool Decode(std::uint64_t window, unsigned& length, unsigned& symbol,
                unsigned maxLength = 16) const
    {
        for (unsigned l = 1; l <= maxLength; ++l) {
            const std::int32_t code = std::int32_t(window >> (64 - l));
            if (code <= FMaxCode[l]) {
                length = l;
                symbol = FSymbols[std::size_t(code + FValueOffset[l]) & 0xFF];
                return true;
            }
        }
        return false;
    }
    // Calls visit(code, length, symbol) for every code of up to kDcFastBits bits.
    template <typename Visit> void ForEachShortCode(Visit visit) const
    {
        for (unsigned i = 0; i < FShortCount; ++i)
            visit(FShortCodes[i], FShortLengths[i], FSymbols[i]);
    }

private:
    std::array<std::int32_t, 17> FMaxCode{};     // per length, -1 when none
    std::array<std::int32_t, 17> FValueOffset{}; // symbol index minus code, per length
    std::array<std::uint8_t, 256> FSymbols{};
    std::array<std::uint16_t, 256> FShortCodes{};
    std::array<std::uint8_t, 256> FShortLengths{};
    unsigned FShortCount = 0;
};

// DC differences: a fast entry is code length | category << 5 (0: take the slow path).
class TJpegDcDecoder {
public:
    bool Build(const TJpegStoredHuffmanTable& stored);
    // The next DC difference; false on a code the table does not have.
    [[gnu::always_inline]] bool Decode(TJpegBitReader& r, int& difference) const
    {
        unsigned length, category;
        const unsigned e = FFast[std::size_t(r.Head() >> (64 - kDcFastBits))];
        if (e != 0) {
            length = e & 31;
            category = e >> 5;
        } else if (!FCodes.Decode(r.Window(), length, category)) {
            return false;
        }
        // The category's extra bits follow the code (none for category 0, without a branch).
        const int bits = int(((r.Window() << length) >> 1) >> (63 - category));
        r.Skip(length + category);
        // Values below half the category's range are negative (one's complement form).
        const int all = (1 << category) - 1, half = (1 << category) >> 1;
        difference = bits < half ? bits - all : bits;
        return true;
    }

private:
    TJpegHuffmanCodes FCodes;
    std::array<std::uint16_t, 1u << kDcFastBits> FFast{};
};

// AC coefficients, stepped over. Most AC codes are short, so one entry of the fast table
// covers every whole symbol that fits in the next kAcFastBits bits (the last one's extra bits
// may reach past them), stopping after an end of block. Two 14-bit halves of the same form:
//   bits 0-5   bits to skip
//   bits 6-12  coefficient positions advanced (an end of block counts one)
//   bit 13     ends the block (adds 128 to the position when taken)
// the low half for all those symbols, the high half (bits 14-27) for the first alone.
// Packing can only be trusted while the block has room for them all; near the end of a block
// the first symbol is taken alone. Codes longer than the index advance 127 positions in the
// low half, so they too leave the common path, where kLongCode sends them to the slow path.
class TJpegAcSkipper {
public:
    static constexpr std::uint32_t kLongCode = 127u << 6;

    bool Build(const TJpegStoredHuffmanTable& stored);
    // Steps over coefficients 1..63 of a block; false on a code the table does not have.
    [[gnu::always_inline]] bool SkipBlock(TJpegBitReader& r) const
    {
        unsigned k = 1; // next coefficient position
        do {
            std::uint32_t e = FFast[std::size_t(r.Head() >> (64 - kAcFastBits))];
            if (__builtin_expect(k + ((e >> 6) & 127) > 64, 0)) {
                if (e == kLongCode) {
                    if (!SkipLongCode(r, k)) return false;
                    continue;
                }
                e >>= 14;
            }
            r.Skip(e & 63);
            k += (e >> 6) & 255;
        } while (k < 64);
        return true;
    }

private:
    bool SkipLongCode(TJpegBitReader& r, unsigned& k) const
    {
        unsigned length, symbol;
        if (!FCodes.Decode(r.Window(), length, symbol)) return false;
        const std::uint32_t single = EntryOf(length, symbol);
        r.Skip(single & 63);
        k += (single >> 6) & 255;
        return true;
    }
    // One symbol in the 14-bit form.
    static std::uint32_t EntryOf(unsigned length, unsigned symbol);
    std::uint32_t PackedEntry(unsigned index) const;
    TJpegHuffmanCodes FCodes;
    std::array<std::uint32_t, 1u << kAcFastBits> FFast{};
};
