// The target selection on a small quay with the server in process: the
// party leader's server creature gathers what is within 30 units and what
// it sees ahead; the target follows what the leader sees, a target no longer
// seen stays a second, and nothing about clears it; a hostile or a mine
// coming into view pauses the game once, not again while it is seen nor in
// the ten seconds after, and never under the combat camera; the player's
// own choice and the cycling through the nearby objects.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCModule.h"
#include "client/CQVCTrigger.h"
#include "client/CQVCameraOnAStick.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CQVSModule.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/AreaFixture.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSTrigger.h"

namespace {

constexpr std::int32_t kPartyFaction = 1;
constexpr std::int32_t kRaiderFaction = 2;
// Half a second: the time two frames of the selection's pace stand for in
// these tests.
constexpr float kPass = 0.5f;

class ClientTargetsTest : public AreaFixture {
protected:
    void SetUp() override
    {
        AreaFixture::SetUp();
        CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
        factions.SetFactionCount(3);
        factions.SetReputation(kPartyFaction, kRaiderFaction, 0);
        factions.SetReputation(kRaiderFaction, kPartyFaction, 0);
        Core().module = std::make_unique<CQVSModule>();
        MakeArea("zt_quay");
        m_app = std::make_unique<CClientExoApp>();
        Client().StartInGameGuiDirector();
        Client().options = std::make_unique<CQVClientOptions>();
        Options().gameFlags = CQVClientOptions::kAutoPauseEnemySightedBit |
                              CQVClientOptions::kAutoPauseMineSightedBit | CQVClientOptions::kTutorialPopupsBit;
        Client().CreateModule().CreateCamera();

        // The traveller at the quay's west end, looking east along it.
        m_leader = &Creature(0.0f, 0.0f, kPartyFaction, false);
        m_leader->SetOrientation(Vector{1.0f, 0.0f, 0.0f});
        // Its sight reaches 20 units: a creature within them that it does not
        // perceive stays among the objects it may target, but unseen.
        m_leader->perceptionRanges[0] = 20.0f;
        Client().party.AddMember(ClientId(*m_leader));
    }

    void TearDown() override
    {
        m_app.reset();
        AreaFixture::TearDown();
    }

    CClientAppCore& Client() { return *m_app->GetCore(); }
    CQVClientOptions& Options() { return *Client().options; }
    CQVGuiInGameDirector& Director() { return *m_app->GetInGameGuiDirector(); }
    static ObjectId ClientId(const CQVSObject& object) { return object.GetId() | kClientObjectIdBit; }
    CQVCCreature& Copy(const CQVSCreature& creature) { return *Client().GetCreatureById(ClientId(creature)); }

    // A creature of the faction on the quay with its client copy; the
    // leader (once there is one) sees it when asked.
    CQVSCreature& Creature(float x, float y, std::int32_t faction, bool seen)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.SetPosition(Vector{x, y, 0.0f});
        m_area->AttachObject(creature.GetId(), 0);
        creature.GetStatistics().FactionID = faction;
        m_server->GetFactionRegistry()->GetFactionById(faction)->EnrollMember(creature.GetId(), 1);
        Link(std::make_unique<CQVCCreature>(), creature);
        if (seen) {
            See(creature);
        }
        return creature;
    }

    // A raiders' mine on the quay; the client has a copy of it once the
    // leader has found it, as the server shows only the mines found.
    CQVSTrigger& Mine(float x, bool found)
    {
        CQVSTrigger& mine = Make<CQVSTrigger>(x);
        mine.isTrap = 1;
        m_area->AttachObject(mine.GetId(), 0);
        if (!found) {
            return mine;
        }
        mine.trap.AddDetector(m_leader->GetId());
        auto copy = std::make_unique<CQVCTrigger>();
        copy->SetTrap(true, 0);
        copy->SetHostile(true);
        Link(std::move(copy), mine);
        return mine;
    }

