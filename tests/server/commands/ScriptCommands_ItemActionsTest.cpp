// Item actions and object creation: items made on objects and at places,
// objects made from templates, and the equip, pick-up, drop, give and take
// actions scripts queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "CommandTable.h"
#include "datatools/GffBuilder.h"
#include "datatools/ItemBuilder.h"
#include "datatools/StoreBuilder.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSStore.h"
#include "server/world/CQVSWaypoint.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;
using DataTools::GffField;

// Makes items and other objects through script commands and checks the actions that equip,
// pick-up, drop, give and take commands queue on a creature. SetUp serves one grenade template and
// makes the test area the module's current one, which the creating commands depend on.
// ObjectResult runs a command and pops the id it answers, AnythingMadeSince looks for objects a
// refused call left behind, and OnlyAction gives the queued action to inspect. The actions are
// checked as queued and are not carried out.
class ScriptCommandsItemActionsTest : public CommandCasesFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the template, the module and the area used below are
        // reached through it.
        CommandCasesFixture::SetUp();
        DataTools::GffStruct grenade;
        grenade.fields = {GffField::Int32("BaseItem", kGrenade), GffField::Text("Tag", "k_grenade")};
        WriteTemplate("k_grenade", grenade);
        Core().module->SetCurrentArea(m_area.get());
    }

    // Writes a template of the kind into the served folder.
    void Serve(const std::string& name, const char* extension, const std::string& bytes)
    {
        // An existing folder is no error here, so a test can serve several templates one after the
        // other. The file is written before its folder is added as a source.
        std::filesystem::create_directories(m_folder / "made");
        Write("made/" + name + extension, bytes);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:made"));
    }

    ObjectId ObjectResult(std::int32_t command, const std::vector<CommandArgument>& arguments,
                          ObjectId caller = kInvalidObjectId)
    {
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns one. After a failed call the pop below still runs.
        EXPECT_EQ(Call(command, arguments, caller, 1), 0);
        ObjectId value = 0;
        EXPECT_EQ(Machine().PopObjectId(value), 1);
        return value;
    }

    // Whether an object made since the marker (an item made before) still
    // exists, up to a second marker made now.
    bool AnythingMadeSince(ObjectId marker)
    {
        // Makes an item only to learn the next id, which works because ids are handed out in
        // rising order. With a marker of 100 and a new id of 102, only 101 is looked up. An object
        // that was made and destroyed again does not count, and each call adds one more item
        // itself.
        const ObjectId now = NewItem(kGrenade)->GetId();
        for (ObjectId id = marker + 1; id < now; ++id) {
            if (FindServerObject(id) != nullptr) {
                return true;
            }
        }
        return false;
    }

    static const CQVSQueuedAction* OnlyAction(const CQVSObject& object)
    {
        // Null stands for both an empty queue and more than one action, so a test must clear
        // earlier actions first. The pointer leads into the object's own queue and must be fetched
        // again after RemoveAllActions.
        return object.GetQueuedActionCount() == 1 ? &object.GetActionQueue().front() : nullptr;
    }
};

