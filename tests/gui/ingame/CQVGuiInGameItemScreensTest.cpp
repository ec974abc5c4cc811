// The item screens on their layouts: the in-game menu bar and its paging,
// the inventory page's filters and new marks, and the container panel that
// the server's open message puts up and whose buttons tell the server.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "client/CQVCJournal.h"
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
#include "gui/ingame/CQVGuiMessageBox.h"
#include "net/CNetLayer.h"
#include "platform/DisplayMetrics.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"
#include "support/CapturingServer.h"
#include "support/ScopedRules.h"
#include "datatools/RuleTableSet.h"

namespace Zel::Test {
namespace {

// Runs the menu bar, the inventory page and the container panel on test layouts with a started
// server behind them. The fixture makes a traveller on the server, registers his client copy as
// leader of the party and creates the in-game panels. Its helpers add items and companions, feed
// the client a server message, or capture what the client sends. The tests press buttons and then
// read the page, the order of the party or the captured bytes. Files are written before the server
// and the panels start, and client copies let go of creatures before these are freed.
class ItemScreensTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        AddRuleTables();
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
        // The client knows the creature by this converted id. The copy, the player creature and
        // the party entry all have to carry it, or the page would not get from the party to the
        // traveller's server object.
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
        // Needs the in-game director started just before and the layouts added above. The result 1
        // stands for success.
        ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    }
    void TearDown() override
    {
        // The message writer and the net layer are tied to the client and to the capturing
        // receiver, so they go before anything they could still reach.
        Core().message.reset();
        Core().netLayer.reset();
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        Core().party.Clear();
        m_client.SetPlayerCreatureId(kInvalidObjectId);
        // The object table still holds the copy when the traveller is freed below, so the copy
        // must not keep pointing to him. The companions' copies are detached for the same reason.
        m_copy->SetServerObject(nullptr);
        m_items.clear();
        for (CQVCCreature* copy : m_companionCopies)
            copy->SetServerObject(nullptr);
        m_companions.clear();
        m_placeable.reset();
        m_traveller.reset();
        m_area.reset();
        m_server.reset();
        m_rules.reset();
        // The strings are a member here, so the shared pointer is cleared before they are
        // destroyed.
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    // Rule tables of a fixture of its own, written before the layouts
    // serve the folder.
    virtual void AddRuleTables() {}

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    // Only for use while the bar is up. Without it FindMenuBar gives null, which would be
    // dereferenced here, so the first test checks that result before it calls this.
    CQVGuiInGameMenu& Bar() { return *dynamic_cast<CQVGuiInGameMenu*>(FindMenuBar()); }
    // Looks for the bar by its type among the panels the director holds at the moment, and gives
    // null when none of them is one.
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
        // The page exists whether or not it is on the screen: the bar test still asks for it after
        // the menu was closed.
        return *dynamic_cast<CQVGuiInGameInventory*>(InGame().GetMenuPage(CQVGuiInGameDirector::kInventoryPage));
    }
    bool OnScreen(const CQVGuiPanel* panel) const { return m_director->HasPanel(panel) != 0; }
    static CExoText TextOf(CQVGuiLabel& label) { return label.GetText().GetStyle().GetText(); }
    static CExoText CaptionOf(CQVGuiButton& button) { return button.GetCaption().GetStyle().GetText(); }

