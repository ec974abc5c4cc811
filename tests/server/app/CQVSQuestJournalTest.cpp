// The quest journal over a built "Global" journal and "Plot" table: tags,
// the refresh from the journal data, pending changes and messages to the
// local player, and the journal section of the party table.
#include "server/app/CQVSQuestJournal.h"

#include <gtest/gtest.h>

#include <limits>

#include "ServerCoreFixture.h"
#include "datatools/JournalBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"

namespace {

// Puts one known quest, "Q_Vault", in front of a running server with one joined client. SetUp
// writes the data files, starts the server and then drops what joining produced, so a test sees
// just the messages and pending records its own calls cause. Pending() reads the player's list of
// unsent changes, JournalMinors() the messages that reached the client.
class CQVSQuestJournalTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        // Row 1 holds an odd 101 so that rounding shows: half of it is 50.5, which the tests
        // expect back as 51.
        const DataTools::TwoDATable plot = {
            .columns = {"Label", "XP"},
            .rows = {{"0", {"none", "10"}}, {"1", {"vault", "101"}}},
        };
        Write("data/plot.2da", DataTools::BuildTextTwoDA(plot));
        // An untagged quest stands first, so a lookup that took the first category would miss the
        // vault. Its plotIndex 1 leads to the 101 row above. State 20 closes the quest and has a
        // percentage of 1e30, far past what a 32-bit XP value can hold.
        const std::vector<DataTools::JournalQuest> quests = {
            {.tag = "", .name = "Untagged"},
            {.tag = "Q_Vault",
             .name = "The Sealed Vault",
             .priority = 2,
             .picture = 3,
             .plotIndex = 1,
             .planetId = 4,
             .states = {{10, "Find the key.", 0.5f, 0}, {20, "The vault is open.", 1e30f, 1}}},
        };
        Write("data/global.jrl", DataTools::BuildJournal(quests));
        // Both files are on disk before their directory becomes a source.
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:data"));
        // The fixture owns the rules while SetRules gets a bare pointer, so they must outlive the
        // server. They are installed before it starts, and TearDown stops it before clearing the
        // pointer and freeing them.
        m_rules = std::make_unique<CQVRules>();
        SetRules(m_rules.get());
        StartServer();
        JoinClient();
        m_player = Core().GetPlayers().front().get();
        // No creature is created for this id. It serves the tests that look at pending records and
        // notices; JournalMessagesTest puts a real creature in its place for the batches.
        m_player->SetControlledCreature(0x10);
        // With a full resend pending, the next view of the journal gets the whole list. Zero makes
        // the tests start from single changes.
        m_player->journalSync.fullResendPending = 0;
        m_client.received.clear();
    }

    void TearDown() override
    {
        StopServer();
        SetRules(nullptr);
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    CQVSQuestJournal& Journal() { return Core().GetPartyState().GetQuestJournal(); }
    // Take removes what it returns, so a second call reports just the messages since the first.
    // Tests use an empty result to show that a step sent nothing.
    std::vector<std::uint8_t> JournalMinors()
    {
        std::vector<std::uint8_t> minors;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorJournal)) {
            minors.push_back(message.minor);
        }
        return minors;
    }
    const CExoArray<CQVJournalChange>& Pending() { return m_player->journalSync.pending; }

    std::unique_ptr<CQVRules> m_rules;
    CQVSPlayer* m_player = nullptr;
};

