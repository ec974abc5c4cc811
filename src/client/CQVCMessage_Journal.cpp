// The journal family from the server: the journal notes, the quests of the
// party's journal, whole or by the fields that changed, and the notices of
// a change.
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "net/MessageMajor.h"
#include "server/app/CQVJournalEntry.h"

namespace {

// These are the minors HandleJournal switches on, except kJournalOpen: the client sends that one
// itself, and an incoming 10 falls to the default and is refused.
constexpr std::uint8_t kTextNoteAdded = 1;
constexpr std::uint8_t kStrRefNoteAdded = 2;
constexpr std::uint8_t kTextNoteRemoved = 3;
constexpr std::uint8_t kStrRefNoteRemoved = 4;
constexpr std::uint8_t kNotesCleared = 5;
constexpr std::uint8_t kQuestEntry = 6;
constexpr std::uint8_t kQuestRemoved = 7;
constexpr std::uint8_t kQuestPicture = 8;
constexpr std::uint8_t kQuestUpdate = 9;
constexpr std::uint8_t kJournalOpen = 10;
constexpr std::uint8_t kJournalNotice = 12;

// kJournalNew stands for every field at once. With flags holding just kJournalNew, the name, the
// XP and all other fields count as selected; without it, each field needs its own bit.
bool Selected(std::uint16_t flags, std::uint16_t bit)
{
    return (flags & (bit | kJournalNew)) != 0;
}

} // namespace

bool CQVCMessage::HandleJournal(std::uint8_t minor)
{
    // The notes are dereferenced before the switch, so they must exist for every minor, the quest
    // ones included.
    CQVCJournalNotes& notes = *m_app.GetJournalNotes();
    switch (minor) {
    case kTextNoteAdded:
        return HandleTextJournalAdd();
    case kStrRefNoteAdded:
        return HandleTextJournalAddStrRef();
    case kTextNoteRemoved:
    case kStrRefNoteRemoved: {
        // Both removals carry a single 32-bit number. The minor alone decides which kind of note
        // it refers to, and nothing is removed until the message has proved to be exactly that
        // long.
        const std::int32_t id = ReadInt32(32);
        if (IsReadPastEnd() || HasUnreadData())
            return false;
        if (minor == kTextNoteRemoved)
            notes.RemoveNotes(id);
        else
            notes.RemoveStrRefNotes(id);
        return true;
    }
    case kNotesCleared:
        // The byte is dropped, but it has to be read, or HasUnreadData would refuse the message.
        ReadUInt8(8);
        if (IsReadPastEnd() || HasUnreadData())
            return false;
        notes.Clear();
        return true;
    case kQuestEntry:
        return HandleJournalEntry();
    case kQuestRemoved:
        return HandleJournalRemoveEntry();
    case kQuestPicture:
        return HandleJournalSetPicture();
    case kQuestUpdate:
        return HandleJournalUpdate();
    case kJournalNotice:
        return HandleJournalNotice();
    default:
        return false;
    }
}

bool CQVCMessage::HandleTextJournalAdd()
{
    // The values go into locals in wire order and reach the notes only after the length check, so
    // a short or overlong message changes nothing.
    const std::int32_t id = ReadInt32(32);
    const CExoText first = ReadText(32);
    const CExoText second = ReadText(32);
    const std::uint32_t day = ReadUInt32(32);
    const std::uint32_t time = ReadUInt32(32);
    if (IsReadPastEnd() || HasUnreadData())
        return false;
    m_app.GetJournalNotes()->AddNote(id, first, second, day, time);
    return true;
}

bool CQVCMessage::HandleTextJournalAddStrRef()
{
    const std::uint32_t textRef = ReadUInt32(32);
    const std::uint32_t sortRef = ReadUInt32(32);
    const std::uint32_t day = ReadUInt32(32);
    const std::uint32_t time = ReadUInt32(32);
    if (IsReadPastEnd() || HasUnreadData())
        return false;
    // This message brings numbers where HandleTextJournalAdd reads an id and texts, so the
    // client's language goes along with them.
    m_app.GetJournalNotes()->AddStrRefNote(textRef, sortRef, day, time, static_cast<std::int32_t>(m_app.GetLanguage()));
    return true;
}

// The order of these tests is the wire layout. Absent fields take no space, so moving a test would
// shift every later read: flags with the state and XP bits alone mean two 32-bit values, state
// first. Unselected fields keep what the entry already held. There is no end check here, so the
// caller must make one before using the entry.
void CQVCMessage::ReadJournalFields(CQVJournalEntry& entry, std::uint16_t flags)
{
    const int language = static_cast<int>(m_app.GetLanguage());
    if (Selected(flags, kJournalName))
        entry.name.SetString(language, ReadLocText(), 0);
    if (Selected(flags, kJournalText))
        entry.text.SetString(language, ReadLocText(), 0);
    if (Selected(flags, kJournalDate))
        entry.date = ReadUInt32(32);
    if (Selected(flags, kJournalTime))
        entry.time = ReadUInt32(32);
    if (Selected(flags, kJournalState))
        entry.state = ReadInt32(32);
    if (Selected(flags, kJournalPriority))
        entry.priority = ReadUInt32(32);
    if (Selected(flags, kJournalPicture))
        entry.picture = static_cast<std::int16_t>(ReadUInt16(16));
    if (Selected(flags, kJournalEnd))
        entry.end = ReadBool() ? 1 : 0;
    if (Selected(flags, kJournalPlotIndex))
        entry.plotIndex = ReadInt32(32);
    if (Selected(flags, kJournalPlanet))
        entry.planetId = ReadInt32(32);
    if (Selected(flags, kJournalXP))
        entry.xp = ReadInt32(32);
}

