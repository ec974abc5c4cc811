// The client's pause requests: the player's own pause and the game's pause
// asked for, the notification the next frame performs on the server and the
// in-game director, the pause that waits out the short delay, the reason
// that pauses at most once in two seconds, the conversation that holds the
// pause back, the area that is never paused, and the module unload.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCModule.h"
#include "exobase/ExoInputFixture.h"
#include "gui/CQVGuiInGameDirector.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"

namespace Zel::Test {
namespace {

// Frames of an eighth of a second, which count the timers down exactly.
constexpr std::uint32_t kFrameMilliseconds = 125;
// At 125 ms a frame, eight frames make one second, so seconds times this constant gives a frame
// count: 6 seconds are 48 frames. It has to change together with the frame length, or the waits
// counted below come out wrong.
constexpr std::int32_t kFramesPerSecond = 8;
constexpr std::int32_t kReasonPanel = 4;
// The one reason in these tests whose second pause is refused when it comes too soon after the
// first.
constexpr std::int32_t kReasonRateLimited = 9;
constexpr std::int32_t kReasonEnemy = 1;

// Client and server run in one process, so a pause asked of the client can be followed to the
// server within the same test. A request changes the client's state at once, and the server
// follows when a frame runs, so the tests check both sides of each Frame() call. The time moves by
// m_clock alone, which makes the timers exact.
class ClientPauseTest : public ExoInputFixture {
protected:
    void SetUp() override
    {
        ExoInputFixture::SetUp();
        // The input object is handed over here, so from now on it is reached through GetExoInput()
        // and m_input must not be used.
        SetExoInput(std::move(m_input));
        // The sound system has to be installed before the client runs, since a pause pushes a
        // sound mode on it and the tests read that mode back.
        m_sound = std::make_unique<CExoSoundSystem>(nullptr, m_clock);
        SetSoundSystem(m_sound.get());
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_client = std::make_unique<CClientExoApp>();
        // Director() dereferences the director without a check, so it must exist before a test
        // asks for its pause state.
        Core().StartInGameGuiDirector();
        // The frame that starts the timers.
        Frame();
    }

    // The order is the reverse of SetUp: the client goes while the server, the sound system and
    // the input are still there.
    void TearDown() override
    {
        m_client.reset();
        m_server->TearDown();
        m_server.reset();
        // The global pointer is cleared before the object it points to is destroyed, so it does
        // not dangle in between.
        SetSoundSystem(nullptr);
        m_sound.reset();
        SetExoInput(nullptr);
        ExoInputFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client->GetCore(); }
    CQVGuiInGameDirector& Director() { return *m_client->GetInGameGuiDirector(); }
    // Asks for the player's pause bit alone; a server paused through another bit would count as
    // running here.
    bool ServerPaused() const { return m_server->IsPaused(CClientExoApp::kPlayerPauseBit); }
    bool InputHeld() const { return GetExoInput()->IsPauseHeld(); }
    std::int32_t SoundMode() const { return m_sound->GetMode(); }

    void Frame()
    {
        // The clock moves before the frame runs, so the frame itself sees the 125 ms as elapsed.
        m_clock.milliseconds += kFrameMilliseconds;
        m_client->RunFrame();
    }

    // Frames until the server pauses, at most the limit; the limit + 1 when
    // it does not.
    std::int32_t FramesUntilPaused(std::int32_t limit)
    {
        // The check follows the frame, so a result of 1 means the very next frame paused the
        // server. With a limit of 48, a server that keeps running gives 49, which cannot be
        // mistaken for a real count.
        for (std::int32_t frame = 1; frame <= limit; ++frame) {
            Frame();
            if (ServerPaused()) {
                return frame;
            }
        }
        return limit + 1;
    }

    // A conversation of the state (0 none, 1 waiting for its first line, 2
    // its lines shown).
    void SetConversationState(std::int32_t state)
    {
        // Ending whatever is left first makes the result independent of the state before, so the
        // states can be set in any order. State 2 is reached by way of state 1: the conversation
        // is made pending and then shows a line.
        Director().EndConversation();
        if (state >= 1) {
            Director().SetConversationPending(true);
        }
        if (state == 2) {
            Director().ShowConversationLine(ConversationEntryView{});
        }
        // A failed ASSERT leaves this helper but not the test that called it, which would go on
        // with the wrong state.
        ASSERT_EQ(Director().GetConversationState(), state);
    }

