// The player's inventory records of an update pass: the equipment slots
// that changed and the item lists merged with what the player was last
// sent, while the inventory screen is open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/app/CQVSLastUpdate.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVServerInfo.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVInventory.h"
#include "WrittenBody.h"
#include "support/MessageBytes.h"

using namespace Zel::Test;

namespace {

// Each test changes the controlled creature's items, then compares the exact bytes a pass writes
// with a string built from record letters, slots and ids. The item blocks inside that string come
// from the same message writers, so a test pins down which records go and in what order, not what
// the blocks hold. The player's last-update items carry over from call to call. Each expectation
// therefore depends on the passes run before it, and calls can't be reordered or repeated freely.
class PlayerRecordsTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        m_owner = &Make<CQVSCreature>(1.0f);
        Player().SetControlledCreature(m_owner->GetId());
        Player().SetInventoryFlag(1);
    }

    CQVItemRepository& Bag() { return m_owner->GetItemRepository(1); }

    template <typename Write>
    std::string Written(Write write)
    {
        return WrittenBody(Player().GetPlayerId(), write);
    }

    // Reads the item as it is now, so build the expected string after changing a stack, as the
    // equality checks do. The detail is judged for m_owner; a record judged for another creature
    // has to be written out by hand.
    std::string Blocks(const CQVSItem& item)
    {
        return Written([&](CQVSMessage& m) {
            m.WriteItemHead(item);
            m.WriteItemDetail(item, m_owner);
        });
    }

    // The player's records of one update pass.
    std::string Pass()
    {
        // Writing also moves on what the player was last sent: a second call with nothing changed
        // gives an empty string.
        return Written([&](CQVSMessage& m) { m.WritePlayerRecords(Player()); });
    }

    // Runs the list merge alone, past the equipment slots and the inventory flag. The 'R' passed
    // here becomes the second letter of each record, as in "GRA".
    std::string ListChanges()
    {
        return Written([&](CQVSMessage& m) {
            m.WriteItemListChanges(m_owner, Bag(), Player().GetLastUpdateItems(),
                                   CQVSLastUpdateItems::kInventoryList, 'R');
        });
    }

    std::string Added(const CQVSItem& item) { return "GRA" + Id(item.GetId()) + Blocks(item); }
    static std::string Removed(const CQVSItem& item) { return "GRD" + Id(item.GetId()); }

    // The list is dereferenced unchecked, so it has to exist; the tests read it only after
    // ListChanges has run.
    std::vector<ObjectId> StoredList()
    {
        std::vector<ObjectId> ids;
        for (const auto& entry : *Player().GetLastUpdateItems().ListOf(CQVSLastUpdateItems::kInventoryList)) {
            ids.push_back(entry.item);
        }
        return ids;
    }

    // The ids in index order, to be compared one for one with StoredList.
    std::vector<ObjectId> BagIds()
    {
        std::vector<ObjectId> ids;
        for (std::int32_t index = 0; index < Bag().GetCount(); ++index) {
            ids.push_back(Bag().GetItemIdAt(index));
        }
        return ids;
    }

    CQVSCreature* m_owner = nullptr;
};

TEST_F(PlayerRecordsTest, AnEquipmentSlotGoesWhenItsItemOrStackChanges)
{
    CQVSItem* const flare = NewItem(kGrenade);
    m_owner->GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *flare);
    EXPECT_EQ(Pass(), "GIA" + U32(CQVInventory::kSlotRightHand) + Id(flare->GetId()) + Blocks(*flare));
    EXPECT_EQ(Pass(), "") << "nothing changed";

    // The slot still holds the same item id, so only a comparison that includes the stack size can
    // notice this.
    flare->stackSize = 3;
    EXPECT_EQ(Pass(), "GIA" + U32(CQVInventory::kSlotRightHand) + Id(flare->GetId()) + Blocks(*flare))
        << "the stack alone changed";

    // An emptied slot's record ends with the slot number; no item id follows.
    m_owner->GetInventory().RemoveItem(flare);
    EXPECT_EQ(Pass(), "GID" + U32(CQVInventory::kSlotRightHand));

    // While the inventory screen is closed nothing goes; it goes on opening.
    Player().SetInventoryFlag(0);
    m_owner->GetInventory().SetEquippedItem(CQVInventory::kSlotHead, *flare);
    // A closed screen must also leave the stored state alone: were the flare noted as sent here,
    // the pass after opening would be empty.
    EXPECT_EQ(Pass(), "");
    Player().SetInventoryFlag(1);
    EXPECT_EQ(Pass(), "GIA" + U32(CQVInventory::kSlotHead) + Id(flare->GetId()) + Blocks(*flare));
}