    // An item in the party's repository.
    CQVSItem& PartyItem(const char* name, bool isNew, std::int32_t plot = 0)
    {
        // Made with a plain new because the repository keeps the item once it is stored. A test
        // that extracts one for good has to own it again, as the give test does through m_items.
        auto* item = new CQVSItem();
        item->name.SetString(0, CExoText(name), 0);
        item->plot = plot;
        CQVSItem* stored = item;
        m_server->GetPartyState().GetPartyInventory().StoreItem(stored, 0, 0, 0);
        // Marks the item itself, after it was stored with a last argument of 0. The pulse test
        // needs that argument to be 1.
        item->SetFlag(CQVSItem::kFlagNew, isNew);
        return *item;
    }
    // Captions in the order of the list, so one comparison covers which rows there are, how many
    // and in what order. Each row has to be a button, as the cast is not checked.
    std::vector<CExoText> InventoryRows()
    {
        std::vector<CExoText> rows;
        CQVGuiListBox& list = Inventory().GetItemList();
        for (std::int32_t index = 0; index < list.GetItemCount(); ++index)
            rows.push_back(dynamic_cast<CQVGuiButton*>(list.GetItem(index))->GetCaption().GetStyle().GetText());
        return rows;
    }
    // A companion in the party behind the others, with its client copy and
    // the portrait it shows.
    ObjectId AddCompanion(const char* portrait)
    {
        // Held by pointer, so the reference taken next stays good when a second companion makes
        // the vector grow.
        m_companions.push_back(std::make_unique<CQVSCreature>());
        CQVSCreature& companion = *m_companions.back();
        companion.AssignArea(m_area.get());
        companion.playerControlled = 1;
        ObjectId id = CClientExoApp::ServerToClientObjectId(companion.GetId());
        auto* copy = new CQVCCreature();
        copy->SetObjectId(id);
        copy->SetServerObject(&companion);
        copy->GetStats().Portrait = CResName(portrait);
        m_companionCopies.push_back(copy);
        // EXPECT and not ASSERT, because a fatal check returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_EQ(m_client.GetObjectTable()->AddObjectWithId(id, copy), CGameObjectTable::kResultOk);
        // Members are added at the end, so with the traveller as member 0 the first companion
        // becomes 1 and the second 2.
        Core().party.AddMember(id);
        return id;
    }
    // The client's messages go to a receiver in the server's place.
    CapturingServer& CaptureClientMessages()
    {
        // The server's own layer is detached first, so that the client's messages reach the
        // receiver and not the server.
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
        // The whole record has 15 bytes: three of header, eight of id and four of hasItems, each
        // with the low byte first. The upper four id bytes are zero. With whole false it stops
        // after 11 bytes, before hasItems.
        std::vector<std::uint8_t> record{'P', 25, 1};
        const ObjectId clientId = CClientExoApp::ServerToClientObjectId(serverId);
        for (int byte = 0; byte < 8; ++byte)
            record.push_back(byte < 4 ? static_cast<std::uint8_t>(clientId >> (8 * byte)) : 0);
        if (whole) {
            for (int byte = 0; byte < 4; ++byte)
                record.push_back(static_cast<std::uint8_t>(hasItems >> (8 * byte)));
        }
        // A reader of its own, so that this works whether or not CaptureClientMessages has put one
        // into the core.
        CQVCMessage reader(m_client);
        return reader.HandleServerMessage(record.data(), static_cast<std::uint32_t>(record.size()));
    }

    CTlkTable m_talk;
    // Rules, for a fixture that writes their tables.
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_traveller;
    std::unique_ptr<CQVSPlaceable> m_placeable;
    std::vector<std::unique_ptr<CQVSItem>> m_items;
    std::vector<std::unique_ptr<CQVSCreature>> m_companions;
    // Owned by the client's object table.
    std::vector<CQVCCreature*> m_companionCopies;
    CapturingServer m_receiver;
    // Owned by the client's object table.
    CQVCCreature* m_copy = nullptr;
};

TEST_F(ItemScreensTest, TheBarShowsThePageItsLabelsAndButtonsNameAndPagesByTheGamepadKeys)
{
    ASSERT_EQ(InGame().ShowInGameMenu(0), 1);
    ASSERT_NE(FindMenuBar(), nullptr) << "the bar comes up with the menu";
    CQVGuiInGameMenu& bar = Bar();
    // Ordered ids mean that the control with id n is the label of page n, which the loop confirms
    // for 0 to 7.
    EXPECT_TRUE(bar.HasPageOrderedIds());
    for (std::int32_t page = 0; page < 8; ++page)
        EXPECT_EQ(bar.GetControl(page), &bar.GetPageLabel(page)) << page;
    EXPECT_TRUE(OnScreen(InGame().GetMenuPage(0)));
    EXPECT_EQ(bar.GetFocusedControl(), &bar.GetPageLabel(0));
    // The inventory's button: its tooltip string and key action.
    EXPECT_EQ(bar.GetPageButton(1).GetHelpStrRef(), 48220u);
    EXPECT_EQ(bar.GetPageButton(1).GetKeyAction(), 210);
    // The focus belongs to the labels, where it marks the current page. A button that could take
    // it would break that.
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
    // Two steps on from page 6: the first reaches 7, the second has to wrap.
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
    // Built by hand so that it reads the layout just replaced. The in-game menu is not shown in
    // this test, so Bar() would find nothing.
    CQVGuiInGameMenu bar(m_director.get());
    EXPECT_FALSE(bar.HasPageOrderedIds());
    // With the two ids swapped, looking page 3's label up by its id would find another label. The
    // bar has to go by the label itself here.
    bar.FocusPageTab(3, false);
    EXPECT_EQ(bar.GetFocusedControl(), &bar.GetPageLabel(3));
    bar.GetPageButton(3).HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(InGame().GetCurrentMenuPage(), 3);
}