TEST_F(ScriptCommandsItemActionsTest, ItemsAreMadeOnCreaturesPlaceablesAndStores)
{
    CQVSCreature& porter = Make<CQVSCreature>(1.0f);
    CQVSPlaceable& chest = Make<CQVSPlaceable>(2.0f);
    chest.hasInventory = 1;
    CQVSStore& shop = Make<CQVSStore>(3.0f);

    const ObjectId one = ObjectResult(31, {TextArg("k_grenade"), ObjectArg(porter.GetId())});
    const CQVSItem* const made = FindServerItem(one);
    ASSERT_NE(made, nullptr);
    // The link is kept on both sides, the holder's id in the item and the item in the holder's
    // repository, so both are checked.
    EXPECT_EQ(made->possessor, porter.GetId());
    EXPECT_EQ(made->stackSize, 1);
    EXPECT_TRUE(made->HasFlag(CQVSItem::kFlagDropable));
    EXPECT_EQ(porter.GetItemRepository().ContainsItem(made, 0), 1);

    // A count above the base item's stack limit is cut to it.
    const CQVSItem* const crate = FindServerItem(ObjectResult(31, {TextArg("k_grenade"), ObjectArg(chest.GetId()), IntArg(25)}));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->stackSize, 10);
    EXPECT_EQ(crate->possessor, chest.GetId());

    const CQVSItem* const stock = FindServerItem(ObjectResult(31, {TextArg("k_grenade"), ObjectArg(shop.GetId()), IntArg(3)}));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(shop.ContainsItem(stock->GetId()), 1);
    // 3 is below the limit of 10 that cut the crate's 25, so the whole count arrives.
    EXPECT_EQ(stock->stackSize, 3);

    // The player's party hears of what it is given.
    m_itemLink.statusEvents.clear();
    ASSERT_NE(ObjectResult(31, {TextArg("k_grenade"), ObjectArg(Hero().GetId())}), kInvalidObjectId);
    // The list is compared as a whole, so a second event for the same gift would fail as well as
    // none.
    EXPECT_EQ(m_itemLink.statusEvents, (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 0}}));
}

