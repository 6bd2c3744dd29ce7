/*
 * Turns a table key into the passphrases of the two envelope modes, and makes and checks the
 * verification bytes that can surround a stored table. DerivePassphrase serves both modes.
 * VerificationTail serves both the writer and HasValidVerification, so both sides compute the same
 * bytes.
 */
#include "datatable/TableProtection.h"

#include "datatable/CipherEnvelope.h"
#include "datatable/CipherModes.h"
#include "datatable/StorageKeys.h"

#include <QRandomGenerator>

namespace TableCrypto {

QString DerivePassphrase(const QString& key)
{
    if (key.isEmpty()) return {};
    // A fresh cipher is built on each call, so no state carries over between calls and one key
    // always yields one passphrase.
    auto cipher = KeyedCipher::Create(
        ciTwofish,
        DeriveCipherKey(ciTwofish, hiHaval, Utf16LeBytes(StorageKeys::DerivationText())));
    const QByteArray encrypted =
        Cfb8Encrypt(*cipher, StorageKeys::DerivationVector(), Utf16LeBytes(key));
    return QString::fromLatin1(encrypted.toBase64());
}

QString TextCipherPassphrase(const QString& key, const QString& keyCustom)
{
    const QString custom = OpenStringEnvelope(keyCustom, QString()).value_or(QString());
    return custom + DerivePassphrase(key);
}

QByteArray MakeVerificationHead()
{
    QByteArray head(VerificationHeadSize, Qt::Uninitialized);
    for (char& b : head)
        b = char(QRandomGenerator::system()->bounded(255));
    return head;
}

QByteArray VerificationTail(QByteArrayView head)
{
    const auto h = [&](int i) { return quint8(head[i]); };
    QByteArray tail(VerificationTailSize, Qt::Uninitialized);
    // The head is used in reverse order with wrapping 8-bit arithmetic: head 10, 20, 30 gives tail
    // 30−K3, 20+K2, 10+K1, each taken modulo 256.
    tail[0] = char(quint8(h(2) - StorageKeys::VerifyK3));
    tail[1] = char(quint8(h(1) + StorageKeys::VerifyK2));
    tail[2] = char(quint8(h(0) + StorageKeys::VerifyK1));
    return tail;
}

bool HasValidVerification(QByteArrayView stored)
{
    // At least one payload byte between head and tail.
    if (stored.size() < VerificationHeadSize + VerificationTailSize + 1) return false;
    // Only the head and tail are compared; the payload between them is not checked.
    return VerificationTail(stored.first(VerificationHeadSize)) ==
           stored.last(VerificationTailSize);
}

} // namespace TableCrypto
