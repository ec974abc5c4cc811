// A conversation running on its owner: the starting entry or a bark, the
// reply list, speakers near the owner, choices and the end, the owner's AI
// level, and a whole conversation from a built file, on a clock the test
// moves.
#include <gtest/gtest.h>

#include "server/app/DialogFixture.h"

namespace {

using DataTools::DialogLinkSpec;
using DataTools::DialogNodeSpec;
using DataTools::DialogSpec;

// Runs conversations from a written file through the owner's own methods. The tests read what
// happened from two records: what the panel was shown, and the names of the scripts in the order
// they were started.
class DialogRunTest : public DialogFixture {
protected:
    void SetUp() override
    {
        // The base set-up must come before the scripts are added.
        DialogFixture::SetUp();
        for (const char* name : {"dlg_end", "dlg_abort", "dlg_entry", "dlg_reply", "dlg_bye"}) {
            Script(name);
        }
    }

    // Writes the described conversation and starts it on the owner with the player's
    // creature as partner.
    std::int32_t Start(CQVSObject& owner, const DialogSpec& spec)
    {
        // The conversation goes through a file, so the start reads it by name. The result is that
        // of StartConversation: 1 when the conversation goes on, 0 when the starting line was just
        // a bark.
        const std::string name = WriteDialog(spec);
        return owner.StartConversation(Hero().GetId(), CExoText(name.c_str()), 0);
    }

    // Lets the current line run out and the owner's update go on.
    void Tick(CQVSObject& owner, std::uint32_t ms = 100)
    {
        // The time is set before the update, because the update compares the current line with the
        // world time. The clock is shared by the whole test, so it keeps running when a test goes
        // on to a second owner.
        m_now += ms;
        SetWorldTime(kDay, m_now);
        owner.UpdateConversation();
    }

    std::int32_t Key() { return static_cast<std::int32_t>(Player().GetPlayerId()); }

    // Takes the description by value and returns the changed copy. The end and abort scripts have
    // different names, so the record of started scripts tells the two ways of closing apart.
    static DialogSpec Scripted(DialogSpec spec)
    {
        spec.endScript = "dlg_end";
        spec.abortScript = "dlg_abort";
        return spec;
    }

    std::uint32_t m_now = kTime;
};

// The same single line is given to two owners, and only the conversation type differs between the
// two starts.
TEST_F(DialogRunTest, AReplyLessStartingEntryBarksUnlessTheTypeIsTwo)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    DialogSpec spec = Scripted({});
    spec.entries = {Line("Fair winds!")};
    spec.entries[0].script = "dlg_entry";
    spec.starting = {{0}};
    // Drops whatever was started before, so that the comparison below covers this start and
    // nothing else.
    ClearStarted();
    EXPECT_EQ(Start(trader, spec), 0);
    ASSERT_EQ(m_panel.barks.size(), 1u);
    EXPECT_EQ(m_panel.barks[0], std::make_pair(ServerToClientObjectId(trader.GetId()), std::string("Fair winds!")));
    EXPECT_TRUE(m_panel.entries.empty());
    EXPECT_EQ(Started(), "dlg_end,dlg_entry,dlg_abort,") << "the end script with the bark, the abort as the start ends";
    EXPECT_EQ(Hero().conversationPartner, kInvalidObjectId) << "nobody stays in a bark";
    // The trader is stopped before the second owner starts with the same player creature.
    trader.StopConversation();

    CQVSCreature& other = Standing(3.0f, "tw_other");
    // With type 2 the line is shown as an entry and the start returns 1. The count of barks stays
    // at the one from the first start.
    spec.conversationType = 2;
    EXPECT_EQ(Start(other, spec), 1);
    ASSERT_EQ(m_panel.entries.size(), 1u);
    EXPECT_EQ(m_panel.entries[0].text, CExoText("Fair winds!"));
    EXPECT_EQ(m_panel.barks.size(), 1u);
}

// Whether a line is a bark depends on what follows its reply, not just on having one. Entry 0
// leads to reply 0, which has no links, so nothing can follow. Entry 1 leads to reply 1 and on to
// entry 2, so it needs a real conversation.
TEST_F(DialogRunTest, AnEntryWhoseOnlyReplyEndsIsABarkAndOneWhoseReplyGoesOnIsNot)
{
    DialogSpec spec;
    spec.entries = {Line("Tide's out.", {{0}}), Line("Ask the mate.", {{1}}), Line("Gone.")};
    spec.replies = {Line("Pity."), Line("Where?", {{2}})};
    spec.starting = {{0}};
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    EXPECT_EQ(Start(trader, spec), 0);
    EXPECT_EQ(m_panel.barks.size(), 1u);

    spec.starting = {{1}};
    CQVSCreature& other = Standing(3.0f, "tw_other");
    EXPECT_EQ(Start(other, spec), 1);
    EXPECT_EQ(m_panel.barks.size(), 1u);
    ASSERT_EQ(m_panel.entries.size(), 1u);
    EXPECT_EQ(m_panel.entries[0].text, CExoText("Ask the mate."));
}

