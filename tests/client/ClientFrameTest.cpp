// The client frame: its quit result, what a frame does while the host loads
// a module, the frame that hands a new module to the player, the client
// timers under slow motion, a fixed frame rate and the ending slow-down, the
// return to the main menu, and the timer each object runs on under a time
// freeze; and the frame's services: the party's combat modes, the timed
// states of recent combat targets, the status summary's delay, the cursor's
// grace after the input locks, the tutorial pop-up and the end of a game
// whose session ended. The frame reads the clock once for all of its timers.
#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/CExoSoundStream.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientGuiLink.h"
#include "GuiLinkStub.h"
#include "client/CClientHostLink.h"
#include "client/CQVCCreature.h"
#include "client/CQVCArea.h"
#include "client/CQVCModule.h"
#include "client/ClientMovieHost.h"
#include "exobase/CExoMoviePlayer.h"
#include "exobase/CExoMoviePlayerInternal.h"
#include "exobase/ExoInputFixture.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/PauseButton.h"
#include "platform/movie/MovieTestSupport.h"
#include "render/models/ModelTestSupport.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CServerHostLink.h"
#include "server/creatures/CQVSCreature.h"

namespace Zel::Test {
namespace {

constexpr ObjectId kPlayerCreature = 0x80000010u;
constexpr ObjectId kBystander = 0x80000011u;
// A GUI key the panels take in the GUI input mode.
constexpr std::int32_t kGuiKeyEvent = 188;
constexpr std::int32_t kKeyAControl = 51;
constexpr std::int32_t kGuiMode = 2;

// The GUI director's frame passes and the keys it is given.
class RecordingGuiLink : public GuiLinkStub {
public:
    void Update(float) override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    void HandleInputEvent(std::int32_t keyAction, std::int32_t) override { keys.push_back(keyAction); }
    std::int32_t CloseInGameMenu(std::int32_t) override
    {
        ++menuCloses;
        return 1;
    }
    void ShowClosingPanel() override
    {
        closingShown = true;
        ++closingShows;
    }
    bool IsClosingPanelShown() const override { return closingShown; }
    void HideClosingPanel() override { closingShown = false; }
    void UpdateStatusSummary() override
    {
        ++summaries;
        if (onSummary)
            onSummary();
    }

    std::int32_t summaries = 0;
    std::function<void()> onSummary;
    std::int32_t updates = 0;
    std::int32_t menuCloses = 0;
    bool closingShown = false;
    std::int32_t closingShows = 0;
    std::vector<std::int32_t> keys;
    std::function<void()> onUpdate;
};

// The loading frames the host is asked for.
class RecordingHost : public CServerHostLink {
public:
    void SaveScreenshot(const CExoText&) override {}
    void DrawGui(float) override {}
    void PumpLoadingFrame(float timeStep) override { loadingFrames.push_back(timeStep); }

    std::vector<float> loadingFrames;
};

// The servers the client asks its host to stop.
class RecordingClientHost : public CClientHostLink {
public:
    void StopServer() override { ++stops; }
    void ReleaseClientSlot(std::int32_t) override {}
    std::uint32_t GetStartTicks() const override { return 0; }
    bool IsAppActive() const override { return active; }

    std::int32_t stops = 0;
    bool active = true;
};

class ClientFrameTest : public ExoInputFixture {
protected:
    void SetUp() override
    {
        ExoInputFixture::SetUp();
        SetExoInput(std::move(m_input));
        GetExoInput()->AddEventDesc(kGuiKeyEvent, kInputEventButton, kInputDeviceKeyboard, kKeyAControl,
                                    kNoInputControl);
        GetExoInput()->AddEventToClass(kGuiKeyEvent, kGuiMode);
        m_client = std::make_unique<CClientExoApp>();
        Core().guiDirector = &m_gui;
        Core().StartInGameGuiDirector();
        SetServerHostLink(&m_host);
        SetClientHostLink(&m_clientHost);
        SetAppLoadRequest(&m_request);
    }

    void TearDown() override
    {
        SetAppLoadRequest(nullptr);
        SetClientHostLink(nullptr);
        SetServerHostLink(nullptr);
        Core().guiDirector = nullptr;
        m_client.reset();
        SetExoInput(nullptr);
        ExoInputFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client->GetCore(); }

    // The client's copy of the player's creature, in a module without an
    // area.
    void AddPlayerCreature()
    {
        Core().CreateModule();
        auto creature = std::make_unique<CQVCCreature>();
        creature->SetObjectId(kPlayerCreature);
        ASSERT_TRUE(creature->AddToObjectTable(*m_client->GetObjectTable()));
        creature.release();
        m_client->SetPlayerCreatureId(kPlayerCreature);
    }

    // One frame with a tap of the GUI key waiting; the keys the GUI got.
    std::vector<std::int32_t> FrameWithKey()
    {
        m_gui.keys.clear();
        Tap(SDL_SCANCODE_A);
        Pump();
        m_clock.milliseconds += 16;
        m_client->RunFrame();
        return m_gui.keys;
    }

