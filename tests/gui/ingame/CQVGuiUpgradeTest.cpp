// The upgrade screens on their layouts, over a server whose party holds the
// items: the category and item choice that take an item off its wearer or
// its stack and put it back, the workbench that fits, removes and undoes
// upgrades and rebuilds a blade for a new colour crystal, and its item view.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/GuiFixture.h"
#include "client/CClientAppCore.h"
#include "client/CQVCCreature.h"
#include "datatools/CharGenData.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/GuiUpgradeData.h"
#include "datatools/ItemBuilder.h"
#include "datatools/RuleTableSet.h"
#include "datatools/TlkBuilder.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"
#include "gui/CQVGuiInGamePanels.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "gui/ingame/CQVGuiUpgrade.h"
#include "gui/ingame/CQVGuiUpgradeItemSelect.h"
#include "gui/ingame/CQVGuiUpgradeSelection.h"
#include "gui/ingame/CQVUpgradeItemEntry.h"
#include "net/CNetLayer.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "render/scene/Part.h"
#include "render/scene/Gob.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerCoreFixture.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "support/ScopedRules.h"

namespace Zel::Test {
namespace {

namespace Data = DataTools::UpgradeData;

// Base item rows of the fixture.
constexpr std::int32_t kRifle = 20;
// These rows are indices into the baseitems table that SetUp fills, so a constant and its row()
// call there must stay together. kPart is the row shared by the upgrade items, while the others
// are things that can be worn and brought to the bench.
constexpr std::int32_t kSword = 21;
constexpr std::int32_t kShortBlade = 22;
constexpr std::int32_t kArmour = 23;
constexpr std::int32_t kPart = 24;
constexpr std::int32_t kHeavyArmour = 25;
constexpr std::uint32_t kRight = CQVInventory::kSlotRightHand;
constexpr std::uint32_t kLeft = CQVInventory::kSlotLeftHand;
// Item property kind 5 is an enhancement.
constexpr std::uint16_t kEnhancement = 5;
// A limit to the classes that may use the item.
constexpr std::uint16_t kClassLimit = 44;

// Runs a server and the client's in-game screens in one process. The hero lives on the server, and
// m_copy is the client's object pointing at it. Tests press controls on the client side and then
// read the result from the server: worn slots, the party's store and the item's upgrade mask.
class UpgradeTest : public GuiFixture {
protected:
    // The order matters: tables and files are written first, then the talk table and rules are set
    // up, then the server and the hero, and last the panels that look at both. An ASSERT that
    // fails in here keeps gtest from running the test body.
    void SetUp() override
    {
        GuiFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        // A reference into the set, so the rows changed below are part of what WriteRuleTables
        // writes later. A copy would leave the written table without them.
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        const auto row = [&](std::int32_t index, std::map<std::string, std::string> cells) {
            // Fills in a stack limit of 1 unless the row names its own: the rifle gets "1", the
            // part keeps its "10". The right side of the assignment is evaluated first, so count()
            // still sees whether the caller gave the cell before operator[] creates it.
            cells["Stacking"] = cells.count("Stacking") != 0 ? cells["Stacking"] : "1";
            DataTools::SetCells(items, static_cast<std::size_t>(index), cells);
        };
        // The slot cell is a bit mask. 0x10 is the right hand alone, and the 0x30 of the two
        // blades is 0x10 | 0x20, so a sword can be held in either hand, as the test with two
        // weapons needs.
        row(kRifle, {{"label", "rifle"}, {"EquipableSlots", "0x10"}, {"WeaponWield", "5"}, {"WeaponType", "4"},
                     {"RangedWeapon", "1"}, {"ItemClass", "w_rifle"}, {"ItemType", "2"}});
        row(kSword, {{"label", "sword"}, {"EquipableSlots", "0x30"}, {"WeaponWield", "4"}, {"WeaponType", "2"},
                     {"ItemClass", "w_sword"}, {"ItemType", "1"}});
        // Items of this row are looked for under the glowblade category in the tests, whereas
        // swords are looked for under melee, although both have the same slots, wield and weapon
        // type here.
        row(kShortBlade, {{"label", "sblade"}, {"EquipableSlots", "0x30"}, {"WeaponWield", "4"}, {"WeaponType", "2"},
                          {"ItemClass", "w_sblade"}, {"ItemType", "40"}, {"PoweredItem", "1"}});
        row(kArmour, {{"label", "armour"}, {"EquipableSlots", "0x2"}, {"ItemClass", "a_armour"}, {"ItemType", "3"},
                      {"BodyVar", "A"}});
        // The limit of 10 is what lets CarryUpgrade put two scopes into the pack as one stack, so
        // that fitting one can be read off as 2 becoming 1.
        row(kPart, {{"label", "part"}, {"ItemClass", "i_part"}, {"ItemType", "30"}, {"Stacking", "10"}});
        row(kHeavyArmour, {{"label", "heavy"}, {"EquipableSlots", "0x2"}, {"ItemClass", "a_heavy"}, {"ItemType", "3"},
                           {"BodyVar", "J"}});
        // The letter in an armour's BodyVar picks the column: A leads to ModelA and TEXA, J to
        // ModelJ and TEXJ. Both pairs are given different names so that a mix-up of columns shows
        // in the names the item view test compares.
        DataTools::SetCells(set.tables["appearance"].table, CQVGuiUpgrade::kArmourAppearanceRow,
                            {{"ModelA", "pmbA"}, {"TEXA", "pmbtA"}, {"ModelJ", "pmbJ"}, {"TEXJ", "pmbtJ"}});
        // Has to follow the last cell change, because the changes above exist in memory alone
        // until the tables are written out.
        WriteRuleTables(m_folder, set);
        std::string error;
        for (const auto& [name, bytes] : DataTools::UpgradeFiles())
            ASSERT_TRUE(DataTools::WriteDataFile(m_folder / name, bytes, &error)) << error;
        for (const auto& [name, bytes] : DataTools::CharGenFiles()) {
            // rfind with position 0 is a prefix test, so of the character generation files just
            // the room models are written.
            if (name.rfind("gui3d_room", 0) == 0)
                ASSERT_TRUE(DataTools::WriteDataFile(m_folder / name, bytes, &error)) << error;
        }
        // The upgrade items' templates, the red crystal's blade, the models
        // of two items and one armour picture of variation 7.
        for (const char* part : {Data::kPowerA, Data::kPowerB, Data::kScope, Data::kCell, Data::kEdge, Data::kPlate,
                                 Data::kLining, Data::kBlueCrystal, Data::kRedCrystal}) {
            // Tag, name and file name are the same string. The rifle test depends on this: it
            // never carries a cell, yet finds one by that tag once the fitted cell is taken out.
            const DataTools::ItemTemplate upgrade{.baseItem = kPart, .tag = part, .name = part};
            ASSERT_TRUE(DataTools::WriteDataFile(m_folder / (std::string(part) + ".uti"),
                                                 DataTools::BuildItemTemplate(upgrade), &error));
        }
        // The template carries both power rows, so a power crystal's bit kept across the change of
        // colour still has a property to switch on in the rebuilt blade.
        DataTools::ItemTemplate redBlade{.baseItem = kShortBlade, .tag = Data::kRedBlade, .name = Data::kRedBlade};
        redBlade.properties = {{.kind = kEnhancement, .costValue = 1, .upgradeType = Data::kPowerRowA},
                               {.kind = kEnhancement, .costValue = 1, .upgradeType = Data::kPowerRowB}};
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / (std::string(Data::kRedBlade) + ".uti"),
                                             DataTools::BuildItemTemplate(redBlade), &error));
        std::vector<std::pair<std::string, std::string>> models;
        // The names are the ItemClass of the row followed by "_001", which is the model name the
        // item view test expects for the rifle.
        DataTools::AddModel(models, DataTools::CubeModel("w_rifle_001"));
        DataTools::AddModel(models, DataTools::CubeModel("w_sword_001"));
        for (const auto& [name, bytes] : models)
            ASSERT_TRUE(DataTools::WriteDataFile(m_folder / name, bytes, &error)) << error;
        // The content is no real picture; the file just has to exist under this name. Variation 7
        // then resolves for body J, while body A has no such file and drops back to 01. The
        // expected name is "pmbtJ07", so the lookup has to match without regard to case.
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "pmbtj07.tga", "TGA", &error));
        AddLayout("confirm", DataTools::ConfirmLayout());
        DataTools::TlkFileSpec talk;
        DataTools::AddUpgradeStrings(talk);
        // An entry at index n needs n + 1 entries, and the gap is filled with absent ones. The max
        // keeps the table from shrinking, and so losing strings, if AddUpgradeStrings already went
        // beyond that index.
        talk.entries.resize(std::max<std::size_t>(talk.entries.size(), CQVGuiUpgrade::kNoLongerUsableStrRef + 1),
                            DataTools::TlkEntry{.absent = true});
        talk.entries[CQVGuiUpgrade::kNoLongerUsableStrRef] = DataTools::TlkEntry{.text = "Fit it all the same?"};
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "uptalk.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":uptalk"), 0));
        // From here on the global table pointer refers to a member of this fixture, so TearDown
        // has to clear it before the fixture is destroyed.
        SetTlkTable(&m_talk);
        // Made after the tables are on disk and the talk table is set, and dropped in TearDown
        // after the server and its creatures.
        m_rules = std::make_unique<ScopedRules>();

        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        m_area = std::make_unique<CQVSArea>(kInvalidObjectId);
        m_hero = std::make_unique<CQVSCreature>();
        m_hero->AssignArea(m_area.get());
        m_hero->playerControlled = 1;
        // The local player steers the hero.
        m_player.net.Attach(&m_player);
        ASSERT_EQ(m_player.net.Connect(CExoText("Tester"), CExoText(), CNetLayer::kConnectionPlayer), 1);
        // One tick lets the server take in the connection, so that the player is in its list when
        // front() is read below.
        m_server->GetCore()->RunTick();
        ASSERT_FALSE(m_server->GetPlayers().empty());
        m_server->GetPlayers().front()->SetControlledCreature(m_hero->GetId());
        // Server and client know the hero by different ids. The server's player gets the server
        // id; the client's object table, its player creature and its party get the converted one.
        // Swapping them would leave the screens without a hero to look at.
        const ObjectId heroId = CClientExoApp::ServerToClientObjectId(m_hero->GetId());
        ObjectId copyId = heroId;
        // TearDown does not delete this object; it just cuts its link to the hero before the hero
        // is destroyed.
        m_copy = new CQVCCreature();
        m_copy->SetObjectId(heroId);
        m_copy->SetServerObject(m_hero.get());
        ASSERT_EQ(m_client.GetObjectTable()->AddObjectWithId(copyId, m_copy), CGameObjectTable::kResultOk);
        m_client.SetPlayerCreatureId(heroId);
        Core().party.AddMember(heroId);
        // The screens are started last, when the party, the player creature and the GUI director
        // they work with are in place. The panels are a second step after the in-game director,
        // and tests that delete the director repeat both before opening a screen again.
        Core().guiDirector = m_director.get();
        Core().StartInGameGuiDirector();
        ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    }
    void TearDown() override
    {
        // Has to come first. Deleting the screens with an item on the bench gives that item back
        // to its wearer or the party, which needs the hero and the server to be alive still.
        Core().DeleteInGameGuiDirector();
        Core().guiDirector = nullptr;
        Core().party.Clear();
        m_client.SetPlayerCreatureId(kInvalidObjectId);
        // The copy holds a plain pointer to the hero, so it is cleared before m_hero is reset and
        // would otherwise dangle.
        m_copy->SetServerObject(nullptr);
        // Creatures go before the area they were assigned to, and the area before the server. The
        // companion exists in one test alone; for the others this resets an empty pointer.
        m_companion.reset();
        m_hero.reset();
        m_area.reset();
        m_server.reset();
        m_rules.reset();
        SetTlkTable(nullptr);
        GuiFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_client.GetCore(); }
    CQVGuiInGameDirector& InGame() { return *m_client.GetInGameGuiDirector(); }
    CQVItemRepository& Party() { return m_server->GetPartyState().GetPartyInventory(); }
    // One update and one render with no time passing, so panels opened or closed by a press are
    // worked through without turning any model. Tests that need motion call Draw with a time of
    // their own.
    void Frame()
    {
        m_director->Update(0.0f);
        m_director->Render(0.0f);
    }
    // An item of the base item; with an upgrade row, an enhancement that
    // counts only while the row's bit is set.
    CQVSItem* MakeItem(std::int32_t baseItem, const char* tag, std::vector<std::int32_t> rows = {})
    {
        auto* const item = new CQVSItem();
        item->baseItem = baseItem;
        item->tag = CExoText(tag);
        item->name.SetString(0, CExoText(tag), 0);
        for (const std::int32_t row : rows) {
            CQVItemPropertyEntry property;
            // With the cost value 1 this enhancement is the one that shows up as "+1" in the
            // bench's property text. Giving two rows makes two properties, and each follows its
            // own bit in the item's upgrade mask.
            property.kind = kEnhancement;
            property.costValue = 1;
            property.upgradeSlot = static_cast<std::uint8_t>(row);
            item->staticProperties.push_back(property);
        }
        return item;
    }
    // The stack size is set before the item is stored, so the repository takes it in as the whole
    // stack. StoreItem gets a variable of its own, and the caller gets back the item it passed in,
    // whatever the call does with its argument.
    CQVSItem* Carry(CQVSItem* item, std::int32_t stack = 1)
    {
        item->stackSize = stack;
        CQVSItem* stored = item;
        Party().StoreItem(stored, 0, 0, 0);
        return item;
    }
    // Puts the item straight on the creature without passing through the party's store, and for
    // that reason names the creature as possessor by hand before equipping.
    CQVSItem* Wear(CQVSCreature& creature, CQVSItem* item, std::uint32_t slot)
    {
        item->possessor = creature.GetId();
        creature.EquipItem(slot, item, 1, 0, 0);
        return item;
    }
    // An upgrade item of the template (its tag), carried by the party.
    CQVSItem* CarryUpgrade(const char* tag, std::int32_t stack = 1) { return Carry(MakeItem(kPart, tag), stack); }
    // Gives the size of the one stack that the tag lookup finds, and 0 when there is none. It does
    // not add up several stacks of the same tag, so tests keep each upgrade in a single stack.
    std::int32_t StackOf(const char* tag)
    {
        CQVSItem* const item = m_server->FindItem(Party().FindItemIdByTag(CExoText(tag)));
        return item != nullptr ? item->stackSize : 0;
    }
    // Without an item the screen starts at the categories; with an item's id it goes straight to
    // the bench. EXPECT is used because gtest's ASSERT macros need a function that returns void.
    // The returned reference ends with the panel, so it must not be used once the screens are
    // closed.
    CQVGuiUpgradeSelection& Open(ObjectId item = kInvalidObjectId)
    {
        InGame().ShowUpgradeSelection(item);
        CQVGuiUpgradeSelection* const selection = InGame().GetPanels()->upgradeSelection.get();
        EXPECT_NE(selection, nullptr);
        Frame();
        return *selection;
    }
    CQVGuiPanel* Top() const { return m_director->GetTopModalPanel(); }
    // kAccept acts on a control. Tests pass kHighlight to move the choice onto it without
    // accepting, and kLeft or kRight to move the focus away from it.
    static void Press(CQVGuiControl& control, std::int32_t event = GuiEvent::kAccept)
    {
        control.HandleInputEvent(event, true);
    }
    static void Cancel(CQVGuiPanel& panel) { panel.HandleInputEvent(GuiEvent::kCancel, true); }
    // Chooses the category and the list's entry holding the item.
    CQVGuiUpgrade& ToBench(CQVGuiUpgradeSelection& selection, std::uint8_t category, const CQVSItem& item)
    {
        Press(selection.GetCategoryButton(category));
        CQVGuiUpgradeItemSelect& choice = selection.GetItemSelect();
        EXPECT_EQ(Top(), &choice);
        CQVGuiListBox& list = choice.GetItemList();
        for (std::int32_t index = 0; index < list.GetItemCount(); ++index) {
            auto* const entry = dynamic_cast<CQVUpgradeItemEntry*>(list.GetItem(index));
            // Entries know their item by id, so the id is compared. For a stack this is the
            // stack's id, although the item that reaches the bench may be a separate one split off
            // it.
            if (entry != nullptr && entry->GetItemId() == item.GetId()) {
                Press(*entry);
                // Pressing the entry hands control to the bench, so the walk ends here and neither
                // the list nor the entry is touched again.
                break;
            }
        }
        // Holds for items the bench accepts. A refused item leaves the list on top, which is why
        // the test of the refused blade presses its way through without this helper.
        EXPECT_EQ(Top(), &choice.GetWorkbench());
        return choice.GetWorkbench();
    }
    // The hook the view's camera hangs on; empty when none.
    static std::string CameraHook(CQVGuiUpgrade& bench)
    {
        Camera* const camera = bench.GetItemView().GetScene().GetCamera();
        CVorBehavior* const behavior = camera != nullptr ? camera->GetBehavior() : nullptr;
        CVorBehaviorAttach* const attach = behavior != nullptr ? behavior->AsAttach() : nullptr;
        return attach != nullptr && attach->GetPart() != nullptr ? attach->GetPart()->GetName() : "";
    }
    // Every entry of the list must be a button, since the cast result is used at once; it suits
    // the item list and not lists with other kinds of rows.
    static std::vector<CExoText> Captions(CQVGuiListBox& list)
    {
        std::vector<CExoText> captions;
        for (std::int32_t index = 0; index < list.GetItemCount(); ++index)
            captions.push_back(dynamic_cast<CQVGuiButton*>(list.GetItem(index))->GetCaption().GetStyle().GetText());
        return captions;
    }

    // The members below are reset by hand in TearDown rather than left to the destructor, because
    // the screens have to be gone before the server objects and the talk table pointer has to be
    // cleared in between.
    CTlkTable m_talk;
    std::unique_ptr<ScopedRules> m_rules;
    std::unique_ptr<CServerExoApp> m_server;
    std::unique_ptr<CQVSArea> m_area;
    std::unique_ptr<CQVSCreature> m_hero;
    std::unique_ptr<CQVSCreature> m_companion;
    CapturingClient m_player;
    CQVCCreature* m_copy = nullptr;
};

