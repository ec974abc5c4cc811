// The client's quest journal and journal notes, and the journal messages
// read into them: merges by the change flags, moves between the two lists,
// the display orders, and the batches of changes.
#include "client/CQVCJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCJournalNotes.h"
#include "client/CQVCMessage.h"
#include "server/app/CQVWorldClock.h"
#include "support/MessageBytes.h"

using namespace Zel::Test;

namespace {

// Builds an entry with the fields the tests vary. The rest, such as xp, priority and picture, keep
// their defaults.
CQVJournalEntry Quest(const char* tag, std::uint32_t date, std::int32_t state = 1, bool done = false)
{
    CQVJournalEntry entry;
    entry.tag = tag;
    entry.date = date;
    entry.time = 0;
    entry.state = state;
    entry.end = done ? 1 : 0;
    return entry;
}

// Reads the tags by display position, so the result shows the sorted order and not the order of
// arrival.
std::vector<std::string> ActiveTags(const CQVCJournal& journal)
{
    std::vector<std::string> tags;
    for (std::int32_t position = 0; position < journal.GetActiveCount(); ++position) {
        tags.emplace_back(journal.GetActiveEntry(position)->tag.GetChars());
    }
    return tags;
}

// Sorting needs a clock, so the journal gets one before each test. The clock is declared first and
// is therefore destroyed after the journal that was given its address.
class CQVCJournalTest : public testing::Test {
protected:
    void SetUp() override { m_journal.SetSortContext(&m_clock, [] { return 0u; }); }

