// The merchant's store through the program's entry, by the player's mouse
// alone: the chandler's stall on the quay opens his store, and a purchase
// there costs the party the price of what it bought.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiStore.h"
#include "platform/entry/GameMain.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSStore.h"

namespace {

using namespace Zel::EntryTest;

// Two clicks on the stall (select, then use) walk the traveller up to it,
// its use script opens the chandler's store, and a click on the first of
// his goods and one on BTN_Accept buy it: the party's credits drop by its
// price and the party holds one more of it.
TEST_F(WinMainTest, AtTheChandlersStallTheTravellerBuysForItsPrice)
{
    Zel::SetBundleResourceFolder("");
    // A tenth of a second of program time a frame, so the 1200-frame limit below is about two
    // minutes of game time for the walk and the purchase.
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    enum class Step { Enter, Hover, Select, Use, Entry, Accept, Wait, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    std::array<int, 2> stallPoint{};
    ObjectId stall = kInvalidObjectId;
    // The -1 marks a figure that was never read: a run that stops early fails the checks at the
    // end instead of passing on zeros.
    std::int32_t creditsBefore = -1;
    std::int32_t price = -1;
    std::int32_t creditsAfter = -1;
    bool storeOpened = false;
    ControlClick click;
    TimedMouse mouse;
    // Restamps the frame with each change of step, so that the waits below count from the step's
    // own start.
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    m_hooks.step = [&] {
        // Runs ahead of every early return, so that mouse events queued by one step still go out
        // while a later step waits.
        mouse.PushDue();
        // On reaching the frame limit the step is not yet Done, which the last check reports.
        if (step == Step::Done || Zel::GetFramesDrawn() >= 1200) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->shown == nullptr || game->traveller == nullptr ||
            game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const inGame = client.GetInGameGuiDirector();
        CQVCObject* const stallCopy = FindCopyByTag(client, "tw_stall");
        if (stallCopy == nullptr || inGame == nullptr || inGame->IsFading())
            return;
        // Null until the store's panel is listed. Use is left only once it is there, and Entry and
        // Accept rely on it staying listed.
        auto* const store = FindListedPanel<CQVGuiStore>(client);
        // Zero means unset: Enter's wait starts when the quay is ready, not at program start.
        // Ready at frame 50, it acts from frame 70.
        if (stepFrame == 0)
            stepFrame = Zel::GetFramesDrawn();
        switch (step) {
        case Step::Enter:
            if (Zel::GetFramesDrawn() < stepFrame + 20)
                return;
            // Read before any click, as the purchase is measured against it.
            creditsBefore = game->traveller->GetGoldHeld();
            stall = stallCopy->GetId();
            stallPoint = WindowPointOf(client, stallCopy->GetPosition() + Vector{0.0f, 0.0f, 0.4f});
            {
                SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, stallPoint[0], stallPoint[1]);
                SDL_PushEvent(&motion);
            }
            next(Step::Hover);
            return;
        case Step::Hover:
            // Goes on as soon as the pointer hovers the stall, or after ten frames in any case, so
            // a missed hover cannot hold the script here.
            if (client.GetCore()->hoverId != stall && Zel::GetFramesDrawn() < stepFrame + 10)
                return;
            mouse.Press(stallPoint[0], stallPoint[1]);
            next(Step::Select);
            return;
        case Step::Select:
            // Keeps the two clicks apart, so the first has selected the stall before the second
            // uses it.
            if (Zel::GetFramesDrawn() < stepFrame + 8)
                return;
            mouse.Press(stallPoint[0], stallPoint[1]);
            next(Step::Use);
            return;
        case Step::Use:
            // The traveller walks up to the stall; its script opens the store.
            if (store == nullptr || store->GetShopList().GetItemCount() == 0)
                return;
            storeOpened = true;
            next(Step::Entry);
            return;
        case Step::Entry: {
            CQVGuiControl* const first = store->GetShopList().GetItem(0);
            // Called again on each pump until it reports the click complete.
            if (!click.Step(*store, *first))
                return;
            next(Step::Accept);
            return;
        }
        case Step::Accept: {
            const auto* const entry = dynamic_cast<const CQVGuiStoreItemEntry*>(store->GetShopList().GetSelectedItem());
            const CQVSStore* const merchant = game->server->FindStore(store->GetStore());
            const CQVSItem* const item = entry != nullptr ? FindEntryItem(entry->GetItemId()) : nullptr;
            // Stays null until the click on the row has selected it.
            if (item == nullptr || merchant == nullptr)
                return;
            // Asked before Accept is clicked, while the goods are still the merchant's; it is read
            // afresh on each pump until that click completes.
            price = merchant->GetSellingPrice(*item);
            if (!click.Step(*store, store->GetAcceptButton()))
                return;
            next(Step::Wait);
            return;
        }
        case Step::Wait:
            creditsAfter = game->traveller->GetGoldHeld();
            // The purse may change some frames after the click. If it never does, the step ends
            // after 30 frames and the price check fails.
            if (creditsAfter != creditsBefore || Zel::GetFramesDrawn() >= stepFrame + 30)
                next(Step::Done);
            return;
        case Step::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(storeOpened) << "the stall's use script opened the chandler's store";
    EXPECT_GT(creditsBefore, 0) << "the traveller's purse is the party's credits";
    EXPECT_GT(price, 0) << "the chandler charges for his goods";
    EXPECT_LE(price, creditsBefore);
    // With 100 credits and a price of 30, exactly 70 must remain.
    EXPECT_EQ(creditsAfter, creditsBefore - price) << "the purchase cost its price";
    EXPECT_EQ(step, Step::Done);
}

} // namespace