    void Link(std::unique_ptr<CQVCObject> copy, CQVSObject& object)
    {
        copy->SetObjectId(ClientId(object));
        copy->SetPosition(object.GetPosition());
        copy->SetServerObject(&object);
        ASSERT_TRUE(copy->AddToObjectTable(*m_app->GetObjectTable()));
        copy.release();
    }

    void See(const CQVSCreature& creature) { m_leader->AddPerceptionEntry(creature.GetId(), 1, 1, 0, 0); }
    void Unsee(const CQVSCreature& creature) { m_leader->RemovePerceptionEntries(creature.GetId()); }
    void MoveTo(CQVSObject& object, float x, float y)
    {
        object.SetPosition(Vector{x, y, 0.0f});
        Client().GetGameObject(ClientId(object))->AsClientObject()->SetPosition(Vector{x, y, 0.0f});
    }

    void Pass(float seconds = kPass) { Client().UpdateTargetSelection(*m_app, seconds); }
    ObjectId Target() const { return m_app->GetSelectedTargetId(); }
    // The player's pause as the frames take it: the server pauses for the
    // reason kept, and resumes once the pause is lifted.
    void TakeAndLiftPause()
    {
        Client().PerformPauseNotification();
        ASSERT_TRUE(m_server->IsPaused(CClientExoApp::kPlayerPauseBit));
        m_reasons.push_back(Director().GetPauseReason());
        m_app->SetPlayerPaused(0, 0);
        Client().PerformPauseNotification();
        ASSERT_FALSE(m_server->IsPaused(CClientExoApp::kPlayerPauseBit));
    }
    // Passes over the seconds; how many of them paused the player's game
    // (each pause is lifted again at once, its reason kept in m_reasons).
    std::int32_t PausesOver(float seconds)
    {
        std::int32_t pauses = 0;
        for (float elapsed = 0.0f; elapsed < seconds; elapsed += kPass) {
            Pass();
            if (m_app->IsPlayerPaused()) {
                ++pauses;
                TakeAndLiftPause();
            }
        }
        return pauses;
    }

    std::unique_ptr<CClientExoApp> m_app;
    CQVSCreature* m_leader = nullptr;
    std::vector<std::int32_t> m_reasons;
};

TEST_F(ClientTargetsTest, TheLeadersServerCreatureGathersWhatIsWithinReachAndWhatItSeesAhead)
{
    const CQVSCreature& ahead = Creature(6.0f, 0.0f, kPartyFaction, true);
    const CQVSCreature& aside = Creature(0.0f, 8.0f, kPartyFaction, true);
    Creature(31.0f, 0.0f, kPartyFaction, true);
    Pass();
    ASSERT_EQ(Client().nearbyObjects.size(), 2u);
    EXPECT_EQ(Client().nearbyObjects[0].id, ClientId(ahead));
    EXPECT_EQ(Client().nearbyObjects[0].flags, CClientAppCore::NearbyObject::kInSeenList);
    EXPECT_EQ(Client().nearbyObjects[1].id, ClientId(aside));
    EXPECT_EQ(Client().nearbyObjects[1].flags, 0) << "off to the side";
    EXPECT_EQ(Client().nearbySeenIds, (std::vector<ObjectId>{ClientId(ahead)}));
    // The target is the first object ahead the leader sees: the display
    // shows it and the leader's head turns to it; the party keeps it.
    EXPECT_EQ(Target(), ClientId(ahead));
    EXPECT_EQ(Director().GetHudTarget(), ClientId(ahead));
    EXPECT_EQ(Copy(*m_leader).GetHeadTarget(), ClientId(ahead));
    EXPECT_EQ(Client().party.GetLeaderTarget(), ClientId(ahead));
}