TEST_F(ScriptCommandsItemActionsTest, AnItemThatCannotBeHandedOverIsNotLeftBehind)
{
    CQVSCreature& porter = Make<CQVSCreature>(1.0f);
    const CQVSDoor& gate = Make<CQVSDoor>(2.0f);
    struct Case {
        const char* name;
        std::vector<CommandArgument> arguments;
    };
    // A count of zero or less, a target that cannot hold items, an unknown template and a missing
    // target all give the invalid id. In the door's case the template itself is good, so an item
    // made before the target is checked has to be destroyed again.
    const Case cases[] = {
        {"count 0", {TextArg("k_grenade"), ObjectArg(porter.GetId()), IntArg(0)}},
        {"count -4", {TextArg("k_grenade"), ObjectArg(porter.GetId()), IntArg(-4)}},
        {"a door", {TextArg("k_grenade"), ObjectArg(gate.GetId())}},
        {"no template", {TextArg("k_nothing"), ObjectArg(porter.GetId())}},
        {"no target", {TextArg("k_grenade"), ObjectArg(kInvalidObjectId)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new marker for each case ties a leftover item to the case that made it.
        const ObjectId marker = NewItem(kGrenade)->GetId();
        EXPECT_EQ(ObjectResult(31, c.arguments), kInvalidObjectId);
        EXPECT_FALSE(AnythingMadeSince(marker));
        EXPECT_EQ(porter.GetItemRepository().GetCount(), 0);
    }
}

TEST_F(ScriptCommandsItemActionsTest, ObjectsAreMadeInTheCurrentArea)
{
    DataTools::CreatureItems guard;
    guard.tag = "k_guard";
    Serve("k_guard", ".utc", DataTools::BuildCreatureItemsTemplate(guard));
    DataTools::GffStruct marker;
    marker.fields = {GffField::Text("Tag", "k_marker")};
    Serve("k_marker", ".utw", DataTools::BuildGff("UTW ", marker));
    DataTools::GffStruct statue;
    statue.fields = {GffField::Text("Tag", "k_statue")};
    Serve("k_statue", ".utp", DataTools::BuildGff("UTP ", statue));
    DataTools::StoreTemplate shop;
    shop.tag = "k_shop";
    Serve("k_shop", ".utm", DataTools::BuildStoreTemplate(shop));

    const Vector at{4.0f, 0.0f, 0.0f};
    const Vector north{0.0f, 1.0f, 0.0f};
    CQVSCreature& maker = Make<CQVSCreature>(1.0f);
    // Puts the kind, the template name and the place first, as command 243 expects, and adds
    // optional arguments behind them. The place carries a point and a facing; the area is the
    // module's current one.
    const auto create = [&](std::int32_t type, const char* name, std::vector<CommandArgument> more = {}) {
        std::vector<CommandArgument> arguments{IntArg(type), TextArg(name), LocationArg(at, north)};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return ObjectResult(243, arguments, maker.GetId());
    };

    // The first argument picks the kind of object by a single bit: 1 creature, 2 item, 32
    // waypoint, 64 placeable, 128 store. The optional fourth argument of 1 is what gives the
    // creature its one effect.
    const CQVSCreature* const made = FindServerCreature(create(1, "k_guard", {IntArg(1)}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->tag, CExoText("k_guard"));
    EXPECT_EQ(made->GetAreaId(), m_area->GetId());
    EXPECT_EQ(made->GetOrientation().y, 1.0f);
    EXPECT_EQ(made->GetEffectCount(), 1) << "the appear effect";

    const CQVSItem* const item = FindServerItem(create(2, "k_grenade"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetAreaId(), m_area->GetId());
    EXPECT_EQ(item->GetPosition().x, at.x);

    // A waypoint is made, but its id is not given.
    EXPECT_EQ(create(32, "k_marker"), kInvalidObjectId);
    // As the command does not give the id, the waypoint has to be found by walking the area's
    // objects and comparing kind and tag.
    bool waypointThere = false;
    for (const ObjectId id : m_area->GetObjectIds()) {
        CQVSObject* const object = FindServerObject(id);
        waypointThere |= object != nullptr && object->AsServerWaypoint() != nullptr && object->tag == CExoText("k_marker");
    }
    EXPECT_TRUE(waypointThere);

    CQVSObject* const placeable = FindServerObject(create(64, "k_statue"));
    // Checked before the cast helper is called on it, since a failed creation answers an id with
    // no object behind it.
    ASSERT_NE(placeable, nullptr);
    ASSERT_NE(placeable->AsServerPlaceable(), nullptr);
    EXPECT_EQ(placeable->GetPosition().x, at.x);
    CQVSObject* const store = FindServerObject(create(128, "k_shop"));
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->AsServerStore(), nullptr);

    // No creature without its template, and nothing of an unknown kind.
    const ObjectId before = NewItem(kGrenade)->GetId();
    EXPECT_EQ(create(1, "k_nobody"), kInvalidObjectId);
    // 3 is the creature and item bits together. It matches neither kind, although the template
    // name is a good one.
    EXPECT_EQ(create(3, "k_grenade"), kInvalidObjectId);
    EXPECT_FALSE(AnythingMadeSince(before));

    // Without a current area nothing is made.
    Core().module->SetCurrentArea(nullptr);
    // The same call made an item above, so the missing current area is the only thing that can
    // stop it here.
    EXPECT_EQ(create(2, "k_grenade"), kInvalidObjectId);
}

TEST_F(ScriptCommandsItemActionsTest, AnItemAtALocationLiesThereEvenWithoutATemplate)
{
    // A missing template does not stop command 766: the item is still made and placed at the
    // point. Command 31 answers the invalid id in that situation.
    const ObjectId empty = ObjectResult(766, {TextArg("k_missing"), LocationArg({3.0f, 2.0f, 0.0f}), IntArg(9)});
    const CQVSItem* const item = FindServerItem(empty);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetAreaId(), m_area->GetId());
    EXPECT_EQ(item->GetPosition().y, 2.0f);
    const CQVSItem* const grenade = FindServerItem(ObjectResult(766, {TextArg("k_grenade"), LocationArg({}), IntArg(0)}));
    ASSERT_NE(grenade, nullptr);
    // The base item comes from the template, so this shows that the template was read when there
    // is one.
    EXPECT_EQ(grenade->baseItem, kGrenade);
}

// A place that is not a finite point makes nothing: an object there would
// break the area's order of objects along x.
TEST_F(ScriptCommandsItemActionsTest, NothingIsMadeAtAPlaceThatIsNoPoint)
{
    CQVSCreature& maker = Make<CQVSCreature>(1.0f);
    const ObjectId before = NewItem(kGrenade)->GetId();
    const std::size_t objects = m_area->GetObjectIds().size();
    // NaN is false in every ordering comparison, so a test such as "greater than the largest x"
    // would let it pass. Infinity does take part in comparisons, so both values are tried.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        // The bad value is in x here and in y for command 243, so a check of x alone would not be
        // enough.
        EXPECT_EQ(ObjectResult(766, {TextArg("k_grenade"), LocationArg({bad, 0.0f, 0.0f}), IntArg(0)}),
                  kInvalidObjectId);
        EXPECT_EQ(ObjectResult(243, {IntArg(2), TextArg("k_grenade"), LocationArg({0.0f, bad, 0.0f})}, maker.GetId()),
                  kInvalidObjectId);
    }
    EXPECT_FALSE(AnythingMadeSince(before));
    // Compares the area's own list too, which would show an entry whose object can no longer be
    // found by id.
    EXPECT_EQ(m_area->GetObjectIds().size(), objects);
}

TEST_F(ScriptCommandsItemActionsTest, ATemplateSetsItsBaseItemsCostMultiplier)
{
    // The command names an item template but changes the row of its base item, so each item of
    // that base follows, including the probe that is made without the template.
    ASSERT_EQ(Call(747, {TextArg("k_grenade"), FloatArg(2.5f)}), 0);
    const CQVSItem* const probe = NewItem(kGrenade);
    ASSERT_NE(probe->GetBaseItemRow(), nullptr);
    EXPECT_EQ(probe->GetBaseItemRow()->CostMultiplier, 2.5f);
    // An unknown template leads to no row. The call still succeeds, and the multiplier stays at
    // 2.5.
    ASSERT_EQ(Call(747, {TextArg("k_missing"), FloatArg(9.0f)}), 0);
    EXPECT_EQ(probe->GetBaseItemRow()->CostMultiplier, 2.5f);

    // Whatever the multiplier, the value a script reads is a price: no
    // number is worth the least, a product beyond the int the most.
    CQVSItem* const priced = NewItem(kGrenade);
    priced->addedCost = 100;
    struct Case {
        float multiplier;
        std::int32_t value;
    };
    // With an added cost of 100, a multiplier of 0.5 gives 50 and -4 gives -400, which is raised
    // to 1. 1e30 gives 1e32, far beyond an int. Converting such a float, or NaN, to an int is
    // undefined in C++, so the limits have to be applied before the conversion.
    for (const Case& c : {Case{std::numeric_limits<float>::quiet_NaN(), 1}, Case{1e30f, INT32_MAX},
                          Case{std::numeric_limits<float>::infinity(), INT32_MAX}, Case{-4.0f, 1}, Case{0.5f, 50}}) {
        SCOPED_TRACE(c.multiplier);
        ASSERT_EQ(Call(747, {TextArg("k_grenade"), FloatArg(c.multiplier)}), 0);
        // The item was made before these multipliers were set, so its value is worked out from the
        // row at the time of the call.
        ASSERT_EQ(Call(311, {ObjectArg(priced->GetId())}), 0);
        EXPECT_EQ(PopIntResult(), c.value);
    }
}

TEST_F(ScriptCommandsItemActionsTest, EquipmentRequestsNameTheSlotBySingleBits)
{
    CQVSCreature& wearer = Make<CQVSCreature>(1.0f);
    CQVSItem* const blade = NewItem(kGrenade);
    struct Case {
        std::int32_t slot;
        std::int32_t queuedSlot; // -1: nothing queued
    };
    // A script passes a slot number n and the action stores 1 << n: 4 becomes 16, 0 becomes 1. 17
    // is the highest number accepted; 18 and -1 queue nothing, and the call still succeeds. A
    // stored slot is positive, so -1 is free to mean that no action is expected.
    for (const Case& c : {Case{4, 16}, Case{0, 1}, Case{17, 1 << 17}, Case{18, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.slot);
        // Without this the action of the previous case would still be queued and OnlyAction would
        // answer null for two.
        wearer.RemoveAllActions();
        ASSERT_EQ(Call(32, {ObjectArg(blade->GetId()), IntArg(c.slot)}, wearer.GetId(), 1), 0);
        const CQVSQueuedAction* const action = OnlyAction(wearer);
        if (c.queuedSlot < 0) {
            EXPECT_EQ(action, nullptr);
            continue;
        }
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->type, kActionEquipItem);
        std::int32_t slot = 0;
        // The item comes first among the action's arguments, so the slot is at index 1.
        EXPECT_TRUE(action->GetInt(1, slot));
        EXPECT_EQ(slot, c.queuedSlot);
    }
    wearer.RemoveAllActions();
    ASSERT_EQ(Call(33, {ObjectArg(blade->GetId())}, wearer.GetId(), 1), 0);
    ASSERT_NE(OnlyAction(wearer), nullptr);
    EXPECT_EQ(OnlyAction(wearer)->type, kActionUnequipItem);
}

TEST_F(ScriptCommandsItemActionsTest, PickingUpAndPuttingDownQueueTheirActions)
{
    CQVSCreature& hero = Hero();
    CQVSItem* const grenade = NewItem(kGrenade);
    ASSERT_EQ(Call(34, {ObjectArg(grenade->GetId())}, hero.GetId(), 0), 0);
    const CQVSQueuedAction* action = OnlyAction(hero);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->type, kActionPickUpItem);
    std::int32_t slot = 0;
    EXPECT_TRUE(action->GetInt(2, slot));
    // The script names only the item, but the queued action has a slot argument all the same,
    // filled with 255.
    EXPECT_EQ(slot, 255);

    hero.RemoveAllActions();
    ASSERT_EQ(Call(35, {ObjectArg(grenade->GetId())}, hero.GetId(), 0), 0);
    // Fetched again because the earlier action was removed from the queue the pointer led into.
    action = OnlyAction(hero);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->type, kActionDropItem);
    float x = 0.0f;
    EXPECT_TRUE(action->GetFloat(1, x));
    // The command takes no place, so the drop point is the creature's own position at the time of
    // the call.
    EXPECT_EQ(x, hero.GetPosition().x);

    // Worn body armour stays on in combat.
    CQVSItem* const plate = NewItem(kArmour);
    // The armour is put on by hand, so the slot and the item's possessor have to be set separately
    // to agree.
    hero.GetInventory().SetEquippedItem(CQVInventory::kSlotBody, *plate);
    plate->possessor = hero.GetId();
    hero.inCombat = 1;
    hero.RemoveAllActions();
    Feedback();
    ASSERT_EQ(Call(35, {ObjectArg(plate->GetId())}, hero.GetId(), 0), 0);
    // The refusal is not an error of the command: it answers 0, queues nothing and tells the
    // player with feedback 194.
    EXPECT_EQ(hero.GetQueuedActionCount(), 0);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{194});
    // Undoes both halves of the link made above, so neither the hero nor the armour refers to the
    // other when the test ends.
    hero.GetInventory().RemoveItem(plate);
    plate->possessor = kInvalidObjectId;
}

