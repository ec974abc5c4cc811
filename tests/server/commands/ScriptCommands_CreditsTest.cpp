// Items, credits and experience moved by scripts: stack sizes and flags,
// handing items over, credits given and taken with their cap, and
// experience for the party.
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSTrigger.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Commands change items, credits or experience, and the tests then look at three places: the
// objects themselves, the party state that holds the hero's credits and the shared experience
// pool, and the feedback and status events meant for the player. Reading the events also empties
// them, so each check sees what happened since the last one. Several tables rely on this and on
// the state left by the row before, so their rows cannot be reordered freely.
class ScriptCommandsCreditsTest : public CommandCasesFixture {
protected:
    using StatusEvents = std::vector<std::pair<std::int32_t, std::int32_t>>;

    // Swaps the recorded list for an empty one and returns the old content. A step whose events
    // are not taken leaves them for the next check to find.
    StatusEvents TakeStatusEvents() { return std::exchange(m_itemLink.statusEvents, {}); }

    CQVSPlaceable& Crate()
    {
        CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
        crate.hasInventory = 1;
        return crate;
    }

    // The credits item a placeable or container receives.
    void WriteCreditsTemplate()
    {
        DataTools::GffStruct root;
        root.fields = {DataTools::GffField::Int32("BaseItem", kCredits)};
        // The command finds the template by this name, so it has to be written before a placeable
        // takes credits.
        WriteTemplate("g_i_credits001", root);
    }
};

TEST_F(ScriptCommandsCreditsTest, StackSizesStayWithinTheBaseItemsLimit)
{
    CQVSItem* const cards = NewItem(kCard, 5);
    // The cards must belong to the hero, since the feedback and status events checked below are
    // the player's.
    cards->possessor = Hero().GetId();
    // Throws away feedback from the setup so that the first row sees just its own.
    Feedback();
    struct Case {
        std::int32_t size;
        std::int32_t expected;
        std::vector<std::uint16_t> feedback;
        StatusEvents status;
    };
    // Each row starts from the size the row before left. From 5, a request for 500 stops at the
    // limit of 100 and counts as received. Asking for 100 again changes nothing and reports
    // nothing. 0 is raised to 1 and counts as lost, -3 also means 1 and is silent, and 40 is a
    // gain once more. The report follows the real change in size, not the number asked for.
    const Case cases[] = {
        {500, 100, {CQVSItem::kFeedbackItemReceived}, {{7, 0}}},
        {100, 100, {}, {}},
        {0, 1, {CQVSItem::kFeedbackItemLost}, {{8, 0}}},
        {-3, 1, {}, {}},
        {40, 40, {CQVSItem::kFeedbackItemReceived}, {{7, 0}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Call(150, {ObjectArg(cards->GetId()), IntArg(c.size)}), 0);
        EXPECT_EQ(cards->stackSize, c.expected) << c.size;
        EXPECT_EQ(Feedback(), c.feedback) << c.size;
        EXPECT_EQ(TakeStatusEvents(), c.status) << c.size;
    }
}

TEST_F(ScriptCommandsCreditsTest, FlagsTakeBitZero)
{
    CQVSItem* const item = NewItem(kMedpack);
    struct Case {
        std::int32_t value;
        bool on;
    };
    // Any value other than zero would be true in C++, but here 2 switches the flags off because
    // its lowest bit is clear, while 3 switches them on. The values alternate between on and off,
    // so each later row has to change both flags.
    for (const Case& c : {Case{3, true}, Case{2, false}, Case{1, true}, Case{0, false}}) {
        ASSERT_EQ(Call(266, {ObjectArg(item->GetId()), IntArg(c.value)}), 0);
        ASSERT_EQ(Call(333, {ObjectArg(item->GetId()), IntArg(c.value)}), 0);
        EXPECT_EQ(item->HasFlag(CQVSItem::kFlagNonEquippable), c.on) << c.value;
        EXPECT_EQ(item->HasFlag(CQVSItem::kFlagIdentified), c.on) << c.value;
    }
}

TEST_F(ScriptCommandsCreditsTest, ItemsGoToCreaturesPlaceablesAndContainers)
{
    CQVSCreature& porter = Make<CQVSCreature>(2.0f);
    CQVSPlaceable& crate = Crate();
    CQVSItem* const satchel = NewItem(kSatchel);
    CQVSTrigger& trigger = Make<CQVSTrigger>(4.0f);
    CQVSItem* const medpack = NewItem(kMedpack);

    // The trigger comes first, while the medpack still has no possessor, so a wrongly accepted
    // handover would be visible. The refusal still returns 0 and does not stop the script.
    ASSERT_EQ(Call(271, {ObjectArg(medpack->GetId()), ObjectArg(trigger.GetId())}), 0);
    EXPECT_EQ(medpack->possessor, kInvalidObjectId) << "a trigger holds nothing";
    // The same medpack travels on from one receiver to the next, so the second and third rounds
    // also take it away from a holder.
    for (const ObjectId receiver : {porter.GetId(), crate.GetId(), satchel->GetId()}) {
        ASSERT_EQ(Call(271, {ObjectArg(medpack->GetId()), ObjectArg(receiver)}), 0);
        EXPECT_EQ(medpack->possessor, receiver);
    }
}

TEST_F(ScriptCommandsCreditsTest, CreditsStopAtTheCapAndReportWhatWasAdded)
{
    CServerExoApp& server = *m_server;
    // Ten below the round billion leaves room for 9 more, so the gift of 100 ends at 999999999.
    // The status event reports the 9 that were added, not the 100 requested.
    server.GetPartyState().SetGold(999999990);
    Feedback();
    ASSERT_EQ(Call(322, {ObjectArg(Hero().GetId()), IntArg(100)}), 0);
    EXPECT_EQ(server.GetPartyState().GetGold(), 999999999u);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{148});
    EXPECT_EQ(TakeStatusEvents(), (StatusEvents{{1, 9}}));

    CQVSCreature& trader = Make<CQVSCreature>(2.0f);
    // Neither amount may alter the trader's credits. If -5 were subtracted, the 40 given next
    // would not end up as exactly 40.
    for (const std::int32_t amount : {0, -5}) {
        ASSERT_EQ(Call(322, {ObjectArg(trader.GetId()), IntArg(amount)}), 0);
    }
    ASSERT_EQ(Call(322, {ObjectArg(trader.GetId()), IntArg(40)}), 0);
    EXPECT_EQ(trader.GetGoldHeld(), 40);
    EXPECT_TRUE(TakeStatusEvents().empty()) << "not the player's";
}

