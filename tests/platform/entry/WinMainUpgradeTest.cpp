// The program's upgrade screens as the player reaches them: the quay's
// workbench used by two clicks opens them, and the player's clicks choose
// the ranged weapons, the salvaged carbine, fit the brass sight in its
// first slot and assemble.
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
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiUpgrade.h"
#include "gui/ingame/CQVGuiUpgradeItemSelect.h"
#include "gui/ingame/CQVGuiUpgradeSelection.h"
#include "gui/ingame/CQVUpgradeItemEntry.h"
#include "platform/entry/GameMain.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"

namespace {

using namespace Zel::EntryTest;

// The carbine's sight is row 2 of the demo's "upgrade" table.
constexpr std::uint32_t kSightBit = 1u << 2;

// Goes from tag to id in the party's inventory, then from id to item on the server. The test takes
// a null result to mean that the party does not hold such an item.
CQVSItem* PartyItemByTag(CServerExoApp& server, const char* tag)
{
    return server.FindItem(server.GetPartyState().GetPartyInventory().FindItemIdByTag(CExoText(tag)));
}

// A control's middle on the screen.
std::array<int, 2> MiddleOf(const CQVGuiPanel& panel, const CQVGuiControl& control)
{
    // The control's extent is relative to its panel, so the panel's place on the screen is added.
    // With a panel at left 100 and a control at left 20, 50 wide, x is 100 + 20 + 25 = 145.
    const CQVGuiExtent screen = panel.GetScreenRect();
    const CQVGuiExtent extent = control.GetExtent();
    return {screen.left + extent.left + extent.width / 2, screen.top + extent.top + extent.height / 2};
}

// The hook is a chain of steps run by the game's frames: each step waits for its panel or its
// frame count, sends one click and hands over to the next. What it sees goes into the locals,
// which are checked once the program has ended.
TEST_F(WinMainTest, TheQuaysWorkbenchOpensTheUpgradeScreensAndTheClicksFitTheSightOnTheCarbine)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    enum class Step { Enter, Hover, Select, WaitForScreens, Category, Choose, Entry, Take, Slot, Assemble, Done };
    Step step = Step::Enter;
    // Zero until the quay is first ready; after that, the frame on which the current step began.
    std::uint64_t stepFrame = 0;
    std::array<int, 2> benchPoint{};
    ObjectId bench = kInvalidObjectId;
    bool opened = false;
    bool itemsListed = false;
    bool onBench = false;
    std::uint32_t fittedBits = 0;
    std::uint32_t keptBits = 0;
    bool sightLeftPack = false;
    TimedMouse mouse;
    const auto click = [&mouse](const std::array<int, 2>& at) { mouse.MoveAndPress(at[0], at[1]); };
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    const auto waited = [&](std::uint64_t frames) { return Zel::GetFramesDrawn() >= stepFrame + frames; };
    m_hooks.step = [&] {
        // Comes before every early return, so that mouse events still due go out while a step
        // waits or the screen fades.
        mouse.PushDue();
        // The frame limit ends a run that is stuck; the step is then short of Done, which the last
        // expectation reports.
        if (step == Step::Done || Zel::GetFramesDrawn() >= 1400) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->shown == nullptr || game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const inGame = client.GetInGameGuiDirector();
        CQVGuiDirector* const director = client.GetGuiDirector();
        CQVCObject* const benchCopy = FindCopyByTag(client, "tw_workbench");
        // Nothing advances during a fade, but its frames still count towards the step's wait.
        if (benchCopy == nullptr || inGame == nullptr || director == nullptr || inGame->IsFading())
            return;
        // The first wait counts from the first frame on which the quay is ready. Left at 0, with
        // the quay ready on frame 90, the wait of 20 frames would be over at once.
        if (stepFrame == 0)
            stepFrame = Zel::GetFramesDrawn();
        CQVGuiUpgradeSelection* const selection = inGame->GetPanels()->upgradeSelection.get();
        switch (step) {
        case Step::Enter: {
            if (!waited(20))
                return;
            bench = benchCopy->GetId();
            // A little above the workbench's origin. The point is worked out once and serves the
            // hover and both clicks, so the view must not move between them.
            benchPoint = WindowPointOf(client, benchCopy->GetPosition() + Vector{0.0f, 0.0f, 0.4f});
            SDL_Event motion = MouseEvent(SDL_MOUSEMOTION, benchPoint[0], benchPoint[1]);
            SDL_PushEvent(&motion);
            next(Step::Hover);
            return;
        }
        case Step::Hover:
            // Goes on as soon as the workbench is hovered, or after 10 frames without that; a miss
            // then shows in the later steps.
            if (client.GetCore()->hoverId != bench && !waited(10))
                return;
            click(benchPoint);
            next(Step::Select);
            return;
        case Step::Select:
            // Eight frames, 0.8 seconds at this pace, keep the second click apart from the first.
            if (!waited(8))
                return;
            click(benchPoint);
            next(Step::WaitForScreens);
            return;
        case Step::WaitForScreens:
            // The wait runs from the click and not from the panel's appearance: a panel that comes
            // up after four frames or more is clicked on at once.
            if (selection == nullptr || director->GetTopModalPanel() != selection || !waited(4))
                return;
            opened = true;
            click(MiddleOf(*selection, selection->GetCategoryButton(CQVGuiUpgradeSelection::kRanged)));
            next(Step::Category);
            return;
        case Step::Category:
            // A highlighted category shows that the click on the ranged weapons was taken; only
            // then is the button for their items pressed.
            if (selection == nullptr || selection->GetHighlightedCategory() == nullptr || !waited(6))
                return;
            click(MiddleOf(*selection, selection->GetUpgradeItemsButton()));
            next(Step::Choose);
            return;
        case Step::Choose: {
            if (selection == nullptr || director->GetTopModalPanel() != &selection->GetItemSelect() || !waited(4))
                return;
            CQVGuiUpgradeItemSelect& choice = selection->GetItemSelect();
            CQVGuiListBox& list = choice.GetItemList();
            // Rows of another type and rows whose item the server does not find are passed over.
            // The step moves on even without a carbine, and itemsListed then stays false.
            for (std::int32_t index = 0; index < list.GetItemCount(); ++index) {
                auto* const entry = dynamic_cast<CQVUpgradeItemEntry*>(list.GetItem(index));
                const CQVSItem* const item = entry != nullptr ? game->server->FindItem(entry->GetItemId()) : nullptr;
                if (item == nullptr || item->tag != CExoText("tw_carbine"))
                    continue;
                itemsListed = true;
                const CQVGuiExtent inner = list.GetInnerExtent();
                const CQVGuiExtent row = entry->GetExtent();
                const CQVGuiExtent screen = choice.GetScreenRect();
                const CQVGuiExtent at = list.GetExtent();
                // Four nested origins add up: panel, list, the list's inner area and row. For
                // example 200 + 30 + 5 + 0, plus half of a row 240 wide, gives x = 355.
                click({screen.left + at.left + inner.left + row.left + row.width / 2,
                       screen.top + at.top + inner.top + row.top + row.height / 2});
            }
            next(Step::Entry);
            return;
        }
        case Step::Entry:
            if (selection == nullptr || !waited(6))
                return;
            click(MiddleOf(selection->GetItemSelect(), selection->GetItemSelect().GetUpgradeItemButton()));
            next(Step::Take);
            return;
        case Step::Take: {
            CQVGuiUpgrade* const workbench = selection != nullptr ? &selection->GetItemSelect().GetWorkbench() : nullptr;
            if (workbench == nullptr || director->GetTopModalPanel() != workbench || !waited(4))
                return;
            // Read before the slot is clicked, so it tells which item the choice brought here.
            onBench = workbench->GetItem() != nullptr && workbench->GetItem()->tag == CExoText("tw_carbine");
            click(MiddleOf(*workbench, workbench->GetFourSlotButton(0)));
            next(Step::Slot);
            return;
        }
        case Step::Slot: {
            CQVGuiUpgrade& workbench = selection->GetItemSelect().GetWorkbench();
            if (!waited(6))
                return;
            // Taken before assembling, to tell a sight that never went in from one lost on
            // assembling.
            fittedBits = workbench.GetItem() != nullptr ? workbench.GetItem()->upgrades : 0;
            click(MiddleOf(workbench, workbench.GetAssembleButton()));
            next(Step::Assemble);
            return;
        }
        case Step::Assemble: {
            if (selection == nullptr || director->GetTopModalPanel() != &selection->GetItemSelect() || !waited(4))
                return;
            // Looked up in the party's inventory and not on the workbench, so the bits are those
            // of the carbine the player keeps.
            const CQVSItem* const carbine = PartyItemByTag(*game->server, "tw_carbine");
            keptBits = carbine != nullptr ? carbine->upgrades : 0;
            sightLeftPack = PartyItemByTag(*game->server, "tw_scope") == nullptr;
            next(Step::Done);
            return;
        }
        case Step::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    EXPECT_TRUE(opened) << "the workbench's use script opened the upgrade screens";
    EXPECT_TRUE(itemsListed) << "the ranged weapons list the carbine";
    EXPECT_TRUE(onBench) << "the carbine went to the workbench";
    // The mask leaves the other slots out: upgrades of 4 or 5 both give 4 here, while 1 gives 0
    // and fails.
    EXPECT_EQ(fittedBits & kSightBit, kSightBit) << "the sight's slot took the sight";
    EXPECT_EQ(keptBits & kSightBit, kSightBit) << "assembled, the carbine keeps its sight";
    EXPECT_TRUE(sightLeftPack) << "and the sight left the pack";
    EXPECT_EQ(step, Step::Done);
}

} // namespace