    RecordingGuiLink m_gui;
    RecordingHost m_host;
    RecordingClientHost m_clientHost;
    CAppLoadRequest m_request;
    std::unique_ptr<CClientExoApp> m_client;
};

TEST_F(ClientFrameTest, TheFrameEndsTheProgramOnlyWithBothQuitFlags)
{
    struct Case {
        std::int32_t endReached;
        std::int32_t quitAfterEnding;
        std::int32_t result;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{1, 1, 1}}) {
        Core().endReached = c.endReached;
        Core().quitAfterEnding = c.quitAfterEnding;
        EXPECT_EQ(m_client->RunFrame(), c.result) << c.endReached << " " << c.quitAfterEnding;
        // So too while the host loads.
        m_request.active = 1;
        m_request.kind = CAppLoadRequest::kLoadModule;
        EXPECT_EQ(m_client->RunFrame(), c.result) << c.endReached << " " << c.quitAfterEnding;
        m_request.active = 0;
    }
}

TEST_F(ClientFrameTest, AHostLoadRunsOnlyTheTransportAndALoadingFrame)
{
    Core().inputMode = kGuiMode;
    struct Case {
        std::int32_t kind;
        std::int32_t stage;
        bool loading;
        bool keysRead;
    };
    const Case cases[] = {
        {CAppLoadRequest::kLoadModule, 0, true, false},
        {CAppLoadRequest::kLoadSavedModule, 3, true, false},
        {CAppLoadRequest::kLoadModule, 4, true, true},
        {CAppLoadRequest::kSaveGame, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " stage " << c.stage);
        m_request.active = 1;
        m_request.kind = c.kind;
        m_request.loadStage = c.stage;
        m_client->SetLoadingModule(0);
        m_host.loadingFrames.clear();
        const std::int32_t updatesBefore = m_gui.updates;
        const std::vector<std::int32_t> keys = FrameWithKey();
        EXPECT_EQ(keys.empty(), !c.keysRead);
        if (c.loading) {
            ASSERT_EQ(m_host.loadingFrames.size(), 1u);
            EXPECT_FLOAT_EQ(m_host.loadingFrames[0], 1.0f / 30.0f);
            EXPECT_EQ(m_gui.updates, updatesBefore) << "the rest of the frame waits for the load";
            EXPECT_TRUE(m_client->IsLoadingModule());
        } else {
            EXPECT_TRUE(m_host.loadingFrames.empty());
            EXPECT_EQ(m_gui.updates, updatesBefore + 1);
            EXPECT_FALSE(m_client->IsLoadingModule());
        }
        // What a frame left unread goes before the next case.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        GetExoInput()->ClearState();
    }

    // The one-shot flags: the first is only cleared, the second ends the
    // request, so that the frame runs whole.
    m_request = CAppLoadRequest{};
    m_request.active = 1;
    m_request.kind = CAppLoadRequest::kLoadModule;
    m_request.firstOneShot = 1;
    m_request.secondOneShot = 1;
    m_host.loadingFrames.clear();
    m_client->RunFrame();
    EXPECT_EQ(m_request.firstOneShot, 0);
    EXPECT_EQ(m_request.secondOneShot, 1);
    EXPECT_EQ(m_host.loadingFrames.size(), 1u);
    m_client->RunFrame();
    EXPECT_EQ(m_request.secondOneShot, 0);
    EXPECT_EQ(m_request.active, 0);
    EXPECT_EQ(m_host.loadingFrames.size(), 1u);
}

TEST_F(ClientFrameTest, TheModuleStartHandsControlToThePlayerAndFadesIn)
{
    Core().inputMode = kGuiMode;
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    // The title screen gave back the start-up's hold; the load holds the
    // interface.
    director.AdjustBusyCount(0);
    director.AdjustBusyCount(1);
    m_client->GetWorldTimer()->Freeze();

    // Without the player's creature the module is still loading.
    Core().CreateModule();
    m_client->RunFrame();
    EXPECT_TRUE(m_client->IsLoadingModule());
    EXPECT_EQ(Core().inputMode, kGuiMode);
    EXPECT_EQ(director.GetFadesStarted(), 0);

    AddPlayerCreature();
    bool loadingDuringTheFrame = false;
    m_gui.onUpdate = [&] { loadingDuringTheFrame = m_client->IsLoadingModule(); };
    m_client->RunFrame();
    EXPECT_TRUE(loadingDuringTheFrame) << "cleared at the end of the frame that starts the module";
    EXPECT_FALSE(m_client->IsLoadingModule());
    EXPECT_FALSE(GetServerClientLink()->IsLoadingModule()) << "the server asks the same flag";
    EXPECT_EQ(Core().inputMode, 0);
    EXPECT_EQ(director.GetMode(), 1);
    EXPECT_EQ(director.GetFadesStarted(), 1);
    EXPECT_EQ(director.GetFade().type, 1);
    EXPECT_FLOAT_EQ(director.GetFade().delay, 0.0f);
    EXPECT_FLOAT_EQ(director.GetFade().duration, 0.5f);
    EXPECT_EQ(director.GetBusyCount(), 0);
    EXPECT_EQ(Core().moduleStarted, 1);
    EXPECT_FALSE(m_client->GetWorldTimer()->IsFrozen()) << "the module's time runs";

    // Later frames leave it alone.
    m_gui.onUpdate = nullptr;
    m_client->RunFrame();
    EXPECT_EQ(director.GetFadesStarted(), 1);

    // A new load starts over.
    m_client->SetLoadingModule(1);
    m_client->RunFrame();
    EXPECT_EQ(director.GetFadesStarted(), 2);
    EXPECT_FALSE(m_client->IsLoadingModule());
}

TEST_F(ClientFrameTest, SlowMotionRunsEveryTimerAtAQuarter)
{
    ASSERT_STREQ(Core().SetFixedFrameRate(CExoText("20")).GetChars(), "Frame rate set.");
    CQVWorldClock* const timers[] = {m_client->GetWorldTimer(), &Core().partialFreezeTimer,
                                     m_client->GetFrameTimer(), m_client->GetSpareTimer()};
    for (const std::int32_t slow : {1, 0}) {
        SCOPED_TRACE(slow);
        m_client->SetSlowMotion(slow);
        m_client->RunFrame();
        m_client->RunFrame();
        const std::int64_t step = slow != 0 ? 12500 : 50000;
        for (CQVWorldClock* const timer : timers)
            EXPECT_EQ(timer->GetSpeed(), slow != 0 ? 25 : 100);
        EXPECT_EQ(m_client->GetWorldTimer()->StepMicroseconds(), step);
        EXPECT_EQ(m_client->GetFrameTimer()->StepMicroseconds(), step);
        EXPECT_EQ(Core().partialFreezeTimer.StepMicroseconds(), step);
    }
}

// A clock that has moved on further each time it is read: timers that
// read it apart step apart.
class HastyTimeSource final : public CExoTimeSource {
public:
    std::uint32_t GetTickCount() const override
    {
        ++reads;
        milliseconds += reads;
        return milliseconds;
    }
    bool QueryPerformanceFrequency(std::int64_t&) const override { return false; }
    bool QueryPerformanceCounter(std::int64_t&) const override { return false; }

