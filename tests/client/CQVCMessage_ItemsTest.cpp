// The client's items from the server's item records: the bytes the server's
// writers put into the item add, the item message and the deletes, read by
// the client to their last byte into client items with the names, details
// and places they describe.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ClientItemsFixture.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "client/CQVCObjectUpdateList.h"
#include "server/app/CQVSLastUpdate.h"
#include "support/MessageBytes.h"
#include "support/WarningsLog.h"

using namespace Zel::Test;

namespace {

// Adds nothing to the fixture but the suite's name. The tests share one pattern: an item is made
// on the server, its bytes are written by the server's code and loaded with Read(), and the
// client's reader is called on them.
class ClientItemsTest : public ClientItemsFixture {};

TEST_F(ClientItemsTest, TheAddRecordIsReadToItsLastByteIntoTheItem)
{
    CQVSItem* const coat = NewItem(kArmour);
    coat->name = Named("Rivet Coat");
    coat->modelVariation = 3;
    coat->bodyVariation = 2;
    coat->textureVariation = 5;
    coat->SetFlag(CQVSItem::kFlagStolen, true);
    CQVItemPropertyEntry property = UseProperty(3);
    // Subtype and parameter get different values, so a reader that swapped the two fields would
    // fail the comparison.
    property.subtype = 7;
    property.parameterValue = 9;
    coat->useProperties = {property, UseProperty(1), UseProperty(2)};
    // Slots 0 and 2 fitted.
    coat->upgrades = 0x05;
    // The opposite of the coat: no name, no properties, no armour class and a stack of four, so
    // the record's variable parts are also read when they are empty.
    CQVSItem* const grenades = NewItem(kGrenade, 4);
    grenades->modelVariation = 2;

    // The area is shown before any record is read, because an item added with kItemIntoArea is
    // expected to end up in it.
    CQVCArea& area = ShowArea();
    struct Case {
        CQVSItem* item;
        const char* name;
        std::int16_t armourClass;
        std::uint8_t activeUpgrade;
    };
    // The coat's active upgrade is property 0, the first of its list. The grenades have no
    // properties, and for them the client has to give kNoProperty, not 0.
    for (const Case& c : {Case{coat, "Rivet Coat", 4, 0}, Case{grenades, "", 0, CQVCItem::kNoProperty}}) {
        // One record after another in one body: each starts where the last
        // ended.
        Read(AddTail(*c.item) + AddTail(*c.item));
        ASSERT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoArea)) << c.item->baseItem;
        EXPECT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoArea)) << "again, as the item it is";
        // Two records lie back to back, so a reader that took a byte too many or too few would
        // start the second in the wrong place or miss the end.
        EXPECT_TRUE(ReadToEnd()) << c.item->baseItem;
        CQVCItem* const item = ClientItem(*c.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->baseItem, c.item->baseItem);
        EXPECT_EQ(item->GetVariation(), c.item->modelVariation);
        EXPECT_EQ(item->GetBaseArmourClass(), c.armourClass);
        EXPECT_STREQ(item->GetDisplayName().GetChars(), c.name);
        EXPECT_TRUE(item->IsIdentified());
        EXPECT_EQ(item->GetCost(), c.item->ComputeCost());
        EXPECT_EQ(item->GetStackSize(), static_cast<std::uint32_t>(c.item->stackSize));
        // Whether the item can be used is the server's judgement about its own creature, and the
        // client has to arrive at the same answer.
        EXPECT_EQ(item->IsUsable(), Hero().IsItemUsable(c.item) != 0);
        EXPECT_EQ(item->IsStolen(), c.item->HasFlag(CQVSItem::kFlagStolen));
        // The count is asserted first, since the loop dereferences GetProperty(index) without a
        // check of its own.
        ASSERT_EQ(item->GetPropertyCount(), c.item->useProperties.size());
        for (std::size_t index = 0; index < c.item->useProperties.size(); ++index) {
            const CQVItemPropertyEntry& sent = c.item->useProperties[index];
            const CQVCItem::Property& got = *item->GetProperty(index);
            EXPECT_EQ(got.property, sent.kind);
            EXPECT_EQ(got.subtype, sent.subtype);
            EXPECT_EQ(got.costValue, sent.costValue);
            EXPECT_EQ(got.parameterValue, sent.parameterValue);
            // Bit n of the upgrades belongs to property n. With 0x05 the flags are set for
            // properties 0 and 2, and for property 1 the shift gives 2 & 1 = 0.
            EXPECT_EQ(got.upgradeFlag, ((c.item->upgrades >> index) & 1u) != 0) << index;
        }
        // Goes over every slot and not just the fitted ones, so that the empty slots are seen to
        // read as 0.
        for (int slot = 0; slot < CQVCItem::kUpgradeSlots; ++slot) {
            EXPECT_EQ(item->GetUpgradeSlot(slot), (c.item->upgrades >> slot) & 1u) << slot;
        }
        EXPECT_EQ(item->GetActiveUpgradeProperty(), c.activeUpgrade);
        EXPECT_EQ(item->GetArea(), &area);
        EXPECT_EQ(item->GetScene(), area.GetScene());
        // The coat leaves one entry and the grenades a second, although each record was read
        // twice: adding a known item again must not list it again.
        EXPECT_EQ(m_app->GetObjectUpdateList()->GetCount(), c.item == coat ? 1 : 2);
    }
}

