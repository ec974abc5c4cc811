/*
 * Checks the creature's small getters against the places their values come from: its statistics,
 * the party list, the worn items and the perception entries. Table rows are written before the
 * rules are loaded, and creatures are made after that. Most tests set a source directly and read
 * it back through the creature. One creature without statistics shows what the getters return when
 * that source is gone.
 */
#include <gtest/gtest.h>

#include "server/combat/CQVSItem.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/creatures/CreatureEffectsFixture.h"

namespace {

// A creature whose statistics are already gone, as during its tear-down.
class CreatureWithoutStatistics : public CQVSCreature {
public:
    // Releasing the statistics at once leaves an otherwise usable creature whose getters have to
    // manage without them.
    CreatureWithoutStatistics() { ReleaseStatistics(); }
};

class CQVSCreatureOverridesTest : public CreatureEffectsFixture {};

TEST_F(CQVSCreatureOverridesTest, NamesConversationAndPortraitComeFromTheStatistics)
{
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    // Differs from both names in the statistics, so the checks show which source was read. It is
    // the fallback for the creature without statistics.
    creature.name.SetString(0, CExoText("Crate Hauler"), 0);
    stats.FirstName.SetString(0, CExoText("Ormi"), 0);
    stats.LastName.SetString(0, CExoText("Vantre"), 0);
    stats.Conversation = CResName("ov_ormi");
    stats.Interruptable = 0;
    stats.Gender = 2;
    EXPECT_EQ(creature.GetFirstNameText(), CExoText("Ormi"));
    EXPECT_EQ(creature.GetLastNameText(), CExoText("Vantre"));
    EXPECT_EQ(creature.GetConversationResName(), CResName("ov_ormi"));
    EXPECT_EQ(creature.IsConversationInterruptible(), 0);
    EXPECT_EQ(creature.GetGenderCode(), 2);
    creature.SetCastSpellId(12);
    EXPECT_EQ(creature.GetCastSpellId(), 12);

    CreatureWithoutStatistics& bare = MakeCreature<CreatureWithoutStatistics>();
    bare.name.SetString(0, CExoText("Crate Hauler"), 0);
    bare.SetPortraitResName(CResName("po_lost"));
    // Both name getters fall back to the object's own name, while the conversation, gender and
    // interruptible flag give empty or zero values.
    EXPECT_EQ(bare.GetFirstNameText(), CExoText("Crate Hauler"));
    EXPECT_EQ(bare.GetLastNameText(), CExoText("Crate Hauler"));
    EXPECT_EQ(bare.GetConversationResName(), CResName());
    EXPECT_EQ(bare.IsConversationInterruptible(), 0);
    EXPECT_EQ(bare.GetGenderCode(), 0);
    // Empty although a portrait was just set: without statistics the creature gives none back.
    EXPECT_EQ(bare.GetPortraitResName(), CResName());
}

TEST_F(CQVSCreatureOverridesTest, PortraitIdsNameTheirRowsPortrait)
{
    // The table is changed before the rules load, as the portrait row is looked up from the loaded
    // rules. The row's name gets the prefix po_, so ov_pilot becomes po_ov_pilot.
    DataTools::SetCells(Table("portraits"), 5, {{"BaseResRef", "ov_pilot"}});
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    creature.SetPortraitId(5);
    EXPECT_EQ(creature.GetStatistics().Portrait, CResName("po_ov_pilot"));
    EXPECT_EQ(creature.GetPortraitResName(), CResName("po_ov_pilot"));
    // An id with no row behind it. The id is kept, but the portrait of row 5 is cleared and not
    // left showing.
    creature.SetPortraitId(0xFFFE);
    EXPECT_EQ(creature.GetPortraitResName(), CResName());
    EXPECT_EQ(creature.GetPortraitId(), 0xFFFE);
}

TEST_F(CQVSCreatureOverridesTest, PartyMembersNeverCountAsDead)
{
    LoadRules();
    CQVSCreature& member = MakeCreature();
    CQVSCreature& stranger = MakeCreature();
    // The only difference between the two creatures, which both drop to -20 hit points. The member
    // counts as downed, the stranger as dead.
    m_party.party = {member.GetId()};
    member.hitPoints = -20;
    stranger.hitPoints = -20;
    EXPECT_EQ(member.IsDead(), 0);
    EXPECT_EQ(CQVSCreature::IsDownedPartyMember(&member), 1);
    EXPECT_EQ(stranger.IsDead(), 1);
}

TEST_F(CQVSCreatureOverridesTest, WornItemsAndTheEquipmentCache)
{
    constexpr std::int32_t kArmourRow = 3;
    DataTools::SetCells(Table("baseitems"), kArmourRow, {{"ItemType", "33"}});
    LoadRules();
    CQVSCreature& creature = MakeCreature();
    CQVSItem armour;
    armour.baseItem = kArmourRow;
    CQVSItem helmet;
    CQVSItem blade;
    CQVInventory& inventory = creature.GetInventory();
    // Slots are given as bit masks: 0x2 for the armour here, 0x1 for the helmet and 0x10 for the
    // blade below.
    inventory.SetEquippedItem(0x2, armour);
    EXPECT_EQ(creature.GetWornItemTypeFlags(), 0x4u);

    // The refresh returns the item in slot 0x1, so it gives null until the helmet is worn. It also
    // rewrites the cached ids.
    EXPECT_EQ(creature.RefreshEquippedItemIds(), nullptr);
    const std::array<ObjectId, 4> bodyOnly = {kInvalidObjectId, kInvalidObjectId, armour.GetId(), kInvalidObjectId};
    EXPECT_EQ(creature.GetCachedEquippedItemIds(), bodyOnly);
    inventory.SetEquippedItem(0x1, helmet);
    inventory.SetEquippedItem(0x10, blade);
    EXPECT_EQ(creature.RefreshEquippedItemIds(), &helmet);
    // The cache has a fixed order and not the order of equipping: place 1 is slot 0x10, place 2 is
    // 0x2 and place 3 is 0x1. Empty places hold the invalid id; place 0 is not filled in this
    // test.
    const std::array<ObjectId, 4> all = {kInvalidObjectId, blade.GetId(), armour.GetId(), helmet.GetId()};
    EXPECT_EQ(creature.GetCachedEquippedItemIds(), all);
}

TEST_F(CQVSCreatureOverridesTest, SmallAccessors)
{
    LoadRules();
    CQVSCreature& watcher = MakeCreature();
    CQVSCreature& steered = MakeCreature();
    steered.playerControlled = 1;
    watcher.AddPerceptionEntry(steered.GetId(), 0, 1, 0, 0);
    EXPECT_EQ(watcher.SeesPlayerControlledCreature(), 0) << "only heard";
    // The entry exists already but only as heard. Adding the seen bit to it is enough to change
    // the answer.
    watcher.FindPerceptionEntry(steered.GetId())->flags |= CQVSPerceptionEntry::kSeen;
    EXPECT_EQ(watcher.SeesPlayerControlledCreature(), 1);

    watcher.SetHandUpdateFlag(0x20, 1);
    // Setting one flag must leave the others alone, so two neighbours are read back as zero.
    EXPECT_EQ(watcher.GetHandUpdateFlag(0x20), 1);
    EXPECT_EQ(watcher.GetHandUpdateFlag(0x10), 0);
    EXPECT_EQ(watcher.GetHandUpdateFlag(0x2), 0);

    watcher.SetContactMark(3);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    // Setting the mark also stamps it with the current world time, which the fixture holds at kDay
    // and kTime.
    watcher.GetContactMarkTime(day, time);
    EXPECT_EQ(watcher.GetContactMark(), 3);
    EXPECT_EQ(day, kDay);
    EXPECT_EQ(time, kTime);
}

} // namespace
