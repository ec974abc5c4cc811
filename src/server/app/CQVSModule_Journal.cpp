// The module's small collections: the journal notes scripts post to every
// player, the creatures kept in no area, and the calendar as it stands.
#include <algorithm>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"

namespace {

// Sends through the server's message object to every player that controls
// an object.
template <typename Send> void TellPlayers(Send send)
{
    // The message object is fetched only when there is a server, so a non-null message also proves
    // the server is there for the loop. Without them nothing is sent, but the callers' changes to
    // m_journalNotes stand all the same.
    CServerExoApp* const server = GetServerExoApp();
    CQVSMessage* const message = server != nullptr ? server->GetMessageObject() : nullptr;
    if (message == nullptr) {
        return;
    }
    for (const auto& player : server->GetPlayers()) {
        if (player->GetControlledObject() != kInvalidObjectId) {
            send(*message, player->GetPlayerId());
        }
    }
}

// Removes the last note of the kind with the id, the others keeping their
// order, and tells the players; nothing when there is none.
void RemoveLastNote(std::vector<CQVSModule::JournalNote>& notes, std::int32_t id, bool isNumber)
{
    // Text and number notes share one vector and may carry the same id, so kind and id must both
    // match. Searching from the back picks the newest of several equal ids, since notes are
    // appended without a check for duplicates.
    const auto last = std::find_if(notes.rbegin(), notes.rend(), [id, isNumber](const CQVSModule::JournalNote& note) {
        return note.isNumber == isNumber && note.id == id;
    });
    if (last == notes.rend()) {
        return;
    }
    // base() of a reverse iterator points one element past the one it names, hence the extra step
    // before converting. With ids 5, 7, 5 a removal of 5 stops at index 2, and
    // std::next(last).base() is begin() + 2, that very element.
    notes.erase(std::next(last).base());
    TellPlayers([id, isNumber](CQVSMessage& message, std::uint32_t player) {
        isNumber ? message.SendTextJournalRemoveStrRef(player, id) : message.SendTextJournalRemove(player, id);
    });
}

} // namespace

void CQVSModule::AddJournalTextNote(std::int32_t id, const CExoText& first, const CExoText& second,
                                    std::uint32_t day, std::uint32_t time)
{
    JournalNote note;
    note.first = first;
    note.second = second;
    note.day = day;
    note.time = time;
    note.id = id;
    m_journalNotes.push_back(note);
    TellPlayers([&](CQVSMessage& message, std::uint32_t player) {
        message.SendTextJournalAdd(player, id, first, second, day, time);
    });
}

void CQVSModule::AddJournalNumberNote(std::int32_t id, std::uint32_t number, std::uint32_t day, std::uint32_t time)
{
    JournalNote note;
    note.day = day;
    note.time = time;
    note.number = number;
    note.id = id;
    note.isNumber = true;
    m_journalNotes.push_back(note);
    TellPlayers([&](CQVSMessage& message, std::uint32_t player) {
        message.SendTextJournalAddStrRef(player, id, number, day, time);
    });
}

void CQVSModule::RemoveJournalTextNote(std::int32_t id)
{
    RemoveLastNote(m_journalNotes, id, false);
}

void CQVSModule::RemoveJournalNumberNote(std::int32_t id)
{
    RemoveLastNote(m_journalNotes, id, true);
}

void CQVSModule::ClearJournalNotes()
{
    m_journalNotes.clear();
    // clear() keeps the capacity, so the buffer is handed back by a separate request.
    m_journalNotes.shrink_to_fit();
    TellPlayers([](CQVSMessage& message, std::uint32_t player) { message.SendTextJournalClear(player); });
}

// Tries 1, 2, 3 and so on until no text note holds the id: text notes 1, 2 and 4 give 3, and no
// notes give 1. Number notes are ignored. Nothing is reserved, so two calls without an add between
// them give the same id.
std::int32_t CQVSModule::GetFreeJournalNoteId() const
{
    std::int32_t id = 1;
    while (std::any_of(m_journalNotes.begin(), m_journalNotes.end(),
                       [id](const JournalNote& note) { return !note.isNumber && note.id == id; })) {
        ++id;
    }
    return id;
}

void CQVSModule::AddLimboCreature(ObjectId id)
{
    if (!IsLimboCreature(id)) {
        m_limboCreatures.push_back(id);
    }
}

bool CQVSModule::IsLimboCreature(ObjectId id) const
{
    return std::find(m_limboCreatures.begin(), m_limboCreatures.end(), id) != m_limboCreatures.end();
}

void CQVSModule::GetCalendarState(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day, std::uint32_t& hour,
                                  std::uint8_t& state, std::int32_t& transition) const
{
    year = m_year;
    month = m_month;
    day = m_day;
    hour = m_hour;
    state = m_dayNightState;
    transition = m_transition;
}