TEST_F(ScriptCommandsItemActionsTest, GivingAndTakingNeedTheRightHolder)
{
    CQVSCreature& giver = Make<CQVSCreature>(1.0f);
    CQVSCreature& other = Make<CQVSCreature>(2.0f);
    CQVSCreature& taker = Make<CQVSCreature>(20.0f);
    CQVSItem* const gift = NewItem(kGrenade);
    CQVSItem* stored = gift;
    other.GetItemRepository().StoreItem(stored, 0, 0, 0);
    // Set by hand next to storing the item, because the give and take commands are tested on who
    // holds it.
    gift->possessor = other.GetId();

    // Not the holder, and not both under player control: nothing.
    ASSERT_EQ(Call(135, {ObjectArg(gift->GetId()), ObjectArg(taker.GetId())}, giver.GetId(), 1), 0);
    EXPECT_EQ(giver.GetQueuedActionCount(), 0);
    giver.playerControlled = 1;
    // The same call is now accepted although the giver still does not hold the item: it is enough
    // that the giver and the real holder are both under player control.
    other.playerControlled = 1;
    ASSERT_EQ(Call(135, {ObjectArg(gift->GetId()), ObjectArg(taker.GetId())}, giver.GetId(), 1), 0);
    const CQVSQueuedAction* const give = OnlyAction(giver);
    ASSERT_NE(give, nullptr);
    EXPECT_EQ(give->type, kActionGiveItem);
    std::int32_t count = 0;
    EXPECT_TRUE(give->GetInt(2, count));
    // Command 135 has no argument for a count, and the action it queues carries -1 in that place.
    EXPECT_EQ(count, -1);

    // A taker walks, running from afar, to the holder and takes the item.
    ASSERT_EQ(Call(136, {ObjectArg(gift->GetId()), ObjectArg(other.GetId())}, taker.GetId(), 1), 0);
    // The order matters: the walk has to be in front and the taking behind it, so the taker
    // reaches the holder first. Holder and taker stand at 2 and 20, far enough apart for running.
    ASSERT_EQ(taker.GetQueuedActionCount(), 2);
    const CQVSQueuedAction& walk = taker.GetActionQueue().front();
    EXPECT_EQ(walk.type, kActionMoveToPoint);
    std::int32_t flags = 0;
    EXPECT_TRUE(walk.GetInt(5, flags));
    // Only the lowest bit is looked at, so other flags of the walk may change without failing this
    // check.
    EXPECT_EQ(flags & 1, 1) << "runs";
    EXPECT_EQ(taker.GetActionQueue().back().type, kActionTakeItem);
    // What the caller holds already is not taken.
    other.RemoveAllActions();
    // The caller holds the gift, yet the script names the giver as the one to take it from.
    // Nothing is queued, not even the walk.
    ASSERT_EQ(Call(136, {ObjectArg(gift->GetId()), ObjectArg(giver.GetId())}, other.GetId(), 1), 0);
    EXPECT_EQ(other.GetQueuedActionCount(), 0);
}

