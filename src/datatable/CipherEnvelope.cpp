/*
 * Builds and opens the two envelope formats described in the header. A key is made from the salt
 * and the passphrase with DeriveCipherKey and KeyedCipher::Create. The stream envelope is then run
 * through CBC and the string envelope through CFB8 from CipherModes. The cipher and hash ids are
 * stored offset by salt values, so opening recovers them from the header before any key exists.
 * The overloads without salt and vector draw random ones and call the explicit overloads.
 */
#include "datatable/CipherEnvelope.h"

#include "datatable/CipherModes.h"
#include "datatable/CipherSuite.h"

#include <QRandomGenerator>

#include <algorithm>

namespace TableCrypto {
namespace {

constexpr int SaltLength = 8;
constexpr int HeaderLength = SaltLength + 2; // salt and the two id bytes or characters
constexpr int StreamSaltLimit = 242;         // salt bytes are 0..241, so ids never wrap

const QString& EnvelopeAlphabet()
{
    static const QString alphabet =
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return alphabet;
}

// Each byte is drawn independently in 0..limit-1. A limit of 256 allows any byte.
QByteArray RandomBytes(int count, int limit)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(QRandomGenerator::system()->bounded(limit));
    return bytes;
}

QString RandomAlphabetText(int count)
{
    const QString& alphabet = EnvelopeAlphabet();
    QString text(count, Qt::Uninitialized);
    for (QChar& c : text)
        c = alphabet[QRandomGenerator::system()->bounded(int(alphabet.size()))];
    return text;
}

std::unique_ptr<KeyedCipher> MakeEnvelopeCipher(int cipherId, int hashId, QByteArrayView material)
{
    return KeyedCipher::Create(cipherId, DeriveCipherKey(cipherId, hashId, material));
}

} // namespace

// Writes the low byte first for each UTF-16 unit: "A" becomes 0x41 0x00.
QByteArray Utf16LeBytes(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        bytes[2 * i] = char(code & 0xFF);
        bytes[2 * i + 1] = char(code >> 8);
    }
    return bytes;
}

// Empty bytes give an empty text. Odd counts are rejected because a unit would be cut in half.
std::optional<QString> TextFromUtf16Le(QByteArrayView bytes)
{
    if (bytes.size() % 2 != 0) return std::nullopt;
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
    return text;
}

QByteArray SealStreamEnvelope(int cipherId, int hashId, const QString& passphrase,
                              QByteArrayView payload)
{
    // CipherBlockSize is 0 for RC4, so the stream cipher gets an empty vector.
    return SealStreamEnvelope(cipherId, hashId, passphrase, payload,
                              RandomBytes(SaltLength, StreamSaltLimit),
                              RandomBytes(CipherBlockSize(cipherId), 256));
}

QByteArray SealStreamEnvelope(int cipherId, int hashId, const QString& passphrase,
                              QByteArrayView payload, QByteArrayView salt, QByteArrayView vector)
{
    const int blockSize = CipherBlockSize(cipherId);
    if (!IsCipherId(cipherId) || !IsHashId(hashId) || salt.size() != SaltLength ||
        vector.size() < blockSize)
        return {};
    auto cipher =
        MakeEnvelopeCipher(cipherId, hashId, salt.toByteArray() + Utf16LeBytes(passphrase));
    if (!cipher) return {};
    // Header, vector and the enciphered payload, written straight into the envelope.
    QByteArray envelope(HeaderLength + blockSize + payload.size(), Qt::Uninitialized);
    char* at = std::copy(salt.begin(), salt.end(), envelope.data());
    *at++ = char(cipherId + quint8(salt[4]));
    *at++ = char(hashId + quint8(salt[5]));
    // Only the first block of a longer vector is used and stored.
    const QByteArrayView usedVector = vector.first(blockSize);
    at = std::copy(usedVector.begin(), usedVector.end(), at);
    // CBC here keeps the length, so the payload fills exactly the space left after the header and
    // vector.
    CbcEncryptTo(*cipher, usedVector, payload, reinterpret_cast<unsigned char*>(at));
    return envelope;
}

