// The item screens on their layouts: the in-game menu bar and its paging,
// the inventory page's filters and new marks, and the container panel that
// the server's open message puts up and whose buttons tell the server.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/GuiFixture.h"
#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiItemPanelsData.h"
#include "datatools/TlkBuilder.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiContainer.h"
#include "gui/ingame/CQVGuiInGameInventory.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiInGameMenu.h"
#include "net/CNetLayer.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"
#include "support/CapturingServer.h"

namespace Zel::Test {
namespace {

class ItemScreensTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        AddLayout("top", DataTools::MenuBarLayout());
        AddLayout("inventory", DataTools::InventoryLayout());
        AddLayout("container", DataTools::ContainerLayout());
        DataTools::TlkFileSpec talk;
        DataTools::AddItemPanelStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "itemtalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":itemtalk"), 0));
        SetTlkTable(&m_talk);

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_traveller = std::make_unique<CQVSCreature>();
        m_traveller->AssignArea(m_area.get());
        // A party member: his items are the party's.
        m_traveller->playerControlled = 1;
        const ObjectId travellerId = CClientExoApp::ServerToClientObjectId(m_traveller->GetId());
        ObjectId copyId = travellerId;
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(travellerId);
        m_copy->SetServerObject(m_traveller.get());
        ASSERT_EQ(m_client.GetObjectTable()->AddObjectWithId(copyId, m_copy), CGameObjectTable::kResultOk);
        m_client.SetPlayerCreatureId(travellerId);
        Core().party.AddMember(travellerId);
        Core().guiDirector = m_director.get();
        Core().StartInGameGuiDirector();
        ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    }
    void TearDown() override
    {
        Core().message.reset();
        Core().netLayer.reset();
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        Core().party.Clear();
        m_client.SetPlayerCreatureId(kInvalidObjectId);
        m_copy->SetServerObject(nullptr);
        m_items.clear();
        m_placeable.reset();
        m_traveller.reset();
        m_area.reset();
        m_server.reset();
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    CQVGuiInGameMenu& Bar() { return *dynamic_cast<CQVGuiInGameMenu*>(FindMenuBar()); }
    CQVGuiPanel* FindMenuBar()
    {
        for (CQVGuiPanel* panel : m_director->GetPanels()) {
            if (dynamic_cast<CQVGuiInGameMenu*>(panel) != nullptr)
                return panel;
        }
        return nullptr;
    }
    CQVGuiInGameInventory& Inventory()
    {
        return *dynamic_cast<CQVGuiInGameInventory*>(InGame().GetMenuPage(CQVGuiInGameDirector::kInventoryPage));
    }
    bool OnScreen(const CQVGuiPanel* panel) const { return m_director->HasPanel(panel) != 0; }
    static CExoText TextOf(CQVGuiLabel& label) { return label.GetText().GetStyle().GetText(); }
    static CExoText CaptionOf(CQVGuiButton& button) { return button.GetCaption().GetStyle().GetText(); }

    // An item in the party's repository.
    CQVSItem& PartyItem(const char* name, bool isNew, std::int32_t plot = 0)
    {
        auto* item = new CQVSItem();
        item->name.SetString(0, CExoText(name), 0);
        item->plot = plot;
        CQVSItem* stored = item;
        m_server->GetPartyState().GetPartyInventory().StoreItem(stored, 0, 0, 0);
        item->SetFlag(CQVSItem::kFlagNew, isNew);
        return *item;
    }
    std::vector<CExoText> InventoryRows()
    {
        std::vector<CExoText> rows;
        CQVGuiListBox& list = Inventory().GetItemList();
        for (std::int32_t index = 0; index < list.GetItemCount(); ++index)
            rows.push_back(dynamic_cast<CQVGuiButton*>(list.GetItem(index))->GetCaption().GetStyle().GetText());
        return rows;
    }
    // The client's messages go to a receiver in the server's place.
    CapturingServer& CaptureClientMessages()
    {
        m_server->GetNetLayer()->Detach();
        m_receiver.net.Attach(&m_receiver);
        Core().netLayer = std::make_unique<CNetLayer>();
        Core().netLayer->Attach(&m_client);
        Core().message = std::make_unique<CQVCMessage>(m_client);
        return m_receiver;
    }
    // The server's 25/1 as the client's dispatcher reads it.
    bool ReceiveOpen(ObjectId serverId, std::int32_t hasItems, bool whole = true)
    {
        std::vector<std::uint8_t> record{'P', 25, 1};
        const ObjectId clientId = CClientExoApp::ServerToClientObjectId(serverId);
        for (int byte = 0; byte < 8; ++byte)
            record.push_back(byte < 4 ? static_cast<std::uint8_t>(clientId >> (8 * byte)) : 0);
        if (whole) {
            for (int byte = 0; byte < 4; ++byte)
                record.push_back(static_cast<std::uint8_t>(hasItems >> (8 * byte)));
        }
        CQVCMessage reader(m_client);
        return reader.HandleServerMessage(record.data(), static_cast<std::uint32_t>(record.size()));
    }

    CTlkTable m_talk;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_traveller;
    std::unique_ptr<CQVSPlaceable> m_placeable;
    std::vector<std::unique_ptr<CQVSItem>> m_items;
    CapturingServer m_receiver;
    // Owned by the client's object table.
    CQVCCreature* m_copy = nullptr;
};

TEST_F(ItemScreensTest, TheBarShowsThePageItsLabelsAndButtonsNameAndPagesByTheGamepadKeys)
{
    ASSERT_EQ(InGame().ShowInGameMenu(0), 1);
    ASSERT_NE(FindMenuBar(), nullptr) << "the bar comes up with the menu";
    CQVGuiInGameMenu& bar = Bar();
    EXPECT_TRUE(bar.HasPageOrderedIds());
    for (std::int32_t page = 0; page < 8; ++page)
        EXPECT_EQ(bar.GetControl(page), &bar.GetPageLabel(page)) << page;
    EXPECT_TRUE(OnScreen(InGame().GetMenuPage(0)));
    EXPECT_EQ(bar.GetFocusedControl(), &bar.GetPageLabel(0));
    // The inventory's button: its tooltip string and key action.
    EXPECT_EQ(bar.GetPageButton(1).GetHelpStrRef(), 48220u);
    EXPECT_EQ(bar.GetPageButton(1).GetKeyAction(), 210);
    EXPECT_FALSE(bar.GetPageButton(1).IsFocusable());

    // 243 released does nothing; pressed it goes back from page 0 to 7.
    bar.HandleInputEvent(CQVGuiInGameMenu::kPreviousPageKey, false);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 0);
    bar.HandleInputEvent(CQVGuiInGameMenu::kPreviousPageKey, true);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 7);
    EXPECT_TRUE(OnScreen(InGame().GetMenuPage(7)));
    EXPECT_FALSE(OnScreen(InGame().GetMenuPage(0)));
    EXPECT_EQ(bar.GetFocusedControl(), &bar.GetPageLabel(7));
    bar.HandleInputEvent(CQVGuiInGameMenu::kPreviousPageKey, true);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 6);
    bar.HandleInputEvent(CQVGuiInGameMenu::kNextPageKey, true);
    bar.HandleInputEvent(CQVGuiInGameMenu::kNextPageKey, true);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 0) << "7 wraps to 0";

    bar.GetPageButton(1).HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 1);
    EXPECT_TRUE(OnScreen(&Inventory()));
    EXPECT_EQ(m_director->GetPanels().back(), &bar) << "the bar stays over its page";

    EXPECT_EQ(InGame().CloseInGameMenu(0), 1);
    EXPECT_FALSE(OnScreen(&bar));
    EXPECT_FALSE(OnScreen(&Inventory()));
}

