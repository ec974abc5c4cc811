// The party's companions, members and leader, its modes, plot experience
// and the galaxy map, as scripts drive them.
#include <gtest/gtest.h>

#include <filesystem>

#include "CommandFamilyFixture.h"
#include "server/app/CQVSPartyState.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Each test dispatches commands by number through the base fixture, then checks the answer left on
// the stack against two places: the server's party state and the formation kept by the recording
// client link. The two are filled separately, so a test has to set up both when a command reads
// both.
class ScriptCommandsPartyTest : public CommandFamilyFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // Row 0 is worth nothing and row 1 is worth 150, so an award of 50 percent of row 1 comes
        // to 75, the figure the plot experience test expects.
        DataTools::TwoDATable& plot = set.tables["plot"].table;
        DataTools::SetCells(plot, 0, {{"Label", "none"}, {"XP", "0"}});
        DataTools::SetCells(plot, 1, {{"Label", "rescue"}, {"XP", "150"}});
        // The bound is inclusive because kPlayerXPRow is itself a row of the table. With 100 in
        // every row no share of the experience is scaled up or down.
        for (std::size_t slot = 0; slot <= CQVSPartyState::kPlayerXPRow; ++slot) {
            DataTools::SetCells(set.tables["npc"].table, slot, {{"PercentXP", "100"}});
        }
    }

    void SetUp() override
    {
        // The base set-up runs before m_folder is used to build the path below it.
        CommandFamilyFixture::SetUp();
        std::filesystem::create_directories(m_folder / "gameinprogress");
    }

    // This is the server's own state, returned by reference, so what a test changes here is what
    // the next command sees.
    CQVSPartyState& Party() { return m_server->GetPartyState(); }

    // A companion of the slot, available and in the client's formation.
    CQVSCreature& Companion(std::int32_t slot, float x)
    {
        CQVSCreature& companion = Make<CQVSCreature>(x);
        // A companion must not count as a player character, or command 13 with -1 could pick it as
        // the first player character to lead.
        companion.SetPlayerCharacter(0);
        companion.playerControlled = 1;
        // An EXPECT is used because gtest's ASSERT macros return without a value and so cannot
        // stand in a function that returns a reference.
        EXPECT_EQ(Party().MakeNPCAvailable(slot, &companion), 1);
        // Being available and having a creature id are set by separate calls.
        Party().SetNPCCreatureId(slot, companion.GetId());
        // The formation is filled with client ids, while the tests compare server ids, so the id
        // is converted here. The order of these additions is the order of the member indexes.
        m_familyLink.formation.AddMember(ServerToClientObjectId(companion.GetId()));
        return companion;
    }

    // The ids come back as server ids in formation order, with the leader in front.
    std::vector<ObjectId> Formation() { return m_familyLink.GetPartyMemberIds(); }
};

// Each row holds a command number, its arguments, the smallest count of arguments it accepts and
// the expected result. 152, for example, is listed with three arguments and a minimum of two.
TEST_F(ScriptCommandsPartyTest, EveryCommandKeepsTheStackBalanced)
{
    // The area is a real object of the wrong kind, which tests the creature check of 767 and not a
    // failed lookup.
    const ObjectId notCreature = m_area->GetId();
    // Slot 9 lies just past the last slot, 8, and reads as unavailable: 0 from most commands and
    // 255 from 709. Planet 16 reads 0 from 741 and 743 although the rows before them set it to 1.
    // The last two values run the rows without a valid caller.
    ExpectCases({
        {11, {IntArg(9)}, 1, R::Int(0)},
        {13, {IntArg(9)}, 1, R::Int(0)},
        {126, {}, 0, R::Int(0)},
        {152, {IntArg(1), IntArg(5), IntArg(6)}, 2, R::None()},
        {462, {}, 0, R::Int(0)},
        {575, {IntArg(9)}, 1, R::Int(0)},
        {577, {IntArg(0)}, 1, R::Object()},
        {695, {IntArg(9)}, 1, R::Int(0)},
        {696, {IntArg(9)}, 1, R::Int(0)},
        {698, {IntArg(9), LocationArg({1, 2, 0})}, 2, R::Object()},
        {699, {IntArg(9)}, 1, R::Int(0)},
        {704, {}, 0, R::Int(0)},
        {706, {IntArg(0)}, 1, R::None()},
        {708, {IntArg(9), IntArg(1)}, 2, R::None()},
        {709, {IntArg(9)}, 1, R::Int(255)},
        {712, {TextArg("k_done")}, 1, R::None()},
        {714, {TextArg("none"), IntArg(50)}, 2, R::None()},
        {734, {IntArg(9)}, 1, R::None()},
        {740, {IntArg(16), IntArg(1)}, 2, R::None()},
        {741, {IntArg(16)}, 1, R::Int(0)},
        {742, {IntArg(16), IntArg(1)}, 2, R::None()},
        {743, {IntArg(16)}, 1, R::Int(0)},
        {744, {}, 0, R::Int(-1)},
        {753, {IntArg(0)}, 1, R::None()},
        {767, {IntArg(9), ObjectArg(notCreature)}, 2, R::None()},
    }, kInvalidObjectId, 0);
}

