// Body bags: what a dead creature or a destroyed container leaves, and how
// its area sets it down.
#include <gtest/gtest.h>

#include "server/app/CQVSEvent.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"

namespace {

// Rows of the tables.
constexpr std::int32_t kBagRow = 1;
// The Corpse column of this row is 1, and that makes a bag appear even when there is nothing to
// drop.
constexpr std::int32_t kCorpseRow = 2;
constexpr std::uint16_t kRaiderAppearance = 3;
// Must equal the Appearance value of the satchel row written in AddRules, just as kPileAppearance
// must equal that of the remains row.
constexpr std::uint8_t kSatchelAppearance = 6;
constexpr std::uint8_t kPileAppearance = 8;

// Supplies the rows, the creatures and the clean-up for the bag tests. A bag is created without an
// area and set down later by an event, so a test holds on to its id, passes it through Keep and
// runs the clock forward when it needs the bag in place.
class BodyBagTest : public ItemFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::SetCells(set.tables.at("bodybag").table, kBagRow,
                            {{"Label", "satchel"}, {"Appearance", "6"}, {"Corpse", "0"}, {"Name", "4100"}});
        DataTools::SetCells(set.tables.at("bodybag").table, kCorpseRow,
                            {{"Label", "remains"}, {"Appearance", "8"}, {"Corpse", "1"}});
        // This links the tables: appearance row 3 names bodybag row 2, the remains. A creature
        // with that appearance leaves a corpse without its own bodyBag being set.
        DataTools::SetCells(set.tables.at("appearance").table, kRaiderAppearance, {{"BODY_BAG", "2"}});
        // The satchel has two possible names, 4200 from this row and 4100 from the bodybag row.
        // They differ so that a test can tell which of the two was used.
        DataTools::SetCells(set.tables.at("placeables").table, kSatchelAppearance,
                            {{"Label", "satchel"}, {"StrRef", "4200"}});
    }

    // A creature of the area, the item given dropped or kept when it dies.
    CQVSCreature& Raider(bool droppableItem)
    {
        // The position off the x axis and the orientation along negative y are distinctive, so a
        // bag that merely kept its defaults would not pass for one placed and turned like the
        // creature.
        CQVSCreature& raider = Make<CQVSCreature>(3.0f);
        raider.SetPosition(Vector{3.0f, 4.0f, 0.0f}, 0, 1);
        raider.SetOrientation(Vector{0.0f, -1.0f, 0.0f});
        CQVSItem* item = NewItem(kVest);
        item->SetFlag(CQVSItem::kFlagDropable, droppableItem);
        raider.ReceiveItem(item, kInvalidObjectId, kInvalidObjectId, 0);
        return raider;
    }

    // Looks the bag up afresh and gives a null pointer once it is gone, so an id may be kept after
    // its object has been destroyed.
    CQVSPlaceable* Bag(ObjectId id) { return m_server->FindPlaceable(id); }

    // The bag's area event is due half a second after the death.
    void LetTheBagLand()
    {
        // Events run once just before the bag is due and once at the moment it is due, 500 ms
        // after the start time. Callers may expect the bag in its area only after both steps.
        SetWorldTime(kDay, kTime + 499);
        RunDueEvents();
        SetWorldTime(kDay, kTime + 500);
        RunDueEvents();
    }

    void TearDown() override
    {
        // Bags go first because Bag needs the server to find them. One that is already gone comes
        // back null, and deleting a null pointer does nothing.
        for (const ObjectId id : m_bags) {
            delete Bag(id);
        }
        ItemFixture::TearDown();
    }

    // Passes the id through unchanged so that it can wrap the creating call. The invalid id is not
    // recorded, because no bag was made.
    ObjectId Keep(ObjectId bag)
    {
        if (bag != kInvalidObjectId) {
            m_bags.push_back(bag);
        }
        return bag;
    }

    std::vector<ObjectId> m_bags;
};

