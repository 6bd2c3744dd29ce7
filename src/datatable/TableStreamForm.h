#pragma once
// The stream form of a table text: optional verification bytes around the stored bytes, the
// text optionally in a string envelope, then UTF-8, optionally in a stream envelope.
// Independent of TDataTable so that the form can be checked on its own.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace TableCrypto {

// Bits of the IO mode.
constexpr int ioLineBreak = 1;
constexpr int ioProtected = 2;
constexpr int ioTextCipher = 4;

struct TableStorageOptions {
    int IOMode = ioProtected;
    QString Key;
    QString KeyCustom;
    bool AddVerifyCode = false;
};

QByteArray EncodeTableText(const QString& text, const TableStorageOptions& options);

enum class TableDecodeStatus {
    Decoded,
    // Verification bytes missing or wrong: nothing may be read, the table stays as it is.
    Rejected,
    // An envelope could not be opened or the bytes were not UTF-8: the text is empty.
    Undecipherable,
};

struct DecodedTableText {
    TableDecodeStatus Status = TableDecodeStatus::Decoded;
    QString Text;
};

// Line breaks (CR LF) are removed in line-break mode.
DecodedTableText DecodeTableText(QByteArrayView stored, const TableStorageOptions& options);

} // namespace TableCrypto
