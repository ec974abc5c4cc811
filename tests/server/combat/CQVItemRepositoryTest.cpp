// Item repositories: storing with merges, credits and order, searches,
// new-item marks, and container items opened, closed and filled.
#include "server/combat/CQVItemRepository.h"

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "datatools/ItemBuilder.h"
#include "server/app/CQVSPlayer.h"

namespace {

class ItemRepositoryTest : public ItemFixture {
protected:
    // The name gives the party repository something to sort by; items of one base item differ in
    // nothing else here.
    CQVSItem* Named(std::int32_t baseItem, const char* name)
    {
        CQVSItem* const item = NewItem(baseItem);
        item->name.SetString(0, CExoText(name), 0);
        return item;
    }

    // Keeps the given order, so a comparison with GetIds checks the order as well as the contents.
    // Each item is read through its pointer and must still exist.
    static std::vector<ObjectId> Ids(std::initializer_list<const CQVSItem*> items)
    {
        std::vector<ObjectId> ids;
        for (const CQVSItem* item : items) {
            ids.push_back(item->GetId());
        }
        return ids;
    }
};

TEST_F(ItemRepositoryTest, StoringMergesEqualStacksUpToTheLimit)
{
    // A repository of the test's own, apart from the hero's inventory, so its counts start at
    // zero.
    CQVItemRepository repository(Hero().GetId(), 0);
    CQVSItem* held = NewItem(kGrenade, 8);
    repository.StoreItem(held, 1, 0, 0);
    CQVSItem* incoming = NewItem(kGrenade, 7);
    // StoreItem takes the pointer by reference and may change it, so the test keeps a copy to see
    // whether it did.
    CQVSItem* const original = incoming;
    EXPECT_EQ(repository.StoreItem(incoming, 1, 0, 0), 1);
    EXPECT_EQ(incoming, original) << "stored as a new entry";
    // A stack holds 10 grenades: 8 + 7 fills the held stack with 2 and leaves 5 in the incoming
    // one, which becomes an entry of its own.
    EXPECT_EQ(held->stackSize, 10);
    EXPECT_EQ(incoming->stackSize, 5);
    EXPECT_EQ(repository.GetIds(), Ids({incoming, held})) << "the latest first";

    // One that fits completely is absorbed, and the caller gets the stack.
    CQVSItem* small = NewItem(kGrenade, 5);
    // The id is read before the call, since the item is deleted once its 5 grenades have filled
    // the other stack from 5 to 10.
    const ObjectId smallId = small->GetId();
    // Drops the messages sent so far, so that the count below covers this one store.
    m_client.Take(CQVSMessage::kMajorGameObject);
    repository.StoreItem(small, 1, 0, 1);
    EXPECT_EQ(small, incoming);
    EXPECT_EQ(incoming->stackSize, 10);
    EXPECT_EQ(m_server->FindItem(smallId), nullptr);
    EXPECT_EQ(repository.GetCount(), 2);
    EXPECT_EQ(repository.GetNewCount(), 1);
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorGameObject).size(), 1u) << "the player's client drops it";

    // ClearNewMarks takes out of the list each id it found and leaves those it does not hold, here
    // the made-up second one.
    std::vector<ObjectId> seen = {incoming->GetId(), 0x00ABCDEF};
    repository.ClearNewMarks(seen);
    EXPECT_EQ(repository.GetNewCount(), 0);
    EXPECT_EQ(seen, std::vector<ObjectId>{0x00ABCDEF});
    repository.DeleteHeldItems();
}

TEST_F(ItemRepositoryTest, CreditsBecomeTheCreaturesCredits)
{
    CQVSItem* credits = NewItem(kCredits, 250);
    Hero().GetItemRepository().StoreItem(credits, 1, 0, 0);
    // The credits item is used up: the caller's pointer becomes null, so it must not be used after
    // the store, and the repository gains no entry.
    EXPECT_EQ(credits, nullptr);
    EXPECT_EQ(Hero().GetItemRepository().GetCount(), 0);
    EXPECT_EQ(Hero().GetGoldHeld(), 250);
    EXPECT_EQ(Core().GetPartyState().GetGold(), 250u) << "the player's credits are the party's";
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{CQVSCreature::kFeedbackGoldGained});

    // Also through a bag the creature carries; cards join the collection.
    CQVSItem* bag = NewItem(kSatchel);
    Hero().ReceiveItem(bag, kInvalidObjectId, kInvalidObjectId, 1);
    CQVSItem* card = NewItem(kCard, 3);
    card->modelVariation = 6;
    bag->GetContainer()->StoreItem(card, 1, 0, 0);
    EXPECT_EQ(card, nullptr);
    EXPECT_EQ(Core().GetPartyState().GetCardCount(17), 3) << "variation 6 counts in entry (6 + 11) mod 18";
}