TEST_F(CQVSQuestJournalTest, TagsIgnoreCaseAndAStateTakesItsFieldsFromTheJournalData)
{
    // The data spells the tag "Q_Vault" and the call "Q_VAULT"; the entry stores "q_vault", and
    // lookups in other spellings still find it.
    Journal().SetQuestState(CExoText("Q_VAULT"), 10, false);
    ASSERT_EQ(Journal().GetEntryCount(), 1);
    const CQVJournalEntry& entry = Journal().GetEntry(0);
    EXPECT_STREQ(entry.tag.GetChars(), "q_vault");
    EXPECT_EQ(Journal().GetQuestState(CExoText("q_Vault")), 10);
    EXPECT_EQ(Journal().GetQuestXP(CExoText("Q_vault")), 51);
    EXPECT_EQ(entry.priority, 2u);
    EXPECT_EQ(entry.picture, 3);
    EXPECT_EQ(entry.planetId, 4);
    EXPECT_EQ(entry.end, 0u);
    EXPECT_EQ(entry.updated, 1u);
    CExoText name;
    ASSERT_TRUE(entry.name.GetLocalString(0, name, 0));
    EXPECT_STREQ(name.GetChars(), "The Sealed Vault");
    ASSERT_EQ(Pending().GetCount(), 1);
    // Masked to two bits because a first state may set others as well. The false passed above
    // means not quiet, so the New bit must stand without the Quiet bit.
    EXPECT_EQ(Pending()[0].flags & (kJournalNew | kJournalQuiet), kJournalNew);
    EXPECT_STREQ(Pending()[0].tag.GetChars(), "q_vault");
    // With the journal closed the client gets just a notice; the entry itself waits in the pending
    // list.
    EXPECT_EQ(JournalMinors(), std::vector<std::uint8_t>{CQVSMessage::kJournalNotice});

    // The last state's product of percentage and plot XP saturates.
    Journal().SetQuestState(CExoText("q_vault"), 20, true);
    // 101 times 1e30 is far above 2147483647, so the result must stop at that maximum.
    EXPECT_EQ(Journal().GetQuestXP(CExoText("q_vault")), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Journal().GetEntry(0).end, 1u);
    EXPECT_TRUE(JournalMinors().empty());
    EXPECT_EQ(Journal().GetQuestState(CExoText("q_elsewhere")), 0);
}

TEST_F(CQVSQuestJournalTest, AnUnchangedStateStillRecordsTheEndBit)
{
    Journal().SetQuestState(CExoText("q_vault"), 10, true);
    // Drops the New record of the first call. A later change to the same tag joins an existing
    // record, which would hide what the second call adds by itself.
    m_player->journalSync.pending.RemoveAll();
    Journal().SetQuestState(CExoText("q_vault"), 10, true);
    ASSERT_EQ(Pending().GetCount(), 1);
    // An exact match: the repeated state adds no state, name or XP bit, just End and Quiet,
    // although state 10 does not end the quest.
    EXPECT_EQ(Pending()[0].flags, kJournalEnd | kJournalQuiet);
    EXPECT_TRUE(JournalMinors().empty());
}

TEST_F(CQVSQuestJournalTest, ADateThenAStateForANewTagGiveOnePendingRecord)
{
    // The date comes first and so creates the entry. The state set next must join that record,
    // keep its New bit and add its own bits, and must leave the date 450400 alone.
    Journal().SetQuestDate(CExoText("Q_Vault"), 450400, true);
    ASSERT_EQ(Pending().GetCount(), 1);
    EXPECT_EQ(Pending()[0].flags, kJournalNew | kJournalQuiet);
    Journal().SetQuestState(CExoText("q_vault"), 10, false);
    ASSERT_EQ(Pending().GetCount(), 1);
    const std::uint16_t flags = Pending()[0].flags;
    EXPECT_EQ(flags & kJournalNew, kJournalNew);
    EXPECT_EQ(flags & (kJournalState | kJournalEnd | kJournalName | kJournalXP),
              kJournalState | kJournalEnd | kJournalName | kJournalXP);
    EXPECT_EQ(Journal().GetEntry(0).date, 450400u);
}

TEST_F(CQVSQuestJournalTest, WithTheJournalOpenChangesGoOutAtOnceAndARemovalAlone)
{
    // An open journal changes the route: the entry goes out at once, ahead of the notice, and
    // nothing stays pending. The removal then sends a single message holding the stored lower-case
    // tag, without a notice.
    m_player->journalSync.open = 1;
    Journal().SetQuestState(CExoText("q_vault"), 10, false);
    EXPECT_EQ(JournalMinors(), (std::vector<std::uint8_t>{CQVSMessage::kJournalEntry, CQVSMessage::kJournalNotice}));
    Journal().RemoveQuest(CExoText("Q_VAULT"));
    const auto removed = m_client.Take(CQVSMessage::kMajorJournal);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].minor, CQVSMessage::kJournalRemove);
    BodyReader body(removed[0]);
    EXPECT_STREQ(body->ReadText(32).GetChars(), "q_vault");
    EXPECT_EQ(Journal().GetEntryCount(), 0);
    EXPECT_EQ(Pending().GetCount(), 0);
}

