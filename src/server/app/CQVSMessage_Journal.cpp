// The journal family from the client's side: the journal view on and off,
// with the batch of quest changes the client still lacks, and the notes the
// player adds and removes.
#include "server/app/CQVJournalEntry.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// Brings a client's journal view up to date from the party's quest journal, using the changes that
// wait in the player's journalSync. Opening the view sends an update at once, and closing it drops
// the waiting changes. An update is either a full list, a batch of changes or a single false when
// nothing waits. Which fields of an entry are written depends on its flags, where the new bit
// selects them all. Notes are kept apart from this and go straight to the module.
bool Selected(std::uint16_t flags, std::uint16_t bit)
{
    return (flags & (bit | kJournalNew)) != 0;
}

} // namespace

// Nothing in the stream marks a field, so the reader has to work from the flags the caller wrote
// earlier and from this fixed order. With only the state and XP bits set, two 32-bit values
// follow, state first.
void CQVSMessage::WriteJournalFields(const CQVJournalEntry& entry, std::uint16_t flags)
{
    if (Selected(flags, kJournalName))
        WriteLocStringForPlayer(entry.name, 0);
    if (Selected(flags, kJournalText))
        WriteLocStringForPlayer(entry.text, 0);
    if (Selected(flags, kJournalDate))
        WriteUInt32(entry.date, 32);
    if (Selected(flags, kJournalTime))
        WriteUInt32(entry.time, 32);
    if (Selected(flags, kJournalState))
        WriteInt32(entry.state, 32);
    if (Selected(flags, kJournalPriority))
        WriteUInt32(entry.priority, 32);
    if (Selected(flags, kJournalPicture))
        WriteUInt16(static_cast<std::uint16_t>(entry.picture), 16);
    if (Selected(flags, kJournalEnd))
        WriteBool(entry.end);
    if (Selected(flags, kJournalPlotIndex))
        WriteInt32(entry.plotIndex, 32);
    if (Selected(flags, kJournalPlanet))
        WriteInt32(entry.planetId, 32);
    if (Selected(flags, kJournalXP))
        WriteInt32(entry.xp, 32);
}

bool CQVSMessage::SendJournalUpdate(CQVSPlayer& player)
{
    const std::uint32_t playerId = player.GetPlayerId();
    CServerAppCore* const core = GetServerAppCore();
    CQVSQuestJournal* const journal = core != nullptr ? &core->GetPartyState().GetQuestJournal() : nullptr;
    CQVSJournalSync& sync = player.journalSync;
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    // Without a journal or creature the client gets a full list of zero entries. The sync state is
    // left alone, so a pending full resend still happens later.
    if (journal == nullptr || FindServerCreature(player.GetControlledObject()) == nullptr) {
        WriteBool(1);
        WriteBool(1);
        WriteInt32(0, 32);
        return Send(playerId, kMajorJournal, kJournalUpdate);
    }
    // A full resend goes before the waiting changes and makes them needless, since each entry is
    // written with all its fields.
    if (sync.fullResendPending != 0) {
        WriteBool(1);
        WriteBool(1);
        WriteInt32(journal->GetEntryCount(), 32);
        for (std::int32_t index = 0; index < journal->GetEntryCount(); ++index) {
            CQVJournalEntry& entry = journal->GetEntry(index);
            // An entry not marked updated also carries the quiet bit.
            const auto flags = static_cast<std::uint16_t>(kJournalNew | (entry.updated != 0 ? 0 : kJournalQuiet));
            WriteUInt16(flags, 16);
            WriteText(entry.tag, 32);
            WriteJournalFields(entry, kJournalNew);
            // The entry is a reference into the journal, so this changes the stored mark: the next
            // full list sends the entry as quiet unless it is marked again.
            entry.updated = 0;
        }
        sync.fullResendPending = 0;
        sync.pending.RemoveAll();
        return Send(playerId, kMajorJournal, kJournalUpdate);
    }
    if (sync.pending.GetCount() == 0) {
        WriteBool(0);
        return Send(playerId, kMajorJournal, kJournalUpdate);
    }
    // A change whose quest has gone since is left out, and the count covers
    // only the changes written.
    std::int32_t count = 0;
    // This test must match the one in the writing loop, or the count would disagree with the
    // records. One removal, one quest found and one gone give a count of 2.
    for (std::int32_t index = 0; index < sync.pending.GetCount(); ++index) {
        const CQVJournalChange& change = sync.pending[index];
        count += (change.flags & kJournalRemoved) != 0 || journal->FindEntry(change.tag) != nullptr ? 1 : 0;
    }
    WriteBool(1);
    WriteBool(0);
    WriteInt32(count, 32);
    for (std::int32_t index = 0; index < sync.pending.GetCount(); ++index) {
        const CQVJournalChange& change = sync.pending[index];
        // A removal needs no entry in the journal, so it is written with the tag alone and any
        // other flags are left off.
        if ((change.flags & kJournalRemoved) != 0) {
            WriteUInt16(kJournalRemoved, 16);
            WriteText(change.tag, 32);
        } else if (const CQVJournalEntry* const entry = journal->FindEntry(change.tag)) {
            WriteUInt16(change.flags, 16);
            WriteText(change.tag, 32);
            // The values are those the entry has now, not those at the time of the change.
            WriteJournalFields(*entry, change.flags);
        }
    }
    sync.pending.RemoveAll();
    sync.fullResendPending = 0;
    return Send(playerId, kMajorJournal, kJournalUpdate);
}

bool CQVSMessage::HandleJournal(CQVSPlayer& player, std::uint8_t minor)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    switch (minor) {
    case kJournalOpen:
        player.journalSync.open = 1;
        SendJournalUpdate(player);
        return true;
    case kJournalClose:
        player.journalSync.open = 0;
        player.journalSync.pending.RemoveAll();
        return true;
    case kJournalAddNote: {
        const CExoText first = ReadText(32);
        const CExoText second = ReadText(32);
        // Both texts are read before this test, so a malformed message adds no note.
        if (IsReadPastEnd() || HasUnreadData())
            return false;
        if (module != nullptr) {
            std::uint32_t day = 0;
            std::uint32_t time = 0;
            if (CQVWorldClock* const clock = server->GetMainClock())
                clock->CurrentDayAndTime(day, time);
            // The texts are passed in the reverse of the order they were read. Without a clock,
            // day and time stay 0.
            module->AddJournalTextNote(module->GetFreeJournalNoteId(), second, first, day, time);
        }
        return true;
    }
    case kJournalRemoveNote: {
        const std::int32_t id = ReadInt32(32);
        const bool strRef = ReadBool() != 0;
        if (IsReadPastEnd() || HasUnreadData())
            return false;
        if (module != nullptr) {
            // The flag decides which of the two kinds of note the id refers to.
            if (strRef)
                module->RemoveJournalNumberNote(id);
            else
                module->RemoveJournalTextNote(id);
        }
        return true;
    }
    default:
        return true;
    }
}