    mutable std::uint32_t reads = 0;
    mutable std::uint32_t milliseconds = 1000;
};

TEST_F(ClientFrameTest, OneFrameMovesEveryTimerByTheSameReading)
{
    HastyTimeSource hasty;
    m_system.GetClock().SetTimeSource(hasty);
    m_client->RunFrame();
    m_client->RunFrame();
    const std::int64_t step = m_client->GetWorldTimer()->StepMicroseconds();
    EXPECT_GT(step, 0);
    EXPECT_EQ(Core().partialFreezeTimer.StepMicroseconds(), step);
    EXPECT_EQ(m_client->GetFrameTimer()->StepMicroseconds(), step);
    m_system.GetClock().SetTimeSource(m_clock);
}

TEST_F(ClientFrameTest, TheFixedFrameRateTakesZeroTo240)
{
    struct Case {
        const char* text;
        const char* reply;
        std::int64_t step;
    };
    // Each case starts from 50 steps a second.
    const Case cases[] = {
        {"30", "Frame rate set.", 33333},
        {"240", "Frame rate set.", 4166},
        {"241", "Frame rate not set: give 0 to 240.", 20000},
        {"-1", "Frame rate not set: give 0 to 240.", 20000},
        {"fast", "Frame rate not set: give 0 to 240.", 20000},
        {"", "Frame rate not set: give 0 to 240.", 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Core().SetFixedFrameRate(CExoText("50"));
        EXPECT_STREQ(Core().SetFixedFrameRate(CExoText(c.text)).GetChars(), c.reply);
        for (CQVWorldClock* const timer : {m_client->GetWorldTimer(), m_client->GetFrameTimer()}) {
            timer->Advance();
            EXPECT_EQ(timer->StepMicroseconds(), c.step);
        }
    }
    // 0 gives real time back: the manual clock's 40 ms.
    EXPECT_STREQ(Core().SetFixedFrameRate(CExoText("0")).GetChars(), "Fixed frame rate off.");
    m_client->GetWorldTimer()->Advance();
    m_clock.milliseconds += 40;
    m_client->GetWorldTimer()->Advance();
    EXPECT_EQ(m_client->GetWorldTimer()->StepMicroseconds(), 40000);
}

TEST_F(ClientFrameTest, TheEndingSlowdownKeepsItsSpeedUntilTheReturnIsDue)
{
    m_client->RequestReturnToMainMenu(1, 1, 5.0f);
    m_client->RunFrame();
    m_client->StartEndingSlowdown(1);
    // The first frame measures no time: the speed stays real, and the
    // curve waits for a frame that does.
    m_client->RunFrame();
    EXPECT_EQ(m_client->GetWorldTimer()->GetSpeed(), 100);
    // From real speed at the first measured second to a fifth at the
    // fourth; the frame's own speed step leaves it.
    const std::int32_t expected[] = {100, 60, 37, 20};
    for (const std::int32_t speed : expected) {
        m_clock.milliseconds += 1000;
        m_client->RunFrame();
        EXPECT_NEAR(m_client->GetWorldTimer()->GetSpeed(), speed, 1);
        EXPECT_EQ(m_client->GetFrameTimer()->GetSpeed(), m_client->GetWorldTimer()->GetSpeed());
    }
    EXPECT_EQ(m_client->GetWorldTimer()->GetSpeed(), 20) << "a fifth after four seconds";
    EXPECT_TRUE(std::isfinite(Core().endingSlowdown.curve));

    // The return asked for waits while the slow-down runs, its delay
    // running down in slowed time.
    EXPECT_EQ(Core().mainMenuReturn.pending, 1);
    EXPECT_GT(Core().mainMenuReturn.delay, 0.0f);
    EXPECT_LT(Core().mainMenuReturn.delay, 5.0f - 2.0f);
    EXPECT_EQ(m_clientHost.stops, 0);
    EXPECT_NE(m_client->GetInputMode(), kGuiMode);

    // Once the return is due, real time comes back, the slow-down ends and
    // the return it asks for is made.
    Core().mainMenuReturn.delay = 0.0f;
    m_clock.milliseconds += 16;
    m_client->RunFrame();
    EXPECT_EQ(Core().endingSlowdown.active, 0);
    EXPECT_EQ(m_client->GetWorldTimer()->GetSpeed(), 100);
    EXPECT_EQ(m_clientHost.stops, 1);
    EXPECT_EQ(m_client->GetInputMode(), kGuiMode);
    EXPECT_EQ(Core().mainMenuReturn.pending, 0);
}

// The slow-down at the end lasts while the screen fades and then asks for
// the return; without the GUI's fade panel no fade runs, so it ends by the
// next frame, and a return asked for already does not wait either.
TEST_F(ClientFrameTest, TheEndingSlowdownEndsOnlyOnceNoFadeRuns)
{
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    m_client->RunFrame();
    director.StartFade(0, Vector{0.0f, 0.0f, 0.0f}, 1.0f, 2.0f);
    EXPECT_FALSE(director.IsFading()) << "no fade panel";
    m_client->StartEndingSlowdown(1);
    m_clock.milliseconds += 500;
    m_client->RunFrame();
    EXPECT_EQ(Core().endingSlowdown.active, 0);
    EXPECT_EQ(m_client->GetWorldTimer()->GetSpeed(), 100);
    EXPECT_EQ(m_clientHost.stops, 1) << "the return it asked for is made";

    m_client->RequestReturnToMainMenu(1, 1, 0.0f);
    m_client->StartEndingSlowdown(1);
    m_clock.milliseconds += 16;
    m_client->RunFrame();
    EXPECT_EQ(Core().endingSlowdown.active, 0);
    EXPECT_EQ(m_clientHost.stops, 2);
}

// A return asked for with a delay comes when the delay has run out by the
// frames' time: the server stops, the module goes, the main menu takes the
// input with the title music started again, the in-game interface is in
// its menu state and the request is reset.
TEST_F(ClientFrameTest, TheReturnToTheMainMenuComesOnceItsDelayHasRunOut)
{
    AddPlayerCreature();
    m_client->RunFrame();
    ASSERT_NE(Core().loadedModule, nullptr);
    // Without the closing panel the delay runs from the first frame.
    m_client->RequestReturnToMainMenu(1, 0, 0.5f);
    for (int frame = 0; frame < 3; ++frame) {
        m_clock.milliseconds += 200;
        m_client->RunFrame();
        EXPECT_EQ(Core().mainMenuReturn.pending, 1) << "frame " << frame;
        EXPECT_EQ(m_clientHost.stops, 0) << "frame " << frame;
        EXPECT_NE(m_client->GetInputMode(), kGuiMode) << "frame " << frame;
    }
    EXPECT_LE(Core().mainMenuReturn.delay, 0.0f);
    EXPECT_EQ(Core().titleMusic, nullptr);

    m_clock.milliseconds += 200;
    m_client->RunFrame();
    EXPECT_EQ(m_clientHost.stops, 1);
    EXPECT_EQ(Core().loadedModule, nullptr);
    EXPECT_EQ(m_client->GetInputMode(), kGuiMode);
    ASSERT_NE(Core().titleMusic, nullptr);
    EXPECT_EQ(Core().titleMusic->GetVolume(), 127);
    EXPECT_EQ(Core().titleMusic->GetPriorityGroup(), 2);
    EXPECT_EQ(Core().titleMusicRestart, 0) << "the restart was taken";
    EXPECT_EQ(Core().mainMenuReturn.pending, 0);
    EXPECT_EQ(Core().mainMenuReturn.showClosing, 1);
    EXPECT_EQ(Core().mainMenuReturn.delay, 0.0f);
    EXPECT_EQ(m_client->GetInGameGuiDirector()->GetMode(), 3);

    // Done once: the next frame asks nothing more of the host.
    m_clock.milliseconds += 200;
    m_client->RunFrame();
    EXPECT_EQ(m_clientHost.stops, 1);
}

// A return asked for with the closing panel shows the panel first and
// counts its delay down only from the next frame; it waits while the
// interface refreshes for a gamepad; once made, the in-game menu is closed
// and the panel goes. Without the panel the delay runs at once.
TEST_F(ClientFrameTest, TheClosingPanelComesBeforeTheReturnsDelayRunsDown)
{
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    AddPlayerCreature();
    m_client->RunFrame();
    m_client->RequestReturnToMainMenu(1, 1, 1.0f);
    director.SetGamepadRefreshPending(true);
    m_clock.milliseconds += 500;
    m_client->RunFrame();
    EXPECT_EQ(m_gui.closingShows, 0) << "the gamepad refresh holds the return";
    EXPECT_FLOAT_EQ(Core().mainMenuReturn.delay, 1.0f);
    director.SetGamepadRefreshPending(false);

    const float delays[] = {1.0f, 0.5f, 0.0f};
    for (const float delay : delays) {
        m_clock.milliseconds += 500;
        m_client->RunFrame();
        EXPECT_TRUE(m_gui.closingShown);
        EXPECT_FLOAT_EQ(Core().mainMenuReturn.delay, delay);
        EXPECT_EQ(m_clientHost.stops, 0);
    }
    EXPECT_EQ(m_gui.closingShows, 1);
    m_clock.milliseconds += 500;
    m_client->RunFrame();
    EXPECT_EQ(m_clientHost.stops, 1);
    EXPECT_EQ(m_gui.menuCloses, 1);
    EXPECT_FALSE(m_gui.closingShown) << "the panel goes with the game";

    AddPlayerCreature();
    m_client->SetLoadingModule(1);
    m_client->RunFrame();
    m_client->RequestReturnToMainMenu(1, 0, 0.5f);
    m_clock.milliseconds += 500;
    m_client->RunFrame();
    EXPECT_LE(Core().mainMenuReturn.delay, 0.0f);
    EXPECT_EQ(m_gui.closingShows, 1) << "no panel asked for";
}

TEST_F(ClientFrameTest, AnExemptObjectRunsOnTheTimerItsFreezeLeavesRunning)
{
    CQVWorldClock* const world = m_client->GetWorldTimer();
    CQVWorldClock* const partial = &Core().partialFreezeTimer;
    CQVWorldClock* const frame = m_client->GetFrameTimer();
    m_client->RunFrame();
    EXPECT_EQ(m_client->GetTimerForObject(kInvalidObjectId), world);
    EXPECT_EQ(m_client->GetTimerForObject(kPlayerCreature), world);

    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit1, 1, {kPlayerCreature});
    EXPECT_TRUE(m_client->IsTimeFreezeMode());
    EXPECT_EQ(m_client->GetTimerForObject(kPlayerCreature), partial);
    EXPECT_EQ(m_client->GetTimerForObject(kBystander), world);
    EXPECT_TRUE(world->IsFrozen());
    EXPECT_FALSE(partial->IsFrozen());
    // A bit already on changes nothing: the new list is not taken.
    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit1, 1, {kBystander});
    EXPECT_EQ(m_client->GetTimerForObject(kBystander), world);
    EXPECT_EQ(m_client->GetTimerForObject(kPlayerCreature), partial);

    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit2, 1, {kPlayerCreature});
    EXPECT_EQ(m_client->GetTimeFreezeMode(), CClientAppCore::kFreezeBit1 | CClientAppCore::kFreezeBit2);
    EXPECT_EQ(m_client->GetTimerForObject(kPlayerCreature), frame);
    EXPECT_TRUE(partial->IsFrozen());
    // Frozen timers step nothing; the frame timer goes on.
    m_clock.milliseconds += 100;
    m_client->RunFrame();
    EXPECT_EQ(world->StepMicroseconds(), 0);
    EXPECT_EQ(partial->StepMicroseconds(), 0);
    EXPECT_EQ(frame->StepMicroseconds(), 100000);

    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit2, 0, {kPlayerCreature});
    EXPECT_EQ(m_client->GetTimerForObject(kPlayerCreature), partial);
    EXPECT_TRUE(world->IsFrozen()) << "bit 1 still holds the world";
    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit1, 0, {});
    EXPECT_FALSE(m_client->IsTimeFreezeMode());
    EXPECT_EQ(m_client->GetTimerForObject(kPlayerCreature), world);
    EXPECT_TRUE(Core().timeFreezeExempt.empty());
    for (CQVWorldClock* const timer : {world, partial, frame})
        EXPECT_FALSE(timer->IsFrozen());
    m_clock.milliseconds += 20;
    m_client->RunFrame();
    EXPECT_EQ(world->StepMicroseconds(), 20000) << "the world runs on from where it stopped";
}

