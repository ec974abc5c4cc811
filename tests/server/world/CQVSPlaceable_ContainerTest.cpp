// Placeables as containers: opening and closing, taking items in, looting
// creatures and placeables, and body bags.
#include <gtest/gtest.h>

#include "server/app/CQVSPlayer.h"
#include "server/combat/ItemFixture.h"
#include "server/world/CQVInventory.h"

namespace {

// Lets a test switch a pending conversation on and off, which decides whether a container may
// open.
class ConversationLink : public ItemClientLink {
public:
    bool IsConversationPending() const override { return pending; }
    bool pending = false;
};

// Puts its own client link in place of the item fixture's and supplies the crates, creatures and
// items the tests move about.
class ContainerTest : public ItemFixture {
protected:
    void SetUp() override
    {
        // The base goes first, so that this link is the one in force when a test starts.
        ItemFixture::SetUp();
        SetServerClientLink(&m_link);
    }

    void TearDown() override
    {
        // The item link goes back before the base is torn down. m_link is a member of this fixture
        // and dies with it, so the server must not keep pointing to it.
        SetServerClientLink(&m_itemLink);
        ItemFixture::TearDown();
    }

    CQVSPlaceable& Crate(std::int32_t dieWhenEmpty = 0)
    {
        CQVSPlaceable& crate = Make<CQVSPlaceable>(2.0f);
        // Without this flag a placeable neither opens nor takes items in.
        crate.hasInventory = 1;
        crate.dieWhenEmpty = dieWhenEmpty;
        return crate;
    }

    // A creature that is no one's, wearing and carrying items.
    CQVSCreature& Bandit()
    {
        CQVSCreature& bandit = Make<CQVSCreature>(3.0f);
        return bandit;
    }

    // Sets the possessor by hand and puts the item straight into the slot, without going through
    // an equip action. The droppable flag decides whether looting may take it.
    CQVSItem* WornBy(CQVSCreature& creature, std::int32_t baseItem, std::uint32_t slot, bool droppable)
    {
        CQVSItem* item = NewItem(baseItem);
        item->possessor = creature.GetId();
        item->SetFlag(CQVSItem::kFlagDropable, droppable);
        creature.GetInventory().SetEquippedItem(slot, *item);
        return item;
    }

    CQVSItem* CarriedBy(CQVSCreature& creature, std::int32_t baseItem, bool droppable)
    {
        CQVSItem* item = NewItem(baseItem);
        item->SetFlag(CQVSItem::kFlagDropable, droppable);
        creature.ReceiveItem(item, kInvalidObjectId, kInvalidObjectId, 0);
        return item;
    }

    // Looting turns a creature's gold into an item made from this template, so a test that expects
    // credits has to call this first.
    void WriteCreditsTemplate()
    {
        DataTools::GffStruct root;
        root.fields = {DataTools::GffField::Int32("BaseItem", kCredits), DataTools::GffField::Text("Tag", "credits")};
        WriteTemplate("g_i_credits001", root);
    }

    ConversationLink m_link;
};

TEST_F(ContainerTest, OpeningTellsThePlayerAndTheScripts)
{
    CQVSPlaceable& bare = Make<CQVSPlaceable>(1.0f);
    bare.OpenInventory(Hero().GetId(), 1);
    EXPECT_EQ(bare.open, 0);
    EXPECT_TRUE(ScriptEvents().empty());

    CQVSPlaceable& crate = Crate();
    // The refusal leaves both the open flag and the animation alone, so the same call works once
    // the conversation is over.
    m_link.pending = true;
    crate.OpenInventory(Hero().GetId(), 1);
    EXPECT_EQ(crate.open, 0) << "a conversation is pending";
    EXPECT_EQ(crate.GetAnimation(), CQVSPlaceable::kAnimationClosed);
    m_link.pending = false;

    crate.OpenInventory(Hero().GetId(), 1);
    EXPECT_EQ(crate.open, 1);
    EXPECT_EQ(crate.GetAnimation(), CQVSPlaceable::kAnimationOpen);
    EXPECT_EQ(Player().openInventoryId, crate.GetId());
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorContainer).size(), 1u);
    // The event names the creature that opened the crate first, then the crate.
    const std::vector<PostedEvent> opened = {{Hero().GetId(), crate.GetId(), 22}};
    EXPECT_EQ(ScriptEvents(), opened);
    crate.OpenInventory(Hero().GetId(), 1);
    EXPECT_EQ(ScriptEvents().size(), 1u) << "already open";
}