TEST_F(ClientTargetsTest, NothingWithinThirtyUnitsLeavesNoTarget)
{
    CQVSCreature& wanderer = Creature(6.0f, 0.0f, kPartyFaction, true);
    Pass();
    ASSERT_EQ(Target(), ClientId(wanderer));
    MoveTo(wanderer, 30.5f, 0.0f);
    Pass();
    EXPECT_TRUE(Client().nearbyObjects.empty());
    EXPECT_EQ(Target(), kInvalidObjectId);
    EXPECT_EQ(Director().GetHudTarget(), kInvalidObjectId);
    EXPECT_EQ(Copy(*m_leader).GetHeadTarget(), kInvalidObjectId) << "the head is released";
    EXPECT_EQ(Client().party.GetLeaderTarget(), kInvalidObjectId);

    // Without a leader's server creature the target goes too.
    MoveTo(wanderer, 6.0f, 0.0f);
    Pass();
    ASSERT_NE(Target(), kInvalidObjectId);
    Copy(*m_leader).SetServerObject(nullptr);
    Pass();
    EXPECT_EQ(Target(), kInvalidObjectId);
    Copy(*m_leader).SetServerObject(m_leader);
}

TEST_F(ClientTargetsTest, ATargetNoLongerSeenStaysASecondOfRechecksBeforeAnotherIsChosen)
{
    CQVSCreature& near = Creature(5.0f, 0.0f, kPartyFaction, true);
    const CQVSCreature& far = Creature(12.0f, 0.0f, kPartyFaction, true);
    Pass();
    ASSERT_EQ(Target(), ClientId(near));
    Unsee(near);
    Pass(0.4f);
    EXPECT_EQ(Target(), ClientId(near));
    Pass(0.4f);
    EXPECT_EQ(Target(), ClientId(near)) << "0.8 s";
    EXPECT_EQ(Director().GetHudTarget(), ClientId(near)) << "still shown";
    Pass(0.4f);
    EXPECT_EQ(Target(), ClientId(far)) << "1.2 s";

    // Seen again within the second, the target stays and its re-checks
    // start over.
    See(near);
    m_app->GetCore()->SetCurrentTarget(*m_app, ClientId(near), 1);
    EXPECT_EQ(Client().targetChanged, 1);
    Pass();
    EXPECT_EQ(Target(), ClientId(near)) << "the player's choice";
    EXPECT_EQ(Client().frameFlags & CClientAppCore::kFramePlayerChoseTarget, 0);
    Unsee(near);
    Pass(0.6f);
    See(near);
    Pass(0.1f);
    Unsee(near);
    Pass(0.6f);
    EXPECT_EQ(Target(), ClientId(near));
}

TEST_F(ClientTargetsTest, AHostileComingIntoViewPausesOnceNotAgainWhileSeenNorTenSecondsAfter)
{
    CQVSCreature& raider = Creature(8.0f, 0.0f, kRaiderFaction, false);
    Pass();
    EXPECT_FALSE(m_app->IsPlayerPaused()) << "not yet seen";
    EXPECT_EQ(Target(), kInvalidObjectId);

    See(raider);
    Pass();
    EXPECT_TRUE(m_app->IsPlayerPaused());
    EXPECT_EQ(m_app->GetPlayerPauseReason(), CClientAppCore::kEnemySightedReason);
    EXPECT_EQ(Client().pendingTutorial.tutorial, CClientAppCore::kNoTutorial) << "no tutorial box";
    EXPECT_EQ(Target(), ClientId(raider));
    EXPECT_EQ(Client().enemySighted, 1);
    EXPECT_EQ(Client().hostilePresent, 1);
    TakeAndLiftPause();
    EXPECT_EQ(m_reasons, (std::vector<std::int32_t>{CClientAppCore::kEnemySightedReason}));

    EXPECT_EQ(PausesOver(20.0f), 0) << "while it stays in view";
    // Out of view for less than ten seconds, then back.
    Unsee(raider);
    EXPECT_EQ(PausesOver(9.5f), 0);
    See(raider);
    EXPECT_EQ(PausesOver(kPass), 0) << "back within ten seconds";
    Unsee(raider);
    EXPECT_EQ(PausesOver(10.5f), 0);
    EXPECT_EQ(Client().enemySighted, 0);
    See(raider);
    EXPECT_EQ(PausesOver(kPass), 1) << "ten seconds after it was last seen";
}

