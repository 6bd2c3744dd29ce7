#pragma once
// Integers stored in picture files, read from bytes the caller has checked are there.
#include <cstdint>

inline std::uint32_t U16LE(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
inline std::uint32_t U32LE(const std::uint8_t* p) { return U16LE(p) | U16LE(p + 2) << 16; }
inline std::int32_t I32LE(const std::uint8_t* p) { return std::int32_t(U32LE(p)); }
inline std::uint32_t U32BE(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}