TEST_F(ClientItemsTest, AnItemHeadTheRulesCannotFinishFailsAfterItsBaseItem)
{
    CQVSItem* const odd = NewItem(kUnknownBaseItem);
    const std::string tail = AddTail(*odd);
    // The sum is 8 + 4 + 28 + 1 + 10 = 51 bytes, so plenty of the record lies behind the point at
    // which the client gives up.
    ASSERT_EQ(tail.size(), 8u + 4u + 7 * 4 + 1 + 10) << "id, base item, details without armour class";
    Read(tail);
    EXPECT_FALSE(m_message->AddItem(CQVCMessage::kItemIntoArea));
    // Nothing after the base item is read, because an unknown one gives the client no item to
    // fill. The read position is thus left in the middle of the record, and whoever calls AddItem
    // has to stop there.
    EXPECT_EQ(m_message->GetReadPosition(), 12u) << "the head ends with the base item";
    EXPECT_EQ(ClientItem(*odd), nullptr);

    // Cut anywhere, the record fails.
    CQVSItem* const coat = NewItem(kArmour);
    const std::string whole = AddTail(*coat);
    // The id takes bytes 0 to 7 and the base item 8 to 11, so a length of 4 cuts the id, 14 and 17
    // cut what follows the head, and the last lacks a single byte.
    for (std::size_t length : {std::size_t{4}, std::size_t{14}, std::size_t{17}, whole.size() - 1}) {
        Read(whole.substr(0, length));
        EXPECT_FALSE(m_message->AddItem(CQVCMessage::kItemIntoArea)) << length;
    }
    // The details on their own fail as well when their id stands for no object.
    EXPECT_FALSE(m_message->ReadItemDetails(kInvalidObjectId, kArmour));
}

