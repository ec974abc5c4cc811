// The owner's side of a conversation against a stand-in dialog, and the
// objects that hear what a speaker says.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "server/app/CQVSDialog.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSPerceptionEntry.h"

namespace {

// Records what the owner asks of it; its nodes run as the test says.
class DialogDouble : public CQVSDialog {
public:
    // Lives outside the dialog because the owner destroys its dialog when the conversation stops,
    // while the tests still want to count what happened, such as the end script.
    struct Log {
        std::vector<std::int32_t> ran;
        std::vector<ObjectId> removed;
        std::int32_t ends = 0;
        bool hasOneLiner = true;
    };

    explicit DialogDouble(Log& log) : m_log(log) {}
    bool Load(const CResGFF&, std::int32_t) override { return true; }
    std::int32_t GetStartingEntry(ObjectId) override { return 0; }
    // Notes the index and reports success with outcome 0, so the conversation goes on and the
    // order of the nodes can be read from the log.
    std::int32_t RunEntry(ObjectId, std::int32_t, std::int32_t index, std::int32_t& outcome) override
    {
        m_log.ran.push_back(index);
        outcome = 0;
        return 1;
    }
    std::int32_t RemoveParticipant(ObjectId id) override
    {
        m_log.removed.push_back(id);
        // The base class still does the removal. Without this call the participant list would
        // never shrink and stopping could not be tested.
        return CQVSDialog::RemoveParticipant(id);
    }
    void RunEndScript(ObjectId, std::int32_t) override { ++m_log.ends; }
    bool GetOneLiner(ObjectId, OneLiner& line) override
    {
        line.text = CExoText("Mind the ropes!");
        line.sound = CResName("tw_vo_ropes");
        // The line is filled in either way; only the return value tells the caller whether there
        // is one to say.
        return m_log.hasOneLiner;
    }

private:
    Log& m_log;
};

// The factory is a plain function pointer, which a lambda with captures cannot become, so the
// current test's log has to be reached through a global.
DialogDouble::Log* g_log = nullptr;

// Swaps the dialog factory for the length of a test, so that conversations started by name run on
// a DialogDouble.
class ConversationTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        g_log = &m_log;
        // The factory is static and shared by all objects, so the old one is saved before it is
        // replaced and put back in TearDown. Otherwise later tests would get the double with a
        // null log.
        m_factory = CQVSObject::dialogFactory;
        CQVSObject::dialogFactory = [] { return std::unique_ptr<CQVSDialog>(new DialogDouble(*g_log)); };
    }

    void TearDown() override
    {
        CQVSObject::dialogFactory = m_factory;
        g_log = nullptr;
        ItemFixture::TearDown();
    }

    CQVSCreature& Standing(float x)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        // Attaching puts the creature in the area's object list, in addition to what Make does.
        m_area->AttachObject(creature.GetId(), 0);
        return creature;
    }

    // Dialogs keep a reference to this member, not to g_log, so one that still exists when g_log
    // is cleared can go on writing to it.
    DialogDouble::Log m_log;
    std::unique_ptr<CQVSDialog> (*m_factory)() = nullptr;
};

TEST_F(ConversationTest, StartingOnAnOwnerOfAConversationChangesNothing)
{
    CQVSCreature& trader = Standing(1.0f);
    CQVSCreature& pilot = Standing(2.0f);
    ASSERT_EQ(trader.StartConversation(pilot.GetId(), CExoText("quay_talk"), 0), 1);
    // The double names 0 as the starting entry, and starting a conversation runs it at once.
    EXPECT_EQ(m_log.ran, std::vector<std::int32_t>{0});
    EXPECT_EQ(pilot.conversationPartner, trader.GetId());
    // The owner is its own partner, while the other side points at the owner. Stopping relies on
    // this difference to tell owner from participant.
    EXPECT_EQ(trader.conversationPartner, trader.GetId());
    EXPECT_TRUE(trader.HasActivityFlag(CQVSCreature::kActivityConversation));
    const CQVSDialog* const dialog = trader.GetDialog();
    // 777 is a marker: if the second start reset the conversation, the value would be lost. The
    // call still returns 1, so success does not mean that a new dialog was loaded.
    trader.conversation.lineEndTime = 777;
    EXPECT_EQ(trader.StartConversation(pilot.GetId(), CExoText("other_talk"), 0), 1);
    EXPECT_EQ(trader.GetDialog(), dialog);
    EXPECT_EQ(trader.conversation.lineEndTime, 777u);
    EXPECT_EQ(m_log.ran.size(), 1u);

    CQVSCreature& mute = Standing(3.0f);
    EXPECT_EQ(mute.StartConversation(pilot.GetId(), CExoText(), 0), 0) << "no dialog name at all";
}