// On a phone's screen drawn wider than the layout the bar takes the whole
// width and its labels and buttons move right by half the difference,
// rounded toward zero; narrower phones, tablets and desktops keep the
// layout as it is.
TEST_F(ItemScreensTest, APhoneScreenWiderThanTheLayoutWidensTheBarAndCentresItsControls)
{
    struct Screen {
        const char* what;
        Zel::DeviceProfile profile;
        std::int32_t width;
        std::int32_t shift;
    };
    // The shift is half of what the width exceeds 1024 by: 1136 gives 112 / 2 = 56, and 1333 gives
    // 309 / 2 = 154 with the half dropped. The 960 phone is narrower than the layout, and the
    // tablet is wider but no phone, so both stay at 1024 with no shift.
    const Screen screens[] = {
        {"a phone drawn 960 wide", {Zel::DeviceKind::Phone, 0, 480, 320, 2.0}, 1024, 0},
        {"a phone drawn 1136 wide", {Zel::DeviceKind::Phone, 0, 568, 320, 2.0}, 1136, 56},
        {"the phone drawn 1333 wide", {Zel::DeviceKind::Phone, 0, 736, 414, 3.0}, 1333, 154},
        {"a tablet drawn 1099 wide", {Zel::DeviceKind::Tablet, 0, 1194, 834, 2.0}, 1024, 0},
    };
    // Made before a profile is set, as the reference from which the shifts are measured.
    CQVGuiInGameMenu desktop(m_director.get());
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.what);
        Zel::SetDeviceProfile(screen.profile);
        CQVGuiInGameMenu bar(m_director.get());
        // The profile matters only while the bar is being built, so it is reset at once and cannot
        // carry over to what runs next.
        Zel::ResetDeviceProfile();
        EXPECT_EQ(bar.GetExtent().width, screen.width);
        EXPECT_EQ(bar.GetExtent().left, desktop.GetExtent().left);
        for (std::int32_t page = 0; page < CQVGuiInGameDirector::kMenuPageCount; ++page) {
            EXPECT_EQ(bar.GetPageLabel(page).GetExtent().left,
                      desktop.GetPageLabel(page).GetExtent().left + screen.shift);
            EXPECT_EQ(bar.GetPageButton(page).GetExtent().left,
                      desktop.GetPageButton(page).GetExtent().left + screen.shift);
            // Only the horizontal position may move.
            EXPECT_EQ(bar.GetPageButton(page).GetExtent().top, desktop.GetPageButton(page).GetExtent().top);
        }
    }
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
    // PartyItem stored the stim with a last argument of 0. Taken out and stored again with 1, it
    // counts as new, which the check of GetNewCount confirms before the bar is looked at.
    party.ExtractItem(&stim);
    CQVSItem* stored = &stim;
    party.StoreItem(stored, 0, 0, 1);
    ASSERT_EQ(party.GetNewCount(), 1);
    bar.Update(0.0f);
    EXPECT_TRUE(pulsing(1));
    // Compared with the whole mask, so the check holds however many bits the constant has.
    EXPECT_EQ(bar.GetPageLabel(1).GetBorder().GetStyle().GetBits() & CQVGuiBorderInfo::kPulseFill,
              CQVGuiBorderInfo::kPulseFill);
    EXPECT_FALSE(pulsing(0));
    std::vector<ObjectId> seen{stim.GetId()};
    party.ClearNewMarks(seen);
    // The bar looks at the repository again in each Update, so clearing the marks needs no call to
    // the bar.
    bar.Update(0.0f);
    EXPECT_FALSE(pulsing(1)) << "stopped the frame after the last was seen";
}