TEST_F(ContainerTest, AnEmptyContainerThatDiesWhenEmptyGoesOnceClosed)
{
    CQVSPlaceable& crate = Crate(1);
    crate.OpenInventory(Hero().GetId(), 0);
    // Removes what the opening posted, so that the list below holds only the events of the close.
    ClearEvents();
    crate.CloseInventory(Hero().GetId(), 0);
    EXPECT_EQ(crate.open, 0);
    // The destroy event is still waiting to run; until then the crate can no longer be used.
    EXPECT_EQ(crate.useable, 0);
    EXPECT_EQ(EventKindsFor(crate.GetId()), (std::vector<std::uint32_t>{kEventSignalEvent, kEventDestroyObject}));
    // A second close must add nothing, or the crate would get a second destroy event.
    crate.CloseInventory(Hero().GetId(), 0);
    EXPECT_EQ(EventKindsFor(crate.GetId()).size(), 2u) << "closed already";
}

TEST_F(ContainerTest, GiveAllHandsEverythingToThePlayersCreature)
{
    CQVSPlaceable& crate = Crate(1);
    CQVSItem* pack = NewItem(kMedpack);
    CQVSItem* vest = NewItem(kVest);
    ASSERT_EQ(crate.TakeItemIntoInventory(pack, kInvalidObjectId, 0), 1);
    ASSERT_EQ(crate.TakeItemIntoInventory(vest, kInvalidObjectId, 0), 1);
    EXPECT_EQ(crate.CountItems(0), 2);
    // Opening records the crate as the player's open inventory. Closing for all then moves the
    // contents to that player's creature and clears the record.
    crate.OpenInventory(Hero().GetId(), 0);
    crate.CloseForAllPlayers();
    EXPECT_EQ(crate.GetItemRepository().GetCount(), 0);
    EXPECT_EQ(pack->possessor, Hero().GetId());
    EXPECT_EQ(vest->possessor, Hero().GetId());
    EXPECT_EQ(Hero().GetItemRepository(1).GetCount(), 2);
    EXPECT_EQ(Player().openInventoryId, kInvalidObjectId);
}

TEST_F(ContainerTest, TakingInChecksWhereTheItemIsAndWhetherItCanGoIn)
{
    CQVSPlaceable& bare = Make<CQVSPlaceable>(1.0f);
    CQVSItem* pack = NewItem(kMedpack);
    Hero().ReceiveItem(pack, kInvalidObjectId, kInvalidObjectId, 0);
    // The second argument is where the caller believes the item to be, with kInvalidObjectId for
    // nowhere. The item moves only if that is true and the target has an inventory; a refusal
    // leaves it with its holder.
    EXPECT_EQ(bare.TakeItemIntoInventory(pack, Hero().GetId(), 0), 0) << "no inventory";
    EXPECT_EQ(Hero().GetItemRepository(1).ContainsItem(pack, 0), 1) << "still the hero's";
    EXPECT_EQ(pack->possessor, Hero().GetId());
    CQVSPlaceable& crate = Crate();
    EXPECT_EQ(crate.TakeItemIntoInventory(pack, kInvalidObjectId, 0), 0) << "not where the caller thinks";
    EXPECT_EQ(crate.TakeItemIntoInventory(pack, Hero().GetId(), 0), 1);
    EXPECT_EQ(pack->possessor, crate.GetId());
    EXPECT_EQ(Hero().GetItemRepository(1).GetCount(), 0);
    // Detaching clears the possessor but hands the item to no one. The second call returns 0
    // because the crate no longer holds it.
    EXPECT_EQ(crate.DetachItem(pack), 1);
    EXPECT_EQ(pack->possessor, kInvalidObjectId);
    EXPECT_EQ(crate.DetachItem(pack), 0);
}