    std::unique_ptr<CExoSoundSystem> m_sound;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CClientExoApp> m_client;
};

TEST_F(ClientPauseTest, APauseArmsTheNotificationOnceAndTheNextFramePausesTheServerOnce)
{
    // The request takes effect on the client right away: reason, input hold, sound mode and flag
    // are all set before a frame has run. Only the server and the director wait for the frame.
    m_client->SetPlayerPaused(1, kReasonPanel);
    EXPECT_TRUE(m_client->IsPlayerPaused());
    EXPECT_TRUE(Core().IsPauseNotificationPending());
    EXPECT_EQ(Core().desiredPauseState, 1);
    EXPECT_EQ(m_client->GetPlayerPauseReason(), kReasonPanel);
    EXPECT_TRUE(InputHeld());
    EXPECT_EQ(SoundMode(), 2);
    EXPECT_EQ(Core().pausedByPlayer, 1);
    EXPECT_FALSE(ServerPaused()) << "the frame pauses the server";
    // Asked again, the pause is on already: nothing more is pushed.
    m_client->SetPlayerPaused(1, kReasonEnemy);
    // The second request gave another reason, so the first one still standing shows that the
    // request was dropped whole. Had it pushed a second sound mode, the single pop at the resume
    // below would not bring the mode back to 0.
    EXPECT_EQ(m_client->GetPlayerPauseReason(), kReasonPanel);

    Frame();
    EXPECT_TRUE(ServerPaused());
    EXPECT_FALSE(Core().IsPauseNotificationPending());
    EXPECT_EQ(Director().GetPauseState(), 1);
    EXPECT_EQ(Director().GetPauseReason(), kReasonPanel);
    // A further frame with nothing pending must leave the server alone; a notification performed
    // twice would show here.
    Frame();
    EXPECT_TRUE(ServerPaused()) << "toggled once";

    // Lifted, the hold, the sound mode and the flag go; the frame resumes.
    m_client->SetPlayerPaused(0, 0);
    EXPECT_FALSE(m_client->IsPlayerPaused());
    EXPECT_TRUE(Core().IsPauseNotificationPending());
    EXPECT_EQ(Core().desiredPauseState, 0);
    EXPECT_FALSE(InputHeld());
    EXPECT_EQ(SoundMode(), 0) << "the one mode pushed is popped";
    EXPECT_EQ(Core().pausedByPlayer, 0);
    Frame();
    EXPECT_FALSE(ServerPaused());
    EXPECT_EQ(Director().GetPauseState(), 0);
    EXPECT_EQ(Director().GetPauseReason(), 0);
}

// The server's pause reaches the client's clocks: the world stands still
// under it while the interface's frame timer runs on, and the objects the
// pause exempts run on that timer; the resume starts the world again.
TEST_F(ClientPauseTest, TheServersPauseFreezesTheClientsWorldButNotWhatItExempts)
{
    // No object is made under this id: the choice of timer goes by the id alone.
    constexpr ObjectId kExempt = 0x80000010;
    CQVWorldClock* const world = m_client->GetWorldTimer();
    m_client->SetPlayerPaused(1, kReasonPanel);
    Frame();
    ASSERT_TRUE(ServerPaused());
    EXPECT_EQ(m_client->GetPauseBits(CClientExoApp::kPlayerPauseBit), CClientExoApp::kPlayerPauseBit);
    EXPECT_EQ(m_client->GetTimeFreezeMode(), CClientAppCore::kFreezeBit2);
    // The frame before carried the pause to the server. This one runs wholly under it, so the
    // world's step is 0 while the frame timer still steps 125 * 1000 = 125000 microseconds.
    Frame();
    EXPECT_EQ(world->StepMicroseconds(), 0);
    EXPECT_EQ(m_client->GetFrameTimer()->StepMicroseconds(), kFrameMilliseconds * 1000);

    m_client->SetPlayerPaused(0, 0);
    Frame();
    ASSERT_FALSE(ServerPaused());
    EXPECT_FALSE(m_client->IsTimeFreezeMode());
    // As above, the step is measured on the frame after the change, when the world timer runs a
    // whole frame again.
    Frame();
    EXPECT_EQ(world->StepMicroseconds(), kFrameMilliseconds * 1000);

    // The effects' pause names the objects that keep running.
    const std::vector<ObjectId> exempt{kExempt};
    // This bit is set on the client directly and answers at once, without a frame in between. The
    // list of exempt ids goes with the call that sets the bit; the call that clears it passes
    // none.
    m_client->SetPauseBit(CClientAppCore::kFreezeBit1, 1, &exempt);
    EXPECT_EQ(m_client->GetTimerForObject(kExempt), &Core().partialFreezeTimer);
    EXPECT_EQ(m_client->GetTimerForObject(0x80000011), world);
    m_client->SetPauseBit(CClientAppCore::kFreezeBit1, 0, nullptr);
    EXPECT_EQ(m_client->GetTimerForObject(kExempt), world);
    // The mask takes in the low eight bits together, so neither the player's pause nor the
    // effects' pause has left a bit behind.
    EXPECT_EQ(m_client->GetPauseBits(0xFF), 0);
}

TEST_F(ClientPauseTest, APauseWhileTheServerIsPausedDoesNothing)
{
    // The bit is set on the server itself, so the client has no pause of its own. Both requests
    // then find the server already in the state they ask for and must leave no hold, sound mode or
    // notification behind.
    m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, true);
    m_client->SetPlayerPaused(1, kReasonPanel);
    m_client->SetGamePaused(1, kReasonPanel, 0);
    EXPECT_FALSE(m_client->IsPlayerPaused());
    EXPECT_FALSE(Core().IsPauseNotificationPending());
    EXPECT_FALSE(InputHeld());
    EXPECT_EQ(SoundMode(), 0);
    Frame();
    EXPECT_TRUE(ServerPaused());
    // Nor does a resume of a server that runs.
    m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, false);
    m_client->SetPlayerPaused(0, 0);
    m_client->SetGamePaused(0, 0, 0);
    EXPECT_FALSE(Core().IsPauseNotificationPending());
}

