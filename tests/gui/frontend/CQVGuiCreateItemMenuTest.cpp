// The item-creation debug menus over a server whose player's creature takes
// the item: the base types' captions (a type without a name shows its
// label), the templates a type lists (those without BaseItem never, those
// without TemplateResRef as "BAD_BLUEPRINT", one another object holds still),
// a choice giving the item, Back and cancel moving between the two menus,
// and the director's four calls doing nothing while the cheats are off.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../GuiFixture.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiDebugMenusData.h"
#include "datatools/TlkBuilder.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/VersionInfo.h"
#include "gui/CQVGuiButton.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/frontend/CQVGuiCreateItemMenu.h"
#include "gui/frontend/CQVGuiCreateItemSubMenu.h"
#include "resources/CTlkTable.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVBaseItemTable.h"
#include "support/AliasedFolderFixture.h"

namespace {

// The server side comes from ItemFixture; this class puts a client with its in-game panels on top,
// whose player creature is the server's hero.
class CreateItemMenuTest : public ItemFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // The card type has no name of its own, and a label a format would
        // take for its own.
        DataTools::SetCells(set.tables["baseitems"].table, kCard, {{"Name", "0"}, {"label", "card%s%n"}});
        // The texts are taken after the card's cells have changed, and SetUp writes them to the
        // talk file once the base is ready.
        m_talk = DataTools::RuleTableTexts(set);
    }

    void SetUp() override
    {
        ItemFixture::SetUp();
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "menus" / "debug.gui",
                                             DataTools::BuildGuiLayout(DataTools::DebugMenuLayout()), &error))
            << error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "menus" / "menutalk.tlk", DataTools::BuildTlk(m_talk), &error))
            << error;
        // The folder is added after both files are written, and the talk table is then opened
        // through the same alias.
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:menus"));
        ASSERT_TRUE(m_table.OpenFile(CExoText("ARC:menus\\menutalk"), 0));
        SetTlkTable(&m_table);
        // The four templates cover the listing's cases: a vest with both fields, a vest without
        // TemplateResRef, one item of type 0, and one without a base type.
        WriteItem("zt_vest_a", kVest, "vest_shown");
        WriteItem("zt_vest_b", kVest, nullptr);
        WriteItem("zt_baton", 0, "zt_baton");
        // Without a BaseItem field, a reader that fell back to 0 would list this one among the
        // batons.
        WriteItem("zt_nobase", -1, "zt_nobase");
        // The build number is global state, so it is kept here and put back in TearDown.
        m_savedBuild = GetVersionInfo().buildNumber;
        GetVersionInfo().buildNumber = CExoText("514078");

        // The client knows objects under its own form of the server's ids, so the hero's id is
        // converted first.
        m_app.SetPlayerCreatureId(CClientExoApp::ServerToClientObjectId(Hero().GetId()));
        m_app.GetCore()->options = std::make_unique<CQVClientOptions>();
        m_director = std::make_unique<Zel::Test::SoundRecordingDirector>(&m_app);
        m_director->SetScreenSize(1024, 768);
        // The core holds a plain pointer to the director, while m_director owns it.
        m_app.GetCore()->guiDirector = m_director.get();
        m_app.GetCore()->StartInGameGuiDirector();
        ASSERT_EQ(m_app.CreateInGamePanels(), 1);
        // Each test starts with the cheats on, since the director's calls for these menus do
        // nothing otherwise.
        SetCheats("1");
    }

    // The order matters: the in-game director goes first, then the core's pointer is cleared, and
    // only then is the director freed, so the core never points to a dead one.
    void TearDown() override
    {
        m_app.GetCore()->DeleteInGameGuiDirector();
        m_app.GetCore()->guiDirector = nullptr;
        m_director.reset();
        m_app.SetPlayerCreatureId(kInvalidObjectId);
        GetVersionInfo().buildNumber = m_savedBuild;
        // The table is a member of this fixture, so the global pointer to it must not outlive the
        // test.
        SetTlkTable(nullptr);
        // Removing the settings file keeps a test's EnableCheats value from reaching the next
        // test.
        std::filesystem::remove(Zel::Test::DevicePath(kSettingsFileName));
        ItemFixture::TearDown();
    }

    // A template of the base item (none for -1) and TemplateResRef (none
    // for null), tagged with its own name.
    void WriteItem(const char* name, std::int32_t baseItem, const char* templateName)
    {
        DataTools::GffStruct root;
        // The tag repeats the template's name, and this is what Carried later recognises the item
        // by.
        root.fields = {DataTools::GffField::Text("Tag", name)};
        // A negative type leaves the field out altogether instead of writing -1, and a null
        // template name does the same for TemplateResRef.
        if (baseItem >= 0)
            root.fields.push_back(DataTools::GffField::Int32("BaseItem", baseItem));
        if (templateName != nullptr)
            root.fields.push_back(DataTools::GffField::ResName("TemplateResRef", templateName));
        WriteTemplate(name, root);
    }

    static void SetCheats(const char* value)
    {
        // The setting goes into the file, and the director heeds a change in the middle of a test,
        // without being made again.
        ASSERT_TRUE(CExoSettingsFile().WriteEntry(CExoText(value), CExoText(kSettingsFileName),
                                                  CExoText("Game Options"), CExoText("EnableCheats")));
    }

    CQVGuiInGameDirector& InGame() { return *m_app.GetInGameGuiDirector(); }
    CQVGuiCreateItemMenu& Menu() { return *InGame().GetPanels()->createItemMenu; }
    CQVGuiCreateItemSubMenu& SubMenu() { return *InGame().GetPanels()->createItemSubMenu; }
    // The panels exist whether shown or not, so only the director's list tells if one is on
    // screen.
    bool OnScreen(const CQVGuiPanel& panel) const { return m_director->HasPanel(&panel) != 0; }

    static std::vector<std::string> Captions(CQVGuiListBox& list)
    {
        // The captions are copied into strings, so they stay valid when the menu drops its rows.
        // Each row has to be a button.
        std::vector<std::string> captions;
        for (std::int32_t index = 0; index < list.GetItemCount(); ++index)
            captions.emplace_back(list.GetItem(index)->AsButton()->GetCaption().GetStyle().GetText().GetChars());
        return captions;
    }

    // The player's accept on the list's row.
    static void Choose(CQVGuiPanel& panel, CQVGuiListBox& list, std::int32_t row)
    {
        // The row is selected directly, but the accept goes to the panel, so the panel's own
        // handling of a choice is what runs.
        list.SetSelectedIndex(row, false);
        panel.HandleInputEvent(GuiEvent::kAccept, true);
        panel.HandleInputEvent(GuiEvent::kAccept, false);
    }

    std::int32_t Carried(const char* tag)
    {
        // All matches are counted, so an item given twice shows as 2 and does not pass for one.
        std::int32_t count = 0;
        const CQVItemRepository& carried = Hero().GetItemRepository(1);
        for (std::int32_t i = 0; i < carried.GetCount(); ++i)
            count += std::strcmp(carried.GetItemAt(i)->tag.GetChars(), tag) == 0 ? 1 : 0;
        return count;
    }

    DataTools::TlkFileSpec m_talk;
    CTlkTable m_table;
    CExoText m_savedBuild;
    CClientExoApp m_app;
    std::unique_ptr<Zel::Test::SoundRecordingDirector> m_director;
};

