/*
 * Implements the two chaining modes over any KeyedCipher. A cipher whose BlockSize() is 0 goes
 * straight to ApplyKeyStream in both modes, and the vector is then unused. CBC chains whole blocks
 * and then XORs any tail with one more block encryption, so output length equals input length.
 * CFB8 encrypts a sliding register once per byte. The QByteArray-returning CBC functions allocate
 * the output and delegate to the CbcEncryptTo and CbcDecryptTo forms.
 */
#include "datatable/CipherModes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace TableCrypto {
namespace {

// Block buffers hold at most 16 bytes, so a block cipher used here must have BlockSize() of 16 or
// less.
constexpr int LargestBlock = 16;
using Block = std::array<unsigned char, LargestBlock>;

const unsigned char* Bytes(QByteArrayView v)
{
    return reinterpret_cast<const unsigned char*>(v.data());
}
unsigned char* Bytes(QByteArray& a) { return reinterpret_cast<unsigned char*>(a.data()); }

// The input is copied to out first and the key stream is applied in place there, so data itself is
// left unchanged.
void ApplyStreamTo(KeyedCipher& cipher, QByteArrayView data, unsigned char* out)
{
    std::copy(Bytes(data), Bytes(data) + data.size(), out);
    cipher.ApplyKeyStream(out, data.size());
}

QByteArray ApplyStream(KeyedCipher& cipher, QByteArrayView data)
{
    QByteArray out(data.size(), Qt::Uninitialized);
    ApplyStreamTo(cipher, data, Bytes(out));
    return out;
}

// A vector shorter than the block is padded with zeros. A 5-byte vector for an 8-byte block leaves
// its last 3 bytes zero.
Block LoadVector(QByteArrayView vector, int blockSize)
{
    Block block{};
    std::memcpy(block.data(), vector.data(),
                std::size_t(std::min<qsizetype>(vector.size(), blockSize)));
    return block;
}

// Shared tail of both CBC directions: XOR with the encryption of the last ciphertext block.
void XorPartialBlock(const KeyedCipher& cipher, const Block& lastCipherBlock,
                     const unsigned char* in, unsigned char* out, qsizetype length)
{
    if (length == 0) return;
    Block keyStream;
    // The block encrypted here is the last ciphertext block, or the vector when no whole block
    // exists. Only its first length bytes are used. Since the operation is a plain XOR, both
    // directions share it.
    cipher.EncryptBlock(lastCipherBlock.data(), keyStream.data());
    for (qsizetype i = 0; i < length; ++i)
        out[i] = in[i] ^ keyStream[std::size_t(i)];
}

QByteArray Cfb8(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView input, bool encrypt)
{
    const int blockSize = cipher.BlockSize();
    if (blockSize == 0) return ApplyStream(cipher, input);
    // The shift register is a block-long window sliding along a longer buffer, so shifting it
    // by one byte is a step of its start; only at the end of the buffer is it moved back.
    std::array<unsigned char, 256> shiftBuffer{};
    const Block vectorBlock = LoadVector(vector, blockSize);
    std::copy_n(vectorBlock.begin(), blockSize, shiftBuffer.begin());
    std::size_t start = 0;
    Block keyStream;
    QByteArray out(input.size(), Qt::Uninitialized);
    const unsigned char* in = Bytes(input);
    unsigned char* dst = Bytes(out);
    for (qsizetype i = 0; i < input.size(); ++i) {
        // Each byte costs one block encryption, and only the first byte of the result is used.
        cipher.EncryptBlock(shiftBuffer.data() + start, keyStream.data());
        dst[i] = in[i] ^ keyStream[0];
        // With 16-byte blocks, start runs from 0 to 240. At 240 the window ends at the end of the
        // buffer, so its last 15 bytes are moved to the front before the new byte goes in.
        if (start + std::size_t(blockSize) == shiftBuffer.size()) {
            std::memmove(shiftBuffer.data(), shiftBuffer.data() + start + 1,
                         std::size_t(blockSize - 1));
            start = 0;
        } else {
            ++start;
        }
        // The ciphertext byte is fed back: the output when encrypting, the input when decrypting.
        // It lands at the end of the window just shifted.
        shiftBuffer[start + std::size_t(blockSize - 1)] = encrypt ? dst[i] : in[i];
    }
    return out;
}

} // namespace

QByteArray CbcEncrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView plain)
{
    QByteArray out(plain.size(), Qt::Uninitialized);
    CbcEncryptTo(cipher, vector, plain, Bytes(out));
    return out;
}

QByteArray CbcDecrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView encrypted)
{
    QByteArray out(encrypted.size(), Qt::Uninitialized);
    CbcDecryptTo(cipher, vector, encrypted, Bytes(out));
    return out;
}

void CbcEncryptTo(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView plain,
                  unsigned char* dst)
{
    const int blockSize = cipher.BlockSize();
    if (blockSize == 0) return ApplyStreamTo(cipher, plain, dst);
    Block chain = LoadVector(vector, blockSize);
    const unsigned char* in = Bytes(plain);
    // The length is rounded down to whole blocks. 20 bytes with 8-byte blocks give 16 chained
    // bytes and a 4-byte tail.
    const qsizetype whole = plain.size() - plain.size() % blockSize;
    for (qsizetype pos = 0; pos < whole; pos += blockSize) {
        for (int i = 0; i < blockSize; ++i)
            chain[std::size_t(i)] ^= in[pos + i];
        // The block is encrypted in place, so chain now holds this ciphertext block, which the
        // next block needs.
        cipher.EncryptBlock(chain.data(), chain.data());
        std::memcpy(dst + pos, chain.data(), std::size_t(blockSize));
    }
    XorPartialBlock(cipher, chain, in + whole, dst + whole, plain.size() - whole);
}

void CbcDecryptTo(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView encrypted,
                  unsigned char* dst)
{
    const int blockSize = cipher.BlockSize();
    if (blockSize == 0) return ApplyStreamTo(cipher, encrypted, dst);
    Block chain = LoadVector(vector, blockSize);
    const unsigned char* in = Bytes(encrypted);
    const qsizetype whole = encrypted.size() - encrypted.size() % blockSize;
    if (whole > 0) {
        // P0 = D(C0) ^ vector; every later Pi = D(Ci) ^ C(i-1), done in one bulk call.
        cipher.DecryptBlocksXor(in, chain.data(), dst, blockSize);
        if (whole > blockSize)
            cipher.DecryptBlocksXor(in + blockSize, in, dst + blockSize, whole - blockSize);
        // chain becomes the last whole ciphertext block, the same value the encrypting side holds
        // when it reaches the tail.
        std::memcpy(chain.data(), in + whole - blockSize, std::size_t(blockSize));
    }
    XorPartialBlock(cipher, chain, in + whole, dst + whole, encrypted.size() - whole);
}

QByteArray Cfb8Encrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView plain)
{
    return Cfb8(cipher, vector, plain, true);
}

QByteArray Cfb8Decrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView encrypted)
{
    return Cfb8(cipher, vector, encrypted, false);
}

} // namespace TableCrypto