TEST_F(ClientItemsTest, IconAndModelNamesFallBackToTheRowsDefaults)
{
    struct Case {
        std::int32_t baseItem;
        std::uint8_t variation;
        char gender;
        const char* icon;
        const char* model;
        bool logged;
    };
    // Built names end in the variation as three digits, so variation 2 gives 002. The gender
    // letter stands before it only for the classes that have one.
    const Case cases[] = {
        // Both built names exist (the model as a resource of its own).
        {kGrenade, 2, 'M', "iw_grenade_002", kWorldModel, false},
        // Another variation has neither: the row's defaults.
        {kGrenade, 5, 'M', "iw_default", "w_default", false},
        // Gender-specific names carry the letter.
        {kVest, 1, 'F', "ia_vest_f_001", "a_vest_f_001", false},
        // The other gender's names and the defaults are all missing: the
        // defaults stay, and the miss is logged.
        {kVest, 1, 'M', "ia_nowhere", "a_nowhere", true},
        // A class that is no resource name builds names that are not looked for.
        {kBadClass, 2, 'M', "iw_default", "w_default", false},
    };
    for (const Case& c : cases) {
        // The log grows across cases and tests. Its length is noted beforehand so that only the
        // text this case adds is searched.
        const std::size_t before = ReadWarningsLog().size();
        // The built item comes back as a bare pointer and is in no object table, so the test owns
        // it and has to free it.
        std::unique_ptr<CQVCItem> item(CQVCMessage::BuildClientItem(c.baseItem, c.variation, c.gender));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetIconName(), CResName(c.icon)) << c.baseItem << " " << int{c.variation} << c.gender;
        EXPECT_EQ(item->GetModelName(), CResName(c.model)) << c.baseItem << " " << int{c.variation} << c.gender;
        const std::string warnings = ReadWarningsLog().substr(before);
        // This works in both directions: the warning has to be there for the row that expects it,
        // and must not turn up for any other.
        EXPECT_EQ(warnings.find("Icon ia_vest_m_001 nor the default icon ia_nowhere could be loaded.") !=
                      std::string::npos,
                  c.logged)
            << warnings;
    }
    EXPECT_EQ(CQVCMessage::BuildClientItem(kUnknownBaseItem, 1, 'M'), nullptr);
}

TEST_F(ClientItemsTest, ANewItemTakesThePlayerCreaturesGenderLetter)
{
    CQVSItem* const vest = NewItem(kVest);
    vest->modelVariation = 1;
    // The client's creature is made under the client's form of the hero's id, then named as the
    // player's. The letter is taken from its stats, where a Gender of 1 gives 'F'.
    CQVCCreature& hero = ClientCreature(CClientExoApp::ServerToClientObjectId(Hero().GetId()));
    m_app->SetPlayerCreatureId(hero.GetId());
    hero.GetStats().Gender = 1;
    Read(AddTail(*vest));
    ASSERT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoArea));
    EXPECT_EQ(ClientItem(*vest)->GetGender(), 'F');
    EXPECT_EQ(ClientItem(*vest)->GetIconName(), CResName("ia_vest_f_001"));

    // An item placed on the ground is built for neither creature.
    CQVSItem* const dropped = NewItem(kVest);
    dropped->modelVariation = 1;
    Read(AddTail(*dropped));
    // The result is left alone on purpose of the check that follows: for 'M' this vest has neither
    // its own model nor a default that exists, and a model that can't be loaded fails the message.
    // The item is made all the same.
    m_message->HandleItemToArea();
    ASSERT_NE(ClientItem(*dropped), nullptr);
    EXPECT_EQ(ClientItem(*dropped)->GetGender(), 'M');
}