TEST_F(CQVSQuestJournalTest, ARemovalWithTheJournalClosedIsPendingAndAnnounced)
{
    // A quiet set sends nothing but leaves a New record. The removal replaces its flags with
    // Removed instead of adding a second record, and it does send a notice. Removing the tag again
    // finds no entry and stays silent.
    Journal().SetQuestState(CExoText("q_vault"), 10, true);
    Journal().RemoveQuest(CExoText("q_vault"));
    ASSERT_EQ(Pending().GetCount(), 1);
    EXPECT_EQ(Pending()[0].flags, kJournalRemoved);
    EXPECT_EQ(JournalMinors(), std::vector<std::uint8_t>{CQVSMessage::kJournalNotice});
    Journal().RemoveQuest(CExoText("q_vault"));
    EXPECT_TRUE(JournalMinors().empty());
}

TEST_F(CQVSQuestJournalTest, ATagWithoutACategoryIsKeptButNotRecorded)
{
    // The journal data has no quest by this tag. The state 3 can still be read back, but there is
    // nothing to show the player, so neither a record nor a notice follows.
    Journal().SetQuestState(CExoText("q_unknown"), 3, false);
    EXPECT_EQ(Journal().GetQuestState(CExoText("q_unknown")), 3);
    EXPECT_EQ(Pending().GetCount(), 0);
    EXPECT_TRUE(JournalMinors().empty());
}

TEST_F(CQVSQuestJournalTest, ThePartyTableSectionSavesAndRebuildsTheJournal)
{
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "PT  "));
    // An empty journal adds no fields to the table.
    Journal().SaveToPartyTable(file, root);
    EXPECT_EQ(file.GetFieldCount(root), 0);

    Journal().SetQuestState(CExoText("q_vault"), 20, true);
    Journal().SetQuestDate(CExoText("q_vault"), 7, true);
    Journal().SetQuestTime(CExoText("q_vault"), 8, true);
    // A value other than 0, so that the load below has something to prove. The party state is
    // reset and the order set to 0 before loading, which leaves the file as the source of the
    // values checked.
    SetJournalSortOrder(2);
    Journal().SaveToPartyTable(file, root);
    EXPECT_EQ(file.GetFieldCount(root), 2);

    Core().GetPartyState().Reset();
    SetJournalSortOrder(0);
    Journal().LoadFromPartyTable(file, root);
    EXPECT_EQ(GetJournalSortOrder(), 2);
    ASSERT_EQ(Journal().GetEntryCount(), 1);
    EXPECT_EQ(Journal().GetEntry(0).state, 20);
    EXPECT_EQ(Journal().GetEntry(0).date, 7u);
    EXPECT_EQ(Journal().GetEntry(0).time, 8u);
    EXPECT_EQ(Journal().GetEntry(0).end, 1u);
    // The sort order is set through a free function and not through the fixture, so it is put back
    // for the tests that follow.
    SetJournalSortOrder(0);
}