TEST_F(CreateItemMenuTest, TheBaseTypesListTheirNamesOrTheirLabels)
{
    InGame().ShowCreateItemMenu();
    ASSERT_EQ(m_director->GetTopModalPanel(), &Menu());
    EXPECT_EQ(m_app.GetInputMode(), CClientAppCore::kInputModeGui);
    EXPECT_EQ(std::string(Menu().GetBuildLabel().GetText().GetStyle().GetText().GetChars()), "Build: 514078");
    const std::vector<std::string> captions = Captions(Menu().GetOptionsList());
    // Back takes row 0, so there is one row more than base types, and type n stands at row n + 1.
    ASSERT_EQ(static_cast<std::int32_t>(captions.size()), GetRules()->GetBaseItemTable()->GetCount() + 1);
    EXPECT_EQ(captions[0], "Back");
    EXPECT_EQ(captions[1], "Baton");
    EXPECT_EQ(captions[1 + kVest], "Padded Vest");
    // Used as a format string, the label would lose its "%s" and "%n"; the caption must show both
    // unchanged.
    EXPECT_EQ(captions[1 + kCard], "No StrRef: card%s%n") << "the label as it stands";
    EXPECT_NE(Menu().GetOptionsList().GetListFlags() & CQVGuiListBox::kLooping, 0u) << "the selection wraps";

    // Each move plays GUI sound 1 before the list moves its selection.
    for (const std::int32_t move : {GuiEvent::kDown, GuiEvent::kStickUp}) {
        // Sounds recorded so far are taken out first, so that the front one below belongs to this
        // move.
        m_director->TakeSounds();
        Menu().HandleInputEvent(move, true);
        const std::vector<std::int32_t> sounds = m_director->TakeSounds();
        // This has to stop the test, because front() on an empty vector is undefined.
        ASSERT_FALSE(sounds.empty()) << move;
        EXPECT_EQ(sounds.front(), 1) << move;
    }
    // One move down and one up cancel out, which brings the selection back to Back.
    EXPECT_EQ(Menu().GetOptionsList().GetSelectedIndex(), 0);

    Menu().HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_FALSE(OnScreen(Menu()));
    EXPECT_EQ(m_app.GetInputMode(), CClientAppCore::kInputModeGame);
}

