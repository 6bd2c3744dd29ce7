#include "imaging/MetafileRecords.h"

#include <cmath>
#include <cstring>

bool TRecordBytes::HasArray(std::size_t offset, std::uint64_t count, std::size_t itemSize) const
{
    if (offset > FSize) return false;
    // count * itemSize cannot overflow 64 bits for the item sizes used (at most 16 bytes)
    // when count fits 32 bits; larger counts never fit a file anyway.
    if (count > 0xFFFFFFFFu) return false;
    return count * itemSize <= FSize - offset;
}

TRecordBytes TRecordBytes::Sub(std::size_t offset, std::size_t count) const
{
    if (!Has(offset, count)) return {};
    return {FData + offset, count};
}

std::uint16_t TRecordBytes::U16(std::size_t offset) const
{
    if (!Has(offset, 2)) return 0;
    return std::uint16_t(FData[offset] | FData[offset + 1] << 8);
}

std::uint32_t TRecordBytes::U32(std::size_t offset) const
{
    if (!Has(offset, 4)) return 0;
    return std::uint32_t(U16(offset)) | std::uint32_t(U16(offset + 2)) << 16;
}

float TRecordBytes::F32(std::size_t offset) const
{
    const std::uint32_t bits = U32(offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : 0.0f;
}

bool TRecordWalker::Next(TMetaRecord& record)
{
    if (FDone || FCount >= kMaxRecords) return false;
    const std::size_t left = FBytes.Size() - FOffset;
    std::uint64_t length = 0;
    std::size_t head = 0;
    if (FLayout == WmfWords) {
        // Size in 16-bit words (32 bits), then the function (16 bits).
        head = 6;
        if (left < head) return false;
        length = std::uint64_t(FBytes.U32(FOffset)) * 2;
        record.Kind = FBytes.U16(FOffset + 4);
    } else {
        // Kind (32 bits), then the size in bytes (32 bits).
        head = 8;
        if (left < head) return false;
        record.Kind = FBytes.U32(FOffset);
        length = FBytes.U32(FOffset + 4);
    }
    if (length < head || length > left) {
        FDone = true;
        return false;
    }
    record.Params = FBytes.Sub(FOffset + head, std::size_t(length) - head);
    FOffset += std::size_t(length);
    ++FCount;
    const bool endOfFile = FLayout == WmfWords ? record.Kind == 0 : record.Kind == 14;
    if (endOfFile) FDone = true;
    return !endOfFile;
}
