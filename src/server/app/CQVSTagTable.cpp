#include "server/app/CQVSTagTable.h"

#include <algorithm>

std::size_t CQVSTagTable::LowerBound(const CExoText& tag) const
{
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), tag,
                                        [](const Entry& entry, const CExoText& asked) { return entry.tag < asked; });
    return static_cast<std::size_t>(found - m_entries.begin());
}

void CQVSTagTable::IdRun::Append(ObjectId id)
{
    if (m_count < m_inline.size()) {
        m_inline[m_count] = id;
    } else {
        m_rest.push_back(id);
    }
    ++m_count;
}

bool CQVSTagTable::IdRun::RemoveFirst(ObjectId id)
{
    std::size_t index = 0;
    while (index < m_count && (*this)[index] != id) {
        ++index;
    }
    if (index == m_count) {
        return false;
    }
    // Shift the later ids down by one, across the inline slots and the rest.
    for (; index + 1 < m_count; ++index) {
        const ObjectId next = (*this)[index + 1];
        if (index < m_inline.size()) {
            m_inline[index] = next;
        } else {
            m_rest[index - m_inline.size()] = next;
        }
    }
    if (m_count > m_inline.size()) {
        m_rest.pop_back();
    }
    --m_count;
    return true;
}

const CQVSTagTable::IdRun* CQVSTagTable::FindRun(const CExoText& tag) const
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
    m_runs[std::string(tag.GetChars(), static_cast<std::size_t>(tag.Length()))].Append(id);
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
        if (run != m_runs.end() && run->second.RemoveFirst(id) && run->second.Size() == 0) {
            m_runs.erase(run);
        }
        return 1;
    }
    return 0;
}

ObjectId CQVSTagTable::GetNth(const CExoText& tag, std::int32_t n) const
{
    const IdRun* const run = FindRun(tag);
    if (n < 0 || run == nullptr || static_cast<std::size_t>(n) >= run->Size()) {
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
