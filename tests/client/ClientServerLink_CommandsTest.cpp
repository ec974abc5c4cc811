// What the engine commands ask of the client through the link the client
// application installs: its full-screen effect, the last card game, the
// return to the main menu with the closing sequence, the in-game GUI
// director's fades, cheat flag and leader to restore, the pitch of a sound
// object's copy, and the presentation commands' menu page, status summary,
// interaction delay, deferred fade and movie queue.
#include <gtest/gtest.h>

#include <memory>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCSoundObject.h"
#include "client/CQVClientOptions.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CServerClientLink.h"
#include "server/world/CQVSSoundObject.h"
#include "support/ServerFixture.h"

namespace {

// Drives the server-to-client link from the server's side and checks what each call leaves in the
// client core or in an in-game GUI director. The fixture brings up the server base first and the
// client second, then takes them down in reverse, so the client never outlives the server it is
// linked to. Tests reach the state through Link() and Core(), which look their object up on every
// call. A director is a local of its test, lent to the core as a plain pointer, and has to be
// withdrawn before the test returns.
class ClientServerLinkCommandsTest : public Zel::Test::ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        m_client = std::make_unique<CClientExoApp>();
    }

    void TearDown() override
    {
        m_client.reset();
        ServerFixture::TearDown();
    }

    CServerClientLink& Link() { return *GetServerClientLink(); }
    CClientAppCore& Core() { return *m_client->GetCore(); }

    std::unique_ptr<CClientExoApp> m_client;
};

TEST_F(ClientServerLinkCommandsTest, TheScreenEffectCardGameAndMenuReturnReachTheClient)
{
    // Without an effects table a row only clears the effect in force.
    Core().screenEffect = 4;
    Link().SetScreenEffect(2);
    EXPECT_EQ(Core().screenEffect, CClientAppCore::kNoScreenEffect);
    Core().screenEffect = 4;
    Link().ClearScreenEffect();
    EXPECT_EQ(Core().screenEffect, CClientAppCore::kNoScreenEffect);
    // One pattern is enough to make index 0 a valid request.
    Core().rumblePatterns.resize(1);
    Link().StartRumble(0);
    EXPECT_EQ(Core().activeRumbles.size(), 1u);

    Core().cardGameWon = 1;
    Core().cardGameWager = 300;
    // Both start at 0, so the 1 and 300 checked below can only have been written by the link
    // through its reference parameters.
    std::int32_t won = 0;
    std::int32_t wager = 0;
    Link().GetCardGameResult(won, wager);
    EXPECT_EQ(won, 1);
    EXPECT_EQ(wager, 300);

    Link().RequestReturnToMainMenu(1, 0, 0.0f);
    EXPECT_EQ(Core().mainMenuReturn.pending, 1);
    EXPECT_EQ(Core().closingSequenceRunning, 0) << "no closing sequence to wait for";
    // Asked while the first return is still pending: the later call's closing flag and delay are
    // the ones kept.
    Link().RequestReturnToMainMenu(1, 1, 5.0f);
    EXPECT_EQ(Core().mainMenuReturn.showClosing, 1);
    EXPECT_FLOAT_EQ(Core().mainMenuReturn.delay, 5.0f);
    EXPECT_EQ(Core().closingSequenceRunning, 1);
    EXPECT_EQ(Core().closingSequenceHold, 1);
}

TEST_F(ClientServerLinkCommandsTest, TheDirectorsFlagsAnswerOnlyWhileItIsUp)
{
    EXPECT_FALSE(Link().HasInGameGuiDirector());
    EXPECT_EQ(Link().GetConsoleCheatFlag(), 0);
    EXPECT_FALSE(Link().IsFadeDeferred());
    // With no director these two calls have nothing to act on and must simply return.
    Link().CancelLeaderRestore();
    Link().StartFade(0, Vector{}, 0.0f, 0.0f);

    CQVGuiInGameDirector director;
    Core().inGameGuiDirector = &director;
    director.SetConsoleCheatFlag(1);
    director.SetFadePending(true);
    director.SetLeaderToRestore(0x80000010);
    EXPECT_TRUE(Link().HasInGameGuiDirector());
    EXPECT_EQ(Link().GetConsoleCheatFlag(), 1);
    EXPECT_TRUE(Link().IsFadeDeferred());
    Link().CancelLeaderRestore();
    EXPECT_EQ(director.GetLeaderToRestore(), kInvalidObjectId);
    Link().StartFade(0, Vector{}, 0.0f, 0.0f);
    // The count is 1, not 2, because the fade asked for before the director existed was dropped,
    // not saved up.
    EXPECT_EQ(director.GetFadesStarted(), 1);
    EXPECT_FLOAT_EQ(director.GetFade().duration, 0.0f);
    // The director dies at the end of this scope, but the client lives until TearDown, so the
    // pointer must go first.
    Core().inGameGuiDirector = nullptr;
}