TEST_F(ScriptCommandsItemActionsTest, EveryCallLeavesTheStackBalanced)
{
    // The module is a valid object but neither a creature nor an item, so as caller, item and
    // target it takes the commands down the paths where there is nothing to act on.
    const ObjectId module = ModuleId();
    const CommandArgument place = LocationArg({1.0f, 1.0f, 0.0f});
    // Without a current area the creating commands make nothing.
    Core().module->SetCurrentArea(nullptr);
    // As the third number shows, command 31 needs two of its three arguments and 243 three of its
    // four. The listed ones must be taken off the stack even when a command gives up early.
    ExpectCases({{31, {TextArg("k_grenade"), ObjectArg(module), IntArg(2)}, 2, R::Object()},
                 {32, {ObjectArg(module), IntArg(1), IntArg(0)}, 2, R::None()},
                 {33, {ObjectArg(module), IntArg(0)}, 1, R::None()},
                 {34, {ObjectArg(module)}, 1, R::None()},
                 {35, {ObjectArg(module)}, 1, R::None()},
                 {135, {ObjectArg(module), ObjectArg(module)}, 2, R::None()},
                 {136, {ObjectArg(module), ObjectArg(module)}, 2, R::None()},
                 {243, {IntArg(3), TextArg("k_grenade"), place, IntArg(0)}, 3, R::Object()},
                 {747, {TextArg("k_missing"), FloatArg(1.0f)}, 2, R::None()},
                 {766, {TextArg("k_grenade"), place, IntArg(0)}, 3, R::Object()}},
                module);
}

} // namespace
