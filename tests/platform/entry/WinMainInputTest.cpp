// The player's own input on the running quay, through the program's entry:
// every input is an SDL event the program reads as it would from the
// player's mouse, keys or fingers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "datatools/GuiDirectorData.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "platform/entry/WinMainFixture.h"
#include "render/scene/Camera.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"

namespace {

using namespace Zel::EntryTest;

// A finger going down, moving or lifting at a window point, as a touch
// screen reports it: the finger's own event (the window's share of the
// point) and the mouse events SDL makes of the touch, which tell the touch
// apart by their mouse id: a finger going down moves the pointer there
// first.
void PushTouch(Uint32 fingerType, int x, int y)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow, &width, &height);
    SDL_Event finger{};
    finger.type = fingerType;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 1;
    finger.tfinger.x = static_cast<float>(x) / static_cast<float>(width);
    finger.tfinger.y = static_cast<float>(y) / static_cast<float>(height);
    finger.tfinger.pressure = fingerType == SDL_FINGERUP ? 0.0f : 1.0f;
    SDL_PushEvent(&finger);
    SDL_Event mouse{};
    if (fingerType != SDL_FINGERUP) {
        mouse = MouseEvent(SDL_MOUSEMOTION, x, y);
        mouse.motion.which = SDL_TOUCH_MOUSEID;
        mouse.motion.state = fingerType == SDL_FINGERMOTION ? SDL_BUTTON_LMASK : 0;
        SDL_PushEvent(&mouse);
    }
    if (fingerType != SDL_FINGERMOTION) {
        mouse = MouseEvent(fingerType == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, x, y);
        mouse.button.which = SDL_TOUCH_MOUSEID;
        mouse.button.state = fingerType == SDL_FINGERDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&mouse);
    }
}

// A window point of a world point the module camera shows: the camera's
// screen point counts its rows from the bottom, the window from the top.
std::array<int, 2> WindowPointOf(CClientExoApp& client, const Vector& world)
{
    float x = 0.0f;
    float y = 0.0f;
    client.GetModule()->GetCamera()->WorldToScreen(false, world, x, y);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(Zel::FindWindowRecord(Zel::GetMainWindow())->sdlWindow, &width, &height);
    return {static_cast<int>(x), height - 1 - static_cast<int>(y)};
}

// What the pointer tests do to the harbourmaster once the traveller stands
// beside him: a press and a release on him, by the mouse or by a finger.
enum class Pointer { Mouse, Touch };

void PushPress(Pointer pointer, const std::array<int, 2>& at, bool down)
{
    if (pointer == Pointer::Touch) {
        PushTouch(down ? SDL_FINGERDOWN : SDL_FINGERUP, at[0], at[1]);
        return;
    }
    SDL_Event event = MouseEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, at[0], at[1]);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// The traveller walks up beside the harbourmaster (the commands' stand-in
// walk, clear of the grating and the needle), then the pointer goes over
// the harbourmaster and presses twice, each press released a frame later;
// after the second the script waits up to 60 frames for his talk. It keeps
// the target after each press and whether his talk began, with the
// conversation's owner; with the mouse, a screenshot of the cursor over him
// before each press.
class TwoPressesOnTheHarbourmaster {
public:
    TwoPressesOnTheHarbourmaster(ScriptedHooks& hooks, Pointer pointer) : m_hooks(hooks), m_pointer(pointer)
    {
        hooks.pumpMicroseconds = 100000;
        hooks.passToGameHooks = true;
        hooks.step = [this] { Step(); };
    }

    bool done = false;
    // The harbourmaster's server id and his copy's.
    ObjectId harbourmaster = kInvalidObjectId;
    ObjectId harbourmasterCopy = kInvalidObjectId;
    ObjectId targetAfterFirst = kInvalidObjectId;
    ObjectId targetAfterSecond = kInvalidObjectId;
    bool talked = false;
    ObjectId owner = kInvalidObjectId;
    // With the mouse: the frame before each press, and the GUI pointer then.
    std::array<std::string, 2> cursorShots;
    std::int32_t pointerX = -1;
    std::int32_t pointerY = -1;

private:
    static constexpr const char* kShotName = "{kApplicationSupportFolderType}\\cursorshot";

