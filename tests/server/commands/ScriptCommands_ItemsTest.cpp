// Items and inventories: who holds an item, what an owner carries or wears,
// gold, and an item's stack, type, value, armour value and properties.
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSStore.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Stores items in repositories or equipment slots by hand, then runs numbered commands and checks
// the ids and ints they leave on the script stack. Hold keeps the two sides of ownership in step,
// the repository entry and the item's possessor, while a worn item needs both SetEquippedItem and
// its own possessor assignment. ObjectResult and IntResult run a command and pop its one result,
// so a test body can compare values directly. The tests put owners of several kinds beside objects
// that own nothing, and the last one runs the commands on the module to check the fallback
// results.
class ScriptCommandsItemsTest : public CommandCasesFixture {
protected:
    // The item joins the holder's repository with the holder as possessor.
    static void Hold(CQVItemRepository& repository, CQVSItem* item, ObjectId holder)
    {
        // StoreItem works on a local copy of the pointer, so the possessor is written to the item
        // the test passed in, whatever the call does with its argument.
        CQVSItem* stored = item;
        repository.StoreItem(stored, 0, 0, 0);
        item->possessor = holder;
    }

    ObjectId ObjectResult(std::int32_t command, const std::vector<CommandArgument>& arguments)
    {
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. If the pop fails, value stays 0 and the caller's comparison still runs.
        EXPECT_EQ(Call(command, arguments), 0);
        ObjectId value = 0;
        EXPECT_EQ(Machine().PopObjectId(value), 1);
        return value;
    }

    std::int32_t IntResult(std::int32_t command, const std::vector<CommandArgument>& arguments)
    {
        EXPECT_EQ(Call(command, arguments), 0);
        return PopIntResult();
    }
};

// The gem's direct possessor is the bag, yet command 29 must answer with the porter, so it has to
// go on from a container to whoever holds it. An item nobody holds and a target that is no item
// both give kInvalidObjectId.
TEST_F(ScriptCommandsItemsTest, ThePossessorOfABagsItemIsTheBagsHolder)
{
    CQVSCreature& porter = Make<CQVSCreature>(1.0f);
    CQVSItem* const bag = NewItem(kSatchel);
    CQVSItem* const gem = NewItem(kGrenade);
    CQVSItem* const loose = NewItem(kGrenade);
    Hold(porter.GetItemRepository(), bag, porter.GetId());
    Hold(*bag->GetContainer(), gem, bag->GetId());

    EXPECT_EQ(ObjectResult(29, {ObjectArg(gem->GetId())}), porter.GetId());
    EXPECT_EQ(ObjectResult(29, {ObjectArg(bag->GetId())}), porter.GetId());
    EXPECT_EQ(ObjectResult(29, {ObjectArg(loose->GetId())}), kInvalidObjectId);
    EXPECT_EQ(ObjectResult(29, {ObjectArg(porter.GetId())}), kInvalidObjectId);
}

