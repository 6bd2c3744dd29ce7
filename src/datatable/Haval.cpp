/*
 * Computes 256-bit HAVAL digests with 3, 4 or 5 passes. Update copies input into a 128-byte buffer
 * and runs CompressBlock on each full block. Final builds the padding and trailer and feeds them
 * through Update, so the last blocks are compressed the same way. It then reads the eight state
 * words out and calls Reset, so the same object can hash a new message. The pass count fixed at
 * construction sets how many passes each block gets and, through PassFunction, which permuted
 * Boolean function each pass uses.
 */
#include "datatable/Haval.h"

#include <algorithm>
#include <stdexcept>

namespace {

using Word = std::uint32_t;

// Callers only use shifts of 7 and 11, so the 32 - n shift never reaches 32, where the behaviour
// would be undefined.
constexpr Word RotateRight(Word x, int n) { return (x >> n) | (x << (32 - n)); }

// The five Boolean functions of the algorithm, in the factored forms of the authors'
// reference code (each equals the published algebraic normal form).
constexpr Word F1(Word x6, Word x5, Word x4, Word x3, Word x2, Word x1, Word x0)
{
    return (x1 & (x0 ^ x4)) ^ (x2 & x5) ^ (x3 & x6) ^ x0;
}
constexpr Word F2(Word x6, Word x5, Word x4, Word x3, Word x2, Word x1, Word x0)
{
    return (x2 & ((x1 & ~x3) ^ (x4 & x5) ^ x6 ^ x0)) ^ (x4 & (x1 ^ x5)) ^ (x3 & x5) ^ x0;
}
constexpr Word F3(Word x6, Word x5, Word x4, Word x3, Word x2, Word x1, Word x0)
{
    return (x3 & ((x1 & x2) ^ x6 ^ x0)) ^ (x1 & x4) ^ (x2 & x5) ^ x0;
}
constexpr Word F4(Word x6, Word x5, Word x4, Word x3, Word x2, Word x1, Word x0)
{
    return (x4 & ((x5 & ~x2) ^ (x3 & ~x6) ^ x1 ^ x6 ^ x0)) ^ (x3 & ((x1 & x2) ^ x5 ^ x6)) ^
           (x2 & x6) ^ x0;
}
constexpr Word F5(Word x6, Word x5, Word x4, Word x3, Word x2, Word x1, Word x0)
{
    return (x0 & ((x1 & x2 & x3) ^ ~x5)) ^ (x1 & x4) ^ (x2 & x5) ^ (x3 & x6);
}

// Function of pass `pass` (0-based) for a hash of `passes` passes, with the input
// permutation that the algorithm assigns to that pair. x[6]..x[0] as named in the paper.
Word PassFunction(int passes, int pass, const Word* x)
{
    const Word x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3], x4 = x[4], x5 = x[5], x6 = x[6];
    // The key joins the pass count and the pass index, so passes = 4, pass = 2 gives 42. The
    // constructor allows only 3 to 5 passes, and each pass index is below the pass count, so only
    // 54 (the last pass of the 5-pass form) falls to the default.
    switch (passes * 10 + pass) {
    case 30:
        return F1(x1, x0, x3, x5, x6, x2, x4);
    case 31:
        return F2(x4, x2, x1, x0, x5, x3, x6);
    case 32:
        return F3(x6, x1, x2, x3, x4, x5, x0);
    case 40:
        return F1(x2, x6, x1, x4, x5, x3, x0);
    case 41:
        return F2(x3, x5, x2, x0, x1, x6, x4);
    case 42:
        return F3(x1, x4, x3, x6, x0, x2, x5);
    case 43:
        return F4(x6, x4, x0, x5, x2, x1, x3);
    case 50:
        return F1(x3, x4, x1, x0, x5, x2, x6);
    case 51:
        return F2(x6, x2, x1, x0, x3, x4, x5);
    case 52:
        return F3(x2, x6, x0, x4, x3, x1, x5);
    case 53:
        return F4(x1, x5, x3, x2, x0, x4, x6);
    default:
        return F5(x2, x5, x0, x6, x4, x3, x1);
    }
}

// Message word order of each pass.
constexpr int WordOrder[5][32] = {
    {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
     16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31},
    {5,  14, 26, 18, 11, 28, 7,  16, 0,  23, 20, 22, 1, 10, 4,  8,
     30, 3,  21, 9,  17, 24, 29, 6,  19, 12, 15, 13, 2, 25, 31, 27},
    {19, 9,  4, 20, 28, 17, 8,  22, 29, 14, 25, 12, 24, 30, 16, 26,
     31, 15, 7, 3,  1,  0,  18, 27, 13, 6,  21, 10, 23, 11, 5,  2},
    {24, 4,  0,  14, 2, 7,  28, 23, 26, 6,  30, 20, 18, 25, 19, 3,
     22, 11, 31, 21, 8, 27, 12, 9,  1,  29, 5,  15, 17, 10, 16, 13},
    {27, 3, 21, 26, 17, 11, 20, 29, 19, 0,  12, 7,  13, 8, 31, 10,
     5,  9, 14, 30, 18, 6,  28, 24, 2,  23, 16, 22, 4,  1, 25, 15},
};