// One frame of the given length in milliseconds, as the manual clock runs.
void RunFrameOf(CClientExoApp& client, ManualTimeSource& clock, std::uint32_t milliseconds)
{
    clock.milliseconds += milliseconds;
    client.RunFrame();
}

TEST_F(ClientFrameTest, ThePartysCombatModesFollowWhatTheirServerCreaturesFight)
{
    CServerExoApp server;
    CQVSCreature foe;
    CQVSCreature corpse;
    corpse.hitPoints = 0;
    CQVSCreature heroServer;
    CQVSCreature allyServer;
    AddPlayerCreature();
    CQVCCreature& hero = *m_client->GetCreatureById(kPlayerCreature);
    hero.SetServerObject(&heroServer);
    auto made = std::make_unique<CQVCCreature>();
    made->SetObjectId(kBystander);
    ASSERT_TRUE(made->AddToObjectTable(*m_client->GetObjectTable()));
    CQVCCreature& ally = *made.release();
    ally.SetServerObject(&allyServer);
    Core().party.AddMember(kPlayerCreature);
    Core().party.AddMember(kBystander);
    m_client->RunFrame();
    allyServer.attackTarget = foe.GetId();
    RunFrameOf(*m_client, m_clock, 100);
    EXPECT_EQ(ally.GetCombatMode(), 1);
    allyServer.attackTarget = kInvalidObjectId;
    ASSERT_FALSE(m_client->IsLoadingModule());
    ASSERT_EQ(Core().inputMode, 0);

    const ObjectId none = kInvalidObjectId;
    struct Case {
        const char* what;
        bool leader;
        std::int32_t inCombat;
        ObjectId attack;
        ObjectId spell;
        ObjectId last;
        ObjectId current;
        float keepTimer;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"attacks a live creature", false, 0, foe.GetId(), none, none, none, 0.0f, 1},
        {"attacks a dead one", false, 0, corpse.GetId(), none, none, none, 0.0f, 0},
        {"casts at a live creature", false, 0, none, foe.GetId(), none, none, 0.0f, 1},
        {"casts at itself", false, 0, none, allyServer.GetId(), none, none, 0.0f, 0},
        {"nothing left to fight", false, 1, none, none, none, none, 0.0f, 0},
        {"its last target lives", false, 1, none, none, foe.GetId(), none, 0.0f, 1},
        {"it attacks the foe it last attacked", false, 1, foe.GetId(), none, foe.GetId(), none, 0.0f, 1},
        {"its targets are the dead one", false, 1, corpse.GetId(), none, corpse.GetId(), corpse.GetId(), 0.0f, 0},
        {"a target that is no more", false, 1, 0x00000777u, none, none, none, 0.0f, 0},
        {"the leader while the keep timer runs", true, 1, none, none, none, none, 1.0f, 1},
        {"the leader once it has run out", true, 1, none, none, none, none, 0.0f, 0},
        {"the leader attacks", true, 0, foe.GetId(), none, none, none, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CQVCCreature& member = c.leader ? hero : ally;
        CQVSCreature& fighter = c.leader ? heroServer : allyServer;
        member.SetCombatMode(c.inCombat);
        fighter.attackTarget = c.attack;
        fighter.spellTarget = c.spell;
        fighter.lastAttackTarget = c.last;
        fighter.currentAttackTarget = c.current;
        // The frame's target selection keeps the keep timer itself: the
        // rows run the combat step alone.
        Core().targetKeepTimer = c.keepTimer;
        Core().hostileSightedTimer = 5.0f;
        Core().UpdatePartyCombatFlags(*m_client);
        EXPECT_EQ(member.GetCombatMode(), c.expected);
        // The player's creature takes the combat camera with it.
        if (c.leader) {
            EXPECT_EQ(Core().combatCameraOn, c.expected);
        }
        const bool left = c.inCombat == 1 && c.expected == 0;
        EXPECT_EQ(Core().hostileSightedTimer, left ? -1.0f : 5.0f);
        fighter.attackTarget = fighter.spellTarget = fighter.lastAttackTarget = fighter.currentAttackTarget = none;
    }

    // A member whose server creature has gone leaves combat mode; outside
    // play (a GUI mode) nothing changes.
    ally.SetServerObject(nullptr);
    ally.SetCombatMode(1);
    Core().inputMode = kGuiMode;
    RunFrameOf(*m_client, m_clock, 16);
    EXPECT_EQ(ally.GetCombatMode(), 1);
    Core().inputMode = 0;
    RunFrameOf(*m_client, m_clock, 16);
    EXPECT_EQ(ally.GetCombatMode(), 0);

    // The player's creature in combat shows its slot's action, but not the
    // attack status.
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    heroServer.attackTarget = foe.GetId();
    for (const std::int32_t status : {40123, CClientAppCore::kAttackingStatus}) {
        Core().party.SetMemberStatusStrRef(0, status);
        RunFrameOf(*m_client, m_clock, 16);
        EXPECT_EQ(hero.GetCombatMode(), 1);
        EXPECT_EQ(director.GetCombatAction(), 40123);
    }
    heroServer.attackTarget = none;
    hero.SetServerObject(nullptr);
}

