// The party table "PARTYTABLE": what the writer puts in it, a round trip
// with the journal and the client's GUI state, older and damaged tables,
// and writes that cannot land.
#include <gtest/gtest.h>

#include <filesystem>

#include "PartyFixture.h"
#include "datatools/GffBuilder.h"
#include "datatools/JournalBuilder.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRules.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// Puts a party table into a temporary save folder and compares what the party state, the client
// link and the base item costs hold after a read. The table comes either from WritePartyTable or,
// for older and damaged forms, from a structure built by hand in WriteTable. In both cases the
// file is on disk before ServeSave adds the folder as a resource source, and only then is it
// looked up by name.
class PartyTableTest : public PartyFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the lines below already use its folder and
        // its resource manager.
        PartyFixture::SetUp();
        // One quest with the single state 10 is enough for the round trip, which names the quest
        // in lower case, unlike the tag here.
        const std::vector<DataTools::JournalQuest> quests = {
            {.tag = "Q_Lantern", .name = "The Lantern", .states = {{10, "Light it.", 0.0f, 0}}},
        };
        Write("journal/global.jrl", DataTools::BuildJournal(quests));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:journal"));
        // The save folder exists but is not served yet, so a test that never calls ServeSave finds
        // no table in it.
        std::filesystem::create_directories(m_folder / "save");
    }

    // Serves the folder the table was written to.
    void ServeSave() { ASSERT_TRUE(Manager().AddDirectorySource("ARC:save")); }

    // Writes a hand-made table into the save folder and serves it.
    void WriteTable(const GffStruct& root)
    {
        // The type is padded with two spaces to the four characters that a GFF header holds, and a
        // test that opens the table itself asks for the same text.
        Write("save/partytable.res", DataTools::BuildGff("PT  ", root));
        ServeSave();
    }

    CQVBaseItemTable& BaseItems() { return *GetRules()->GetBaseItemTable(); }
};

TEST_F(PartyTableTest, TheGalaxyMapMaskHoldsAvailablePlanetsLowAndSelectableOnesHigh)
{
    // Planet 0 is available only, planet 3 is both, so the two halves of the mask differ. Swapped
    // halves would give 0x90008 and fail.
    Party().SetPlanetAvailable(0, 1);
    Party().SetPlanetAvailable(3, 1);
    Party().SetPlanetSelectable(3, 1);
    ASSERT_TRUE(Party().WritePartyTable("ARC:save"));
    ServeSave();

    // Reads the stored fields directly instead of through ReadPartyTable, so a mistake that writer
    // and reader share cannot hide.
    CResGFF file(0, "PT  ", "PARTYTABLE");
    ASSERT_TRUE(file.IsLoaded());
    CResGFFStruct root;
    CResGFFStruct map;
    ASSERT_TRUE(file.GetRootStruct(root));
    ASSERT_TRUE(file.ReadStruct(map, root, "GlxyMap"));
    bool found = false;
    // Planets 0 and 3 give 1 + 8 = 0x9 in the low half; planet 3 selectable gives bit 16 + 3,
    // which is 0x80000. The flag is not checked, but a missing field would return the default 0
    // and fail here.
    EXPECT_EQ(file.ReadUInt32(map, "GlxyMapPlntMsk", found, 0), 0x80009u);
    EXPECT_EQ(file.ReadUInt32(map, "GlxyMapNumPnts", found, 0), 16u);
    CResGFFList cards;
    ASSERT_TRUE(file.ReadList(cards, root, "PT_VOSSICCARDS"));
    // The card list is written at its full length although this test never sets a card.
    EXPECT_EQ(file.GetListSize(cards), 19u);
    CResGFFList costs;
    ASSERT_TRUE(file.ReadList(costs, root, "PT_COST_MULT_LIST"));
    EXPECT_EQ(file.GetListSize(costs), static_cast<std::uint32_t>(BaseItems().GetCount()));
}