// Initial state and round constants: consecutive words of the fraction of pi.
constexpr Word InitialState[8] = {0x243F6A88, 0x85A308D3, 0x13198A2E, 0x03707344,
                                  0xA4093822, 0x299F31D0, 0x082EFA98, 0xEC4E6C89};

constexpr Word RoundConstants[4][32] = {
    {0x452821E6, 0x38D01377, 0xBE5466CF, 0x34E90C6C, 0xC0AC29B7, 0xC97C50DD, 0x3F84D5B5,
     0xB5470917, 0x9216D5D9, 0x8979FB1B, 0xD1310BA6, 0x98DFB5AC, 0x2FFD72DB, 0xD01ADFB7,
     0xB8E1AFED, 0x6A267E96, 0xBA7C9045, 0xF12C7F99, 0x24A19947, 0xB3916CF7, 0x0801F2E2,
     0x858EFC16, 0x636920D8, 0x71574E69, 0xA458FEA3, 0xF4933D7E, 0x0D95748F, 0x728EB658,
     0x718BCD58, 0x82154AEE, 0x7B54A41D, 0xC25A59B5},
    {0x9C30D539, 0x2AF26013, 0xC5D1B023, 0x286085F0, 0xCA417918, 0xB8DB38EF, 0x8E79DCB0,
     0x603A180E, 0x6C9E0E8B, 0xB01E8A3E, 0xD71577C1, 0xBD314B27, 0x78AF2FDA, 0x55605C60,
     0xE65525F3, 0xAA55AB94, 0x57489862, 0x63E81440, 0x55CA396A, 0x2AAB10B6, 0xB4CC5C34,
     0x1141E8CE, 0xA15486AF, 0x7C72E993, 0xB3EE1411, 0x636FBC2A, 0x2BA9C55D, 0x741831F6,
     0xCE5C3E16, 0x9B87931E, 0xAFD6BA33, 0x6C24CF5C},
    {0x7A325381, 0x28958677, 0x3B8F4898, 0x6B4BB9AF, 0xC4BFE81B, 0x66282193, 0x61D809CC,
     0xFB21A991, 0x487CAC60, 0x5DEC8032, 0xEF845D5D, 0xE98575B1, 0xDC262302, 0xEB651B88,
     0x23893E81, 0xD396ACC5, 0x0F6D6FF3, 0x83F44239, 0x2E0B4482, 0xA4842004, 0x69C8F04A,
     0x9E1F9B5E, 0x21C66842, 0xF6E96C9A, 0x670C9C61, 0xABD388F0, 0x6A51A0D2, 0xD8542F68,
     0x960FA728, 0xAB5133A3, 0x6EEF0B6C, 0x137A3BE4},
    {0xBA3BF050, 0x7EFB2A98, 0xA1F1651D, 0x39AF0176, 0x66CA593E, 0x82430E88, 0x8CEE8619,
     0x456F9FB4, 0x7D84A5C3, 0x3B8B5EBE, 0xE06F75D8, 0x85C12073, 0x401A449F, 0x56C16AA6,
     0x4ED3AA62, 0x363F7706, 0x1BFEDF72, 0x429B023D, 0x37D0D724, 0xD00A1248, 0xDB0FEAD3,
     0x49F1C09B, 0x075372C9, 0x80991B7B, 0x25D479D8, 0xF6E8DEF7, 0xE3FE501A, 0xB6794C3B,
     0x976CE0BD, 0x04C006BA, 0xC1A94FB6, 0x409F60C4},
};

// Both values are packed into the first two trailer bytes that Final appends, so changing either
// one changes every digest.
constexpr int Version = 1;
constexpr int DigestBits = 256;

} // namespace

HavalHash::HavalHash(int passes) : FPasses(passes)
{
    // The check runs before Reset, so an object is never built with a pass count that PassFunction
    // has no case for.
    if (passes < 3 || passes > 5) throw std::invalid_argument("HAVAL takes 3, 4 or 5 passes");
    Reset();
}

// Reset runs from the constructor and again at the end of Final; it drops any buffered bytes and
// the bit count along with the state.
void HavalHash::Reset()
{
    std::copy(std::begin(InitialState), std::end(InitialState), FState.begin());
    FBuffered = 0;
    FBitCount = 0;
}

