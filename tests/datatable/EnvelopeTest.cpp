// The stream and string envelopes, the passphrase derivation and the verification bytes.
#include "datatable/CipherEnvelope.h"
#include "datatable/CipherModes.h"
#include "datatable/CipherSuite.h"
#include "datatable/TableProtection.h"

#include <gtest/gtest.h>

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

#include <QRegularExpression>

using namespace TableCrypto;

namespace {

// Tests the byte and text envelopes, the key-to-passphrase derivation and the verification bytes
// of the table cipher layer. Each envelope test first pins the exact layout against a reference
// built from its parts, then round-trips every cipher and hash id over payloads of assorted
// lengths, then feeds damaged envelopes that must fail to open. The fixed salt and vector make
// sealing repeatable, and `Payload` gives deterministic non-zero content. The derivation and
// verification tests check only observable properties: determinism, sizes, prefix behaviour and
// that any altered byte is caught.
const QByteArray FixedSalt = QByteArray::fromHex("0102030405f10607");
const QByteArray FixedVector = QByteArray::fromHex("a0a1a2a3a4a5a6a7a8a9aaabacadaeaf");

QByteArray Payload(int length)
{
    // Each byte is i*31+7 truncated to a char, so lengths above zero never give an all-zero
    // payload; e.g. Payload(2) is 07 26.
    QByteArray bytes(length, '\0');
    for (int i = 0; i < length; ++i)
        bytes[i] = char(i * 31 + 7);
    return bytes;
}

// Lengths around 8 and 16 cover both block sizes exactly, one short and one over, plus the empty
// payload.
const int PayloadLengths[] = {0, 1, 7, 8, 9, 15, 16, 17, 33, 100};

TEST(StreamEnvelope, LayoutIsSaltIdsVectorThenCbcUnderTheSaltedKey)
{
    // A non-ASCII character makes the UTF-16LE encoding of the passphrase matter to the key.
    const QString passphrase = QStringLiteral("pass\u00e9");
    const QByteArray payload = Payload(32);
    const QByteArray envelope =
        SealStreamEnvelope(ciRijndael, hiSha256, passphrase, payload, FixedSalt, FixedVector);

    // Reference built with Crypto++'s own CBC mode, independent of the program's modes.
    const QByteArray key = Digest(hiSha256, FixedSalt + Utf16LeBytes(passphrase));
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption cbc(
        reinterpret_cast<const CryptoPP::byte*>(key.constData()), std::size_t(key.size()),
        reinterpret_cast<const CryptoPP::byte*>(FixedVector.constData()));
    // The 32-byte payload is two whole AES blocks, so plain CBC with no padding gives the
    // reference ciphertext.
    QByteArray encrypted(payload.size(), 0);
    cbc.ProcessData(reinterpret_cast<CryptoPP::byte*>(encrypted.data()),
                    reinterpret_cast<const CryptoPP::byte*>(payload.constData()),
                    std::size_t(payload.size()));

    QByteArray expected = FixedSalt;
    // Byte 8 is the cipher id added to salt byte 4, which is 0x05 here; byte 9 is the hash id
    // added to salt byte 5, which is 0xF1.
    expected.append(char(ciRijndael + 0x05)); // cipher id + s4
    expected.append(char(hiSha256 + 0xF1));   // hash id + s5
    expected.append(FixedVector);
    expected.append(encrypted);
    EXPECT_EQ(envelope.toHex(), expected.toHex());
}

TEST(StreamEnvelope, RoundTripsEveryCipherAndHash)
{
    const QString passphrase = QStringLiteral("k\u4e2d\u6587");
    for (int c = 0; c < CipherIdCount; ++c)
        for (int h = 0; h < HashIdCount; ++h)
            for (int length : PayloadLengths) {
                SCOPED_TRACE(testing::Message()
                             << "cipher " << c << " hash " << h << " length " << length);
                const QByteArray payload = Payload(length);
                const QByteArray envelope = SealStreamEnvelope(c, h, passphrase, payload);
                // Ten header bytes plus one vector block plus exactly the payload length: the
                // envelope adds no padding, so length 7 under a 16-byte block gives 33.
                ASSERT_EQ(envelope.size(), 10 + CipherBlockSize(c) + length);
                const auto opened = OpenStreamEnvelope(envelope, passphrase);
                ASSERT_TRUE(opened);
                EXPECT_EQ(*opened, payload);
            }
}

// Two hundred seals of the same payload check that salt and vector are drawn afresh each time and
// that every salt byte is at most 241.
TEST(StreamEnvelope, SaltsAndVectorsAreFreshAndSaltsStayBelow242)
{
    const QByteArray payload = Payload(20);
    QByteArray previous;
    for (int round = 0; round < 200; ++round) {
        const QByteArray envelope = SealStreamEnvelope(ciCast128, hiSha1, QString(), payload);
        for (int i = 0; i < 8; ++i)
            ASSERT_LE(quint8(envelope[i]), 241);
        EXPECT_NE(envelope, previous);
        // CAST-128 has an 8-byte block, so the ciphertext starts at offset 18 after the ten header
        // bytes and the vector.
        EXPECT_NE(envelope.mid(18), payload);
        previous = envelope;
    }
}

TEST(StreamEnvelope, RejectsDamagedEnvelopes)
{
    const QByteArray good =
        SealStreamEnvelope(ciCast128, hiSha1, "p", Payload(20), FixedSalt, FixedVector);
    // Returns a copy of the good envelope with one byte overwritten, leaving `good` itself
    // unchanged.
    const auto withByte = [&](int index, int value) {
        QByteArray e = good;
        e[index] = char(value);
        return e;
    };
    struct Case {
        const char* Name;
        QByteArray Envelope;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"five bytes", good.left(5)},
        {"nine bytes", good.left(9)},
        {"header without the vector", good.left(10)},
        {"vector cut short", good.left(17)},
        {"cipher id 9", withByte(8, 0x05 + 9)},
        {"cipher id below salt", withByte(8, 0x04)},
        {"hash id 5", withByte(9, 0xF1 + 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(OpenStreamEnvelope(c.Envelope, "p"));
    }
    // The stream cipher needs no vector: ten bytes are an envelope of nothing.
    const QByteArray rc4 = SealStreamEnvelope(ciRc4, hiMd5, "p", QByteArray());
    ASSERT_EQ(rc4.size(), 10);
    // An empty but present result, unlike the failed opens above, which give no value.
    EXPECT_EQ(OpenStreamEnvelope(rc4, "p"), QByteArray());
}

TEST(StringEnvelope, LayoutIsSaltIdCharactersVectorThenBase64OfCfb8)
{
    const QString salt = QStringLiteral("abcdEFGH");
    const QString vector = QStringLiteral("0123456789ABCDEF");
    const QString text = QStringLiteral("Text \u4e2d");
    const QString envelope =
        SealStringEnvelope(ciRijndael, hiMd5, QStringLiteral("pw"), text, salt, vector);

    auto cipher = KeyedCipher::Create(ciRijndael, Digest(hiMd5, Utf16LeBytes(salt + "pw")));
    const QByteArray encrypted = Cfb8Encrypt(*cipher, vector.toLatin1(), Utf16LeBytes(text));
    // The string form writes the ids as characters counted down from 'd' and 'E', and its key
    // digests the UTF-16LE of salt plus passphrase as one string.
    const QString expected = salt + QChar(u'd' - ciRijndael) + QChar(u'E' - hiMd5) + vector +
                             QString::fromLatin1(encrypted.toBase64());
    EXPECT_EQ(envelope, expected);
}

TEST(StringEnvelope, RoundTripsEveryCipherAndHash)
{
    const QString passphrase = QStringLiteral("secret");
    const QString texts[] = {QString(), QStringLiteral("x"), QStringLiteral("#A,5#x,y|z,w"),
                             QStringLiteral("\u4e2d\u6587\U0001F600 and more text")};
    // Generated salt and vector characters must come only from digits and ASCII letters.
    const QRegularExpression alphabet(QStringLiteral("^[0-9A-Za-z]*$"));
    for (int c = 0; c < CipherIdCount; ++c)
        for (int h = 0; h < HashIdCount; ++h)
            for (const QString& text : texts) {
                SCOPED_TRACE(testing::Message()
                             << "cipher " << c << " hash " << h << " text " << text.toStdString());
                const QString envelope = SealStringEnvelope(c, h, passphrase, text);
                const int blockSize = CipherBlockSize(c);
                EXPECT_TRUE(alphabet.match(envelope.left(8)).hasMatch());
                // The vector characters follow the eight salt and two id characters and are as
                // many as the cipher's block size.
                EXPECT_TRUE(alphabet.match(envelope.mid(10, blockSize)).hasMatch());
                const auto opened = OpenStringEnvelope(envelope, passphrase);
                if (c == ciRc4 && text.isEmpty()) {
                    // Exactly ten characters: too short to read, which also means empty.
                    EXPECT_FALSE(opened);
                    continue;
                }
                ASSERT_TRUE(opened);
                EXPECT_EQ(*opened, text);
            }
}

TEST(StringEnvelope, RejectsDamagedEnvelopes)
{
    const QString good =
        SealStringEnvelope(ciRijndael, hiMd5, "pw", "some text", "abcdEFGH", "0123456789ABCDEF");
    const auto withChar = [&](int index, QChar value) {
        QString e = good;
        e[index] = value;
        return e;
    };
    struct Case {
        const char* Name;
        QString Envelope;
    };
    const Case cases[] = {
        {"empty", QString()},
        {"ten characters", good.left(10)},
        {"vector cut short", good.left(20)},
        {"cipher id 9", withChar(8, QChar(u'd' - 9))},
        {"negative cipher id", withChar(8, QChar(u'e'))},
        {"hash id 5", withChar(9, QChar(u'E' - 5))},
        {"vector character beyond Latin-1", withChar(12, QChar(0x4e2d))},
        {"Base64 damaged", good.left(good.size() - 3) + "*=="},
        {"odd byte count", good.left(26) + "QUJD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(OpenStringEnvelope(c.Envelope, "pw"));
    }
}

TEST(PassphraseDerivation, IsFixedPerKeyAndEmptyForAnEmptyKey)
{
    EXPECT_TRUE(DerivePassphrase(QString()).isEmpty());
    const QString first = DerivePassphrase(QStringLiteral("Key"));
    EXPECT_EQ(first, DerivePassphrase(QStringLiteral("Key")));
    EXPECT_NE(first, DerivePassphrase(QStringLiteral("Kex")));
    // Base64 of the six UTF-16LE bytes of "Key", with nothing in front.
    EXPECT_EQ(first.size(), 8);
    const auto decoded =
        QByteArray::fromBase64Encoding(first.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded.decoded.size(), 6);
    // The result is enciphered, not the plain key bytes.
    EXPECT_NE(*decoded, Utf16LeBytes("Key"));
    // 8-bit CFB: a key that extends another starts with the same enciphered bytes.
    const auto longer = QByteArray::fromBase64(DerivePassphrase(QStringLiteral("Key2")).toLatin1());
    // With a fixed key and vector, CFB-8 output for a prefix does not depend on what follows, so
    // the first six bytes match.
    EXPECT_EQ(longer.left(6), *decoded);
}

TEST(PassphraseDerivation, TextCipherPassphraseJoinsCustomKeyAndDerivedKey)
{
    // The custom key is itself a string envelope sealed with an empty passphrase.
    const QString custom = SealStringEnvelope(ciRijndael, hiMd5, QString(), "custom");
    EXPECT_EQ(TextCipherPassphrase("Key", custom), "custom" + DerivePassphrase("Key"));
    EXPECT_EQ(TextCipherPassphrase("Key", QString()), DerivePassphrase("Key"));
    // A custom key that does not open adds nothing, just like an empty one.
    EXPECT_EQ(TextCipherPassphrase("Key", "not an envelope"), DerivePassphrase("Key"));
    EXPECT_EQ(TextCipherPassphrase(QString(), custom), "custom");
}

TEST(Verification, TailIsBoundToHeadAndAnyAlteredByteIsCaught)
{
    for (int round = 0; round < 50; ++round) {
        const QByteArray head = MakeVerificationHead();
        ASSERT_EQ(head.size(), 3);
        // Each head byte is at most 254, so the +1 below always changes it.
        for (char b : head)
            ASSERT_LE(quint8(b), 254);
        // The stored form is three head bytes, the payload, then a tail derived from the head;
        // here byte 3 is the payload and bytes 4 to 6 are the tail.
        const QByteArray stored = head + "x" + VerificationTail(head);
        ASSERT_TRUE(HasValidVerification(stored));
        // Byte 3 is the payload and is skipped: the tail is tied to the head only.
        for (int i : {0, 1, 2, 4, 5, 6}) {
            QByteArray altered = stored;
            altered[i] = char(altered[i] + 1);
            EXPECT_FALSE(HasValidVerification(altered)) << "byte " << i;
        }
    }
    const QByteArray head = MakeVerificationHead();
    // Head and tail with nothing between them are rejected, as is an empty array.
    EXPECT_FALSE(HasValidVerification(head + VerificationTail(head)));
    EXPECT_FALSE(HasValidVerification(QByteArray()));
}

} // namespace