TEST_F(ClientFrameTest, TimedEntriesRunOutLastFirstAndEndTheirCreaturesTimedState)
{
    AddPlayerCreature();
    std::vector<CQVCCreature*> creatures;
    for (ObjectId id = 0x80000020u; id < 0x80000024u; ++id) {
        auto made = std::make_unique<CQVCCreature>();
        made->SetObjectId(id);
        ASSERT_TRUE(made->AddToObjectTable(*m_client->GetObjectTable()));
        creatures.push_back(made.release());
        Core().MarkCombatTarget(id);
    }
    // An entry whose creature went runs out all the same.
    Core().creatureTimers.push_back({0x80000099u, 0.1f});
    m_client->RunFrame();
    for (const CQVCCreature* creature : creatures)
        EXPECT_TRUE(creature->IsCombatMarkerShown());

    // The second and fourth are marked again; the others run out.
    RunFrameOf(*m_client, m_clock, 150);
    Core().MarkCombatTarget(0x80000021u);
    Core().MarkCombatTarget(0x80000023u);
    EXPECT_EQ(Core().creatureTimers.size(), 4u) << "marking again adds no entry";
    RunFrameOf(*m_client, m_clock, 150);
    ASSERT_EQ(Core().creatureTimers.size(), 2u);
    EXPECT_EQ(Core().creatureTimers[0].id, 0x80000021u) << "the later entries moved down in order";
    EXPECT_EQ(Core().creatureTimers[1].id, 0x80000023u);
    const bool shown[] = {false, true, false, true};
    for (std::size_t i = 0; i < creatures.size(); ++i)
        EXPECT_EQ(creatures[i]->IsCombatMarkerShown(), shown[i]) << i;
    RunFrameOf(*m_client, m_clock, 150);
    EXPECT_TRUE(Core().creatureTimers.empty());
    for (const CQVCCreature* creature : creatures)
        EXPECT_FALSE(creature->IsCombatMarkerShown());
}

TEST_F(ClientFrameTest, TheStatusSummaryShowsAfterAQuarterSecondOfPlay)
{
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    // The status-summary panel's record, as the panel hands it over.
    CQVStatusSummary record;
    director.SetStatusSummaryRecord(&record);
    // The notice, once given, starts the record again.
    m_gui.onSummary = [&] { record = CQVStatusSummary{}; };
    struct Case {
        const char* what;
        std::int32_t mode;
        std::int32_t loading;
        bool conversation;
        std::int32_t shown;
    };
    const Case cases[] = {
        {"in play", 0, 0, false, 1},
        {"in a GUI mode", kGuiMode, 0, false, 0},
        {"while a module loads", 0, 1, false, 0},
        {"during a conversation", 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record = CQVStatusSummary{};
        const std::int32_t before = m_gui.summaries;
        director.AddStatusSummaryEvent(2, 150);
        ASSERT_TRUE(director.IsStatusSummaryPending());
        Core().inputMode = c.mode;
        director.SetConversationPending(c.conversation);
        for (std::int32_t frame = 0; frame < 6; ++frame) {
            // The loading flag is the frame's own: a host load sets it.
            m_client->SetLoadingModule(c.loading);
            // The wait starts, a long frame does not count, and three of a
            // tenth of a second run it out.
            RunFrameOf(*m_client, m_clock, frame == 1 ? 300 : 100);
            const bool due = frame >= 4 && c.shown != 0;
            EXPECT_EQ(m_gui.summaries, before + (due ? 1 : 0)) << "frame " << frame;
        }
        EXPECT_EQ(director.IsStatusSummaryPending(), c.shown == 0);
        EXPECT_EQ(Core().statusSummaryDelay, 0.0f);
        director.SetConversationPending(false);
    }
    // An event that tells nothing (no change of experience) shows nothing.
    record = CQVStatusSummary{};
    director.AddStatusSummaryEvent(2, 0);
    director.AddStatusSummaryEvent(6, 3);
    EXPECT_FALSE(director.IsStatusSummaryPending());
    director.SetStatusSummaryRecord(nullptr);
    m_gui.onSummary = nullptr;
}

TEST_F(ClientFrameTest, TheCursorsGraceAfterTheLastLockRunsOutOnce)
{
    struct Case {
        std::uint32_t locked;
        std::uint32_t lifted;
        float grace;
    };
    const Case cases[] = {
        {0x2, 0x2, 0.5f},   {0x8, 0x8, 0.5f},   {0x40, 0x40, 0.5f},
        {0x12, 0x12, -1.0f}, {0x1, 0x1, -1.0f}, {0x3, 0x2, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.locked << " " << c.lifted);
        Core().unlockGraceTimer = -1.0f;
        m_client->LockInput(c.locked);
        m_client->UnlockInput(c.lifted);
        EXPECT_EQ(Core().unlockGraceTimer, c.grace);
        m_client->UnlockInput(c.locked);
    }
    // The grace counts by the frame timer, which no freeze stops.
    m_client->RunFrame();
    m_client->LockInput(0x8);
    m_client->UnlockInput(0x8);
    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit2, 1, {});
    RunFrameOf(*m_client, m_clock, 200);
    RunFrameOf(*m_client, m_clock, 200);
    EXPECT_NEAR(Core().unlockGraceTimer, 0.1f, 1e-4f);
    RunFrameOf(*m_client, m_clock, 200);
    EXPECT_EQ(Core().unlockGraceTimer, -1.0f);
    RunFrameOf(*m_client, m_clock, 200);
    EXPECT_EQ(Core().unlockGraceTimer, -1.0f) << "once";
}

