// What the server's action queue and creatures ask of the client through
// the link the client application installs: the party leader's camera,
// the members' targets and follow state, the player's creature an action
// waits for, and the combat stance of a client creature.
#include <gtest/gtest.h>

#include <memory>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVBehaviorCameraCombat.h"
#include "client/CQVCModule.h"
#include "client/CQVClientOptions.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CQVSDialog.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/app/CServerClientLink.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "support/ServerFixture.h"

namespace {

using P = CQVSActionParameter;

class ClientQueueLinkTest : public Zel::Test::ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        m_client = std::make_unique<CClientExoApp>();
        Core().options = std::make_unique<CQVClientOptions>();
    }

    void TearDown() override
    {
        m_client.reset();
        ServerFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client->GetCore(); }
    CQVParty& Party() { return Core().party; }
    void Tick(CQVSObject& object) { object.RunActionQueue(kDay, kTime, 0); }

    std::unique_ptr<CClientExoApp> m_client;
};

TEST_F(ClientQueueLinkTest, TheLeaderGivenActionsLeavesTheFreeLookCamera)
{
    CQVSCreature leader;
    CQVSCreature follower;
    Party().AddMember(ServerToClientObjectId(leader.GetId()));
    Party().AddMember(ServerToClientObjectId(follower.GetId()));

    struct Case {
        CQVSCreature* actor;
        std::uint8_t cameraMode;
        bool queued;
        bool restored;
    };
    for (const Case& test : {Case{&follower, 5, true, false}, Case{&leader, 0, true, false},
                             Case{&leader, 5, false, false}, Case{&leader, 5, true, true}}) {
        CQVCModule module;
        module.SetCore(&Core());
        module.CreateCamera();
        module.SaveCamera();
        Core().loadedModule = &module;
        Core().options->cameraMode = test.cameraMode;
        Core().combatCameraOn = 0;
        Core().inputMode = 2;
        if (test.queued) {
            test.actor->QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(P::Float(10.0f)));
        }
        Tick(*test.actor);
        test.actor->ClearActionQueue(0);
        // The game takes the camera back for the fight.
        EXPECT_EQ(Core().combatCameraOn, test.restored ? 1 : 0);
        EXPECT_EQ(Core().inputMode, test.restored ? 0 : 2);
        EXPECT_EQ(module.GetCameraBehavior<CQVBehaviorCameraCombat>() != nullptr, test.restored);
        Core().loadedModule = nullptr;
    }
}

TEST_F(ClientQueueLinkTest, ClearingAMembersQueueDropsItsTargetAndFollowState)
{
    CQVSCreature member;
    Party().AddMember(ServerToClientObjectId(member.GetId()));
    Party().SetMemberTarget(0, 0x0000000200000007ull);
    Party().SetFollowMode(0, 2);
    member.QueueAction(kActionHoldForPlayerCreature, CQVSObject::kNewGroup, {});
    member.ClearActionQueue(0);
    EXPECT_EQ(Party().GetMemberTarget(0), 0x0000000200000007ull) << "only a creature the player steers";
    EXPECT_EQ(Party().GetFollowMode(0), 2);

    member.playerControlled = 1;
    member.QueueAction(kActionHoldForPlayerCreature, CQVSObject::kNewGroup, {});
    member.ClearActionQueue(0);
    EXPECT_EQ(Party().GetMemberTarget(0), 0x00000002FFFFFFFFull) << "the low 32 bits say no target";
    EXPECT_EQ(Party().GetFollowMode(0), 9) << "follow mode 2 falls back to its default form";
}

TEST_F(ClientQueueLinkTest, HoldingForThePlayersCreatureWaitsWhileTheClientHasNone)
{
    ASSERT_EQ(m_client->GetPlayerCreatureId(), kInvalidObjectId);
    // The wait comes before the handler is chosen: even an item, which may
    // not run the action, keeps it.
    CQVSItem item;
    item.QueueAction(kActionHoldForPlayerCreature, CQVSObject::kNewGroup, {});
    Tick(item);
    EXPECT_EQ(item.GetQueuedActionCount(), 1);
}

TEST_F(ClientQueueLinkTest, AnAttackOnTheCreatureItselfSetsItsClientStance)
{
    CQVSCreature creature;
    CQVCCreature shown;
    creature.SetClientObject(&shown);
    creature.SetCombatState(1, 2);
    EXPECT_EQ(shown.GetCombatMode(), 0) << "joining in leaves the stance alone";
    creature.SetCombatState(1, 1);
    EXPECT_EQ(shown.GetCombatMode(), 1);
    creature.SetCombatState(0, 2);
    EXPECT_EQ(shown.GetCombatMode(), 1);
    creature.SetCombatState(0, 1);
    EXPECT_EQ(shown.GetCombatMode(), 0);
    creature.ForgetClientObject();
}

