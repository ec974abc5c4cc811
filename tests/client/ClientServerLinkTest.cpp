// The client's answers to the server about the party formation: the
// formation restarted from the leader, members' spots written and read by
// client id, formation points by server id, the "Auto Level Up NPCs"
// option, the party's death shown as a fade, a module change letting go of
// the look held and holding the world timer while the next module loads, and
// the feedback lines kept in the in-game director's log.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/CExoSoundSystem.h"

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlaceable.h"
#include "render/scene/Scene.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"
#include "exobase/Quaternion.h"
#include "render/scene/Camera.h"
#include "client/CQVClientOptions.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CServerClientLink.h"

namespace {

// Both are server ids. Calls that go by client id get them through ServerToClientObjectId, and
// mixing up the two kinds finds nothing.
constexpr ObjectId kLeader = 0x10;
constexpr ObjectId kFollower = 0x11;

// The client is constructed but not started, so its core has no options, director or module until
// a test puts one in. Those are mostly locals of the test, while m_client outlives them; a test
// therefore sets the core's pointers back to null before it ends.
class ClientServerLinkTest : public ::testing::Test {
protected:
    CServerClientLink& Link() { return *GetServerClientLink(); }
    CClientAppCore& Core() { return *m_client.GetCore(); }

    CClientExoApp m_client;
};

TEST_F(ClientServerLinkTest, TheFormationAnswersByClientAndServerIds)
{
    // Members are added by client id, the leader first, as the order of adding gives the places in
    // the party.
    Link().SetPartyMember(ServerToClientObjectId(kLeader), 1);
    Link().SetPartyMember(ServerToClientObjectId(kFollower), 1);
    Link().RestartPartyFollowing(Vector{0.0f, 0.0f, 0.0f}, Vector{0.0f, 1.0f, 0.0f});

    Vector point;
    ASSERT_TRUE(Link().GetFormationFollowPoint(kFollower, point));
    // The leader stands at the origin and faces +y, so -1.5 in x and -1.5 in y put the follower to
    // the left and behind. The point is asked for by server id, although the member was added by
    // client id.
    EXPECT_FLOAT_EQ(point.x, -1.5f);
    EXPECT_FLOAT_EQ(point.y, -1.5f);
    EXPECT_FALSE(Link().GetFormationFollowPoint(0x12, point)) << "not in the formation";

    // A spot is stored apart from the formation point worked out above and comes back just as it
    // was written.
    Link().SetFormationSpot(ServerToClientObjectId(kFollower), Vector{3.0f, 4.0f, 0.0f});
    Vector spot;
    ASSERT_TRUE(Link().GetFormationSpot(ServerToClientObjectId(kFollower), spot));
    EXPECT_FLOAT_EQ(spot.x, 3.0f);
    EXPECT_FLOAT_EQ(spot.y, 4.0f);
    EXPECT_FALSE(Link().GetFormationSpot(kFollower, spot)) << "spots go by client id";
}

// The client area of a server area's id links back to it, and a copy to
// its server object; whichever goes first, the other forgets it. A copy
// withdrawn leaves the scene; a server object that goes takes its copy.
TEST_F(ClientServerLinkTest, AreasAndCopiesForgetTheirServerSideAsEitherGoes)
{
    constexpr ObjectId kArea = 7;
    CQVCModule module;
    module.SetArea(std::make_unique<CQVCArea>());
    CQVCArea& area = *module.GetArea();
    area.AssignId(ServerToClientObjectId(kArea));
    // The server area looks for its partner while it is constructed, so the client area must have
    // its id and be in the loaded module by then.
    Core().loadedModule = &module;
    auto server = std::make_unique<CQVSArea>(kArea);
    EXPECT_EQ(server->GetClientArea(), &area);
    EXPECT_EQ(area.GetServerArea(), server.get());
    server.reset();
    EXPECT_EQ(area.GetServerArea(), nullptr) << "the server area went";
    // A new server area under the same id finds the same client area again, so the link can be
    // made more than once in a client area's life.
    server = std::make_unique<CQVSArea>(kArea);
    ASSERT_EQ(server->GetClientArea(), &area);
    // The module owned the client area, so the reference named area must not be used from here on.
    module.SetArea(nullptr);
    Core().loadedModule = nullptr;
    EXPECT_EQ(server->GetClientArea(), nullptr) << "the client area went";

    auto placeable = std::make_unique<CQVSPlaceable>(ObjectId{0x21});
    const ObjectId copyId = ServerToClientObjectId(placeable->GetId());
    // The copy is held by a plain pointer because the test deletes it itself at the end; filing it
    // in the object table does not change that.
    auto* const copy = new CQVCPlaceable();
    copy->SetObjectId(copyId);
    ASSERT_TRUE(copy->AddToObjectTable(*m_client.GetObjectTable()));
    const std::unique_ptr<Scene> scene(Scene::New("zt_link"));
    copy->AttachToScene(scene.get());
    EXPECT_EQ(placeable->GetClientObject(), copy);
    EXPECT_EQ(copy->GetServerObject(), placeable.get());
    // Withdrawing takes the copy out of the scene but leaves it in the object table, where the
    // lookup below still finds it.
    Link().WithdrawClientObject(copyId);
    EXPECT_EQ(copy->GetScene(), nullptr);
    // Destroying the server object clears the copy's link to it, and the copy itself lives on
    // under its id.
    placeable.reset();
    EXPECT_EQ(m_client.GetGameObject(copyId), copy) << "the copy waits for the server's delete record";
    EXPECT_EQ(copy->GetServerObject(), nullptr);
    delete copy;
}

TEST_F(ClientServerLinkTest, AutoLevelUpAndAutoSaveFollowTheirOptions)
{
    // Without options both questions are answered with no. Once options exist their starting
    // values differ: levelling up is off and the autosave is on.
    EXPECT_FALSE(Link().IsAutoLevelUpOn()) << "no options before start-up";
    EXPECT_FALSE(Link().IsAutoSaveOptionOn());
    Core().options = std::make_unique<CQVClientOptions>();
    EXPECT_FALSE(Link().IsAutoLevelUpOn());
    Core().options->SetAutoLevelUpNPCs(true);
    // A second option is switched on so that clearing the first one below can be seen to leave it
    // alone.
    Core().options->SetAutoRun(true);
    EXPECT_TRUE(Link().IsAutoLevelUpOn());
    Core().options->SetAutoLevelUpNPCs(false);
    EXPECT_FALSE(Link().IsAutoLevelUpOn());
    EXPECT_TRUE(Core().options->IsAutoRunOn()) << "a bit of its own";
    EXPECT_TRUE(Link().IsAutoSaveOptionOn()) << "the game option a module's autosave on entry asks, on at first";
    // The complement is computed as an int, so it is cast back to the width of the flags; the
    // result clears the autosave bit and keeps the others.
    Core().options->gameplayFlags &= static_cast<std::uint8_t>(~CQVClientOptions::kAutoSaveBit);
    EXPECT_FALSE(Link().IsAutoSaveOptionOn());
}

TEST_F(ClientServerLinkTest, ThePartysDeathFadesToBlackAfterTwelveSeconds)
{
    // With no director there is nothing to fade, yet the sequence counts as started. EndPartyDeath
    // has to close it, or the start below would be taken for a repeat and bring no fade.
    Link().StartPartyDeath();
    // The party is up again; the next death starts its sequence anew.
    Link().EndPartyDeath();
    CQVGuiInGameDirector director;
    Core().inGameGuiDirector = &director;
    Link().StartPartyDeath();
    // The second start finds the sequence running and adds no fade, so the count stays at 1.
    Link().StartPartyDeath();
    EXPECT_EQ(director.GetFadesStarted(), 1);
    // Type 0 is the fade out to the colour; the fade in at the end of a save has type 1.
    EXPECT_EQ(director.GetFade().type, 0);
    EXPECT_FLOAT_EQ(director.GetFade().delay, 12.0f);
    EXPECT_FLOAT_EQ(director.GetFade().duration, 1.0f);
    EXPECT_FLOAT_EQ(director.GetFade().colour.x + director.GetFade().colour.y + director.GetFade().colour.z, 0.0f);
    Core().inGameGuiDirector = nullptr;
}

TEST_F(ClientServerLinkTest, AConversationReachesThePanelOfTheInGameDirector)
{
    ConversationEntryView entry;
    entry.text = CExoText("Mind the gangway.");
    // There is no director yet, so this entry is lost and not kept for later: of the two calls,
    // the count below shows one.
    Link().ShowConversationEntry(entry);
    CQVGuiInGameDirector director;
    Core().inGameGuiDirector = &director;
    // The argument is a direction and not an amount: 1 adds a hold and 0 takes one away. A new
    // director starts with one hold, so this brings the count to 0 and the link's call below to 1.
    director.AdjustBusyCount(0);
    Link().ShowConversationEntry(entry);
    ConversationReplyListView replies;
    replies.replies.resize(2);
    replies.activeCount = 2;
    Link().ShowConversationReplies(replies);
    Link().SetConversationComputerMode(1, 4);
    Link().SetConversationCutValues(1, 1);
    Link().AdjustConversationBusyCount(1);
    director.AddUnique(CExoText("tw_crowd"));
    director.SetFadePending(true);

    EXPECT_EQ(director.GetConversationEntriesShown(), 1);
    EXPECT_EQ(director.GetConversationEntry().text, CExoText("Mind the gangway."));
    EXPECT_EQ(director.GetConversationReplies().replies.size(), 2u);
    EXPECT_EQ(director.GetComputerMode(), 1);
    EXPECT_EQ(director.GetComputerType(), 4);
    EXPECT_TRUE(Link().IsAnimatedCutscene());
    EXPECT_EQ(director.GetBusyCount(), 1);
    EXPECT_TRUE(Link().IsConversationDirectorTag(CExoText("tw_crowd")));
    EXPECT_FALSE(Link().IsConversationDirectorTag(CExoText("tw_other")));
    // Asking also clears the flag, so the fade is handed out once and the second call gets false.
    EXPECT_TRUE(Link().TakePendingFade());
    EXPECT_FALSE(Link().TakePendingFade());
    ConversationStuntsView stunts;
    stunts.models = {CResName("st_bow")};
    EXPECT_TRUE(Link().AcceptConversationStunts(stunts));
    Link().SetCutsceneFlag(1);
    EXPECT_EQ(Core().cutscene, 1);

    Link().SetPartyMember(ServerToClientObjectId(kLeader), 1);
    Link().SetPartyMember(ServerToClientObjectId(kFollower), 1);
    // The index counts from the leader at 0, so 1 is the follower, answered by server id although
    // it was added by client id. Index 2 is past the two members and gives the invalid id.
    EXPECT_EQ(Link().GetConversationPartyMember(1), kFollower);
    EXPECT_EQ(Link().GetConversationPartyMember(2), kInvalidObjectId);

    // A queued conversation's names are listed once each, with its flag.
    for (const char* name : {"Sentry", "Pilot", "Sentry"}) {
        Link().AddConversationName(CExoText(name));
    }
    Link().SetConversationFlag(2);
    // The names keep the order in which they first came, and the second "Sentry" is dropped.
    EXPECT_EQ(director.GetConversationNames(), (std::vector<CExoText>{CExoText("Sentry"), CExoText("Pilot")}));
    EXPECT_EQ(director.GetConversationFlag(), 2);
    Core().inGameGuiDirector = nullptr;
}

TEST_F(ClientServerLinkTest, AModuleChangeLetsGoOfTheLookHeldAndHoldsTheWorldTimerUntilTheNextModuleLoads)
{
    Core().lookHeld = 1;
    // The reset freezes the world timer, and it stays at a step of 0 until ResumeAfterModuleLoad,
    // so the two calls have to come as a pair.
    Link().ResetForModuleChange();
    EXPECT_EQ(Core().lookHeld, 0);
    EXPECT_TRUE(Core().worldTimer.IsFrozen());
    EXPECT_EQ(Core().worldTimer.StepMicroseconds(), 0);
    Link().ResumeAfterModuleLoad();
    EXPECT_FALSE(Core().worldTimer.IsFrozen());
}

TEST_F(ClientServerLinkTest, AModuleChangeStopsTheGameAndEndsTheConversationOnScreen)
{
    CQVGuiInGameDirector director;
    Core().inGameGuiDirector = &director;
    // Owner, pending flag, running flag and hint time all start away from their reset values, so
    // that each reset can be seen.
    director.SetConversationOwner(0x42);
    director.SetConversationPending(true);
    Core().gameRunning = true;
    Core().loadScreen.hintElapsed = 4000;
    Link().QueueMovie(CExoText("tst_crossing"));
    Link().PrepareModuleChange(CExoText("tst_ferry"));
    EXPECT_TRUE(Link().GetQueuedMovies().empty()) << "the queued movies are played";
    EXPECT_FALSE(m_client.IsGameRunning());
    EXPECT_FALSE(director.IsConversationPending());
    EXPECT_EQ(director.GetConversationOwner(), kInvalidObjectId);
    EXPECT_EQ(Core().loadScreen.hintElapsed, 0u) << "the next hint's clock starts again";
    // The first change ended the conversation and took the director's one hold, leaving 0. This
    // call makes it 1 again, and the second change, with no conversation left, must not lower it.
    director.AdjustBusyCount(1);
    Link().PrepareModuleChange(CExoText("tst_ferry"));
    EXPECT_EQ(director.GetBusyCount(), 1) << "no conversation to end, no hold given back";
    Core().inGameGuiDirector = nullptr;
}

// The end of a save gives the player the game back: the fade in, unless a
// conversation will fade in itself or the director blocks it (when asked to
// heed it); the game running, the director's hold lowered and the area's
// sounds on again in every case.
TEST_F(ClientServerLinkTest, TheEndOfASaveGivesThePlayerTheGameBack)
{
    struct Case {
        const char* what;
        bool pending;
        bool blocking;
        bool consult;
        int fades;
        bool deferred;
    };
    const Case cases[] = {
        {"plain", false, false, true, 1, false},
        {"conversation pending", true, false, true, 0, true},
        {"director blocks", false, true, true, 0, false},
        {"blocking not heeded", false, true, false, 1, false},
    };
    CExoSoundSystem sound;
    SetSoundSystem(&sound);
    CQVCModule module;
    module.SetArea(std::make_unique<CQVCArea>());
    CQVCArea& area = *module.GetArea();
    Core().loadedModule = &module;
    for (const Case& c : cases) {
        // The director's start-up hold stands for the save's.
        CQVGuiInGameDirector director;
        Core().inGameGuiDirector = &director;
        Core().gameRunning = false;
        // The conversation brings a hold of its own, so the count is 2 when control comes back.
        // One is released and 1 remains, where the other rows go from 1 to 0.
        if (c.pending) {
            director.SetConversationPending(true);
            director.AdjustBusyCount(1);
        }
        director.SetBlocking(c.blocking);
        // Started and then stopped, the ambient sound is known to the area but off, so finding it
        // on afterwards is the work of GiveControlBack.
        area.GetAmbientSound().Start();
        area.GetAmbientSound().Stop(false);
        sound.SetSoundMode(3);

        Link().GiveControlBack(c.consult);
        EXPECT_EQ(director.GetFadesStarted(), c.fades) << c.what;
        if (c.fades == 1) {
            EXPECT_EQ(director.GetFade().type, 1) << c.what;
            EXPECT_FLOAT_EQ(director.GetFade().delay, 0.5f) << c.what;
            EXPECT_FLOAT_EQ(director.GetFade().duration, 1.0f) << c.what;
            EXPECT_FLOAT_EQ(director.GetFade().colour.Magnitude(), 0.0f) << c.what;
        }
        // With a conversation pending no fade starts here; the director is marked instead, and the
        // conversation can collect that mark later.
        EXPECT_EQ(director.IsFadePending(), c.deferred) << c.what;
        EXPECT_TRUE(m_client.IsGameRunning()) << c.what;
        EXPECT_EQ(director.GetBusyCount(), c.pending ? 1 : 0) << c.what;
        EXPECT_EQ(sound.GetMode(), 0) << c.what;
        EXPECT_TRUE(area.GetAmbientSound().IsAmbientOn()) << c.what;
    }
    // Without a director the game still runs again.
    Core().inGameGuiDirector = nullptr;
    Core().gameRunning = false;
    Link().GiveControlBack(true);
    EXPECT_TRUE(m_client.IsGameRunning());
    Core().loadedModule = nullptr;
    // The sound system is a local of this test, so the global pointer is cleared before it goes.
    SetSoundSystem(nullptr);
}

TEST(ClientModuleCamera, TheStickCameraTurnsToItsTargetAndLooksAtIt)
{
    CQVCModule module;
    module.CreateCamera();
    Camera& camera = *module.GetCamera();
    camera.SetPosition(1.0f, 1.0f, 2.0f);
    module.AimCamera(Vector{4.0f, 5.0f, 0.0f});
    const CQVCameraOnAStick& stick = *module.GetStickCamera();
    // From (1, 1) to (4, 5) is 3 in x and 4 in y, a length of 5, so the facing is 3/5 = 0.6 and
    // 4/5 = 0.8. The difference in height has no part in it.
    EXPECT_NEAR(stick.GetFacing().x, 0.6f, 1e-5f);
    EXPECT_NEAR(stick.GetFacing().y, 0.8f, 1e-5f);
    // The camera looks along its own -z at the target point.
    const Vector looking = RotateVector(camera.GetOrientation(), Vector{0.0f, 0.0f, -1.0f});
    // The direction is taken to the stick's own target point and not to the point passed to
    // AimCamera.
    const Vector toward = (stick.GetTargetPoint() - camera.GetPosition()).Normalized();
    EXPECT_NEAR(looking.x, toward.x, 1e-4f);
    EXPECT_NEAR(looking.y, toward.y, 1e-4f);
    EXPECT_NEAR(looking.z, toward.z, 1e-4f);
    EXPECT_NEAR((stick.GetTargetPoint() - camera.GetPosition()).Magnitude(), stick.GetDistance(), 1e-4f);
}

TEST_F(ClientServerLinkTest, AScriptsTextOverAnObjectShowsOverItsClientCopy)
{
    auto* const copy = new CQVCPlaceable();
    copy->SetObjectId(0x80000031u);
    ASSERT_TRUE(copy->AddToObjectTable(*m_client.GetObjectTable()));
    Link().SetOverheadText(0x80000031u, CExoText("Sealed"));
    // No object has this id, so the text goes nowhere; the copy must still show its own.
    Link().SetOverheadText(0x80000032u, CExoText("nobody"));
    EXPECT_STREQ(copy->GetOverheadText().GetChars(), "Sealed");
    EXPECT_EQ(copy->GetOverheadTextMs(), CQVCObject::kOverheadTextMs);
    delete copy;
}

TEST_F(ClientServerLinkTest, FeedbackLinesFillTheDirectorsLogOfTheLastSixtyFour)
{
    Link().AddFeedbackMessage(CExoText("lost"), 128, 0);
    EXPECT_TRUE(Link().GetFeedbackLog().empty()) << "no director yet";
    CQVGuiInGameDirector director;
    Core().inGameGuiDirector = &director;
    Link().AddFeedbackMessage(CExoText(), 128, 1);
    EXPECT_TRUE(Link().GetFeedbackLog().empty()) << "an empty line is not kept";
    for (int line = 0; line < 65; ++line) {
        Link().AddFeedbackMessage(CExoText(std::to_string(line).c_str()), 128 + line, line % 2);
    }
    const auto log = Link().GetFeedbackLog();
    ASSERT_EQ(log.size(), CQVGuiInGameDirector::kFeedbackLogSize);
    EXPECT_STREQ(log.front().text.GetChars(), "1") << "the oldest line dropped";
    EXPECT_EQ(log.front().type, 129u);
    EXPECT_EQ(log.front().color, 1);
    EXPECT_STREQ(log.back().text.GetChars(), "64");
    Core().inGameGuiDirector = nullptr;
}

TEST_F(ClientServerLinkTest, WhatThePartyTableKeepsOfTheDirectorGoesBackIntoTheNextGamesDirector)
{
    CQVGuiInGameDirector saved;
    Core().inGameGuiDirector = &saved;
    EXPECT_FALSE(Link().IsBlocking());
    saved.SetBlocking(true);
    EXPECT_TRUE(Link().IsBlocking()) << "the director's blocking flag answers";
    for (int line = 0; line < 3; ++line) {
        saved.AddFeedbackMessage(CExoText(("feedback " + std::to_string(line)).c_str()), 7, 1);
        saved.AddConversationLogEntry(CExoText(("line " + std::to_string(line)).c_str()), CExoText("Keeper"));
    }
    // A result of 1 means the window was shown now; once it is marked as shown, the same call
    // gives 0.
    ASSERT_EQ(saved.ShowTutorial(9, kInvalidObjectId, kInvalidObjectId, 0), 1);
    saved.SetCurrentMenuPage(5);
    const auto feedback = Link().GetFeedbackLog();
    const auto conversation = Link().GetConversationLog();
    const auto tutorials = Link().GetTutorialWindowsShown();
    const std::int32_t page = Link().GetLastGuiPanel();

    // The party table's reader hands them back in the order they were
    // written, a line at a time.
    CQVGuiInGameDirector restored;
    // From here the link writes to the second director. What was read from the first is held in
    // the locals above, so anything found in this one came through the link.
    Core().inGameGuiDirector = &restored;
    Link().SetTutorialWindowsShown(tutorials);
    Link().SetLastGuiPanel(page);
    // The lines are added again from the oldest on, since the log appends at the end and would
    // otherwise come out reversed.
    for (const auto& line : feedback)
        Link().AddFeedbackMessage(line.text, line.type, line.color);
    for (const auto& line : conversation)
        Link().AddConversationLogLine(line.line, line.speaker);
    EXPECT_TRUE(restored.IsTutorialShown(9));
    EXPECT_FALSE(restored.IsTutorialShown(8));
    EXPECT_EQ(restored.ShowTutorial(9, kInvalidObjectId, kInvalidObjectId, 0), 0) << "once a game";
    EXPECT_EQ(restored.GetCurrentMenuPage(), 5);
    ASSERT_EQ(restored.GetFeedbackLog().size(), 3u);
    EXPECT_STREQ(restored.GetFeedbackLog()[2].text.GetChars(), "feedback 2");
    ASSERT_EQ(restored.GetConversationLog().size(), 3u);
    EXPECT_STREQ(restored.GetConversationLog()[0].text.GetChars(), "line 0");
    EXPECT_STREQ(restored.GetConversationLog()[0].speaker.GetChars(), "Keeper");

    // A longer log than the director holds keeps its last 64 lines, and a
    // page the menu does not have opens the first.
    for (int line = 0; line < 70; ++line)
        Link().AddConversationLogLine(CExoText(std::to_string(line).c_str()), CExoText("Keeper"));
    ASSERT_EQ(restored.GetConversationLog().size(), CQVGuiInGameDirector::kConversationLogSize);
    EXPECT_STREQ(restored.GetConversationLog().front().text.GetChars(), "6");
    EXPECT_STREQ(restored.GetConversationLog().back().text.GetChars(), "69");
    Link().AddConversationLogLine(CExoText(), CExoText("Keeper"));
    EXPECT_STREQ(restored.GetConversationLog().back().text.GetChars(), "69") << "an empty line is not kept";
    for (const std::int32_t bad : {8, -1, 1000}) {
        Link().SetLastGuiPanel(bad);
        EXPECT_EQ(restored.GetCurrentMenuPage(), 0) << bad;
        // The page is moved off 0 again, so that the next bad value has to bring it back and
        // cannot pass on what the last one left.
        restored.SetCurrentMenuPage(3);
    }
    Core().inGameGuiDirector = nullptr;
}

} // namespace
