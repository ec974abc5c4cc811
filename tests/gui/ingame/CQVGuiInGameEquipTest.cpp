// The equipment page on the "equip" layout over a running server: what each
// slot lists and refuses, the try-on with its hands rules, revert, commit
// and closing, the figures and their "--" while a change is on its way, and
// the party-member switching. The server's equip requests run through the
// hero's action queue; the client's copy of the hero then shows what the
// server's update would bring.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "datatools/GuiEquipData.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "gui/ingame/CQVGuiInGameEquip.h"
#include "gui/ingame/CQVGuiInGameItemEntry.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "support/ScopedRules.h"
#include "../GuiFixture.h"

namespace {

namespace Strings = DataTools::EquipStrings;
using Page = CQVGuiInGameEquip;

// These are inventory slot bits, as GetEquippedItem, EquipItemNow and GetCurrentSlot use them. The
// index constants after them are positions among the page's slot buttons, and the two kinds are
// not interchangeable.
constexpr std::uint32_t kLeft = CQVInventory::kSlotLeftHand;
constexpr std::uint32_t kRight = CQVInventory::kSlotRightHand;
constexpr std::uint32_t kBody = CQVInventory::kSlotBody;
constexpr std::size_t kLeftIndex = Page::kLeftHandIndex;
constexpr std::size_t kRightIndex = Page::kRightHandIndex;
constexpr std::size_t kBodyIndex = Page::kBodyIndex;
// These positions are plain numbers and have to follow the order of the page's slot buttons. If
// that order changed, the tests would focus other slots.
constexpr std::size_t kHeadIndex = 2;
constexpr std::size_t kBeltIndex = 8;

// The text colours expected of a to-hit figure: the first when the bonus is above the base attack
// bonus, the second otherwise.
const Vector kRaised{0.28f, 0.92f, 0.11f};
const Vector kNormal{0.0f, 0.66f, 0.98f};

// Base items of the test's rule set.
constexpr std::int32_t kBlade = 20;
// These numbers are the rows that SetUp fills in "baseitems" and also the base item given to each
// server item and its client copy, so an item finds its rules by them.
constexpr std::int32_t kDagger = 21;
constexpr std::int32_t kStaff = 22;
constexpr std::int32_t kGreatBlade = 23;
constexpr std::int32_t kVest = 24;
constexpr std::int32_t kCrest = 25;
constexpr std::int32_t kHeavyBlade = 26;

// The hero exists twice: m_hero on the server, where equip requests take effect, and m_copy on the
// client. Nothing but Mirror carries worn items from the first to the second, so a try-on stays
// pending until the test calls Sync.
class EquipPageTest : public Zel::Test::GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        // Fills one weapon row. The weapons differ in label, slot mask, wield, size and die, and
        // share the rest. With NumDice fixed at 1, the dagger's "4" means 1d4 and the great
        // blade's "10" means 1d10.
        const auto weapon = [&](std::int32_t row, const char* label, const char* slots, const char* wield,
                                const char* size, const char* die) {
            DataTools::SetCells(items, static_cast<std::size_t>(row),
                                {{"label", label}, {"EquipableSlots", slots}, {"WeaponWield", wield},
                                 {"WeaponType", "2"}, {"WeaponSize", size}, {"NumDice", "1"}, {"DieToRoll", die},
                                 {"Stacking", "1"}, {"ItemClass", label}, {"ItemType", "1"}});
        };
        // EquipableSlots is a bit mask. 0x30 is 0x10 and 0x20 together and fits either hand, while
        // the 0x10 of the staff and the great blade fits the right hand alone. The vest's 0x2 is
        // the body and the crest's 0x1 the head.
        weapon(kBlade, "blade", "0x30", "4", "2", "6");
        weapon(kDagger, "dagger", "0x30", "4", "1", "4");
        weapon(kStaff, "staff", "0x10", "1", "4", "8");
        weapon(kGreatBlade, "greatblade", "0x10", "3", "3", "10");
        weapon(kHeavyBlade, "heavyblade", "0x30", "2", "2", "8");
        DataTools::SetCells(items, kVest,
                            {{"label", "vest"}, {"EquipableSlots", "0x2"}, {"Stacking", "1"}, {"BaseAC", "3"},
                             {"ItemClass", "vest"}, {"ItemType", "31"}});
        // The crest sets TinnikOrHuman, which the other rows added here do not. That value keeps
        // it out of the human hero's head list although its slot mask fits.
        DataTools::SetCells(items, kCrest,
                            {{"label", "crest"}, {"EquipableSlots", "0x1"}, {"TinnikOrHuman", "2"},
                             {"Stacking", "1"}, {"ItemClass", "crest"}, {"ItemType", "31"}});
        Zel::Test::WriteRuleTables(m_folder, set);
        DataTools::TlkFileSpec talk;
        DataTools::AddEquipStrings(talk);
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "equiptalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        AddLayout("equip", DataTools::EquipLayout());
        ASSERT_TRUE(m_talk.OpenFile("GUITEST:equiptalk", 0));
        SetTlkTable(&m_talk);
        // The rule tables are on disk before the rules, the server and the creatures are made, and
        // TearDown lets go of these in the opposite order.
        m_rules = std::make_unique<Zel::Test::ScopedRules>();

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_hero = std::make_unique<CQVSCreature>();
        // The page takes its ban on changes from the hero's area, so the hero has to stand in one
        // for the restriction case to work.
        m_hero->AssignArea(m_area.get());
        m_hero->GetStatistics().SetStr(10);
        m_copy = AddClientCreature(*m_hero);
        // The player and the party are named by the client's id of the copy, not by the id of the
        // server's hero.
        m_client.SetPlayerCreatureId(m_copy->GetId());
        Core().party.AddMember(m_copy->GetId());
        // The page comes last, once the layout, the talk table, the player and the party are in
        // place. TearDown destroys it first for the same reason.
        m_page = std::make_unique<Page>(m_director.get());
    }
    void TearDown() override
    {
        m_page.reset();
        // The party list and the player id are cleared before the creatures go, so they name
        // nothing that has been destroyed. The client copies are not deleted here, as the client's
        // object table owns them.
        Core().party.Clear();
        m_client.SetPlayerCreatureId(kInvalidObjectId);
        m_companions.clear();
        m_hero.reset();
        m_area.reset();
        m_server.reset();
        m_rules.reset();
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }

    // The client's copy of a server creature, in the client's table.
    CQVCCreature* AddClientCreature(const CQVSCreature& creature)
    {
        // The copy has to be filed under the translated server id, because that translation is the
        // sole tie between a server object and its client copy.
        ObjectId id = CClientExoApp::ServerToClientObjectId(creature.GetId());
        auto* copy = new CQVCCreature();
        copy->SetObjectId(id);
        EXPECT_EQ(m_client.GetObjectTable()->AddObjectWithId(id, copy), CGameObjectTable::kResultOk);
        return copy;
    }

    // A new item of the base item among the hero's carried items, with its
    // client copy.
    CQVSItem* Carry(std::int32_t baseItem)
    {
        CQVSItem* item = new CQVSItem();
        item->baseItem = baseItem;
        ObjectId id = CClientExoApp::ServerToClientObjectId(item->GetId());
        // The client copy is filed under the item's translated id. Mirror hands it to the client's
        // hero, and the rows of the page carry the same id.
        auto* copy = new CQVCItem(baseItem);
        copy->SetObjectId(id);
        EXPECT_EQ(m_client.GetObjectTable()->AddObjectWithId(id, copy), CGameObjectTable::kResultOk);
        // The repository holds the item from here on. A test that extracts an item has to delete
        // it itself, as the revert test does.
        m_hero->GetItemRepository(1).StoreItem(item, 0, 0, 0);
        return item;
    }
    // Equips at once, past the action queue, and mirrors the result. It does not redraw the page,
    // so a test with the page already open calls Refresh afterwards.
    CQVSItem* Wear(std::int32_t baseItem, std::uint32_t slot)
    {
        CQVSItem* item = Carry(baseItem);
        EXPECT_EQ(m_hero->EquipItemNow(item, slot, 0), 1);
        Mirror();
        return item;
    }
    static ObjectId ClientId(const CQVSItem* item)
    {
        // Null gives the invalid id, which is also the id carried by the list's none row.
        return item != nullptr ? CClientExoApp::ServerToClientObjectId(item->GetId()) : kInvalidObjectId;
    }
    // The client's copy of the hero shows what the server's hero wears.
    void Mirror()
    {
        for (const Page::Slot& slot : Page::kSlots) {
            // Empty slots are written too, as null, so an item taken off on the server also
            // disappears from the client's hero.
            CQVSItem* worn = m_hero->GetInventory().GetEquippedItem(slot.bit);
            m_copy->SetEquippedItem(slot.bit, worn != nullptr ? worn->GetClientItem() : nullptr);
        }
    }
    // The hero carries out what was asked of it, then the client hears.
    void Sync()
    {
        // The limit of 20 steps keeps a queue that never empties from hanging the test.
        for (int step = 0; step < 20 && m_hero->GetQueuedActionCount() > 0; ++step)
            m_hero->RunActionQueue(1, 1000, 0);
        // The worn items are copied before the redraw, so the figures are drawn from the new state
        // and not from the one before it.
        Mirror();
        Refresh();
    }
    CQVSItem* Worn(std::uint32_t slot) const { return m_hero->GetInventory().GetEquippedItem(slot); }

    // The page comes up as the in-game director shows it: activated, then
    // its first frames place the focus on the body slot.
    void Open()
    {
        // Opening again activates the page anew. The party test relies on this to make the page
        // take in a member added while it was up.
        m_page->OnActivate();
        for (int frame = 0; frame < 4; ++frame) {
            m_page->Update(0.0f);
            Refresh();
        }
    }
    // The figures the frame's draw refreshes.
    void Refresh() { m_page->Draw(0.0f); }
    // Focus is enough to fill the list with that slot's items. Choosing among them takes the
    // accept that AcceptSlot sends.
    void FocusSlot(std::size_t index)
    {
        m_page->SetFocusedControl(&m_page->GetSlotButton(index), false);
        Refresh();
    }
    // An accept either starts the selection or raises a message box. This helper checks neither,
    // so the caller asks IsSelecting or Refusal.
    void AcceptSlot(std::size_t index)
    {
        FocusSlot(index);
        m_page->GetSlotButton(index).HandleInputEvent(GuiEvent::kAccept, true);
    }
    // The rows' items, as client ids.
    std::vector<ObjectId> Rows()
    {
        // Row 0 is the none row and shows up as the invalid id. The list is rebuilt when the focus
        // moves, so the ids are read afresh on each call.
        std::vector<ObjectId> rows;
        for (std::int32_t row = 0; row < m_page->GetItemList().GetItemCount(); ++row)
            rows.push_back(Entry(row).GetItemId());
        return rows;
    }
    // The cast is unchecked. The row has to be in range, which is why the tests check RowOf or the
    // row count before they call this.
    CQVGuiInGameItemEntry& Entry(std::int32_t row)
    {
        return *static_cast<CQVGuiInGameItemEntry*>(m_page->GetItemList().GetItem(row));
    }
    std::int32_t RowOf(const CQVSItem* item)
    {
        const std::vector<ObjectId> rows = Rows();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row] == ClientId(item))
                return static_cast<std::int32_t>(row);
        }
        // An item that is not listed gives -1, and the tests use that to show that the page has
        // hidden it.
        return -1;
    }
    // Highlights the row of the item (none: the first row), as a tap or
    // the gamepad's move does.
    void TryOn(const CQVSItem* item)
    {
        const std::int32_t row = item == nullptr ? 0 : RowOf(item);
        // Stops here if the item is not listed, before -1 could reach SetSelectedIndex.
        ASSERT_GE(row, 0);
        // While the page is selecting, the highlight itself is the try-on: it sends the equip
        // request without an accept.
        m_page->GetItemList().SetSelectedIndex(row, false);
    }
    CExoText Figure(Page::Figure figure) { return m_page->GetFigure(figure).GetText().GetStyle().GetText(); }
    CExoText Refusal()
    {
        CQVGuiMessageBox& box = m_director->GetMessageBox();
        // An empty text means that the page did not refuse, as its message box is not the top
        // modal panel.
        if (m_director->GetTopModalPanel() != &box)
            return CExoText();
        const CExoText message = box.GetMessageLabel().GetText().GetStyle().GetText();
        // The box is taken down after reading. Left up, its old message would pass for a refusal
        // of the next slot.
        m_director->RemovePanel(&box);
        return message;
    }
    // The expected text is looked up by its reference through the director, so the tests hold no
    // copy of the wording.
    CExoText Talk(std::uint32_t reference) { return m_director->GetTalkTableText(reference); }
    // The server table's fresh-id counters: they move on with every object
    // filed.
    std::array<std::uint32_t, 4> IdCounters() const
    {
        // Two snapshots that compare equal show that no object was filed in the server's table
        // between them.
        std::array<std::uint32_t, 4> counters{};
        m_server->GetObjectTable()->GetIdCounters(counters.data());
        return counters;
    }

    CTlkTable m_talk;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_hero;
    // The other party members on the server's side. The unique pointers keep each creature at its
    // address while the vector grows, which matters because the party state is given raw pointers.
    std::vector<std::unique_ptr<CQVSCreature>> m_companions;
    // Owned by the client's object table.
    CQVCCreature* m_copy = nullptr;
    std::unique_ptr<Page> m_page;
};

