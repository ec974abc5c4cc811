// The developer's module menu in the running program: with cheats on, the
// console key, "modulemenu" and Return put the menu over the quay (seen on
// the screen in its own dark red, its modules listed), and a tap on
// "zel_tidewater" (the first tap selects the row, the next chooses it)
// makes that module the server's next, the change pending.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "WinMainFixture.h"
#include "datatools/GuiDebugMenusData.h"
#include "gui/CQVGuiButton.h"
#include "gui/frontend/CQVGuiLoadModuleDebugMenu.h"
#include "platform/entry/RenderWindowProc.h"

namespace {

using namespace Zel::EntryTest;

// The window point of a row's middle.
std::array<int, 2> RowPoint(const CQVGuiLoadModuleDebugMenu& menu, CQVGuiListBox& list, std::int32_t row)
{
    const CQVGuiExtent screen = menu.GetScreenRect();
    const CQVGuiExtent inner = list.GetInnerExtent();
    const CQVGuiExtent extent = list.GetItem(row)->GetExtent();
    return {screen.left + inner.left + extent.left + extent.width / 2,
            screen.top + inner.top + extent.top + extent.height / 2};
}

TEST_F(WinMainTest, TheConsolesModuleMenuSendsTheGameToTheModuleTapped)
{
    Zel::SetBundleResourceFolder("");
    WriteSettings("[Game Options]\nEnableCheats=1\n");
    Zel::GetConsoleLine() = Zel::ConsoleLine{};
    const std::string shotName = "{kApplicationSupportFolderType}\\debugmenushot";
    std::vector<std::string> listed;
    std::int32_t row = -1;
    std::int32_t inputMode = -1;
    CQVGuiExtent menuRect{};
    std::int32_t screenWidth = 0;
    std::array<int, 2> rowPoint{};
    std::string tga;
    bool pending = false;
    std::string nextModule;
    CServerExoApp* server = nullptr;
    // Once the choice is made, at every pump (the server acts on the
    // change within the frame it was made in).
    m_hooks.observe = [&] {
        if (server != nullptr && server == (GetAppHost() ? GetAppHost()->GetServer() : nullptr) &&
            server->IsModuleChangePending() == 1) {
            pending = true;
            nextModule = server->GetNextModuleName().GetChars();
        }
    };
    const auto menu = [] { return TopModalPanel<CQVGuiLoadModuleDebugMenu>(); };
    // A tap on the module's row, each with a click of its own.
    const auto tapRow = [&] {
        return [&, click = ControlClick()](CClientExoApp&) mutable {
            CQVGuiLoadModuleDebugMenu* const shown = menu();
            if (shown == nullptr || row < 0)
                return false;
            const std::array<int, 2> at = RowPoint(*shown, shown->GetList(), row);
            return click.Step(at[0], at[1]);
        };
    };
    std::uint64_t shownFrame = 0;
    PlayerSteps steps({
        [](CClientExoApp& client) {
            if (DirectorOverTheQuay(&client) == nullptr)
                return false;
            PushKey(SDLK_BACKQUOTE, "`");
            TypeLine("modulemenu");
            return true;
        },
        [&](CClientExoApp& client) {
            CQVGuiLoadModuleDebugMenu* const shown = menu();
            if (shown == nullptr)
                return false;
            if (shownFrame == 0)
                shownFrame = Zel::GetFramesDrawn();
            // A frame or two for the menu's fonts and pictures.
            if (Zel::GetFramesDrawn() < shownFrame + 3)
                return false;
            inputMode = client.GetInputMode();
            menuRect = shown->GetScreenRect();
            screenWidth = client.GetGuiDirector()->GetScreenWidth();
            CQVGuiListBox& list = shown->GetList();
            for (std::int32_t index = 0; index < list.GetItemCount(); ++index) {
                listed.emplace_back(list.GetItem(index)->AsButton()->GetCaption().GetStyle().GetText().GetChars());
                if (listed.back() == "zel_tidewater")
                    row = index;
            }
            if (row >= 0)
                rowPoint = RowPoint(*shown, list, row);
            return true;
        },
        TakeScreenshot(shotName, tga),
        tapRow(),
        [&](CClientExoApp&) {
            CQVGuiLoadModuleDebugMenu* const shown = menu();
            return shown != nullptr && shown->GetList().GetSelectedIndex() == row;
        },
        [&, tap = tapRow()](CClientExoApp& client) mutable {
            server = GetAppHost()->GetServer();
            return tap(client);
        },
        [&](CClientExoApp&) { return pending || Zel::GetFramesDrawn() > shownFrame + 600; },
    });
    m_hooks.step = [&] {
        CClientExoApp* const client = GetHostClient();
        if (Zel::GetFramesDrawn() > 2500 || (client != nullptr && m_hooks.action == ScriptedHooks::Action::None &&
                                             steps.Run(*client)))
            m_hooks.action = ScriptedHooks::Action::QuitMessage;
    };
    RunEntry(ScriptedHooks::Action::None);
    Zel::GetConsoleLine() = Zel::ConsoleLine{};

    ASSERT_GE(steps.GetDone(), 3u) << "the menu came up";
    EXPECT_EQ(inputMode, CClientAppCore::kInputModeGui);
    EXPECT_EQ(listed, (std::vector<std::string>{"zel_harbourrace", "zel_tidewater"}));
    EXPECT_TRUE(pending) << "the change was made pending";
    EXPECT_EQ(nextModule, "zel_tidewater");

    // The menu centred, its harbour-blue fill beside its list; the module's
    // row drawn (its caption and edge).
    ASSERT_GT(tga.size(), 18u);
    EXPECT_EQ(menuRect.left, (screenWidth - DataTools::kDebugMenuPanel.width) / 2);
    // The demo's "gui_panel", (10, 20, 34).
    const auto isBackground = [](const std::array<int, 3>& bgr) {
        return std::abs(bgr[2] - 10) <= 6 && std::abs(bgr[1] - 20) <= 6 && std::abs(bgr[0] - 34) <= 6;
    };
    EXPECT_TRUE(isBackground(ShotPixel(tga, menuRect.left + 8, menuRect.top + 8)));
    int drawn = 0;
    for (int x = rowPoint[0] - DataTools::kDebugMenuList.width / 2 + 10; x < rowPoint[0]; ++x)
        drawn += isBackground(ShotPixel(tga, x, rowPoint[1])) ? 0 : 1;
    EXPECT_GT(drawn, 4) << "the row's edge and caption";
}

} // namespace
