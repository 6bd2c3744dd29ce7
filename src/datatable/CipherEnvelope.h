#pragma once
// The two cipher envelopes of the table storage.
//
// Stream envelope (bytes): 8 salt bytes s0..s7 (each 0..241), the bytes cipher + s4 and
// hash + s5, one block of vector bytes for a block cipher, then the payload in CBC (see
// CipherModes.h), exactly as long as the payload. Key: digest of the salt bytes followed by
// the UTF-16LE passphrase.
//
// String envelope (text): 8 salt characters from 0-9A-Za-z, the characters salt[3] - cipher
// and salt[4] - hash, one block of vector characters from the same alphabet, then the Base64
// of the UTF-16LE text in 8-bit CFB. Key: digest of the UTF-16LE salt followed by the
// passphrase.
//
// Salts and vectors come from the system's cryptographic random source. The overloads that
// take them are for callers that need a reproducible envelope.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace TableCrypto {

QByteArray Utf16LeBytes(const QString& text);
// Null for an odd byte count.
std::optional<QString> TextFromUtf16Le(QByteArrayView bytes);

QByteArray SealStreamEnvelope(int cipherId, int hashId, const QString& passphrase,
                              QByteArrayView payload);
// `salt`: 8 bytes, each at most 241; `vector`: one block (ignored for the stream cipher).
QByteArray SealStreamEnvelope(int cipherId, int hashId, const QString& passphrase,
                              QByteArrayView payload, QByteArrayView salt, QByteArrayView vector);
// Null when the envelope is too short, names an unknown cipher or hash, or lacks its vector.
std::optional<QByteArray> OpenStreamEnvelope(QByteArrayView envelope, const QString& passphrase);

QString SealStringEnvelope(int cipherId, int hashId, const QString& passphrase,
                           const QString& text);
// `salt`: 8 characters, `vector`: one block of characters, both from the envelope alphabet.
QString SealStringEnvelope(int cipherId, int hashId, const QString& passphrase, const QString& text,
                           const QString& salt, const QString& vector);
// Null when the envelope is too short, names an unknown cipher or hash, or its Base64 or
// UTF-16 text is damaged.
std::optional<QString> OpenStringEnvelope(const QString& envelope, const QString& passphrase);

} // namespace TableCrypto