TEST_F(EquipPageTest, EachRefusalLeavesThePageInTheSlotOverview)
{
    CQVSItem* staff = Wear(kStaff, kRight);
    Carry(kDagger);
    Carry(kVest);
    Open();
    // The gamepad moves from the body slot to the right hand.
    m_page->HandleInputEvent(GuiEvent::kRight, true);
    Refresh();
    EXPECT_EQ(m_page->GetFocusedControl(), &m_page->GetSlotButton(kRightIndex));
    EXPECT_EQ(m_page->GetCurrentSlot(), kRight);
    // Nothing fits the belt: only the none row.
    FocusSlot(kBeltIndex);
    EXPECT_EQ(Rows(), std::vector<ObjectId>{kInvalidObjectId});
    // The focus alone already showed the single none row. The refusal comes with the accept.
    AcceptSlot(kBeltIndex);
    EXPECT_EQ(Refusal(), Talk(Strings::kNothingFits));
    // A staff in the right hand: the left hand lists none and refuses.
    FocusSlot(kLeftIndex);
    // The carried dagger would fit the left hand by its 0x30 mask, so the list is empty because of
    // the staff and not for lack of an item.
    EXPECT_EQ(Rows(), std::vector<ObjectId>{kInvalidObjectId});
    AcceptSlot(kLeftIndex);
    EXPECT_EQ(Refusal(), Talk(Strings::kLeftHandBlocked));
    // Armour in a fight with an opponent; a drawn weapon alone is no fight.
    m_hero->SetCombatState(1, 1);
    AcceptSlot(kBodyIndex);
    EXPECT_EQ(Refusal(), Talk(Strings::kArmourInCombat));
    // The fight ends before the next case, so that the area alone can cause the next refusal. The
    // restriction is lifted again below for the same reason.
    m_hero->SetCombatState(0, 0);
    // An area that forbids changes refuses every slot.
    m_area->SetRestrictMode(1);
    AcceptSlot(kRightIndex);
    EXPECT_EQ(Refusal(), Talk(Strings::kAreaForbids));
    m_area->SetRestrictMode(0);
    EXPECT_FALSE(m_page->IsSelecting());
    // The right hand's list: none, the staff as worn, the dagger.
    FocusSlot(kRightIndex);
    // The vest's mask is 0x2, so it is not listed for the hand: none, staff and dagger make three.
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[1], ClientId(staff));
    EXPECT_TRUE(Entry(1).IsEquipped());
    EXPECT_EQ(Entry(1).GetUsabilityState(), CQVGuiInGameItemEntry::kCurrentlyEquipped);
    AcceptSlot(kRightIndex);
    EXPECT_EQ(Refusal(), CExoText());
    EXPECT_TRUE(m_page->IsSelecting());
    // The selection starts on the item already worn, so opening the list asks for no change by
    // itself.
    EXPECT_EQ(m_page->GetItemList().GetSelectedIndex(), 1) << "the worn item";
}