TEST_F(ItemScreensTest, TheJournalLabelPulsesWhileAnActiveQuestIsChanged)
{
    CQVGuiInGameMenu bar(m_director.get());
    const auto pulsing = [&] {
        return (bar.GetPageLabel(CQVGuiInGameDirector::kJournalPage).GetBorder().GetStyle().GetBits() &
                CQVGuiBorderInfo::kPulsing) != 0;
    };
    CQVCJournal& journal = *m_client.GetJournal();
    // One record serves for both quests. The first is changed but ended, and the change alone must
    // not start the pulse.
    CQVJournalEntry quest;
    quest.tag = "q_lamps";
    quest.end = 1;
    quest.updated = 1;
    journal.UpdateEntry(quest, kJournalNew);
    bar.Update(0.0f);
    EXPECT_FALSE(pulsing()) << "a changed quest that is done";
    // Under a new tag the record becomes a second quest beside q_lamps. The finished one therefore
    // stays in the journal, still changed, while the pulse starts with q_nets and stops when it is
    // removed.
    quest.tag = "q_nets";
    quest.end = 0;
    journal.UpdateEntry(quest, kJournalNew);
    bar.Update(0.0f);
    EXPECT_TRUE(pulsing());
    journal.RemoveEntry(CExoText("q_nets"));
    bar.Update(0.0f);
    EXPECT_FALSE(pulsing());
    journal.Clear();
}

TEST_F(ItemScreensTest, AnEmptyInventoryShowsNoRowsAndAGreyDimUseButton)
{
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);
    ASSERT_TRUE(OnScreen(&Inventory()));
    EXPECT_EQ(Inventory().GetItemList().GetItemCount(), 0);
    // With no row to select, the index is -1 and not 0.
    EXPECT_EQ(Inventory().GetItemList().GetSelectedIndex(), -1);
    EXPECT_TRUE(TextOf(Inventory().GetDescription()).IsEmpty());
    // The look of the Use button is set while the page draws, so its colours are read only after a
    // frame.
    Inventory().Draw(0.0f);
    EXPECT_EQ(Inventory().GetUseButton().GetCaption().GetStyle().GetColor(), CQVGuiInGameInventory::kUseDimColour);
    EXPECT_EQ(Inventory().GetUseButton().GetBorder().GetStyle().GetColour(),
              CQVGuiInGameInventory::kUseEmptyBorderColour);
    EXPECT_FALSE(Inventory().GetChangeGlyph().IsVisible()) << "a party of one";
    EXPECT_EQ(TextOf(Inventory().GetTitle()), CExoText("Pack - Everything"));
    // The X button's glyph leads the caption.
    EXPECT_EQ(CaptionOf(Inventory().GetFilterButton()), CExoText("\x12Show Newly Found"));
}