// A tutorial pop-up needs the option, no conversation and the tutorial box
// with the tutorial's row: without the box none is offered, and the
// command that asked goes on (the box's own tests show the rest).
TEST_F(ClientFrameTest, NoTutorialPopUpIsOfferedWithoutItsOptionOrItsBox)
{
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    Core().options = std::make_unique<CQVClientOptions>();
    CQVClientOptions& options = *Core().options;
    options.gameFlags = 0;
    EXPECT_FALSE(m_client->ShowTutorialPopup(6)) << "the option is off";
    options.gameFlags = CQVClientOptions::kTutorialPopupsBit;
    EXPECT_FALSE(m_client->ShowTutorialPopup(6, kPlayerCreature, kBystander, 3)) << "no tutorial box";
    m_client->RunFrame();
    EXPECT_EQ(director.GetTutorialsShownCount(), 0);
    EXPECT_EQ(Core().pendingTutorial.tutorial, CClientAppCore::kNoTutorial);
}

TEST_F(ClientFrameTest, TheSceneFocusesOnTheLeaderOrOnWhatTheConversationFrames)
{
    CServerExoApp server;
    CQVSCreature speaker;
    speaker.SetPosition(Vector{4.0f, 5.0f, 0.0f}, 0, 1);
    AddPlayerCreature();
    CQVCCreature& leader = *m_client->GetCreatureById(kPlayerCreature);
    leader.SetPosition(Vector{1.0f, 2.0f, 3.0f});
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    EXPECT_FLOAT_EQ(Core().GetSceneFocusPoint(leader).x, 1.0f);
    // The frame's conversation step frames the conversation's owner; until
    // it has, the leader stays the focus.
    director.SetConversationOwner(speaker.GetId());
    EXPECT_FLOAT_EQ(Core().GetSceneFocusPoint(leader).x, 1.0f);
    Core().UpdateInGameFocus();
    const Vector focus = Core().GetSceneFocusPoint(leader);
    EXPECT_FLOAT_EQ(focus.x, 4.0f);
    EXPECT_FLOAT_EQ(focus.y, 5.0f);
    director.EndConversation();
    EXPECT_FLOAT_EQ(Core().GetSceneFocusPoint(leader).y, 2.0f);
    director.SetConversationOwner(speaker.GetId());
    EXPECT_FLOAT_EQ(Core().GetSceneFocusPoint(leader).x, 1.0f) << "a new conversation is framed anew";
    director.EndConversation();
}

TEST_F(ClientFrameTest, TheMillisecondCountdownRunsDownToZeroByTheWorldsFrames)
{
    m_client->RunFrame();
    Core().millisecondCountdown = 250.0f;
    for (const float left : {150.0f, 50.0f, 0.0f, 0.0f}) {
        RunFrameOf(*m_client, m_clock, 100);
        EXPECT_FLOAT_EQ(Core().millisecondCountdown, left);
    }
}

TEST_F(ClientFrameTest, TheAreasSoundsStartOnceTheirWaitIsOver)
{
    Core().PlayTitleMusic(1, CExoSoundStream::kMaxVolume, 2);
    ASSERT_NE(Core().titleMusic, nullptr);
    Core().areaWaitCount = 2;
    Core().StartWaitingAreaSounds();
    EXPECT_EQ(Core().areaSoundWaiting, 1);
    EXPECT_NE(Core().titleMusic, nullptr) << "still waiting";
    Core().areaWaitCount = 0;
    Core().StartWaitingAreaSounds();
    EXPECT_EQ(Core().areaSoundWaiting, 0);
    EXPECT_EQ(Core().titleMusic, nullptr) << "the area's sounds took over";
    // Once: music started again afterwards is left playing.
    Core().PlayTitleMusic(1, CExoSoundStream::kMaxVolume, 2);
    Core().StartWaitingAreaSounds();
    EXPECT_NE(Core().titleMusic, nullptr);
}

TEST_F(ClientFrameTest, ASessionThatEndsWithTheConnectionEndsTheGameOnce)
{
    AddPlayerCreature();
    m_client->RunFrame();
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    director.SetFocusObject(kBystander);
    director.SetFocusPoint(Vector{1.0f, 2.0f, 3.0f});
    Core().endOnDisconnect = 1;
    for (int round = 0; round < 2; ++round) {
        m_request.active = 1;
        m_request.kind = CAppLoadRequest::kSaveGame;
        m_request.secondOneShot = 1;
        m_client->RunFrame();
        EXPECT_EQ(m_request.active, 0);
        EXPECT_EQ(m_clientHost.stops, 1) << "round " << round;
    }
    EXPECT_EQ(Core().endOnDisconnect, 0);
    EXPECT_EQ(Core().loadedModule, nullptr);
    EXPECT_EQ(m_client->GetInputMode(), kGuiMode) << "the main menu is back";
    // Every frame starts with the in-game interface focused on nothing.
    EXPECT_EQ(director.GetFocusObject(), kInvalidObjectId);
    EXPECT_FLOAT_EQ(director.GetFocusPoint().x, 0.0f);

    // A game that ended so leaves the host's session over; with quit after
    // ending, the end stops before the menu and the session is left.
    for (const std::int32_t quit : {0, 1}) {
        m_request.active = 1;
        Core().gameEnded = 1;
        Core().quitAfterEnding = quit;
        m_client->EndGame();
        EXPECT_EQ(m_request.active, quit);
        EXPECT_EQ(Core().gameEnded, quit);
    }
}