TEST_F(EquipPageTest, AStaffTriedOnTakesTheLeftItemOffAndASmallerBladePutsItBack)
{
    Wear(kBlade, kRight);
    CQVSItem* dagger = Wear(kDagger, kLeft);
    CQVSItem* staff = Carry(kStaff);
    // This is a second blade and not the one worn at the start, so putting it on is no revert. The
    // dagger's return therefore comes from the rule for the hands.
    CQVSItem* other = Carry(kBlade);
    Open();
    AcceptSlot(kRightIndex);
    ASSERT_TRUE(m_page->IsSelecting());
    TryOn(staff);
    // The hero carries out the first try-on before the second is made, so the dagger has really
    // left the hand when the blade is chosen.
    Sync();
    EXPECT_EQ(Worn(kRight), staff);
    EXPECT_EQ(Worn(kLeft), nullptr);
    TryOn(other);
    Sync();
    EXPECT_EQ(Worn(kRight), other);
    EXPECT_EQ(Worn(kLeft), dagger) << "the left hand gets its dagger back";
}

TEST_F(EquipPageTest, RevertAfterTryOnsPutsBackTheFirstItemOrItsFirstStackableMatch)
{
    CQVSItem* first = Wear(kBlade, kRight);
    CQVSItem* second = Carry(kDagger);
    CQVSItem* third = Carry(kHeavyBlade);
    // The second pass builds on the first: the cancel leaves the first blade worn again and the
    // deactivation closes the page, so both passes start from the same state.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the first item gone" : "the first item kept");
        Open();
        AcceptSlot(kRightIndex);
        // Taken after the accept, so the comparison covers the try-on and the equip that follows
        // it.
        const auto counters = IdCounters();
        TryOn(second);
        Sync();
        EXPECT_EQ(IdCounters(), counters) << "the page's copy is in no table";
        // A second try-on tells a revert to the first item from a step back to the one before:
        // going back one step would give the dagger.
        TryOn(third);
        Sync();
        ASSERT_EQ(Worn(kRight), third);
        CQVSItem* expected = first;
        if (gone) {
            // The first item went (a script took it); a match is carried.
            m_hero->GetItemRepository(1).ExtractItem(first);
            delete first;
            // The new blade has the same base item but another id, so the page has to find it as a
            // stackable match and not by the id it saw first.
            expected = Carry(kBlade);
        }
        m_page->HandleInputEvent(GuiEvent::kCancel, true);
        Sync();
        EXPECT_EQ(Worn(kRight), expected);
        EXPECT_FALSE(m_page->IsSelecting());
        m_page->OnDeactivate();
    }
}