TEST_F(ClientServerLinkCommandsTest, TheSoundObjectsCopyTakesPitchesItsSourceCanPlay)
{
    CQVSSoundObject sound;
    auto* const copy = new CQVCSoundObject();
    ObjectId id = sound.GetId();
    ASSERT_EQ(m_client->GetObjectTable()->AddObjectWithId(id, copy), CGameObjectTable::kResultOk);
    // The rows build on each other. 1.5 is taken; 2.5 and 0.25 are refused, so the copy stays at
    // 1.5; 0.5 is taken again. Reordering them changes the expected values.
    for (const auto& [pitch, played] : {std::pair{1.5f, 1.5f}, {2.5f, 1.5f}, {0.25f, 1.5f}, {0.5f, 0.5f}}) {
        sound.SetPitch(pitch);
        // The server's object keeps the pitch it was given, even one its copy refuses.
        EXPECT_FLOAT_EQ(sound.pitch, pitch);
        EXPECT_FLOAT_EQ(copy->GetPitch(), played) << pitch;
    }
}

TEST_F(ClientServerLinkCommandsTest, TheDirectorStagesWhatThePresentationCommandsAsk)
{
    EXPECT_EQ(Link().GetOpenInGameMenuPage(), 0);
    EXPECT_EQ(Link().ShowCharacterPanel(), 0) << "no director";
    CQVGuiInGameDirector director;
    Core().inGameGuiDirector = &director;
    // The interaction delay further down is measured on this clock, so the director needs it
    // beforehand.
    director.SetTimerClock(&Core().worldTimer);

    // The open menu's page plus 1; 0 while it is closed.
    director.SetCurrentMenuPage(CQVGuiInGameDirector::kJournalPage);
    // A page is already set, yet the answer is 0: the open flag decides, not the page.
    EXPECT_EQ(Link().GetOpenInGameMenuPage(), 0);
    director.SetInGameMenuOpen(true);
    EXPECT_EQ(Link().GetOpenInGameMenuPage(), CQVGuiInGameDirector::kJournalPage + 1);
    EXPECT_EQ(Link().ShowCharacterPanel(), 0) << "the in-game panels are not made";

    // Two status-summary events dropped, the third counted.
    CQVStatusSummary summary;
    director.SetStatusSummaryRecord(&summary);
    Link().SetStatusSummarySuppressCount(2);
    for (int event = 0; event < 3; ++event) {
        director.AddStatusSummaryEvent(1, 10);
    }
    // Events 0 and 1 use up the count of 2, and event 2 adds its 10; without suppression the sum
    // would be 30.
    EXPECT_EQ(summary.credits, 10);
    director.SetStatusSummaryRecord(nullptr);

    // The interaction delay runs on the world clock; a module's release
    // forgets it.
    CQVWorldClock& clock = Core().worldTimer;
    clock.StartAtCalendarDate(1340, 6, 2, 10, 0, 0, 0, 0);
    EXPECT_FALSE(director.IsPlayerInteractionDelayed());
    Link().DelayPlayerInteraction(2000);
    EXPECT_TRUE(director.IsPlayerInteractionDelayed());
    // The delay began at 10:00:00.000 and lasts 2000 ms. At 10:00:01.500 it still holds; at
    // exactly 10:00:02.000 it is over.
    clock.StartAtCalendarDate(1340, 6, 2, 10, 0, 1, 500, 0);
    EXPECT_TRUE(director.IsPlayerInteractionDelayed());
    clock.StartAtCalendarDate(1340, 6, 2, 10, 0, 2, 0, 0);
    EXPECT_FALSE(director.IsPlayerInteractionDelayed());
    Link().DelayPlayerInteraction(2000);
    director.ReleaseModule();
    // This is the day before, when a remembered end at 10:00:04 on the 2nd would still lie ahead.
    clock.StartAtCalendarDate(1340, 6, 1, 0, 0, 0, 0, 0);
    EXPECT_FALSE(director.IsPlayerInteractionDelayed()) << "a clock that went back holds nothing";

    Link().DeferConversationFade();
    // The same flag answers IsFadeDeferred() on the link.
    EXPECT_TRUE(director.IsFadePending());
    Core().inGameGuiDirector = nullptr;
}

TEST_F(ClientServerLinkCommandsTest, TheTutorialOptionAndTheEndingMovieAreTheClients)
{
    Core().options = std::make_unique<CQVClientOptions>();
    Link().SetTutorialPopupsEnabled(true);
    EXPECT_TRUE(Core().options->IsGameFlagOn(CQVClientOptions::kTutorialPopupsBit));
    Link().SetTutorialPopupsEnabled(false);
    EXPECT_FALSE(Core().options->IsGameFlagOn(CQVClientOptions::kTutorialPopupsBit));

    // The ending movie is known by its file's name in any folder and case.
    Core().startupMovies.Add(CExoText("/data/movies/harbour.bik"));
    Link().PlayScriptMovieQueue(1);
    EXPECT_EQ(Core().endMovieMusic, 0);
    EXPECT_EQ(Core().startupMovies.GetCount(), 0) << "the queue is emptied";
    // The last call emptied the queue, so this movie stands alone in it.
    Core().startupMovies.Add(CExoText("/data/live1/movies/55.BIK"));
    Link().PlayScriptMovieQueue(1);
    EXPECT_EQ(Core().endMovieMusic, 1) << "the ending is under way";
    Core().endMovieMusic = 0;
    Core().inputLockReasons = 0;
}

} // namespace