TEST(JournalTextTest, QuestAndStateLinesBuildTheQuests)
{
    std::vector<DataTools::JournalQuest> quests;
    std::string error;
    // The name and the state text come last on their lines and run to the end, spaces included.
    // The number before a state's text is its end mark, here 1, and the fourth number of a quest
    // line is the planet.
    ASSERT_TRUE(DataTools::ParseJournalText("# comment\nquest q_a 1 2 3 4 A long name\nstate 10 0.5 1 Done at last.\n",
                                            quests, error))
        << error;
    ASSERT_EQ(quests.size(), 1u);
    EXPECT_EQ(quests[0].name, "A long name");
    EXPECT_EQ(quests[0].planetId, 4);
    ASSERT_EQ(quests[0].states.size(), 1u);
    EXPECT_EQ(quests[0].states[0].text, "Done at last.");
    EXPECT_EQ(quests[0].states[0].end, 1);
    std::vector<DataTools::JournalQuest> none;
    EXPECT_FALSE(DataTools::ParseJournalText("state 10 0.5 1 Before any quest\n", none, error));
    EXPECT_EQ(error, "line 1: not a quest or state line");
}

} // namespace

// The client's journal family: the view on sends the batch the client
// lacks, whole the first time, then the pending changes.
class JournalMessagesTest : public CQVSQuestJournalTest {
protected:
    void SetUp() override
    {
        CQVSQuestJournalTest::SetUp();
        // A batch lists quests just for a player with a creature, so the made-up id gives way to a
        // real one. The resend mark and the capture are cleared afterwards.
        m_player->SetControlledCreature((new CQVSCreature())->GetId());
        m_player->journalSync.fullResendPending = 0;
        m_client.received.clear();
    }

