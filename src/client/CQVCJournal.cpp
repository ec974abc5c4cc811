/*
 * Stores each list's quests in one vector and their display order as indices in another, so
 * sorting moves only indices. UpdateEntry takes a quest out of the opposite list if it is there,
 * merges it, then merges or appends it in its own list. While sorting is disabled, new quests stay
 * at the end of the order until SortAll, which ignores the switch.
 */
#include "client/CQVCJournal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "exobase/CExoSystem.h"
#include "server/app/CQVWorldClock.h"

std::int32_t JournalShownSortMode = 0;
std::int32_t JournalSortResetPending = 0;

// Sorts nothing itself, so the new context counts from the next sort on. The clock is kept as a
// plain pointer and must outlive its use here.
void CQVCJournal::SetSortContext(const CQVWorldClock* clock, std::function<std::uint32_t()> language)
{
    m_clock = clock;
    m_language = std::move(language);
}

std::int32_t CQVCJournal::List::Find(const CExoText& tag) const
{
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].tag == tag)
            return static_cast<std::int32_t>(index);
    }
    return -1;
}

void CQVCJournal::SetSortBy(List& list, std::int32_t order)
{
    if (order < 0 || order >= kSortOrders)
        return;
    // Stored even while sorting is off, so a later SortAll uses it.
    list.sortBy = order;
    if (m_sortingEnabled)
        Sort(list);
}

void CQVCJournal::SetActiveSortBy(std::int32_t order)
{
    SetSortBy(m_active, order);
}

void CQVCJournal::SetDoneSortBy(std::int32_t order)
{
    SetSortBy(m_done, order);
}

bool CQVCJournal::HasUpdatedActiveEntry() const
{
    return std::any_of(m_active.entries.begin(), m_active.entries.end(),
                       [](const CQVJournalEntry& entry) { return entry.updated != 0; });
}

std::int32_t CQVCJournal::CompareNewest(const CQVJournalEntry& best, const CQVJournalEntry& candidate) const
{
    // Without a clock every pair ties, and Sort replaces its best only on a negative result.
    if (m_clock == nullptr)
        return 0;
    const std::int32_t order = m_clock->OrderDayTimes(candidate.date, candidate.time, best.date, best.time);
    // A time the clock cannot place leaves the pair unordered: the candidate
    // goes first.
    if (order == CQVWorldClock::kRefused || order > 0)
        return -1;
    return order < 0 ? 1 : 0;
}

std::int32_t CQVCJournal::Compare(std::int32_t sortBy, const CQVJournalEntry& best,
                                  const CQVJournalEntry& candidate) const
{
    switch (sortBy) {
    case 1: {
        const int language = m_language ? static_cast<int>(m_language()) : 0;
        CExoText bestName;
        CExoText candidateName;
        CExoLocText(best.name).GetString(language, bestName, 0);
        CExoLocText(candidate.name).GetString(language, candidateName, 0);
        // strcmp must not get null, so a missing name counts as empty and sorts first. The
        // comparison is by byte: "Z" comes before "a".
        const int order = std::strcmp(candidateName.GetChars() != nullptr ? candidateName.GetChars() : "",
                                      bestName.GetChars() != nullptr ? bestName.GetChars() : "");
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    case 2:
        // The lower number goes first: candidate 1 against best 3 gives -1.
        if (candidate.priority != best.priority)
            return candidate.priority < best.priority ? -1 : 1;
        return CompareNewest(best, candidate);
    case 3:
        if (candidate.planetId != best.planetId)
            return candidate.planetId > best.planetId ? -1 : 1;
        return CompareNewest(best, candidate);
    default:
        return CompareNewest(best, candidate);
    }
}

void CQVCJournal::Sort(List& list)
{
    // Selection over the display order: each later candidate that compares
    // before the current best replaces it.
    const std::size_t count = list.order.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < count; ++j) {
            const CQVJournalEntry& current = list.entries[static_cast<std::size_t>(list.order[best])];
            const CQVJournalEntry& candidate = list.entries[static_cast<std::size_t>(list.order[j])];
            // Strictly less, so on a tie the earlier position stays best.
            if (Compare(list.sortBy, current, candidate) < 0)
                best = j;
        }
        std::swap(list.order[i], list.order[best]);
    }
    list.hasChanged = 1;
}

