/*
 * Implements CAST-128 block encryption and decryption with every round value held in local words.
 * They use the key schedule K, the S-boxes S and the reduced flag of the Crypto++ base classes.
 * EncryptOne runs the rounds on one block. DecryptBlocksXor feeds groups of four blocks through
 * DecryptLanes, so the four lanes' rounds do not wait on each other. It then handles any remaining
 * blocks one lane at a time and XORs each plaintext with the matching block of xorWith.
 */
#include "datatable/Cast128Blocks.h"

#include <bit>

namespace TableCrypto {
namespace {

using Word = CryptoPP::word32;
using SBoxes = const Word (*)[256];

// Blocks run in the cipher's big-endian word order.
inline Word LoadWord(const unsigned char* p)
{
    return Word(p[0]) << 24 | Word(p[1]) << 16 | Word(p[2]) << 8 | Word(p[3]);
}

inline void StoreWord(Word value, unsigned char* p)
{
    p[0] = static_cast<unsigned char>(value >> 24);
    p[1] = static_cast<unsigned char>(value >> 16);
    p[2] = static_cast<unsigned char>(value >> 8);
    p[3] = static_cast<unsigned char>(value);
}

// The three round functions of CAST-128 (RFC 2144, section 2.2); round i is of kind i % 3 + 1.
template <int Kind> inline Word RoundFunction(SBoxes s, Word data, Word maskKey, Word rotateKey)
{
    Word t;
    if constexpr (Kind == 1)
        t = maskKey + data;
    else if constexpr (Kind == 2)
        t = maskKey ^ data;
    else
        t = maskKey - data;
    // Only the low five bits of the rotation key count, giving a shift of 0 to 31.
    t = std::rotl(t, int(rotateKey & 31));
    // Each byte of t, from the top down, indexes its own S-box.
    const Word a = s[0][t >> 24];
    const Word b = s[1][(t >> 16) & 0xFF];
    const Word c = s[2][(t >> 8) & 0xFF];
    const Word d = s[3][t & 0xFF];
    if constexpr (Kind == 1)
        return ((a ^ b) - c) + d;
    else if constexpr (Kind == 2)
        return ((a - b) + c) ^ d;
    else
        return ((a + b) ^ c) - d;
}

// One round over every lane: target ^= f(source) with the masking key k[i] and the rotation
// key k[16 + i] of Crypto++'s key schedule.
template <int Kind, int Lanes>
inline void Mix(SBoxes s, const Word* k, int i, Word (&target)[Lanes], const Word (&source)[Lanes])
{
    // Both keys are read once per round and shared by every lane.
    const Word maskKey = k[i];
    const Word rotateKey = k[16 + i];
    for (int j = 0; j < Lanes; ++j)
        target[j] ^= RoundFunction<Kind>(s, source[j], maskKey, rotateKey);
}

// a holds the first word of each block and b the second; the result is b then a. Keys of at
// most 80 bits run 12 rounds instead of 16.
template <int Lanes>
inline void EncryptRounds(SBoxes s, const Word* k, bool reduced, Word (&a)[Lanes], Word (&b)[Lanes])
{
    // Instead of swapping halves after each round, the target alternates: even rounds change a and
    // odd rounds change b.
    Mix<1>(s, k, 0, a, b);
    Mix<2>(s, k, 1, b, a);
    Mix<3>(s, k, 2, a, b);
    Mix<1>(s, k, 3, b, a);
    Mix<2>(s, k, 4, a, b);
    Mix<3>(s, k, 5, b, a);
    Mix<1>(s, k, 6, a, b);
    Mix<2>(s, k, 7, b, a);
    Mix<3>(s, k, 8, a, b);
    Mix<1>(s, k, 9, b, a);
    Mix<2>(s, k, 10, a, b);
    Mix<3>(s, k, 11, b, a);
    // A reduced schedule stops after round 11, so b received the last change.
    if (reduced) return;
    Mix<1>(s, k, 12, a, b);
    Mix<2>(s, k, 13, b, a);
    Mix<3>(s, k, 14, a, b);
    Mix<1>(s, k, 15, b, a);
}

// The rounds of EncryptRounds backwards.
template <int Lanes>
inline void DecryptRounds(SBoxes s, const Word* k, bool reduced, Word (&a)[Lanes], Word (&b)[Lanes])
{
    // The loaded first word is encryption's final b, so the target again starts with a, with
    // rounds and kinds taken in reverse.
    if (!reduced) {
        Mix<1>(s, k, 15, a, b);
        Mix<3>(s, k, 14, b, a);
        Mix<2>(s, k, 13, a, b);
        Mix<1>(s, k, 12, b, a);
    }
    Mix<3>(s, k, 11, a, b);
    Mix<2>(s, k, 10, b, a);
    Mix<1>(s, k, 9, a, b);
    Mix<3>(s, k, 8, b, a);
    Mix<2>(s, k, 7, a, b);
    Mix<1>(s, k, 6, b, a);
    Mix<3>(s, k, 5, a, b);
    Mix<2>(s, k, 4, b, a);
    Mix<1>(s, k, 3, a, b);
    Mix<3>(s, k, 2, b, a);
    Mix<2>(s, k, 1, a, b);
    Mix<1>(s, k, 0, b, a);
}

constexpr int Cast128BlockBytes = 8;
constexpr int DecryptLaneCount = 4;

} // namespace

void Cast128Encryption::EncryptOne(const unsigned char* in, unsigned char* out) const
{
    Word a[1] = {LoadWord(in)};
    Word b[1] = {LoadWord(in + 4)};
    EncryptRounds<1>(S, K.begin(), reduced, a, b);
    // Writing b first completes the final half swap of the Feistel structure.
    StoreWord(b[0], out);
    StoreWord(a[0], out + 4);
}

template <int Lanes>
void Cast128Decryption::DecryptLanes(const unsigned char* in, const unsigned char* xorWith,
                                     unsigned char* out) const
{
    Word a[Lanes];
    Word b[Lanes];
    for (int j = 0; j < Lanes; ++j) {
        a[j] = LoadWord(in + Cast128BlockBytes * j);
        b[j] = LoadWord(in + Cast128BlockBytes * j + 4);
    }
    DecryptRounds<Lanes>(S, K.begin(), reduced, a, b);
    for (int j = 0; j < Lanes; ++j) {
        StoreWord(b[j] ^ LoadWord(xorWith + Cast128BlockBytes * j), out + Cast128BlockBytes * j);
        StoreWord(a[j] ^ LoadWord(xorWith + Cast128BlockBytes * j + 4),
                  out + Cast128BlockBytes * j + 4);
    }
}

void Cast128Decryption::DecryptBlocksXor(const unsigned char* in, const unsigned char* xorWith,
                                         unsigned char* out, std::size_t length) const
{
    // 32 bytes, four blocks. For length 40, one four-lane pass covers bytes 0 to 31 and one
    // single-lane pass covers 32 to 39.
    constexpr std::size_t Group = std::size_t(Cast128BlockBytes) * DecryptLaneCount;
    std::size_t pos = 0;
    for (; pos + Group <= length; pos += Group)
        DecryptLanes<DecryptLaneCount>(in + pos, xorWith + pos, out + pos);
    // Bytes after the last whole block are neither read nor written.
    for (; pos + Cast128BlockBytes <= length; pos += Cast128BlockBytes)
        DecryptLanes<1>(in + pos, xorWith + pos, out + pos);
}

} // namespace TableCrypto
