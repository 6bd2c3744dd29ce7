/*
 * Maps hash ids and cipher ids onto Crypto++, the Haval hash and the Cast128 classes.
 * DeriveCipherKey hashes the key material and keeps as many digest bytes as both the digest and
 * the cipher allow. KeyedCipher::Create pads that key for a block cipher and wraps it in
 * BlockCipher, or hands it unchanged to StreamCipher for RC4. A block cipher object keys both
 * directions at construction. The stream cipher advances its state with each ApplyKeyStream call.
 */
#include "datatable/CipherSuite.h"

#include "datatable/Cast128Blocks.h"
#include "datatable/Haval.h"

// Must come before the Crypto++ headers so that CryptoPP::Weak, where MD5 and ARC4 are declared,
// is available.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/arc4.h>
#include <cryptopp/blowfish.h>
#include <cryptopp/cast.h>
#include <cryptopp/des.h>
#include <cryptopp/idea.h>
#include <cryptopp/md5.h>
#include <cryptopp/rijndael.h>
#include <cryptopp/sha.h>
#include <cryptopp/twofish.h>

#include <algorithm>

namespace TableCrypto {
namespace {

// The digest is computed in one call and is always DIGESTSIZE bytes long.
template <typename Hash> QByteArray CryptoppDigest(QByteArrayView data)
{
    Hash hash;
    QByteArray digest(int(Hash::DIGESTSIZE), Qt::Uninitialized);
    hash.CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                         reinterpret_cast<const CryptoPP::byte*>(data.data()),
                         std::size_t(data.size()));
    return digest;
}

// The Crypto++ classes of a cipher, or faster ones where the program has them.
template <typename Cipher> struct CipherDirections {
    using Encryption = typename Cipher::Encryption;
    using Decryption = typename Cipher::Decryption;
};
// CAST128 is the only cipher given other classes; every other cipher uses the Crypto++ Encryption
// and Decryption pair.
template <> struct CipherDirections<CryptoPP::CAST128> {
    using Encryption = Cast128Encryption;
    using Decryption = Cast128Decryption;
};

template <typename Cipher> class BlockCipher final : public KeyedCipher {
public:
    BlockCipher(const CryptoPP::byte* key, std::size_t length)
    {
        // Both directions are keyed with the same bytes, so one object serves encryption and
        // decryption alike.
        FEncryption.SetKey(key, length);
        FDecryption.SetKey(key, length);
    }
    int BlockSize() const override { return int(Cipher::BLOCKSIZE); }
    void EncryptBlock(const unsigned char* in, unsigned char* out) const override
    {
        // The requires-expression, checked at compile time, picks EncryptOne when the encryption
        // class has it and ProcessBlock otherwise.
        if constexpr (requires { FEncryption.EncryptOne(in, out); })
            FEncryption.EncryptOne(in, out);
        else
            FEncryption.ProcessBlock(in, out);
    }
    void DecryptBlock(const unsigned char* in, unsigned char* out) const override
    {
        FDecryption.ProcessBlock(in, out);
    }
    void DecryptBlocksXor(const unsigned char* in, const unsigned char* xorWith, unsigned char* out,
                          qsizetype length) const override
    {
        // The same choice for bulk decryption. AdvancedProcessBlocks decrypts each block of in and
        // XORs it with the matching block of xorWith. length is in bytes and CbcDecryptTo only
        // passes whole blocks.
        if constexpr (requires { FDecryption.DecryptBlocksXor(in, xorWith, out, 0); })
            FDecryption.DecryptBlocksXor(in, xorWith, out, std::size_t(length));
        else
            FDecryption.AdvancedProcessBlocks(in, xorWith, out, std::size_t(length),
                                              CryptoPP::BlockTransformation::BT_AllowParallel);
    }
    // Block ciphers never reach this, because CipherModes calls it only when BlockSize() is 0.
    void ApplyKeyStream(unsigned char*, qsizetype) override {}

private:
    typename CipherDirections<Cipher>::Encryption FEncryption;
    typename CipherDirections<Cipher>::Decryption FDecryption;
};

class StreamCipher final : public KeyedCipher {
public:
    StreamCipher(const CryptoPP::byte* key, std::size_t length) { FCipher.SetKey(key, length); }
    // A block size of 0 sends CipherModes down the key-stream path. The block methods below
    // therefore do nothing.
    int BlockSize() const override { return 0; }
    void EncryptBlock(const unsigned char*, unsigned char*) const override {}
    void DecryptBlock(const unsigned char*, unsigned char*) const override {}
    void DecryptBlocksXor(const unsigned char*, const unsigned char*, unsigned char*,
                          qsizetype) const override
    {
    }
    void ApplyKeyStream(unsigned char* data, qsizetype length) override
    {
        // ProcessString works in place and moves the ARC4 state forward, so a second call
        // continues the stream instead of restarting it.
        FCipher.ProcessString(data, std::size_t(length));
    }

private:
    CryptoPP::Weak::ARC4 FCipher;
};

template <typename Cipher> std::unique_ptr<KeyedCipher> MakeBlockCipher(QByteArrayView key)
{
    // An empty key, or one longer than the cipher accepts, gives no cipher.
    if (key.isEmpty() || std::size_t(key.size()) > Cipher::MAX_KEYLENGTH) return nullptr;
    // Zero bytes stretch a short key to the next length the cipher accepts.
    const std::size_t length = Cipher::StaticGetValidKeyLength(std::size_t(key.size()));
    CryptoPP::SecByteBlock padded(length);
    std::fill(padded.begin(), padded.end(), CryptoPP::byte(0));
    std::copy(key.begin(), key.end(), padded.begin());
    return std::make_unique<BlockCipher<Cipher>>(padded.data(), padded.size());
}

} // namespace