TEST_F(UpgradeTest, ACompanionsWornItemOffersItsCategoryAndIsListedAsWorn)
{
    m_companion = std::make_unique<CQVSCreature>();
    m_companion->AssignArea(m_area.get());
    CQVSPartyState& party = m_server->GetPartyState();
    // The companion takes three steps to count as a party member the screens can look at: made
    // available in place 2, made selectable there, and tied to that place by its id.
    party.MakeNPCAvailable(2, m_companion.get());
    party.SetNPCSelectable(2, 1);
    party.SetNPCCreatureId(2, m_companion->GetId());
    CQVSItem* const rifle = Wear(*m_companion, MakeItem(kRifle, "tw_rifle", {Data::kScopeRow}), kRight);

    CQVGuiUpgradeSelection& selection = Open();
    EXPECT_EQ(Top(), &selection);
    // One item in the whole party, a rifle, so of the four categories the ranged one, number 2, is
    // alone in being offered, enabled and labelled.
    for (std::uint8_t category = 1; category <= 4; ++category) {
        EXPECT_EQ(selection.IsOffered(category), category == CQVGuiUpgradeSelection::kRanged) << int(category);
        EXPECT_EQ(selection.GetCategoryButton(category).IsEnabled(), category == 2) << int(category);
        EXPECT_EQ(selection.GetCategoryLabel(category).IsVisible(), category == 2) << int(category);
    }
    // The choose button does nothing for a category not offered.
    Press(selection.GetCategoryButton(CQVGuiUpgradeSelection::kMelee), GuiEvent::kHighlight);
    Press(selection.GetUpgradeItemsButton());
    EXPECT_EQ(Top(), &selection);
    // The same two presses as above, now with an offered category highlighted, so this time the
    // list opens. The choose button therefore acts on the highlighted category.
    Press(selection.GetCategoryButton(CQVGuiUpgradeSelection::kRanged), GuiEvent::kHighlight);
    Press(selection.GetUpgradeItemsButton());
    CQVGuiUpgradeItemSelect& choice = selection.GetItemSelect();
    ASSERT_EQ(Top(), &choice);
    EXPECT_EQ(Captions(choice.GetItemList()), std::vector<CExoText>{CExoText("tw_rifle (Worn)")});
    (void)rifle;
    // Cancel goes back to the categories, and again closes the screens.
    Cancel(choice);
    Frame();
    EXPECT_EQ(Top(), &selection);
    Cancel(selection);
    // Cancelling here destroys the panel, so the selection reference is dead from this point and
    // the closing frame goes through the director.
    EXPECT_EQ(InGame().GetPanels()->upgradeSelection, nullptr);
    Frame();
}