// The starting links are tried in order. Link 0 is spoken by somebody else, link 1 has a reply,
// the condition of link 2 fails, and link 3 passes, so entry 3 is the result.
TEST_F(DialogRunTest, AOneLinerIsTheFirstOwnLineWithoutRepliesWhoseConditionPasses)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    DialogSpec spec;
    DialogNodeSpec spoken = Line("Spoken by the mate.");
    spoken.speaker = "tw_mate";
    DialogNodeSpec own = Line("Fresh fish!");
    own.script = "dlg_entry";
    spec.entries = {spoken, Line("Not today.", {{0}}), Line("Barred."), own};
    spec.replies = {Line("Fine.")};
    spec.starting = {{0}, {1}, {2, "dlg_fail"}, {3, "dlg_pass"}};
    CQVSDialog* const dialog = Load(spec);
    ASSERT_NE(dialog, nullptr);
    CQVSDialog::OneLiner line;
    ASSERT_TRUE(dialog->GetOneLiner(trader.GetId(), line));
    EXPECT_EQ(line.text, CExoText("Fresh fish!"));
    EXPECT_EQ(line.script, CResName("dlg_entry"));
    EXPECT_EQ(line.entry, 3);

    // Without the last link, just the three unfit ones are left and the lookup answers false.
    spec.starting.pop_back();
    CQVSDialog* const none = Load(spec);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->GetOneLiner(trader.GetId(), line));
}

TEST_F(DialogRunTest, RepliesListActiveInLinkOrderThenInactiveBackwards)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    DialogSpec spec;
    // A failed condition normally drops a reply, but a 1 as the link's third value keeps it as
    // inactive. Links 0 and 2 pass, links 1 and 3 fail and stay, and link 4 fails and goes. The
    // active ones come first as 0, 2, then the inactive ones from the back as 3, 1.
    spec.entries = {Line("What will it be?",
                         {{0, "dlg_pass"}, {1, "dlg_fail", 1}, {2, "dlg_pass"}, {3, "dlg_fail", 1}, {3, "dlg_fail"}}),
                    Line("Done.")};
    for (const char* text : {"Rope", "Tar", "Sail", "Oars"}) {
        // The replies lead on to entry 1, which is why the list is not marked as ended.
        spec.replies.push_back(Line(text, {{1}}));
    }
    spec.starting = {{0}};
    ASSERT_EQ(Start(trader, spec), 1);
    Tick(trader);
    ASSERT_EQ(m_panel.replyLists.size(), 1u);
    const ConversationReplyListView& list = m_panel.replyLists[0];
    std::vector<std::int32_t> positions;
    std::vector<std::string> texts;
    for (const ConversationReplyView& reply : list.replies) {
        // The position is that of the link within the entry, not the place in the list shown: Oars
        // is third in the list but carries 3. A choice is sent back by this position.
        positions.push_back(reply.linkPosition);
        texts.emplace_back(reply.text.GetChars());
    }
    EXPECT_EQ(positions, (std::vector<std::int32_t>{0, 2, 3, 1}));
    EXPECT_EQ(texts, (std::vector<std::string>{"Rope", "Sail", "Oars", "Tar"}));
    EXPECT_EQ(list.activeCount, 2);
    EXPECT_EQ(list.inactiveCount, 2);
    EXPECT_EQ(list.ended, 0);
}

// The limit itself still counts: at 1000 units the speaker is found, at 1001 it is not.
TEST_F(DialogRunTest, ASpeakerCountsWithinAThousandUnitsOfTheOwner)
{
    CQVSCreature& owner = Standing(0.0f, "tw_owner");
    CQVSCreature& near = Standing(1000.0f, "tw_near");
    CQVSCreature& far = Standing(1001.0f, "tw_far");
    CQVSDialog dialog;
    // The distance is measured from this owner; no file is loaded, since looking up a speaker
    // needs no entries.
    dialog.owner = owner.GetId();
    // The lookup also draws the speaker in: a creature that is found gets the owner as its partner
    // and the conversation flag, while one out of reach is left untouched.
    EXPECT_EQ(dialog.FindSpeaker(owner.GetId(), CExoText("tw_near")), near.GetId());
    EXPECT_EQ(near.conversationPartner, owner.GetId());
    EXPECT_TRUE(near.HasActivityFlag(CQVSCreature::kActivityConversation));
    EXPECT_EQ(dialog.FindSpeaker(owner.GetId(), CExoText("tw_far")), kInvalidObjectId);
    EXPECT_EQ(far.conversationPartner, kInvalidObjectId);

    // The creature was found before under this tag, so an id that is remembered must have its
    // distance checked again with each lookup. Otherwise a speaker who has walked away would go on
    // talking.
    near.SetPosition(Vector{1001.0f, 0.0f, 0.0f}, 0, 1);
    EXPECT_EQ(dialog.FindSpeaker(owner.GetId(), CExoText("tw_near")), kInvalidObjectId) << "the cached id walked off";
    EXPECT_EQ(near.conversationPartner, kInvalidObjectId) << "and was released";
}

