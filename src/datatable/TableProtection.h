#pragma once
// The table storage's use of the envelopes: which cipher and hash each mode takes, how a
// table key becomes a passphrase, and the verification bytes around a stored table.
#include "datatable/CipherSuite.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace TableCrypto {

// Protected mode: stream envelope over the UTF-8 bytes.
constexpr int ProtectedCipher = ciCast128;
constexpr int ProtectedHash = hiSha1;
// Text-cipher mode: string envelope over the text.
constexpr int TextCipher = ciRijndael;
constexpr int TextHash = hiMd5;

// The passphrase of a table key: empty for an empty key, otherwise the Base64 of the key's
// UTF-16LE bytes in 8-bit CFB Twofish, keyed by the HAVAL digest of the built-in derivation
// text, with the built-in derivation vector. No salt, so a key always gives the same
// passphrase.
QString DerivePassphrase(const QString& key);

// The passphrase of text-cipher mode: the custom key (itself a string envelope under an empty
// passphrase; unreadable counts as empty) followed by the derived passphrase of the key.
QString TextCipherPassphrase(const QString& key, const QString& keyCustom);

constexpr int VerificationHeadSize = 3;
constexpr int VerificationTailSize = 3;
// Three random bytes, each 0..254, written before the stored bytes.
QByteArray MakeVerificationHead();
// The three bytes written after the stored bytes, bound to the head by the built-in constants.
QByteArray VerificationTail(QByteArrayView head);
// True when `stored` (head, payload, tail) is long enough and its head and tail agree.
bool HasValidVerification(QByteArrayView stored);

} // namespace TableCrypto
