// A creature's credits, cards and stacks: credits handed to another
// creature, the party's card collection, stacks joined and split.
#include <gtest/gtest.h>

#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/creatures/EquipFixture.h"

namespace {

class CreatureItemsTest : public EquipFixture {
protected:
    // Row number of an extra base item that stacks to 20, a limit the merge test can cross with
    // small counts.
    static constexpr std::int32_t kAmmoPack = 15;

    void AddRules(DataTools::RuleTableSet& set) override
    {
        // The base fixture fills the table first; this row is then added next to the ring,
        // grenade, sword and satchel rows that the tests also use.
        EquipFixture::AddRules(set);
        // Worn on the belt and stacking to 20.
        DataTools::SetCells(set.tables["baseitems"].table, kAmmoPack,
                            {{"label", "ammo"}, {"EquipableSlots", "0x400"}, {"Stacking", "20"}, {"ItemType", "6"}});
    }

    // A creature at x on the yard's axis that holds a known amount. The gift test makes several,
    // so both sides of each transfer can be checked.
    CQVSCreature& Stranger(float x, std::int32_t gold)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.SetGoldHeld(gold);
        return creature;
    }

    CQVSPartyState& Party() { return Core().GetPartyState(); }
};

TEST_F(CreatureItemsTest, CreditsGoToTheCreatureTheyAreGivenTo)
{
    WriteTemplate("g_i_credits001", {0, {DataTools::GffField::Int32("BaseItem", kCredits)}});
    CQVSCreature& giver = Stranger(2.0f, 300);
    CQVSCreature& taker = Stranger(3.0f, 40);
    // The return value tells whether anything changed hands: 0 for an amount of zero and for an
    // empty purse, 1 otherwise.
    EXPECT_EQ(giver.GiveCredits(taker.GetId(), Vector{}, 0), 0) << "no amount, nothing given";
    EXPECT_EQ(giver.GiveCredits(taker.GetId(), Vector{}, 500), 1);
    EXPECT_EQ(giver.GetGoldHeld(), 0) << "500 asked of 300: all 300 go";
    // The gift is capped by what the giver holds: min(500, 300) = 300, and 40 + 300 = 340.
    EXPECT_EQ(taker.GetGoldHeld(), 340);
    EXPECT_EQ(giver.GiveCredits(taker.GetId(), Vector{}, 10), 0) << "nothing left to give";

    // A negative amount, compared unsigned, is at most what is held.
    CQVSCreature& rich = Stranger(4.0f, 25);
    // As an unsigned 32-bit number -5 is 4294967291, far above 25, so the cap applies and the
    // whole 25 moves: 340 + 25 = 365.
    EXPECT_EQ(rich.GiveCredits(taker.GetId(), Vector{}, -5), 1);
    EXPECT_EQ(rich.GetGoldHeld(), 0);
    EXPECT_EQ(taker.GetGoldHeld(), 365);
}

TEST_F(CreatureItemsTest, CardsCountInOneEntryOfTheCollection)
{
    CQVSItem* const card = NewItem(kCard, 3);
    card->modelVariation = 7;
    const std::int32_t before = Party().GetCardCount(0);
    // The whole stack is counted, not one card for each item: three cards in one stack raise the
    // entry by 3.
    Hero().AddCardsToCollection(*card);
    EXPECT_EQ(Party().GetCardCount(0), before + 3) << "variation 7 counts in entry (7 + 11) mod 18";
    // Removal also goes by the stack size, so the same item set to 1 takes a single card away.
    card->stackSize = 1;
    Hero().RemoveCardsFromCollection(*card);
    EXPECT_EQ(Party().GetCardCount(0), before + 2) << "and leaves the same entry";
    // More cards than the entry can hold at this point, so the count has to stop at zero instead
    // of going negative.
    card->stackSize = 50;
    Hero().RemoveCardsFromCollection(*card);
    EXPECT_EQ(Party().GetCardCount(0), 0) << "never below none";

    // The entry formula alone would give these values a place: 0 lands in entry 11, 19 in 12 and
    // 255 in 14. Every entry is therefore compared, not just one.
    for (const std::uint8_t variation : {0, 19, 255}) {
        card->modelVariation = variation;
        std::array<std::int32_t, CQVSPartyState::kCardKindCount> counts{};
        for (std::int32_t kind = 0; kind < CQVSPartyState::kCardKindCount; ++kind) {
            counts[static_cast<std::size_t>(kind)] = Party().GetCardCount(kind);
        }
        Hero().AddCardsToCollection(*card);
        Hero().RemoveCardsFromCollection(*card);
        for (std::int32_t kind = 0; kind < CQVSPartyState::kCardKindCount; ++kind) {
            EXPECT_EQ(Party().GetCardCount(kind), counts[static_cast<std::size_t>(kind)])
                << "variation " << int(variation) << " is no card";
        }
    }
}

