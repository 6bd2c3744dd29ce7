// Stream and file forms of tables and table collections.
#include "datatable/DataTable.h"
#include "datatable/DataTables.h"
#include "datatable/TableStreamForm.h"
#include "datatable/TextScan.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace {

// Table files are small; anything larger is damaged or hostile and is not read into memory.
constexpr qint64 MaxTableFileSize = qint64(256) * 1024 * 1024;

// Every "," and "|" of a table text starts a cell. A text of nothing but separators would
// build hundreds of millions of empty cells (tens of bytes each); real tables stay far below
// this many, and a text beyond it is refused as damaged before any cell is built.
constexpr std::size_t MaxTableCells = std::size_t(32) * 1024 * 1024;

bool CellCountWithinLimit(QStringView text)
{
    const char16_t* begin = text.utf16();
    const char16_t* end = begin + text.size();
    return TextScan::CountChar(begin, end, u',') + TextScan::CountChar(begin, end, u'|') <
           MaxTableCells;
}

// The whole device from its start, or nothing when it is unreadable or too large.
std::optional<QByteArray> ReadWholeDevice(QIODevice& device)
{
    if (!device.isReadable()) return std::nullopt;
    if (!device.isSequential()) {
        if (device.size() > MaxTableFileSize || !device.seek(0)) return std::nullopt;
        return device.read(device.size());
    }
    QByteArray bytes;
    while (true) {
        const QByteArray chunk = device.read(qint64(1) << 20);
        if (chunk.isEmpty()) break;
        bytes += chunk;
        if (bytes.size() > MaxTableFileSize) return std::nullopt;
    }
    return bytes;
}

TableCrypto::TableStorageOptions StorageOptionsOf(const TDataTable& table)
{
    return {table.IOMode(), table.Key(), table.KeyCustom(), table.IsAddVerifyCode()};
}

// Reads an existing, non-empty table file into table through LoadFromStream.
TLoadResult ReadTableFile(TDataTable& table, const QString& fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.exists() || file.size() == 0) return lrMissing;
    if (!file.open(QIODevice::ReadOnly)) return lrDamaged;
    return table.LoadFromStream(file) ? lrLoaded : lrDamaged;
}

} // namespace

bool TDataTable::LoadFromStream(QIODevice& stream)
{
    const auto stored = ReadWholeDevice(stream);
    if (!stored) return false;
    const auto decoded = TableCrypto::DecodeTableText(*stored, StorageOptionsOf(*this));
    if (decoded.Status == TableCrypto::TableDecodeStatus::Rejected) return false;
    if (!CellCountWithinLimit(decoded.Text)) return false;
    // An undecipherable stream reads as the empty text: one row with one empty cell.
    Init(decoded.Text);
    return decoded.Status == TableCrypto::TableDecodeStatus::Decoded;
}

void TDataTable::SaveToStream(const QString& s, QIODevice& stream)
{
    stream.write(TableCrypto::EncodeTableText(s, StorageOptionsOf(*this)));
}

TLoadResult TDataTable::Load(const QString& fileName, int autoCreateRowCount,
                             int autoCreateCellCount)
{
    FFileName = fileName;
    BeginUpdate();
    Clear();
    const TLoadResult result = ReadTableFile(*this, fileName);
    EndUpdate(cmLoad);
    SetDataChanged(false);
    if (ItemCount() == 0) Init(autoCreateRowCount, autoCreateCellCount);
    return result;
}

bool TDataTable::Save(bool isAs)
{
    if (FFileName.isEmpty()) return false;
    if (!isAs && !FDataChanged) return true;
    // Written beside the old file and renamed over it, so a failed write keeps the old file.
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    SaveToStream(ToString(true), file);
    if (!file.commit()) return false;
    SetDataChanged(false);
    return true;
}

bool TDataTable::SaveAs(const QString& fileName)
{
    if (fileName.isEmpty()) return false;
    FFileName = fileName;
    return Save(true);
}

void TDataTable::AppendFromFile(const QString& fileName, int maxCount)
{
    TDataTable source(FKey, FConvertSet);
    source.SetIOMode(FIOMode);
    source.SetKeyCustom(FKeyCustom);
    source.SetIsAddVerifyCode(FIsAddVerifyCode);
    // A damaged file adds nothing (not the empty row that its failed read leaves).
    if (ReadTableFile(source, fileName) == lrLoaded) AppendFrom(source, maxCount);
}

bool TDataTables::LoadFromStream(QIODevice& stream, int mode)
{
    const auto stored = ReadWholeDevice(stream);
    if (!stored) return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*stored);
    if (decoder.hasError() || !CellCountWithinLimit(text)) return false;
    if (mode == 1) text.remove(QStringLiteral("\r\n"));
    BeginUpdate();
    Init(text);
    EndUpdate(cmTableInit);
    return true;
}

bool TDataTables::SaveToStream(QIODevice& stream, int mode)
{
    const QByteArray bytes = ToString(mode).toUtf8();
    return stream.write(bytes) == bytes.size();
}

bool TDataTables::Load(const QString& fileName, int mode)
{
    FFileName = fileName;
    BeginUpdate();
    Clear();
    bool loaded = false;
    QFile file(fileName);
    if (!fileName.isEmpty() && file.exists() && file.size() > 0 && file.open(QIODevice::ReadOnly))
        loaded = LoadFromStream(file, mode);
    EndUpdate(cmLoad);
    SetDataChanged(false);
    return loaded;
}

bool TDataTables::Save(const QString& fileName, int mode)
{
    if (fileName.isEmpty()) return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!SaveToStream(file, mode) || !file.commit()) return false;
    FFileName = fileName;
    SetDataChanged(false);
    return true;
}