TEST_F(ClientItemsTest, AKnownItemMovesBetweenTheAreaAListAndItsHoldersHands)
{
    CQVSItem* const grenades = NewItem(kGrenade, 3);
    CQVCArea& area = ShowArea();
    // The same bytes are read three times below. What becomes of the item depends on the
    // destination passed to AddItem and on the state the client's item is in, not on the record.
    const std::string tail = AddTail(*grenades);

    // Into a list: out of every area, handed back.
    CQVCItem* added = nullptr;
    Read(tail);
    ASSERT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoList, &added));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added, ClientItem(*grenades));
    EXPECT_EQ(added->GetArea(), nullptr);
    EXPECT_EQ(added->GetScene(), nullptr);
    // An item that is only listed is in no area and gets no updates.
    EXPECT_EQ(m_app->GetObjectUpdateList()->GetCount(), 0);

    // Held in the right hand: the add into the area empties the hand.
    CQVCCreature& holder = ClientCreature(0x80000200u);
    // The same item is put in places 16 and 2, so that one add shows which places are emptied and
    // which are left as they were.
    holder.SetEquippedItem(16, added);
    holder.SetEquippedItem(2, added);
    added->SetWielderId(holder.GetId());
    added->SetContainerListed(true);
    EXPECT_EQ(added->GetPossessor(), &holder);
    Read(tail);
    // Starts out pointing at the item, so the null found afterwards shows that AddItem cleared it
    // and did not merely leave it alone.
    CQVCItem* unchanged = added;
    ASSERT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoArea, &unchanged));
    EXPECT_EQ(unchanged, nullptr) << "only a list add hands the item back";
    EXPECT_EQ(holder.GetEquippedItemId(16), kInvalidObjectId);
    EXPECT_EQ(holder.GetEquippedItemId(2), added->GetId()) << "only the hands and the head";
    EXPECT_EQ(added->GetPossessor(), nullptr);
    EXPECT_FALSE(added->IsContainerListed());
    EXPECT_EQ(added->GetScene(), area.GetScene());

    // Lying free: shown where it lies, in the area's scene and updated.
    added->SetWielderId(kInvalidObjectId);
    // The position is set on the client's item directly, since it is the client's own state that
    // decides here. The update list, empty after the list add, then holds exactly one entry.
    added->SetPosition(Vector{2.0f, 3.0f, 0.0f});
    Read(tail);
    ASSERT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoArea));
    EXPECT_TRUE(added->IsPresent());
    EXPECT_EQ(m_app->GetObjectUpdateList()->GetCount(), 1);
}

TEST_F(ClientItemsTest, AnItemRecordForAnotherKindOfObjectIsReadAndAppliesNothing)
{
    CQVSItem* const grenades = NewItem(kGrenade, 3);
    // The creature takes the very id under which the client would look for the grenades, so both
    // records find an object, but one of the wrong kind.
    CQVCCreature& creature = ClientCreature(ClientId(*grenades));
    // The delete first, then the add after it in the same body.
    Read(Id(grenades->GetId()) + Bool(true) + AddTail(*grenades));
    // Both calls fail and yet use up their bytes. That keeps the place in the body: if the delete
    // had stopped after the id, the add would have started on the wrong byte.
    EXPECT_FALSE(m_message->DeleteItem());
    EXPECT_FALSE(m_message->AddItem(CQVCMessage::kItemIntoList));
    EXPECT_TRUE(ReadToEnd());
    // The same pointer as before: the delete, though it carried true, did not destroy the
    // creature, and the add did not replace it.
    EXPECT_EQ(m_app->GetGameObject(ClientId(*grenades)), &creature);
}

TEST_F(ClientItemsTest, DeletesDestroyAGoneItemAndTakeAnotherOutOfTheArea)
{
    CQVSItem* const grenades = NewItem(kGrenade, 3);
    CQVCArea& area = ShowArea();
    Read(AddTail(*grenades));
    ASSERT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoArea));
    CQVCItem* const item = ClientItem(*grenades);

    // The Bool says whether the item is gone for good. False takes it out of the area and keeps
    // the object, so the pointer from above may still be used.
    Read(Id(grenades->GetId()) + Bool(false));
    EXPECT_TRUE(m_message->DeleteItem());
    EXPECT_EQ(item->GetArea(), nullptr);
    EXPECT_EQ(item->GetScene(), nullptr) << "nobody holds it";
    EXPECT_TRUE(area.GetObjectIds().empty());

    // Its own update puts it back.
    EXPECT_TRUE(m_message->UpdateItem(item->GetId()));
    EXPECT_EQ(item->GetArea(), &area);
    EXPECT_EQ(item->GetScene(), area.GetScene());

    Read(Id(grenades->GetId()) + Bool(true));
    EXPECT_TRUE(m_message->DeleteItem());
    // From here on the old pointer must not be used, so the checks go through the lookup by id,
    // the area's list and the update list.
    EXPECT_EQ(ClientItem(*grenades), nullptr);
    EXPECT_TRUE(area.GetObjectIds().empty());
    EXPECT_EQ(m_app->GetObjectUpdateList()->GetCount(), 0);

    struct Case {
        std::string body;
        const char* what;
    };
    // The first record is complete but its item was destroyed just now. The second has one byte
    // where the Bool takes four.
    const Case failures[] = {
        {Id(grenades->GetId()) + Bool(true), "an item the client no longer has"},
        {Id(grenades->GetId()) + U8(1), "cut short"},
    };
    for (const Case& c : failures) {
        Read(c.body);
        EXPECT_FALSE(m_message->DeleteItem()) << c.what;
    }
    // An update for an id the client does not know fails and makes no new item.
    EXPECT_FALSE(m_message->UpdateItem(ClientId(*grenades)));
}

