#pragma once
// Fixed-size sets of small non-negative numbers (column indexes, byte values, row indexes).
// Numbers outside the set's range are never members: including them does nothing.
#include <bitset>
#include <cstddef>
#include <initializer_list>

template <std::size_t N> class TBitSet {
public:
    static constexpr int Size = int(N);

    TBitSet() = default;
    TBitSet(std::initializer_list<int> members)
    {
        for (int m : members)
            Include(m);
    }
    // The set {first, ..., last}.
    static TBitSet Range(int first, int last)
    {
        TBitSet s;
        for (int m = first < 0 ? 0 : first; m <= last && m < Size; ++m)
            s.FBits.set(m);
        return s;
    }

    bool Contains(int m) const { return m >= 0 && m < Size && FBits.test(std::size_t(m)); }
    void Include(int m)
    {
        if (m >= 0 && m < Size) FBits.set(std::size_t(m));
    }
    void Exclude(int m)
    {
        if (m >= 0 && m < Size) FBits.reset(std::size_t(m));
    }
    void Clear() { FBits.reset(); }
    bool IsEmpty() const { return FBits.none(); }
    int Count() const { return int(FBits.count()); }

    bool operator==(const TBitSet& other) const = default;

private:
    std::bitset<N> FBits;
};

// Columns 0..103 of a table whose texts are escaped or keep their line breaks.
using TColumnSet = TBitSet<104>;
// Byte values, column indexes or row indexes 0..255.
using TByteSet = TBitSet<256>;
// Columns 0..49 compared by TDataTable::SameOf.
using TCompareColumnSet = TBitSet<50>;