// The change buttons show the party's second and third members; a press on
// either, the gamepad's Y (42) and the next-leader key (206) hand the lead on
// by that many members, and the page follows the new leader.
TEST_F(ItemScreensTest, TheChangeButtonsShowTheOtherMembersAndHandThemTheLead)
{
    const ObjectId traveller = m_copy->GetId();
    const ObjectId deckhand = AddCompanion("po_deckhand");
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);
    CQVGuiButton& first = Inventory().GetChangeButton(0);
    CQVGuiButton& second = Inventory().GetChangeButton(1);
    EXPECT_TRUE(first.IsVisible());
    EXPECT_FALSE(second.IsVisible()) << "a party of two";
    EXPECT_TRUE(Inventory().GetChangeGlyph().IsVisible());
    EXPECT_EQ(first.GetBorder().GetStyle().GetFill(), CResName("po_deckhand"));
    EXPECT_EQ(first.GetHilightBorder().GetStyle().GetFill(), CResName("po_deckhand"));
    // The menu is closed before the party grows and shown again after, so that the page sets its
    // buttons up for three members.
    ASSERT_EQ(InGame().CloseInGameMenu(0), 1);

    const ObjectId boatman = AddCompanion("po_boatman");
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);
    EXPECT_TRUE(second.IsVisible());
    EXPECT_EQ(second.GetBorder().GetStyle().GetFill(), CResName("po_boatman"));
    // The order of the party from the leader on. A change of leader turns this order round and
    // does not swap two members.
    const auto leaders = [&] {
        return std::vector<ObjectId>{Core().party.GetMemberId(0), Core().party.GetMemberId(1),
                                     Core().party.GetMemberId(2)};
    };
    // A draw carries out a pending rebuild and clears its flag. Starting from a clear flag, each
    // step below can show that its own press set it, and the draw at the end of a step clears it
    // again.
    Inventory().Draw(0.0f);
    ASSERT_EQ(Inventory().GetStateFlags() & CQVGuiInGameInventory::kRebuild, 0);

    struct Press {
        const char* what;
        std::function<void()> press;
        std::vector<ObjectId> party;
    };
    // Each press starts from the order the one before left, so the cases cannot be rearranged.
    // From traveller, deckhand, boatman the second portrait moves on by two and the boatman leads.
    // The other three move on by one: traveller, then deckhand, then boatman again.
    const Press presses[] = {
        {"the second portrait", [&] { second.HandleInputEvent(GuiEvent::kAccept, true); },
         {boatman, traveller, deckhand}},
        {"the first portrait", [&] { first.HandleInputEvent(GuiEvent::kAccept, true); },
         {traveller, deckhand, boatman}},
        {"the gamepad's Y", [&] { Inventory().HandleInputEvent(GuiEvent::kEvent42, true); },
         {deckhand, boatman, traveller}},
        {"the next-leader key", [&] { Inventory().HandleInputEvent(206, true); }, {boatman, traveller, deckhand}},
    };
    for (const Press& step : presses) {
        SCOPED_TRACE(step.what);
        step.press();
        EXPECT_EQ(leaders(), step.party);
        EXPECT_NE(Inventory().GetStateFlags() & CQVGuiInGameInventory::kRebuild, 0) << "the list follows";
        // Looked up on the client instead of named, because the traveller was given no portrait of
        // his own here.
        const auto* const member1 = m_client.GetCreatureById(step.party[1]);
        EXPECT_EQ(first.GetBorder().GetStyle().GetFill(), member1->GetStats().Portrait);
        Inventory().Draw(0.0f);
    }
    // A release changes nothing.
    second.HandleInputEvent(GuiEvent::kAccept, false);
    // Still the order after the last of the four presses.
    EXPECT_EQ(leaders(), presses[3].party);
}

TEST_F(ItemScreensTest, FiltersCycleAndTheNewFilterListsNewItemsUntilTheirDescriptionWasShown)
{
    // Stored in another order than the one they are listed in, so the first comparison shows that
    // the page follows the repository and not the order of arrival.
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
    // The title names the current filter and the button the one that comes next. Starting at
    // everything, six presses go through the other five filters and back.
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
    // Reads 0 although 9 was set, so no caller ever sees a value without a title.
    EXPECT_EQ(InGame().GetInventoryFilter(), 0);

    InGame().SetInventoryFilter(1);
    // Setting the filter only changes the director's value. The rows stay as they are until the
    // list is rebuilt.
    Inventory().RebuildItemList();
    EXPECT_EQ(InventoryRows(), (std::vector<CExoText>{"Chest Key", "Tide Stim"}));
    InGame().SetInventoryFilter(2);
    Inventory().RebuildItemList();
    EXPECT_EQ(InventoryRows(), (std::vector<CExoText>{"Chest Key"}));

    // Each rebuild selected the first row, the key, and so showed its
    // description; the stim's never was.
    EXPECT_EQ(Inventory().GetSeenNewItems().size(), 1u);
    // Showing a description only puts the item on the page's seen list. The new mark goes when the
    // page closes, so the key is still under the new filter before this line and missing after it.
    EXPECT_EQ(InGame().CloseInGameMenu(0), 1);
    // The filter is still at 2 from above, so it has to go back to the new items before the page
    // is shown again.
    InGame().SetInventoryFilter(1);
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);
    EXPECT_EQ(InventoryRows(), (std::vector<CExoText>{"Tide Stim"}));
}

// The inventory over rule tables whose stims heal the user and whose field
// kit heals the party: which of them the page lets the traveller use.
class InventoryUseTest : public ItemScreensTest {
protected:
    // Rows of the base item table that AddRuleTables fills. UsableItem puts the same numbers into
    // an item, which links the two.
    static constexpr std::int32_t kStim = 30;
    static constexpr std::int32_t kFieldKit = 31;
    static constexpr std::int32_t kFlare = 32;

