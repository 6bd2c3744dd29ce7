// The stream form of a table text on its own: every IO mode, verification bytes, keys, and
// the damaged inputs that must be refused.
#include "datatable/CipherEnvelope.h"
#include "datatable/TableProtection.h"
#include "datatable/TableStreamForm.h"

#include <gtest/gtest.h>

using namespace TableCrypto;

namespace {

// Tests the stream form of a table text on its own: encoding to bytes and decoding back under
// every IO mode from 0 to 7, with and without verification bytes and keys. `Options` builds the
// storage options from a mode, a verify flag and the two keys. Round trips must give back the
// exact text; further tests pin the plain and text-cipher layouts, show that protected output
// differs on each encode, and check that only CR LF pairs are dropped in line-break mode. A table
// of damaged or short streams checks which failures count as Rejected and which as Undecipherable,
// and that the text is empty in both.
const QString SampleText = QStringLiteral("#Name,5,,,,,,,,#x,y|z,\u4e2d\u6587|last,row");

TableStorageOptions Options(int mode, bool verify, const QString& key = QString(),
                            const QString& keyCustom = QString())
{
    // The fields go in the order mode, key, custom key, verify, which differs from the parameter
    // order.
    return {mode, key, keyCustom, verify};
}

TEST(StreamForm, RoundTripsEveryModeWithAndWithoutVerificationAndKeys)
{
    // The custom key is a string envelope sealed with an empty passphrase, as the text-cipher
    // passphrase expects.
    const QString custom = SealStringEnvelope(ciRijndael, hiMd5, QString(), QStringLiteral("c"));
    struct Keys {
        const char* Name;
        QString Key;
        QString KeyCustom;
    };
    const Keys keySets[] = {
        {"no key", {}, {}}, {"key", "Key", {}}, {"key and custom", "Key", custom}};
    // Modes 0 to 7 cover every combination of three flag bits.
    for (int mode = 0; mode <= 7; ++mode)
        for (bool verify : {false, true})
            for (const Keys& keys : keySets) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << " verify " << verify << " " << keys.Name);
                const auto options = Options(mode, verify, keys.Key, keys.KeyCustom);
                const QByteArray stored = EncodeTableText(SampleText, options);
                const auto decoded = DecodeTableText(stored, options);
                EXPECT_EQ(decoded.Status, TableDecodeStatus::Decoded);
                EXPECT_EQ(decoded.Text, SampleText);
            }
}

TEST(StreamForm, PlainModeStoresTheUtf8BytesBetweenTheVerificationBytes)
{
    const QByteArray utf8 = SampleText.toUtf8();
    EXPECT_EQ(EncodeTableText(SampleText, Options(0, false)), utf8);
    const QByteArray verified = EncodeTableText(SampleText, Options(0, true));
    // Verification adds a three-byte head before the UTF-8 bytes and a three-byte tail after them.
    ASSERT_EQ(verified.size(), utf8.size() + 6);
    EXPECT_EQ(verified.mid(3, utf8.size()), utf8);
    EXPECT_TRUE(HasValidVerification(verified));
}

TEST(StreamForm, TextCipherStoresAStringEnvelopeUnderTheCombinedPassphrase)
{
    const QString custom = SealStringEnvelope(ciRijndael, hiMd5, QString(), QStringLiteral("c"));
    const QByteArray stored =
        EncodeTableText(SampleText, Options(ioTextCipher, false, "Key", custom));
    const QString envelope = QString::fromUtf8(stored);
    // The stored bytes are the UTF-8 of a string envelope opened under the custom key's text
    // joined to the key's derived passphrase.
    EXPECT_EQ(OpenStringEnvelope(envelope, TextCipherPassphrase("Key", custom)), SampleText);
    // The wrong key gives some other text (no integrity check in this envelope).
    EXPECT_NE(OpenStringEnvelope(envelope, TextCipherPassphrase("Kez", custom)), SampleText);
}