// Merging tops up the first stack from the second, up to the row's limit of 20. What else happens
// depends on whether the first item is worn and whether anything is left over.
TEST_F(CreatureItemsTest, AStackDroppedOnAnotherFillsItAndTakesItsSlot)
{
    CQVSItem* const full = Carried(kAmmoPack, 15);
    CQVSItem* const dropped = Carried(kAmmoPack, 7);
    Hero().MergeItemIntoStack(full, dropped);
    // 15 + 7 = 22, two over the limit: five move across and two stay behind in the dropped stack.
    EXPECT_EQ(full->stackSize, 20);
    EXPECT_EQ(dropped->stackSize, 2);
    EXPECT_TRUE(Hero().GetActionQueue().empty()) << "a stack carried loose keeps its place";

    // The full stack worn: the rest is equipped into its slot.
    CQVSItem* const worn = Worn(kAmmoPack, 0x400);
    // Already full, so no ammo can move and the dropped stack keeps its 2. Only the equip action
    // is left to do.
    worn->stackSize = 20;
    Hero().MergeItemIntoStack(worn, dropped);
    ASSERT_EQ(Hero().GetActionQueue().size(), 1u);
    const CQVSQueuedAction& equip = Hero().GetActionQueue().front();
    ObjectId item = kInvalidObjectId;
    std::int32_t slot = 0;
    EXPECT_EQ(equip.type, kActionEquipItem);
    // Parameter 0 of the equip action is the item and parameter 1 the slot; both reads must
    // succeed before the values mean anything.
    EXPECT_TRUE(equip.GetObjectId(0, item) && equip.GetInt(1, slot));
    EXPECT_EQ(item, dropped->GetId());
    EXPECT_EQ(slot, 0x400);

    // Items that do not stack stay apart.
    CQVSItem* const ring = Worn(kRing, 0x4000);
    CQVSItem* const other = Carried(kRing);
    Hero().MergeItemIntoStack(ring, other);
    // The one action is still the ammo's from above: a ring dropped on a worn ring queues nothing.
    EXPECT_EQ(Hero().GetActionQueue().size(), 1u);
    EXPECT_EQ(ring->stackSize, 1);

    // A stack that fits wholly goes into the other.
    CQVSItem* const small = Carried(kGrenade, 2);
    CQVSItem* const more = NewItem(kGrenade, 3);
    // The id is taken before the merge because the item is gone afterwards and its pointer must
    // not be used.
    const ObjectId moreId = more->GetId();
    Hero().MergeItemIntoStack(small, more);
    EXPECT_EQ(small->stackSize, 5);
    EXPECT_EQ(m_server->FindItem(moreId), nullptr);
}

TEST_F(CreatureItemsTest, ASplitStackStaysWhereTheStackIsCarried)
{
    CQVSItem* const grenades = Carried(kGrenade, 6);
    CQVItemRepository& carried = Hero().GetItemRepository(1);
    const std::int32_t items = carried.GetCount();
    // Zero and the full six are the two ends that leave the stack alone; the next split takes 2 of
    // 6 and adds one entry to the repository.
    Hero().SplitItemStack(grenades, 0);
    Hero().SplitItemStack(grenades, 6);
    EXPECT_EQ(carried.GetCount(), items) << "none or all is no split";
    Hero().SplitItemStack(grenades, 2);
    EXPECT_EQ(grenades->stackSize, 4);
    ASSERT_EQ(carried.GetCount(), items + 1);

    // From a satchel the hero carries, into the satchel.
    CQVSItem* const satchel = Carried(kSatchel);
    CQVSItem* packed = NewItem(kGrenade, 5);
    ASSERT_EQ(satchel->TakeItemIntoContainer(packed, kInvalidObjectId, 0), 1);
    // One of five comes off: 4 stay in the packed stack and the new stack joins it in the satchel,
    // making two entries there.
    Hero().SplitItemStack(packed, 1);
    EXPECT_EQ(satchel->GetContainer()->GetCount(), 2);
    EXPECT_EQ(packed->stackSize, 4);
}

TEST_F(CreatureItemsTest, ItemsAreCountedByTheFilters)
{
    Worn(kSword, CQVInventory::kSlotRightHand);
    CQVSItem* const quest = Carried(kGrenade, 2);
    quest->plot = 1;
    CQVSItem* const kept = Carried(kRing);
    kept->flags &= static_cast<std::uint16_t>(~CQVSItem::kFlagDropable);
    // Stacks count once whatever their size, so the sword, the two grenades and the ring make 3.
    // Each filter below drops a different one: the worn sword, the undroppable ring, then the plot
    // grenades.
    EXPECT_EQ(Hero().CountItems(0, 0, 0), 3);
    EXPECT_EQ(Hero().CountItems(0, 1, 0), 2) << "carried only";
    EXPECT_EQ(Hero().CountItems(1, 0, 0), 2) << "droppable only";
    EXPECT_EQ(Hero().CountItems(0, 0, 1), 2) << "without plot items";
}

} // namespace
