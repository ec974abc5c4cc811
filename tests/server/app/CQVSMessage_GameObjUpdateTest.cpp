// The game object family outside the update pass: the client's debugging
// records, taken only while the cheat switch is on, and the message that
// tells the clients of a creature to let go of its equipment models.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "datatools/GffBuilder.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "support/MessageBytes.h"

using namespace Zel::Test;

namespace {

// Passes the client's major 5 records to the server's message handler and checks what they change
// on creatures and items, then tests the server's own message about equipment. SetUp makes the
// test's area the module's current one and turns the cheat switch on, which the records need. A
// record body is a letter followed by that letter's fields, and Send puts the header in front of
// it. The fields must use up the body exactly, since both missing and left-over bytes are refused.
class GameObjUpdateTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        m_server->GetModule()->SetCurrentArea(m_area.get());
        m_server->SetCheatsEnabled(1);
    }

    void TearDown() override
    {
        // The module was given a bare pointer to the area, so it is cleared before the base
        // fixture takes its own state down.
        m_server->GetModule()->SetCurrentArea(nullptr);
        ItemFixture::TearDown();
    }

    // A client record of major 5 with the minor and body, as the server's
    // dispatcher takes it.
    bool Send(const std::string& body, std::uint8_t minor = CQVSMessage::kGameObjectUpdate)
    {
        // An empty body leaves the three header bytes alone, which is how the case without a
        // letter is made.
        const std::vector<std::uint8_t> record = std::vector<std::uint8_t>{'p', 5, minor} + body;
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }

    static std::string Add(float x, const std::string& name, std::uint8_t variation = 0)
    {
        // The place is x, 2 and 0. Only x can be chosen, which is enough to send a coordinate that
        // is not a finite number.
        return "A" + Id(0x7F000000) + F32(x) + F32(2.0f) + F32(0.0f) + U8(variation) + U8(0) + U8(0) + Name16(name);
    }

    // The item ids lying in the test's area.
    std::vector<ObjectId> AreaItems() const
    {
        std::vector<ObjectId> items;
        for (const ObjectId id : m_area->GetObjectIds()) {
            // The area lists objects of all kinds; the lookup gives null for those that are not
            // items.
            if (m_server->FindItem(id) != nullptr) {
                items.push_back(id);
            }
        }
        return items;
    }
};

TEST_F(GameObjUpdateTest, CreatureLooksChangeByLetter)
{
    CQVSCreature& creature = Make<CQVSCreature>(3.0f);
    // A reference and not a copy, so each check below reads the creature's present values.
    const CQVSCreatureStatistics& s = creature.GetStatistics();
    const std::string id = Id(creature.GetId());
    struct Case {
        std::string body;
        std::uint8_t CQVSCreatureStatistics::*field;
        std::uint8_t expected;
    };
    // The member pointer names the byte a record should change. For the letter L the first byte is
    // an index: 0 is skin, 1 is hair, 6 and 7 are the two tattoo colors.
    const Case cases[] = {
        {"G" + id + U8(1), &CQVSCreatureStatistics::Gender, 1},
        {"H" + id + U8(7), &CQVSCreatureStatistics::Appearance_Head, 7},
        {"T" + id + U8(4), &CQVSCreatureStatistics::Phenotype, 4},
        {"L" + id + U8(0) + U8(11), &CQVSCreatureStatistics::Color_Skin, 11},
        {"L" + id + U8(1) + U8(12), &CQVSCreatureStatistics::Color_Hair, 12},
        {"L" + id + U8(6) + U8(13), &CQVSCreatureStatistics::Color_Tattoo1, 13},
        {"L" + id + U8(7) + U8(14), &CQVSCreatureStatistics::Color_Tattoo2, 14},
    };
    // The records act on the same creature one after another, so the four colors end at 11, 12, 13
    // and 14, which the check after the loop relies on.
    for (const Case& c : cases) {
        EXPECT_TRUE(Send(c.body)) << c.body[0];
        EXPECT_EQ(s.*c.field, c.expected) << c.body[0];
    }
    // Indexes that name no further byte are taken and change nothing.
    EXPECT_TRUE(Send("L" + id + U8(3) + U8(99)));
    EXPECT_EQ(std::vector<int>({s.Color_Skin, s.Color_Hair, s.Color_Tattoo1, s.Color_Tattoo2}),
              std::vector<int>({11, 12, 13, 14}));

    // One record sets the row in sixteen bits, then phenotype, gender, skin and hair. Gender was 1
    // and phenotype 4 from the loop, so the 0 and the 5 are real changes.
    EXPECT_TRUE(Send("P" + id + U16(2) + U8(5) + U8(0) + U8(21) + U8(22)));
    EXPECT_EQ(s.Appearance_Type, 2);
    EXPECT_EQ(s.Phenotype, 5);
    EXPECT_EQ(s.Gender, 0);
    EXPECT_EQ(s.Color_Skin, 21);
    EXPECT_EQ(s.Color_Hair, 22);

    // A new row takes the movement rate of its appearance, as a creature
    // of that appearance would.
    CQVSCreature& twin = Make<CQVSCreature>(5.0f);
    twin.GetStatistics().Appearance_Type = 1;
    twin.GetStatistics().SetMovementRate(7);
    // A value put in by hand, so that a rate left as it was would not match the twin's.
    creature.GetStatistics().MovementRate = 99;
    EXPECT_TRUE(Send("R" + id + U16(1)));
    EXPECT_EQ(s.Appearance_Type, 1);
    EXPECT_EQ(s.MovementRate, twin.GetStatistics().MovementRate);
}