TEST_F(PartyTableTest, TheTableRoundTripsWithItsJournalAndTheClientsGuiState)
{
    // Slot 1 joins first and slot 6 leads, so a reader that simply took the first member as leader
    // would be caught.
    Recruit(1);
    const CQVSCreature& leader = Recruit(6);
    Party().SetLeaderByCreature(leader.GetId());
    // Slot 8 is available without being in the party, and then barred from selection, which keeps
    // availability and selectability apart.
    MakeAvailable(8);
    Party().SetNPCSelectable(8, 0);
    Party().SetGold(1234);
    Party().AwardPartyExperience(900, 0);
    Party().SetPlanetAvailable(3, 1);
    Party().SetPlanetSelectable(3, 1);
    Party().SelectGalaxyMapPlanet(3);
    Party().SetCardCount(17, 4);
    Party().SetSideDeckCard(9, 12);
    Party().SetAIState(5);
    Party().SetFollowState(2);
    Party().SetCheatUsed(1);
    Party().GetQuestJournal().SetQuestState(CExoText("q_lantern"), 10, true);
    m_partyLink.tutorial = {1, 2, 3, 4, 5, 6};
    m_partyLink.lastPanel = 7;
    m_partyLink.feedback = {{CExoText("Door locked."), 3, 2}};
    m_partyLink.conversation = {{CExoText("Keeper"), CExoText("Welcome.")}};
    // Guards the access to entry 1 below; the multiplier belongs to the rules table, not to the
    // party, yet it travels in the same file.
    ASSERT_GE(BaseItems().GetCount(), 2);
    BaseItems().GetEntry(1)->CostMultiplier = 2.5f;
    ASSERT_TRUE(Party().WritePartyTable("ARC:save"));

    // Party, multiplier, messages and tutorial record are wiped before reading, so that their
    // matches below come from the file and not from values left in memory.
    Party().Reset();
    BaseItems().GetEntry(1)->CostMultiplier = 1.0f;
    m_partyLink.feedback.clear();
    m_partyLink.conversation.clear();
    m_partyLink.tutorial = {};
    ServeSave();
    ASSERT_TRUE(Party().ReadPartyTable());

    EXPECT_EQ(Party().GetGold(), 1234u);
    EXPECT_EQ(Party().GetExperiencePool(), 900);
    EXPECT_EQ(Party().GetMemberCount(), 2);
    EXPECT_EQ(Party().GetMemberSlot(0), 1);
    EXPECT_EQ(Party().GetMemberSlot(1), 6);
    // The leader is given as a companion slot, 6, not as the position 1 in the member list.
    EXPECT_EQ(Party().GetLeaderSlot(), 6);
    EXPECT_EQ(Party().GetNPCAvailability(8), 1);
    EXPECT_EQ(Party().GetNPCSelectable(8), 0);
    EXPECT_EQ(Party().GetNPCSelectable(1), 1);
    // Three answers are possible here: 1 for selectable, 0 for an available companion who is
    // barred, and 255 for slot 2, which was never made available.
    EXPECT_EQ(Party().GetNPCSelectable(2), 255);
    EXPECT_EQ(Party().GetSelectedPlanet(), 3);
    EXPECT_EQ(Party().GetPlanetSelectable(3), 1);
    EXPECT_EQ(Party().GetPlanetAvailable(0), 0);
    EXPECT_EQ(Party().GetCardCount(0), 2);
    EXPECT_EQ(Party().GetCardCount(17), 4);
    EXPECT_EQ(Party().GetSideDeckCard(9), 12);
    EXPECT_EQ(Party().GetAIState(), 5);
    EXPECT_EQ(Party().GetFollowState(), 2);
    EXPECT_EQ(Party().GetCheatUsed(), 1);
    EXPECT_EQ(Party().GetControlledNPC(), -1);
    EXPECT_EQ(Party().GetQuestJournal().GetQuestState(CExoText("q_lantern")), 10);
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(m_partyLink.tutorial, (CServerClientLink::TutorialRecord{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_partyLink.lastPanel, 7);
    // An assertion rather than an expectation, since the next lines index the first element and
    // must not run on an empty list.
    ASSERT_EQ(m_partyLink.feedback.size(), 1u);
    EXPECT_STREQ(m_partyLink.feedback[0].text.GetChars(), "Door locked.");
    EXPECT_EQ(m_partyLink.feedback[0].type, 3u);
    EXPECT_EQ(m_partyLink.feedback[0].color, 2);
    ASSERT_EQ(m_partyLink.conversation.size(), 1u);
    EXPECT_STREQ(m_partyLink.conversation[0].speaker.GetChars(), "Keeper");
    EXPECT_STREQ(m_partyLink.conversation[0].line.GetChars(), "Welcome.");
    EXPECT_FLOAT_EQ(BaseItems().GetEntry(1)->CostMultiplier, 2.5f);
}

TEST_F(PartyTableTest, AnOlderTableKeepsPlayedMinutes)
{
    WriteTable(GffStruct{.fields = {GffField::UInt32("PT_PLAYEDMINUTES", 7)}});
    ASSERT_TRUE(Party().ReadPartyTable());
    // Restarting the timer leaves just the stored part of the played time: 7 minutes * 60 = 420
    // seconds.
    Party().ResetPlayTimer();
    EXPECT_EQ(Party().GetPlayedSeconds(), 420);
}

TEST_F(PartyTableTest, WritingTwiceWithoutPlayKeepsThePlayedTime)
{
    Party().ResetPlayTimer();
    AdvanceMicroseconds(30000000);
    ASSERT_TRUE(Party().WritePartyTable("ARC:save"));
    // The second write comes with no time passed. If the first had stored the 30 seconds without
    // restarting the running interval, they would be counted twice and give 60.
    ASSERT_TRUE(Party().WritePartyTable("ARC:save"));
    EXPECT_EQ(Party().GetPlayedSeconds(), 30);
    ServeSave();
    ASSERT_TRUE(Party().ReadPartyTable());
    Party().ResetPlayTimer();
    EXPECT_EQ(Party().GetPlayedSeconds(), 30);
}

TEST_F(PartyTableTest, CardCountsBelowNothingAndDeckCardsOutsideTheTypesAreNone)
{
    std::vector<GffStruct> counts;
    // The position in the list is the card type, so type 0 gets 3 and type 1 gets -4, which must
    // read as 0. The list is also shorter than the 19 entries the writer produces.
    for (const std::int32_t count : {3, -4, 0})
        counts.push_back(GffStruct{.id = 0, .fields = {GffField::Int32("PT_VOSSICCOUNT", count)}});
    std::vector<GffStruct> deck;
    // 17 is still a card type and 18 is the first number past them. The 0 at the end is a real
    // card and must not be taken for an empty place, which reads as -1.
    for (const std::int32_t card : {17, 18, -7, 0})
        deck.push_back(GffStruct{.id = 0, .fields = {GffField::Int32("PT_VOSSIDECARD", card)}});
    WriteTable(GffStruct{.fields = {GffField::List("PT_VOSSICCARDS", counts), GffField::List("PT_VOSSIDELIST", deck)}});
    ASSERT_TRUE(Party().ReadPartyTable());
    EXPECT_EQ(Party().GetCardCount(0), 3);
    EXPECT_EQ(Party().GetCardCount(1), 0);
    EXPECT_EQ(Party().GetSideDeckCard(0), 17);
    EXPECT_EQ(Party().GetSideDeckCard(1), -1);
    EXPECT_EQ(Party().GetSideDeckCard(2), -1);
    EXPECT_EQ(Party().GetSideDeckCard(3), 0);
}

TEST_F(PartyTableTest, MembersAndTheControlledSlotOutsideTheFormatAreDropped)
{
    std::vector<GffStruct> members;
    for (const std::int32_t slot : {12, 3, 4, 5}) {
        members.push_back(GffStruct{.id = 0, .fields = {GffField::Int32("PT_MEMBER_ID", slot)}});
    }
    WriteTable(GffStruct{.fields = {GffField::UInt8("PT_NUM_MEMBERS", 4), GffField::List("PT_MEMBERS", members),
                                    GffField::Int32("PT_CONTROLLED_NPC", 9)}});
    ASSERT_TRUE(Party().ReadPartyTable());
    // At most two are read, and the first names no slot.
    EXPECT_EQ(Party().GetMemberCount(), 1);
    // Of the two entries looked at, 12 is dropped and 3 moves up to position 0; 4 and 5 are past
    // the limit of two.
    EXPECT_EQ(Party().GetMemberSlot(0), 3);
    EXPECT_EQ(Party().GetControlledNPC(), -1);
    const std::string warnings = Warnings();
    EXPECT_NE(warnings.find("member slot 12 dropped"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("4 members"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("controlled companion slot 9 dropped"), std::string::npos) << warnings;
}

TEST_F(PartyTableTest, AMemberCountLongerThanItsListIsLowered)
{
    // The count claims two members and the list holds one. Slot 2 is a member here, so as
    // controlled companion it is kept, unlike the 9 in the test before.
    WriteTable(GffStruct{
        .fields = {GffField::UInt8("PT_NUM_MEMBERS", 2),
                   GffField::List("PT_MEMBERS", {GffStruct{.id = 0, .fields = {GffField::Int32("PT_MEMBER_ID", 2),
                                                                               GffField::UInt8("PT_IS_LEADER", 1)}}}),
                   GffField::Int32("PT_CONTROLLED_NPC", 2)}});
    ASSERT_TRUE(Party().ReadPartyTable());
    EXPECT_EQ(Party().GetMemberCount(), 1);
    EXPECT_EQ(Party().GetLeaderSlot(), 2);
    EXPECT_EQ(Party().GetControlledNPC(), 2);
}

TEST_F(PartyTableTest, AGalaxyMapOfAnotherSizeKeepsOnlyTheSelection)
{
    // The writer stores 16 points, this map says 12. With all bits set in the mask, a reader that
    // used it anyway would show planets as available and selectable.
    WriteTable(GffStruct{.fields = {GffField::Struct(
                             "GlxyMap", GffStruct{.id = 0,
                                                  .fields = {GffField::UInt32("GlxyMapNumPnts", 12),
                                                             GffField::UInt32("GlxyMapPlntMsk", 0xFFFFFFFF),
                                                             GffField::Int32("GlxyMapSelPnt", 4)}})}});
    ASSERT_TRUE(Party().ReadPartyTable());
    EXPECT_EQ(Party().GetSelectedPlanet(), 4);
    for (std::int32_t planet = 0; planet < CQVSPartyState::kPlanetCount; ++planet) {
        EXPECT_EQ(Party().GetPlanetAvailable(planet), 0);
        EXPECT_EQ(Party().GetPlanetSelectable(planet), 0);
    }
}

TEST_F(PartyTableTest, AnEmptyTableReadsDefaultsAndMissingCostsBecomeOne)
{
    // Starts from a value other than 1, to show that the read writes 1 where the table has no
    // cost, instead of leaving the old multiplier.
    BaseItems().GetEntry(0)->CostMultiplier = 3.0f;
    WriteTable(GffStruct{});
    ASSERT_TRUE(Party().ReadPartyTable());
    EXPECT_FLOAT_EQ(BaseItems().GetEntry(0)->CostMultiplier, 1.0f);
    EXPECT_EQ(Party().GetNPCSelectable(0), 255);
    EXPECT_EQ(Party().GetSelectedPlanet(), -1);
    EXPECT_EQ(m_partyLink.lastPanel, 0);
}

TEST_F(PartyTableTest, AMissingTableLeavesThePartyAsItWas)
{
    // A read that reset the party before it had found the table would lose this gold.
    Party().SetGold(77);
    EXPECT_FALSE(Party().ReadPartyTable());
    EXPECT_EQ(Party().GetGold(), 77u);
}

TEST_F(PartyTableTest, AWriteThatCannotLandIsReported)
{
    // A directory takes the place of the file, so it cannot be opened for writing; the entry
    // inside keeps it from being removed as an empty directory.
    std::filesystem::create_directories(m_folder / "blocked" / "partytable.res" / "inside");
    EXPECT_FALSE(Party().WritePartyTable("ARC:blocked"));
    EXPECT_FALSE(Party().SaveParty("ARC:blocked", 1));
    // The same call with a usable folder succeeds, which shows that the folder made the one above
    // fail.
    EXPECT_TRUE(Party().SaveParty("ARC:save", 1));
}

} // namespace