TEST_F(ItemRepositoryTest, TheFirstCardBringsTheSideDeckOnce)
{
    CQVItemRepository& party = Hero().GetItemRepository(1);
    ASSERT_TRUE(party.IsParty());
    // The count is taken before the first store, so the final check does not depend on how many
    // cards the party starts with.
    const std::int32_t cards = Core().GetPartyState().GetCardCount(17);
    CQVSItem* card = NewItem(kCard, 2);
    card->modelVariation = 6;
    party.StoreItem(card, 1, 0, 0);
    // The two cards are counted even though no side deck can be made.
    EXPECT_EQ(party.GetCount(), 0) << "no template, no deck";

    WriteTemplate("g_i_vossidebd001",
                  DataTools::ItemTemplateStruct(DataTools::ItemTemplate{.baseItem = 43, .tag = "side_deck"}));
    // The first pass finds the template and brings the deck; the second must not bring another, so
    // the count stays at 1. Each pass needs a new card, as storing uses the item up.
    for (int more = 0; more < 2; ++more) {
        card = NewItem(kCard, 1);
        card->modelVariation = 6;
        party.StoreItem(card, 1, 0, 0);
    }
    ASSERT_EQ(party.GetCount(), 1);
    EXPECT_EQ(party.GetItemAt(0)->baseItem, 43);
    EXPECT_EQ(party.GetItemAt(0)->possessor, Hero().GetId());
    // The first store added 2 cards and the loop 1 + 1.
    EXPECT_EQ(Core().GetPartyState().GetCardCount(17), cards + 4);
}

TEST_F(ItemRepositoryTest, ThePartyRepositoryKeepsItsOrder)
{
    Hero();
    // The merge argument also selects the sort key of the party repository, so the same four items
    // are stored once with each value.
    for (const std::int32_t merge : {1, 0}) {
        CQVItemRepository party(Hero().GetId(), 1);
        CQVSItem* pack = Named(kMedpack, "Bandage");
        CQVSItem* grenade = Named(kGrenade, "Flash");
        CQVSItem* stim = Named(kMedpack, "Adrenal");
        CQVSItem* vest = Named(kVest, "Vest");
        for (CQVSItem* item : {pack, grenade, stim, vest}) {
            // StoreItem may change the pointer it is given; the copy keeps item pointing at the
            // original for the possessor check.
            CQVSItem* stored = item;
            party.StoreItem(stored, merge, 0, 0);
            EXPECT_EQ(item->possessor, Hero().GetId());
        }
        if (merge == 1) {
            EXPECT_EQ(party.GetIds(), Ids({vest, stim, pack, grenade})) << "base item, then name";
        } else {
            // Adrenal, Bandage, Flash, Vest: the grenade now stands between the medpacks and the
            // vest.
            EXPECT_EQ(party.GetIds(), Ids({stim, pack, grenade, vest})) << "name alone";
        }
        // The party repository sorts its entries, so an insert at a chosen position is refused and
        // the count stays at 4.
        party.InsertItemAt(NewItem(kMedpack), 0);
        EXPECT_EQ(party.GetCount(), 4);
        party.DeleteHeldItems();
    }
}