TEST_F(ClientTargetsTest, ASightingDoesNotPauseUnderTheCombatCameraAServerPauseOrAWaitingPause)
{
    struct Case {
        const char* what;
        std::int32_t combatCamera;
        bool serverPaused;
        float deferral;
        bool option;
        bool pauses;
        bool sighted;
    };
    const Case cases[] = {
        {"nothing holds it", 0, false, 0.0f, true, true, true},
        {"the combat camera is on", 1, false, 0.0f, true, false, true},
        {"the option is off", 0, false, 0.0f, false, false, true},
        {"the server is paused", 0, true, 0.0f, true, false, true},
        {"a deferred pause waits", 0, false, 0.5f, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQVSCreature& raider = Creature(8.0f, 0.0f, kRaiderFaction, true);
        Client().combatCameraOn = c.combatCamera;
        Client().pauseDeferralTimer = c.deferral;
        m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, c.serverPaused);
        Options().gameFlags = c.option ? CQVClientOptions::kAutoPauseEnemySightedBit : 0;
        Pass();
        EXPECT_EQ(m_app->IsPlayerPaused(), c.pauses);
        EXPECT_EQ(Client().enemySighted, 1) << "seen all the same";
        EXPECT_EQ(Target(), ClientId(raider));

        // The next case starts with nothing sighted.
        m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, false);
        if (c.pauses) {
            TakeAndLiftPause();
        }
        Client().combatCameraOn = 0;
        Client().pauseDeferralTimer = 0.0f;
        Client().enemySighted = 0;
        MoveTo(raider, 50.0f, 0.0f);
        Pass();
        ASSERT_EQ(Target(), kInvalidObjectId);
    }
}

TEST_F(ClientTargetsTest, AFoundMineComingIntoViewPausesWithItsOwnReasonAndFlag)
{
    Mine(9.0f, false);
    Pass();
    EXPECT_FALSE(m_app->IsPlayerPaused()) << "a mine the leader has not found";
    CQVSTrigger& mine = Mine(7.0f, true);
    Pass();
    EXPECT_TRUE(m_app->IsPlayerPaused());
    EXPECT_EQ(m_app->GetPlayerPauseReason(), CClientAppCore::kMineSightedReason);
    EXPECT_EQ(Target(), ClientId(mine));
    EXPECT_EQ(Client().mineSighted, 1);
    EXPECT_EQ(Client().enemySighted, 0);
    EXPECT_EQ(Client().pendingTutorial.tutorial, CClientAppCore::kNoTutorial) << "the tutorial is the enemy's";
    TakeAndLiftPause();
    EXPECT_EQ(PausesOver(5.0f), 0);

    // A raider still pauses for itself, and with "Mine Sighted" off a new
    // mine pauses nothing.
    Creature(8.0f, 0.0f, kRaiderFaction, true);
    EXPECT_EQ(PausesOver(kPass), 1);
    EXPECT_EQ(m_reasons, (std::vector<std::int32_t>{CClientAppCore::kMineSightedReason,
                                                    CClientAppCore::kEnemySightedReason}));
    Client().mineSighted = 0;
    Options().gameFlags = CQVClientOptions::kAutoPauseEnemySightedBit;
    EXPECT_EQ(PausesOver(kPass), 0);
    EXPECT_EQ(Client().mineSighted, 1);
}

