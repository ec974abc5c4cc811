// The client's copy of the party's quest journal: the active quests and the
// completed ("done") ones, each list with its own display order, sort order
// and has-changed flag. The server's journal messages add, change, move and
// remove quests, often by the fields that changed alone; the journal page
// lists them and the save reminders name the first active quest. The client
// core makes it at start-up and empties it as a module is unloaded.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "exobase/CExoText.h"
#include "server/app/CQVJournalEntry.h"

class CQVWorldClock;

// Kept for the program's run, outside the journal page: the sort order the
// page's title names, and the request a journal notice makes that the page
// open next in order 0 (newest first).
extern std::int32_t JournalShownSortMode;
extern std::int32_t JournalSortResetPending;

class CQVCJournal {
public:
    // Sort orders: 0 newest first, 1 by name, 2 by priority then newest, 3
    // by planet (descending) then newest.
    static constexpr std::int32_t kSortOrders = 4;

    CQVCJournal() = default;

    // The clock whose days and times order entries (none: entries keep
    // their order where a comparison of times would decide) and the
    // language names are compared in.
    void SetSortContext(const CQVWorldClock* clock, std::function<std::uint32_t()> language);

    std::int32_t GetActiveCount() const { return static_cast<std::int32_t>(m_active.entries.size()); }
    std::int32_t GetDoneCount() const { return static_cast<std::int32_t>(m_done.entries.size()); }
    // The entry at the position of the display order; null outside it.
    const CQVJournalEntry* GetActiveEntry(std::int32_t position) const { return m_active.At(position); }
    const CQVJournalEntry* GetDoneEntry(std::int32_t position) const { return m_done.At(position); }
    // The same, for the journal page to clear an entry's changed mark.
    CQVJournalEntry* GetActiveEntry(std::int32_t position)
    {
        return const_cast<CQVJournalEntry*>(m_active.At(position));
    }
    CQVJournalEntry* GetDoneEntry(std::int32_t position) { return const_cast<CQVJournalEntry*>(m_done.At(position)); }

    std::int32_t GetActiveSortBy() const { return m_active.sortBy; }
    std::int32_t GetDoneSortBy() const { return m_done.sortBy; }
    // Ignored outside 0-3; else stored, and that list re-sorted while
    // sorting is enabled.
    void SetActiveSortBy(std::int32_t order);
    void SetDoneSortBy(std::int32_t order);

    bool GetActiveHasChanged() const { return m_active.hasChanged != 0; }
    bool GetDoneHasChanged() const { return m_done.hasChanged != 0; }
    void ClearActiveHasChanged() { m_active.hasChanged = 0; }
    void ClearDoneHasChanged() { m_done.hasChanged = 0; }
    // Some active quest is new or changed since the player looked.
    bool HasUpdatedActiveEntry() const;

    // Adds, changes or moves the quest of the entry's tag by the change
    // flags (kJournal* bits): a quest whose done bit changed moves to the
    // other list with its old fields and the flagged ones merged in; a
    // quest found in its own list takes the flagged fields; any other is
    // added as it came. Every merge marks the quest updated.
    void UpdateEntry(const CQVJournalEntry& entry, std::uint16_t flags);
    // Removes the quest of the tag (exact text) from whichever list holds
    // it, the others keeping their display order.
    void RemoveEntry(const CExoText& tag);
    // The first quest of the tag (the done list first) takes the picture
    // and is marked updated.
    void SetEntryPicture(const CExoText& tag, std::int16_t picture);
    // Both lists empty; sort orders and the sorting switch stay.
    void Clear();

    // A batch of updates runs with sorting off and ends with SortAll.
    void DisableSorting() { m_sortingEnabled = false; }
    void EnableSorting() { m_sortingEnabled = true; }
    bool IsSortingEnabled() const { return m_sortingEnabled; }
    void SortAll();

private:
    struct List {
        std::vector<CQVJournalEntry> entries;
        // Positions in entries, in display order.
        std::vector<std::int32_t> order;
        std::int32_t sortBy = 0;
        std::int32_t hasChanged = 0;

        const CQVJournalEntry* At(std::int32_t position) const
        {
            return position < 0 || position >= static_cast<std::int32_t>(order.size())
                       ? nullptr
                       : &entries[static_cast<std::size_t>(order[static_cast<std::size_t>(position)])];
        }
        // The index in entries of the tag; -1 when none.
        std::int32_t Find(const CExoText& tag) const;
    };

    List& ListOf(bool done) { return done ? m_done : m_active; }
    void Sort(List& list);
    // Negative when the candidate goes before the current best.
    std::int32_t Compare(std::int32_t sortBy, const CQVJournalEntry& best, const CQVJournalEntry& candidate) const;
    std::int32_t CompareNewest(const CQVJournalEntry& best, const CQVJournalEntry& candidate) const;
    static bool RemoveFrom(List& list, const CExoText& tag);
    void SetSortBy(List& list, std::int32_t order);

    List m_done;
    List m_active;
    bool m_sortingEnabled = true;
    const CQVWorldClock* m_clock = nullptr;
    std::function<std::uint32_t()> m_language;
};