    CQVWorldClock m_clock;
    CQVCJournal m_journal;
};

TEST(CQVJournalEntryTest, AMergeTakesTheFlaggedFieldsButNeverThePicture)
{
    CQVJournalEntry source = Quest("q_a", 1, 5);
    source.xp = 9;
    source.picture = 4;
    CQVJournalEntry target;
    // Only the state is flagged: the tag and the 5 come across, while xp and date keep the
    // defaults of a new entry. The merge marks the target as updated.
    target.MergeFrom(source, kJournalState);
    EXPECT_STREQ(target.tag.GetChars(), "q_a");
    EXPECT_EQ(target.state, 5);
    EXPECT_EQ(target.xp, 0);
    EXPECT_EQ(target.date, 0xFFFFFFFFu);
    EXPECT_EQ(target.updated, 1u);
    // The flag for a new quest takes the remaining fields, but the picture stays at -1 even with
    // its own flag set.
    target.MergeFrom(source, kJournalNew | kJournalPicture);
    EXPECT_EQ(target.xp, 9);
    EXPECT_EQ(target.date, 1u);
    EXPECT_EQ(target.picture, -1);
}

TEST_F(CQVCJournalTest, ADoneBitMovesTheQuestWithItsOldFieldsMergedAndMarked)
{
    CQVJournalEntry lamps = Quest("q_lamps", 3, 10);
    lamps.xp = 40;
    m_journal.UpdateEntry(lamps, kJournalNew);
    m_journal.UpdateEntry(Quest("q_nets", 2), kJournalNew);
    ASSERT_EQ(m_journal.GetActiveCount(), 2);

    // The change holds only what the flags name. Its xp and date are defaults, and they must not
    // overwrite the 40 and the 3 already held when the quest moves to the done list.
    CQVJournalEntry finished;
    finished.tag = "q_lamps";
    finished.state = 30;
    finished.end = 1;
    m_journal.UpdateEntry(finished, kJournalState | kJournalEnd);
    EXPECT_EQ(ActiveTags(m_journal), std::vector<std::string>{"q_nets"});
    ASSERT_EQ(m_journal.GetDoneCount(), 1);
    const CQVJournalEntry& done = *m_journal.GetDoneEntry(0);
    EXPECT_EQ(done.state, 30);
    EXPECT_EQ(done.xp, 40) << "the old fields stay";
    EXPECT_EQ(done.date, 3u);
    EXPECT_EQ(done.updated, 1u);

    // A picture alone changes no field of a known quest.
    CQVJournalEntry picture;
    picture.tag = "q_nets";
    picture.picture = 7;
    m_journal.UpdateEntry(picture, kJournalPicture);
    EXPECT_EQ(m_journal.GetActiveEntry(0)->picture, -1);
    EXPECT_EQ(m_journal.GetActiveEntry(0)->state, 1);
    // The picture of a known quest is set through this call, which finds the quest by its tag.
    m_journal.SetEntryPicture(CExoText("q_nets"), 7);
    EXPECT_EQ(m_journal.GetActiveEntry(0)->picture, 7);

    m_journal.RemoveEntry(CExoText("q_lamps"));
    EXPECT_EQ(m_journal.GetDoneCount(), 0);
    // Positions outside the list, the first of an empty list or a negative one, give null.
    EXPECT_EQ(m_journal.GetDoneEntry(0), nullptr);
    EXPECT_EQ(m_journal.GetActiveEntry(-1), nullptr);
}

TEST_F(CQVCJournalTest, TheOrdersSortTheDisplayOnlyAndABatchSortsOnceAtItsEnd)
{
    // While sorting is off, the entries show in the order they arrived.
    m_journal.DisableSorting();
    m_journal.UpdateEntry(Quest("q_old", 1), kJournalNew);
    m_journal.UpdateEntry(Quest("q_new", 5), kJournalNew);
    CQVJournalEntry unset = Quest("q_unset", 0);
    unset.time = 0xFFFFFFFF;
    m_journal.UpdateEntry(unset, kJournalNew);
    EXPECT_EQ(ActiveTags(m_journal), (std::vector<std::string>{"q_old", "q_new", "q_unset"})) << "not yet";
    // Turning sorting on is followed by an explicit SortAll, which orders the whole batch at once
    // and sets the changed flag.
    m_journal.EnableSorting();
    m_journal.SortAll();
    EXPECT_TRUE(m_journal.GetActiveHasChanged());
    // A time the clock cannot place replaces the best at its step (and
    // would be replaced by any later candidate).
    EXPECT_EQ(ActiveTags(m_journal), (std::vector<std::string>{"q_unset", "q_new", "q_old"}));

    // The entry without a valid time is taken out so that it cannot disturb the next order.
    m_journal.RemoveEntry(CExoText("q_unset"));
    // Its date of 2 lies between 1 and 5, so an order by newest would not put it first. Only its
    // priority of 0 can bring it to the front.
    CQVJournalEntry high = Quest("q_high", 2);
    high.priority = 0;
    m_journal.UpdateEntry(high, kJournalNew);
    m_journal.SetActiveSortBy(2);
    EXPECT_EQ(ActiveTags(m_journal).front(), "q_high");
    m_journal.SetActiveSortBy(9);
    EXPECT_EQ(m_journal.GetActiveSortBy(), 2) << "an order outside 0-3 is ignored";
}

// These tests feed raw records to the message reader and look at the journal and notes of the app
// behind it. The message refers to the app, so the app is declared first.
class JournalMessagesTest : public testing::Test {
protected:
    // Builds a record of 'P', 28 and the minor, then the body. The result is false when the body
    // is too short or has bytes left over.
    bool Handle(std::uint8_t minor, const std::string& body)
    {
        // The length is taken from the string's size, since the bodies contain zero bytes that
        // would end a C string early.
        const std::string record = std::string{'P', 28, static_cast<char>(minor)} + body;
        return m_message.HandleServerMessage(reinterpret_cast<const std::uint8_t*>(record.data()),
                                             static_cast<std::uint32_t>(record.size()));
    }
    // The leading false says that the text itself follows.
    static std::string Loc(const std::string& text) { return Bool(false) + Text(text); }
    // A whole quest as the batches and minor 6 carry it, from the name on.
    static std::string Fields(const std::string& name, std::uint32_t date, bool done)
    {
        // The order and width of these fields are those the reader expects; a change to either
        // shifts everything after it.
        return Loc(name) + Loc("text") + U32(date) + U32(0) + U32(10) + U32(1) + U16(0xFFFF) + Bool(done) +
               U32(0) + U32(0xFFFFFFFF) + U32(0);
    }
    CQVCJournal& Journal() { return *m_app.GetJournal(); }