TEST_F(EquipPageTest, ClosingWhileSelectingKeepsTheTryOnAndCommitKeepsIt)
{
    Wear(kBlade, kRight);
    CQVSItem* dagger = Carry(kDagger);
    CQVSItem* vest = Carry(kVest);
    Open();
    // A click on the right hand while the body slot has the focus selects
    // for the hand.
    m_page->GetSlotButton(kRightIndex).HandleInputEvent(GuiEvent::kAccept, true);
    ASSERT_TRUE(m_page->IsSelecting());
    EXPECT_EQ(m_page->GetCurrentSlot(), kRight);
    TryOn(dagger);
    // The page closes while the equip request is still queued. The Sync after it shows that
    // closing neither drops the request nor reverts it.
    m_page->OnDeactivate();
    Sync();
    EXPECT_EQ(Worn(kRight), dagger);
    EXPECT_FALSE(m_page->IsSelecting());
    Open();
    AcceptSlot(kBodyIndex);
    TryOn(vest);
    // The equip button keeps the item and ends the selection, so the cancel below has no try-on
    // left to undo. Both arrive before the hero has carried out the request.
    m_page->GetEquipButton().HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_FALSE(m_page->IsSelecting());
    m_page->HandleInputEvent(GuiEvent::kCancel, true);
    Sync();
    EXPECT_EQ(Worn(kBody), vest) << "a cancel after the commit puts nothing back";
}