TEST_F(UpgradeTest, TheFirstOfTwoHeldWeaponsTakesBothOffAndPutsThemBackInOrder)
{
    CQVSItem* const first = Wear(*m_hero, MakeItem(kSword, "tw_first", {Data::kEdgeRow}), kRight);
    CQVSItem* const second = Wear(*m_hero, MakeItem(kSword, "tw_second", {Data::kEdgeRow}), kLeft);
    CQVGuiUpgradeSelection& selection = Open();
    CQVGuiUpgrade& bench = ToBench(selection, CQVGuiUpgradeSelection::kMelee, *first);
    // Just the right-hand sword was chosen, but both hands must be empty: the pair is taken off
    // together and put back together, so that each sword returns to the hand it came from.
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kRight), nullptr);
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kLeft), nullptr);
    EXPECT_EQ(selection.GetItemSelect().GetPairFlags(), CQVGuiUpgradeItemSelect::kPaired);
    // Nothing was fitted, so assembling changes neither sword and simply ends the visit to the
    // bench.
    Press(bench.GetAssembleButton());
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kRight), first);
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kLeft), second);
    Frame();
    // The second one: both off again, the first back in 0x10 first.
    CQVGuiUpgrade& again = ToBench(selection, CQVGuiUpgradeSelection::kMelee, *second);
    EXPECT_EQ(selection.GetItemSelect().GetPairFlags(),
              CQVGuiUpgradeItemSelect::kPaired | CQVGuiUpgradeItemSelect::kPairedSecond);
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kRight), nullptr);
    // Cancel on the bench gives the pair back as Assemble did, with the first sword right and the
    // second left, even though the second was the one being worked on.
    Cancel(again);
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kRight), first);
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kLeft), second);
    Frame();
}

