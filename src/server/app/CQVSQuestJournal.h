// The game's quest journal on the server: one entry per plot tag, in the
// order the quests first appeared. Every change refreshes the entry from the
// global journal data ("Global", a "JRL " file) and is passed on to the
// local player's client: at once while its journal screen is open, else as
// a pending change the next journal sync delivers. The party state owns it;
// scripts, conversations and the party table change it by tag.
#pragma once

#include <cstdint>

#include "exobase/CExoArray.h"
#include "exobase/CExoText.h"
#include "server/app/CQVJournalEntry.h"

class CResGFF;
struct CResGFFStruct;
struct CResGFFList;
class CQVSPlayer;

class CQVSQuestJournal {
public:
    // The global journal data: its name and resource type.
    static constexpr const char* kGlobalJournalName = "Global";
    static constexpr std::uint16_t kJournalResourceType = 2056;

    // 0 when no entry has the tag.
    std::int32_t GetQuestState(const CExoText& tag) const;
    std::int32_t GetQuestXP(const CExoText& tag) const;

    // Sets the quest's state (adding the quest when new), refreshes it from
    // the global journal data and tells the local player.
    void SetQuestState(const CExoText& tag, std::int32_t state, bool quiet);
    // Set the day and time of the last update, recording a pending change;
    // nothing is announced.
    void SetQuestDate(const CExoText& tag, std::uint32_t date, bool quiet);
    void SetQuestTime(const CExoText& tag, std::uint32_t time, bool quiet);
    // The picture comes from the journal data only; this does nothing.
    void SetQuestPicture(const CExoText& tag, std::int32_t value, bool quiet);
    // Removes the last entry with the tag and tells the local player.
    void RemoveQuest(const CExoText& tag);
    void AppendEntry(const CQVJournalEntry& entry);

    std::int32_t GetEntryCount() const { return m_entries.GetCount(); }
    const CQVJournalEntry& GetEntry(std::int32_t index) const { return m_entries[index]; }
    CQVJournalEntry& GetEntry(std::int32_t index) { return m_entries[index]; }
    // The first entry with the tag (without ASCII case); null when none.
    const CQVJournalEntry* FindEntry(const CExoText& tag) const
    {
        const std::int32_t index = Find(tag);
        return index < 0 ? nullptr : &m_entries[index];
    }

    // The journal section of the party table: nothing for an empty journal.
    // False when a field could not be written.
    bool SaveToPartyTable(CResGFF& file, const CResGFFStruct& root) const;
    // Rebuilds the entries of a saved "JNL_Entries" list, quietly.
    void LoadFromPartyTable(const CResGFF& file, const CResGFFStruct& root);

private:
    // The index of the first entry with the tag; -1 when none.
    std::int32_t Find(const CExoText& tag) const;
    // The entry of the tag, appended with the tag lower-cased when missing;
    // isNew tells which.
    CQVJournalEntry& FindOrAppend(const CExoText& tag, bool& isNew);
    // Copies the matching category of the journal data into the entry,
    // adding a change bit for every field that changed; false when no
    // category has the tag.
    bool RefreshFromJournalData(const CResGFF& data, const CResGFFStruct& category, CQVJournalEntry& entry,
                                std::int32_t state, std::uint16_t& word) const;
    // Records the change for a player whose journal screen is closed.
    static void RecordPending(CQVSPlayer& player, const CExoText& tag, std::uint16_t word, bool isNew);
    void SetDayStamp(const CExoText& tag, std::uint32_t value, bool quiet, std::uint16_t bit);

    CExoArray<CQVJournalEntry> m_entries;
};

// The journal sort order shared with the journal screen; the party table
// saves and restores it.
std::int32_t GetJournalSortOrder();
void SetJournalSortOrder(std::int32_t order);