TEST_F(CreateItemMenuTest, ATypeListsItsTemplatesAndAChoiceGivesTheItem)
{
    struct Case {
        std::int32_t baseItem;
        std::vector<std::string> captions;
    };
    // Templates by their resource names' order; one without BaseItem is
    // none of type 0's.
    for (const Case& c : {Case{kVest, {"Back", "vest_shown", "BAD_BLUEPRINT"}}, Case{0, {"Back", "zt_baton"}},
                          Case{kArmour, {"Back"}}}) {
        SCOPED_TRACE(c.baseItem);
        // The sub-menu is opened without the base types' menu under it. The armour type has no
        // template at all and still gets its Back row.
        InGame().ShowCreateItemSubMenu(c.baseItem);
        ASSERT_EQ(m_director->GetTopModalPanel(), &SubMenu());
        EXPECT_EQ(Captions(SubMenu().GetOptionsList()), c.captions);
        EXPECT_EQ(SubMenu().GetOptionsList().GetSelectedIndex(), 0);
        InGame().CloseCreateItemSubMenu();
        EXPECT_FALSE(OnScreen(SubMenu()));
        EXPECT_EQ(SubMenu().GetOptionsList().GetItemCount(), 0) << "the rows go as it closes";
        EXPECT_EQ(SubMenu().GetTemplateNames().GetCount(), 0);
    }

    // The base types' row for the vest opens its templates; the row shown
    // as "BAD_BLUEPRINT" makes its own template's item.
    InGame().ShowCreateItemMenu();
    // Row 1 + kVest is the vest's, because Back comes first.
    Choose(Menu(), Menu().GetOptionsList(), 1 + kVest);
    EXPECT_FALSE(OnScreen(Menu()));
    ASSERT_EQ(m_director->GetTopModalPanel(), &SubMenu());
    // Row 0 is Back, row 1 zt_vest_a and row 2 zt_vest_b. The caption there names no template, so
    // the item has to come from the resource name kept beside the rows.
    Choose(SubMenu(), SubMenu().GetOptionsList(), 2);
    EXPECT_EQ(Carried("zt_vest_b"), 1);
    EXPECT_EQ(Carried("zt_vest_a"), 0);
    EXPECT_FALSE(OnScreen(SubMenu()));
    EXPECT_EQ(SubMenu().GetOptionsList().GetItemCount(), 0);
    EXPECT_EQ(m_app.GetInputMode(), CClientAppCore::kInputModeGame);

    // Back goes up to the base types; cancel closes the sub-menu alone.
    InGame().ShowCreateItemSubMenu(kVest);
    Choose(SubMenu(), SubMenu().GetOptionsList(), 0);
    EXPECT_FALSE(OnScreen(SubMenu()));
    EXPECT_EQ(m_director->GetTopModalPanel(), &Menu());
    // The base types' menu is closed first, so that finding it off screen at the end means that
    // cancel did not open it.
    InGame().CloseCreateItemMenu();
    InGame().ShowCreateItemSubMenu(kVest);
    SubMenu().HandleInputEvent(GuiEvent::kBack, true);
    EXPECT_FALSE(OnScreen(SubMenu()));
    EXPECT_FALSE(OnScreen(Menu()));
}