TEST_F(ClientPauseTest, APauseAskedDuringTheShortDelayComesOnceTheDelayIsOver)
{
    struct Case {
        const char* name;
        float shortDelay;
        bool lockout;
        bool combatCamera;
        // 0: not within six seconds.
        std::int32_t frames;
    };
    // The limit of 48 frames lies above the 40 of the slowest row, so a row that ends at the limit
    // has really been dropped and is not just late.
    constexpr std::int32_t kLimit = 6 * kFramesPerSecond;
    // The expected counts follow from two timers. A request made during the delay waits one
    // second, 8 frames at 0.125 s, by which time a delay of 0.5 s has run out. The lockout's 5 s
    // outlast that second, so its pause comes at frame 5 * 8 = 40.
    const Case cases[] = {
        {"no delay: the next frame", 0.0f, false, false, 1},
        {"half a second: a second later", 0.5f, false, false, kFramesPerSecond},
        {"the lockout: once its five seconds are over", 0.0f, true, false, 5 * kFramesPerSecond},
        {"the combat camera drops it", 0.5f, false, true, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Core().pauseShortDelayTimer = test.shortDelay;
        if (test.lockout) {
            // The result matches what is left of a waiting request's timer: 0 here, as none waits,
            // and 1 further down, where one does. The delay is set to five seconds in the first
            // case only.
            EXPECT_FLOAT_EQ(Core().StartPauseLockout(), 0.0f);
            EXPECT_FLOAT_EQ(Core().pauseShortDelayTimer, 5.0f);
        }
        // The camera does not stop the request from being put off, as the checks below hold for
        // its row too. It stops the pause that should follow.
        Core().combatCameraOn = test.combatCamera ? 1 : 0;
        m_client->SetPlayerPaused(1, kReasonEnemy);
        if (test.shortDelay > 0.0f || test.lockout) {
            EXPECT_FALSE(m_client->IsPlayerPaused());
            EXPECT_FALSE(Core().IsPauseNotificationPending());
            EXPECT_FLOAT_EQ(Core().pauseDeferralTimer, 1.0f);
            EXPECT_EQ(Core().deferredPauseReason, kReasonEnemy);
            // A lockout asked for while the request waits leaves the delay.
            const float delay = Core().pauseShortDelayTimer;
            EXPECT_FLOAT_EQ(Core().StartPauseLockout(), 1.0f);
            EXPECT_FLOAT_EQ(Core().pauseShortDelayTimer, delay);
        }
        EXPECT_EQ(FramesUntilPaused(kLimit), test.frames != 0 ? test.frames : kLimit + 1);
        if (!test.combatCamera) {
            EXPECT_EQ(Director().GetPauseReason(), kReasonEnemy);
            EXPECT_EQ(Core().deferredPauseReason, CClientAppCore::kNoDeferredPause);
        }
        // All rows share one client, so the state is put back by hand. In the dropped row the
        // server already runs and this resume has nothing to do.
        m_client->SetPlayerPaused(0, 0);
        Frame();
        EXPECT_FALSE(ServerPaused());
        Core().combatCameraOn = 0;
        // A deferral left over from this row could bring its pause during the next one and spoil
        // that row's frame count.
        Core().pauseDeferralTimer = 0.0f;
        Core().deferredPauseReason = CClientAppCore::kNoDeferredPause;
    }
}

TEST_F(ClientPauseTest, TheRateLimitedReasonPausesAtMostOnceInTwoSeconds)
{
    // Counted from the first request, the second comes after 10 frames, or 1.25 s, and the third
    // after 20 frames, or 2.5 s. The third comes just 1.25 s after the refused one and still
    // pauses, so a refused request does not start the two seconds again.
    struct Case {
        std::int32_t reason;
        bool secondPause;
    };
    for (const Case& test : {Case{kReasonRateLimited, false}, Case{kReasonPanel, true}}) {
        SCOPED_TRACE(test.reason);
        m_client->SetPlayerPaused(1, test.reason);
        Frame();
        EXPECT_TRUE(ServerPaused());
        m_client->SetPlayerPaused(0, 0);
        Frame();
        ASSERT_FALSE(ServerPaused());
        // A second of frames later, within the two seconds.
        for (std::int32_t frame = 0; frame < kFramesPerSecond; ++frame) {
            Frame();
        }
        m_client->SetPlayerPaused(1, test.reason);
        Frame();
        EXPECT_EQ(ServerPaused(), test.secondPause);
        // Where the second pause was refused the server is running already, and this resume does
        // nothing; it is there so that both rows take the same number of frames.
        m_client->SetPlayerPaused(0, 0);
        Frame();
        // Past the two seconds it pauses again.
        for (std::int32_t frame = 0; frame < kFramesPerSecond; ++frame) {
            Frame();
        }
        m_client->SetPlayerPaused(1, test.reason);
        Frame();
        EXPECT_TRUE(ServerPaused());
        m_client->SetPlayerPaused(0, 0);
        Frame();
        EXPECT_FALSE(ServerPaused());
    }
}

TEST_F(ClientPauseTest, AConversationHoldsThePauseRequestsBackUnlessForced)
{
    struct Case {
        const char* name;
        std::int32_t conversation;
        bool pause;
        std::int32_t force;
        bool acts;
    };
    // A pause is held back from state 1 on, a resume in state 2 alone, and force overrides both.
    const Case cases[] = {
        {"pause, no conversation", 0, true, 0, true},
        {"pause, a conversation waits", 1, true, 0, false},
        {"pause, lines shown", 2, true, 0, false},
        {"pause, lines shown, forced", 2, true, 1, true},
        {"resume, a conversation waits", 1, false, 0, true},
        {"resume, lines shown", 2, false, 0, false},
        {"resume, lines shown, forced", 2, false, 1, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The server starts in the opposite of the state asked for, since a request for the state
        // it is in already would do nothing and prove nothing.
        m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, !test.pause);
        SetConversationState(test.conversation);
        m_client->SetGamePaused(test.pause ? 1 : 0, kReasonPanel, test.force);
        EXPECT_EQ(Core().IsPauseNotificationPending(), test.acts);
        // The input hold belongs to a pause that went through: neither a refused pause nor a
        // resume may leave one.
        EXPECT_EQ(InputHeld(), test.acts && test.pause);
        Frame();
        EXPECT_EQ(ServerPaused(), test.acts ? test.pause : !test.pause);
        // After a refused request the director still holds what an earlier row left, so its state
        // is checked in the acting rows only.
        if (test.acts) {
            EXPECT_EQ(Director().GetPauseState(), test.pause ? 1 : 0);
        }
        // The player's own pause is held back by any conversation, and its
        // resume by one whose lines are shown.
        m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, !test.pause);
        // SetPlayerPaused has no force argument, so the forced rows are held back here as well,
        // and the expectation goes by the conversation's state and not by the row's acts value.
        if (test.pause) {
            m_client->SetPlayerPaused(1, kReasonPanel);
            EXPECT_EQ(m_client->IsPlayerPaused(), test.conversation == 0);
        } else {
            m_client->SetPlayerPaused(0, 0);
            EXPECT_EQ(Core().IsPauseNotificationPending(), test.conversation < 2);
        }
        Frame();
        m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, false);
        m_client->SetPlayerPaused(0, 0);
        // The conversation is still on and may refuse the resume above, so the hold and the sound
        // modes are taken off by hand. Setting mode 0 pops one mode, hence the loop for however
        // many the row pushed.
        GetExoInput()->SetPauseHold(false);
        while (SoundMode() != 0) {
            m_sound->SetSoundMode(0);
        }
        Frame();
    }
    Director().EndConversation();
}

