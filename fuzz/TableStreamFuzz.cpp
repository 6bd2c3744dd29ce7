// Fuzzes the stream form readers. The first byte chooses the options: bits 0-2 the IO mode,
// bit 3 verification bytes, bit 4 a table key, bit 5 the collection reader instead.
#include "datatable/DataTable.h"
#include "datatable/DataTables.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const std::uint8_t options = data[0];
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);

    if (options & 0x20) {
        TDataTables tables;
        tables.LoadFromStream(buffer, options & 1);
        return 0;
    }
    TDataTable table;
    table.SetIOMode(options & 7);
    table.SetIsAddVerifyCode((options & 0x08) != 0);
    if (options & 0x10) table.SetKey(QStringLiteral("Key"));
    table.LoadFromStream(buffer);
    (void)table.ToString(true);
    return 0;
}