TEST_F(UpgradeTest, OneOfAStackGoesToTheBenchAndComesBackApartWhenChanged)
{
    CQVSItem* const stack = Carry(MakeItem(kRifle, "tw_rifles", {Data::kScopeRow}), 3);
    CarryUpgrade(Data::kScope);
    CQVGuiUpgradeSelection& selection = Open();
    CQVGuiUpgrade& bench = ToBench(selection, CQVGuiUpgradeSelection::kRanged, *stack);
    // The stack of three splits: two stay behind and a new item with a stack of one lies on the
    // bench, hence the different pointer below.
    EXPECT_EQ(stack->stackSize, 2);
    ASSERT_NE(bench.GetItem(), nullptr);
    EXPECT_NE(bench.GetItem(), stack);
    EXPECT_EQ(bench.GetItem()->stackSize, 1);
    Press(bench.GetFourSlotButton(0));
    Press(bench.GetAssembleButton());
    // Upgraded, it no longer stacks with the other two.
    EXPECT_EQ(stack->stackSize, 2);
    // Two entries are left, the pair of plain rifles and the upgraded one; the scope is used up.
    // Had the rifle rejoined its stack, there would be one entry with a size of three.
    EXPECT_EQ(Party().GetCount(), 2);
    EXPECT_EQ(StackOf(Data::kScope), 0);
    Frame();
}

