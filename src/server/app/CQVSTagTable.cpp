#include "server/app/CQVSTagTable.h"

#include <algorithm>

std::size_t CQVSTagTable::LowerBound(const CExoText& tag) const
{
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), tag,
                                        [](const Entry& entry, const CExoText& asked) { return entry.tag < asked; });
    return static_cast<std::size_t>(found - m_entries.begin());
}

const std::vector<ObjectId>* CQVSTagTable::FindRun(const CExoText& tag) const
{
    const auto found = m_runs.find(std::string_view(tag.GetChars(), static_cast<std::size_t>(tag.Length())));
    return found != m_runs.end() ? &found->second : nullptr;
}

std::int32_t CQVSTagTable::Add(const CExoText& tag, ObjectId id)
{
    std::size_t position = LowerBound(tag);
    while (position < m_entries.size() && m_entries[position].tag == tag) {
        ++position;
    }
    if (m_entries.size() == m_capacity) {
        m_capacity = m_capacity == 0 ? kFirstCapacity : m_capacity * 2;
        m_entries.reserve(m_capacity);
    }
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(position), Entry{tag, id});
    m_runs[std::string(tag.GetChars(), static_cast<std::size_t>(tag.Length()))].push_back(id);
    return 1;
}

std::int32_t CQVSTagTable::Remove(const CExoText& tag, ObjectId id)
{
    for (std::size_t index = LowerBound(tag); index < m_entries.size(); ++index) {
        if (m_entries[index].id != id) {
            continue;
        }
        if (m_entries[index].tag != tag) {
            return 0;
        }
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
        // The entry was the first of the id under the tag; so is the one
        // the index drops.
        const auto run = m_runs.find(std::string_view(tag.GetChars(), static_cast<std::size_t>(tag.Length())));
        if (run != m_runs.end()) {
            const auto first = std::find(run->second.begin(), run->second.end(), id);
            if (first != run->second.end()) {
                run->second.erase(first);
            }
            if (run->second.empty()) {
                m_runs.erase(run);
            }
        }
        return 1;
    }
    return 0;
}

ObjectId CQVSTagTable::GetNth(const CExoText& tag, std::int32_t n) const
{
    const std::vector<ObjectId>* const run = FindRun(tag);
    if (n < 0 || run == nullptr || static_cast<std::size_t>(n) >= run->size()) {
        return kInvalidObjectId;
    }
    return (*run)[static_cast<std::size_t>(n)];
}

void CQVSTagTable::Clear()
{
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_runs.clear();
    m_capacity = 0;
}