TEST_F(PlayerRecordsTest, TheItemListMergeKeepsTheStoredListEqualToTheRepository)
{
    CQVSItem* const a = NewItem(kGrenade);
    CQVSItem* const b = NewItem(kGrenade);
    CQVSItem* const c = NewItem(kMedpack);
    for (CQVSItem* item : {a, b, c}) {
        // Inserting at the current count appends, so the bag reads a, b, c.
        Bag().InsertItemAt(item, Bag().GetCount());
    }
    // The records run from the last item to the first. Read as insertions at the front, c, then b,
    // then a rebuild the bag's order a, b, c.
    EXPECT_EQ(ListChanges(), Added(*c) + Added(*b) + Added(*a));
    EXPECT_EQ(ListChanges(), "");

    // An item inserted first costs one 'A'.
    CQVSItem* const x = NewItem(kGrenade);
    Bag().InsertItemAt(x, 0);
    EXPECT_EQ(ListChanges(), Added(*x));
    EXPECT_EQ(StoredList(), BagIds());

    // One appended to m items: m 'D' and m + 1 'A'.
    CQVSItem* const y = NewItem(kMedpack);
    // With m = 4 the bag becomes x, a, b, c, y. The new last item y doesn't match the stored last
    // item c, so all four stored items are removed from the back, and five are added from y down
    // to x.
    Bag().InsertItemAt(y, Bag().GetCount());
    EXPECT_EQ(ListChanges(), Removed(*c) + Removed(*b) + Removed(*a) + Removed(*x) + Added(*y) + Added(*c) +
                                 Added(*b) + Added(*a) + Added(*x));
    EXPECT_EQ(StoredList(), BagIds());

    // A changed stack goes as 'U'; an item taken out as 'D'.
    b->stackSize = 4;
    // A stack change costs the id, the new stack and the new cost, without the item's blocks; the
    // cost is computed after the change.
    EXPECT_EQ(ListChanges(), "GRU" + Id(b->GetId()) + U32(4) + U32(b->ComputeCost()));
    // Taking one out of the middle leaves the order of the others intact, so a single 'D' is
    // enough.
    Bag().ExtractItem(a);
    EXPECT_EQ(ListChanges(), Removed(*a));
    EXPECT_EQ(StoredList(), BagIds());
    // The bag no longer holds a after the extraction, so its id is entered in the fixture's m_made
    // list.
    m_made.push_back(a->GetId());
}

TEST_F(PlayerRecordsTest, AnOpenContainerSendsItsListInsteadOfTheEquipment)
{
    CQVSItem* const satchel = NewItem(kSatchel);
    CQVSItem* const inside = NewItem(kGrenade);
    satchel->GetContainer()->InsertItemAt(inside, 0);
    CQVSItem* const worn = NewItem(kMedpack);
    // Something is worn on purpose: the expected body has no "GI" record, which shows that the
    // open container takes the place of the equipment.
    m_owner->GetInventory().SetEquippedItem(CQVInventory::kSlotBody, *worn);
    Player().openInventoryId = satchel->GetId();
    EXPECT_EQ(Pass(), "GCA" + Id(inside->GetId()) + Blocks(*inside));
    // Cleared so that the player doesn't keep the satchel open past the checks.
    Player().openInventoryId = kInvalidObjectId;
}

