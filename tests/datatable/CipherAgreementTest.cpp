// The program's own fast paths of the storage ciphers against Crypto++'s plain ones: CAST-128
// rounds run in registers several blocks at a time, and the 8-bit CFB shift register slides
// along a buffer. Every key length, block count and register wrap-around must agree.
#include "datatable/CipherModes.h"
#include "datatable/CipherSuite.h"

#include <gtest/gtest.h>

#include <cryptopp/aes.h>
#include <cryptopp/argnames.h>
#include <cryptopp/cast.h>
#include <cryptopp/modes.h>

#include <QByteArray>

#include <random>

using namespace TableCrypto;

namespace {

QByteArray RandomBytes(std::mt19937& random, int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(random() & 0xFF);
    return bytes;
}

const CryptoPP::byte* Bytes(const QByteArray& a)
{
    return reinterpret_cast<const CryptoPP::byte*>(a.constData());
}

// CBC as the storage defines it (a final partial block XORed with the encryption of the last
// cipher block), built from Crypto++'s single-block CAST-128.
QByteArray ReferenceCastCbc(const QByteArray& key, const QByteArray& vector, const QByteArray& in,
                            bool encrypt)
{
    CryptoPP::CAST128::Encryption encryption(Bytes(key), std::size_t(key.size()));
    CryptoPP::CAST128::Decryption decryption(Bytes(key), std::size_t(key.size()));
    QByteArray out(in.size(), '\0');
    QByteArray chain = vector;
    const int whole = in.size() - in.size() % 8;
    for (int pos = 0; pos < whole; pos += 8) {
        QByteArray block = in.mid(pos, 8);
        QByteArray result(8, '\0');
        auto* to = reinterpret_cast<CryptoPP::byte*>(result.data());
        if (encrypt) {
            for (int i = 0; i < 8; ++i)
                block[i] = char(block[i] ^ chain[i]);
            encryption.ProcessBlock(Bytes(block), to);
            chain = result;
        } else {
            decryption.ProcessBlock(Bytes(block), to);
            for (int i = 0; i < 8; ++i)
                result[i] = char(result[i] ^ chain[i]);
            chain = block;
        }
        out.replace(pos, 8, result);
    }
    QByteArray keyStream(8, '\0');
    encryption.ProcessBlock(Bytes(chain), reinterpret_cast<CryptoPP::byte*>(keyStream.data()));
    for (int i = whole; i < in.size(); ++i)
        out[i] = char(in[i] ^ keyStream[i - whole]);
    return out;
}

TEST(CipherAgreement, Cast128CbcAgreesWithCryptoppForEveryKeyLengthAndBlockCount)
{
    std::mt19937 random(2144);
    // 5..10-byte keys run 12 rounds, longer ones 16; up to nine blocks covers runs of four
    // blocks side by side and every remainder, and a partial final block follows some.
    for (int keyLength = 5; keyLength <= 16; ++keyLength)
        for (int blocks = 0; blocks <= 9; ++blocks)
            for (int tail : {0, 5}) {
                SCOPED_TRACE(testing::Message() << "key " << keyLength << " bytes, " << blocks
                                                << " blocks + " << tail);
                const QByteArray key = RandomBytes(random, keyLength);
                const QByteArray vector = RandomBytes(random, 8);
                const QByteArray plain = RandomBytes(random, blocks * 8 + tail);
                auto cipher = KeyedCipher::Create(ciCast128, key);
                ASSERT_TRUE(cipher);
                const QByteArray encrypted = CbcEncrypt(*cipher, vector, plain);
                EXPECT_EQ(encrypted.toHex(), ReferenceCastCbc(key, vector, plain, true).toHex());
                EXPECT_EQ(CbcDecrypt(*cipher, vector, encrypted).toHex(), plain.toHex());
                EXPECT_EQ(ReferenceCastCbc(key, vector, encrypted, false).toHex(), plain.toHex());
            }
}

template <typename Cipher>
QByteArray ReferenceCfb8(const QByteArray& key, const QByteArray& vector, const QByteArray& in,
                         bool encrypt)
{
    const auto parameters = CryptoPP::MakeParameters(
        CryptoPP::Name::IV(), CryptoPP::ConstByteArrayParameter(Bytes(vector), vector.size()))(
        CryptoPP::Name::FeedbackSize(), 1);
    QByteArray out(in.size(), '\0');
    auto* to = reinterpret_cast<CryptoPP::byte*>(out.data());
    if (encrypt) {
        typename CryptoPP::CFB_Mode<Cipher>::Encryption mode;
        mode.SetKey(Bytes(key), std::size_t(key.size()), parameters);
        mode.ProcessData(to, Bytes(in), std::size_t(in.size()));
    } else {
        typename CryptoPP::CFB_Mode<Cipher>::Decryption mode;
        mode.SetKey(Bytes(key), std::size_t(key.size()), parameters);
        mode.ProcessData(to, Bytes(in), std::size_t(in.size()));
    }
    return out;
}

TEST(CipherAgreement, Cfb8AgreesWithCryptoppAcrossLongInputs)
{
    std::mt19937 random(38);
    struct Case {
        const char* Name;
        int Cipher;
        int KeyLength;
        int BlockSize;
        QByteArray (*Reference)(const QByteArray&, const QByteArray&, const QByteArray&, bool);
    };
    const Case cases[] = {
        {"AES", ciRijndael, 16, 16, &ReferenceCfb8<CryptoPP::AES>},
        {"CAST-128", ciCast128, 16, 8, &ReferenceCfb8<CryptoPP::CAST128>},
    };
    // Long enough for the shift register to wrap around its buffer several times.
    for (const Case& c : cases)
        for (int length : {0, 1, 17, 255, 256, 257, 1000}) {
            SCOPED_TRACE(testing::Message() << c.Name << ", " << length << " bytes");
            const QByteArray key = RandomBytes(random, c.KeyLength);
            const QByteArray vector = RandomBytes(random, c.BlockSize);
            const QByteArray plain = RandomBytes(random, length);
            auto cipher = KeyedCipher::Create(c.Cipher, key);
            ASSERT_TRUE(cipher);
            const QByteArray encrypted = Cfb8Encrypt(*cipher, vector, plain);
            EXPECT_EQ(encrypted.toHex(), c.Reference(key, vector, plain, true).toHex());
            EXPECT_EQ(Cfb8Decrypt(*cipher, vector, encrypted).toHex(), plain.toHex());
            EXPECT_EQ(c.Reference(key, vector, encrypted, false).toHex(), plain.toHex());
        }
}

} // namespace
