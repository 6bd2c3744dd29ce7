/*
 * Encodes a table text into its stored bytes and decodes it back, with each layer driven by the
 * same TableStorageOptions. Encoding goes from the inside out: string envelope, UTF-8, stream
 * envelope, then verification bytes. Decoding undoes these in reverse, so reader and writer must
 * use equal options. With both mode bits set, the text is enveloped twice.
 */
#include "datatable/TableStreamForm.h"

#include "datatable/CipherEnvelope.h"
#include "datatable/TableProtection.h"

#include <QStringDecoder>

#include <optional>

namespace TableCrypto {
namespace {

// Strict UTF-8: bytes that are not UTF-8 are refused rather than read with replacement
// characters, so a wrong key or a damaged file cannot pass for a table of garbage.
std::optional<QString> StrictUtf8(QByteArrayView bytes)
{
    // Stateless: a multi-byte sequence cut off at the end counts as an error instead of being held
    // back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

} // namespace

QByteArray EncodeTableText(const QString& text, const TableStorageOptions& options)
{
    const QString body =
        (options.IOMode & ioTextCipher)
            ? SealStringEnvelope(TextCipher, TextHash,
                                 TextCipherPassphrase(options.Key, options.KeyCustom), text)
            : text;
    QByteArray stored = body.toUtf8();
    if (options.IOMode & ioProtected)
        stored = SealStreamEnvelope(ProtectedCipher, ProtectedHash, DerivePassphrase(options.Key),
                                    stored);
    if (!options.AddVerifyCode) return stored;
    const QByteArray head = MakeVerificationHead();
    QByteArray verified;
    verified.reserve(head.size() + stored.size() + VerificationTailSize);
    verified.append(head).append(stored).append(VerificationTail(head));
    return verified;
}

DecodedTableText DecodeTableText(QByteArrayView stored, const TableStorageOptions& options)
{
    QByteArrayView payload = stored;
    if (options.AddVerifyCode) {
        if (!HasValidVerification(stored)) return {TableDecodeStatus::Rejected, {}};
        // Keeps the bytes between the three-byte head and tail; the check above guarantees there
        // is at least one.
        payload = stored.sliced(VerificationHeadSize,
                                stored.size() - VerificationHeadSize - VerificationTailSize);
    }
    const DecodedTableText failed{TableDecodeStatus::Undecipherable, {}};

    std::optional<QString> text;
    if (options.IOMode & ioProtected) {
        const auto bytes = OpenStreamEnvelope(payload, DerivePassphrase(options.Key));
        if (!bytes) return failed;
        // Bytes from an opened stream envelope must still be valid UTF-8, or the whole read fails.
        text = StrictUtf8(*bytes);
    } else {
        text = StrictUtf8(payload);
    }
    if (!text) return failed;

    if (options.IOMode & ioTextCipher) {
        text = OpenStringEnvelope(*text, TextCipherPassphrase(options.Key, options.KeyCustom));
        if (!text) return failed;
    }
    // Only CR LF pairs are removed; a lone CR or LF stays.
    if (options.IOMode & ioLineBreak) text->remove(QStringLiteral("\r\n"));
    return {TableDecodeStatus::Decoded, std::move(*text)};
}

} // namespace TableCrypto