TEST_F(DialogRunTest, ASecondEndRunsTheAbortScriptAndTheLastParticipantStays)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    DialogSpec spec = Scripted({});
    spec.entries = {Line("Hello", {{0}})};
    spec.replies = {Line("Bye")};
    spec.starting = {{0}};
    // A second link to the same reply. With one link to an ending reply the line would be a bark,
    // as the earlier test shows, and no conversation would be left to end.
    spec.entries[0].links.push_back({0});
    ASSERT_EQ(Start(trader, spec), 1);
    // This reference holds until StopConversation, after which the owner has no dialog.
    CQVSDialog& dialog = *trader.GetDialog();
    // Neither call changes the list. Removing the last participant is refused with 0; the trader
    // owns the conversation but is not among its participants, so that call answers 1.
    EXPECT_EQ(dialog.RemoveParticipant(Hero().GetId()), 0) << "the only participant";
    EXPECT_EQ(dialog.RemoveParticipant(trader.GetId()), 1) << "no participant: nothing changes";
    EXPECT_EQ(dialog.participants.size(), 1u);

    Tick(trader);
    ASSERT_EQ(m_panel.replyLists.size(), 1u);
    ClearStarted();
    // Reply 0 has no links, so the choice ends the conversation. The dialog stays with its owner
    // all the same, which lets the two flags be read afterwards; it goes with StopConversation.
    EXPECT_EQ(trader.SelectConversationReply(Key(), 0, 0, 0, 0), 1);
    EXPECT_EQ(dialog.ended, 1);
    EXPECT_EQ(dialog.finished, 1);
    EXPECT_EQ(Started(), "dlg_end,") << "the reply leads nowhere: a normal end";
    // The conversation has already ended once, so this second end starts the abort script and not
    // the end script again.
    EXPECT_EQ(trader.StopConversation(), 1);
    EXPECT_EQ(Started(), "dlg_end,dlg_abort,");
    EXPECT_EQ(trader.GetDialog(), nullptr);
}

// When the conditions of all links fail, the list still holds one entry, at position -1, so that
// the player has something to choose.
TEST_F(DialogRunTest, TheEmptyReplyEndsTheConversation)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    DialogSpec spec = Scripted({});
    spec.entries = {Line("Hmm.", {{0, "dlg_fail"}, {1, "dlg_fail"}})};
    spec.replies = {Line("A"), Line("B")};
    spec.starting = {{0}};
    ASSERT_EQ(Start(trader, spec), 1);
    Tick(trader);
    ASSERT_EQ(m_panel.replyLists.size(), 1u);
    const ConversationReplyListView& list = m_panel.replyLists[0];
    ASSERT_EQ(list.replies.size(), 1u);
    EXPECT_EQ(list.replies[0].linkPosition, -1);
    EXPECT_EQ(list.ended, 1);
    ClearStarted();
    // Choosing -1 names the empty reply, and the normal end script runs, without the abort script.
    trader.SelectConversationReply(Key(), -1, 0, 0, 0);
    EXPECT_EQ(Started(), "dlg_end,");

    // With nobody left to choose, the empty reply is taken at once.
    CQVSCreature& other = Standing(3.0f, "tw_other");
    ASSERT_EQ(Start(other, spec), 1);
    // The participant is taken out directly, since RemoveParticipant refuses to remove the last
    // one. The update then tests both links, which gives the two dlg_fail, and goes straight to
    // the end script.
    other.GetDialog()->participants.clear();
    ClearStarted();
    Tick(other);
    EXPECT_EQ(Started(), "dlg_fail,dlg_fail,dlg_end,");
}

