#pragma once
// Built-in keys of the table storage: the three verification constants and the text and
// vector of the passphrase derivation. Writer and reader must agree on them, so they have one
// home: CMake cache variables (src/datatable/CMakeLists.txt) passed in as compile definitions.
//
// These keys only hide settings files from casual reading. Anyone holding the program can
// recover them, so they are no protection against a determined reader.
#include <QByteArray>
#include <QString>

#include <cstdint>

#if !defined(PE_TABLE_VERIFY_K1) || !defined(PE_TABLE_VERIFY_K2) ||                                \
    !defined(PE_TABLE_VERIFY_K3) || !defined(PE_TABLE_DERIVATION_TEXT) ||                          \
    !defined(PE_TABLE_DERIVATION_VECTOR)
#error "Table storage keys are set by src/datatable/CMakeLists.txt"
#endif

namespace StorageKeys {

constexpr std::uint8_t VerifyK1 = PE_TABLE_VERIFY_K1;
constexpr std::uint8_t VerifyK2 = PE_TABLE_VERIFY_K2;
constexpr std::uint8_t VerifyK3 = PE_TABLE_VERIFY_K3;

// Eight characters; the Twofish key of the derivation is their HAVAL digest.
inline QString DerivationText() { return QStringLiteral(PE_TABLE_DERIVATION_TEXT); }

// Sixteen bytes, kept as hex text so that the build setting stays readable.
inline QByteArray DerivationVector() { return QByteArray::fromHex(PE_TABLE_DERIVATION_VECTOR); }

} // namespace StorageKeys