int DigestSize(int hashId)
{
    switch (hashId) {
    case hiHaval:
        return HavalHash::DigestSize;
    case hiMd5:
        return int(CryptoPP::Weak::MD5::DIGESTSIZE);
    case hiSha1:
        return int(CryptoPP::SHA1::DIGESTSIZE);
    case hiSha256:
        return int(CryptoPP::SHA256::DIGESTSIZE);
    case hiSha512:
        return int(CryptoPP::SHA512::DIGESTSIZE);
    default:
        return 0;
    }
}

QByteArray Digest(int hashId, QByteArrayView data)
{
    switch (hashId) {
    case hiHaval:
        return HavalHash::Digest(data, 5);
    case hiMd5:
        return CryptoppDigest<CryptoPP::Weak::MD5>(data);
    case hiSha1:
        return CryptoppDigest<CryptoPP::SHA1>(data);
    case hiSha256:
        return CryptoppDigest<CryptoPP::SHA256>(data);
    case hiSha512:
        return CryptoppDigest<CryptoPP::SHA512>(data);
    default:
        return {};
    }
}

int CipherMaxKeySize(int cipherId)
{
    switch (cipherId) {
    case ciBlowfish:
        return int(CryptoPP::Blowfish::MAX_KEYLENGTH);
    case ciCast128:
        return int(CryptoPP::CAST128::MAX_KEYLENGTH);
    case ciCast256:
        return int(CryptoPP::CAST256::MAX_KEYLENGTH);
    case ciDes:
        return int(CryptoPP::DES::MAX_KEYLENGTH);
    case ciTripleDes:
        return int(CryptoPP::DES_EDE3::MAX_KEYLENGTH);
    case ciRijndael:
        return int(CryptoPP::Rijndael::MAX_KEYLENGTH);
    case ciRc4:
        return int(CryptoPP::Weak::ARC4::MAX_KEYLENGTH);
    case ciTwofish:
        return int(CryptoPP::Twofish::MAX_KEYLENGTH);
    case ciIdea:
        return int(CryptoPP::IDEA::MAX_KEYLENGTH);
    default:
        return 0;
    }
}

int CipherBlockSize(int cipherId)
{
    switch (cipherId) {
    case ciBlowfish:
        return int(CryptoPP::Blowfish::BLOCKSIZE);
    case ciCast128:
        return int(CryptoPP::CAST128::BLOCKSIZE);
    case ciCast256:
        return int(CryptoPP::CAST256::BLOCKSIZE);
    case ciDes:
        return int(CryptoPP::DES::BLOCKSIZE);
    case ciTripleDes:
        return int(CryptoPP::DES_EDE3::BLOCKSIZE);
    case ciRijndael:
        return int(CryptoPP::Rijndael::BLOCKSIZE);
    case ciTwofish:
        return int(CryptoPP::Twofish::BLOCKSIZE);
    case ciIdea:
        return int(CryptoPP::IDEA::BLOCKSIZE);
    default:
        return 0; // RC4 and unknown ids
    }
}

QByteArray DeriveCipherKey(int cipherId, int hashId, QByteArrayView material)
{
    if (!IsCipherId(cipherId) || !IsHashId(hashId)) return {};
    // With SHA-512 (64 bytes) and Rijndael (32 at most), the key is the first 32 digest bytes.
    // With MD5 it is all 16.
    return Digest(hashId, material).left(std::min(CipherMaxKeySize(cipherId), DigestSize(hashId)));
}

std::unique_ptr<KeyedCipher> KeyedCipher::Create(int cipherId, QByteArrayView key)
{
    switch (cipherId) {
    case ciBlowfish:
        return MakeBlockCipher<CryptoPP::Blowfish>(key);
    case ciCast128:
        return MakeBlockCipher<CryptoPP::CAST128>(key);
    case ciCast256:
        return MakeBlockCipher<CryptoPP::CAST256>(key);
    case ciDes:
        return MakeBlockCipher<CryptoPP::DES>(key);
    case ciTripleDes:
        return MakeBlockCipher<CryptoPP::DES_EDE3>(key);
    case ciRijndael:
        return MakeBlockCipher<CryptoPP::Rijndael>(key);
    case ciTwofish:
        return MakeBlockCipher<CryptoPP::Twofish>(key);
    case ciIdea:
        return MakeBlockCipher<CryptoPP::IDEA>(key);
    case ciRc4:
        // RC4 takes the key unpadded, checked only against its maximum length.
        if (key.isEmpty() || key.size() > CipherMaxKeySize(ciRc4)) return nullptr;
        return std::make_unique<StreamCipher>(reinterpret_cast<const CryptoPP::byte*>(key.data()),
                                              std::size_t(key.size()));
    default:
        // Unknown ids give no cipher. The envelope code checks for that before using the result.
        return nullptr;
    }
}

} // namespace TableCrypto