    enum class Stage { Enter, Walking, Settle, Over, Shot, Press, Release, Pressed, Done };

    void Next(Stage to)
    {
        m_stage = to;
        m_stageFrame = Zel::GetFramesDrawn();
    }
    std::uint64_t FramesInStage() const { return Zel::GetFramesDrawn() - m_stageFrame; }

    void Step()
    {
        if (m_stage == Stage::Done || Zel::GetFramesDrawn() >= 700) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || game->shown == nullptr ||
            game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        const CQVSCreature* const serverHarbourmaster =
            game->server->FindCreature(game->server->GetModule()->GetObjectByTag(CExoText("tw_harbourmaster"), 0));
        ASSERT_NE(serverHarbourmaster, nullptr);
        harbourmaster = serverHarbourmaster->GetId();
        harbourmasterCopy = CClientExoApp::ServerToClientObjectId(harbourmaster);
        const CQVGuiInGameDirector* const director = client.GetInGameGuiDirector();
        ASSERT_NE(director, nullptr);
        const ObjectId target = client.GetCore()->selectedTarget;
        switch (m_stage) {
        case Stage::Enter:
            if (client.GetCreatureById(harbourmasterCopy) == nullptr)
                return;
            Next(Stage::Walking);
            [[fallthrough]];
        case Stage::Walking:
            if (!m_walk.Go(client, *game->traveller, *game->shown))
                return;
            Next(Stage::Settle);
            return;
        case Stage::Settle:
            // Frames for the camera to come round behind him.
            if (FramesInStage() < 15)
                return;
            Next(Stage::Over);
            [[fallthrough]];
        case Stage::Over:
            // His chest, where he stands now.
            m_at = WindowPointOf(client, serverHarbourmaster->GetPosition() + Vector{0.0f, 0.0f, 1.0f});
            if (m_pointer == Pointer::Touch) {
                Next(Stage::Press);
                return;
            }
            {
                SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, m_at[0], m_at[1]);
                SDL_PushEvent(&motion);
            }
            Next(Stage::Shot);
            return;
        case Stage::Shot:
            // The cursor over him, once the pointer has come there.
            if (FramesInStage() < 3)
                return;
            client.GetGuiDirector()->GetPointerPosition(pointerX, pointerY);
            client.RequestScreenshot(CExoText(kShotName));
            Next(Stage::Press);
            return;
        case Stage::Press:
            if (FramesInStage() < 2)
                return;
            if (m_pointer == Pointer::Mouse)
                cursorShots[static_cast<std::size_t>(m_presses)] = TakeScreenshotFile(kShotName);
            PushPress(m_pointer, m_at, true);
            Next(Stage::Release);
            return;
        case Stage::Release:
            if (FramesInStage() < 1)
                return;
            PushPress(m_pointer, m_at, false);
            ++m_presses;
            Next(Stage::Pressed);
            return;
        case Stage::Pressed:
            if (m_presses == 1) {
                if (target != harbourmasterCopy && FramesInStage() < 20)
                    return;
                targetAfterFirst = target;
                Next(Stage::Over);
                return;
            }
            if (director->GetConversationEntriesShown() < 1 && FramesInStage() < 60)
                return;
            targetAfterSecond = target;
            talked = director->GetConversationEntriesShown() >= 1;
            owner = director->GetConversationOwner();
            done = true;
            Next(Stage::Done);
            return;
        case Stage::Done:
            return;
        }
    }

    ScriptedHooks& m_hooks;
    Pointer m_pointer;
    Stage m_stage = Stage::Enter;
    std::uint64_t m_stageFrame = 0;
    int m_presses = 0;
    QuayWalk m_walk;
    std::array<int, 2> m_at{0, 0};
};