TEST_F(ScriptCommandsPartyTest, APartySelectionIsAskedOfTheClientWithItsForcedSlotsOnlyFromThreeArguments)
{
    using Asked = CommandFamilyClientLink::PartySelection;
    // With the name alone both forced slots are recorded as -1.
    ASSERT_EQ(Call(712, {TextArg("k_done")}), 0);
    ASSERT_EQ(Call(712, {TextArg("k_two"), IntArg(3), IntArg(5)}), 0);
    // Two arguments are accepted, but the lone slot 3 is dropped and both slots are recorded as
    // -1.
    ASSERT_EQ(Call(712, {TextArg("k_one"), IntArg(3)}), 0);
    EXPECT_EQ(m_familyLink.partySelections,
              (std::vector<Asked>{{"k_done", -1, -1}, {"k_two", 3, 5}, {"k_one", -1, -1}}));
    // An integer where the name belongs makes the command fail with an error code, unlike a bad
    // slot number, which still returns 0.
    EXPECT_EQ(Call(712, {IntArg(4)}), kCommandArgumentFailed) << "no name to take";
}

TEST_F(ScriptCommandsPartyTest, SlotsAndPlanetsFollowThePartyState)
{
    // Slot 3 is made available and put in the formation, but AddPartyMember is not called for it,
    // which matters for command 699 below.
    Companion(3, 2.0f);
    EXPECT_EQ(CallInt(696, {IntArg(3)}), 1);
    // 0x100 is not zero as a whole, yet its low byte is 0, so the value reads back as 0. 0x101 has
    // the low byte 1 and reads back as 1.
    ASSERT_EQ(Call(708, {IntArg(3), IntArg(0x100)}), 0);
    EXPECT_EQ(CallInt(709, {IntArg(3)}), 0) << "the low byte";
    ASSERT_EQ(Call(708, {IntArg(3), IntArg(0x101)}), 0);
    EXPECT_EQ(CallInt(709, {IntArg(3)}), 1) << "the low byte";
    // The companion is available but not a party member, so the answer is 0.
    EXPECT_EQ(CallInt(699, {IntArg(3)}), 0);
    // The first call removes the companion and answers 1. The second finds nothing left to remove
    // and answers 0.
    EXPECT_EQ(CallInt(695, {IntArg(3)}), 1);
    EXPECT_EQ(CallInt(695, {IntArg(3)}), 0);
    // The slot is empty again, so it answers 255 like a slot out of range, and not the 1 stored
    // above.
    EXPECT_EQ(CallInt(709, {IntArg(3)}), 255);

    ASSERT_EQ(Call(742, {IntArg(4), IntArg(1)}), 0);
    ASSERT_EQ(Call(740, {IntArg(4), IntArg(1)}), 0);
    EXPECT_EQ(CallInt(743, {IntArg(4)}), 1);
    EXPECT_EQ(CallInt(741, {IntArg(4)}), 1);
    // Planet 5 was never set, so its 0 shows that the marks are kept for each planet separately.
    EXPECT_EQ(CallInt(741, {IntArg(5)}), 0);

    // Two arguments leave the confirmation reference 0.
    ASSERT_EQ(Call(152, {IntArg(0), IntArg(1234)}), 0);
    // The first argument, 0, switches map travel off, and the label reference is stored all the
    // same.
    EXPECT_EQ(Party().IsMapTravelEnabled(), 0);
    EXPECT_EQ(Party().GetMapTravelLabelStrRef(), 1234u);
    EXPECT_EQ(Party().GetMapTravelMessageStrRef(), 0u);

    ASSERT_EQ(Call(706, {IntArg(3)}), 0);
    // 704 reads back what 706 stored, and in the same way 462 reads back what 753 stored.
    EXPECT_EQ(CallInt(704), 3);
    ASSERT_EQ(Call(753, {IntArg(1)}), 0);
    EXPECT_EQ(CallInt(462), 1);
}

TEST_F(ScriptCommandsPartyTest, MembersAreCountedAndFoundByIndex)
{
    // The hero joins the formation before the companion, which gives it index 0 and the companion
    // index 1.
    CQVSCreature& hero = Hero();
    m_familyLink.formation.AddMember(ServerToClientObjectId(hero.GetId()));
    CQVSCreature& companion = Companion(2, 2.0f);
    EXPECT_EQ(CallInt(126), 2);
    struct Case {
        std::int32_t index;
        ObjectId member;
    };
    // Index 2 is one past the end and -1 lies before the start. Both give the invalid object id
    // and still return 0 as the command's status.
    for (const Case& c : {Case{0, hero.GetId()}, Case{1, companion.GetId()}, Case{2, kInvalidObjectId},
                          Case{-1, kInvalidObjectId}}) {
        ASSERT_EQ(Call(577, {IntArg(c.index)}), 0);
        // The result has to be popped in every round, or it would stay on the stack below the next
        // one.
        EXPECT_EQ(PopObjectResult(), c.member) << c.index;
    }

    // A member that leaves the party leaves the formation and the
    // player's control.
    ASSERT_EQ(Party().AddPartyMember(2, companion.GetId()), 1);
    // The answer is 1 now because AddPartyMember was called. The place in the formation alone does
    // not make a member.
    EXPECT_EQ(CallInt(699, {IntArg(2)}), 1);
    EXPECT_EQ(CallInt(575, {IntArg(2)}), 1);
    EXPECT_EQ(Formation(), std::vector<ObjectId>{hero.GetId()});
    // Companion() set this to 1, so the 0 is the work of command 575.
    EXPECT_EQ(companion.playerControlled, 0);
    // The slot is no longer in the party, so a second removal answers 0.
    EXPECT_EQ(CallInt(575, {IntArg(2)}), 0);
}