TEST_F(BodyBagTest, ABagIsAPlainUnlockedUntrappedContainer)
{
    CQVSPlaceable& bag = Make<CQVSPlaceable>(1.0f);
    // Lock, trap and script are filled in first, so the checks below show that InitAsBodyBag
    // overwrites old settings and does not rely on a freshly built placeable.
    bag.lock.locked = 1;
    bag.lock.keyName = CExoText("tw_key");
    bag.trap.trapFlag = 1;
    bag.scripts[CQVSPlaceable::kOnUsed] = CExoText("tw_used");
    ASSERT_EQ(bag.InitAsBodyBag(kSatchelAppearance), 1);
    EXPECT_EQ(bag.name.GetStringRef(), 4200u) << "the appearance row's name";
    EXPECT_EQ(bag.description.GetStringRef(), 38612u);
    EXPECT_EQ(bag.faction, 1u);
    EXPECT_EQ(bag.lock.locked, 0);
    EXPECT_TRUE(bag.lock.keyName.IsEmpty());
    EXPECT_EQ(bag.lock.openLockDC, 18);
    EXPECT_EQ(bag.trap.trapFlag, 0);
    EXPECT_EQ(bag.trap.trapType, 0);
    EXPECT_EQ(bag.trap.disarmDC, 15);
    EXPECT_EQ(bag.trap.trapOneShot, 1);
    EXPECT_TRUE(bag.scripts[CQVSPlaceable::kOnUsed].IsEmpty());
    EXPECT_EQ(bag.fortitude, 16);
    EXPECT_EQ(bag.useable, 1);
    EXPECT_EQ(bag.GetPortraitResName(), CResName("PO_PLC_B04_"));
    ASSERT_EQ(bag.GetEffectCount(), 1) << "its hardness";
    EXPECT_EQ(bag.GetEffect(0)->GetInt(1), 5);

    CQVSPlaceable& unnamed = Make<CQVSPlaceable>(1.0f);
    unnamed.InitAsBodyBag(40);
    EXPECT_EQ(unnamed.name.GetStringRef(), 0u) << "a row without a name";
}

TEST_F(BodyBagTest, ADeadCreatureLeavesItsDroppableItemsAndCreditsWhereItStood)
{
    CQVSCreature& raider = Raider(true);
    // Setting bodyBag picks the satchel row directly. The 40 credits produce no item in this
    // set-up, which leaves the vest as the only content.
    raider.bodyBag = kBagRow;
    raider.SetGoldHeld(40);
    const ObjectId id = Keep(raider.CreateBodyBag());
    CQVSPlaceable* bag = Bag(id);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->appearance, kSatchelAppearance);
    EXPECT_EQ(bag->GetItemRepository().GetCount(), 1) << "the vest; the credits need their template";
    EXPECT_EQ(bag->isBodyBag, 1);
    EXPECT_EQ(bag->bodyBagOwnerId, raider.GetId());
    EXPECT_EQ(bag->isBodyBagVisible, 0);
    // InitAsBodyBag alone would give 4200 from the placeables row; the bodybag row's own name
    // takes its place here.
    EXPECT_EQ(bag->name.GetStringRef(), 4100u) << "the bodybag row's name";
    EXPECT_EQ(bag->isCorpse, 0);
    // A satchel vanishes once emptied and is a plot object until then. The corpse in the next test
    // has both values at 0.
    EXPECT_EQ(bag->dieWhenEmpty, 1);
    EXPECT_EQ(bag->plot, 1);
    EXPECT_EQ(bag->partyInteract, 1);
    EXPECT_NEAR(bag->GetOrientation().y, -1.0f, 1e-5f) << "facing as the dead creature did";
    EXPECT_EQ(bag->GetAreaId(), kInvalidObjectId) << "not yet set down";

    LetTheBagLand();
    EXPECT_EQ(bag->GetAreaId(), m_area->GetId());
    EXPECT_EQ(bag->GetPosition(), (Vector{3.0f, 4.0f, 0.0f}));
}

