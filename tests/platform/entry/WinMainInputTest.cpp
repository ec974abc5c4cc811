// The player's own input on the running quay, through the program's entry:
// every input is an SDL event the program reads as it would from the
// player's mouse, keys or fingers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "platform/entry/WinMainFixture.h"
#include "render/scene/Camera.h"

namespace {

using namespace Zel::EntryTest;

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