TEST_F(ScriptCommandsPartyTest, TheLeadGoesToAFormationMember)
{
    // The companion enters the formation first and so leads at the start, which leaves the -1 call
    // below something to change.
    CQVSCreature& companion = Companion(1, 2.0f);
    CQVSCreature& hero = Hero();
    m_familyLink.formation.AddMember(ServerToClientObjectId(hero.GetId()));
    // This creature has an available slot and a recorded id, but it is never added to the
    // formation. That is the one condition it lacks for taking the lead.
    CQVSCreature& outsider = Make<CQVSCreature>(3.0f);
    ASSERT_EQ(Party().MakeNPCAvailable(5, &outsider), 1);
    Party().SetNPCCreatureId(5, outsider.GetId());

    // A slot whose creature is not in the formation changes nothing.
    EXPECT_EQ(CallInt(13, {IntArg(5)}), 0);
    EXPECT_EQ(Formation(), (std::vector<ObjectId>{companion.GetId(), hero.GetId()}));

    // -1 with everyone standing only hands the lead to the first player
    // character.
    EXPECT_EQ(CallInt(13, {IntArg(-1)}), 1);
    EXPECT_EQ(Formation(), (std::vector<ObjectId>{hero.GetId(), companion.GetId()}));

    EXPECT_EQ(CallInt(13, {IntArg(1)}), 1);
    // Slot 1 moves its creature to the front and the hero drops back to second. The leader slot
    // and the creature the player controls have to change in the same call.
    EXPECT_EQ(Formation(), (std::vector<ObjectId>{companion.GetId(), hero.GetId()}));
    EXPECT_EQ(Party().GetLeaderSlot(), 1);
    EXPECT_EQ(Player().GetControlledObject(), companion.GetId());
}

// One call of command 13 is run on two fallen player characters that differ in their raisable
// flag.
TEST_F(ScriptCommandsPartyTest, FallenPlayerCharactersAreRaisedBeforeTheLeadMoves)
{
    CQVSCreature& hero = Hero();
    m_familyLink.formation.AddMember(ServerToClientObjectId(hero.GetId()));
    CQVSCreature& twin = Make<CQVSCreature>(2.0f);
    // The twin is marked as a player character so that the raising considers it, although it also
    // fills party slot 4.
    twin.SetPlayerCharacter(1);
    twin.playerControlled = 1;
    m_familyLink.formation.AddMember(ServerToClientObjectId(twin.GetId()));
    ASSERT_EQ(Party().MakeNPCAvailable(4, &twin), 1);
    ASSERT_EQ(Party().AddPartyMember(4, twin.GetId()), 1);
    // Only a creature already raisable comes back; each may be raised
    // afterwards.
    hero.raisable = 1;
    hero.SetHitPointsLeft(0);
    twin.raisable = 0;
    twin.SetHitPointsLeft(0);
    EXPECT_EQ(CallInt(13, {IntArg(-1)}), 1);
    // The hero had the flag before the call and comes back with a single hit point.
    EXPECT_EQ(hero.GetHitPointsLeft(0), 1);
    EXPECT_EQ(twin.GetHitPointsLeft(0), 0);
    // The flag is set during the call but does not help in that same call. If it were set before
    // being tested, the twin would have 1 hit point here and not 0.
    EXPECT_EQ(twin.raisable, 1);
}

TEST_F(ScriptCommandsPartyTest, PlotExperienceGoesToTheParty)
{
    // The row of the "Plot" table is named by its label.
    Hero();
    // The text "1" selects row 1, and 50 percent of its 150 points adds 75 to the pool.
    ASSERT_EQ(Call(714, {TextArg("1"), IntArg(50)}), 0);
    EXPECT_EQ(Party().GetExperiencePool(), 75);
    // A name that matches no row is no error for the script: the command returns 0 and the pool
    // stays at 75.
    ASSERT_EQ(Call(714, {TextArg("missing"), IntArg(50)}), 0);
    EXPECT_EQ(Party().GetExperiencePool(), 75);

    CQVSCreature& stored = Make<CQVSCreature>(2.0f);
    ASSERT_EQ(Party().MakeNPCAvailable(6, &stored), 1);
    // The slot was only made available so far. 767 records the creature's id in it, which the
    // party state then gives back.
    ASSERT_EQ(Call(767, {IntArg(6), ObjectArg(stored.GetId())}), 0);
    EXPECT_EQ(Party().GetNPCCreatureId(6), stored.GetId());
}

} // namespace