TEST_F(ItemScreensTest, ABarLayoutWhoseIdsAreNotItsLabelsIsReportedAndStillSwitchesPages)
{
    DataTools::GuiPanelLayout layout = DataTools::MenuBarLayout();
    // The abilities' and the messages' labels swap IDs.
    std::swap(layout.controls[3].id, layout.controls[4].id);
    AddLayout("top", layout);
    CQVGuiInGameMenu bar(m_director.get());
    EXPECT_FALSE(bar.HasPageOrderedIds());
    bar.FocusPageTab(3, false);
    EXPECT_EQ(bar.GetFocusedControl(), &bar.GetPageLabel(3));
    bar.GetPageButton(3).HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 3);
}

TEST_F(ItemScreensTest, TheInventoryLabelPulsesWhileTheFirstNewItemIsUnseen)
{
    CQVGuiInGameMenu bar(m_director.get());
    const auto pulsing = [&](std::int32_t page) {
        return (bar.GetPageLabel(page).GetBorder().GetStyle().GetBits() & CQVGuiBorderInfo::kPulsing) != 0;
    };
    bar.Update(0.0f);
    EXPECT_FALSE(pulsing(1));
    CQVSItem& stim = PartyItem("Tide Stim", false);
    CQVItemRepository& party = m_server->GetPartyState().GetPartyInventory();
    party.ExtractItem(&stim);
    CQVSItem* stored = &stim;
    party.StoreItem(stored, 0, 0, 1);
    ASSERT_EQ(party.GetNewCount(), 1);
    bar.Update(0.0f);
    EXPECT_TRUE(pulsing(1));
    EXPECT_EQ(bar.GetPageLabel(1).GetBorder().GetStyle().GetBits() & CQVGuiBorderInfo::kPulseFill,
              CQVGuiBorderInfo::kPulseFill);
    EXPECT_FALSE(pulsing(0));
    std::vector<ObjectId> seen{stim.GetId()};
    party.ClearNewMarks(seen);
    bar.Update(0.0f);
    EXPECT_FALSE(pulsing(1)) << "stopped the frame after the last was seen";
}