// The screenshot shows the cursor's picture of the name at the pointer: the
// flat colour the demo's data gives it, inside the square that reaches
// right and down from the pointer's tip.
void ExpectCursorPicture(const std::string& tga, int pointerX, int pointerY, const std::string& name)
{
    SCOPED_TRACE(name);
    ASSERT_GT(tga.size(), 18u);
    const std::vector<DataTools::FlatPicture> pictures = DataTools::GuiDirectorPictures();
    const auto picture = std::find_if(pictures.begin(), pictures.end(),
                                      [&](const DataTools::FlatPicture& flat) { return flat.name == name; });
    ASSERT_NE(picture, pictures.end());
    const int height = static_cast<unsigned char>(tga[14]) | static_cast<unsigned char>(tga[15]) << 8;
    for (const int inside : {2, 9}) {
        const std::array<int, 3> pixel = TgaPixel(tga, height - 1 - (pointerY + inside), pointerX + inside);
        EXPECT_NEAR(pixel[2], picture->red, 12) << inside;
        EXPECT_NEAR(pixel[1], picture->green, 12) << inside;
        EXPECT_NEAR(pixel[0], picture->blue, 12) << inside;
    }
}

// A click of the mouse on the harbourmaster makes him the target; a second
// click on him, the target, runs his first action, talk: the traveller walks
// up, his talk begins and the in-game director names him its owner. The
// cursor over him, the target, shows the talk picture.
TEST_F(WinMainTest, AClickSelectsTheHarbourmasterAndASecondClickStartsHisTalk)
{
    Zel::SetBundleResourceFolder("");
    const GuiDisplay display;
    const TwoPressesOnTheHarbourmaster presses(m_hooks, Pointer::Mouse);
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_TRUE(presses.done);
    EXPECT_EQ(presses.targetAfterFirst, presses.harbourmasterCopy) << "the first click selects him";
    EXPECT_TRUE(presses.talked) << "the second click starts his talk";
    EXPECT_EQ(presses.owner, presses.harbourmaster) << "the director names him the talk's owner";
    // Over him once he is the target, the cursor offers his first action,
    // talk.
    ExpectCursorPicture(presses.cursorShots[1], presses.pointerX, presses.pointerY, "gui_mp_talku");
}

// The drying net's row of "Placeables" lets the pointer through it: from
// the start, the pointer on one of its cords, in front of the net mender's
// basket, hovers the basket; the net itself is never the hover.
TEST_F(WinMainTest, ThePointerOnTheDryingNetHoversTheBasketBehindIt)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    enum class Step { Enter, Over, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    ObjectId basket = kInvalidObjectId;
    ObjectId net = kInvalidObjectId;
    ObjectId hovered = kInvalidObjectId;
    m_hooks.step = [&] {
        if (step == Step::Done || Zel::GetFramesDrawn() >= 300) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->shown == nullptr || game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        const CQVCObject* const basketCopy = FindCopyByTag(client, "tw_basket");
        const CQVCObject* const netCopy = FindCopyByTag(client, "tw_net_rack");
        if (basketCopy == nullptr || netCopy == nullptr)
            return;
        basket = basketCopy->GetId();
        net = netCopy->GetId();
        switch (step) {
        case Step::Enter: {
            if (stepFrame == 0)
                stepFrame = Zel::GetFramesDrawn();
            if (Zel::GetFramesDrawn() < stepFrame + 20)
                return;
            // Where the line from the camera to the basket's middle crosses
            // the net, moved to the height of the cord nearest it.
            const Vector eye = client.GetModule()->GetCamera()->GetPosition();
            const Vector middle = basketCopy->GetPosition() + Vector{0.0f, 0.0f, 0.25f};
            const float across = (netCopy->GetPosition().x - eye.x) / (middle.x - eye.x);
            Vector onNet = eye + (middle - eye) * across;
            float cord = 0.48f;
            for (const float height : {0.98f, 1.48f})
                cord = std::abs(height - onNet.z) < std::abs(cord - onNet.z) ? height : cord;
            onNet.z = cord;
            const std::array<int, 2> at = WindowPointOf(client, onNet);
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, at[0], at[1]);
            SDL_PushEvent(&motion);
            step = Step::Over;
            stepFrame = Zel::GetFramesDrawn();
            return;
        }
        case Step::Over:
            hovered = client.GetCore()->hoverId;
            if (hovered != basket && Zel::GetFramesDrawn() < stepFrame + 10)
                return;
            step = Step::Done;
            return;
        case Step::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(step, Step::Done);
    EXPECT_NE(hovered, net) << "the net is never the hover";
    EXPECT_EQ(hovered, basket) << "the basket behind it is";
}

} // namespace