// The level is kept in two places, the creature's own field and the AI master's lists. Both must
// change together, so the test looks at both.
TEST_F(DialogRunTest, TheOwnersAiLevelIsRaisedThroughTheAiMasterAndBack)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    // Enrolled at 1, so that the return after the conversation can be told from staying at 3.
    ASSERT_EQ(AIMaster().EnrollObject(&trader, 1), 1);
    DialogSpec spec;
    // Two links to the same reply keep this line from being a bark.
    spec.entries = {Line("Hello", {{0}, {0}})};
    spec.replies = {Line("Bye")};
    spec.starting = {{0}};
    ASSERT_EQ(Start(trader, spec), 1);
    EXPECT_EQ(trader.aiLevel, 3);
    const auto& raised = AIMaster().GetLevelObjects(3);
    EXPECT_NE(std::find(raised.begin(), raised.end(), trader.GetId()), raised.end());
    // Stopping takes the creature off list 3 and puts it back on list 1, the level it had before
    // the start.
    trader.StopConversation();
    EXPECT_EQ(trader.aiLevel, 1);
    const auto& back = AIMaster().GetLevelObjects(3);
    EXPECT_EQ(std::find(back.begin(), back.end(), trader.GetId()), back.end());
    const auto& home = AIMaster().GetLevelObjects(1);
    EXPECT_NE(std::find(home.begin(), home.end(), trader.GetId()), home.end());
}

// Greeting, the first reply, the mate's answer, the last reply and the stop, in one run. Entry 0
// offers replies 0 and 1, reply 0 leads to entry 1, and reply 2 closes the conversation.
TEST_F(DialogRunTest, ABuiltConversationRunsStartReplyAndStopOnItsOwner)
{
    CQVSCreature& trader = Standing(2.0f, "tw_trader");
    CQVSCreature& mate = Standing(5.0f, "tw_mate");
    DialogSpec spec = Scripted({});
    DialogNodeSpec greeting = Line("Cargo for the ferry?", {{0}, {1}});
    greeting.script = "dlg_entry";
    DialogNodeSpec thanks = Line("The mate will see to it.", {{2}});
    // The mate stands 5 units along, well within the reach of a speaker, and is drawn in when this
    // line runs.
    thanks.speaker = "tw_mate";
    DialogNodeSpec yes = Line("Yes, two crates.", {{1}});
    yes.script = "dlg_reply";
    DialogNodeSpec no = Line("No.");
    spec.entries = {greeting, thanks};
    spec.replies = {yes, no, Line("Thanks.")};
    spec.starting = {{0}};
    ClearStarted();
    ASSERT_EQ(Start(trader, spec), 1);
    ASSERT_EQ(m_panel.entries.size(), 1u);
    const ConversationEntryView& first = m_panel.entries[0];
    EXPECT_EQ(first.speaker, ServerToClientObjectId(trader.GetId()));
    EXPECT_EQ(first.player, ServerToClientObjectId(Hero().GetId()));
    EXPECT_EQ(first.playerKey, Key());
    EXPECT_EQ(first.shot.cameraAngle, 2u) << "the first entry without an angle";
    EXPECT_EQ(Hero().conversationPartner, trader.GetId());

    Tick(trader);
    ASSERT_EQ(m_panel.replyLists.size(), 1u);
    EXPECT_EQ(m_panel.replyLists[0].replies.size(), 2u);
    // Entry 0 is the current one, but the fourth argument names entry 1. The call returns 1
    // whether the choice is taken or not, so the unchanged count of entries is what shows it was
    // ignored.
    EXPECT_EQ(trader.SelectConversationReply(Key(), 0, 0, 1, 0), 1) << "a choice for another entry is ignored";
    EXPECT_EQ(m_panel.entries.size(), 1u);
    EXPECT_EQ(trader.SelectConversationReply(Key() + 1, 0, 0, 0, 0), 1) << "and one of a stranger";
    EXPECT_EQ(trader.SelectConversationReply(Key(), 0, 0, 0, 0), 1);
    Tick(trader);
    ASSERT_EQ(m_panel.entries.size(), 2u);
    EXPECT_EQ(m_panel.entries[1].speaker, ServerToClientObjectId(mate.GetId()));
    EXPECT_EQ(mate.conversationPartner, trader.GetId());
    // One dlg_reply and no more: the two ignored choices started no script.
    EXPECT_EQ(Started(), "dlg_entry,dlg_reply,");

    Tick(trader);
    ASSERT_EQ(m_panel.replyLists.size(), 2u);
    EXPECT_EQ(m_panel.replyLists[1].ended, 1) << "the only reply leads nowhere";
    // The 0 is the position among the links of entry 1, and that link leads to reply 2. Positions
    // are counted anew for each entry.
    EXPECT_EQ(trader.SelectConversationReply(Key(), 0, 0, 1, 0), 1);
    EXPECT_EQ(Started(), "dlg_entry,dlg_reply,dlg_end,");
    EXPECT_EQ(trader.StopConversation(), 1);
    EXPECT_EQ(trader.GetDialog(), nullptr);
    // The mate never was a participant and joined just by speaking, yet stopping releases it as it
    // does the player's creature.
    EXPECT_EQ(mate.conversationPartner, kInvalidObjectId);
    EXPECT_EQ(Hero().conversationPartner, kInvalidObjectId);
    EXPECT_FALSE(Hero().HasActivityFlag(CQVSCreature::kActivityConversation));
}

} // namespace