TEST_F(ClientItemsTest, TheItemMessagesPlaceAnItemInTheAreaAndDestroyIt)
{
    CQVSItem* const grenades = NewItem(kGrenade, 6);
    grenades->modelVariation = 2;
    // The tag is set for the warning checked further down, where it is what identifies the item.
    grenades->tag = CExoText("it_flares");
    grenades->SetPosition(Vector{4.0f, 1.0f, 0.0f}, 0, 1);
    CQVCArea& area = ShowArea();
    // The body comes from the server's own writers, in the order id, head, detail, so the test
    // follows the format without spelling out its bytes.
    const std::string item =
        WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) {
            m.WriteObjectId(grenades->GetId());
            m.WriteItemHead(*grenades);
            m.WriteItemDetail(*grenades, nullptr);
        });
    // The item was in a list; the message brings it to the ground.
    Read(AddTail(*grenades));
    ASSERT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoList));
    // Set by hand to stand for an open list. Being placed on the ground has to clear it again.
    ClientItem(*grenades)->SetContainerListed(true);
    Read(item);
    ASSERT_TRUE(m_message->HandleItemToArea());
    EXPECT_TRUE(ReadToEnd());
    CQVCItem* const placed = ClientItem(*grenades);
    EXPECT_FALSE(placed->IsContainerListed());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetArea(), &area);
    EXPECT_EQ(placed->GetScene(), area.GetScene());
    EXPECT_NE(placed->GetModelPart(CQVCAnimBase::kPartModel), nullptr) << "its world model";
    EXPECT_STREQ(placed->GetEnvironmentMap().GetChars(), "default");
    EXPECT_EQ(placed->GetStackSize(), 6u);

    // A model that cannot be loaded fails the message, with a warning that
    // names the item by its tag; the item stays.
    Read(item);
    // The message keeps an item the client already has and does not build it anew. The wrong name
    // therefore stays in place, and it is this name the load fails on.
    placed->SetModelName(CResName("w_nowhere"));
    const std::size_t before = ReadWarningsLog().size();
    EXPECT_FALSE(m_message->HandleItemToArea());
    // The failure is about the model only: the item is neither destroyed nor exchanged for
    // another.
    EXPECT_EQ(ClientItem(*grenades), placed);
    EXPECT_NE(ReadWarningsLog().substr(before).find("tag \"it_flares\""), std::string::npos);

    Read(Id(grenades->GetId()));
    EXPECT_TRUE(m_message->HandleItemDestroy());
    EXPECT_EQ(ClientItem(*grenades), nullptr);
    // The same body a second time. The first call removed the item, so the message now fails
    // although it can be read in full.
    Read(Id(grenades->GetId()));
    EXPECT_FALSE(m_message->HandleItemDestroy()) << "no such item";
    // Four bytes of the eight an id takes.
    Read(U32(1));
    EXPECT_FALSE(m_message->HandleItemDestroy()) << "cut short";
}

