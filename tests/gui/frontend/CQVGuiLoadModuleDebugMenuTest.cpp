// The load-module debug menu: the modules of "MODULES:" and the live
// folders as one list (a module in both kinds once, names differing only in
// case twice, script images and names no module is loaded by left out),
// the choice that sends the server to a module, and the ways it closes.
#include "gui/frontend/CQVGuiLoadModuleDebugMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DebugMenuFixture.h"

namespace Zel::Test {
namespace {

class LoadModuleDebugMenuTest : public DebugMenuFixture {
protected:
    CQVGuiLoadModuleDebugMenu& Menu() { return *Panels().loadModuleDebugMenu; }
    // The modules a menu made now lists.
    std::vector<std::string> Listed()
    {
        CQVGuiLoadModuleDebugMenu menu(m_director.get());
        return Captions(menu.GetList());
    }
};

TEST_F(LoadModuleDebugMenuTest, TheFoldersModulesAreListedOnceEachInNameOrder)
{
    // Made with the in-game panels from abc.mod, abc.rim, abc_s.rim, def.rim.
    EXPECT_EQ(Captions(Menu().GetList()), (std::vector<std::string>{"abc", "def"}));
    EXPECT_NE(Menu().GetList().GetListFlags() & CQVGuiListBox::kLooping, 0u);

    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        // Equal but for case: the image first, and the archive again, as the
        // two lists only move on together for names equal in case too.
        {"names equal but for case", {"ABC.rim", "abc.mod"}, {"ABC", "abc"}},
        {"an empty folder", {}, {}},
        // A name with a blank or of 17 characters loads no module.
        {"names no module is loaded by", {"two words.mod", "abcdefghijklmnopq.rim", "tide.mod"}, {"tide"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove_all(m_folder / "modules");
        MakeFiles("modules", test.files);
        EXPECT_EQ(Listed(), test.listed);
    }

    // Live folders with their own modules folder join in name order; an
    // alias without a folder is passed over.
    MakeFiles("live1/modules", {"kelp.mod"});
    MakeFiles("live4/modules", {"anchor.rim", "anchor_s.rim"});
    m_system.GetPathAliases().AddAlias("LIVE1", CExoText(kFolderName) + CExoText("\\live1"));
    m_system.GetPathAliases().AddAlias("LIVE4", CExoText(kFolderName) + CExoText("\\live4"));
    EXPECT_EQ(Listed(), (std::vector<std::string>{"anchor", "kelp", "tide"}));
}

TEST_F(LoadModuleDebugMenuTest, AChosenModuleIsTheServersNextAndTheMenuCloses)
{
    InGame().ShowLoadModuleDebugMenu();
    ASSERT_EQ(m_director->GetTopModalPanel(), &Menu());
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGui);
    m_sounds->TakeSounds();
    Menu().HandleInputEvent(GuiEvent::kDown, true);
    Menu().HandleInputEvent(GuiEvent::kStickUp, true);
    // The menu's sound, then the focus sound of the entry the list moves to.
    EXPECT_EQ(m_sounds->TakeSounds(), std::vector<std::int32_t>(4, 1));
    Menu().GetList().SetSelectedIndex(1, false);
    Menu().HandleInputEvent(GuiEvent::kSecondAccept, true);
    EXPECT_EQ(m_server->GetNextModuleName(), "def");
    EXPECT_EQ(m_server->IsModuleChangePending(), 1);
    EXPECT_FALSE(OnScreen(&Menu()));
    EXPECT_EQ(m_client.GetInputMode(), CClientAppCore::kInputModeGame);

    // Shown again it lists the same; cancel and back close it unchanged.
    m_server->SetModuleChangePending(0);
    for (const std::int32_t event : {GuiEvent::kCancel, GuiEvent::kBack}) {
        InGame().ShowLoadModuleDebugMenu();
        EXPECT_EQ(Captions(Menu().GetList()), (std::vector<std::string>{"abc", "def"}));
        Menu().HandleInputEvent(event, true);
        EXPECT_FALSE(OnScreen(&Menu())) << event;
        EXPECT_EQ(m_server->IsModuleChangePending(), 0);
    }
}

} // namespace
} // namespace Zel::Test