TEST_F(ClientTargetsTest, UnderTheCombatCameraAHostileTargetOutOfReachIsKeptWhileItLives)
{
    CQVSCreature& raider = Creature(8.0f, 0.0f, kRaiderFaction, true);
    const CQVSCreature& guard = Creature(0.0f, 6.0f, kRaiderFaction, true);
    Pass();
    ASSERT_EQ(Target(), ClientId(raider));
    Client().combatCameraOn = 1;
    // The raider falls back out of reach while the leader still sees it.
    MoveTo(raider, 32.0f, 0.0f);
    Pass();
    EXPECT_EQ(Target(), ClientId(raider));
    EXPECT_FLOAT_EQ(Client().targetKeepTimer, CClientAppCore::kTargetKeepSeconds);
    Pass();
    EXPECT_FLOAT_EQ(Client().targetKeepTimer, CClientAppCore::kTargetKeepSeconds - kPass);
    EXPECT_EQ(Target(), ClientId(raider));
    // Dead, it is let go once the keep timer has run out: the other hostile
    // is chosen.
    raider.hitPoints = 0;
    Pass(1.0f);
    EXPECT_EQ(Target(), ClientId(raider)) << "the timer still runs";
    Pass();
    EXPECT_EQ(Target(), ClientId(guard));
    EXPECT_EQ(Client().targetKeepTimer, 0.0f);
}

TEST_F(ClientTargetsTest, CyclingWalksTheSelectableNearbyObjectsHostileOnesOnlyWithTheFilter)
{
    // By angle from the leader's facing: the dockhand, the unseen one, the
    // raider.
    const CQVSCreature& dockhand = Creature(5.0f, 1.0f, kPartyFaction, true);
    const CQVSCreature& unseen = Creature(0.0f, 7.0f, kPartyFaction, true);
    const CQVSCreature& raider = Creature(6.0f, -1.0f, kRaiderFaction, true);
    Unsee(unseen);
    Pass();
    m_app->SetPlayerPaused(0, 0);
    ASSERT_EQ(Client().nearbyObjects.size(), 3u);
    ASSERT_EQ(Client().nearbyObjects[1].id, ClientId(unseen));

    Client().selectedTarget = kInvalidObjectId;
    CQVCObject* const last = Client().CycleTarget(*m_app, -1, 0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetId(), ClientId(raider)) << "backwards without a target: the last selectable one";
    EXPECT_EQ(Target(), ClientId(raider));
    EXPECT_EQ(Director().GetHudTarget(), ClientId(raider));
    EXPECT_EQ(Copy(*m_leader).GetHeadTarget(), ClientId(raider));
    EXPECT_EQ(Client().CycleTarget(*m_app, 1, 0)->GetId(), ClientId(dockhand)) << "forwards wraps round";
    EXPECT_EQ(Client().CycleTarget(*m_app, 1, 0)->GetId(), ClientId(raider)) << "past the unseen one";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Client().CycleTarget(*m_app, 1, CClientAppCore::kHostileOnlyFilter)->GetId(), ClientId(raider));
    }
    EXPECT_EQ(Client().CycleTarget(*m_app, -1, 0)->GetId(), ClientId(dockhand));

    // Objects gone leave the list; with none left the target goes.
    for (const CQVSCreature* creature : {&dockhand, &unseen, &raider}) {
        delete Client().GetGameObject(ClientId(*creature));
    }
    EXPECT_EQ(Client().CycleTarget(*m_app, 1, 0), nullptr);
    EXPECT_TRUE(Client().nearbyObjects.empty());
    EXPECT_EQ(Target(), kInvalidObjectId);
    EXPECT_EQ(Director().GetHudTarget(), kInvalidObjectId);
}

TEST_F(ClientTargetsTest, TheFramePausesTheServerForASightingAndTheUnloadForgetsIt)
{
    Creature(8.0f, 0.0f, kRaiderFaction, true);
    Client().loadingModule = 0;
    for (int frame = 0; frame < 4 && !m_server->IsPaused(CClientExoApp::kPlayerPauseBit); ++frame) {
        m_app->RunFrame();
    }
    EXPECT_TRUE(m_server->IsPaused(CClientExoApp::kPlayerPauseBit));
    EXPECT_EQ(Director().GetPauseState(), 1);
    ASSERT_EQ(Client().enemySighted, 1);
    m_app->UnloadModule();
    EXPECT_EQ(Client().enemySighted, 0);
    EXPECT_EQ(Client().hostileSightedTimer, -1.0f);
    EXPECT_EQ(Target(), kInvalidObjectId);
    EXPECT_TRUE(Client().nearbyObjects.empty());
}

} // namespace
