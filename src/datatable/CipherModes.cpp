#include "datatable/CipherModes.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace TableCrypto {
namespace {

constexpr int LargestBlock = 16;
using Block = std::array<unsigned char, LargestBlock>;

const unsigned char* Bytes(QByteArrayView v) {
    return reinterpret_cast<const unsigned char*>(v.data());
}
unsigned char* Bytes(QByteArray& a) {
    return reinterpret_cast<unsigned char*>(a.data());
}

QByteArray ApplyStream(KeyedCipher& cipher, QByteArrayView data) {
    QByteArray out(data.data(), data.size());
    cipher.ApplyKeyStream(Bytes(out), out.size());
    return out;
}

Block LoadVector(QByteArrayView vector, int blockSize) {
    Block block{};
    std::memcpy(block.data(), vector.data(),
                std::size_t(std::min<qsizetype>(vector.size(), blockSize)));
    return block;
}

// Shared tail of both CBC directions: XOR with the encryption of the last ciphertext block.
void XorPartialBlock(const KeyedCipher& cipher, const Block& lastCipherBlock,
                     const unsigned char* in, unsigned char* out, qsizetype length) {
    if (length == 0) return;
    Block keyStream;
    cipher.EncryptBlock(lastCipherBlock.data(), keyStream.data());
    for (qsizetype i = 0; i < length; ++i)
        out[i] = in[i] ^ keyStream[std::size_t(i)];
}

QByteArray Cfb8(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView input, bool encrypt) {
    const int blockSize = cipher.BlockSize();
    if (blockSize == 0) return ApplyStream(cipher, input);
    Block shift = LoadVector(vector, blockSize);
    Block keyStream;
    QByteArray out(input.size(), Qt::Uninitialized);
    const unsigned char* in = Bytes(input);
    unsigned char* dst = Bytes(out);
    for (qsizetype i = 0; i < input.size(); ++i) {
        cipher.EncryptBlock(shift.data(), keyStream.data());
        dst[i] = in[i] ^ keyStream[0];
        std::memmove(shift.data(), shift.data() + 1, std::size_t(blockSize - 1));
        shift[std::size_t(blockSize - 1)] = encrypt ? dst[i] : in[i];
    }
    return out;
}

} // namespace

QByteArray CbcEncrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView plain) {
    const int blockSize = cipher.BlockSize();
    if (blockSize == 0) return ApplyStream(cipher, plain);
    Block chain = LoadVector(vector, blockSize);
    QByteArray out(plain.size(), Qt::Uninitialized);
    const unsigned char* in = Bytes(plain);
    unsigned char* dst = Bytes(out);
    const qsizetype whole = plain.size() - plain.size() % blockSize;
    for (qsizetype pos = 0; pos < whole; pos += blockSize) {
        for (int i = 0; i < blockSize; ++i)
            chain[std::size_t(i)] ^= in[pos + i];
        cipher.EncryptBlock(chain.data(), chain.data());
        std::memcpy(dst + pos, chain.data(), std::size_t(blockSize));
    }
    XorPartialBlock(cipher, chain, in + whole, dst + whole, plain.size() - whole);
    return out;
}

QByteArray CbcDecrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView encrypted) {
    const int blockSize = cipher.BlockSize();
    if (blockSize == 0) return ApplyStream(cipher, encrypted);
    Block chain = LoadVector(vector, blockSize);
    QByteArray out(encrypted.size(), Qt::Uninitialized);
    const unsigned char* in = Bytes(encrypted);
    unsigned char* dst = Bytes(out);
    const qsizetype whole = encrypted.size() - encrypted.size() % blockSize;
    if (whole > 0) {
        // P0 = D(C0) ^ vector; every later Pi = D(Ci) ^ C(i-1), done in one bulk call.
        cipher.DecryptBlocksXor(in, chain.data(), dst, blockSize);
        if (whole > blockSize)
            cipher.DecryptBlocksXor(in + blockSize, in, dst + blockSize, whole - blockSize);
        std::memcpy(chain.data(), in + whole - blockSize, std::size_t(blockSize));
    }
    XorPartialBlock(cipher, chain, in + whole, dst + whole, encrypted.size() - whole);
    return out;
}

QByteArray Cfb8Encrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView plain) {
    return Cfb8(cipher, vector, plain, true);
}

QByteArray Cfb8Decrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView encrypted) {
    return Cfb8(cipher, vector, encrypted, false);
}

} // namespace TableCrypto
