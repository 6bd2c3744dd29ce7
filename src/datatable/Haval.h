#pragma once
// HAVAL with a 256-bit digest and 3, 4 or 5 passes (Zheng, Pieprzyk, Seberry, 1992).
// Crypto++ has no HAVAL, so the program carries this small implementation; the table storage
// uses the 5-pass form.
#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

class HavalHash {
public:
    static constexpr int DigestSize = 32;

    explicit HavalHash(int passes = 5);

    void Update(QByteArrayView data);
    // Returns the digest and resets the object for a new message.
    QByteArray Final();

    // One-shot digest of the 5-pass form.
    static QByteArray Digest(QByteArrayView data, int passes = 5);

private:
    void Reset();
    void CompressBlock(const unsigned char* block);

    int FPasses;
    std::array<std::uint32_t, 8> FState{};
    std::array<unsigned char, 128> FBuffer{};
    int FBuffered = 0;
    std::uint64_t FBitCount = 0;
};