TEST_F(UpgradeTest, OpenedForOneItemTheBenchComesAtOnceAndClosingItClosesAll)
{
    CQVSItem* const rifle = Wear(*m_hero, MakeItem(kRifle, "tw_rifle", {Data::kScopeRow}), kRight);
    CQVGuiUpgradeSelection& selection = Open(rifle->GetId());
    CQVGuiUpgrade& bench = selection.GetItemSelect().GetWorkbench();
    // The bench is on top with no category or list press before it, and the rifle is out of the
    // hand already.
    EXPECT_EQ(Top(), &bench);
    EXPECT_EQ(bench.GetItem(), rifle);
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kRight), nullptr);
    // Opened for one item, there is no list to go back to, so Back returns the rifle and closes
    // the chain of panels. Neither bench nor selection may be used afterwards.
    Press(bench.GetBackButton());
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kRight), rifle);
    EXPECT_EQ(InGame().GetPanels()->upgradeSelection, nullptr);
    Frame();
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr);
}

TEST_F(UpgradeTest, FittingAndRemovingLeavesTheInventoryAsItWasAndBackUndoesARemoval)
{
    CQVSItem* const rifle = Carry(MakeItem(kRifle, "tw_rifle", {Data::kScopeRow, Data::kCellRow}));
    // A set bit alone makes the cell count as fitted. No cell lies in the pack, so the one the
    // bench shows in slot 1 has to be made by the bench.
    rifle->upgrades = 1u << Data::kCellRow;
    // Kept so that the rifle can be looked up afresh after Back rather than through the old
    // pointer.
    const ObjectId rifleId = rifle->GetId();
    CarryUpgrade(Data::kScope, 2);
    CQVGuiUpgradeSelection& selection = Open();
    CQVGuiUpgrade& bench = ToBench(selection, CQVGuiUpgradeSelection::kRanged, *rifle);
    EXPECT_EQ(bench.GetSlotRow(0), Data::kScopeRow);
    EXPECT_EQ(bench.GetSlotRow(1), Data::kCellRow);
    ASSERT_NE(bench.GetSlotItem(1), nullptr) << "the fitted cell is shown";
    EXPECT_EQ(bench.GetSlotLabel(2)->GetBorder().GetStyle().GetFill(), CResName("i_beam"));
    // The empty scope slot tells what its enhancement would do, the cell's
    // slot too, and a slot without properties nothing.
    for (const std::int32_t slot : {0, 1}) {
        Press(bench.GetFourSlotButton(slot), GuiEvent::kHighlight);
        const std::string property = bench.GetPropertyLabel().GetText().GetStyle().GetText().GetChars();
        EXPECT_NE(property.find(" +1, "), std::string::npos) << "slot " << slot << ": " << property;
    }
    Press(bench.GetFourSlotButton(2), GuiEvent::kHighlight);
    EXPECT_TRUE(bench.GetPropertyLabel().GetText().GetStyle().GetText().IsEmpty());
    // Fit and take out the scope: as it was, in neither list.
    Press(bench.GetFourSlotButton(0));
    EXPECT_EQ(StackOf(Data::kScope), 1);
    EXPECT_EQ(rifle->upgrades, (1u << Data::kCellRow) | (1u << Data::kScopeRow));
    // The list holds what was fitted in this visit: the scope is in it, while the cell that came
    // with the rifle is not, although both bits are set.
    EXPECT_EQ(bench.GetFittedUpgrades().size(), 1u);
    // A press on a filled slot takes the upgrade out again: the pack goes from 1 scope back to 2,
    // and the two moves cancel each other instead of leaving one entry in each list.
    Press(bench.GetFourSlotButton(0));
    EXPECT_EQ(StackOf(Data::kScope), 2);
    EXPECT_TRUE(bench.GetFittedUpgrades().empty());
    EXPECT_TRUE(bench.GetReturnedUpgrades().empty());
    // Take out the cell that came fitted, then Back: it is out again and
    // the rifle is as it came, under its own id.
    Press(bench.GetFourSlotButton(1));
    // The pack had no cell before; taking the fitted one out puts a real item there and clears the
    // last bit of the mask.
    EXPECT_EQ(StackOf(Data::kCell), 1);
    EXPECT_EQ(rifle->upgrades, 0u);
    // Undoing has two halves, and both are checked: the cell leaves the pack again and its bit
    // returns. Doing one half alone would double the cell or lose it.
    Press(bench.GetBackButton());
    EXPECT_EQ(StackOf(Data::kCell), 0);
    CQVSItem* const back = m_server->FindItem(rifleId);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->upgrades, 1u << Data::kCellRow);
    EXPECT_EQ(m_server->FindItem(Party().FindItemIdByTag(CExoText("tw_rifle"))), back);
    Frame();
}