TEST_F(ClientItemsTest, TheUpdateStreamAndTheItemMessagesReachTheItemRecords)
{
    CQVSItem* const grenades = NewItem(kGrenade, 2);
    grenades->modelVariation = 2;
    CQVSItem* const kit = NewItem(kMedpack, 5);
    ShowArea();
    // Goes through the dispatcher with a complete header, unlike the update pass below, whose body
    // is handed straight to HandleGameObjUpdate.
    const auto dispatch = [&](std::uint8_t minor, const std::string& body) {
        const std::string bytes = std::string{'P', static_cast<char>(CQVSMessage::kMajorGameObject),
                                              static_cast<char>(minor)} +
                                  body;
        return m_message->HandleServerMessage(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                              static_cast<std::uint32_t>(bytes.size()));
    };
    // An add, its update, a listed item and a delete of the first, one
    // after another in one pass.
    Read("A" + U8(kObjectTypeItem) + AddTail(*grenades) + "U" + U8(kObjectTypeItem) + Id(grenades->GetId()) +
         U32(0) + "GRA" + AddTail(*kit) + "D" + U8(kObjectTypeItem) + Id(grenades->GetId()) + Bool(false));
    ASSERT_TRUE(m_message->HandleGameObjUpdate(1));
    // The pass holds four records of different kinds, and reaching the end means that each reader
    // stopped exactly where the next record begins.
    EXPECT_TRUE(ReadToEnd());
    ASSERT_NE(ClientItem(*grenades), nullptr);
    // The delete came last and carried false, so the grenades still exist but lie in no area. The
    // kit went into a list and is not touched by it.
    EXPECT_EQ(ClientItem(*grenades)->GetArea(), nullptr);
    ASSERT_NE(ClientItem(*kit), nullptr);
    EXPECT_EQ(ClientItem(*kit)->GetStackSize(), 5u);

    // Minor 7 destroys the item, so the add under minor 8 has to build a new one, with its model
    // loaded again.
    EXPECT_TRUE(dispatch(7, Id(grenades->GetId())));
    EXPECT_EQ(ClientItem(*grenades), nullptr);
    EXPECT_TRUE(dispatch(8, AddTail(*grenades)));
    ASSERT_NE(ClientItem(*grenades), nullptr);
    EXPECT_NE(ClientItem(*grenades)->GetModelPart(CQVCAnimBase::kPartModel), nullptr);
}

TEST_F(ClientItemsTest, TheServersAddUpdateAndHideOfAnItemAreReadToTheirLastByte)
{
    CQVSItem* const grenades = NewItem(kGrenade, 2);
    grenades->modelVariation = 2;
    grenades->SetPosition(Vector{6.0f, 2.0f, 0.0f}, 0, 1);
    Hero();
    CQVCArea& area = ShowArea();
    const std::string pass = WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) {
        std::uint32_t flags = 0;
        std::uint32_t appearance = 0;
        // The add comes first because the update depends on it: it returns the last-update record
        // and fills in flags and appearance, all three of which are passed on to
        // WriteObjectUpdate.
        CQVSLastUpdateObject& record = m.WriteObjectAdd(Player(), *grenades, flags, appearance);
        m.WriteObjectUpdate(Player(), *grenades, &record, flags, appearance);
    });
    Read(pass);
    ASSERT_TRUE(m_message->HandleGameObjUpdate(1));
    EXPECT_TRUE(ReadToEnd());
    CQVCItem* const item = ClientItem(*grenades);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetArea(), &area);
    // The place was set on the server's item only, so the client can have it from nowhere but
    // these two records.
    EXPECT_EQ(item->GetPosition(), (Vector{6.0f, 2.0f, 0.0f}));

    // Out of sight and in no area of the server's: gone.
    Read(WrittenBody(Player().GetPlayerId(),
                     [&](CQVSMessage& m) { m.WriteObjectHidden(Player(), grenades->GetId()); }));
    ASSERT_TRUE(m_message->HandleGameObjUpdate(1));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(ClientItem(*grenades), nullptr);
}

} // namespace

