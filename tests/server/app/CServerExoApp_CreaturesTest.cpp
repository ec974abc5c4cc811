// The facade's creature operations: health, halting and the combat round,
// items given from templates, the conversation mark and players' creatures
// found by name.
#include <gtest/gtest.h>

#include "server/app/CQVSPlayer.h"
#include "server/app/CServerClientLink.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSRoundAction.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// Checks the facade's operations on creatures by setting fields directly, calling the server with
// an id and reading the fields back. Some calls are given the client's form of the id and others
// the server's. Wrong ids are part of the contract: an item's id or an unknown template must give
// false and change nothing. AddRules supplies the one appearance row that the test of the injured
// walk needs.
class ServerCreatureOperationsTest : public ItemFixture {
protected:
    static constexpr std::uint16_t kAppearanceNeverInjured = 5;

    // Row 5 alone gets DisableInjuredAnim here, so that the same hit points can be tried with and
    // without it.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::SetCells(set.tables["appearance"].table, kAppearanceNeverInjured, {{"DisableInjuredAnim", "1"}});
    }
};

TEST_F(ServerCreatureOperationsTest, HealthIsLowBelowAFifthOfTheMaximum)
{
    CQVSCreature& creature = Make<CQVSCreature>(1.0f);
    creature.GetStatistics().IsPC = 0;
    creature.maxHitPoints = 50;
    const ObjectId clientId = ServerToClientObjectId(creature.GetId());
    // A fifth of 50 is 10, and the limit itself is not low: 10 gives false, 9 gives true. Hit
    // points below zero still count as low.
    for (const auto& [hitPoints, low] : {std::pair{10, false}, std::pair{9, true}, std::pair{-3, true}}) {
        creature.hitPoints = hitPoints;
        EXPECT_EQ(m_server->IsCreatureHealthLow(clientId), low) << hitPoints;
    }
    EXPECT_FALSE(m_server->IsCreatureHealthLow(ServerToClientObjectId(NewItem(0)->GetId()))) << "no creature";
}

TEST_F(ServerCreatureOperationsTest, TheInjuredWalkAndTheFacadeFollowOneRule)
{
    CQVSCreature& creature = Make<CQVSCreature>(1.0f);
    creature.GetStatistics().IsPC = 0;
    creature.maxHitPoints = 100;
    const ObjectId clientId = ServerToClientObjectId(creature.GetId());
    struct Case {
        std::uint16_t appearance;
        std::int32_t hitPoints;
        bool injured;
    };
    // A fifth of 100 is 20, so 20 is still sound and 19 is injured. The last case has the same 19
    // but an appearance without the injured walk, and then the facade does not call its health low
    // either.
    for (const Case& c : {Case{0, 22, false}, Case{0, 20, false}, Case{0, 19, true},
                          Case{kAppearanceNeverInjured, 19, false}}) {
        creature.GetStatistics().Appearance_Type = c.appearance;
        creature.hitPoints = c.hitPoints;
        // The animation is asked for after the hit points and appearance are set, because the
        // choice depends on both: a request for 10002 becomes 10093 for an injured creature.
        creature.ChangeAnimation(10002);
        EXPECT_EQ(creature.GetAnimation(), c.injured ? 10093 : 10002) << c.hitPoints << " " << c.appearance;
        EXPECT_EQ(m_server->IsCreatureHealthLow(clientId), c.injured) << c.hitPoints << " " << c.appearance;
    }
}