TEST(StreamForm, ProtectedModeWithAnEmptyKeyIsStillEncipheredAndNeverRepeats)
{
    const auto options = Options(ioProtected, false);
    const QByteArray first = EncodeTableText(SampleText, options);
    const QByteArray second = EncodeTableText(SampleText, options);
    // Even with no key the output uses a fresh salt and vector, so two encodes of the same text
    // differ.
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.contains("Name"));
    EXPECT_EQ(first.size(), second.size());
    int sameBytes = 0;
    for (int i = 0; i < first.size(); ++i)
        sameBytes += first[i] == second[i];
    // Fewer than a quarter of the positions match between the two encodings.
    EXPECT_LT(sameBytes, first.size() / 4);
    EXPECT_EQ(DecodeTableText(first, options).Text, SampleText);
    EXPECT_EQ(DecodeTableText(second, options).Text, SampleText);
}

TEST(StreamForm, WrongKeyDoesNotPassForATable)
{
    // The text is repeated eight times so the decoded bytes are long.
    const QString longText = SampleText.repeated(8);
    for (int mode : {ioProtected, ioProtected | ioTextCipher}) {
        SCOPED_TRACE(mode);
        const QByteArray stored = EncodeTableText(longText, Options(mode, false, "right"));
        const auto decoded = DecodeTableText(stored, Options(mode, false, "wrong"));
        // A wrong key in protected or text-cipher mode is reported as Undecipherable with an empty
        // text, not as a wrong table.
        EXPECT_EQ(decoded.Status, TableDecodeStatus::Undecipherable);
        EXPECT_TRUE(decoded.Text.isEmpty());
    }
}

TEST(StreamForm, LineBreakModeRemovesEveryCrLfPairOnly)
{
    const QString written = QStringLiteral("#A,1#\r\nx,y\r\n|z,w\r\n|a\nb\rc");
    for (int mode : {ioLineBreak, ioLineBreak | ioProtected, ioLineBreak | ioTextCipher}) {
        SCOPED_TRACE(mode);
        const auto options = Options(mode, true, "k");
        const auto decoded = DecodeTableText(EncodeTableText(written, options), options);
        // Each CR LF pair goes, but a lone LF or a lone CR stays.
        EXPECT_EQ(decoded.Text, QStringLiteral("#A,1#x,y|z,w|a\nb\rc"));
    }
    // Without the mode the pairs stay.
    EXPECT_EQ(DecodeTableText(written.toUtf8(), Options(0, false)).Text, written);
}

TEST(StreamForm, RefusesDamagedAndShortStreams)
{
    const QByteArray verifiedProtected = EncodeTableText(SampleText, Options(ioProtected, true));
    QByteArray lastAltered = verifiedProtected;
    // Altering the last tail byte or the first head byte breaks the verification, so these decode
    // as Rejected.
    lastAltered[lastAltered.size() - 1] = char(lastAltered.back() ^ 0x01);
    QByteArray firstAltered = verifiedProtected;
    firstAltered[0] = char(firstAltered[0] ^ 0x80);
    const QByteArray head = MakeVerificationHead();
    const QByteArray fiveBytes("\x01\x02\x03\x04\x05", 5);

    struct Case {
        const char* Name;
        QByteArray Stored;
        TableStorageOptions Options;
        TableDecodeStatus Expected;
    };
    const Case cases[] = {
        {"last byte altered", lastAltered, Options(ioProtected, true), TableDecodeStatus::Rejected},
        {"first byte altered", firstAltered, Options(ioProtected, true),
         TableDecodeStatus::Rejected},
        {"six bytes with verification", verifiedProtected.left(6), Options(ioProtected, true),
         TableDecodeStatus::Rejected},
        {"empty with verification", QByteArray(), Options(0, true), TableDecodeStatus::Rejected},
        {"five-byte protected payload", fiveBytes, Options(ioProtected, false),
         TableDecodeStatus::Undecipherable},
        {"five-byte protected payload inside good verification",
         head + fiveBytes + VerificationTail(head), Options(ioProtected, true),
         TableDecodeStatus::Undecipherable},
        {"empty protected stream", QByteArray(), Options(ioProtected, false),
         TableDecodeStatus::Undecipherable},
        {"not UTF-8", QByteArray("#A#x\xff\xfe"), Options(0, false),
         TableDecodeStatus::Undecipherable},
        {"text cipher over a plain table", SampleText.toUtf8(), Options(ioTextCipher, false),
         TableDecodeStatus::Undecipherable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto decoded = DecodeTableText(c.Stored, c.Options);
        EXPECT_EQ(decoded.Status, c.Expected);
        EXPECT_TRUE(decoded.Text.isEmpty());
    }
}

} // namespace