TEST_F(ItemScreensTest, AnEmptyInventoryShowsNoRowsAndAGreyDimUseButton)
{
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);
    ASSERT_TRUE(OnScreen(&Inventory()));
    EXPECT_EQ(Inventory().GetItemList().GetItemCount(), 0);
    EXPECT_EQ(Inventory().GetItemList().GetSelectedIndex(), -1);
    EXPECT_TRUE(TextOf(Inventory().GetDescription()).IsEmpty());
    Inventory().Draw(0.0f);
    EXPECT_EQ(Inventory().GetUseButton().GetCaption().GetStyle().GetColor(), CQVGuiInGameInventory::kUseDimColour);
    EXPECT_EQ(Inventory().GetUseButton().GetBorder().GetStyle().GetColour(),
              CQVGuiInGameInventory::kUseEmptyBorderColour);
    EXPECT_FALSE(Inventory().GetChangeGlyph().IsVisible()) << "a party of one";
    EXPECT_EQ(TextOf(Inventory().GetTitle()), CExoText("Pack - Everything"));
    // The X button's glyph leads the caption.
    EXPECT_EQ(CaptionOf(Inventory().GetFilterButton()), CExoText("\x12Show Newly Found"));
}

TEST_F(ItemScreensTest, FiltersCycleAndTheNewFilterListsNewItemsUntilTheirDescriptionWasShown)
{
    PartyItem("Harbour Chart", false);
    PartyItem("Tide Stim", true);
    PartyItem("Chest Key", true, 1);
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);
    // In the repository's order, which puts plot items first.
    EXPECT_EQ(InventoryRows(), (std::vector<CExoText>{"Chest Key", "Harbour Chart", "Tide Stim"}));

    struct Step {
        const char* title;
        const char* button;
    };
    const Step steps[] = {
        {"Pack - Newly Found", "Show Keepsakes"}, {"Pack - Keepsakes", "Show Gear"},
        {"Pack - Gear", "Show Odds and Ends"},    {"Pack - Odds and Ends", "Show Usable"},
        {"Pack - Usable", "Show Everything"},     {"Pack - Everything", "Show Newly Found"},
    };
    for (const Step& step : steps) {
        Inventory().HandleInputEvent(GuiEvent::kEvent41, true);
        EXPECT_EQ(TextOf(Inventory().GetTitle()), CExoText(step.title));
        EXPECT_EQ(CaptionOf(Inventory().GetFilterButton()), CExoText("\x12") + CExoText(step.button));
    }
    // A filter byte outside 0-5 counts as everything.
    InGame().SetInventoryFilter(9);
    EXPECT_EQ(InGame().GetInventoryFilter(), 0);

    InGame().SetInventoryFilter(1);
    Inventory().RebuildItemList();
    EXPECT_EQ(InventoryRows(), (std::vector<CExoText>{"Chest Key", "Tide Stim"}));
    InGame().SetInventoryFilter(2);
    Inventory().RebuildItemList();
    EXPECT_EQ(InventoryRows(), (std::vector<CExoText>{"Chest Key"}));

    // Each rebuild selected the first row, the key, and so showed its
    // description; the stim's never was.
    EXPECT_EQ(Inventory().GetSeenNewItems().size(), 1u);
    EXPECT_EQ(InGame().CloseInGameMenu(0), 1);
    InGame().SetInventoryFilter(1);
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);
    EXPECT_EQ(InventoryRows(), (std::vector<CExoText>{"Tide Stim"}));
}

