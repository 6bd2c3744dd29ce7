#pragma once
// Reading metafile records without trusting them: every field is read through a view that
// knows how many bytes its record really has, so a damaged length, count or offset can never
// reach past the file. Nothing here throws; a read outside the view gives 0 and callers check
// Has() first wherever a missing field must stop the record.
#include <cstddef>
#include <cstdint>

class TRecordBytes {
public:
    TRecordBytes() = default;
    TRecordBytes(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    std::size_t Size() const { return FSize; }
    const std::uint8_t* Data() const { return FData; }
    // True when `count` bytes start at `offset` inside the view.
    bool Has(std::size_t offset, std::size_t count) const
    {
        return offset <= FSize && count <= FSize - offset;
    }
    // True when `count` items of `itemSize` bytes start at `offset` (no overflow).
    bool HasArray(std::size_t offset, std::uint64_t count, std::size_t itemSize) const;
    // The bytes [offset, offset + count), or an empty view when they are not all there.
    TRecordBytes Sub(std::size_t offset, std::size_t count) const;

    std::uint8_t U8(std::size_t offset) const { return Has(offset, 1) ? FData[offset] : 0; }
    std::uint16_t U16(std::size_t offset) const;
    std::int16_t I16(std::size_t offset) const { return std::int16_t(U16(offset)); }
    std::uint32_t U32(std::size_t offset) const;
    std::int32_t I32(std::size_t offset) const { return std::int32_t(U32(offset)); }
    // An IEEE single; NaN and infinities read as 0 so no transform is ever poisoned.
    float F32(std::size_t offset) const;

private:
    const std::uint8_t* FData = nullptr;
    std::size_t FSize = 0;
};

// One record: its kind and the bytes after its size-and-kind fields.
struct TMetaRecord {
    std::uint32_t Kind = 0;
    TRecordBytes Params;
};

// Walks records in a byte range. Stops (Next false) at the end-of-file record, at a record
// whose length is impossible (too short, or longer than what remains) and after kMaxRecords,
// so a damaged file is drawn as far as it is sound.
class TRecordWalker {
public:
    enum TLayout { WmfWords, EmfBytes };
    static constexpr std::size_t kMaxRecords = std::size_t(1) << 21;

    TRecordWalker(TRecordBytes bytes, TLayout layout) : FBytes(bytes), FLayout(layout) {}
    bool Next(TMetaRecord& record);
    // Where the next record would start.
    std::size_t Offset() const { return FOffset; }

private:
    TRecordBytes FBytes;
    TLayout FLayout;
    std::size_t FOffset = 0;
    std::size_t FCount = 0;
    bool FDone = false;
};