    bool Send(std::uint8_t minor, const std::vector<std::uint8_t>& body = {})
    {
        // A client message is three bytes, 'p', major and minor, followed by the body. The
        // handler's result comes back unchanged, so a test can check for a refusal.
        std::vector<std::uint8_t> record{'p', CQVSMessage::kMajorJournal, minor};
        record.insert(record.end(), body.begin(), body.end());
        return m_server->GetMessageObject()->HandleClientMessage(m_player->GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }

    // The one batch (minor 9) received since the last call.
    CapturingClient::Received Batch()
    {
        // Takes the whole journal capture, so notices and single entries received with the batch
        // are dropped too. Without a batch the test is marked failed and an empty message
        // returned, so reading goes on.
        const auto received = m_client.Take(CQVSMessage::kMajorJournal);
        for (const auto& message : received) {
            if (message.minor == CQVSMessage::kJournalUpdate) {
                return message;
            }
        }
        ADD_FAILURE() << "no batch";
        return {};
    }
};

TEST_F(JournalMessagesTest, TheFirstViewSendsTheWholeJournalThenOnlyWhatIsPending)
{
    m_player->journalSync.fullResendPending = 1;
    Journal().SetQuestState(CExoText("q_vault"), 10, true);
    ASSERT_TRUE(Send(CQVSMessage::kJournalOpen));
    {
        const auto batch = Batch();
        BodyReader body(batch);
        // The first Bool tells that a list follows, the second that it is full. The fields must be
        // read in the order they were written.
        EXPECT_EQ(body->ReadBool(), 1);
        EXPECT_EQ(body->ReadBool(), 1) << "full";
        ASSERT_EQ(body->ReadInt32(32), 1);
        EXPECT_EQ(body->ReadUInt16(16), kJournalNew | kJournalQuiet) << "a quiet entry arrives not new";
        EXPECT_STREQ(body->ReadText(32).GetChars(), "q_vault");
        EXPECT_STREQ(body->ReadLocText().GetChars(), "The Sealed Vault");
        EXPECT_STREQ(body->ReadLocText().GetChars(), "Find the key.");
        // These two values are not checked, but reading them keeps the fields after them in step.
        body->ReadUInt32(32);
        body->ReadUInt32(32);
        EXPECT_EQ(body->ReadInt32(32), 10);
        EXPECT_EQ(body->ReadUInt32(32), 2u);
        EXPECT_EQ(body->ReadUInt16(16), 3u);
        EXPECT_EQ(body->ReadBool(), 0);
        EXPECT_EQ(body->ReadInt32(32), 1);
        EXPECT_EQ(body->ReadInt32(32), 4);
        EXPECT_EQ(body->ReadInt32(32), 51);
        // Together the two checks show that the reads above cover the body exactly.
        EXPECT_FALSE(body->HasUnreadData());
        EXPECT_FALSE(body->IsReadPastEnd());
    }
    // The full view clears the mark, so the next view sends just what is pending.
    EXPECT_EQ(m_player->journalSync.fullResendPending, 0);
    ASSERT_TRUE(Send(CQVSMessage::kJournalOpen));
    EXPECT_EQ(Batch().body, std::vector<std::uint8_t>({0, 0, 0, 0})) << "nothing pending: Bool 0 alone";

    // The view off drops what is pending; changes are pending again.
    Journal().SetQuestState(CExoText("q_vault"), 20, true);
    ASSERT_TRUE(Send(CQVSMessage::kJournalClose));
    EXPECT_EQ(Pending().GetCount(), 0);
    Journal().RemoveQuest(CExoText("q_vault"));
    Journal().SetQuestState(CExoText("q_vault"), 10, false);
    ASSERT_EQ(Pending().GetCount(), 1);
    EXPECT_EQ(Pending()[0].flags, kJournalNew) << "removed and set again: one whole entry";
    ASSERT_TRUE(Send(CQVSMessage::kJournalOpen));
    // The removal and the new state above sent notices as well; Batch() passes over them.
    const auto batch = Batch();
    BodyReader body(batch);
    EXPECT_EQ(body->ReadBool(), 1);
    EXPECT_EQ(body->ReadBool(), 0) << "partial";
    EXPECT_EQ(body->ReadInt32(32), 1);
    EXPECT_EQ(body->ReadUInt16(16), kJournalNew);
    EXPECT_STREQ(body->ReadText(32).GetChars(), "q_vault");
    EXPECT_EQ(Pending().GetCount(), 0);
}

TEST_F(JournalMessagesTest, APartialBatchCarriesTheChangedFieldsAndLeavesOutGoneQuests)
{
    Journal().SetQuestState(CExoText("q_vault"), 10, true);
    m_player->journalSync.pending.RemoveAll();
    Journal().SetQuestState(CExoText("q_vault"), 20, true);
    // Added by hand because no entry has this tag: the batch must count 1, not 2.
    m_player->journalSync.pending.Add(CQVJournalChange{kJournalState, CExoText("q_gone")});
    ASSERT_TRUE(Send(CQVSMessage::kJournalOpen));
    const auto batch = Batch();
    BodyReader body(batch);
    EXPECT_EQ(body->ReadBool(), 1);
    EXPECT_EQ(body->ReadBool(), 0);
    EXPECT_EQ(body->ReadInt32(32), 1) << "the change of a quest that is gone is left out";
    const std::uint16_t flags = body->ReadUInt16(16);
    EXPECT_EQ(flags & kJournalNew, 0);
    EXPECT_STREQ(body->ReadText(32).GetChars(), "q_vault");
    // The flags decide which fields follow, in a fixed order. A name or a date would shift the
    // reads below, so the checks here stop the test instead of letting it go on.
    ASSERT_EQ(flags & (kJournalName | kJournalDate), 0);
    ASSERT_NE(flags & kJournalText, 0);
    EXPECT_STREQ(body->ReadLocText().GetChars(), "The vault is open.");
    ASSERT_NE(flags & kJournalState, 0);
    EXPECT_EQ(body->ReadInt32(32), 20);
}

TEST_F(JournalMessagesTest, WithoutACreatureTheBatchIsAnEmptyFullList)
{
    Journal().SetQuestState(CExoText("q_vault"), 10, true);
    m_player->SetControlledCreature(kInvalidObjectId);
    ASSERT_TRUE(Send(CQVSMessage::kJournalOpen));
    // Three values of four bytes, low byte first: list follows 1, full 1, count 0. It is full
    // although no resend was pending, and the vault entry is left out.
    const std::vector<std::uint8_t> empty{1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Batch().body, empty);
    EXPECT_FALSE(Send(CQVSMessage::kJournalRemoveNote, {1, 0, 0, 0})) << "a note's removal cut short";
    EXPECT_TRUE(Send(CQVSMessage::kJournalRemoveNote, {1, 0, 0, 0, 0, 0, 0, 0})) << "no module: nothing";
}
