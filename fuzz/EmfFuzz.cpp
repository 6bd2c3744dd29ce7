// Fuzzes the EMF player on any bytes as a whole file, and on the same bytes as the records
// after a sound header record, so that the records are explored without first finding one.
#include "MetafileFuzzSupport.h"

#include <cstddef>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpMetafileFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    DrawAndCheck(bytes);
    // Header: kind, size, bounds, frame (hundredths of a millimetre), signature, version,
    // file size, records, handles, reserved, description, palette, device pixels and
    // millimetres: a 300 x 200 picture on a 100 pixels per inch device.
    std::vector<std::uint8_t> file;
    Put(file, 1, 4);
    Put(file, 88, 4);
    for (std::uint32_t v : {0u, 0u, 299u, 199u, 0u, 0u, 7620u, 5080u, 0x464D4520u, 0x10000u})
        Put(file, v, 4);
    Put(file, std::uint32_t(88 + size), 4);
    Put(file, 0, 4);
    Put(file, 64, 2);
    Put(file, 0, 2);
    for (std::uint32_t v : {0u, 0u, 0u, 1000u, 1000u, 254u, 254u})
        Put(file, v, 4);
    file.insert(file.end(), data, data + size);
    DrawAndCheck(file);
    return 0;
}