// Reads one whole quest without a flags word. The tag sits between the time and the state here,
// while in HandleJournalUpdate it comes ahead of the fields, so ReadJournalFields cannot read this
// layout.
bool CQVCMessage::HandleJournalEntry()
{
    CQVJournalEntry entry;
    const int language = static_cast<int>(m_app.GetLanguage());
    entry.name.SetString(language, ReadLocText(), 0);
    entry.text.SetString(language, ReadLocText(), 0);
    entry.date = ReadUInt32(32);
    entry.time = ReadUInt32(32);
    entry.tag = ReadText(32);
    entry.state = ReadInt32(32);
    entry.priority = ReadUInt32(32);
    entry.picture = static_cast<std::int16_t>(ReadUInt16(16));
    entry.end = ReadBool() ? 1 : 0;
    entry.plotIndex = ReadInt32(32);
    entry.planetId = ReadInt32(32);
    entry.xp = ReadInt32(32);
    if (IsReadPastEnd() || HasUnreadData())
        return false;
    entry.updated = 1;
    // kJournalNew is passed because every field was read above.
    m_app.GetJournal()->UpdateEntry(entry, kJournalNew);
    return true;
}

bool CQVCMessage::HandleJournalRemoveEntry()
{
    const CExoText tag = ReadText(32);
    if (IsReadPastEnd() || HasUnreadData())
        return false;
    m_app.GetJournal()->RemoveEntry(tag);
    return true;
}

bool CQVCMessage::HandleJournalSetPicture()
{
    const CExoText tag = ReadText(32);
    // The picture travels as 32 bits here but as 16 in the quest messages; the cast below brings
    // it to the 16-bit type SetEntryPicture is given.
    const std::int32_t picture = ReadInt32(32);
    if (IsReadPastEnd() || HasUnreadData())
        return false;
    m_app.GetJournal()->SetEntryPicture(tag, static_cast<std::int16_t>(picture));
    return true;
}

// Unlike the other handlers, this one applies each entry as it is read. If the message breaks off,
// the entries before the break stay applied, the journal is still sorted, and the result is false.
bool CQVCMessage::HandleJournalUpdate()
{
    CQVCJournal& journal = *m_app.GetJournal();
    const bool hasData = ReadBool();
    if (IsReadPastEnd()) {
        journal.SortAll();
        return false;
    }
    if (hasData) {
        const bool full = ReadBool();
        const std::int32_t count = ReadInt32(32);
        // Sorting stays off for the whole batch. The loop leaves by break rather than return so
        // that EnableSorting and SortAll are reached even after a short read.
        journal.DisableSorting();
        // The old quests are dropped only once the count has been read, so a message cut off in
        // its header cannot empty the journal. A full list with count 0 does empty it.
        if (!IsReadPastEnd() && full)
            journal.Clear();
        // A zero or negative count runs no round, and a count larger than the message holds ends
        // at the first read past the end.
        for (std::int32_t index = 0; index < count && !IsReadPastEnd(); ++index) {
            const std::uint16_t flags = ReadUInt16(16);
            const CExoText tag = ReadText(32);
            if (IsReadPastEnd())
                break;
            // A removal carries just flags and tag, so the next read is already the following
            // entry's flags.
            if ((flags & kJournalRemoved) != 0) {
                journal.RemoveEntry(tag);
                continue;
            }
            CQVJournalEntry entry;
            entry.tag = tag;
            // In a full list each entry carries all its fields, whatever its own flags say, so
            // kJournalNew is added for the reading.
            ReadJournalFields(entry, full ? static_cast<std::uint16_t>(flags | kJournalNew) : flags);
            if (IsReadPastEnd())
                break;
            entry.updated = (flags & kJournalQuiet) != 0 ? 0 : 1;
            journal.UpdateEntry(entry, flags);
        }
        journal.EnableSorting();
    }
    journal.SortAll();
    return !IsReadPastEnd() && !HasUnreadData();
}

bool CQVCMessage::HandleJournalNotice()
{
    const CExoText name = ReadLocText();
    const bool queueable = ReadBool();
    const bool done = ReadBool();
    if (IsReadPastEnd() || HasUnreadData())
        return false;
    m_app.ShowJournalNotice(queueable, done, name);
    return true;
}

bool CQVCMessage::SendJournalOpen()
{
    return SendEmpty(MessageMajor::Journal, kJournalOpen);
}

bool CQVCMessage::SendGuiInventoryOpen(bool open)
{
    // One byte follows, 1 for open and 0 for closed, under the GuiInventory major rather than the
    // journal's.
    BeginWrite(1, 0, 0);
    WriteUInt8(open ? 1 : 0, 8);
    return Send(MessageMajor::GuiInventory, 1);
}