TEST_F(UpgradeTest, AssembleKeepsTheBitsAndConsumesTheUpgradesAndArmourWrapsBetweenItsTwoSlots)
{
    CQVSItem* const armour = Carry(MakeItem(kArmour, "tw_coat", {Data::kPlateRow, Data::kLiningRow}));
    CarryUpgrade(Data::kPlate);
    CQVGuiUpgradeSelection& selection = Open();
    CQVGuiUpgrade& bench = ToBench(selection, CQVGuiUpgradeSelection::kArmour, *armour);
    // Armour uses the middle two of the four slot buttons, so the focus starts on button 1 and
    // moving left or right has to skip the hidden 0 and 3.
    const bool shown[] = {false, true, true, false};
    for (std::int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(bench.GetFourSlotButton(index).IsVisible(), shown[index]) << index;
    EXPECT_EQ(bench.GetFocusedControl(), &bench.GetFourSlotButton(1));
    Press(bench.GetFourSlotButton(1), GuiEvent::kLeft);
    EXPECT_EQ(bench.GetFocusedControl(), &bench.GetFourSlotButton(2)) << "left wraps to the other slot";
    Press(bench.GetFourSlotButton(2), GuiEvent::kRight);
    EXPECT_EQ(bench.GetFocusedControl(), &bench.GetFourSlotButton(1));
    // The lining slot has no upgrade to fit: dimmed, and pressing it does
    // nothing.
    EXPECT_FLOAT_EQ(bench.GetSlotLabel(2)->GetBorder().GetStyle().GetAlpha(), 0.25f);
    Press(bench.GetFourSlotButton(2));
    // The armour has the lining property, but the party carries no lining, so the slot stays
    // empty. The plate, which is carried, goes in with the same press.
    EXPECT_EQ(bench.GetSlotItem(2), nullptr);
    Press(bench.GetFourSlotButton(1));
    Press(bench.GetAssembleButton());
    EXPECT_EQ(armour->upgrades, 1u << Data::kPlateRow);
    // Assembling keeps the bit and does not give the plate back: the pack went from 1 to 0 when it
    // was fitted and stays there.
    EXPECT_EQ(StackOf(Data::kPlate), 0);
    Frame();
}

TEST_F(UpgradeTest, AnUpgradeTheWearerCouldNoLongerUseAsksAndCancelKeepsSlotAndMask)
{
    // The sight's upgrade limits the rifle to a class the hero lacks.
    CQVSItem* const rifle = Wear(*m_hero, MakeItem(kRifle, "tw_rifle", {Data::kScopeRow}), kRight);
    // Turns the scope's enhancement into the class limit after the rifle was put on. The property
    // counts only with the scope's bit set, so the hero can hold the plain rifle and would lose
    // the use of it once the scope is fitted.
    rifle->staticProperties.back().kind = kClassLimit;
    rifle->staticProperties.back().subtype = 7;
    CarryUpgrade(Data::kScope);
    CQVGuiUpgradeSelection& selection = Open();
    CQVGuiUpgrade& bench = ToBench(selection, CQVGuiUpgradeSelection::kRanged, *rifle);
    Press(bench.GetFourSlotButton(0));
    CQVGuiMessageBox& box = m_director->GetMessageBox();
    // The bench asks although the rifle is out of the hand by now, so the check goes by the
    // creature it was taken from.
    ASSERT_EQ(Top(), &box);
    EXPECT_EQ(box.GetMessageLabel().GetText().GetStyle().GetText(), CExoText("Fit it all the same?"));
    Press(box.GetCancelButton());
    Frame();
    // Fitting waits for the answer. After Cancel the slot, the mask and the scope in the pack are
    // as they were before the press.
    EXPECT_EQ(bench.GetSlotItem(0), nullptr);
    EXPECT_EQ(rifle->upgrades, 0u);
    EXPECT_EQ(StackOf(Data::kScope), 1);
    Press(bench.GetBackButton());
    Frame();
}

TEST_F(UpgradeTest, BladeCrystalsOfferNoneFirstNeverTheOtherSlotsAndAColourRebuildsTheBlade)
{
    CQVSItem* const blade =
        Carry(MakeItem(kShortBlade, Data::kBlueBlade, {Data::kPowerRowA, Data::kPowerRowB}));
    // Just power crystal A has a bit. The colour crystal in slot 1 has none in this mask and goes
    // by the blade's tag, so a new colour means a different blade and not a changed bit.
    blade->upgrades = 1u << Data::kPowerRowA;
    // Set so that the test can tell whether the flag is carried over to the rebuilt blade, whose
    // template does not have it.
    blade->SetFlag(CQVSItem::kFlagStolen, true);
    CarryUpgrade(Data::kPowerB);
    CarryUpgrade(Data::kRedCrystal);
    CQVGuiUpgradeSelection& selection = Open();
    CQVGuiUpgrade& bench = ToBench(selection, CQVGuiUpgradeSelection::kGlowblade, *blade);
    ASSERT_NE(bench.GetSlotItem(1), nullptr);
    EXPECT_EQ(bench.GetSlotItem(1)->tag, CExoText(Data::kBlueCrystal));
    ASSERT_NE(bench.GetSlotItem(0), nullptr) << "power crystal A came fitted";
    // Slot 2's list: none, then crystal B only (A sits in slot 0).
    Press(bench.GetThreeSlotButton(2));
    ASSERT_TRUE(bench.IsListMode());
    CQVGuiListBox& list = bench.GetChoiceList();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(dynamic_cast<CQVUpgradeItemEntry*>(list.GetItem(0))->GetItemId(), kInvalidObjectId);
    EXPECT_EQ(dynamic_cast<CQVUpgradeItemEntry*>(list.GetItem(1))->GetUpgradeRow(), Data::kPowerRowB);
    // In list mode Cancel closes just the list. The blade stays on the bench, and the same list
    // object is filled again for the colour slot below.
    Cancel(bench);
    EXPECT_FALSE(bench.IsListMode());
    // The colour list: the fitted crystal, then the red one; no empty entry.
    Press(bench.GetThreeSlotButton(1));
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(dynamic_cast<CQVUpgradeItemEntry*>(list.GetItem(0))->GetItemId(), bench.GetSlotItem(1)->GetId());
    // Entry 1 is the red crystal, as entry 0 is the fitted blue one. Choosing it swaps the blade
    // on the bench for one built from the red template, so the test asks the bench for its item
    // again and leaves the old pointer alone.
    Press(*list.GetItem(1));
    CQVSItem* const rebuilt = bench.GetItem();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->tag, CExoText(Data::kRedBlade));
    EXPECT_EQ(rebuilt->upgrades, 1u << Data::kPowerRowA) << "the power crystal's bit stays";
    EXPECT_TRUE(rebuilt->HasFlag(CQVSItem::kFlagStolen));
    EXPECT_EQ(StackOf(Data::kBlueCrystal), 1) << "the old crystal goes to the party";
    EXPECT_EQ(StackOf(Data::kRedCrystal), 0);
    Press(bench.GetAssembleButton());
    // The party ends up with the very blade that lay on the bench, not with another copy built
    // from the template.
    EXPECT_EQ(m_server->FindItem(Party().FindItemIdByTag(CExoText(Data::kRedBlade))), rebuilt);
    Frame();
}