namespace {

// The server's answers about one item the client has, and the uses of its
// properties.
class ClientItemAnswersTest : public ClientItemsFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since m_app and its object table are needed to enter the
        // item.
        ClientItemsFixture::SetUp();
        auto made = std::make_unique<CQVCItem>(kGrenade);
        made->SetObjectId(kItem);
        ASSERT_TRUE(made->AddToObjectTable(*m_app->GetObjectTable()));
        // The table has the item by now, and m_item is just a pointer to it that the test must not
        // delete.
        m_item = made.release();
    }
    bool Handle(std::uint8_t major, std::uint8_t minor, const std::string& body)
    {
        const std::string record = std::string{'P', static_cast<char>(major), static_cast<char>(minor)} + body;
        return m_message->HandleServerMessage(reinterpret_cast<const std::uint8_t*>(record.data()),
                                              static_cast<std::uint32_t>(record.size()));
    }

    static constexpr std::uint32_t kItem = 0x80000040u;
    CQVCItem* m_item = nullptr;
};

TEST_F(ClientItemAnswersTest, APickUpForAHandAsksToEquipAndUsesGoOnlyToPropertiesTheItemHas)
{
    const std::string item = U32(kItem) + U32(0);
    m_item->SetRequestPending(true);
    m_item->SetSlotToEquip(0x10);
    ASSERT_TRUE(Handle(12, 5, item));
    // Still pending after the pick-up's answer, because a second request was sent for the hand. It
    // ends only with the answer to that one, minor 2, below.
    EXPECT_TRUE(m_item->IsRequestPending()) << "the equip request follows";
    EXPECT_EQ(m_item->GetSlotToEquip(), CQVCItem::kNoSlot);
    // That answer is id and slot, twelve bytes in all, and here it stops after the eighth.
    EXPECT_FALSE(Handle(12, 2, item)) << "the slot is missing";
    ASSERT_TRUE(Handle(12, 2, item + U32(0x10)));
    EXPECT_FALSE(m_item->IsRequestPending());
    // An unknown item is not an error: the record is read and the result is true. Minor 9, in
    // contrast, is refused outright, although its body is a valid id.
    EXPECT_TRUE(Handle(12, 8, U32(0x80000041u) + U32(0))) << "an item the client lacks changes nothing";
    EXPECT_FALSE(Handle(12, 9, item));

    m_item->SetPropertyCount(2);
    m_item->GetProperty(0)->property = CQVCItem::kUpgradePropertyCode;
    m_item->GetProperty(1)->property = CQVCItem::kUpgradePropertyCode;
    m_item->GetProperty(1)->usesLeft = 4;
    // Property 0 is made the default while it has no uses, so the next message has a reason to
    // move the default on.
    m_item->SetDefaultProperty(0);
    // Ready: property 1 only; uses of property 0 (none left) and of a
    // property 5 the item lacks.
    ASSERT_TRUE(Handle(24, 1, item + U8(0x02) + U8(0x21) + U8(0) + U8(7)));
    // The first byte, 0x02, is the ready mask: bit 1 alone, so property 0 is off and 1 is on. The
    // second, 0x21, has bits 0 and 5 set and says whose counts follow: 0 for property 0 and 7 for
    // property 5.
    EXPECT_EQ(m_item->GetProperty(0)->ready, 0);
    EXPECT_EQ(m_item->GetProperty(1)->ready, 1);
    EXPECT_EQ(m_item->GetDefaultProperty(), 1) << "the default ran out: the next with uses";
    // The count for property 5 is read, to keep the place in the body, but the list is not made
    // longer to hold it.
    EXPECT_EQ(m_item->GetPropertyCount(), 2u);
    // 0x03 has bits 0 and 1 set and so calls for two counts, but only one byte follows.
    EXPECT_FALSE(Handle(24, 1, item + U8(0x02) + U8(0x03) + U8(1))) << "a use count missing";
}

} // namespace