void HavalHash::CompressBlock(const unsigned char* block)
{
    // Each 4-byte group of the block is read little-endian, so the bytes 01 02 03 04 give the word
    // 0x04030201.
    Word w[32];
    for (int i = 0; i < 32; ++i) {
        const unsigned char* p = block + 4 * i;
        w[i] = Word(p[0]) | (Word(p[1]) << 8) | (Word(p[2]) << 16) | (Word(p[3]) << 24);
    }
    // The passes work on a copy, because the original state is still needed for the addition at
    // the end of the block.
    Word t[8];
    std::copy(FState.begin(), FState.end(), t);
    for (int pass = 0; pass < FPasses; ++pass) {
        for (int step = 0; step < 32; ++step) {
            // Step `step` rewrites register 7 - step (mod 8); the other seven, taken in the
            // rotated order, feed the pass function.
            const int r = step & 7;
            // At step 0, x gets t[0]..t[6] and t[7] is rewritten; at step 1, x[0] is t[7],
            // x[1]..x[6] are t[0]..t[5], and t[6] is rewritten. Every 8 steps the cycle returns to
            // the start.
            Word x[7];
            for (int k = 0; k < 7; ++k)
                x[k] = t[(k - r) & 7];
            Word& target = t[(7 - r) & 7];
            const Word f = PassFunction(FPasses, pass, x);
            // The first pass adds no constant, which is why RoundConstants has one row fewer than
            // the largest pass count.
            const Word constant = pass == 0 ? 0 : RoundConstants[pass - 1][step];
            target =
                RotateRight(f, 7) + RotateRight(target, 11) + w[WordOrder[pass][step]] + constant;
        }
    }
    // Each working register is added back into the state word it started from, modulo 2^32.
    for (int i = 0; i < 8; ++i)
        FState[i] += t[i];
}

void HavalHash::Update(QByteArrayView data)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    qsizetype n = data.size();
    // The bit count grows here, before any compression, and wraps modulo 2^64. An empty view
    // changes nothing.
    FBitCount += std::uint64_t(n) * 8;
    while (n > 0) {
        const int take = int(std::min<qsizetype>(n, 128 - FBuffered));
        std::copy(p, p + take, FBuffer.begin() + FBuffered);
        FBuffered += take;
        p += take;
        n -= take;
        // Only a full buffer is compressed. A partial block stays buffered until later Update
        // calls or Final's padding fill it.
        if (FBuffered == 128) {
            CompressBlock(FBuffer.data());
            FBuffered = 0;
        }
    }
}

QByteArray HavalHash::Final()
{
    // Padding: one 0x01 byte, zeros up to 118 mod 128, then the version, passes and digest
    // length in two bytes and the message length in bits (little-endian, 8 bytes).
    const std::uint64_t bitCount = FBitCount;
    // bitCount is copied before the padding goes through Update, which adds the padding's own bits
    // to FBitCount. The array initializer sets the first byte to 0x01 and all other bytes to zero.
    unsigned char tail[138] = {0x01};
    // Padding plus the 10 trailer bytes always ends the message on a block boundary. For example,
    // 100 buffered bytes give 18 + 10 = 28 more bytes (128 in all), and 120 buffered bytes give
    // 126 + 10 = 136 more (256 in all). The largest case, 118 buffered bytes, uses all 138 bytes
    // of tail.
    const int padLength = FBuffered < 118 ? 118 - FBuffered : 246 - FBuffered;
    unsigned char* trailer = tail + padLength;
    // With a 256-bit digest the low two length bits are zero, so this byte carries only the pass
    // count and the version; the next byte holds 256 >> 2 = 64.
    trailer[0] =
        static_cast<unsigned char>(((DigestBits & 3) << 6) | ((FPasses & 7) << 3) | (Version & 7));
    trailer[1] = static_cast<unsigned char>((DigestBits >> 2) & 0xFF);
    for (int i = 0; i < 8; ++i)
        trailer[2 + i] = static_cast<unsigned char>(bitCount >> (8 * i));
    Update(QByteArrayView(reinterpret_cast<const char*>(tail), padLength + 10));

    // The eight state words are written out low byte first.
    QByteArray digest(DigestSize, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 4; ++b)
            digest[4 * i + b] = char(FState[i] >> (8 * b));
    // Reset makes the object ready for a new message; calling Final again without Update returns
    // the digest of an empty message.
    Reset();
    return digest;
}

QByteArray HavalHash::Digest(QByteArrayView data, int passes)
{
    HavalHash hash(passes);
    hash.Update(data);
    return hash.Final();
}