TEST_F(ContainerTest, LootingTakesDroppableItemsBelowTheHighSlotsAndTheCredits)
{
    WriteCreditsTemplate();
    CQVSCreature& bandit = Bandit();
    // The items differ in the one thing that decides their fate. Head, hand and pack are droppable
    // and go; kept and keepsake are not and stay. The high one is droppable, but its slot 0x4000
    // is out of reach, while 0x400 is not.
    CQVSItem* head = WornBy(bandit, kVest, CQVInventory::kSlotHead, true);
    CQVSItem* hand = WornBy(bandit, kVest, 0x400, true);
    CQVSItem* kept = WornBy(bandit, kVest, CQVInventory::kSlotBody, false);
    CQVSItem* high = WornBy(bandit, kVest, 0x4000, true);
    CQVSItem* pack = CarriedBy(bandit, kMedpack, true);
    CQVSItem* keepsake = CarriedBy(bandit, kGrenade, false);
    bandit.goldHeld = 120;

    CQVSPlaceable& bag = Crate();
    // The result counts the three items taken and leaves out the credits, which is why the bag
    // holds four afterwards. The 120 gold becomes one stack of 120 and the creature is left with
    // none.
    EXPECT_EQ(bag.TakeAllItemsFrom(bandit.GetId(), 1), 3);
    for (const CQVSItem* item : {head, hand, pack}) {
        EXPECT_EQ(item->possessor, bag.GetId());
    }
    for (const CQVSItem* item : {kept, high, keepsake}) {
        EXPECT_EQ(item->possessor, bandit.GetId());
    }
    EXPECT_EQ(bandit.GetInventory().GetEquippedItem(0x4000), high);
    EXPECT_EQ(bandit.GetInventory().HasItemEquipped(head), 0);
    EXPECT_EQ(bandit.goldHeld, 0);
    ASSERT_EQ(bag.GetItemRepository().GetCount(), 4);
    const CQVSItem* credits = bag.GetItemRepository().GetItemAt(0);
    EXPECT_EQ(credits->baseItem, kCredits) << "the latest first";
    EXPECT_EQ(credits->stackSize, 120);
    EXPECT_EQ(bag.CountItems(0), 4);

    // A placeable gives everything, droppable or not.
    CQVSPlaceable& bin = Crate();
    // The credits are an ordinary item by now, so this time they are counted.
    EXPECT_EQ(bin.TakeAllItemsFrom(bag.GetId(), 1), 4);
    EXPECT_EQ(bag.CountItems(0), 0);
    EXPECT_EQ(bin.TakeAllItemsFrom(Make<CQVSPlaceable>(0.0f).GetId(), 0), 0) << "no inventory to loot";
}

TEST_F(ContainerTest, WithoutTheCreditsTemplateTheCreditsStay)
{
    CQVSCreature& bandit = Bandit();
    bandit.goldHeld = 75;
    CQVSPlaceable& bag = Crate();
    // The gold is taken off the creature only if the credits item can be made; otherwise the 75
    // would be lost.
    EXPECT_EQ(bag.TakeAllItemsFrom(bandit.GetId(), 1), 0);
    EXPECT_EQ(bandit.goldHeld, 75);
    EXPECT_EQ(bag.GetItemRepository().GetCount(), 0);
}

TEST_F(ContainerTest, BodyBags)
{
    CQVSPlaceable& bag = Make<CQVSPlaceable>(1.0f);
    // The argument becomes the appearance and also affects the hardness: 217 gives 1, while 12
    // gives 5 further down.
    EXPECT_EQ(bag.InitAsBodyBag(217), 1);
    EXPECT_EQ(bag.hardness, 1);
    EXPECT_EQ(bag.tag, CExoText("body bag"));
    EXPECT_EQ(bag.hasInventory, 1);
    EXPECT_EQ(bag.maxHitPoints, 15);
    EXPECT_EQ(bag.appearance, 217);
    // The bag can be found under its new tag at once. This is asked before the second bag exists,
    // since that one goes through the same set-up.
    EXPECT_EQ(m_server->GetModule()->GetObjectByTag(CExoText("body bag"), 0), bag.GetId());
    CQVSPlaceable& other = Make<CQVSPlaceable>(1.0f);
    other.InitAsBodyBag(12);
    EXPECT_EQ(other.hardness, 5);
    EXPECT_EQ(other.GetBodyBagAppearance(), 3) << "no bodybag row";
}

} // namespace