TEST_F(BodyBagTest, OnlyCorpsesAndCreaturesWithSomethingToDropLeaveABag)
{
    CQVSCreature& keeper = Raider(false);
    // The satchel row is no corpse, so without a droppable item or credits there is no reason for
    // a bag, and no event may be posted to the area either.
    keeper.bodyBag = kBagRow;
    EXPECT_EQ(keeper.CreateBodyBag(), kInvalidObjectId) << "nothing droppable, no credits";
    EXPECT_TRUE(EventKindsFor(m_area->GetId()).empty());

    // The appearance's row makes the creature a corpse.
    CQVSCreature& fallen = Raider(false);
    fallen.GetStatistics().Appearance_Type = kRaiderAppearance;
    // The lookup runs from appearance 3 to bodybag row 2 and on to placeable appearance 8. The
    // vest is not droppable, yet the corpse is still created, only without an inventory.
    CQVSPlaceable* corpse = Bag(Keep(fallen.CreateBodyBag()));
    ASSERT_NE(corpse, nullptr);
    EXPECT_EQ(corpse->appearance, kPileAppearance);
    EXPECT_EQ(corpse->isCorpse, 1);
    EXPECT_EQ(corpse->hasInventory, 0) << "a corpse with nothing to hold";
    EXPECT_EQ(corpse->dieWhenEmpty, 0);
    EXPECT_EQ(corpse->plot, 0);

    CQVSCreature& nowhere = Raider(true);
    // This creature does have something to drop, so the missing area alone accounts for the
    // refusal.
    nowhere.AssignArea(nullptr);
    EXPECT_EQ(nowhere.CreateBodyBag(), kInvalidObjectId) << "no area";
    CQVSItem* loose = NewItem(kVest);
    EXPECT_EQ(loose->CreateBodyBag(), kInvalidObjectId) << "items leave no bag";
}

TEST_F(BodyBagTest, ADestroyedContainerDropsWhatItHeld)
{
    // Made with plain new and never deleted here, because handling the destroy event deletes it.
    auto* crate = new CQVSPlaceable();
    crate->hasInventory = 1;
    crate->bodyBag = kBagRow;
    crate->AddToArea(m_area.get(), Vector{5.0f, 1.0f, 0.0f});
    CQVSItem* item = NewItem(kVest);
    ASSERT_EQ(crate->TakeItemIntoInventory(item, kInvalidObjectId, 0), 1);
    // The id is copied while the crate still exists; after the event the pointer must not be used
    // again.
    const ObjectId crateId = crate->GetId();
    crate->HandleEvent(kEventDestroyObject, crateId, nullptr, kDay, kTime);
    EXPECT_EQ(m_server->FindPlaceable(crateId), nullptr);
    const std::vector<std::uint32_t> kinds = EventKindsFor(m_area->GetId());
    // Exactly one event of this kind is required before going on. The loop is then sure to find a
    // placement, and the cast of its data below matches the event's kind.
    ASSERT_EQ(kinds, std::vector<std::uint32_t>{kEventSpawnBodyBag});
    const CQVSEvent* placement = nullptr;
    for (const CQVSEvent* event : m_server->GetAIMaster()->GetQueuedEvents()) {
        placement = event->target == m_area->GetId() ? event : placement;
    }
    // The destroy event returns no bag, so its id is taken from the data of the queued event.
    // Passing it through Keep has the bag deleted at tear-down.
    const ObjectId id = Keep(static_cast<const CQVSBodyBagEventData*>(placement->GetData())->bodyBagId);
    CQVSPlaceable* bag = Bag(id);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->GetItemRepository().GetCount(), 1);
    EXPECT_EQ(bag->appearance, kSatchelAppearance);
    // Unlike a dead creature's bag, this one has no owner and is visible from the start.
    EXPECT_EQ(bag->bodyBagOwnerId, kInvalidObjectId);
    EXPECT_EQ(bag->isBodyBagVisible, 1);
    LetTheBagLand();
    EXPECT_EQ(bag->GetPosition(), (Vector{5.0f, 1.0f, 0.0f}));

    // An empty one leaves nothing.
    ClearEvents();
    // Having an inventory is not enough: without an item in it, destroying the container posts
    // nothing to the area.
    auto* empty = new CQVSPlaceable();
    empty->hasInventory = 1;
    empty->AddToArea(m_area.get(), Vector{6.0f, 1.0f, 0.0f});
    empty->HandleEvent(kEventDestroyObject, empty->GetId(), nullptr, kDay, kTime);
    EXPECT_TRUE(EventKindsFor(m_area->GetId()).empty());
}

} // namespace