// A time freeze stops the area's scene (it poses only the models that keep
// animating: the exempt objects') until the world's time runs again; the
// exempt models go with the world again when they leave the list.
TEST_F(ClientFrameTest, ATimeFreezeStopsTheScenesTimeButTheExemptModels)
{
    AddPlayerCreature();
    auto area = std::make_unique<CQVCArea>();
    area->LoadFromDescription(CQVCAreaDescription{});
    Core().loadedModule->SetArea(std::move(area));
    const Scene* const scene = Core().loadedModule->GetArea()->GetScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(DataTools::CubeModel("zt_traveller"))), nullptr);
    CQVCCreature* const creature = m_client->GetPlayerCreature();
    ASSERT_TRUE(creature->LoadModel(CExoText("zt_traveller"), 255, 0));
    const Gob* const model = creature->GetModelPart(255);

    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit1, 1, {kPlayerCreature});
    EXPECT_EQ(scene->IsMotionEnabled(), 0);
    EXPECT_EQ(model->GetKeepAnimating(), 1);
    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit2, 1, {kPlayerCreature, kBystander});
    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit2, 0, {});
    EXPECT_EQ(scene->IsMotionEnabled(), 0) << "bit 1 still stops the world";
    EXPECT_EQ(model->GetKeepAnimating(), 0) << "off the list, with the world";
    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit1, 0, {});
    EXPECT_EQ(scene->IsMotionEnabled(), 1);

    // Both bits, lifted in the other order.
    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit2, 1, {kPlayerCreature});
    EXPECT_EQ(scene->IsMotionEnabled(), 0);
    m_client->SetTimeFreeze(CClientAppCore::kFreezeBit2, 0, {});
    EXPECT_EQ(scene->IsMotionEnabled(), 1);
    EXPECT_EQ(model->GetKeepAnimating(), 0);
    Core().DeleteModule();
    ModelTest::Release(FindCachedModel("zt_traveller"));
}

// Taking the load screen down: its input lock and the pause icon go, the
// devices are acquired, the load music stops; it fades in from black at
// once when asked, else pumps one loading frame when asked. A screen that
// is not up only gives back its lock and hides the icon.
TEST_F(ClientFrameTest, HidingTheLoadScreenFadesInOrPumpsAFrameAsAsked)
{
    struct Case {
        bool shown;
        std::int32_t fadeIn;
        std::int32_t pump;
        bool fades;
        bool pumps;
    };
    const Case cases[] = {
        {true, 1, 1, true, false},
        {true, 0, 1, false, true},
        {true, 0, 0, false, false},
        {false, 1, 1, false, false},
        {false, 0, 1, false, false},
    };
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    Core().loadScreen.image = CExoText("ls_quay");
    Core().loadScreen.imageChosen = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shown << " " << c.fadeIn << " " << c.pump);
        if (c.shown) {
            m_client->ShowLoadScreen(0, 1, 0);
            ASSERT_TRUE(m_client->IsLoadScreenShown());
        }
        m_client->LockInput(2 | 8);
        GetExoInput()->SetAcquired(false);
        Core().loadMusic = std::make_unique<CExoSoundStream>();
        SetPauseButtonHidden(0);
        m_host.loadingFrames.clear();
        const std::int32_t fadesBefore = director.GetFadesStarted();

        m_client->HideLoadScreen(c.fadeIn, c.pump);
        EXPECT_FALSE(m_client->IsLoadScreenShown());
        EXPECT_EQ(m_client->GetInputLockReasons(), 8u) << "only the screen's own lock goes";
        EXPECT_EQ(GetPauseButtonHidden(), 60);
        EXPECT_EQ(GetExoInput()->AreDevicesAcquired(), c.shown);
        EXPECT_EQ(Core().loadMusic == nullptr, c.shown);
        EXPECT_EQ(director.GetFadesStarted(), fadesBefore + (c.fades ? 1 : 0));
        if (c.fades) {
            EXPECT_EQ(director.GetFade().type, 1);
            EXPECT_FLOAT_EQ(director.GetFade().duration, 0.0f);
        }
        EXPECT_EQ(m_host.loadingFrames.size(), c.pumps ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(Core().loadScreen.barPosition, 0);
            EXPECT_EQ(Core().loadScreen.hint, 0u);
        }
        m_client->UnlockInput(8);
    }
    Core().loadMusic.reset();
    SetPauseButtonHidden(0);
}

// Module starts and movies: the movies a module change started play to
// their end in the new module's first frame, a quit asked for during one
// dropping the rest, and what the change held back is let go; without
// movies playing the queue is dropped. A module that comes up while the
// program is in the background waits for it to come back.
class ClientFrameMovieTest : public ClientFrameTest {
protected:
    void SetUp() override
    {
        ClientFrameTest::SetUp();
        EnsurePlatformStarted();
        Core().StartMoviePlayer(std::make_unique<ClientMovieHost>(*m_client));
        m_folder = MovieTestFolder();
        for (const char* name : {"one", "two"})
            ASSERT_TRUE(WriteClip(m_folder / (std::string(name) + ".bik"), {{{"gray", 3}}, 16, 16, 10}));
        m_system.GetPathAliases().AddAlias("MOVIES", CExoText(m_folder.c_str()));
    }
    void TearDown() override
    {
        Core().DeleteMoviePlayer();
        ClientFrameTest::TearDown();
    }

    // A movie by its name in the movies folder, and by its file's path.
    static CExoText Movie(const char* name) { return CExoText(name); }
    CExoText Path(const char* name) const { return CExoText((m_folder / (std::string(name) + ".bik")).c_str()); }

    // The movies played, by the name of their file.
    std::vector<std::string> PlayedDuring(const std::function<void()>& action,
                                          const std::function<void()>& duringFirst = nullptr)
    {
        std::vector<std::string> played;
        PlaybackScript script;
        const CExoMoviePlayerInternal& internal = *Core().GetMoviePlayer()->GetInternal();
        script.onPump = [&] {
            std::string path = internal.currentPath.GetChars();
            std::replace(path.begin(), path.end(), '\\', '/');
            const std::string stem = std::filesystem::path(path).stem().string();
            if (played.empty() || played.back() != stem) {
                played.push_back(stem);
                if (played.size() == 1 && duringFirst)
                    duringFirst();
            }
        };
        const ScriptedMoviePlatform platform(script);
        action();
        return played;
    }

    std::filesystem::path m_folder;
};