TEST_F(EquipPageTest, UnusableRowsAreColouredOrHiddenByTheOption)
{
    Wear(kBlade, kRight);
    CQVSItem* locked = Carry(kDagger);
    // The dagger fits the left hand by its mask and goes with the blade, so this flag is what
    // makes it unusable. The heavy blade is the other way round: free to equip but a bad pair.
    locked->SetFlag(CQVSItem::kFlagNonEquippable, true);
    CQVSItem* heavy = Carry(kHeavyBlade);
    CQVSItem* crest = Carry(kCrest);
    Open();
    FocusSlot(kLeftIndex);
    ASSERT_GE(RowOf(locked), 0);
    EXPECT_EQ(Entry(RowOf(locked)).GetUsabilityState(), CQVGuiInGameItemEntry::kFailsEquipRules);
    EXPECT_EQ(Entry(RowOf(locked)).GetBorder().GetStyle().GetColour(), ItemEntryColours::kUnusable);
    ASSERT_GE(RowOf(heavy), 0);
    EXPECT_EQ(Entry(RowOf(heavy)).GetUsabilityState(), CQVGuiInGameItemEntry::kDoesNotPair)
        << "WeaponWield 2 does not go with the blade's 4";
    // Both kinds of unusable row take the same colour but on different parts: the border for the
    // locked dagger, the frame for the blade that does not pair.
    EXPECT_EQ(Entry(RowOf(heavy)).GetParts().GetFrame().GetStyle().GetColour(), ItemEntryColours::kUnusable);
    FocusSlot(kHeadIndex);
    EXPECT_EQ(RowOf(crest), -1) << "a tinnik's crest is not for a human";
    // The option is set while the head slot has the focus, so the move back to the left hand
    // builds the list under the new setting.
    Options().gameFlags |= CQVClientOptions::kHideUnequippableBit;
    FocusSlot(kLeftIndex);
    EXPECT_EQ(RowOf(locked), -1);
    EXPECT_GE(RowOf(heavy), 0) << "the pairing rule colours, it never hides";
    // Trying the misfit on shows the reason in place of the figures.
    AcceptSlot(kLeftIndex);
    TryOn(heavy);
    EXPECT_TRUE(m_page->GetCannotEquipLabel().IsVisible());
    EXPECT_FALSE(m_page->GetFigure(Page::kDefence).IsVisible());
    EXPECT_EQ(m_page->GetCannotEquipLabel().GetText().GetStyle().GetText(), Talk(Strings::kDoesNotPair));
    // With the button disabled, the misfit cannot be committed.
    EXPECT_FALSE(m_page->GetEquipButton().IsEnabled());
    // Runs whatever was queued. The left hand stays empty, so highlighting the misfit did not
    // equip it.
    Sync();
    EXPECT_EQ(Worn(kLeft), nullptr);
    // The none row is always allowed, so moving to it takes the reason away and enables the button
    // again.
    TryOn(nullptr);
    EXPECT_FALSE(m_page->GetCannotEquipLabel().IsVisible());
    EXPECT_TRUE(m_page->GetEquipButton().IsEnabled());
}