TEST_F(ScriptCommandsCreditsTest, TakenCreditsGoToTheCallerUnlessDestroyed)
{
    WriteCreditsTemplate();
    CQVSCreature& thief = Make<CQVSCreature>(2.0f);
    CQVSPlaceable& crate = Crate();
    struct Case {
        ObjectId caller;
        std::int32_t destroy;
    };
    for (const Case& c : {Case{thief.GetId(), 0}, Case{thief.GetId(), 1}, Case{crate.GetId(), 0}}) {
        // Refilled for every row, because each call empties the hero. 100 is asked for but 30 is
        // there, so 30 is what moves and what the event reports as -30.
        m_server->GetPartyState().SetGold(30);
        // Read anew each time, since the first row leaves the thief with 30 that the later rows
        // must not change.
        const std::int32_t before = thief.GetGoldHeld();
        ASSERT_EQ(Call(444, {IntArg(100), ObjectArg(Hero().GetId()), IntArg(c.destroy)}, c.caller, 1), 0);
        EXPECT_EQ(Hero().GetGoldHeld(), 0);
        EXPECT_EQ(TakeStatusEvents(), (StatusEvents{{1, -30}}));
        // Credits reach the thief in the first row alone. In the second they are destroyed, and in
        // the third the caller is the crate, which receives an item instead.
        const bool toThief = c.caller == thief.GetId() && c.destroy == 0;
        EXPECT_EQ(thief.GetGoldHeld(), before + (toThief ? 30 : 0));
    }
    const CQVItemRepository& held = crate.GetItemRepository();
    ASSERT_EQ(held.GetCount(), 1);
    EXPECT_EQ(held.GetItemAt(0)->stackSize, 30) << "a credits item of the amount taken";

    // Nothing to take, nothing taken.
    ASSERT_EQ(Call(444, {IntArg(10), ObjectArg(Hero().GetId()), IntArg(0)}, thief.GetId(), 1), 0);
    // The thief does hold 30 here, so it is the unknown caller that keeps the 10 from being taken.
    ASSERT_EQ(Call(444, {IntArg(10), ObjectArg(thief.GetId()), IntArg(0)}, 0x7777, 1), 0);
    EXPECT_EQ(thief.GetGoldHeld(), 30);
    EXPECT_TRUE(TakeStatusEvents().empty());
}

