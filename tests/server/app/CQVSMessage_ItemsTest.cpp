// The item head and detail blocks as the client reads them, and the item
// message that carries them for an item placed on the ground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "WrittenBody.h"
#include "support/MessageBytes.h"
#include "support/WarningsLog.h"

using namespace Zel::Test;

namespace {

// Each test builds an item, has CQVSMessage write it, and compares the resulting bytes with a
// string put together field by field. WriteItemHead and WriteItemDetail are first called directly
// through Written, so the bytes compared hold nothing but that block. The last test goes through
// SendItem and reads what the client received, which shows the order of id, head and details in
// the whole message. The expected layouts rest on the two base item rows set in AddRules.
class MessageItemsTest : public ItemFixture {
protected:
    // A shield-like armour type whose model is not built from parts: it
    // carries an armour class of 0.
    static constexpr std::int32_t kBracer = 9;
    static constexpr std::int32_t kUnknownBaseItem = 400;
    // An unnamed item's details up to the property count: the name's flag
    // and empty text, identified, cost, stack, usable and stolen.
    static constexpr std::size_t kFixedDetailBytes = 7 * 4;

    // The bracer's BaseAC of 2 differs from the 0 expected in its details, so a writer that took
    // the value straight from this column would be noticed.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        DataTools::SetCells(items, kArmour, {{"ItemType", "33"}});
        DataTools::SetCells(items, kBracer,
                            {{"label", "bracer"}, {"BaseAC", "2"}, {"ItemType", "38"}, {"Stacking", "1"},
                             {"ItemClass", "a_bracer"}});
    }

    // Runs one write call on a message for the hero's player and returns the body bytes, so that a
    // single block can be checked without sending it.
    template <typename Write>
    std::string Written(Write write)
    {
        return WrittenBody(Player().GetPlayerId(), write);
    }

    static CExoLocText Named(const char* name)
    {
        CExoLocText text;
        text.SetString(0, CExoText(name), 0);
        return text;
    }
};

TEST_F(MessageItemsTest, TheHeadCarriesWhatTheBaseItemTableKnows)
{
    struct Case {
        std::int32_t baseItem;
        std::string expected;
    };
    // Every item gets all three variations in the loop below, so a part written for a type that
    // should not carry it makes the result too long. The grenade, for example, must end after the
    // single byte 3.
    const Case cases[] = {
        // Armour built from parts: variation, then the body and texture parts.
        {kArmour, U32(kArmour) + U8(3) + U8(2) + U8(5)},
        {kGrenade, U32(kGrenade) + U8(3)},
        // A base item the rules do not have: its number alone.
        {kUnknownBaseItem, U32(kUnknownBaseItem)},
    };
    for (const Case& c : cases) {
        CQVSItem* const item = NewItem(c.baseItem);
        item->modelVariation = 3;
        item->bodyVariation = 2;
        item->textureVariation = 5;
        EXPECT_EQ(Written([&](CQVSMessage& m) { m.WriteItemHead(*item); }), c.expected) << c.baseItem;
    }
}

TEST_F(MessageItemsTest, TheDetailsDescribeTheItemForTheCreature)
{
    CQVSItem* const item = NewItem(kArmour);
    item->name = Named("Rivet Coat");
    item->SetFlag(CQVSItem::kFlagStolen, true);
    CQVItemPropertyEntry property = UseProperty(3);
    property.subtype = 7;
    property.parameterValue = 9;
    item->useProperties = {property};
    // 0x105 has bits 0, 2 and 8 set. The mask goes out as one byte, so bit 8 drops out and 0x05
    // remains.
    item->upgrades = 0x105; // slots 0 and 2, and one past the eight sent
    // One property takes seven bytes after the count: kind, subtype 7 and cost value 3 as 16-bit
    // numbers, then the parameter 9 in one byte. The ten bytes behind the list are the upgrade
    // mask, a 255, and one byte for each of the eight slots, here 1 for slots 0 and 2.
    const std::string tail = U8(1) + U16(CQVItemPropertyEntry::kKindUse) + U16(7) + U16(3) + U8(9) + U8(0x05) +
                             U8(255) + U8(1) + U8(0) + U8(1) + U8(0) + U8(0) + U8(0) + U8(0) + U8(0);
    // The cost is asked of the item itself, after its property and upgrades are set, so the
    // expectation follows the pricing rules instead of repeating a number.
    const std::string head =
        U16(4) + Bool(false) + Text("Rivet Coat") + Bool(true) + U32(item->ComputeCost()) + U32(1);

    // Without a creature there is nobody to judge usability, and the usable flag goes out as
    // false. The true after it is the stolen flag.
    EXPECT_EQ(Written([&](CQVSMessage& m) { m.WriteItemDetail(*item, nullptr); }),
              head + Bool(false) + Bool(true) + tail);
    const bool usable = Hero().IsItemUsable(item) != 0;
    EXPECT_EQ(Written([&](CQVSMessage& m) { m.WriteItemDetail(*item, &Hero()); }),
              head + Bool(usable) + Bool(true) + tail);
}