TEST_F(ClientQueueLinkTest, TheEndOfRoundPauseFollowsTheOptionAndTheLeadersStance)
{
    // The pause clocks are made as the server starts; its object table then
    // owns the creatures made after it and deletes them as it stops.
    Server().StartUp();
    CServerClientLink& link = *GetServerClientLink();
    CQVSCreature& leader = *new CQVSCreature();
    CQVSCreature& follower = *new CQVSCreature();
    CQVCCreature leaderShown;
    CQVCCreature followerShown;
    leader.SetClientObject(&leaderShown);
    follower.SetClientObject(&followerShown);
    Party().AddMember(ServerToClientObjectId(leader.GetId()));
    Party().AddMember(ServerToClientObjectId(follower.GetId()));

    EXPECT_FALSE(link.IsAutoPauseOptionOn(CServerClientLink::kAutoPauseEndOfRound));
    Core().options->gameFlags = CQVClientOptions::kAutoPauseEndOfRoundBit;
    EXPECT_TRUE(link.IsAutoPauseOptionOn(CServerClientLink::kAutoPauseEndOfRound));

    followerShown.SetCombatMode(1);
    EXPECT_FALSE(link.IsPartyLeaderInCombat()) << "only the leader's stance counts";
    leaderShown.SetCombatMode(1);
    EXPECT_TRUE(link.IsPartyLeaderInCombat());

    EXPECT_FALSE(link.IsGamePaused());
    link.AutoPauseGame(CServerClientLink::kAutoPauseReasonEndOfRound);
    EXPECT_TRUE(m_client->IsPlayerPaused());
    EXPECT_EQ(m_client->GetPlayerPauseReason(), 5);
    // The client's next frame carries the pause out.
    Core().PerformPauseNotification();
    EXPECT_TRUE(Server().IsPaused(CClientExoApp::kPlayerPauseBit)) << "the server pauses for the player";
    EXPECT_TRUE(link.IsGamePaused()) << "and tells the client";
    m_client->SetPlayerPaused(0, 0);
    Core().PerformPauseNotification();
    EXPECT_FALSE(Server().IsPaused(CClientExoApp::kPlayerPauseBit));
    EXPECT_FALSE(link.IsGamePaused());
    EXPECT_EQ(m_client->GetPlayerPauseReason(), 0);

    leader.ForgetClientObject();
    follower.ForgetClientObject();
    Server().TearDown();
}

TEST_F(ClientQueueLinkTest, AServerObjectFindsItsClientCopyByIdAndTheyLinkBothWays)
{
    CQVSCreature creature;
    EXPECT_EQ(creature.GetClientObject(), nullptr) << "the client has no copy yet";

    // The client files its copy under the client id; the table owns it.
    auto* shown = new CQVCCreature();
    ObjectId clientId = creature.GetId();
    ASSERT_EQ(m_client->GetObjectTable()->AddObjectWithId(clientId, shown), CGameObjectTable::kResultOk);
    EXPECT_EQ(clientId, CClientExoApp::ServerToClientObjectId(creature.GetId()));
    EXPECT_EQ(m_client->GetCreatureById(clientId), shown);
    EXPECT_EQ(creature.GetClientObject(), shown);
    EXPECT_EQ(shown->GetServerObject(), &creature);

    // A copy that goes is no longer kept; the next look-up finds nothing.
    m_client->GetObjectTable()->RemoveObject(clientId);
    delete shown;
    EXPECT_EQ(creature.GetCachedClientObject(), nullptr);
    EXPECT_EQ(creature.GetClientObject(), nullptr);

    // A server object that goes leaves its copy unlinked.
    auto* second = new CQVCCreature();
    {
        CQVSCreature passing;
        ObjectId secondId = passing.GetId();
        ASSERT_EQ(m_client->GetObjectTable()->AddObjectWithId(secondId, second), CGameObjectTable::kResultOk);
        ASSERT_EQ(passing.GetClientObject(), second);
    }
    EXPECT_EQ(second->GetServerObject(), nullptr);
}