TEST_F(EquipPageTest, AttackBonusesAreSignedAndRaisedAboveTheBase)
{
    // A bonus and the text expected for it: zero has no sign, a positive number gets a plus and a
    // negative one keeps its minus.
    struct Case {
        std::int32_t bonus;
        const char* shown;
    };
    Wear(kBlade, kRight);
    Open();
    CQVSCreatureStatistics& statistics = m_hero->GetStatistics();
    for (const Case& test : {Case{0, "0"}, Case{3, "+3"}, Case{-1, "-1"}}) {
        SCOPED_TRACE(test.shown);
        // The strength that gives the hero's right hand the bonus.
        std::uint8_t strength = 1;
        // Raises the strength step by step until the modifier matches, and gives up at 40. The
        // assertion after the loop then reports a bonus that was never reached.
        while (strength < 40 && statistics.GetMeleeAttackModifier(0, 1, 0, 0) != test.bonus)
            statistics.SetStr(++strength);
        ASSERT_EQ(statistics.GetMeleeAttackModifier(0, 1, 0, 0), test.bonus);
        // A redraw is enough after a change on the server's hero, without Mirror, so the figure
        // comes from the server's statistics.
        Refresh();
        EXPECT_EQ(Figure(Page::kToHitRight), CExoText(test.shown));
        // With a base of 0, for example, +3 is raised while 0 and -1 keep the normal colour.
        const bool raised = test.bonus > statistics.GetBaseAttackBonus();
        EXPECT_EQ(m_page->GetFigure(Page::kToHitRight).GetText().GetStyle().GetColor(), raised ? kRaised : kNormal);
    }
}