// A template another object holds is read through that object, which keeps
// its data; one the menu loads itself is let go again.
TEST_F(CreateItemMenuTest, ATemplateHeldElsewhereIsListedAndKeptForItsHolder)
{
    // This object loads the template before the menu reads it and lives to the end of the test, so
    // the menu meets a resource already in use.
    CResGFF held(CQVGuiCreateItemSubMenu::kTemplateType, CExoText("UTI "), CResName("zt_vest_a"));
    ASSERT_TRUE(held.IsLoaded());
    // The list is filled without showing the menu, so no closing call will empty it; the Reset at
    // the end does that.
    SubMenu().FillForBaseItem(kVest);
    EXPECT_EQ(Captions(SubMenu().GetOptionsList()), (std::vector<std::string>{"Back", "vest_shown", "BAD_BLUEPRINT"}));
    // Back has no blueprint name, so the name at index 0 belongs to row 1.
    ASSERT_EQ(SubMenu().GetBlueprintNames().GetCount(), 2);
    EXPECT_EQ(std::string(SubMenu().GetBlueprintNames().GetAt(0)->GetChars()), "zt_vest_a");
    CResGFFStruct root;
    ASSERT_TRUE(held.GetRootStruct(root));
    bool found = false;
    // The default of -1 and the found flag tell a value really read from a missing one, so this
    // proves that the holder's data is still there.
    EXPECT_EQ(held.ReadInt32(root, "BaseItem", found, -1), kVest);
    EXPECT_TRUE(found);
    EXPECT_EQ(Manager().FindResourceObject(CResName("zt_vest_b"), CQVGuiCreateItemSubMenu::kTemplateType), nullptr)
        << "the menu's own read leaves nothing attached";
    SubMenu().Reset();
}

TEST_F(CreateItemMenuTest, WithCheatsOffTheDirectorsFourCallsDoNothing)
{
    // Both menus are put up while the cheats are on, so that there is something for the refused
    // closing calls to leave alone.
    InGame().ShowCreateItemMenu();
    InGame().ShowCreateItemSubMenu(kVest);
    ASSERT_TRUE(OnScreen(Menu()));
    ASSERT_TRUE(OnScreen(SubMenu()));

    SetCheats("0");
    InGame().CloseCreateItemMenu();
    InGame().CloseCreateItemSubMenu();
    EXPECT_TRUE(OnScreen(Menu()));
    EXPECT_TRUE(OnScreen(SubMenu()));
    // Back and the two vests: the refused close has not emptied the rows either.
    EXPECT_EQ(SubMenu().GetOptionsList().GetItemCount(), 3);
    // The cheats go on again for a real close, or the loop below would start with both menus on
    // screen.
    SetCheats("1");
    InGame().CloseCreateItemMenu();
    InGame().CloseCreateItemSubMenu();

    // The value "2" is tried as well, because a setting that is merely not zero does not turn the
    // cheats on.
    for (const char* value : {"0", "2"}) {
        SCOPED_TRACE(value);
        SetCheats(value);
        InGame().ShowCreateItemMenu();
        InGame().ShowCreateItemSubMenu(kVest);
        EXPECT_FALSE(OnScreen(Menu()));
        EXPECT_FALSE(OnScreen(SubMenu()));
        EXPECT_EQ(SubMenu().GetOptionsList().GetItemCount(), 0);
        EXPECT_EQ(m_app.GetInputMode(), CClientAppCore::kInputModeGame);
    }
}

} // namespace