    void AddRuleTables() override
    {
        // Starts from the ordinary test tables, so the rest of the rules is complete and only
        // these three rows are special.
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        // The rows have the same stacking and no equip slot. They differ in their label and their
        // item type, besides the row number.
        const auto usable = [&](std::int32_t row, const char* label, const char* type) {
            DataTools::SetCells(items, static_cast<std::size_t>(row),
                                {{"label", label}, {"EquipableSlots", "0x0"}, {"Stacking", "10"},
                                 {"ItemClass", label}, {"ItemType", type}});
        };
        usable(kStim, "stim", "26");
        usable(kFieldKit, "fieldkit", "47");
        usable(kFlare, "flare", "1");
        Zel::Test::WriteRuleTables(m_folder, set);
    }
    void SetUp() override
    {
        // The base SetUp calls AddRuleTables, so the tables are written before the rules are made
        // on the next line. The base TearDown releases them again, after the server.
        ItemScreensTest::SetUp();
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
    }

    // A party item of the base item with a single-use spell.
    CQVSItem& UsableItem(const char* name, std::int32_t baseItem)
    {
        CQVSItem& item = PartyItem(name, false);
        item.baseItem = baseItem;
        CQVItemPropertyEntry use;
        use.kind = CQVItemPropertyEntry::kKindUse;
        use.costValue = 1;
        use.usable = 1;
        use.usesPerDay = CQVItemPropertyEntry::kUnset;
        use.upgradeSlot = CQVItemPropertyEntry::kUnset;
        // The item is in the repository by now, and the property is added to it there. The page
        // sees it because Accept rebuilds the list and the tests open the page only later.
        item.useProperties.push_back(use);
        return item;
    }
    static void SetVitality(CQVSCreature& creature, std::int32_t belowMaximum)
    {
        // Counted down from the maximum the creature reports and not from the field, so 0 is full
        // vitality and 1 is just hurt, whatever the maximum is made up of.
        creature.SetHitPointsLeft(creature.GetHitPointsMax(1) - belowMaximum);
    }
    // The row of the named item: its usable mark, and what accepting it
    // shows (empty when nothing comes up).
    struct Accepted {
        // Stays at -1 when no row was found, which neither the 0 nor the 1 of a listed row can be
        // mistaken for.
        std::int64_t usable = -1;
        CExoText refusal;
    };
    // Rebuilds the list so that the usable marks follow the state just set, finds the row by its
    // caption, notes its mark and accepts it. A message box that comes up is read and taken down
    // again, so the next call does not start under a modal panel.
    Accepted Accept(const char* name)
    {
        Inventory().RebuildItemList();
        CQVGuiListBox& list = Inventory().GetItemList();
        for (std::int32_t index = 0; index < list.GetItemCount(); ++index) {
            auto* const entry = dynamic_cast<CQVGuiButton*>(list.GetItem(index));
            if (entry->GetCaption().GetStyle().GetText() != CExoText(name))
                continue;
            list.SetSelectedIndex(index, false);
            // The mark is read before the press, because accepting may change the list that holds
            // the row.
            Accepted accepted{entry->GetUserValue(), CExoText()};
            entry->HandleInputEvent(GuiEvent::kAccept, true);
            CQVGuiMessageBox& box = m_director->GetMessageBox();
            // The director has its message box at all times, so the text counts only while the box
            // is the top modal panel. Otherwise it could be left over from an earlier refusal.
            if (m_director->GetTopModalPanel() == &box) {
                accepted.refusal = box.GetMessageLabel().GetText().GetStyle().GetText();
                m_director->RemovePanel(&box);
            }
            return accepted;
        }
        // A name that is not listed fails the test here, and the caller still gets a value, the
        // default with -1.
        ADD_FAILURE() << name << " is not listed";
        return {};
    }
    CExoText Talk(std::uint32_t reference) { return m_director->GetTalkTableText(reference); }
};

