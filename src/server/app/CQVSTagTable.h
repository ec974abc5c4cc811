// The module's table of tagged objects: every object with a tag that enters
// the module is filed under it, so scripts, doors and the player placement
// find objects by tag. Entries are sorted by tag in byte order (upper and
// lower case differ, a tag sorts before every longer tag it begins), and
// entries of one tag keep the order in which they were added, so a lookup
// is a binary search and "the n-th object with this tag" is stable.
#pragma once

#include <cstdint>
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
        for (std::size_t index = LowerBound(tag); index < m_entries.size() && m_entries[index].tag == tag; ++index) {
            if (!accept(m_entries[index].id)) {
                continue;
            }
            if (n == 0) {
                return m_entries[index].id;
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

    // The first entry not below the tag in byte order, or the count.
    std::size_t LowerBound(const CExoText& tag) const;

    std::vector<Entry> m_entries;
    std::size_t m_capacity = 0;
};