TEST_F(ClientPauseTest, AnAreaThatIsNeverPausedKeepsTheGameRunning)
{
    CQVSArea serverArea(kInvalidObjectId);
    auto area = std::make_unique<CQVCArea>();
    // The client area gets the id that belongs to the server area, which ties the two together;
    // the flag set on the server area below is then the one that decides the client's
    // notification.
    area->AssignId(CClientExoApp::ServerToClientObjectId(serverArea.GetId()));
    Core().CreateModule().SetArea(std::move(area));
    for (const std::int32_t noPause : {1, 0}) {
        SCOPED_TRACE(noPause);
        serverArea.SetNoPauseFlag(noPause);
        m_client->SetPlayerPaused(1, kReasonPanel);
        // The notification is performed directly, without the rest of a frame. With the flag at 1
        // it is used up but pauses neither the server nor the director; with the flag at 0 the
        // same request pauses both.
        Core().PerformPauseNotification();
        EXPECT_FALSE(Core().IsPauseNotificationPending()) << "done with either way";
        EXPECT_EQ(ServerPaused(), noPause == 0);
        EXPECT_EQ(Director().GetPauseState(), noPause == 0 ? 1 : 0);
        m_client->SetPlayerPaused(0, 0);
        Core().PerformPauseNotification();
        EXPECT_FALSE(ServerPaused());
    }
    // The module goes while serverArea, a local of this test, still exists.
    Core().DeleteModule();
}