// A stim at full vitality is refused unless the traveller is poisoned; the
// field kit only while someone of the party is hurt; any other use goes.
TEST_F(InventoryUseTest, HealingIsRefusedToThoseWhoNeedNone)
{
    // The kit looks at the whole party, so it takes a second member to tell it from a stim, which
    // looks at its user alone.
    AddCompanion("po_deckhand");
    CQVSCreature& deckhand = *m_companions.back();
    UsableItem("Tide Stim", kStim);
    UsableItem("Field Kit", kFieldKit);
    UsableItem("Flare", kFlare);
    m_traveller->maxHitPoints = 20;
    deckhand.maxHitPoints = 16;
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);

    struct Case {
        const char* what;
        const char* item;
        std::int32_t travellerHurt;
        std::int32_t poisoned;
        std::int32_t deckhandHurt;
        std::uint32_t refusal;
    };
    // The first case keeps the deckhand hurt, which must not let a stim through for a traveller
    // who is whole. The fourth keeps the traveller poisoned, which lets a stim through but not the
    // kit. A refusal of 0 means that no box may come up.
    const Case cases[] = {
        {"a stim at full vitality", "Tide Stim", 0, 0, 1, DataTools::ItemPanelStrings::kFullVitality},
        {"a stim while poisoned", "Tide Stim", 0, 1, 0, 0},
        {"a stim when hurt", "Tide Stim", 1, 0, 0, 0},
        {"the kit with everyone whole", "Field Kit", 0, 1, 0, DataTools::ItemPanelStrings::kPartyFullVitality},
        {"the kit with the deckhand hurt", "Field Kit", 0, 0, 1, 0},
        {"the kit with the traveller hurt", "Field Kit", 1, 0, 0, 0},
        {"a flare", "Flare", 0, 0, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        SetVitality(*m_traveller, test.travellerHurt);
        SetVitality(deckhand, test.deckhandHurt);
        m_traveller->poisoned = test.poisoned;
        const Accepted accepted = Accept(test.item);
        // The mark on the row and the answer to the press have to agree: 1 with no box, or 0 with
        // the right text.
        EXPECT_EQ(accepted.usable, test.refusal == 0 ? 1 : 0);
        EXPECT_EQ(accepted.refusal, test.refusal == 0 ? CExoText() : Talk(test.refusal));
    }
}

// While the delay after a use in combat runs, a use is refused and the Use
// caption is dim, though the highlighted item is usable; out of combat the
// same delay holds nothing back.
TEST_F(InventoryUseTest, AUseDuringTheCombatDelayIsRefusedAndDimsUse)
{
    UsableItem("Flare", kFlare);
    ASSERT_TRUE(m_client.ConnectLocalPlayer());
    // The server takes the connection up in its tick, so the list of players is checked only after
    // one.
    m_server->RunTick();
    ASSERT_FALSE(m_server->GetPlayers().empty());
    // Makes the traveller the creature that the server takes for the player's, which the next
    // check confirms. His combat state is then the one that counts.
    m_server->GetPlayers().front()->SetControlledCreature(m_traveller->GetId());
    ASSERT_EQ(m_server->GetPlayerCreatureId(), m_traveller->GetId());
    ASSERT_EQ(InGame().ShowInGameMenu(1), 1);
    // The page comes up with the flare, its only row, highlighted.
    ASSERT_EQ(Inventory().GetItemList().GetSelectedIndex(), 0);
    ASSERT_NE(Inventory().GetStateFlags() & CQVGuiInGameInventory::kHighlightedUsable, 0);

    m_traveller->inCombat = 1;
    // The timer is not touched again. The second half only clears inCombat, so the caption going
    // back to normal shows that a running timer alone holds nothing back.
    m_traveller->combatTimer = 1500;
    // The caption's colour is worked out while drawing, so a frame has to follow each change of
    // the combat state.
    Inventory().Draw(0.0f);
    EXPECT_EQ(Inventory().GetUseButton().GetCaption().GetStyle().GetColor(), CQVGuiInGameInventory::kUseDimColour);
    EXPECT_EQ(Accept("Flare").refusal, Talk(DataTools::ItemPanelStrings::kUseDelay));

    m_traveller->inCombat = 0;
    Inventory().Draw(0.0f);
    EXPECT_EQ(Inventory().GetUseButton().GetCaption().GetStyle().GetColor(), CQVGuiInGameInventory::kUseNormalColour);
}

