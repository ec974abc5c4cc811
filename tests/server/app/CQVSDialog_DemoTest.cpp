// The demo's harbourmaster talks with the player through the conversation
// of the built demo data, and agreeing to relight the lamps opens the quest
// of the lamps in the journal.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/DeviceServices.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/DialogFixture.h"

namespace {

class DemoConversationTest : public DialogFixture {
protected:
    // The base set-up comes first, because the lines below need its m_folder and Manager().
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The demo's files of the harbourmaster, his talk and the journal,
        // served beside the test's own.
        const std::filesystem::path demo = std::filesystem::path(Zel::GetBundleResourceFolder()) / "override";
        // The folder has to exist before the loop, since copy_file creates no directories. The
        // overload used here throws when a source file is missing or the target already exists, so
        // a demo build without one of the three files stops the test in set-up.
        std::filesystem::create_directories(m_folder / "demo");
        for (const char* file : {"tw_hmaster.utc", "tw_hmaster.dlg", "global.jrl"}) {
            std::filesystem::copy_file(demo / file, m_folder / "demo" / file);
        }
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:demo"));
    }

    // Moves the clock 100 ms on from its last value before the update, so that the update sees a
    // later time than the line was shown at.
    void Tick(CQVSObject& owner)
    {
        m_now += 100;
        SetWorldTime(kDay, m_now);
        owner.UpdateConversation();
    }

    std::uint32_t m_now = kTime;
};

// The player takes the first reply, which sets the journal and leads to a second line whose reply
// list is marked as ended.
TEST_F(DemoConversationTest, TheHarbourmasterAsksAfterTheLampsAndAgreeingOpensTheQuest)
{
    CQVSCreature& harbourmaster = Standing(3.0f);
    ASSERT_EQ(harbourmaster.ReadTemplate(CResName("tw_hmaster"), 1), 1);
    EXPECT_EQ(harbourmaster.GetConversationResName(), CResName("tw_hmaster"));
    const std::int32_t key = static_cast<std::int32_t>(Player().GetPlayerId());

    ASSERT_EQ(harbourmaster.StartConversation(Hero().GetId(), CExoText(), 0), 1);
    ASSERT_EQ(m_panel.entries.size(), 1u);
    EXPECT_EQ(m_panel.entries[0].text, CExoText("Evening, traveller. The lamps above Orrin Bay have gone dark again."));
    // Starting the conversation shows the line alone; its replies reach the panel with the owner's
    // next update.
    Tick(harbourmaster);
    ASSERT_EQ(m_panel.replyLists.size(), 1u);
    ASSERT_EQ(m_panel.replyLists[0].replies.size(), 4u);
    EXPECT_EQ(m_panel.replyLists[0].replies[0].text, CExoText("I will relight them for you."));
    EXPECT_EQ(m_panel.replyLists[0].replies[1].text, CExoText("Not tonight."));
    EXPECT_EQ(m_panel.replyLists[0].replies[2].text, CExoText("Deal me a hand of Vossic."));
    EXPECT_EQ(m_panel.replyLists[0].replies[3].text, CExoText("Where do the ferries call?"));

    CQVSQuestJournal& journal = m_server->GetPartyState().GetQuestJournal();
    EXPECT_EQ(journal.GetQuestState(CExoText("q_lamps")), 0);
    // The second argument is the position in the reply list and the fourth is the entry being
    // answered, 0 for the greeting. No Tick follows, so both the journal's step from 0 to 10 and
    // the second line must happen inside this call.
    harbourmaster.SelectConversationReply(key, 0, 0, 0, 0);
    EXPECT_EQ(journal.GetQuestState(CExoText("q_lamps")), 10);
    ASSERT_EQ(m_panel.entries.size(), 2u);
    EXPECT_EQ(m_panel.entries[1].text, CExoText("My thanks. Start with the lamp by the customs arch."));
    Tick(harbourmaster);
    ASSERT_EQ(m_panel.replyLists.size(), 2u);
    EXPECT_EQ(m_panel.replyLists[1].ended, 1) << "farewell ends it";
    // The entry is now 1; a choice that still named 0 would be ignored.
    harbourmaster.SelectConversationReply(key, 0, 0, 1, 0);
    EXPECT_EQ(harbourmaster.StopConversation(), 1);
    EXPECT_EQ(Hero().conversationPartner, kInvalidObjectId);
}

} // namespace