std::optional<QByteArray> OpenStreamEnvelope(QByteArrayView envelope, const QString& passphrase)
{
    if (envelope.size() < HeaderLength) return std::nullopt;
    const QByteArrayView salt = envelope.first(SaltLength);
    // Subtracting the same salt byte modulo 256 undoes the offset: 203 - 200 gives 3.
    const int cipherId = quint8(quint8(envelope[8]) - quint8(salt[4]));
    const int hashId = quint8(quint8(envelope[9]) - quint8(salt[5]));
    if (!IsCipherId(cipherId) || !IsHashId(hashId)) return std::nullopt;
    const int blockSize = CipherBlockSize(cipherId);
    // An envelope of exactly header plus vector opens to an empty payload.
    if (envelope.size() < HeaderLength + blockSize) return std::nullopt;
    const QByteArrayView vector = envelope.sliced(HeaderLength, blockSize);
    auto cipher =
        MakeEnvelopeCipher(cipherId, hashId, salt.toByteArray() + Utf16LeBytes(passphrase));
    if (!cipher) return std::nullopt;
    return CbcDecrypt(*cipher, vector, envelope.sliced(HeaderLength + blockSize));
}

QString SealStringEnvelope(int cipherId, int hashId, const QString& passphrase, const QString& text)
{
    return SealStringEnvelope(cipherId, hashId, passphrase, text, RandomAlphabetText(SaltLength),
                              RandomAlphabetText(CipherBlockSize(cipherId)));
}

QString SealStringEnvelope(int cipherId, int hashId, const QString& passphrase, const QString& text,
                           const QString& salt, const QString& vector)
{
    const int blockSize = CipherBlockSize(cipherId);
    if (!IsCipherId(cipherId) || !IsHashId(hashId) || salt.size() != SaltLength ||
        vector.size() < blockSize)
        return {};
    const QString usedVector = vector.left(blockSize);
    // Unlike the stream envelope, the salt is part of the UTF-16LE material here, together with
    // the passphrase.
    auto cipher = MakeEnvelopeCipher(cipherId, hashId, Utf16LeBytes(salt + passphrase));
    // The vector characters come from the ASCII alphabet, so toLatin1 gives one byte for each.
    const QByteArray encrypted = Cfb8Encrypt(*cipher, usedVector.toLatin1(), Utf16LeBytes(text));
    // Here the ids are subtracted from salt[3] and salt[4] as characters. Salt 'k' (107) with
    // cipher 3 stores 'h' (104).
    return salt + QChar(char16_t(salt[3].unicode() - cipherId)) +
           QChar(char16_t(salt[4].unicode() - hashId)) + usedVector +
           QString::fromLatin1(encrypted.toBase64());
}

std::optional<QString> OpenStringEnvelope(const QString& envelope, const QString& passphrase)
{
    // At least one character must follow the header.
    if (envelope.size() <= HeaderLength) return std::nullopt;
    // envelope[3] is salt[3] and envelope[8] is salt[3] - cipher, so their difference is the
    // cipher id.
    const int cipherId = int(envelope[3].unicode()) - int(envelope[8].unicode());
    const int hashId = int(envelope[4].unicode()) - int(envelope[9].unicode());
    if (!IsCipherId(cipherId) || !IsHashId(hashId)) return std::nullopt;
    const int blockSize = CipherBlockSize(cipherId);
    if (envelope.size() < HeaderLength + blockSize) return std::nullopt;

    QByteArray vector;
    // Vector characters must fit one byte, matching the toLatin1 done when sealing.
    for (const QChar c : QStringView(envelope).sliced(HeaderLength, blockSize)) {
        if (c.unicode() > 0xFF) return std::nullopt;
        vector.append(char(c.unicode()));
    }
    const QStringView base64Text = QStringView(envelope).sliced(HeaderLength + blockSize);
    // toLatin1 would turn a character above U+00FF into '?' and hide it from the Base64 check. For
    // that reason every non-ASCII character is rejected here first.
    for (const QChar c : base64Text)
        if (c.unicode() > 0x7F) return std::nullopt;
    // With AbortOnBase64DecodingErrors, invalid Base64 yields a failed result, which is checked
    // next.
    const auto decoded = QByteArray::fromBase64Encoding(base64Text.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;

    auto cipher =
        MakeEnvelopeCipher(cipherId, hashId, Utf16LeBytes(envelope.left(SaltLength) + passphrase));
    if (!cipher) return std::nullopt;
    // CFB8 keeps the length of the decoded bytes. An odd byte count therefore makes
    // TextFromUtf16Le fail.
    return TextFromUtf16Le(Cfb8Decrypt(*cipher, vector, *decoded));
}

} // namespace TableCrypto