TEST_F(ScriptCommandsCreditsTest, ExperienceGoesToTheWholeParty)
{
    CQVSPartyState& party = m_server->GetPartyState();
    CQVSCreature& stranger = Make<CQVSCreature>(2.0f);
    const std::int32_t pool = party.GetExperiencePool();
    // The pool grows even though the stranger is not in the party, but no status event follows.
    // The hero's 20 below does produce one.
    ASSERT_EQ(Call(393, {ObjectArg(stranger.GetId()), IntArg(50)}), 0);
    EXPECT_EQ(party.GetExperiencePool(), pool + 50) << "a stranger's experience is the party's";
    EXPECT_TRUE(TakeStatusEvents().empty());
    ASSERT_EQ(Call(393, {ObjectArg(Hero().GetId()), IntArg(20)}), 0);
    EXPECT_EQ(party.GetExperiencePool(), pool + 70);
    EXPECT_EQ(TakeStatusEvents(), (StatusEvents{{2, 20}}));
    ASSERT_EQ(Call(393, {ObjectArg(Hero().GetId()), IntArg(0)}), 0);
    EXPECT_EQ(party.GetExperiencePool(), pool + 70);

    struct Case {
        std::int32_t value;
        std::uint32_t expected;
    };
    // Experience can be raised but not lowered, so 200 after 300 changes nothing. The stored value
    // is unsigned, and -1 converted to it would be 4294967295, so a negative value has to be
    // turned away before it is compared.
    for (const Case& c : {Case{300, 300}, Case{200, 300}, Case{-1, 300}, Case{450, 450}}) {
        ASSERT_EQ(Call(394, {ObjectArg(stranger.GetId()), IntArg(c.value)}), 0);
        EXPECT_EQ(stranger.GetStatistics().Experience, c.expected) << c.value;
    }
}

TEST_F(ScriptCommandsCreditsTest, IdsOfAnotherKindChangeNothing)
{
    const ObjectId module = ModuleId();
    const std::vector<CommandCase> calls = {
        {150, {ObjectArg(module), IntArg(3)}, 2, R::None()},
        {266, {ObjectArg(module), IntArg(1)}, 2, R::None()},
        {271, {ObjectArg(module), ObjectArg(module)}, 2, R::None()},
        {322, {ObjectArg(module), IntArg(5)}, 2, R::None()},
        {333, {ObjectArg(module), IntArg(1)}, 2, R::None()},
        {393, {ObjectArg(module), IntArg(5)}, 2, R::None()},
        {394, {ObjectArg(module), IntArg(5)}, 2, R::None()},
        {444, {IntArg(5), ObjectArg(module), IntArg(0)}, 3, R::None()},
    };
    const std::int32_t pool = m_server->GetPartyState().GetExperiencePool();
    // The hero is the caller, so the credits command has a creature to give to and it is the
    // module as the source that yields nothing.
    ExpectCases(calls, Hero().GetId());
    EXPECT_EQ(m_server->GetPartyState().GetExperiencePool(), pool);
    EXPECT_TRUE(TakeStatusEvents().empty());
    Machine().PushInt(1);
    // The int lies where the item's id is expected, so the command fails with the argument code
    // before any item is touched.
    EXPECT_EQ(Commands().DispatchCommand(150, 2), kCommandArgumentFailed);
    Machine().GetInternal().GetStack().Clear();
}

} // namespace
