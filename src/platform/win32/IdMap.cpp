#include "platform/win32/IdMap.h"

#include <iterator>
#include <new>

namespace Zel {

namespace {

// Bucket counts by size row; each p and p - 2 are twin primes, so the probe
// step (key mod (p - 2)) + 1 is never a multiple of p and every probe
// sequence visits every bucket.
constexpr std::uint32_t kBucketCounts[] = {
    5,        7,         13,        19,        43,        73,         151,        283,
    571,      1153,      2269,      4519,      9013,      18043,      36109,      72091,
    144409,   288361,    576883,    1153459,   2307163,   4613893,    9227641,    18455029,
    36911011, 73819861,  147639589, 295279081, 590559793, 1181116273, 2362232233u,
};
constexpr std::uint32_t kRowCount = std::size(kBucketCounts);

constexpr std::uint32_t kNoKey = 0;

// Row r grows once 2^(r+1) entries are used.
constexpr std::uint32_t ThresholdForRow(std::uint32_t row)
{
    return std::uint32_t{2} << row;
}

} // namespace

PtrMapTable::PtrMapTable()
{
    Rebuild(0);
}

const std::uint64_t* PtrMapTable::Find(std::uint32_t key) const
{
    const Entry* entry = Probe(key);
    return entry && entry->key == key && key != kNoKey ? &entry->value : nullptr;
}

bool PtrMapTable::Insert(std::uint32_t key, std::uint64_t value)
{
    if (key <= 1)
        return false;
    GrowIfFull();
    Entry* entry = Probe(key);
    if (!entry)
        return false;
    if (entry->key == kNoKey) {
        entry->key = key;
        ++used_;
    }
    entry->value = value;
    return true;
}

void PtrMapTable::GrowIfFull()
{
    // When the next row cannot be had, the current table keeps serving until
    // it has no empty entry left.
    if (!entries_ || used_ >= threshold_)
        Rebuild(entries_ ? row_ + 1 : row_);
}

bool PtrMapTable::Rebuild(std::uint32_t row)
{
    if (row >= kRowCount)
        return false;
    const std::uint32_t count = kBucketCounts[row];
    std::unique_ptr<Entry[]> fresh(new (std::nothrow) Entry[count]());
    if (!fresh)
        return false;

    std::unique_ptr<Entry[]> old = std::move(entries_);
    const std::uint32_t oldCount = bucketCount_;
    entries_ = std::move(fresh);
    bucketCount_ = count;
    stepModulus_ = count - 2;
    threshold_ = ThresholdForRow(row);
    row_ = row;
    used_ = 0;
    for (std::uint32_t i = 0; i < oldCount; ++i) {
        if (old[i].key == kNoKey)
            continue;
        Entry* entry = Probe(old[i].key);
        *entry = old[i];
        ++used_;
    }
    return true;
}

PtrMapTable::Entry* PtrMapTable::Probe(std::uint32_t key) const
{
    if (!entries_)
        return nullptr;
    // 64-bit sums: the largest bucket counts leave no room in 32 bits.
    const std::uint64_t start = key % bucketCount_;
    const std::uint64_t step = key % stepModulus_ + 1;
    std::uint64_t index = start;
    do {
        Entry& entry = entries_[index];
        if (entry.key == key || entry.key == kNoKey)
            return &entry;
        index = (index + step) % bucketCount_;
    } while (index != start);
    return nullptr;
}

} // namespace Zel
