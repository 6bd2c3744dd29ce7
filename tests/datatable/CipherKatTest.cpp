// Known-answer tests of the storage ciphers, hashes and chaining modes, run through the
// program's own wrappers so that a wrong mode, key handling or byte order shows up.
#include "datatable/CipherModes.h"
#include "datatable/CipherSuite.h"
#include "datatable/Haval.h"

#include <gtest/gtest.h>
#include <mhash.h>

#include <QByteArray>

#include <cstdlib>

using namespace TableCrypto;

namespace {

// Every key, block and digest below is written as hex text and turned into raw bytes here.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Encrypted is compared directly with toHex() output, so it must be written in lowercase hex.
struct BlockCase {
    const char* Name;
    int Cipher;
    const char* Key;
    const char* Plain;
    const char* Encrypted;
};

// Published vectors: Eric Young's Blowfish set, RFC 2144 (CAST-128), RFC 2612 (CAST-256),
// the classic DES worked example, NIST SP 800-67 (Triple DES), FIPS-197 (AES), the Twofish
// paper's zero-key vectors, and the IDEA reference vector.
const BlockCase BlockCases[] = {
    {"Blowfish zero", ciBlowfish, "0000000000000000", "0000000000000000", "4ef997456198dd78"},
    {"Blowfish ones", ciBlowfish, "ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
    {"CAST-128", ciCast128, "0123456712345678234567893456789a", "0123456789abcdef",
     "238b4fe5847e44b2"},
    // Keys of 80 bits or fewer run 12 rounds.
    {"CAST-128 80-bit key", ciCast128, "01234567123456782345", "0123456789abcdef",
     "eb6a711a2c02271b"},
    {"CAST-128 40-bit key", ciCast128, "0123456712", "0123456789abcdef", "7ac816d16e9b302e"},
    {"CAST-256 128-bit key", ciCast256, "2342bb9efa38542c0af75647f29f615d",
     "00000000000000000000000000000000", "c842a08972b43d20836c91d1b7530f6b"},
    {"CAST-256 256-bit key", ciCast256,
     "2342bb9efa38542cbed0ac83940ac2988d7c47ce264908461cc1b5137ae6b604",
     "00000000000000000000000000000000", "4f6a2038286897b9c9870136553317fa"},
    {"DES", ciDes, "133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
    {"Triple DES", ciTripleDes, "0123456789abcdef23456789abcdef01456789abcdef0123",
     "5468652071756663", "a826fd8ce53b855f"},
    {"AES-128", ciRijndael, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"AES-192", ciRijndael, "000102030405060708090a0b0c0d0e0f1011121314151617",
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"AES-256", ciRijndael, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"Twofish 128-bit zero key", ciTwofish, "00000000000000000000000000000000",
     "00000000000000000000000000000000", "9f589f5cf6122c32b6bfec2f2ae8c35a"},
    {"Twofish 256-bit zero key", ciTwofish,
     "0000000000000000000000000000000000000000000000000000000000000000",
     "00000000000000000000000000000000", "57ff739d4dc92c1bd7fc01700cc8216f"},
    {"IDEA", ciIdea, "00010002000300040005000600070008", "0000000100020003", "11fbed2b01986de5"},
};

TEST(CipherKat, BlockCiphersMatchPublishedVectorsBothWays)
{
    // Each case builds the cipher from its key, checks that the block size matches both the plain
    // block and CipherBlockSize(), encrypts one block and compares it with the expected text, then
    // decrypts.
    for (const BlockCase& c : BlockCases) {
        SCOPED_TRACE(c.Name);
        auto cipher = KeyedCipher::Create(c.Cipher, Hex(c.Key));
        ASSERT_TRUE(cipher);
        const QByteArray plain = Hex(c.Plain);
        // This check comes first because EncryptBlock writes BlockSize() bytes into a buffer sized
        // to the plain block.
        ASSERT_EQ(cipher->BlockSize(), plain.size());
        EXPECT_EQ(cipher->BlockSize(), CipherBlockSize(c.Cipher));
        QByteArray out(plain.size(), 0);
        cipher->EncryptBlock(reinterpret_cast<const unsigned char*>(plain.constData()),
                             reinterpret_cast<unsigned char*>(out.data()));
        EXPECT_EQ(out.toHex(), QByteArray(c.Encrypted));
        // The same buffer is source and destination, so decryption must work in place.
        cipher->DecryptBlock(reinterpret_cast<const unsigned char*>(out.constData()),
                             reinterpret_cast<unsigned char*>(out.data()));
        EXPECT_EQ(out, plain);
    }
}

TEST(CipherKat, Rc4MatchesPublishedVectors)
{
    struct Case {
        const char* Key;
        const char* Plain;
        const char* Encrypted;
    };
    const Case cases[] = {{"Key", "Plaintext", "bbf316e8d940af0ad3"},
                          {"Wiki", "pedia", "1021bf0420"},
                          {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        // RC4 keys and texts are ASCII strings taken as bytes, not hex.
        auto cipher = KeyedCipher::Create(ciRc4, QByteArray(c.Key));
        ASSERT_TRUE(cipher);
        // A block size of 0 marks the stream cipher.
        EXPECT_EQ(cipher->BlockSize(), 0);
        // Both modes reduce to the key stream for the stream cipher.
        EXPECT_EQ(CbcEncrypt(*cipher, {}, QByteArray(c.Plain)).toHex(), QByteArray(c.Encrypted));
        // A second cipher with the same key starts the key stream from its beginning for the
        // decryption check.
        auto again = KeyedCipher::Create(ciRc4, QByteArray(c.Key));
        EXPECT_EQ(Cfb8Decrypt(*again, {}, Hex(c.Encrypted)), QByteArray(c.Plain));
    }
}

TEST(CipherKat, ShortKeysArePaddedWithZerosToTheNextAcceptedLength)
{
    // A 20-byte digest key for AES acts as the 24-byte key with four zero bytes.
    const QByteArray key = Hex("000102030405060708090a0b0c0d0e0f10111213");
    // Twenty bytes is not an AES key length. Both ciphers must therefore give the same ciphertext,
    // which shows the short key was padded to 24 bytes and not cut or refused.
    auto padded = KeyedCipher::Create(ciRijndael, key + QByteArray(4, '\0'));
    auto shortKey = KeyedCipher::Create(ciRijndael, key);
    ASSERT_TRUE(padded && shortKey);
    const QByteArray block = Hex("00112233445566778899aabbccddeeff");
    EXPECT_EQ(CbcEncrypt(*shortKey, QByteArray(16, '\0'), block),
              CbcEncrypt(*padded, QByteArray(16, '\0'), block));

    // An empty key is refused, and so is a 17-byte key for CAST-128, whose longest accepted key is
    // 16 bytes. Cipher ids outside 0 to CipherIdCount-1 are refused too.
    EXPECT_FALSE(KeyedCipher::Create(ciRijndael, QByteArray()));
    EXPECT_FALSE(KeyedCipher::Create(ciCast128, QByteArray(17, 'k')));
    EXPECT_FALSE(KeyedCipher::Create(CipherIdCount, QByteArray(16, 'k')));
    EXPECT_FALSE(KeyedCipher::Create(-1, QByteArray(16, 'k')));
}

TEST(CipherKat, EveryCipherTakesAKeyCutFromEveryDigest)
{
    // Every cipher and hash pair is tried. The key is the digest's prefix of length min(max key
    // size, digest size), so a digest shorter than the cipher's longest key, such as a 16-byte MD5
    // digest, is used whole.
    for (int c = 0; c < CipherIdCount; ++c)
        for (int h = 0; h < HashIdCount; ++h) {
            SCOPED_TRACE(testing::Message() << "cipher " << c << " hash " << h);
            const QByteArray key = DeriveCipherKey(c, h, "material");
            EXPECT_EQ(key.size(), std::min(CipherMaxKeySize(c), DigestSize(h)));
            EXPECT_EQ(key, Digest(h, "material").left(key.size()));
            // Every such key must be accepted, even one shorter than the cipher's usual lengths,
            // which relies on the zero padding shown above.
            EXPECT_TRUE(KeyedCipher::Create(c, key));
        }
    // CAST-128 with SHA-1 uses the first 128 bits of the digest.
    EXPECT_EQ(DeriveCipherKey(ciCast128, hiSha1, "abc").toHex(),
              QByteArray("a9993e364706816aba3e25717850c26c"));
    // An out-of-range id on either side gives an empty key.
    EXPECT_TRUE(DeriveCipherKey(CipherIdCount, hiSha1, "abc").isEmpty());
    EXPECT_TRUE(DeriveCipherKey(ciCast128, HashIdCount, "abc").isEmpty());
}

// NIST SP 800-38A, F.2.1 (CBC-AES128) and F.3.7 (CFB8-AES128).
const char* const NistKey = "2b7e151628aed2a6abf7158809cf4f3c";
const char* const NistVector = "000102030405060708090a0b0c0d0e0f";
// 128 hex digits make 64 bytes: exactly four AES blocks, with no partial block.
const char* const NistPlain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                              "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const NistCbc = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                            "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

// Only whole blocks are used here, so the partial-block rule is not touched.
TEST(CipherModesKat, CbcMatchesPublishedVectorOnWholeBlocks)
{
    auto aes = KeyedCipher::Create(ciRijndael, Hex(NistKey));
    ASSERT_TRUE(aes);
    EXPECT_EQ(CbcEncrypt(*aes, Hex(NistVector), Hex(NistPlain)).toHex(), QByteArray(NistCbc));
    EXPECT_EQ(CbcDecrypt(*aes, Hex(NistVector), Hex(NistCbc)).toHex(), QByteArray(NistPlain));
}

// The expected texts are built from single-block encryptions, not literal hex. The ciphertext of
// the whole blocks is followed by the tail XORed with the start of a single-block encryption. The
// encrypted block is the last ciphertext block, or the vector when there are no whole blocks.
TEST(CipherModesKat, CbcPartialFinalBlockIsXoredWithEncryptionOfLastCipherBlock)
{
    auto aes = KeyedCipher::Create(ciRijndael, Hex(NistKey));
    ASSERT_TRUE(aes);
    const QByteArray tail = "Hello";
    // This encrypts one block with no chaining, giving the key-stream block for the tail.
    const auto encryptBlock = [&](const QByteArray& block) {
        QByteArray out(16, 0);
        aes->EncryptBlock(reinterpret_cast<const unsigned char*>(block.constData()),
                          reinterpret_cast<unsigned char*>(out.data()));
        return out;
    };
    // Only as many bytes as the tail holds are XORed, so "Hello" uses 5 of the 16 key-stream
    // bytes.
    const auto xorPrefix = [](QByteArray a, const QByteArray& keyStream) {
        for (int i = 0; i < a.size(); ++i)
            a[i] = char(a[i] ^ keyStream[i]);
        return a;
    };
    struct Case {
        const char* Name;
        QByteArray Plain;
        QByteArray Expected;
    };
    const Case cases[] = {
        // After whole blocks: the last ciphertext block feeds the key stream.
        {"after four blocks", Hex(NistPlain) + tail,
         Hex(NistCbc) + xorPrefix(tail, encryptBlock(Hex(NistCbc).right(16)))},
        // Without a whole block: the vector does.
        {"no whole block", tail, xorPrefix(tail, encryptBlock(Hex(NistVector)))},
        {"empty", QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray encrypted = CbcEncrypt(*aes, Hex(NistVector), c.Plain);
        EXPECT_EQ(encrypted.toHex(), c.Expected.toHex());
        // Decryption must restore the plain text, and the encrypted text has the same length as
        // the plain, with no padding added.
        EXPECT_EQ(CbcDecrypt(*aes, Hex(NistVector), encrypted), c.Plain);
    }
}

TEST(CipherModesKat, Cfb8MatchesPublishedVector)
{
    auto aes = KeyedCipher::Create(ciRijndael, Hex(NistKey));
    ASSERT_TRUE(aes);
    // These 18 bytes are the start of NistPlain. CFB8 works one byte at a time, so this length
    // needs no whole block.
    const QByteArray plain = Hex("6bc1bee22e409f96e93d7e117393172aae2d");
    const QByteArray expected = Hex("3b79424c9c0dd436bace9e0ed4586a4f32b9");
    EXPECT_EQ(Cfb8Encrypt(*aes, Hex(NistVector), plain).toHex(), expected.toHex());
    EXPECT_EQ(Cfb8Decrypt(*aes, Hex(NistVector), expected), plain);
}

TEST(HashKat, HashesMatchPublishedVectors)
{
    struct Case {
        int Hash;
        QByteArray Message;
        const char* Digest;
    };
    const QByteArray alphanumeric =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const Case cases[] = {
        {hiHaval, "", "be417bb4dd5cfb76c7126f4f8eeb1553a449039307b1a3cd451dbfdc0fbbe330"},
        {hiHaval, "a", "de8fd5ee72a5e4265af0a756f4e1a1f65c9b2b2f47cf17ecf0d1b88679a3e22f"},
        {hiHaval, "abcdefghijklmnopqrstuvwxyz",
         "c9c7d8afa159fd9e965cb83ff5ee6f58aeda352c0eff005548153a61551c38ee"},
        {hiHaval, alphanumeric, "b45cb6e62f2b1320e4f8f1b0b273d45add47c321fd23999dcf403ac37636d963"},
        {hiHaval, "The quick brown fox jumps over the lazy dog",
         "b89c551cdfe2e06dbd4cea2be1bc7d557416c58ebb4d07cbc94e49f710c55be4"},
        {hiMd5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {hiMd5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {hiSha1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {hiSha256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {hiSha512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "hash " << c.Hash << " of '" << c.Message.constData() << "'");
        EXPECT_EQ(Digest(c.Hash, c.Message).toHex(), QByteArray(c.Digest));
        // The digest size must be half the hex length, for example 40 hex digits for SHA-1 give 20
        // bytes.
        EXPECT_EQ(DigestSize(c.Hash) * 2, int(qstrlen(c.Digest)));
    }
    // An out-of-range hash id gives an empty digest and a size of 0.
    EXPECT_TRUE(Digest(HashIdCount, "abc").isEmpty());
    EXPECT_EQ(DigestSize(HashIdCount), 0);
}

// The 3-pass form shares the padding, word order and constants with the 5-pass form; checking
// it against libmhash over lengths around the 128-byte block and the 118-byte padding limit
// catches length-dependent faults the short published messages cannot.
TEST(HashKat, HavalThreePassAgreesWithLibmhashAcrossBlockBoundaries)
{
    QByteArray message;
    // The message grows by one byte per step up to 300, so every length is hit from an empty
    // message to past two 128-byte blocks, including 118 and 246, where the padding limit falls in
    // the first and second block.
    for (int length = 0; length <= 300; ++length) {
        SCOPED_TRACE(length);
        // A new libmhash context is made for each length. The 256-bit HAVAL output is compared
        // with the 3-pass HavalHash digest.
        MHASH reference = mhash_init(MHASH_HAVAL256);
        ASSERT_NE(reference, MHASH_FAILED);
        mhash(reference, message.constData(), mutils_word32(message.size()));
        // mhash_end returns a 32-byte buffer that must be released with std::free.
        void* digest = mhash_end(reference);
        const QByteArray expected(static_cast<const char*>(digest), 32);
        std::free(digest);
        EXPECT_EQ(HavalHash::Digest(message, 3).toHex(), expected.toHex());
        // Each appended byte is length*37+11 cut to 8 bits, so the content varies as well as the
        // length.
        message.append(char(length * 37 + 11));
    }
}

TEST(HashKat, HavalGivesTheSameDigestWhateverTheUpdatePieces)
{
    QByteArray message(1000, '\0');
    for (int i = 0; i < message.size(); ++i)
        message[i] = char(i * 7);
    const QByteArray oneShot = HavalHash::Digest(message);
    // The piece sizes are: single bytes, a size that is not a factor of 128 (13), one just under
    // the padding limit (117), exactly one block (128), and one just over (129). The last piece is
    // whatever remains; for example, 1000 = 76*13 + 12, so the last piece of 13 is 12 bytes.
    for (int piece : {1, 13, 117, 128, 129}) {
        SCOPED_TRACE(piece);
        HavalHash hash;
        for (int pos = 0; pos < message.size(); pos += piece)
            hash.Update(QByteArrayView(message).sliced(
                pos, std::min<qsizetype>(piece, message.size() - pos)));
        EXPECT_EQ(hash.Final(), oneShot);
        // Final resets: the same object hashes a new message from scratch.
        hash.Update("a");
        EXPECT_EQ(hash.Final(), HavalHash::Digest("a"));
    }
}

} // namespace
