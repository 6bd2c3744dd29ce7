// Fuzzes the table text parsers: TDataTable::Init and TDataTables::Init, then checks that the
// text form of what was read reads back to the same tables.
#include "datatable/DataTable.h"
#include "datatable/DataTables.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    TDataTable table;
    table.Init(text);
    const QString written = table.ToString(true);
    TDataTable again;
    again.Init(written);
    if (again.ToString(true) != written) std::abort();

    TDataTables tables;
    tables.Init(text);
    (void)tables.ToString(0);
    (void)tables.ToString(1);
    return 0;
}