void CQVCJournal::SortAll()
{
    Sort(m_active);
    Sort(m_done);
}

bool CQVCJournal::RemoveFrom(List& list, const CExoText& tag)
{
    const std::int32_t index = list.Find(tag);
    if (index < 0)
        return false;
    list.entries.erase(list.entries.begin() + index);
    // Erasing shifts the later entries down, so the order must drop this index and lower each
    // greater one. Removing index 0 from order {2, 0, 1} leaves {2, 1}, then {1, 0}.
    list.order.erase(std::remove(list.order.begin(), list.order.end(), index), list.order.end());
    for (std::int32_t& position : list.order) {
        if (position > index)
            --position;
    }
    list.hasChanged = 1;
    return true;
}

void CQVCJournal::RemoveEntry(const CExoText& tag)
{
    if (!RemoveFrom(m_active, tag))
        RemoveFrom(m_done, tag);
}

void CQVCJournal::UpdateEntry(const CQVJournalEntry& entry, std::uint16_t flags)
{
    CQVJournalEntry incoming = entry;
    bool known = false;
    // A quest whose done bit changed leaves the other list with its fields
    // and the flagged ones merged in.
    List& other = ListOf(entry.end == 0);
    // With end set, the other list is the active one; with end 0 it is the done one.
    if (const std::int32_t index = other.Find(entry.tag); index >= 0) {
        // Merged on a copy, because RemoveEntry erases the stored entry before it is added again.
        CQVJournalEntry merged = other.entries[static_cast<std::size_t>(index)];
        merged.MergeFrom(entry, flags);
        RemoveEntry(entry.tag);
        incoming = std::move(merged);
        known = true;
    }
    // Chosen from the merged record, so its own done state decides the list, not the message's.
    List& own = ListOf(incoming.end != 0);
    if (const std::int32_t index = own.Find(incoming.tag); index >= 0) {
        // The own list's changed flag is raised by Sort alone, here and after an append, so with
        // sorting off it waits for SortAll.
        own.entries[static_cast<std::size_t>(index)].MergeFrom(incoming, flags);
        if (m_sortingEnabled)
            Sort(own);
        return;
    }
    // A quest moved from the other list already has its old fields, so it needs no new flag to
    // avoid the warning.
    if (!known && (flags & kJournalNew) == 0) {
        // The quest is added all the same, from the fields that came.
        const std::string text = std::string("Journal Crash! Partial Update on non-existant entry; plot:") +
                                 (incoming.tag.GetChars() != nullptr ? incoming.tag.GetChars() : "") +
                                 " flags:" + std::to_string(flags);
        ReportExoWarning(__LINE__, __FILE_NAME__, text.c_str());
    }
    own.entries.push_back(std::move(incoming));
    // The entry must be pushed first, as its index is the new size less one. From here on incoming
    // is moved from and must not be read.
    own.order.push_back(static_cast<std::int32_t>(own.entries.size() - 1));
    if (m_sortingEnabled)
        Sort(own);
}

void CQVCJournal::SetEntryPicture(const CExoText& tag, std::int16_t picture)
{
    for (List* list : {&m_done, &m_active}) {
        if (const std::int32_t index = list->Find(tag); index >= 0) {
            CQVJournalEntry& entry = list->entries[static_cast<std::size_t>(index)];
            // No sort follows, as no sort order compares pictures.
            entry.picture = picture;
            entry.updated = 1;
            list->hasChanged = 1;
            return;
        }
    }
}

void CQVCJournal::Clear()
{
    for (List* list : {&m_done, &m_active}) {
        // Entries and order are emptied together, since a leftover index would point past the
        // entries.
        list->entries.clear();
        list->order.clear();
    }
}