TEST_F(MessageItemsTest, OnlyArmourTypesCarryTheirArmourClass)
{
    struct Case {
        std::int32_t baseItem;
        std::string armour;
    };
    // The armour class is a 16-bit number in front of everything else. The bracer still sends its
    // two bytes, holding 0, while the other two types leave the field out and start with the
    // name's flag.
    const Case cases[] = {{kArmour, U16(4)}, {kBracer, U16(0)}, {kGrenade, ""}, {kUnknownBaseItem, ""}};
    for (const Case& c : cases) {
        CQVSItem* const item = NewItem(c.baseItem);
        const std::string details = Written([&](CQVSMessage& m) { m.WriteItemDetail(*item, nullptr); });
        EXPECT_EQ(details.substr(0, c.armour.size() + 8), c.armour + Bool(false) + Text("")) << c.baseItem;
        // With no properties the count is a single 0 byte and the ten upgrade bytes still follow.
        // The bracer's details are therefore 2 + 28 + 1 + 10 = 41 bytes and the grenade's 39.
        EXPECT_EQ(details.size(), c.armour.size() + kFixedDetailBytes + 1 + 10) << c.baseItem;
    }
}

// The count is one byte, so it must match the entries really written, or the reader would lose its
// place in the upgrade bytes behind them.
TEST_F(MessageItemsTest, MorePropertiesThanAByteCountsAreCutAndTheCutIsLogged)
{
    CQVSItem* const item = NewItem(kGrenade);
    item->useProperties.assign(300, UseProperty(1));
    const std::string details = Written([&](CQVSMessage& m) { m.WriteItemDetail(*item, nullptr); });
    // A grenade sends no armour class, so the count sits directly behind the fixed 28 bytes, at
    // index 28.
    const std::size_t countAt = kFixedDetailBytes;
    ASSERT_GT(details.size(), countAt);
    // The cast matters where char is signed, as the byte 0xFF would otherwise compare as -1.
    EXPECT_EQ(static_cast<std::uint8_t>(details[countAt]), 255);
    // 28 fixed bytes, the count, 255 entries of seven bytes and the ten upgrade bytes make 1824.
    EXPECT_EQ(details.size(), countAt + 1 + 255 * 7 + 10);
    EXPECT_NE(ReadWarningsLog().find("Item use properties: 300 entries, 255 sent"), std::string::npos);
}

TEST_F(MessageItemsTest, AnItemOnTheGroundGoesWithItsHeadAndDetails)
{
    CQVSItem* const item = NewItem(kGrenade, 4);
    item->modelVariation = 2;
    // Throws away the game object messages that have already arrived, so the count below covers
    // only what SendItem sends.
    m_client.Take(CQVSMessage::kMajorGameObject);
    const ObjectId area = m_server->GetModule()->GetId();

    ASSERT_TRUE(m_server->GetMessageObject()->SendItem(kInvalidObjectId, area, item->GetId()));
    // The area's id names an object that is not an item. The call must fail, and the single
    // message counted below shows that it sent nothing either.
    EXPECT_FALSE(m_server->GetMessageObject()->SendItem(kInvalidObjectId, area, area));

    const auto messages = m_client.Take(CQVSMessage::kMajorGameObject);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].minor, CQVSMessage::kGameObjectItem);
    // The item's id comes first, then the head (base item and variation 2), then the details with
    // the stack of 4. The last line is an empty property list, an empty upgrade mask, the 255 and
    // eight empty slots.
    const std::string expected = Id(item->GetId()) + U32(kGrenade) + U8(2) + Bool(false) + Text("") +
                                 Bool(true) + U32(item->ComputeCost()) + U32(4) + Bool(false) + Bool(false) +
                                 U8(0) + U8(0) + U8(255) + std::string(8, '\0');
    EXPECT_EQ(std::string(messages[0].body.begin(), messages[0].body.end()), expected);
}

} // namespace