TEST_F(EquipPageTest, TheHandsFiguresFollowWhatEachHandHolds)
{
    // No item is worn here, so both hands are empty on the server and on the client.
    Open();
    // Empty hands: the left blank, the right unarmed.
    EXPECT_EQ(Figure(Page::kAttackLeft), CExoText());
    EXPECT_EQ(Figure(Page::kToHitLeft), CExoText());
    EXPECT_FALSE(Figure(Page::kAttackRight).IsEmpty());
    EXPECT_FALSE(Figure(Page::kToHitRight).IsEmpty());
    // An empty slot shows its own picture, here the one for the left hand.
    EXPECT_EQ(m_page->GetSlotLabel(kLeftIndex).GetBorder().GetStyle().GetFill(), CResName("iweap_l"));
    // A weapon held in both hands fills both and shows faded on the left.
    CQVSItem* great = Wear(kGreatBlade, kRight);
    Refresh();
    EXPECT_FALSE(Figure(Page::kAttackLeft).IsEmpty());
    EXPECT_FALSE(Figure(Page::kToHitLeft).IsEmpty());
    EXPECT_FALSE(Figure(Page::kAttackRight).IsEmpty());
    const CQVGuiBorderInfo& left = m_page->GetSlotLabel(kLeftIndex).GetBorder().GetStyle();
    // The inventory holds the great blade in the right hand alone. The left label borrows its icon
    // at a quarter of full alpha to show that the hand is taken.
    EXPECT_EQ(left.GetFill(), great->GetIconResName());
    EXPECT_FLOAT_EQ(left.GetAlpha(), 0.25f);
}

TEST_F(EquipPageTest, APendingChangeReadsDashesUntilTheSlotShowsIt)
{
    Wear(kBlade, kRight);
    CQVSItem* vest = Carry(kVest);
    CQVSItem* dagger = Carry(kDagger);
    Open();
    AcceptSlot(kBodyIndex);
    // No Sync follows yet, so the request is still waiting and the client's hero does not show the
    // vest.
    TryOn(vest);
    Refresh();
    EXPECT_EQ(m_page->GetPendingSlot(), kBody);
    EXPECT_EQ(Figure(Page::kDefence), CExoText("--"));
    // Body armour leaves the to-hit figure alone, so the dashes go to the figures the change can
    // touch and not to the whole page.
    EXPECT_NE(Figure(Page::kToHitRight), CExoText("--"));
    Sync();
    Refresh();
    EXPECT_NE(Figure(Page::kDefence), CExoText("--"));
    // A pending slot of 0 means that no change is on its way.
    EXPECT_EQ(m_page->GetPendingSlot(), 0u);
    // Commits the vest, which ends the selection for the body so that the left hand can be chosen
    // next.
    m_page->GetEquipButton().HandleInputEvent(GuiEvent::kAccept, true);

    AcceptSlot(kLeftIndex);
    TryOn(dagger);
    Refresh();
    // A weapon for the left hand also puts the right hand's to-hit in doubt, but not its attack
    // figure, which keeps its value below.
    EXPECT_EQ(Figure(Page::kToHitRight), CExoText("--"));
    EXPECT_EQ(Figure(Page::kAttackLeft), CExoText("--"));
    EXPECT_EQ(Figure(Page::kToHitLeft), CExoText("--"));
    EXPECT_NE(Figure(Page::kAttackRight), CExoText("--"));
    Sync();
    Refresh();
    EXPECT_NE(Figure(Page::kToHitLeft), CExoText("--"));
}

TEST_F(EquipPageTest, APartyOfOneHidesThePortraitsAndTheGlyphTwoShowTheFirst)
{
    Open();
    EXPECT_FALSE(m_page->GetChangeButton(0).IsVisible());
    EXPECT_FALSE(m_page->GetChangeButton(1).IsVisible());
    EXPECT_FALSE(m_page->GetLeaderGlyph().IsVisible());
    m_companions.push_back(std::make_unique<CQVSCreature>());
    // The companion joins the client's party under the id of its client copy.
    Core().party.AddMember(AddClientCreature(*m_companions.back())->GetId());
    Open();
    EXPECT_TRUE(m_page->GetChangeButton(0).IsVisible());
    // The second portrait needs another companion besides the first, since the creature on show
    // takes no portrait.
    EXPECT_FALSE(m_page->GetChangeButton(1).IsVisible());
    EXPECT_TRUE(m_page->GetLeaderGlyph().IsVisible());
}