TEST_F(ServerCreatureOperationsTest, HaltingStopsTheQueueTheRoundAndEveryTarget)
{
    CQVSCreature& creature = Make<CQVSCreature>(1.0f);
    CQVSCreature& foe = Make<CQVSCreature>(1.0f);
    // Gives the action queue an entry, so that finding it empty after the halt means something.
    creature.QueueAction(7, CQVSObject::kNewGroup, {});
    CQVSCombatRound& round = creature.GetCombatRound();
    round.scheduledActions.push_back(std::make_unique<CQVSRoundAction>());
    round.newAttackTarget = foe.GetId();
    creature.attackTarget = foe.GetId();
    creature.currentAttackTarget = foe.GetId();

    m_server->FlushCreatureCombatActions(creature.GetId());
    EXPECT_TRUE(round.scheduledActions.empty());
    EXPECT_EQ(creature.attackTarget, foe.GetId()) << "flushing keeps the targets";

    // The flush has emptied the round, so it is filled again to show that halting clears it by
    // itself.
    round.scheduledActions.push_back(std::make_unique<CQVSRoundAction>());
    // Halting goes further than flushing: besides the round's actions it clears the action queue
    // and all three targets, the round's and the creature's two.
    m_server->HaltCreature(creature.GetId());
    EXPECT_TRUE(creature.GetActionQueue().empty());
    EXPECT_TRUE(round.scheduledActions.empty());
    EXPECT_EQ(round.newAttackTarget, kInvalidObjectId);
    EXPECT_EQ(creature.attackTarget, kInvalidObjectId);
    EXPECT_EQ(creature.currentAttackTarget, kInvalidObjectId);
}

TEST_F(ServerCreatureOperationsTest, AnItemFromATemplateGoesToTheCreature)
{
    DataTools::GffStruct root;
    root.fields = {DataTools::GffField::Int32("BaseItem", kMedpack), DataTools::GffField::Text("Tag", "tonic")};
    WriteTemplate("it_tonic", root);
    CQVSCreature& creature = Make<CQVSCreature>(1.0f);
    // Success means more than a new item: it lies in the creature's repository and names the
    // creature as its possessor.
    ASSERT_TRUE(m_server->GiveItemFromTemplate(creature.GetId(), CResName("it_tonic")));
    const CQVItemRepository& carried = creature.GetItemRepository(0);
    ASSERT_EQ(carried.GetCount(), 1);
    EXPECT_STREQ(carried.GetItemAt(0)->tag.GetChars(), "tonic");
    EXPECT_EQ(carried.GetItemAt(0)->possessor, creature.GetId());

    // Neither failure may leave anything behind, which the unchanged count of 1 confirms.
    EXPECT_FALSE(m_server->GiveItemFromTemplate(creature.GetId(), CResName("it_missing")));
    EXPECT_FALSE(m_server->GiveItemFromTemplate(NewItem(0)->GetId(), CResName("it_tonic"))) << "no creature";
    EXPECT_EQ(carried.GetCount(), 1);
}

TEST_F(ServerCreatureOperationsTest, ThePanelSkipsAnObjectsLineAndPlayersAreFoundByName)
{
    CQVSCreature& hero = Hero();
    hero.GetStatistics().FirstName.SetString(0, CExoText("Tamsin"), 0);
    hero.GetStatistics().LastName.SetString(0, CExoText("Vale"), 0);
    CQVSCreature& stranger = Make<CQVSCreature>(1.0f);
    stranger.GetStatistics().FirstName.SetString(0, CExoText("Orrin"), 0);

    // The name searched for is the first and last name joined by one space. The stranger's name
    // would match as well, but the search covers only creatures that a player controls.
    EXPECT_EQ(m_server->FindPlayerCreatureByName(CExoText("Tamsin Vale")), hero.GetId());
    EXPECT_EQ(m_server->FindPlayerCreatureByName(CExoText("Orrin")), kInvalidObjectId) << "no player steers him";

    m_server->SetObjectSkipFlag(stranger.GetId());
    // An invalid id is ignored, so callers need not check it. The mark reaches only the object
    // named, and the hero's stays 0.
    m_server->SetObjectSkipFlag(kInvalidObjectId);
    EXPECT_EQ(stranger.conversation.skipRequested, 1);
    EXPECT_EQ(hero.conversation.skipRequested, 0);
}

} // namespace
