#pragma once
// CAST-128 for the protected table files, fast on many blocks.
//
// Crypto++ runs CAST-128 one block at a time and keeps its round values in memory, so every
// round waits on the one before. These classes take Crypto++'s key schedule and S-boxes as they
// are (SetKey, single blocks and the KeyedCipher wrapper behave exactly as Crypto++'s) and add
// register-only rounds; CBC decryption, whose blocks are independent, runs four blocks at once.
#include <cryptopp/cast.h>

#include <cstddef>
#include <cstdint>

namespace TableCrypto {

class Cast128Encryption final : public CryptoPP::CAST128::Encryption {
public:
    // One 8-byte block from in to out (they may be the same buffer).
    void EncryptOne(const unsigned char* in, unsigned char* out) const;
};

class Cast128Decryption final : public CryptoPP::CAST128::Decryption {
public:
    // Decrypts length bytes of whole blocks from in to out (separate buffers) and XORs each
    // result with the matching block of xorWith.
    void DecryptBlocksXor(const unsigned char* in, const unsigned char* xorWith, unsigned char* out,
                          std::size_t length) const;

private:
    template <int Lanes>
    void DecryptLanes(const unsigned char* in, const unsigned char* xorWith,
                      unsigned char* out) const;
};

} // namespace TableCrypto