TEST_F(ClientPauseTest, AnUnloadLiftsThePlayersPauseAndForgetsWhatWaited)
{
    Core().CreateModule();
    m_client->SetPlayerPaused(1, kReasonPanel);
    Frame();
    ASSERT_TRUE(ServerPaused());
    // Each value differs from the one expected after the unload, so a field that is not reset
    // shows up.
    Core().pauseDeferralTimer = 0.5f;
    Core().pauseShortDelayTimer = 3.0f;
    Core().deferredPauseReason = kReasonEnemy;
    Core().combatCameraOn = 1;
    Core().hostilePresent = 1;
    Core().enemySighted = 1;
    Core().hostileSightedTimer = 7.0f;
    Core().mineSighted = 1;
    Core().mineSightedTimer = 6.0f;

    // The unload does not resume the server itself: it arms a resume like any other, and the frame
    // below carries it out.
    m_client->UnloadModule();
    EXPECT_TRUE(Core().IsPauseNotificationPending());
    EXPECT_EQ(Core().desiredPauseState, 0);
    EXPECT_FALSE(InputHeld());
    EXPECT_EQ(SoundMode(), 0);
    EXPECT_EQ(Core().pausedByPlayer, 0);
    EXPECT_FALSE(m_client->IsPlayerPaused());
    EXPECT_FLOAT_EQ(Core().pauseDeferralTimer, 0.0f);
    EXPECT_FLOAT_EQ(Core().pauseShortDelayTimer, 0.0f);
    EXPECT_EQ(Core().deferredPauseReason, CClientAppCore::kNoDeferredPause);
    EXPECT_EQ(Core().combatCameraOn, 0);
    EXPECT_EQ(Core().hostilePresent, 0);
    EXPECT_EQ(Core().enemySighted, 0);
    // The two sighting timers rest at different values: this one at -1, the mine's at 0.
    EXPECT_FLOAT_EQ(Core().hostileSightedTimer, -1.0f) << "not running";
    EXPECT_EQ(Core().mineSighted, 0);
    EXPECT_FLOAT_EQ(Core().mineSightedTimer, 0.0f);
    Frame();
    EXPECT_FALSE(ServerPaused());

    // With a conversation's lines on screen the server's pause stays.
    m_server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, true);
    // With its lines shown the conversation is in the state that refuses an unforced resume, so
    // the unload arms nothing.
    SetConversationState(2);
    m_client->UnloadModule();
    EXPECT_FALSE(Core().IsPauseNotificationPending());
    Director().EndConversation();
}

} // namespace
} // namespace Zel::Test