TEST_F(ItemRepositoryTest, SearchesLookIntoHeldContainers)
{
    CQVItemRepository repository(Hero().GetId(), 0);
    CQVSItem* first = NewItem(kGrenade);
    CQVSItem* bag = NewItem(kSatchel);
    CQVSItem* inner = NewItem(kGrenade);
    inner->tag = "it_inner";
    CQVSItem* second = NewItem(kGrenade);
    for (CQVSItem* grenade : {first, inner, second}) {
        grenade->weight = 3;
    }
    bag->GetContainer()->StoreItem(inner, 0, 0, 0);
    // The latest entry comes first, so storing in this order leaves first, bag, second.
    for (CQVSItem* item : {second, bag, first}) {
        CQVSItem* stored = item;
        repository.StoreItem(stored, 0, 0, 0);
    }
    // The search by base item stays on the top level: it counts first as 0 and second as 1 and
    // skips inner in the bag, so there is no 2. The search by tag does go into the bag, and it
    // heeds case.
    EXPECT_EQ(repository.FindNthItemOfItemType(25, 1), second->GetId());
    EXPECT_EQ(repository.FindNthItemOfItemType(25, 0), first->GetId());
    EXPECT_EQ(repository.FindNthItemOfItemType(25, 2), kInvalidObjectId);
    EXPECT_EQ(repository.FindItemIdByTag("it_inner"), inner->GetId());
    EXPECT_EQ(repository.FindItemIdByTag("IT_INNER"), kInvalidObjectId);
    // The second argument tells whether held containers are searched too.
    EXPECT_EQ(repository.ContainsItem(inner, 0), 0);
    EXPECT_EQ(repository.ContainsItem(inner, 1), 1);
    EXPECT_EQ(repository.GetItemAt(7), nullptr);
    EXPECT_EQ(repository.GetItemIdAt(-1), kInvalidObjectId);
    // Three grenades of 3 and the bag's own 10 make 19; inner is counted through the bag.
    EXPECT_EQ(repository.GetTotalWeight(), 3u * 3u + 10u);
    // A new owner is passed on to the items already held, so their possessor stays in step with
    // the repository.
    repository.SetOwner(bag->GetId());
    EXPECT_EQ(first->possessor, bag->GetId());
    repository.DeleteHeldItems();
}

TEST_F(ItemRepositoryTest, OpeningAndClosingAContainer)
{
    CQVSItem* const bag = NewItem(kSatchel);
    bag->CloseContainer(Hero().GetId(), 1);
    EXPECT_TRUE(ScriptEvents().empty()) << "not open: nothing";

    CQVSItem* stack = NewItem(kGrenade, 2);
    bag->GetContainer()->StoreItem(stack, 1, 0, 0);
    // With the bag as possessor here, the check at the end shows that closing hands the stack to
    // the hero.
    stack->possessor = bag->GetId();
    bag->OpenContainer(Hero().GetId());
    // The second call finds the bag open and does nothing: one event and one container message for
    // both calls.
    bag->OpenContainer(Hero().GetId());
    const std::vector<PostedEvent> opened = {{Hero().GetId(), bag->GetId(), CQVSItem::kScriptEventOpened}};
    EXPECT_EQ(ScriptEvents(), opened);
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorContainer).size(), 1u);
    ClearEvents();

    // A held id that names nothing is dropped; the rest moves to the closer.
    CQVSItem* gone = NewItem(kMedpack);
    bag->GetContainer()->StoreItem(gone, 0, 0, 0);
    // The container keeps ids, not pointers, so deleting the item leaves an id behind that no
    // longer resolves.
    delete gone;
    // CloseForViewers is given no creature; the player's open inventory id is what ties the hero
    // to this bag.
    Player().openInventoryId = bag->GetId();
    bag->CloseForViewers();
    EXPECT_FALSE(bag->HasFlag(CQVSItem::kFlagOpen));
    EXPECT_EQ(bag->GetContainer()->GetCount(), 0);
    EXPECT_EQ(Hero().GetItemRepository(1).GetIds(), Ids({stack})) << "into the party's inventory";
    EXPECT_EQ(stack->possessor, Hero().GetId());
    const std::vector<PostedEvent> closed = {{Hero().GetId(), bag->GetId(), CQVSItem::kScriptEventClosed}};
    EXPECT_EQ(ScriptEvents(), closed);
}