TEST_F(PlayerRecordsTest, TheUpdatePassCarriesThePlayersRecords)
{
    CQVSItem* const flare = NewItem(kGrenade);
    m_owner->GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *flare);
    // Takes out whatever was queued before, so that the count of one below is about this update
    // alone.
    m_client.Take(CQVSMessage::kMajorGameObject);
    ASSERT_TRUE(m_server->GetMessageObject()->SendGameObjUpdate(Player()));
    const auto sent = m_client.Take(CQVSMessage::kMajorGameObject);
    ASSERT_EQ(sent.size(), 1u);
    const std::string body(sent[0].body.begin(), sent[0].body.end());
    // Searched for rather than compared whole, since the body also carries the object records of
    // the pass.
    EXPECT_NE(body.find("GIA" + U32(CQVInventory::kSlotRightHand) + Id(flare->GetId()) + Blocks(*flare)),
              std::string::npos);
}

// A client whose equipment panel is on top showing a party member.
class EquipmentPanelLink : public ItemClientLink {
public:
    std::int32_t GetShownPartyMember() const override { return shownMember; }
    std::int32_t shownMember = -1;
};

TEST_F(PlayerRecordsTest, TheEquipmentPanelsPartyMemberIsShownWhereTheModuleAllowsIt)
{
    EquipmentPanelLink panel;
    SetServerClientLink(&panel);
    CQVSCreature& member = Make<CQVSCreature>(2.0f);
    CQVSPartyState& party = Core().GetPartyState();
    // Slot 3 of the party table gets the creature and then makes it a member; the panel names this
    // slot, not the creature's id.
    ASSERT_EQ(party.MakeNPCAvailable(3, &member), 1);
    ASSERT_EQ(party.AddPartyMember(3, member.GetId()), 1);
    CQVSItem* const vest = NewItem(kVest);
    member.GetInventory().SetEquippedItem(CQVInventory::kSlotBody, *vest);
    CQVSItem* const flare = NewItem(kGrenade);
    m_owner->GetInventory().SetEquippedItem(CQVInventory::kSlotRightHand, *flare);
    CQVSItem* const kit = NewItem(kMedpack);
    Bag().InsertItemAt(kit, 0);
    const std::string ownSlot = "GIA" + U32(CQVInventory::kSlotRightHand) + Id(flare->GetId()) + Blocks(*flare);
    CQVServerInfo& options = *m_server->GetServerOptions();

    // The module does not allow it: the panel's member is not shown.
    panel.shownMember = 3;
    // Equipment records go before the item list's.
    EXPECT_EQ(Pass(), ownSlot + Added(*kit));

    // It does: the member's equipment, judged for the member, replaces the
    // controlled creature's; the item list stays the controlled creature's.
    options.moduleFlags = CQVServerInfo::kModuleShowsPartyMembers;
    // Written field by field because Blocks would judge the vest for m_owner instead of the
    // member.
    const std::string memberSlot = Written([&](CQVSMessage& m) {
        m.WriteInt8('G', 8);
        m.WriteInt8('I', 8);
        m.WriteInt8('A', 8);
        m.WriteUInt32(CQVInventory::kSlotBody, 32);
        m.WriteObjectId(vest->GetId());
        m.WriteItemHead(*vest);
        m.WriteItemDetail(*vest, &member);
    });
    // The kit isn't sent again, as the list's owner hasn't changed. Here and in the switch back,
    // the emptied slot's 'D' goes ahead of the filled slot's 'A'.
    EXPECT_EQ(Pass(), "GID" + U32(CQVInventory::kSlotRightHand) + memberSlot);

    // A slot of the party table without a creature, or the panel no longer
    // on top, shows the controlled creature again.
    panel.shownMember = 5;
    EXPECT_EQ(Pass(), "GID" + U32(CQVInventory::kSlotBody) + ownSlot);
    panel.shownMember = 3;
    // Shows the member again, so that the next pass has something to undo.
    Pass();
    panel.shownMember = -1;
    EXPECT_EQ(Pass(), "GID" + U32(CQVInventory::kSlotBody) + ownSlot);
    options.moduleFlags = 0;
}

} // namespace
