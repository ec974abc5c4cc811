// The porting layer's small thread-safe map from 32-bit ids to pointer-sized
// values. It hands out unused ids in increasing order and finds values
// through an open hash table. Its one instance holds the emulated TLS
// indexes: each index handed to the engine is an id here, stored with the
// platform key behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/win32/CriticalSection.h"

namespace Zel {

// Open hash table with double hashing over twin-prime bucket counts. Keys 0
// and 1 are never stored (0 marks an empty entry), and nothing is ever
// removed.
class PtrMapTable {
public:
    PtrMapTable();

    // The value stored for key, or null when absent.
    const std::uint64_t* Find(std::uint32_t key) const;
    // Adds the pair or replaces the value of a present key; false when the
    // key is 0 or 1 or no entry is left.
    bool Insert(std::uint32_t key, std::uint64_t value);

    std::uint32_t BucketCount() const { return bucketCount_; }
    std::uint32_t Size() const { return used_; }

private:
    struct Entry {
        std::uint32_t key;
        std::uint64_t value;
    };

    void GrowIfFull();
    // Moves every entry into a table of the given size row; false (nothing
    // changed) past the last row or when the allocation fails.
    bool Rebuild(std::uint32_t row);
    // The entry holding key, else the empty entry where it would go; null
    // when the probe sequence meets neither.
    Entry* Probe(std::uint32_t key) const;

    std::unique_ptr<Entry[]> entries_;
    std::uint32_t bucketCount_ = 0;
    std::uint32_t stepModulus_ = 0;
    std::uint32_t threshold_ = 0;
    std::uint32_t row_ = 0;
    std::uint32_t used_ = 0;
};

// Ids run from kMinimumId (raised to 2) to kMaximumId (lowered to
// 0xFFFFFFFD); every operation holds the map's lock.
template <typename Id, typename Value, Id kMinimumId, Id kMaximumId>
class Zel_PtrMap {
    static_assert(sizeof(Id) <= sizeof(std::uint32_t) && sizeof(Value) <= sizeof(std::uint64_t));

public:
    static constexpr Id kFirstId = kMinimumId < 2 ? 2 : kMinimumId;
    static constexpr Id kLastAllowedId = kMaximumId > 0xFFFFFFFDu ? 0xFFFFFFFDu : kMaximumId;

    // The process's map, made on first use and never destroyed.
    static Zel_PtrMap* Instance()
    {
        static Zel_PtrMap* const pMap = new Zel_PtrMap;
        return pMap;
    }

    // Brackets a sequence that must not interleave with other threads (the
    // next free id and its insertion).
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }

    // An id not in use: the next after the highest handed out while the
    // range lasts, then the first that is absent or holds 0; 0 when every id
    // is in use.
    Id NextFreeId()
    {
        std::lock_guard guard(lock_);
        if (lastIdGiven_ < kLastAllowedId)
            return lastIdGiven_ + 1;
        for (Id id = kFirstId;; ++id) {
            const std::uint64_t* value = table_.Find(id);
            if (!value || *value == 0)
                return id;
            if (id == kLastAllowedId)
                return 0;
        }
    }

    void Insert(Id id, Value value)
    {
        std::lock_guard guard(lock_);
        if (id <= 1)
            return;
        if (id > lastIdGiven_)
            lastIdGiven_ = id;
        table_.Insert(id, static_cast<std::uint64_t>(value));
    }

    // The value stored for id; 0 when absent.
    Value Lookup(Id id)
    {
        std::lock_guard guard(lock_);
        const std::uint64_t* value = table_.Find(id);
        return value ? static_cast<Value>(*value) : Value{};
    }

    std::uint32_t BucketCount()
    {
        std::lock_guard guard(lock_);
        return table_.BucketCount();
    }
    std::uint32_t Size()
    {
        std::lock_guard guard(lock_);
        return table_.Size();
    }

private:
    PtrMapTable table_;
    Id lastIdGiven_ = kFirstId - 1;
    RecursiveSpinMutex lock_;
};

} // namespace Zel