TEST_F(UpgradeTest, ABladeWithoutItsCrystalRowIsRefusedAndGoesBackUnchanged)
{
    CQVSItem* const blade = Carry(MakeItem(kShortBlade, "tw_sblade_green", {Data::kPowerRowA}));
    blade->upgrades = 1u << Data::kPowerRowA;
    CQVGuiUpgradeSelection& selection = Open();
    Press(selection.GetCategoryButton(CQVGuiUpgradeSelection::kGlowblade));
    CQVGuiUpgradeItemSelect& choice = selection.GetItemSelect();
    ASSERT_EQ(choice.GetItemList().GetItemCount(), 1);
    Press(*choice.GetItemList().GetItem(0));
    Frame();
    // The press leads back to the list instead of the bench. The blade is found in the party as
    // the same object with its mask untouched, and the bench holds nothing.
    EXPECT_EQ(Top(), &choice);
    EXPECT_EQ(m_server->FindItem(Party().FindItemIdByTag(CExoText("tw_sblade_green"))), blade);
    EXPECT_EQ(blade->upgrades, 1u << Data::kPowerRowA);
    EXPECT_FALSE(choice.GetWorkbench().HoldsItem());
}

TEST_F(UpgradeTest, ARowBeyondTheMaskFitsNoSlotAndAGameEndingWithTheBenchOpenGivesTheItemBack)
{
    CQVSItem* const rifle = Wear(*m_hero, MakeItem(kRifle, "tw_rifle", {Data::kScopeRow}), kRight);
    CarryUpgrade(Data::kScope);
    CQVGuiUpgradeSelection& selection = Open();
    CQVGuiUpgrade& bench = ToBench(selection, CQVGuiUpgradeSelection::kRanged, *rifle);
    // The mask is shifted from 1u, so it has bits for rows 0 to 31. A row of 32 has no bit, and
    // shifting by 32 is undefined in C++, so such a row must not be given a slot.
    EXPECT_EQ(bench.GetSlotRow(0), Data::kScopeRow) << "row 32 does not take the sight's slot";
    Press(bench.GetFourSlotButton(0));
    EXPECT_EQ(rifle->upgrades, 1u << Data::kScopeRow);
    // The panels go with the bench open: the rifle is back in the hand as
    // it came, the scope back in the pack.
    Core().DeleteInGameGuiDirector();
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kRight), rifle);
    EXPECT_EQ(rifle->upgrades, 0u);
    EXPECT_EQ(StackOf(Data::kScope), 1);
    // The panels went with the director, so both are built again before Open can show a screen.
    Core().StartInGameGuiDirector();
    ASSERT_EQ(m_client.CreateInGamePanels(), 1);
    // Opened for the rifle alone, the same.
    Open(rifle->GetId());
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kRight), nullptr);
    Core().DeleteInGameGuiDirector();
    EXPECT_EQ(m_hero->GetInventory().GetEquippedItem(kRight), rifle);
    // Leaves a started director behind, so that TearDown finds the same state as after the other
    // tests.
    Core().StartInGameGuiDirector();
}