TEST_F(ClientFrameMovieTest, AModuleStartPlaysTheMoviesItsChangeStartedThenThaws)
{
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    AddPlayerCreature();
    m_client->QueueMovie(Movie("one"));
    m_client->QueueMovie(Movie("two"));
    // What a module change does before its load when a server runs: the
    // world stops, the interface is busy, the movies start.
    m_client->GetWorldTimer()->Freeze();
    director.AdjustBusyCount(1);
    Core().movieWait = 1;
    Core().GetMoviePlayer()->StartMovies(m_client->TakeQueuedMovies(), 0, nullptr);
    ASSERT_TRUE(m_client->IsMoviePlaying());
    m_client->LockInput(8);
    GetExoInput()->SetAcquired(false);

    bool loadingDuringTheMovies = false;
    const std::vector<std::string> played = PlayedDuring(
        [&] { m_client->RunFrame(); }, [&] { loadingDuringTheMovies = m_client->IsLoadingModule(); });
    EXPECT_EQ(played, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(loadingDuringTheMovies);
    EXPECT_FALSE(m_client->IsMoviePlaying());
    EXPECT_EQ(Core().movieWait, 0);
    EXPECT_EQ(director.GetBusyCount(), 0) << "the change's hold and the load's given back";
    EXPECT_FALSE(m_client->GetWorldTimer()->IsFrozen());
    EXPECT_EQ(m_client->GetInputLockReasons() & 8u, 0u);
    EXPECT_EQ(Core().inputMode, 0);
    EXPECT_EQ(director.GetFade().type, 1) << "the game fades in after the movies";
    EXPECT_FALSE(m_client->IsLoadingModule());

    // A quit asked for during a movie drops the rest of the list.
    m_client->SetLoadingModule(1);
    Core().GetMoviePlayer()->StartMovies(
        [&] {
            CExoArray<CExoText> names;
            names.Add(Path("one"));
            names.Add(Path("two"));
            return names;
        }(),
        0, nullptr);
    const std::vector<std::string> cut =
        PlayedDuring([&] { m_client->RunFrame(); }, [&] { Core().quitAfterEnding = 1; });
    EXPECT_EQ(cut, (std::vector<std::string>{"one"}));
    EXPECT_FALSE(m_client->IsMoviePlaying());
    Core().quitAfterEnding = 0;
}

// The end of each frame says whether a movie plays; once the movies a load
// started are over, the input they held goes free. PlayMovie plays the one
// movie at once, unless movies are off.
TEST_F(ClientFrameMovieTest, TheFramesEndFreesALoadsMovieInputOnceTheMoviesAreOver)
{
    CExoArray<CExoText> names;
    names.Add(Path("one"));
    Core().GetMoviePlayer()->StartMovies(names, 0, nullptr);
    Core().loadMoviesStarted = 1;
    m_client->LockInput(8);
    EXPECT_NE(m_client->EndFrame(), 0) << "a movie plays";
    EXPECT_EQ(m_client->GetInputLockReasons() & 8u, 8u);
    PlayedDuring([&] { Core().WaitForMovieEnd(*m_client, 0); });
    EXPECT_EQ(m_client->EndFrame(), 0);
    EXPECT_EQ(m_client->GetInputLockReasons() & 8u, 0u);
    EXPECT_EQ(Core().loadMoviesStarted, 0);

    Core().moviesDisabled = 1;
    EXPECT_EQ(m_client->PlayMovie(Movie("two")), 0);
    EXPECT_TRUE(m_client->GetQueuedMovies().empty());
    Core().moviesDisabled = 0;
    std::int32_t played = 0;
    EXPECT_EQ(PlayedDuring([&] { played = m_client->PlayMovie(Movie("two")); }), (std::vector<std::string>{"two"}));
    EXPECT_EQ(played, 1);
    EXPECT_EQ(m_client->PlayMovie(Movie("three")), 0) << "found nowhere";
}

TEST_F(ClientFrameMovieTest, WithoutMoviesPlayingTheModuleStartDropsTheQueue)
{
    AddPlayerCreature();
    m_client->QueueMovie(Movie("one"));
    const std::vector<std::string> played = PlayedDuring([&] { m_client->RunFrame(); });
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(m_client->GetQueuedMovies().empty());
    EXPECT_FALSE(m_client->IsLoadingModule());

    // Movies queued outside a load play when asked, to their end.
    m_client->QueueMovie(Movie("two"));
    const std::vector<std::string> later = PlayedDuring([&] { m_client->PlayQueuedMovies(); });
    EXPECT_EQ(later, (std::vector<std::string>{"two"}));
    EXPECT_EQ(m_client->GetInputLockReasons() & 8u, 0u);
    EXPECT_TRUE(m_client->IsLoadingModule()) << "the next frame hands the module back";
}

// Once the start-up list holds the end-game movie the ending runs: its
// movies play under the ending's own music, at the movie volume, which
// stops as the ending is over.
TEST_F(ClientFrameMovieTest, TheEndingsMoviesPlayUnderItsOwnMusicUntilTheEndingIsOver)
{
    Core().options = std::make_unique<CQVClientOptions>();
    Core().options->movieVolume = 60;
    CExoArray<CExoText> plain;
    plain.Add(Path("one"));
    PlayedDuring([&] { Core().PlayMovieList(*m_client, plain, 0, 0, nullptr); });
    EXPECT_EQ(Core().endingMusic, nullptr) << "no ending, no ending music";

    // The end-game movie is not there to play: its name is enough.
    Core().startupMovies.Add(CExoText(".\\movies\\55.bik"));
    PlayedDuring([&] { Core().PlayQueuedStartupMovies(1); });
    EXPECT_EQ(Core().endMovieMusic, 1);
    ASSERT_NE(Core().endingMusic, nullptr) << "the end-game movie plays under the ending's music";
    m_client->UnlockInput(128);
    CExoArray<CExoText> ending;
    ending.Add(Path("two"));
    EXPECT_EQ(PlayedDuring([&] { Core().PlayMovieList(*m_client, ending, 0, 0, nullptr); }),
              (std::vector<std::string>{"two"}));
    ASSERT_NE(Core().endingMusic, nullptr);
    EXPECT_EQ(Core().endingMusic->GetResName(), CExoText("evil_ending"));
    EXPECT_EQ(Core().endingMusic->GetVolume(), 60 * 127 / 100);
    Core().SetEndingMusic(0);
    EXPECT_EQ(Core().endingMusic, nullptr);
}

TEST_F(ClientFrameTest, AModuleThatComesUpInTheBackgroundWaitsForTheForeground)
{
    CQVGuiInGameDirector& director = *m_client->GetInGameGuiDirector();
    AddPlayerCreature();
    m_clientHost.active = false;
    m_client->RunFrame();
    m_client->RunFrame();
    EXPECT_TRUE(m_client->IsLoadingModule());
    EXPECT_EQ(director.GetFadesStarted(), 0);
    m_clientHost.active = true;
    m_client->RunFrame();
    EXPECT_FALSE(m_client->IsLoadingModule());
    EXPECT_EQ(director.GetFadesStarted(), 1);
}

} // namespace
} // namespace Zel::Test