TEST_F(ItemRepositoryTest, MovingIntoAContainerTheCreatureCarries)
{
    CQVSItem* bag = NewItem(kSatchel);
    CQVSItem* pack = NewItem(kMedpack);
    Hero().ReceiveItem(bag, kInvalidObjectId, kInvalidObjectId, 1);
    Hero().ReceiveItem(pack, kInvalidObjectId, kInvalidObjectId, 1);
    // Receiving the two items posted events of its own; they are cleared so that only those of the
    // move are compared.
    ClearEvents();
    // The second argument names the holder the item is taken from. With another id the move is
    // refused and the pack stays where it is, which the next call relies on.
    EXPECT_EQ(bag->TakeItemIntoContainer(pack, Player().GetControlledObject() + 1, 0), 0) << "not held there";
    EXPECT_EQ(bag->TakeItemIntoContainer(pack, Hero().GetId(), 0), 1);
    EXPECT_EQ(pack->possessor, bag->GetId());
    EXPECT_EQ(Hero().GetItemRepository(1).GetIds(), Ids({bag}));
    const std::vector<PostedEvent> acquired = {
        {pack->GetId(), ModuleId(), CQVSItem::kScriptEventAcquired, pack->GetId(), Hero().GetId()}};
    EXPECT_EQ(ScriptEvents(), acquired) << "acquired again, never lost";

    // From the ground.
    CQVSItem* loose = NewItem(kGrenade);
    loose->PlaceInArea(m_area.get(), 0, Vector{1.0f, 1.0f, 0.0f});
    // An item on the ground has no holder, so the invalid id is passed. The move also takes it out
    // of the area; otherwise it would lie there and be in the bag at once.
    EXPECT_EQ(bag->TakeItemIntoContainer(loose, kInvalidObjectId, 0), 1);
    EXPECT_EQ(loose->GetAreaId(), kInvalidObjectId);
    EXPECT_EQ(bag->GetContainer()->GetCount(), 2);
    EXPECT_EQ(bag->TakeItemIntoContainer(bag, Hero().GetId(), 0), 0) << "not into itself";
}

TEST_F(ItemRepositoryTest, ABagNeverGoesIntoABagInsideIt)
{
    CQVSItem* outer = NewItem(kSatchel);
    CQVSItem* middle = NewItem(kSatchel);
    CQVSItem* inner = NewItem(kSatchel);
    Hero().ReceiveItem(outer, kInvalidObjectId, kInvalidObjectId, 1);
    Hero().ReceiveItem(middle, kInvalidObjectId, kInvalidObjectId, 1);
    Hero().ReceiveItem(inner, kInvalidObjectId, kInvalidObjectId, 1);
    // Builds outer > middle > inner. The second move goes into a bag that is itself already inside
    // another.
    ASSERT_EQ(outer->TakeItemIntoContainer(middle, Hero().GetId(), 0), 1);
    ASSERT_EQ(middle->TakeItemIntoContainer(inner, Hero().GetId(), 0), 1);
    // Into what it holds, directly or deeper down: refused, nothing moves.
    EXPECT_EQ(middle->TakeItemIntoContainer(outer, Hero().GetId(), 0), 0);
    // Here outer is two levels up, so a check of the direct holder alone would let it through. The
    // bags would then hold each other in a ring, and a walk through the contents, as for the
    // weight, would find no end.
    EXPECT_EQ(inner->TakeItemIntoContainer(outer, Hero().GetId(), 0), 0);
    EXPECT_EQ(outer->possessor, Hero().GetId());
    EXPECT_EQ(Hero().GetItemRepository(1).GetIds(), Ids({outer}));
    EXPECT_EQ(outer->GetTotalWeight(), 30u) << "three bags of 1 lb, counted once each";
}

} // namespace

namespace {

TEST_F(ItemRepositoryTest, AContainerItemClosesByTheClientsMessageOnlyForTheCreatureCarryingIt)
{
    CQVSItem* const bag = NewItem(kSatchel);
    bag->OpenContainer(Hero().GetId());
    m_client.Take(CQVSMessage::kMajorContainer);
    // Builds the client's close record: the object id with its top bit set, lowest byte first,
    // then four zero bytes to fill the eight of an id, then a 4-byte zero field. An id of 0x123 is
    // sent as 23 01 00 80 00 00 00 00.
    const auto close = [this, bag] {
        std::vector<std::uint8_t> record{'p', 25, 2};
        const ObjectId clientId = bag->GetId() | 0x80000000u;
        for (int byte = 0; byte < 8; ++byte)
            record.push_back(byte < 4 ? static_cast<std::uint8_t>(clientId >> (8 * byte)) : 0);
        record.insert(record.end(), {0, 0, 0, 0});
        return Core().GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                              static_cast<std::uint32_t>(record.size()));
    };
    // The message counts as handled even when the bag is not closed, so only the open flag shows
    // the outcome.
    EXPECT_TRUE(close());
    EXPECT_TRUE(bag->HasFlag(CQVSItem::kFlagOpen)) << "a bag lying elsewhere stays open";
    CQVSItem* held = bag;
    // Puts the bag into the party's inventory, which counts as carried by the hero; the same
    // record now closes it.
    Hero().GetItemRepository(1).StoreItem(held, 0, 0, 0);
    EXPECT_TRUE(close());
    EXPECT_FALSE(bag->HasFlag(CQVSItem::kFlagOpen));
}

} // namespace