TEST_F(ItemScreensTest, TheServersOpenMessagePutsTheContainerUpAndItsButtonsTellTheServer)
{
    CapturingServer& server = CaptureClientMessages();
    m_placeable = std::make_unique<CQVSPlaceable>();
    m_placeable->hasInventory = 1;
    auto* stims = new CQVSItem();
    stims->name.SetString(0, CExoText("Tide Stim"), 0);
    stims->stackSize = 5;
    // The placeable keeps the item from here on, which is why it is made with a plain new. The
    // result 1 says that it was taken.
    ASSERT_EQ(m_placeable->TakeItemIntoInventory(stims, kInvalidObjectId, 0), 1);
    auto* const panel = dynamic_cast<CQVGuiContainer*>(InGame().GetContainerPanel());
    ASSERT_NE(panel, nullptr);
    const ObjectId crate = m_placeable->GetId();

    // Short: ignored; the invalid id opens nothing.
    EXPECT_FALSE(ReceiveOpen(crate, 1, false));
    EXPECT_FALSE(OnScreen(panel));
    // The record is complete, so it counts as handled, although its id names nothing that could be
    // opened.
    EXPECT_TRUE(ReceiveOpen(kInvalidObjectId, 1));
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
        // Every case ends with the panel closed, so each one opens it afresh with a message of its
        // own.
        ASSERT_TRUE(ReceiveOpen(crate, test.hasItems));
        ASSERT_TRUE(OnScreen(panel)) << test.event;
        EXPECT_EQ(m_director->GetTopModalPanel(), panel);
        EXPECT_EQ(Core().pauseReason, CQVGuiInGameDirector::kContainerPauseReason);
        EXPECT_EQ(TextOf(panel->GetTitle()), CExoText(test.title));
        // The row comes from the placeable's own inventory, and hasItems only picks the title and
        // the take-all value. So the second case lists the stims under a title that says it is
        // empty.
        ASSERT_EQ(panel->GetItemList().GetItemCount(), 1);
        auto* const row = dynamic_cast<CQVGuiInGameItemEntry*>(panel->GetItemList().GetItem(0));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetCaption().GetStyle().GetText(), CExoText("Tide Stim"));
        EXPECT_STREQ(row->GetParts().GetCount().GetStyle().GetText().GetChars(), "5");
        panel->HandleInputEvent(test.event, true);
        EXPECT_FALSE(OnScreen(panel)) << test.event;
        // Take also empties the receiver. Each case therefore sees exactly its own message, where
        // the second would otherwise find two.
        const auto sent = server.Take();
        ASSERT_EQ(sent.size(), 1u) << test.event;
        // 'p' 25/2: the crate's client id, then the take-all value.
        const std::vector<std::uint8_t>& close = sent[0];
        // Three bytes of header, eight of id and four of take-all make 15, so the low byte of the
        // take-all value is at 11.
        ASSERT_EQ(close.size(), 15u);
        EXPECT_EQ(close[1], 25);
        EXPECT_EQ(close[2], 2);
        // Put together with the low byte first, the order in which ReceiveOpen writes an id.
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
    // Event 41, which changes the filter on the inventory page, switches this panel between taking
    // and giving.
    panel->HandleInputEvent(GuiEvent::kEvent41, true);
    EXPECT_EQ(TextOf(panel->GetTitle()), CExoText("Give which item?"));
    EXPECT_EQ(CaptionOf(panel->GetSwitchButton()), CExoText("\x12Switch to Take All"));
    ASSERT_EQ(panel->GetItemList().GetItemCount(), 2) << "no plot items";
    // With the key left out the chart is row 0 and the stim row 1, which the item id in the
    // message confirms below.
    panel->GetItemList().SetSelectedIndex(1, false);
    panel->GetItemList().GetItem(1)->HandleInputEvent(GuiEvent::kAccept, true);
    const auto sent = server.Take();
    ASSERT_EQ(sent.size(), 1u);
    // 'p' 6/36: the leader, the item, the container, one.
    const std::vector<std::uint8_t>& give = sent[0];
    // Three bytes of header, three ids of eight bytes and a four-byte number make 31, which puts
    // the ids at 3, 11 and 19 and the number at 27.
    ASSERT_EQ(give.size(), 31u);
    EXPECT_EQ(give[1], 6);
    EXPECT_EQ(give[2], 36);
    // Reads the eight bytes from the given place with the low byte first.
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
    // The repository has let go of the stim, so the fixture takes it over and frees it in TearDown
    // before the server goes.
    m_items.emplace_back(&stim);
    panel->Update(0.0f);
    // The first update must still show both rows, which pins the delay down to exactly two
    // updates.
    EXPECT_EQ(panel->GetItemList().GetItemCount(), 2);
    panel->Update(0.0f);
    EXPECT_EQ(panel->GetItemList().GetItemCount(), 1);
    EXPECT_EQ(panel->GetItemList().GetSelectedIndex(), 0);
    panel->HandleInputEvent(GuiEvent::kCancel, true);
    EXPECT_FALSE(OnScreen(panel));
}

} // namespace
} // namespace Zel::Test
