#pragma once
// The two chaining modes of the table storage, over any KeyedCipher. For the stream cipher
// both modes reduce to XOR with its key stream and the vector is ignored.
//
// CBC here keeps the ciphertext exactly as long as the plaintext: whole blocks are chained as
// usual and a final partial block of n bytes is XORed with the first n bytes of the
// encryption of the last ciphertext block (of the vector when there is no whole block).
#include "datatable/CipherSuite.h"

#include <QByteArray>
#include <QByteArrayView>

namespace TableCrypto {

// `vector` must be one block long for a block cipher.
QByteArray CbcEncrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView plain);
QByteArray CbcDecrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView encrypted);
// The same, written to `out`, which has room for the whole input and does not overlap it
// (so an envelope is built in place, without copying its largest part).
void CbcEncryptTo(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView plain,
                  unsigned char* out);
void CbcDecryptTo(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView encrypted,
                  unsigned char* out);

// 8-bit cipher feedback: one block encryption per byte, the shift register takes the
// ciphertext byte.
QByteArray Cfb8Encrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView plain);
QByteArray Cfb8Decrypt(KeyedCipher& cipher, QByteArrayView vector, QByteArrayView encrypted);

} // namespace TableCrypto
