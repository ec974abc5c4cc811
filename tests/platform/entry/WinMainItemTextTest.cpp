// An item's description through the program's entry, by the player's mouse
// alone: the pack's button on the heads-up display opens the inventory on
// the traveller's watch sabre, whose property lines and own words the
// description pane shows, and a click on the baton he carries shows the
// baton's instead, on the screen as in the pane.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCModule.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/ingame/CQVGuiInGameInventory.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiMainInterface.h"
#include "platform/entry/WinMainFixture.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"

namespace {

using namespace Zel::EntryTest;

CQVGuiExtent OnScreen(const CQVGuiPanel& panel, const CQVGuiControl& control)
{
    const CQVGuiExtent place = panel.GetScreenRect();
    const CQVGuiExtent extent = control.GetExtent();
    return {place.left + extent.left, place.top + extent.top, extent.width, extent.height};
}

// How many pixels of the rectangle differ between two screenshots of the
// same size.
int ChangedPixels(const std::string& before, const std::string& after, const CQVGuiExtent& box)
{
    if (before.size() <= 18 || before.size() != after.size())
        return -1;
    const int height = static_cast<unsigned char>(after[14]) | static_cast<unsigned char>(after[15]) << 8;
    int changed = 0;
    for (int y = box.top; y < box.top + box.height; ++y) {
        for (int x = box.left; x < box.left + box.width; ++x) {
            const std::array<int, 3> was = TgaPixel(before, height - 1 - y, x);
            const std::array<int, 3> now = TgaPixel(after, height - 1 - y, x);
            if (std::abs(was[0] - now[0]) + std::abs(was[1] - now[1]) + std::abs(was[2] - now[2]) > 60)
                ++changed;
        }
    }
    return changed;
}

// The pack's button opens the inventory on its first row, the sabre he
// wears, with the lines of its base item and its enhancement, then its
// description; a click on the baton's row shows the baton's.
TEST_F(WinMainTest, APackRowClickedShowsTheItemsPropertyLinesAndDescription)
{
    Zel::SetBundleResourceFolder("");
    m_hooks.pumpMicroseconds = 100000;
    const GuiDisplay display;
    const std::string shotName = "{kApplicationSupportFolderType}\\itemtextshot";
    enum class Step { Enter, OpenPack, WaitForPack, ShootBefore, ClickRow, WaitForText, ShootAfter, Done };
    Step step = Step::Enter;
    std::uint64_t stepFrame = 0;
    std::string before;
    std::string after;
    std::string first;
    std::string shown;
    CQVGuiExtent pane{};
    std::array<int, 2> rowPoint{};
    bool batonListed = false;
    TimedMouse mouse;
    const auto next = [&](Step to) {
        step = to;
        stepFrame = Zel::GetFramesDrawn();
    };
    const auto waited = [&](std::uint64_t frames) { return Zel::GetFramesDrawn() >= stepFrame + frames; };
    // A screenshot four frames into the step, read two frames after it is
    // asked for; true once read.
    bool shotAsked = false;
    const auto shoot = [&](CClientExoApp& client, std::string& into) {
        if (!shotAsked && waited(4)) {
            client.RequestScreenshot(CExoText(shotName.c_str()));
            shotAsked = true;
            stepFrame = Zel::GetFramesDrawn();
        } else if (shotAsked && waited(2)) {
            into = TakeScreenshotFile(shotName);
            shotAsked = false;
            return true;
        }
        return false;
    };
    m_hooks.step = [&] {
        mouse.PushDue();
        if (step == Step::Done || Zel::GetFramesDrawn() >= 600) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->shown == nullptr || game->client->GetModule()->GetCamera() == nullptr)
            return;
        CClientExoApp& client = *game->client;
        CQVGuiInGameDirector* const inGame = client.GetInGameGuiDirector();
        CQVGuiDirector* const director = client.GetGuiDirector();
        if (inGame == nullptr || director == nullptr || inGame->IsFading() || inGame->GetMainInterfacePanel() == nullptr)
            return;
        if (stepFrame == 0)
            stepFrame = Zel::GetFramesDrawn();
        auto* const inventory = dynamic_cast<CQVGuiInGameInventory*>(inGame->GetMenuPage(1));
        switch (step) {
        case Step::Enter:
            if (waited(20))
                next(Step::OpenPack);
            return;
        case Step::OpenPack: {
            CQVGuiMainInterface& hud = *inGame->GetMainInterfacePanel();
            const CQVGuiExtent pack = OnScreen(hud, hud.GetMenuButton(1));
            mouse.MoveAndPress(pack.left + pack.width / 2, pack.top + pack.height / 2);
            next(Step::WaitForPack);
            return;
        }
        case Step::WaitForPack:
            if (inventory == nullptr || director->HasPanel(inventory) == 0 || !waited(6))
                return;
            first = inventory->GetDescription().GetText().GetStyle().GetText().GetChars();
            next(Step::ShootBefore);
            return;
        case Step::ShootBefore:
            if (shoot(client, before))
                next(Step::ClickRow);
            return;
        case Step::ClickRow: {
            CQVGuiListBox& list = inventory->GetItemList();
            const CQVGuiExtent listPlace = OnScreen(*inventory, list);
            for (std::int32_t index = 0; index < list.GetItemCount(); ++index) {
                auto* const entry = dynamic_cast<CQVGuiInGameItemEntry*>(list.GetItem(index));
                const CQVSItem* const item = entry != nullptr ? game->server->FindItem(entry->GetItemId()) : nullptr;
                if (item == nullptr || item->tag != CExoText("tw_baton"))
                    continue;
                batonListed = true;
                const CQVGuiExtent row = entry->GetExtent();
                rowPoint = {listPlace.left + row.left + row.width / 2, listPlace.top + row.top + row.height / 2};
            }
            if (!batonListed)
                return;
            mouse.MoveAndPress(rowPoint[0], rowPoint[1]);
            next(Step::WaitForText);
            return;
        }
        case Step::WaitForText:
            shown = inventory->GetDescription().GetText().GetStyle().GetText().GetChars();
            if (shown == first && !waited(30))
                return;
            pane = OnScreen(*inventory, inventory->GetDescriptionList());
            next(Step::ShootAfter);
            return;
        case Step::ShootAfter:
            if (shoot(client, after))
                next(Step::Done);
            return;
        case Step::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    ASSERT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step);
    EXPECT_TRUE(batonListed) << "the pack lists the baton he carries";
    // His sabre: the feat its base item asks, 1d8 of physical damage with
    // its +2, the base item's critical range and multiplier, the attack line
    // of its enhancement, then its own words.
    EXPECT_EQ(first, "Required feats:\nSteady Aim\n\n"
                     "Damage: Physical, 3-10\n\n"
                     "Critical:\n19-20,x2\n\n"
                     "Attack: +2\n\n"
                     "The watch's own pattern, its guard stamped with the harbour's tide mark.");
    // The baton has no properties: its base item's lines and its words.
    EXPECT_EQ(shown, "Required feats:\nSteady Aim\n\n"
                     "Damage: Physical, 1-6\n\n"
                     "Critical:\n19-20,x2\n\n"
                     "\n"
                     "A length of oak shod with iron, wound with tarred rope at the grip.");
    // The pane's glyphs change with the text.
    EXPECT_GT(ChangedPixels(before, after, pane), 200) << "in the description pane at " << pane.left << ", "
                                                       << pane.top << " (" << pane.width << " x " << pane.height
                                                       << ")";
}

} // namespace
