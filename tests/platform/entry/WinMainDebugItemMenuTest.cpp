// The developer's item menu by the player's own keys and taps: with the
// cheats on, the console's "itemmenu" puts the base item types over the
// quay, a tap on the baton's type lists the demo's baton, and a tap on it
// puts a baton into the traveller's inventory and takes the menu down.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/entry/WinMainFixture.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiListBox.h"
#include "gui/frontend/CQVGuiCreateItemMenu.h"
#include "gui/frontend/CQVGuiCreateItemSubMenu.h"
#include "platform/entry/RenderWindowProc.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"

namespace {

using namespace Zel::EntryTest;

// Items of the tag the creature carries.
std::int32_t Carried(const CQVSCreature& creature, const char* tag)
{
    std::int32_t count = 0;
    const CQVItemRepository& carried = const_cast<CQVSCreature&>(creature).GetItemRepository(1);
    for (std::int32_t i = 0; i < carried.GetCount(); ++i)
        count += std::strcmp(carried.GetItemAt(i)->tag.GetChars(), tag) == 0 ? 1 : 0;
    return count;
}

std::vector<std::string> Captions(CQVGuiListBox& list)
{
    std::vector<std::string> captions;
    for (std::int32_t row = 0; row < list.GetItemCount(); ++row)
        captions.emplace_back(list.GetItem(row)->AsButton()->GetCaption().GetStyle().GetText().GetChars());
    return captions;
}

// A finger tapping a row of a list until the condition holds: down on the
// row's middle, up two frames later, again ten frames after that (a list's
// first tap on a row selects it, the next chooses it).
class RowTaps {
public:
    // True once the condition held.
    bool Step(const CQVGuiPanel& panel, CQVGuiListBox& list, std::int32_t row, bool condition)
    {
        if (condition)
            return true;
        const CQVGuiControl* const item = list.GetItem(row);
        if (item == nullptr)
            return false;
        ++m_frame;
        if (m_frame == 1) {
            const CQVGuiExtent screen = panel.GetScreenRect();
            const CQVGuiExtent inner = list.GetInnerExtent();
            const CQVGuiExtent extent = item->GetExtent();
            m_x = screen.left + inner.left + extent.left + extent.width / 2;
            m_y = screen.top + inner.top + extent.top + extent.height / 2;
            PushTouch(SDL_FINGERDOWN, m_x, m_y);
        } else if (m_frame == 3) {
            PushTouch(SDL_FINGERUP, m_x, m_y);
        } else if (m_frame >= 13) {
            m_frame = 0;
        }
        return false;
    }

private:
    int m_frame = 0;
    int m_x = 0;
    int m_y = 0;
};

TEST_F(WinMainTest, TheItemMenuGivesTheTravellerTheBatonTappedInIt)
{
    Zel::SetBundleResourceFolder("");
    WriteSettings("[Game Options]\nEnableCheats=1\n");
    Zel::GetConsoleLine() = Zel::ConsoleLine{};
    const std::string shotName = "{kApplicationSupportFolderType}\\itemmenushot";
    enum class Stage { Quay, Menu, Shot, Type, Template, Done };
    Stage stage = Stage::Quay;
    std::uint64_t stageFrame = 0;
    std::string shot;
    PlayerSteps screenshot({TakeScreenshot(shotName, shot)});
    RowTaps taps;
    std::vector<std::string> types;
    std::vector<std::string> templates;
    CQVGuiExtent menuRect{};
    std::array<int, 2> batonRow{};
    std::int32_t batonsBefore = -1;
    std::int32_t batonsAfter = -1;
    bool menuDown = false;
    m_hooks.step = [&] {
        if (Zel::GetFramesDrawn() > 1500) {
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        }
        const std::optional<RunningGame> game = FindRunningGame();
        if (!game || game->traveller == nullptr || DirectorOverTheQuay(game->client) == nullptr)
            return;
        const auto next = [&](Stage to) {
            stage = to;
            stageFrame = Zel::GetFramesDrawn();
        };
        auto* const menu = TopModalPanel<CQVGuiCreateItemMenu>();
        auto* const subMenu = TopModalPanel<CQVGuiCreateItemSubMenu>();
        switch (stage) {
        case Stage::Quay:
            batonsBefore = Carried(*game->traveller, "tw_baton");
            PushKey(SDLK_BACKQUOTE, "`");
            TypeLine("itemmenu");
            next(Stage::Menu);
            return;
        case Stage::Menu:
            // Up, and still for a few frames.
            if (menu == nullptr || Zel::GetFramesDrawn() < stageFrame + 5)
                return;
            types = Captions(menu->GetOptionsList());
            menuRect = menu->GetScreenRect();
            if (const CQVGuiControl* const row = menu->GetOptionsList().GetItem(1)) {
                const CQVGuiExtent inner = menu->GetOptionsList().GetInnerExtent();
                const CQVGuiExtent extent = row->GetExtent();
                batonRow = {menuRect.left + inner.left + extent.left + extent.width / 2,
                            menuRect.top + inner.top + extent.top + extent.height / 2};
            }
            next(Stage::Shot);
            return;
        case Stage::Shot:
            if (screenshot.Run(*game->client))
                next(Stage::Type);
            return;
        case Stage::Type:
            // Row 1: base item type 0, the baton.
            if (menu != nullptr) {
                taps.Step(*menu, menu->GetOptionsList(), 1, false);
                return;
            }
            if (subMenu != nullptr) {
                templates = Captions(subMenu->GetOptionsList());
                taps = RowTaps();
                next(Stage::Template);
            }
            return;
        case Stage::Template:
            if (subMenu != nullptr) {
                taps.Step(*subMenu, subMenu->GetOptionsList(), 1, false);
                return;
            }
            batonsAfter = Carried(*game->traveller, "tw_baton");
            menuDown = menu == nullptr && game->client->GetInputMode() == CClientAppCore::kInputModeGame;
            next(Stage::Done);
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
            return;
        case Stage::Done:
            return;
        }
    };
    RunEntry(ScriptedHooks::Action::None);
    Zel::GetConsoleLine() = Zel::ConsoleLine{};
    ASSERT_GE(batonsBefore, 0) << "the quay was reached";
    ASSERT_GE(types.size(), 2u) << "the console's line opened the menu";
    EXPECT_EQ(types[0], "Back");
    EXPECT_EQ(types[1], "Baton");
    EXPECT_EQ(templates, (std::vector<std::string>{"Back", "tw_baton"}));
    EXPECT_EQ(batonsAfter, batonsBefore + 1) << "the baton chosen is in the traveller's inventory";
    EXPECT_TRUE(menuDown);

    // The menu's harbour-blue panel over the quay, the baton row's caption
    // in the menus' blue.
    ASSERT_GT(shot.size(), 18u);
    const std::array<int, 3> fill = ShotPixel(shot, menuRect.left + 6, menuRect.top + 6);
    EXPECT_NEAR(fill[0], 34, 6) << "blue";
    EXPECT_NEAR(fill[1], 20, 6) << "green";
    EXPECT_NEAR(fill[2], 10, 6) << "red";
    const std::array<int, 3> caption = ShotPixel(shot, batonRow[0], batonRow[1]);
    EXPECT_GT(caption[0], 200) << "blue";
    EXPECT_LT(caption[2], 60) << "red";
}

} // namespace