TEST_F(EquipPageTest, BrowsingWithTheThirdCompanionShownOffersTheNextThenThePlayerThenTheFirst)
{
    // This module flag has the page browse the server's NPC slots.
    m_server->GetServerOptions()->moduleFlags |= CQVServerInfo::kModuleShowsPartyMembers;
    CQVSPartyState& party = m_server->GetPartyState();
    for (std::int32_t slot = 0; slot < Page::kNpcSlots; ++slot) {
        m_companions.push_back(std::make_unique<CQVSCreature>());
        // Each slot needs three things: it is marked available, it is given its creature's id, and
        // a client copy exists for the page to show.
        party.MakeNPCAvailable(slot, m_companions.back().get());
        party.SetNPCCreatureId(slot, m_companions.back()->GetId());
        AddClientCreature(*m_companions.back());
    }
    Open();
    CQVGuiButton& first = m_page->GetChangeButton(0);
    CQVGuiButton& second = m_page->GetChangeButton(1);
    // A portrait's user value is the member it offers. The player is on show at first, so the
    // portraits start with companions 0 and 1.
    EXPECT_EQ(first.GetUserValue(), 0);
    EXPECT_EQ(second.GetUserValue(), 1);
    EXPECT_TRUE(m_page->GetArrowButton(true).IsVisible());
    // Slot 3 comes to the second portrait and is shown.
    m_page->GetArrowButton(true).HandleInputEvent(GuiEvent::kAccept, true);
    // Each press moves the offer on by one, so the second portrait goes from 1 to 2 and then to 3.
    m_page->GetArrowButton(true).HandleInputEvent(GuiEvent::kAccept, true);
    ASSERT_EQ(second.GetUserValue(), 3);
    second.HandleInputEvent(GuiEvent::kAccept, true);
    EXPECT_EQ(m_page->GetShownMember(), 3);
    EXPECT_EQ(m_page->GetCreature()->GetId(), CClientExoApp::ServerToClientObjectId(m_companions[3]->GetId()));
    // The ring of the others, from the second portrait on.
    std::vector<std::int64_t> offered{second.GetUserValue()};
    // Nine companions and the player make ten members. Without the one on show nine remain: the
    // starting value and eight presses.
    for (int press = 0; press < 8; ++press) {
        m_page->GetArrowButton(true).HandleInputEvent(GuiEvent::kAccept, true);
        offered.push_back(second.GetUserValue());
    }
    const std::vector<std::int64_t> ring = {4, 5, 6, 7, 8, Page::kMemberPlayer, 0, 1, 2};
    EXPECT_EQ(offered, ring);
}

TEST_F(EquipPageTest, AnItemsCopyStaysOutOfTheWorld)
{
    CQVSItem* blade = Carry(kBlade);
    blade->tag = CExoText("kept_blade");
    const auto counters = IdCounters();
    std::unique_ptr<CQVSItem> copy = Page::CopyServerItem(ClientId(blade));
    ASSERT_NE(copy, nullptr);
    // The copy has no id, so it cannot be looked up in the server's table, and it belongs to the
    // caller through the unique pointer.
    EXPECT_EQ(copy->GetId(), kInvalidObjectId);
    EXPECT_EQ(copy->IsStackableWith(*blade), 1);
    EXPECT_EQ(IdCounters(), counters);
    EXPECT_EQ(m_hero->GetItemRepository(1).GetCount(), 1);
    // The copy is destroyed before the lookup, to show that its end does not take the original out
    // of the server's table.
    copy.reset();
    EXPECT_EQ(m_server->FindItem(blade->GetId()), blade);
    // An id that names no item gives null and not an empty copy.
    EXPECT_EQ(Page::CopyServerItem(kInvalidObjectId), nullptr);
}

} // namespace