TEST_F(ConversationTest, ASkipOnASkippableLineEndsItAMomentOnAndTheNextNodeRuns)
{
    CQVSCreature& trader = Standing(1.0f);
    CQVSCreature& pilot = Standing(2.0f);
    ASSERT_EQ(trader.StartConversation(pilot.GetId(), CExoText("quay_talk"), 0), 1);
    trader.SetConversationLineTimer(10.0f);
    // With ten seconds left on the line the node is accepted but only held as pending. Updates run
    // it once the line is over.
    EXPECT_EQ(trader.RunConversationNode(3), 1);
    EXPECT_EQ(trader.conversation.replyPending, 1);
    EXPECT_EQ(trader.UpdateConversation(), 1);
    EXPECT_EQ(m_log.ran, std::vector<std::int32_t>{0}) << "the line still runs";

    // The conversation panel's skip ends the line's timed wait.
    m_server->SetObjectSkipFlag(trader.GetId());
    // One update does both: the skip moves the line's end to 1 ms after the current time, and the
    // pending node 3 runs in the same call.
    EXPECT_EQ(trader.UpdateConversation(), 1);
    EXPECT_EQ(m_log.ran, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(trader.conversation.lineEndDay, kDay);
    EXPECT_EQ(trader.conversation.lineEndTime, kTime + 1);
    EXPECT_EQ(trader.conversation.replyPending, 0);

    trader.GetDialog()->skippable = 0;
    trader.SetConversationLineTimer(10.0f);
    trader.RunConversationNode(4);
    // The request is set by hand and the dialog is marked unskippable, so node 4 stays pending and
    // the log keeps its two entries.
    trader.conversation.skipRequested = 1;
    trader.UpdateConversation();
    EXPECT_EQ(m_log.ran.size(), 2u) << "an unskippable line holds";
}

TEST_F(ConversationTest, AParticipantStoppingWithNoParticipantsLeftStopsTheOwner)
{
    CQVSCreature& trader = Standing(1.0f);
    CQVSCreature& pilot = Standing(2.0f);
    ASSERT_EQ(trader.StartConversation(pilot.GetId(), CExoText("quay_talk"), 0), 1);
    // The participant is entered by hand, because the double's Load builds no dialog content. With
    // an entry to remove, stopping drops only that participant.
    trader.GetDialog()->participants.push_back({pilot.GetId(), trader.GetId(), 0});
    EXPECT_EQ(pilot.StopConversation(), 1);
    EXPECT_NE(trader.GetDialog(), nullptr) << "the participant was dropped";
    EXPECT_EQ(pilot.conversationPartner, kInvalidObjectId);

    trader.GetDialog()->participants.clear();
    // The first stop cleared the partner, so it is set again. Now the list holds no entry for the
    // pilot, and stopping ends the owner's whole conversation and runs the end script once.
    pilot.conversationPartner = trader.GetId();
    EXPECT_EQ(pilot.StopConversation(), 1);
    EXPECT_EQ(trader.GetDialog(), nullptr);
    EXPECT_EQ(m_log.ends, 1);
    EXPECT_FALSE(trader.HasActivityFlag(CQVSCreature::kActivityConversation));
}

TEST_F(ConversationTest, ListenersHearWithinTheRangeAndWhispersNeedSight)
{
    CQVSCreature& crier = Standing(0.0f);
    CQVSCreature& far = Standing(40.0f);
    CQVSCreature& near = Standing(10.0f);
    for (CQVSCreature* listener : {&far, &near}) {
        // A listener must be listening, have an expression that matches the text and, for
        // whispers, have seen the speaker. The entry added here does not yet count as seen.
        listener->listening = 1;
        ASSERT_GE(listener->AddListenExpression(CExoText("all aboard"), 9), 0);
        listener->AddPerceptionEntry(crier.GetId(), 0, 1, 0, 0);
    }
    // Counts script events of type 7 for one listener and then clears the whole queue, so a call
    // covers only what was said since the last one. Asking about a second listener afterwards
    // would find nothing.
    const auto heard = [&](ObjectId listener) {
        std::int32_t count = 0;
        for (const PostedEvent& event : ScriptEvents()) {
            count += event.target == listener && event.type == 7 ? 1 : 0;
        }
        ClearEvents();
        return count;
    };
    ClearEvents();
    // The listener stands at 40 m: a range of 39.9 misses it and 40.0 reaches it, so the limit
    // itself counts as within range.
    crier.HearSpokenText(CExoText("all aboard"), 0, 39.9f);
    EXPECT_EQ(heard(far.GetId()), 0);
    crier.HearSpokenText(CExoText("all aboard"), 0, 40.0f);
    EXPECT_EQ(heard(far.GetId()), 1);
    // The distance is the one that just worked, so only the text that does not match the
    // expression can stop the event.
    crier.HearSpokenText(CExoText("all ashore"), 0, 40.0f);
    EXPECT_EQ(heard(far.GetId()), 0);

    // The listener at 10 m is well inside the range of 20, which leaves the missing sight as the
    // reason for silence.
    crier.HearSpokenText(CExoText("all aboard"), 1, 20.0f);
    EXPECT_EQ(heard(near.GetId()), 0) << "a whisper from 10 m needs the crier seen";
    // The flag is added with an or, which keeps the entry's other flags.
    near.FindPerceptionEntry(crier.GetId())->flags |= CQVSPerceptionEntry::kSeen;
    crier.HearSpokenText(CExoText("all aboard"), 1, 20.0f);
    EXPECT_EQ(heard(near.GetId()), 1);
}

TEST_F(ConversationTest, AOneLinerGoesAsABarkToThePlayersWithinTalkingRange)
{
    CQVSCreature& hero = Hero();
    m_area->AttachObject(hero.GetId(), 0);
    CQVSCreature& crier = Standing(5.0f);
    ASSERT_TRUE(crier.SpeakOneLiner(CExoText("quay_bark"), hero.GetId()));
    const auto barks = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(barks.size(), 1u);
    EXPECT_EQ(barks[0].minor, CQVSMessage::kChatBark);
    // The fields are read in the order they were written, so leaving out a read shifts all those
    // after it. The mask keeps the low 31 bits of an id, and the final check shows that the reads
    // did not run past the message.
    BodyReader body(barks[0]);
    EXPECT_EQ(body->ReadUInt64() & 0x7FFFFFFF, crier.GetId()) << "the speaker";
    EXPECT_EQ(body->ReadUInt64() & 0x7FFFFFFF, crier.GetId()) << "the line's owner";
    EXPECT_EQ(body->ReadLocText(), CExoText("Mind the ropes!"));
    EXPECT_EQ(body->ReadResName(16), CResName("tw_vo_ropes"));
    EXPECT_EQ(body->ReadUInt64() & 0x7FFFFFFF, crier.GetId()) << "the object that plays it";
    EXPECT_EQ(body->ReadInt32(32), 0) << "not skipped";
    EXPECT_FALSE(body->IsReadPastEnd());

    // Beyond talking range, or with no line to say, nobody hears it.
    crier.SetPosition(Vector{1002.0f, 0.0f, 0.0f});
    // The result is still true with nobody in range: it says that a line was found, not that
    // someone received it.
    EXPECT_TRUE(crier.SpeakOneLiner(CExoText("quay_bark"), hero.GetId()));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorChat).empty());
    m_log.hasOneLiner = false;
    // The crier is brought back within range, so the missing line alone explains the false result
    // and the silence.
    crier.SetPosition(Vector{5.0f, 0.0f, 0.0f});
    EXPECT_FALSE(crier.SpeakOneLiner(CExoText("quay_bark"), hero.GetId()));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorChat).empty());
}

} // namespace