namespace {

// The client's 25/2 for the crate: its id as the client names it, then the
// take-all value.
std::vector<std::uint8_t> CloseRecord(ObjectId crate, std::uint8_t takeAll, bool whole = true)
{
    // Three header bytes, eight for the id and four for the take-all value make 15, or 11 when
    // whole is false. The id goes low byte first with its upper four bytes zero: 0x201 becomes
    // 0x80000201 and is sent as 01 02 00 80 00 00 00 00.
    std::vector<std::uint8_t> record{'p', 25, 2};
    // The client's name for an object is the server's id with the top bit set.
    const ObjectId clientId = crate | 0x80000000u;
    for (int byte = 0; byte < 8; ++byte)
        record.push_back(byte < 4 ? static_cast<std::uint8_t>(clientId >> (8 * byte)) : 0);
    if (whole)
        record.insert(record.end(), {takeAll, 0, 0, 0});
    return record;
}

TEST_F(ContainerTest, ThePanelsCloseMessageTakesEverythingOrLeavesItAndAShortOneIsRefused)
{
    CQVSPlaceable& crate = Crate();
    CQVSItem* pack = NewItem(kMedpack);
    ASSERT_EQ(crate.TakeItemIntoInventory(pack, kInvalidObjectId, 0), 1);
    crate.OpenInventory(Hero().GetId(), 0);
    // The open message's has-items value is 32 bits.
    const auto opened = m_client.Take(CQVSMessage::kMajorContainer);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].minor, CQVSMessage::kContainerOpen);
    // Eight bytes of id and then four for the has-items value, which therefore starts at byte 8.
    ASSERT_EQ(opened[0].body.size(), 12u);
    EXPECT_EQ(opened[0].body[8], 1);

    CQVSMessage& messages = *Core().GetMessageObject();
    const auto dispatch = [&](std::vector<std::uint8_t> record) {
        return messages.HandleClientMessage(0, record.data(), static_cast<std::uint32_t>(record.size()));
    };
    // The length has to match exactly: 11 bytes are refused here and 16 below. A refused record
    // changes nothing, so the crate is still open after both.
    EXPECT_FALSE(dispatch(CloseRecord(crate.GetId(), 1, false))) << "no take-all value";
    EXPECT_EQ(crate.open, 1);
    std::vector<std::uint8_t> longer = CloseRecord(crate.GetId(), 1);
    longer.push_back(0);
    EXPECT_FALSE(dispatch(longer));
    EXPECT_EQ(crate.open, 1);

    EXPECT_TRUE(dispatch(CloseRecord(crate.GetId(), 0)));
    EXPECT_EQ(crate.open, 0);
    EXPECT_EQ(crate.GetItemRepository().GetCount(), 1) << "closed without taking";

    // The last record closed the crate, so it has to be opened again before another close can act
    // on it.
    crate.OpenInventory(Hero().GetId(), 0);
    EXPECT_TRUE(dispatch(CloseRecord(crate.GetId(), 1)));
    EXPECT_EQ(crate.open, 0);
    EXPECT_EQ(crate.GetItemRepository().GetCount(), 0);
    EXPECT_EQ(Hero().GetItemRepository(1).GetCount(), 1);
    // A crate the player has not open is left alone.
    CQVSPlaceable& other = Crate();
    // The record is well formed and so is accepted, although the player has no such crate open.
    EXPECT_TRUE(dispatch(CloseRecord(other.GetId(), 1)));
    EXPECT_EQ(other.open, 0);
}

} // namespace