TEST_F(ScriptCommandsItemsTest, ItemsAreFoundByTagInWhatTheOwnerCarriesOrWears)
{
    // Four owners are set up: a creature with one carried and one worn item, a placeable with an
    // inventory, one without, and a satchel searched as an owner itself. Nobody holds the satchel,
    // so the ring can only be found through the bag's own container.
    CQVSCreature& porter = Make<CQVSCreature>(1.0f);
    CQVSPlaceable& chest = Make<CQVSPlaceable>(2.0f);
    CQVSPlaceable& statue = Make<CQVSPlaceable>(3.0f);
    chest.hasInventory = 1;
    CQVSItem* const key = NewItem(kGrenade);
    CQVSItem* const cloak = NewItem(kArmour);
    CQVSItem* const coin = NewItem(kGrenade);
    CQVSItem* const bag = NewItem(kSatchel);
    CQVSItem* const ring = NewItem(kGrenade);
    key->tag = "k_key";
    cloak->tag = "k_cloak";
    coin->tag = "k_coin";
    ring->tag = "k_ring";
    Hold(porter.GetItemRepository(), key, porter.GetId());
    porter.GetInventory().SetEquippedItem(CQVInventory::kSlotBody, *cloak);
    cloak->possessor = porter.GetId();
    Hold(chest.GetItemRepository(), coin, chest.GetId());
    Hold(*bag->GetContainer(), ring, bag->GetId());
    // The statue is asked for its repository although hasInventory is not set on it, and the
    // search below must still find nothing there.
    statue.GetItemRepository();

    struct Case {
        ObjectId owner;
        const char* tag;
        ObjectId found;
    };
    // The letter case of a tag does not count: "K_KEY" finds "k_key". The search also stays with
    // the owner named, so the porter does not find the coin in the chest.
    const Case cases[] = {
        {porter.GetId(), "K_KEY", key->GetId()},     {porter.GetId(), "k_Cloak", cloak->GetId()},
        {porter.GetId(), "k_coin", kInvalidObjectId}, {chest.GetId(), "K_COIN", coin->GetId()},
        {statue.GetId(), "k_coin", kInvalidObjectId}, {bag->GetId(), "k_ring", ring->GetId()},
        {ModuleId(), "k_key", kInvalidObjectId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(ObjectResult(30, {ObjectArg(c.owner), TextArg(c.tag)}), c.found);
    }
}

TEST_F(ScriptCommandsItemsTest, SlotsAreSingleBitsOfTheKnownSlots)
{
    CQVSCreature& porter = Make<CQVSCreature>(1.0f);
    CQVSItem* const blade = NewItem(kGrenade);
    // The table below reads this item back as slot 4, so kSlotRightHand and the script's slot
    // number 4 must keep meaning the same place.
    porter.GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *blade);
    blade->possessor = porter.GetId();
    struct Case {
        std::int32_t slot;
        ObjectId creature;
        ObjectId found;
    };
    // Slots 5 and 11 are empty, while -1, 18 and 36 must find nothing either. 36 matters because a
    // shift count taken modulo 32 turns it into 4, and 1 << 4 would wrongly find the blade. The
    // last row passes an item where a creature is wanted.
    const Case cases[] = {
        {4, porter.GetId(), blade->GetId()}, {5, porter.GetId(), kInvalidObjectId},
        {11, porter.GetId(), kInvalidObjectId}, {-1, porter.GetId(), kInvalidObjectId},
        {18, porter.GetId(), kInvalidObjectId}, {36, porter.GetId(), kInvalidObjectId},
        {4, blade->GetId(), kInvalidObjectId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(ObjectResult(155, {IntArg(c.slot), ObjectArg(c.creature)}), c.found);
    }
}

TEST_F(ScriptCommandsItemsTest, ItemValuesAndProperties)
{
    CQVSItem* const plate = NewItem(kArmour);
    // One entry is filled and pushed repeatedly. push_back copies it, so changing costValue
    // afterwards leaves the first stored property at 1 and gives the second 2.
    CQVItemPropertyEntry armour;
    armour.kind = 1;
    armour.upgradeSlot = CQVItemPropertyEntry::kUnset;
    armour.costValue = 1;
    plate->staticProperties.push_back(armour);
    armour.costValue = 2;
    plate->staticProperties.push_back(armour);
    // A use property of kind 5 in upgrade slot 2, which is not installed.
    CQVItemPropertyEntry upgrade = armour;
    upgrade.kind = 5;
    upgrade.upgradeSlot = 2;
    plate->useProperties.push_back(upgrade);
    CQVSItem* const grenades = NewItem(kGrenade, 7);
    const CQVSCreature& porter = Make<CQVSCreature>(1.0f);

    // Both armour properties count, 1 + 2 = 3, rather than only the larger one. The other 4 comes
    // with the kArmour item itself.
    EXPECT_EQ(IntResult(401, {ObjectArg(plate->GetId())}), 4 + 3);
    EXPECT_EQ(IntResult(138, {ObjectArg(grenades->GetId())}), 7);
    EXPECT_EQ(IntResult(397, {ObjectArg(grenades->GetId())}), kGrenade);
    // A target that is no item gives 256 as its type, not 0 or -1.
    EXPECT_EQ(IntResult(397, {ObjectArg(porter.GetId())}), 256);
    EXPECT_EQ(IntResult(311, {ObjectArg(grenades->GetId())}), static_cast<std::int32_t>(grenades->ComputeCost()));
    // Marking the item as plot brings its value down to 0, whatever ComputeCost gave on the line
    // before.
    grenades->plot = 1;
    EXPECT_EQ(IntResult(311, {ObjectArg(grenades->GetId())}), 0);

    // Kind 1 is found at once because its upgradeSlot is kUnset, so it does not depend on the
    // upgrades mask.
    EXPECT_EQ(IntResult(398, {ObjectArg(plate->GetId()), IntArg(1)}), 1);
    EXPECT_EQ(IntResult(398, {ObjectArg(plate->GetId()), IntArg(5)}), 0) << "its upgrade slot is empty";
    // The mask has one bit for an upgrade slot: 1u << 2 is 4, which matches upgradeSlot 2 and
    // makes the property of kind 5 count. Kind 9 is in neither list and stays 0.
    plate->upgrades = 1u << 2;
    EXPECT_EQ(IntResult(398, {ObjectArg(plate->GetId()), IntArg(5)}), 1);
    EXPECT_EQ(IntResult(398, {ObjectArg(plate->GetId()), IntArg(9)}), 0);
}

// Gold comes from different places by kind: a creature has an amount of its own, while a
// placeable's is the stack of credits in its repository. The chest also holds a grenade, which
// must not add to the 40.
TEST_F(ScriptCommandsItemsTest, GoldAndInventoriesByOwnerKind)
{
    CQVSCreature& porter = Make<CQVSCreature>(1.0f);
    porter.SetGoldHeld(250);
    CQVSPlaceable& chest = Make<CQVSPlaceable>(2.0f);
    chest.hasInventory = 1;
    Hold(chest.GetItemRepository(), NewItem(kGrenade), chest.GetId());
    Hold(chest.GetItemRepository(), NewItem(kCredits, 40), chest.GetId());
    CQVSPlaceable& statue = Make<CQVSPlaceable>(3.0f);
    CQVSStore& shop = Make<CQVSStore>(4.0f);
    CQVSDoor& gate = Make<CQVSDoor>(5.0f);
    CQVSItem* const bag = NewItem(kSatchel);
    CQVSItem* const grenade = NewItem(kGrenade);

    EXPECT_EQ(IntResult(418, {ObjectArg(porter.GetId())}), 250);
    EXPECT_EQ(IntResult(418, {ObjectArg(chest.GetId())}), 40);
    EXPECT_EQ(IntResult(418, {ObjectArg(statue.GetId())}), 0);
    EXPECT_EQ(IntResult(418, {ObjectArg(gate.GetId())}), 0);

    struct Case {
        ObjectId target;
        std::int32_t has;
    };
    // Having an inventory depends on the object and not just on its class: the chest has
    // hasInventory set and the statue does not, and a satchel is a container while a grenade is
    // not. An id that names no object gives 0 instead of failing.
    for (const Case& c : {Case{porter.GetId(), 1}, Case{shop.GetId(), 1}, Case{chest.GetId(), 1},
                          Case{statue.GetId(), 0}, Case{bag->GetId(), 1}, Case{grenade->GetId(), 0},
                          Case{gate.GetId(), 0}, Case{kInvalidObjectId, 0}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(IntResult(570, {ObjectArg(c.target)}), c.has);
    }
}

TEST_F(ScriptCommandsItemsTest, EveryCallLeavesTheStackBalanced)
{
    const ObjectId module = ModuleId();
    // Each row gives the command, its arguments, their count and the result expected. The module
    // is both target and caller, so these are the answers for an object of the wrong kind; command
    // 397 again gives 256 where the other int commands give 0.
    ExpectCases({{29, {ObjectArg(module)}, 1, R::Object()},
                 {30, {ObjectArg(module), TextArg("k_key")}, 2, R::Object()},
                 {138, {ObjectArg(module)}, 1, R::Int(0)},
                 {155, {IntArg(1), ObjectArg(module)}, 2, R::Object()},
                 {311, {ObjectArg(module)}, 1, R::Int(0)},
                 {397, {ObjectArg(module)}, 1, R::Int(256)},
                 {398, {ObjectArg(module), IntArg(1)}, 2, R::Int(0)},
                 {401, {ObjectArg(module)}, 1, R::Int(0)},
                 {418, {ObjectArg(module)}, 1, R::Int(0)},
                 {570, {ObjectArg(module)}, 1, R::Int(0)}},
                module);
}

} // namespace
