// Fuzzes the WMF player on any bytes as a whole file, and on the same bytes as the records
// after a sound header (with or without the placeable header, by the first byte), so that the
// records are explored without first finding a header.
#include "MetafileFuzzSupport.h"

#include <cstddef>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpMetafileFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DrawAndCheck(std::vector<std::uint8_t>(data, data + size));
    if (size == 0) return 0;
    std::vector<std::uint8_t> file;
    if (data[0] & 1) {
        // Placeable: key, handle, bounds 0, 0, 300, 200, 96 units per inch, reserved, checksum.
        Put(file, 0x9AC6CDD7, 4);
        for (std::uint32_t word : {0u, 0u, 0u, 300u, 200u, 96u})
            Put(file, word, 2);
        Put(file, 0, 4);
        Put(file, 0, 2);
    }
    // Type, header words, version, size in words, objects, largest record, members.
    for (std::uint32_t word : {1u, 9u, 0x300u})
        Put(file, word, 2);
    Put(file, std::uint32_t((18 + size - 1) / 2), 4);
    Put(file, 64, 2);
    Put(file, 1024, 4);
    Put(file, 0, 2);
    file.insert(file.end(), data + 1, data + size);
    DrawAndCheck(file);
    return 0;
}