TEST_F(ItemScreensTest, TheServersOpenMessagePutsTheContainerUpAndItsButtonsTellTheServer)
{
    CapturingServer& server = CaptureClientMessages();
    m_placeable = std::make_unique<CQVSPlaceable>();
    m_placeable->hasInventory = 1;
    auto* stims = new CQVSItem();
    stims->name.SetString(0, CExoText("Tide Stim"), 0);
    stims->stackSize = 5;
    ASSERT_EQ(m_placeable->TakeItemIntoInventory(stims, kInvalidObjectId, 0), 1);
    auto* const panel = dynamic_cast<CQVGuiContainer*>(InGame().GetContainerPanel());
    ASSERT_NE(panel, nullptr);
    const ObjectId crate = m_placeable->GetId();

    // Short: ignored.
    EXPECT_FALSE(ReceiveOpen(crate, 1, false));
    EXPECT_FALSE(OnScreen(panel));

    struct Case {
        std::int32_t hasItems;
        std::int32_t event;
        const char* title;
        std::uint8_t takeAll;
    };
    // OK takes all only from a container reported with items; Cancel and
    // the back key never.
    const Case cases[] = {
        {1, GuiEvent::kAccept, "Inside you find:", 1},
        {0, GuiEvent::kAccept, "It is empty.", 0},
        {1, GuiEvent::kCancel, "Inside you find:", 0},
        {1, 46, "Inside you find:", 0},
    };
    for (const Case& test : cases) {
        ASSERT_TRUE(ReceiveOpen(crate, test.hasItems));
        ASSERT_TRUE(OnScreen(panel)) << test.event;
        EXPECT_EQ(m_director->GetTopModalPanel(), panel);
        EXPECT_EQ(Core().pauseReason, CQVGuiInGameDirector::kContainerPauseReason);
        EXPECT_EQ(TextOf(panel->GetTitle()), CExoText(test.title));
        ASSERT_EQ(panel->GetItemList().GetItemCount(), 1);
        auto* const row = dynamic_cast<CQVGuiInGameItemEntry*>(panel->GetItemList().GetItem(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetCaption().GetStyle().GetText(), CExoText("Tide Stim"));
        EXPECT_STREQ(row->GetParts().GetCount().GetStyle().GetText().GetChars(), "5");
        panel->HandleInputEvent(test.event, true);
        EXPECT_FALSE(OnScreen(panel)) << test.event;
        const auto sent = server.Take();
        ASSERT_EQ(sent.size(), 1u) << test.event;
        // 'p' 25/2: the crate's client id, then the take-all value.
        const std::vector<std::uint8_t>& close = sent[0];
        ASSERT_EQ(close.size(), 15u);
        EXPECT_EQ(close[1], 25);
        EXPECT_EQ(close[2], 2);
        std::uint64_t id = 0;
        for (int byte = 0; byte < 8; ++byte)
            id |= static_cast<std::uint64_t>(close[3 + byte]) << (8 * byte);
        EXPECT_EQ(id, CClientExoApp::ServerToClientObjectId(crate));
        EXPECT_EQ(close[11], test.takeAll) << test.event;
    }
}

TEST_F(ItemScreensTest, TheGiveViewLeavesOutPlotItemsAndAGiveTellsTheServer)
{
    CapturingServer& server = CaptureClientMessages();
    PartyItem("Harbour Chart", false);
    PartyItem("Chest Key", false, 1);
    CQVSItem& stim = PartyItem("Tide Stim", false);
    auto* const panel = dynamic_cast<CQVGuiContainer*>(InGame().GetContainerPanel());
    ASSERT_NE(panel, nullptr);
    // An id that is no placeable and no container lists nothing.
    InGame().ShowContainer(CClientExoApp::ServerToClientObjectId(0x1234), 0);
    EXPECT_EQ(panel->GetItemList().GetItemCount(), 0);
    panel->HandleInputEvent(GuiEvent::kEvent41, true);
    EXPECT_EQ(TextOf(panel->GetTitle()), CExoText("Give which item?"));
    EXPECT_EQ(CaptionOf(panel->GetSwitchButton()), CExoText("\x12Switch to Take All"));
    ASSERT_EQ(panel->GetItemList().GetItemCount(), 2) << "no plot items";
    panel->GetItemList().SetSelectedIndex(1, false);
    panel->GetItemList().GetItem(1)->HandleInputEvent(GuiEvent::kAccept, true);
    const auto sent = server.Take();
    ASSERT_EQ(sent.size(), 1u);
    // 'p' 6/36: the leader, the item, the container, one.
    const std::vector<std::uint8_t>& give = sent[0];
    ASSERT_EQ(give.size(), 31u);
    EXPECT_EQ(give[1], 6);
    EXPECT_EQ(give[2], 36);
    const auto idAt = [&](std::size_t at) {
        std::uint64_t id = 0;
        for (int byte = 0; byte < 8; ++byte)
            id |= static_cast<std::uint64_t>(give[at + static_cast<std::size_t>(byte)]) << (8 * byte);
        return static_cast<ObjectId>(id);
    };
    EXPECT_EQ(idAt(3), m_copy->GetId());
    EXPECT_EQ(idAt(11), CClientExoApp::ServerToClientObjectId(stim.GetId()));
    EXPECT_EQ(idAt(19), CClientExoApp::ServerToClientObjectId(0x1234));
    EXPECT_EQ(give[27], 1);
    // The server takes the stim; the list follows two updates later, the
    // selection on the new last row.
    m_server->GetPartyState().GetPartyInventory().ExtractItem(&stim);
    m_items.emplace_back(&stim);
    panel->Update(0.0f);
    EXPECT_EQ(panel->GetItemList().GetItemCount(), 2);
    panel->Update(0.0f);
    EXPECT_EQ(panel->GetItemList().GetItemCount(), 1);
    EXPECT_EQ(panel->GetItemList().GetSelectedIndex(), 0);
    panel->HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_FALSE(OnScreen(panel));
}

} // namespace
} // namespace Zel::Test
