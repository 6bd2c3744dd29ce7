#pragma once
// The ciphers and hashes of the table storage, addressed by the one-byte ids stored in the
// envelopes. Ciphers and hashes come from Crypto++, HAVAL from HavalHash.
#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace TableCrypto {

enum CipherId {
    ciBlowfish = 0,
    ciCast128 = 1,
    ciCast256 = 2,
    ciDes = 3,
    ciTripleDes = 4,
    ciRijndael = 5,
    ciRc4 = 6,
    ciTwofish = 7,
    ciIdea = 8,
};
constexpr int CipherIdCount = 9;

enum HashId {
    hiHaval = 0, // 256-bit digest, 5 passes
    hiMd5 = 1,
    hiSha1 = 2,
    hiSha256 = 3,
    hiSha512 = 4,
};
constexpr int HashIdCount = 5;

constexpr bool IsCipherId(int id) { return id >= 0 && id < CipherIdCount; }
constexpr bool IsHashId(int id) { return id >= 0 && id < HashIdCount; }

// Digest size in bytes; 0 for an unknown id.
int DigestSize(int hashId);
// Digest of `data`; empty for an unknown id.
QByteArray Digest(int hashId, QByteArrayView data);

// Largest key the cipher takes, in bytes; 0 for an unknown id.
int CipherMaxKeySize(int cipherId);
// Block size in bytes; 0 for the stream cipher and for an unknown id.
int CipherBlockSize(int cipherId);

// The envelope key: the digest of `material`, cut to the smaller of the cipher's largest key
// and the digest size. Empty for unknown ids.
QByteArray DeriveCipherKey(int cipherId, int hashId, QByteArrayView material);

// One keyed cipher. Block ciphers expose single-block encryption and decryption; the stream
// cipher (RC4) exposes its key stream, which holds state across calls.
class KeyedCipher {
public:
    // A key shorter than a length the cipher takes is padded with zero bytes up to the next
    // such length. Returns null for an unknown id, an empty key or a key that is too long.
    static std::unique_ptr<KeyedCipher> Create(int cipherId, QByteArrayView key);

    virtual ~KeyedCipher() = default;
    // 0 for the stream cipher.
    virtual int BlockSize() const = 0;
    // Block ciphers only: one block from `in` to `out` (they may be the same buffer).
    virtual void EncryptBlock(const unsigned char* in, unsigned char* out) const = 0;
    virtual void DecryptBlock(const unsigned char* in, unsigned char* out) const = 0;
    // Block ciphers only: decrypts `length` bytes of whole blocks from `in` to `out` (separate
    // buffers) and XORs each result with the matching block of `xorWith`. One call does the
    // bulk of a CBC decryption when `xorWith` is the ciphertext one block behind.
    virtual void DecryptBlocksXor(const unsigned char* in, const unsigned char* xorWith,
                                  unsigned char* out, qsizetype length) const = 0;
    // Stream cipher only: XORs the next `length` key-stream bytes into `data`.
    virtual void ApplyKeyStream(unsigned char* data, qsizetype length) = 0;
};

} // namespace TableCrypto
