// The module's table of tagged objects: every object with a tag that enters
// the module is filed under it, so scripts, doors and the player placement
// find objects by tag. Entries are sorted by tag in byte order (upper and
// lower case differ, a tag sorts before every longer tag it begins), and
// entries of one tag keep the order in which they were added, so "the n-th
// object with this tag" is stable. Beside the sorted entries a hashed index
// holds each tag's ids in the same order, so that a look-up costs the same
// among ten thousand tags as among a hundred.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"

class CQVSTagTable {
public:
    // Files the id under the tag, after the entries already there; a pair
    // already present is filed again. Returns 1.
    std::int32_t Add(const CExoText& tag, ObjectId id);
    // Removes the first entry of the id at or after the tag's first entry;
    // 0, changing nothing, when that entry is under another tag or there is
    // none.
    std::int32_t Remove(const CExoText& tag, ObjectId id);
    // The n-th id filed under exactly this tag; kInvalidObjectId when none.
    ObjectId GetNth(const CExoText& tag, std::int32_t n) const;
    // The n-th id under exactly this tag that accept(id) takes;
    // kInvalidObjectId when none.
    template <typename Accept>
    ObjectId FindNth(const CExoText& tag, std::int32_t n, Accept accept) const
    {
        const IdRun* const run = FindRun(tag);
        if (run == nullptr) {
            return kInvalidObjectId;
        }
        for (std::size_t index = 0; index < run->Size(); ++index) {
            const ObjectId id = (*run)[index];
            if (!accept(id)) {
                continue;
            }
            if (n == 0) {
                return id;
            }
            --n;
        }
        return kInvalidObjectId;
    }

    std::size_t GetCount() const { return m_entries.size(); }
    // Room for entries: 16 at the first add, then doubled whenever full.
    std::size_t GetCapacity() const { return m_capacity; }
    void Clear();

private:
    static constexpr std::size_t kFirstCapacity = 16;

    struct Entry {
        CExoText tag;
        ObjectId id = kInvalidObjectId;
    };

    // The ids of one tag in filing order. Most tags name one or two
    // objects, which stay inside the index's own node.
    class IdRun {
    public:
        std::size_t Size() const { return m_count; }
        ObjectId operator[](std::size_t index) const
        {
            return index < m_inline.size() ? m_inline[index] : m_rest[index - m_inline.size()];
        }
        void Append(ObjectId id);
        // Removes the first occurrence of the id; false when there is none.
        bool RemoveFirst(ObjectId id);

    private:
        std::array<ObjectId, 2> m_inline{};
        std::vector<ObjectId> m_rest;
        std::size_t m_count = 0;
    };

    // Hashes tags and the views that look them up alike.
    struct TagHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view tag) const { return std::hash<std::string_view>()(tag); }
    };

    // The first entry not below the tag in byte order, or the count.
    std::size_t LowerBound(const CExoText& tag) const;
    // The ids filed under exactly the tag, in filing order; null for none.
    const IdRun* FindRun(const CExoText& tag) const;

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, IdRun, TagHash, std::equal_to<>> m_runs;
    std::size_t m_capacity = 0;
};