    CClientExoApp m_app;
    CQVCMessage m_message{m_app};
};

TEST_F(JournalMessagesTest, BatchesFillTheJournalAndAQuietNewQuestArrivesUnmarked)
{
    // The first flag says that a batch follows, the second that it replaces the whole journal.
    // Then come the count and, for each quest, its change flags, its tag and its fields. Quest two
    // is finished, so it goes straight to the done list.
    const std::string full = Bool(true) + Bool(true) + U32(2) + U16(kJournalNew) + Text("q_lamps") +
                             Fields("Lamps", 1, false) + U16(kJournalNew | kJournalQuiet) + Text("q_nets") +
                             Fields("Nets", 2, true);
    ASSERT_TRUE(Handle(9, full));
    ASSERT_EQ(Journal().GetActiveCount(), 1);
    EXPECT_EQ(Journal().GetActiveEntry(0)->updated, 1u);
    ASSERT_EQ(Journal().GetDoneCount(), 1);
    EXPECT_EQ(Journal().GetDoneEntry(0)->updated, 0u) << "silent";
    EXPECT_TRUE(Journal().IsSortingEnabled());

    // A partial change merges into the quest; a count past the body stops
    // at the first read past its end.
    const std::string partial = Bool(true) + Bool(false) + U32(1000) + U16(kJournalState | kJournalQuiet) +
                                Text("q_nets") + U32(30);
    EXPECT_FALSE(Handle(9, partial));
    EXPECT_EQ(Journal().GetDoneEntry(0)->state, 30);
    EXPECT_EQ(Journal().GetDoneEntry(0)->updated, 1u) << "a merge still marks it";
    EXPECT_TRUE(Journal().IsSortingEnabled());

    // A removal carries only the flags and the tag, with no fields after them.
    ASSERT_TRUE(Handle(9, Bool(true) + Bool(false) + U32(1) + U16(kJournalRemoved) + Text("q_lamps")));
    EXPECT_EQ(Journal().GetActiveCount(), 0);
    // With the first flag false nothing follows and the journal is left as it was.
    ASSERT_TRUE(Handle(9, Bool(false)));
    EXPECT_EQ(Journal().GetDoneCount(), 1);
    // The server's batch for a player without a creature empties it.
    ASSERT_TRUE(Handle(9, Bool(true) + Bool(true) + U32(0)));
    EXPECT_EQ(Journal().GetDoneCount(), 0);
}

TEST_F(JournalMessagesTest, WholeQuestsRemovalsNoticesAndNotes)
{
    // Fields cannot build this body: here the tag comes after the time, in the middle of the
    // quest, where a batch puts it in front.
    ASSERT_TRUE(Handle(6, Loc("Lamps") + Loc("text") + U32(1) + U32(0) +
                              Text("q_lamps") + U32(10) + U32(1) + U16(2) + Bool(false) + U32(0) + U32(3) + U32(0)));
    ASSERT_EQ(Journal().GetActiveCount(), 1);
    EXPECT_EQ(Journal().GetActiveEntry(0)->updated, 1u);
    EXPECT_TRUE(Journal().HasUpdatedActiveEntry());
    // The tag is complete, but the extra byte makes the message fail.
    EXPECT_FALSE(Handle(7, Text("q_lamps") + U8(0))) << "a byte over";
    ASSERT_TRUE(Handle(7, Text("q_lamps")));
    EXPECT_EQ(Journal().GetActiveCount(), 0);

    ASSERT_TRUE(Handle(12, Loc("Lamps") + Bool(true) + Bool(false)));
    EXPECT_TRUE(m_app.GetCore()->journalNews);

    CQVCJournalNotes& notes = *m_app.GetJournalNotes();
    // A note's body starts with its id and ends with its date and time. The second note has the
    // later date and so comes first.
    ASSERT_TRUE(Handle(1, U32(1) + Text("Old") + Text("b") + U32(1) + U32(0)));
    ASSERT_TRUE(Handle(1, U32(2) + Text("New") + Text("a") + U32(2) + U32(0)));
    ASSERT_EQ(notes.GetCount(), 2);
    EXPECT_STREQ(notes.GetNote(0)->text.GetChars(), "New") << "newest first";
    // The 2 is the note's id, not its position, so the newer note goes and the older one stays.
    ASSERT_TRUE(Handle(3, U32(2)));
    ASSERT_EQ(notes.GetCount(), 1);
    EXPECT_STREQ(notes.GetNote(0)->text.GetChars(), "Old");
    // The id matches the text note still held, so the check shows that the two kinds of note are
    // told apart by more than their id.
    ASSERT_TRUE(Handle(4, U32(1)));
    EXPECT_EQ(notes.GetCount(), 1) << "a talk-table note's removal leaves text notes";
    ASSERT_TRUE(Handle(5, U8(1)));
    EXPECT_EQ(notes.GetCount(), 0);
    EXPECT_FALSE(Handle(15, ""));
}

} // namespace