TEST_F(GameObjUpdateTest, RecordsAreRefusedWithoutTheSwitchOrWhenMalformed)
{
    CQVSCreature& creature = Make<CQVSCreature>(3.0f);
    CQVSItem* const item = NewItem(kGrenade);
    const std::string id = Id(creature.GetId());
    // Each body is wrong in a single way; the gender record with its one value byte, for example,
    // is accepted in the test above.
    const std::vector<std::pair<std::string, const char*>> refused = {
        {"G" + id, "cut short"},
        {"G" + id + U8(1) + U8(0), "bytes left over"},
        {"G" + Id(0x1234) + U8(1), "no such object"},
        {"G" + Id(item->GetId()) + U8(1), "not a creature"},
        {"Z" + id + U8(1), "no such letter"},
        {"", "no letter"},
        {"D" + id, "only items are deleted"},
    };
    for (const auto& [body, why] : refused) {
        EXPECT_FALSE(Send(body)) << why;
    }
    // Counted beforehand, to show that a refused summon leaves no new effect on the hero.
    const std::int32_t heroEffects = Hero().GetEffectCount();
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(Send("C" + id + F32(bad) + F32(2.0f) + F32(0.0f) + Text("tw_gull")))
            << "a summon at a place that is no point";
    }
    EXPECT_EQ(Hero().GetEffectCount(), heroEffects);
    // The body is well formed, so only the minor can be the reason for the refusal.
    EXPECT_FALSE(Send("G" + id + U8(1), 2)) << "another minor";
    // Several refused records carried the value 1, so a gender of 0 shows that nothing was written
    // before the refusal.
    EXPECT_EQ(creature.GetStatistics().Gender, 0);
    EXPECT_EQ(m_server->FindCreature(creature.GetId()), &creature);

    // Both records below are complete and name existing objects, which leaves the switch as the
    // only reason to refuse them.
    m_server->SetCheatsEnabled(0);
    EXPECT_FALSE(Send("G" + id + U8(1)));
    EXPECT_FALSE(Send("D" + Id(item->GetId())));
    EXPECT_EQ(creature.GetStatistics().Gender, 0);
    EXPECT_NE(m_server->FindItem(item->GetId()), nullptr);

    m_server->SetCheatsEnabled(1);
    // The id is copied first because the item is gone after the next record, and its pointer must
    // not be used then.
    const ObjectId itemId = item->GetId();
    EXPECT_TRUE(Send("D" + Id(itemId)));
    EXPECT_EQ(m_server->FindItem(itemId), nullptr);
}

TEST_F(GameObjUpdateTest, AnItemIsMadeFromAPlainTemplateAtAPoint)
{
    DataTools::GffStruct root;
    root.fields = {DataTools::GffField::Int32("BaseItem", kGrenade)};
    // The name must match the one in the record, since the server finds the template by it.
    WriteTemplate("it_flare", root);

    EXPECT_TRUE(Send(Add(4.0f, "it_flare", 6)));
    const std::vector<ObjectId> made = AreaItems();
    // Guards the index below and shows that one record makes one item.
    ASSERT_EQ(made.size(), 1u);
    CQVSItem* const item = m_server->FindItem(made[0]);
    // The server made this item, not NewItem, so its id is added to the fixture's list by hand.
    m_made.push_back(made[0]);
    EXPECT_EQ(item->baseItem, kGrenade);
    EXPECT_EQ(item->modelVariation, 6);
    EXPECT_EQ(item->GetPosition().x, 4.0f);
    EXPECT_EQ(item->GetPosition().y, 2.0f);

    EXPECT_TRUE(Send(Add(4.0f, "it_missing"))) << "a missing template is taken";
    // The name fits into sixteen characters, so it is refused for the path in it and not for its
    // length.
    EXPECT_FALSE(Send(Add(4.0f, "..\\it_flare")));
    EXPECT_FALSE(Send(Add(std::numeric_limits<float>::quiet_NaN(), "it_flare")));
    EXPECT_FALSE(Send(Add(std::numeric_limits<float>::infinity(), "it_flare")));
    // Still only the first item: neither the missing template nor the refused records added
    // another.
    EXPECT_EQ(AreaItems().size(), 1u);
}

TEST_F(GameObjUpdateTest, EquipmentIsReleasedOnlyForPlayersThatHaveTheCreature)
{
    CQVSCreature& creature = Make<CQVSCreature>(3.0f);
    // Discards what the client already received in this family, so the checks below count only the
    // equipment message.
    m_client.Take(CQVSMessage::kMajorGameObject);
    CQVSMessage& messages = *m_server->GetMessageObject();

    // The call succeeds even when no player has the creature and nothing is sent.
    EXPECT_TRUE(messages.SendReattachEquipment(creature.GetId()));
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorGameObject).empty());

    // Marks the creature as one this player has been sent, which is the only difference between
    // the two calls.
    Player().AddSentObjectState(creature.GetId());
    EXPECT_TRUE(messages.SendReattachEquipment(creature.GetId()));
    const auto sent = m_client.Take(CQVSMessage::kMajorGameObject);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].minor, CQVSMessage::kGameObjectReattachEquipment);
    EXPECT_EQ(std::string(sent[0].body.begin(), sent[0].body.end()), Id(creature.GetId()));
}

} // namespace