TEST_F(UpgradeTest, TheItemViewNamesArmourModelsByBodyVariationAndTexturesByVariation)
{
    // Body variation A takes the A columns, J the J ones; only "pmbtJ07"
    // has a picture.
    struct Case {
        std::int32_t baseItem;
        std::uint8_t textureVariation;
        const char* model;
        const char* texture;
    };
    // Variation 0 and variation 1 both end in "01". Variation 7 gives "07" for J, which has a
    // picture, and "01" for A, which has none. The model name does not change with the variation.
    const Case cases[] = {
        {kArmour, 0, "pmbA", "pmbtA01"},
        {kHeavyArmour, 1, "pmbJ", "pmbtJ01"},
        {kHeavyArmour, 7, "pmbJ", "pmbtJ07"},
        {kArmour, 7, "pmbA", "pmbtA01"},
    };
    for (const Case& test : cases) {
        // A bare item in no store is enough, since the names follow from its base item and texture
        // variation through the rule tables and the files written in SetUp.
        CQVSItem armour;
        armour.baseItem = test.baseItem;
        armour.textureVariation = test.textureVariation;
        CExoText model;
        CExoText texture;
        CQVGuiUpgrade::GetArmorModelNames(armour, model, texture);
        EXPECT_EQ(model, CExoText(test.model)) << test.baseItem << " " << int(test.textureVariation);
        EXPECT_EQ(texture, CExoText(test.texture)) << test.baseItem << " " << int(test.textureVariation);
    }
}

TEST_F(UpgradeTest, AnItemOnAHookTurnsWithTheStageAndOneWithoutSpinsByItself)
{
    CQVSItem* const rifle = Carry(MakeItem(kRifle, "tw_rifle", {Data::kScopeRow}));
    CQVSItem* const sword = Carry(MakeItem(kSword, "tw_sword", {Data::kEdgeRow}));
    CQVGuiUpgradeSelection& selection = Open();
    CQVGuiUpgrade& bench = ToBench(selection, CQVGuiUpgradeSelection::kRanged, *rifle);
    Gob* const hooked = bench.GetItemView().GetScene().GetModel(1);
    ASSERT_NE(hooked, nullptr);
    EXPECT_STREQ(hooked->GetModelName(), "w_rifle_001");
    ASSERT_NE(hooked->GetBehavior(), nullptr);
    EXPECT_NE(hooked->GetBehavior()->AsAttach(), nullptr) << "hung on rotatehook2";
    // The rifle's ItemType is 2, and the hook's name ends in that number. The sword further down
    // has ItemType 1 and gets the plain "camerahook".
    EXPECT_EQ(CameraHook(bench), "camerahook2");
    Press(bench.GetBackButton());
    // Back leaves the item list open, so it is cancelled as well to reach the categories, where
    // ToBench starts with its next press.
    Cancel(selection.GetItemSelect());
    Frame();
    // ItemType 1 has no hooks of its own: "camerahook", and a spin of 70
    // degrees a second about z.
    CQVGuiUpgrade& again = ToBench(selection, CQVGuiUpgradeSelection::kMelee, *sword);
    Gob* const spun = again.GetItemView().GetScene().GetModel(1);
    ASSERT_NE(spun, nullptr);
    EXPECT_TRUE(spun->GetBehavior() == nullptr || spun->GetBehavior()->AsAttach() == nullptr);
    EXPECT_EQ(CameraHook(again), "camerahook");
    const Quaternion before = spun->GetOrientation();
    // Draw is called directly with half a second because Frame passes no time, and the sword would
    // not turn.
    again.Draw(0.5f);
    // 70 degrees a second for 0.5 seconds is 35 degrees, with a negative sign for the direction.
    // The turn is multiplied on the right of the orientation read before drawing, so the check
    // does not depend on how far the sword had turned already.
    const Quaternion expected = before * QuaternionFromEulerDegrees(-35.0f, 0.0f, 0.0f);
    const Quaternion after = spun->GetOrientation();
    EXPECT_NEAR(after.x, expected.x, 1e-5f);
    EXPECT_NEAR(after.y, expected.y, 1e-5f);
    EXPECT_NEAR(after.z, expected.z, 1e-5f);
    EXPECT_NEAR(after.w, expected.w, 1e-5f);
    Press(again.GetBackButton());
    Frame();
}

} // namespace
} // namespace Zel::Test