TEST_F(ClientQueueLinkTest, AStealthyCreatureWalksAtItsClientCopysPace)
{
    CQVSCreature creature;
    creature.GetStatistics().WalkRate = 2.0f;
    EXPECT_FLOAT_EQ(creature.GetWalkSpeed(), 2000.0f);
    creature.activityFlags |= CQVSCreature::kActivityStealth;
    EXPECT_FLOAT_EQ(creature.GetWalkSpeed(), 2000.0f) << "no client copy";

    auto* shown = new CQVCCreature();
    ObjectId clientId = creature.GetId();
    ASSERT_EQ(m_client->GetObjectTable()->AddObjectWithId(clientId, shown), CGameObjectTable::kResultOk);
    EXPECT_FLOAT_EQ(creature.GetWalkSpeed(), 2000.0f) << "a copy that has no pace yet";
    shown->SetWalkRate(1.2f);
    EXPECT_FLOAT_EQ(creature.GetWalkSpeed(), 1200.0f);
    creature.activityFlags &= ~CQVSCreature::kActivityStealth;
    EXPECT_FLOAT_EQ(creature.GetWalkSpeed(), 2000.0f) << "out of stealth";
    creature.GetStatistics().WalkRate = 0.1f;
    creature.activityFlags |= CQVSCreature::kActivityStealth;
    EXPECT_FLOAT_EQ(creature.GetWalkSpeed(), 0.0f) << "too slow to walk at all";
}

TEST_F(ClientQueueLinkTest, APartyMembersHudStatusIsKeptInItsPartyRecord)
{
    CQVSCreature member;
    const ObjectId clientId = ServerToClientObjectId(member.GetId());
    Party().AddMember(clientId);
    GetServerClientLink()->SetPartyMemberStatusStrRef(clientId, 48208);
    EXPECT_EQ(Party().GetMemberStatusStrRef(0), 48208);
    GetServerClientLink()->SetPartyMemberStatusStrRef(ServerToClientObjectId(member.GetId() + 1), 42477);
    EXPECT_EQ(Party().GetMemberStatusStrRef(0), 48208) << "a creature outside the party changes nothing";
}

// The client frame's share of a conversation: an ended conversation is
// released and one whose owner is gone is over for the director, which then
// gives back what the conversation held; a choice outside the reply list
// reads nothing of it.
TEST_F(ClientQueueLinkTest, TheFrameReleasesAnEndedConversationAndForgetsAGoneOwner)
{
    Core().StartInGameGuiDirector();
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    auto owner = std::make_unique<CQVSCreature>();
    owner->SetDialog(std::make_unique<CQVSDialog>());
    GetServerClientLink()->SetConversationOwner(owner->GetId());
    GetServerClientLink()->SetConversationPending(true);
    director.SetAnimatedCut(true);
    // The start-up's hold was given back; the cut holds the interface.
    director.AdjustBusyCount(0);
    director.AdjustBusyCount(1);
    EXPECT_EQ(director.GetConversationOwner(), owner->GetId());

    // A row a panel offered, with no reply list behind it: nothing of a
    // list is read and the owner is told of no reply (index -1), which ends
    // its conversation.
    director.SelectReply(0, 1, 1);
    EXPECT_TRUE(director.IsReplySelected());
    Core().UpdateConversation();
    EXPECT_FALSE(director.IsReplySelected());
    EXPECT_EQ(owner->GetDialog(), nullptr);
    EXPECT_EQ(director.GetConversationOwner(), kInvalidObjectId);
    owner->SetDialog(std::make_unique<CQVSDialog>());
    GetServerClientLink()->SetConversationOwner(owner->GetId());
    GetServerClientLink()->SetConversationPending(true);
    director.SetAnimatedCut(true);
    director.AdjustBusyCount(1);

    owner->conversation.ended = 1;
    Core().UpdateConversation();
    EXPECT_EQ(owner->GetDialog(), nullptr);
    EXPECT_EQ(owner->conversation.ended, 0);
    EXPECT_EQ(director.GetConversationOwner(), kInvalidObjectId);
    EXPECT_FALSE(director.IsConversationPending());
    EXPECT_FALSE(director.IsAnimatedCut());
    EXPECT_EQ(director.GetBusyCount(), 0);

    const ObjectId goneId = owner->GetId();
    owner->SetDialog(std::make_unique<CQVSDialog>());
    GetServerClientLink()->SetConversationOwner(goneId);
    owner.reset();
    Core().UpdateConversation();
    EXPECT_EQ(director.GetConversationOwner(), kInvalidObjectId) << "its owner went";
    EXPECT_EQ(director.GetBusyCount(), 0) << "never below 0";
    Core().DeleteInGameGuiDirector();
    EXPECT_EQ(m_client->GetInGameGuiDirector(), nullptr);
}

} // namespace
