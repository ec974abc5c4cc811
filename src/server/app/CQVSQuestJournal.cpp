#include "server/app/CQVSQuestJournal.h"

#include <cmath>
#include <limits>

#include "resources/C2DA.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/rules/CQVRules.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelCategories{"Categories"};
constinit const CResGFFLabel kLabelEnd{"End"};
constinit const CResGFFLabel kLabelEntryList{"EntryList"};
constinit const CResGFFLabel kLabelID{"ID"};
constinit const CResGFFLabel kLabelJNLDate{"JNL_Date"};
constinit const CResGFFLabel kLabelJNLEntries{"JNL_Entries"};
constinit const CResGFFLabel kLabelJNLPlotID{"JNL_PlotID"};
constinit const CResGFFLabel kLabelJNLSortOrder{"JNL_SortOrder"};
constinit const CResGFFLabel kLabelJNLState{"JNL_State"};
constinit const CResGFFLabel kLabelJNLTime{"JNL_Time"};
constinit const CResGFFLabel kLabelName{"Name"};
constinit const CResGFFLabel kLabelPicture{"Picture"};
constinit const CResGFFLabel kLabelPlanetID{"PlanetID"};
constinit const CResGFFLabel kLabelPlotIndex{"PlotIndex"};
constinit const CResGFFLabel kLabelPriority{"Priority"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelText{"Text"};
constinit const CResGFFLabel kLabelXPPercentage{"XP_Percentage"};

std::int32_t g_journalSortOrder = 0;

// XP_Percentage of the plot's "XP", rounded; a product past the int range
// saturates rather than wrapping.
std::int32_t QuestXP(float percentage, std::int32_t plotIndex)
{
    std::int32_t plotXP = 0;
    if (CQVRules* rules = GetRules()) {
        if (const C2DA* plot = rules->GetPlotTable()) {
            plot->GetInt(plotIndex, CExoText("XP"), plotXP);
        }
    }
    const double xp = static_cast<double>(percentage) * plotXP + 0.5;
    if (std::isnan(xp)) {
        return 0;
    }
    if (xp >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (xp <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(xp);
}

template <typename T>
void Update(T& field, const T& value, std::uint16_t bit, std::uint16_t& word)
{
    if (!(field == value)) {
        field = value;
        word |= bit;
    }
}

// The player the journal talks to: the one controlling the local player's
// creature; null without a server or such a player.
CQVSPlayer* LocalPlayer()
{
    CServerAppCore* core = GetServerAppCore();
    return core ? core->FindLocalPlayer() : nullptr;
}

CQVSMessage* MessageObject()
{
    CServerAppCore* core = GetServerAppCore();
    return core ? core->GetMessageObject() : nullptr;
}

} // namespace

std::int32_t GetJournalSortOrder()
{
    return g_journalSortOrder;
}

void SetJournalSortOrder(std::int32_t order)
{
    g_journalSortOrder = order;
}

std::int32_t CQVSQuestJournal::Find(const CExoText& tag) const
{
    for (std::int32_t i = 0; i < m_entries.GetCount(); ++i) {
        if (m_entries[i].tag.EqualsNoCaseAscii(tag)) {
            return i;
        }
    }
    return -1;
}

CQVJournalEntry& CQVSQuestJournal::FindOrAppend(const CExoText& tag, bool& isNew)
{
    const std::int32_t index = Find(tag);
    isNew = index < 0;
    if (!isNew) {
        return m_entries[index];
    }
    CQVJournalEntry entry;
    entry.tag = tag.ToLower();
    AppendEntry(entry);
    return m_entries[m_entries.GetCount() - 1];
}

std::int32_t CQVSQuestJournal::GetQuestState(const CExoText& tag) const
{
    const std::int32_t index = Find(tag);
    return index < 0 ? 0 : m_entries[index].state;
}

std::int32_t CQVSQuestJournal::GetQuestXP(const CExoText& tag) const
{
    const std::int32_t index = Find(tag);
    return index < 0 ? 0 : m_entries[index].xp;
}

void CQVSQuestJournal::AppendEntry(const CQVJournalEntry& entry)
{
    m_entries.Add(entry);
}

bool CQVSQuestJournal::RefreshFromJournalData(const CResGFF& data, const CResGFFStruct& category,
                                              CQVJournalEntry& entry, std::int32_t state,
                                              std::uint16_t& word) const
{
    bool found = false;
    Update(entry.name, data.ReadLocText(category, kLabelName, found, CExoLocText()), kJournalName, word);
    Update(entry.priority, data.ReadUInt32(category, kLabelPriority, found, 0), kJournalPriority, word);
    Update(entry.state, state, kJournalState, word);
    Update(entry.picture, static_cast<std::int16_t>(data.ReadUInt16(category, kLabelPicture, found, 0)),
           kJournalPicture, word);
    Update(entry.plotIndex, data.ReadInt32(category, kLabelPlotIndex, found, 0), kJournalPlotIndex, word);
    Update(entry.planetId, data.ReadInt32(category, kLabelPlanetID, found, 0), kJournalPlanet, word);

    CResGFFList entryList;
    if (!data.ReadList(entryList, category, kLabelEntryList)) {
        return true;
    }
    const std::uint32_t count = data.GetListSize(entryList);
    for (std::uint32_t i = 0; i < count; ++i) {
        CResGFFStruct element;
        if (!data.GetListItem(element, entryList, i) ||
            data.ReadUInt32(element, kLabelID, found, 0) != static_cast<std::uint32_t>(state)) {
            continue;
        }
        Update(entry.text, data.ReadLocText(element, kLabelText, found, CExoLocText()), kJournalText, word);
        bool hasPercentage = false;
        const float percentage = data.ReadFloat(element, kLabelXPPercentage, hasPercentage, 0.0f);
        if (hasPercentage) {
            Update(entry.xp, QuestXP(percentage, entry.plotIndex), kJournalXP, word);
        }
        entry.end = data.ReadUInt16(element, kLabelEnd, found, 0) != 0 ? 1 : 0;
        word |= kJournalEnd;
        break;
    }
    return true;
}

void CQVSQuestJournal::RecordPending(CQVSPlayer& player, const CExoText& tag, std::uint16_t word, bool isNew)
{
    CQVSJournalSync& sync = player.journalSync;
    if (CQVJournalChange* change = sync.FindPending(tag)) {
        if (isNew) {
            change->flags = kJournalNew;
        } else {
            change->flags = static_cast<std::uint16_t>((change->flags & ~kJournalRemoved) | word);
        }
        return;
    }
    sync.pending.Add(CQVJournalChange{word, tag.ToLower()});
}

void CQVSQuestJournal::SetQuestState(const CExoText& tag, std::int32_t state, bool quiet)
{
    std::uint16_t word = quiet ? kJournalQuiet : 0;
    bool isNew = false;
    CQVJournalEntry* entry = &FindOrAppend(tag, isNew);
    if (isNew) {
        entry->state = state;
        word |= kJournalNew;
    }

    CResGFF data(kJournalResourceType, CExoText("JRL "), CResName(kGlobalJournalName));
    CResGFFStruct root;
    if (!data.IsLoaded() || !data.GetRootStruct(root)) {
        return;
    }
    bool matched = false;
    CResGFFList categories;
    if (data.ReadList(categories, root, kLabelCategories)) {
        const std::uint32_t count = data.GetListSize(categories);
        for (std::uint32_t i = 0; i < count && !matched; ++i) {
            CResGFFStruct category;
            bool hasTag = false;
            if (!data.GetListItem(category, categories, i)) {
                continue;
            }
            const CExoText categoryTag = data.ReadText(category, kLabelTag, hasTag, CExoText());
            if (hasTag && !categoryTag.IsEmpty() && categoryTag.EqualsNoCaseAscii(tag)) {
                matched = RefreshFromJournalData(data, category, *entry, state, word);
            }
        }
    }

    CQVSPlayer* player = LocalPlayer();
    CQVSMessage* message = MessageObject();
    if (!matched) {
        if (player && message && player->journalSync.open != 0) {
            message->SendJournalEntry(player->GetPlayerId(), *entry);
        }
        return;
    }
    entry->updated = quiet ? 0 : 1;
    if (player == nullptr) {
        return;
    }
    if (player->journalSync.open != 0) {
        if (message) {
            message->SendJournalEntry(player->GetPlayerId(), *entry);
        }
    } else if (player->journalSync.fullResendPending == 0) {
        RecordPending(*player, tag, word, isNew);
    }
    if (!quiet && message) {
        message->SendJournalNotice(player->GetPlayerId(), entry->name, 1, entry->end);
    }
}

void CQVSQuestJournal::SetDayStamp(const CExoText& tag, std::uint32_t value, bool quiet, std::uint16_t bit)
{
    bool isNew = false;
    CQVJournalEntry& entry = FindOrAppend(tag, isNew);
    (bit == kJournalDate ? entry.date : entry.time) = value;

    CQVSPlayer* player = LocalPlayer();
    if (player == nullptr || player->journalSync.fullResendPending != 0) {
        return;
    }
    const std::uint16_t quietBit = quiet ? kJournalQuiet : 0;
    CQVSJournalSync& sync = player->journalSync;
    if (CQVJournalChange* change = sync.FindPending(tag)) {
        change->flags = isNew ? static_cast<std::uint16_t>(kJournalNew)
                              : static_cast<std::uint16_t>((change->flags & ~kJournalRemoved) | bit);
        change->flags |= quietBit;
        return;
    }
    sync.pending.Add(CQVJournalChange{static_cast<std::uint16_t>((isNew ? static_cast<std::uint16_t>(kJournalNew) : bit) | quietBit),
                                      tag.ToLower()});
}

void CQVSQuestJournal::SetQuestDate(const CExoText& tag, std::uint32_t date, bool quiet)
{
    SetDayStamp(tag, date, quiet, kJournalDate);
}

void CQVSQuestJournal::SetQuestTime(const CExoText& tag, std::uint32_t time, bool quiet)
{
    SetDayStamp(tag, time, quiet, kJournalTime);
}

void CQVSQuestJournal::SetQuestPicture(const CExoText&, std::int32_t, bool) {}

void CQVSQuestJournal::RemoveQuest(const CExoText& tag)
{
    std::int32_t index = m_entries.GetCount() - 1;
    while (index >= 0 && !m_entries[index].tag.EqualsNoCaseAscii(tag)) {
        --index;
    }
    if (index < 0) {
        return;
    }
    const CExoLocText name = m_entries[index].name;
    const std::int32_t end = m_entries[index].end;
    CExoArray<CQVJournalEntry> kept;
    for (std::int32_t i = 0; i < m_entries.GetCount(); ++i) {
        if (i != index) {
            kept.Add(m_entries[i]);
        }
    }
    m_entries = std::move(kept);

    CQVSPlayer* player = LocalPlayer();
    if (player == nullptr) {
        return;
    }
    CQVSMessage* message = MessageObject();
    if (player->journalSync.open != 0) {
        if (message) {
            message->SendJournalRemoveEntry(player->GetPlayerId(), tag.ToLower());
        }
        return;
    }
    if (player->journalSync.fullResendPending == 0) {
        if (CQVJournalChange* change = player->journalSync.FindPending(tag)) {
            change->flags = kJournalRemoved;
        } else {
            player->journalSync.pending.Add(CQVJournalChange{kJournalRemoved, tag.ToLower()});
        }
    }
    if (message) {
        message->SendJournalNotice(player->GetPlayerId(), name, 1, end);
    }
}

bool CQVSQuestJournal::SaveToPartyTable(CResGFF& file, const CResGFFStruct& root) const
{
    if (m_entries.GetCount() == 0) {
        return true;
    }
    CResGFFList list;
    if (!file.WriteInt32(root, GetJournalSortOrder(), "JNL_SortOrder") || !file.WriteList(list, root, "JNL_Entries")) {
        return false;
    }
    bool written = true;
    for (std::int32_t i = 0; i < m_entries.GetCount(); ++i) {
        CResGFFStruct element;
        if (!file.AppendListItem(element, list, 0)) {
            return false;
        }
        const CQVJournalEntry& entry = m_entries[i];
        written = file.WriteText(element, entry.tag, "JNL_PlotID") && written;
        written = file.WriteInt32(element, entry.state, "JNL_State") && written;
        written = file.WriteUInt32(element, entry.date, "JNL_Date") && written;
        written = file.WriteUInt32(element, entry.time, "JNL_Time") && written;
    }
    return written;
}

void CQVSQuestJournal::LoadFromPartyTable(const CResGFF& file, const CResGFFStruct& root)
{
    CResGFFList list;
    if (!file.ReadList(list, root, kLabelJNLEntries)) {
        return;
    }
    bool found = false;
    SetJournalSortOrder(file.ReadInt32(root, kLabelJNLSortOrder, found, GetJournalSortOrder()));
    const std::uint32_t count = file.GetListSize(list);
    for (std::uint32_t i = 0; i < count; ++i) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, i)) {
            continue;
        }
        const CExoText tag = file.ReadText(element, kLabelJNLPlotID, found, CExoText());
        SetQuestState(tag, file.ReadInt32(element, kLabelJNLState, found, 0), true);
        SetQuestDate(tag, file.ReadUInt32(element, kLabelJNLDate, found, 0), true);
        SetQuestTime(tag, file.ReadUInt32(element, kLabelJNLTime, found, 0), true);
    }
}
