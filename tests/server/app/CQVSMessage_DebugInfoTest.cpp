// The debug request ('p' 6/21) and its answers (major 33): a creature's
// view with its equipment and carried items, an item's static properties,
// a placeable's saves and faction, an area's tag; nothing while the cheat
// switch is off, for an object of another kind, or for a creature or
// placeable without a faction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordBytes.h"
#include "net/MessageMajor.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSPlaceable.h"
#include "support/MessageBytes.h"

using namespace Zel::Test;

namespace {

// Sends raw debug requests through the server's message handler and compares the captured answers
// byte for byte with strings built from the message helpers. SetUp turns the cheat switch on and
// adds one faction, whose id the creature and placeable tests use. A test prepares its object,
// passes the id to Ask and then reads the replies with Answers. Answers takes the captured
// messages away, so a later check sees only what came after it. The handler's result and the
// presence of an answer are checked separately, since a refusal must show in both.
class DebugInfoTest : public ItemFixture {
protected:
    void SetUp() override
    {
        // Must come first: the lines below already use the server and the client.
        ItemFixture::SetUp();
        m_server->SetCheatsEnabled(1);
        CQVSFaction& faction = m_server->GetFactionRegistry()->AppendFaction(0);
        faction.SetName(CExoText("tide_wardens"));
        m_factionId = faction.GetId();
        // Drops whatever the client received during set-up, so Answers holds only replies to the
        // test's own requests.
        m_client.received.clear();
    }

    // Returns the handler's own result: true when the request was taken, false when it was
    // refused.
    bool Ask(ObjectId object)
    {
        const std::vector<std::uint8_t> body = RecordBytes().Id(object).Take();
        // The header is the kind, the major and the minor; the object's id is the whole body after
        // it.
        std::vector<std::uint8_t> record{'p', CQVSMessage::kMajorInput, CQVSMessage::kInputDebugInfo};
        record.insert(record.end(), body.begin(), body.end());
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }

    // The answers received since the last call, as (minor, body) pairs.
    std::vector<std::pair<std::uint8_t, std::string>> Answers()
    {
        std::vector<std::pair<std::uint8_t, std::string>> answers;
        for (const auto& message : m_client.Take(MessageMajor::DebugInfo)) {
            // Built from a pair of iterators, so zero bytes inside the body are kept and the
            // string compares directly with the expected one.
            answers.emplace_back(message.minor, std::string(message.body.begin(), message.body.end()));
        }
        return answers;
    }

    CQVSItem* Tagged(const char* tag)
    {
        CQVSItem* const item = NewItem(kVest);
        item->tag = CExoText(tag);
        return item;
    }

    // Enrolment in the faction is what lets this creature be answered; one that comes straight
    // from Make has no faction and is refused.
    CQVSCreature& Warden()
    {
        CQVSCreature& warden = Make<CQVSCreature>(2.0f);
        warden.tag = CExoText("WARDEN_ILKA");
        m_server->GetFactionRegistry()->GetFactionById(m_factionId)->EnrollMember(warden.GetId(), 1);
        return warden;
    }

    // Keeps the low sixteen bits, so a negative value goes out in two's complement: -1 becomes
    // 0xFFFF.
    static std::string I16(std::int32_t value) { return U16(static_cast<std::uint16_t>(value)); }

    std::int32_t m_factionId = 0;
};

TEST_F(DebugInfoTest, ACreatureSendsItsFactionHealthEquipmentAndCarriedItems)
{
    CQVSCreature& warden = Warden();
    CQVSCreatureStatistics& stats = warden.GetStatistics();
    stats.Conversation = CResName("wardenchat");
    stats.ChallengeRating = 3.5f;
    // Current and maximum hit points differ, so writing them in the wrong order would fail the
    // comparison.
    warden.hitPoints = 7;
    warden.maxHitPoints = 12;
    warden.aiLevel = 2;
    // Slot 0x10 before 0x1 in time: the tags still follow the bits upward.
    CQVSItem* const blade = Tagged("GULL_BLADE");
    blade->possessor = warden.GetId();
    warden.GetInventory().SetEquippedItem(0x10, *blade);
    CQVSItem* const cap = Tagged("OILSKIN_CAP");
    cap->possessor = warden.GetId();
    warden.GetInventory().SetEquippedItem(0x1, *cap);
    CQVSItem* rope = Tagged("TARRED_ROPE");
    CQVSItem* lamp = Tagged("STORM_LAMP");
    ASSERT_EQ(warden.ReceiveItem(rope, kInvalidObjectId, kInvalidObjectId, 0), 1);
    ASSERT_EQ(warden.ReceiveItem(lamp, kInvalidObjectId, kInvalidObjectId, 0), 1);

    EXPECT_TRUE(Ask(warden.GetId()));
    // The equipment mask is 0x10 | 0x1 = 0x11, and one tag follows for each set bit from the
    // lowest up: the cap, then the blade. The last number is the count of carried items. Armor
    // class is asked of the creature, so the test does not depend on the rules behind it.
    std::string expected = Id(warden.GetId()) + Text("WARDEN_ILKA") + Text("tide_wardens") + Name16("wardenchat") +
                           I16(7) + I16(12) + I16(warden.ComputeArmorClass()) + U32(2) + F32(3.5f) +
                           Text(m_area->GetTag().GetChars()) + U32(0x11) + Text("OILSKIN_CAP") + Text("GULL_BLADE") +
                           U32(2);
    // The carried items follow in the repository's own order.
    const CQVItemRepository& repository = warden.GetItemRepository(1);
    // Two means the equipped blade and cap are not counted among the carried items; it also keeps
    // the loop's positions in range.
    ASSERT_EQ(repository.GetCount(), 2);
    for (std::int32_t position = 0; position < 2; ++position) {
        expected += Text(repository.GetItemAt(position)->tag.GetChars());
    }
    const auto answers = Answers();
    // Stops the test here if nothing came, because the next lines index the first answer.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, CQVSMessage::kDebugInfoCreature);
    EXPECT_EQ(answers[0].second, expected);
}

TEST_F(DebugInfoTest, ACreatureWithNothingSendsAnEmptyMaskAndOneWithoutFactionNothing)
{
    CQVSCreature& warden = Warden();
    warden.tag = CExoText("W");
    EXPECT_TRUE(Ask(warden.GetId()));
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    // The mask and the carried count are both zero and end the body, so only these last bytes are
    // compared; the previous test covers the fields before them.
    const std::string tail = U32(0) + U32(0);
    // Without this check a shorter body would make the unsigned subtraction below wrap around, and
    // substr would throw.
    ASSERT_GE(answers[0].second.size(), tail.size());
    EXPECT_EQ(answers[0].second.substr(answers[0].second.size() - tail.size()), tail)
        << "mask 0, no tags, no carried items";

    // Made without Warden, so it is never enrolled; the assertion below confirms that before the
    // refusal is tested.
    CQVSCreature& stray = Make<CQVSCreature>(3.0f);
    ASSERT_EQ(stray.LookUpFaction(), nullptr);
    EXPECT_FALSE(Ask(stray.GetId()));
    EXPECT_TRUE(Answers().empty());
}

TEST_F(DebugInfoTest, AnItemSendsItsStaticPropertyCodesAndAnAreaItsTag)
{
    CQVSItem* const charm = Tagged("SALT_CHARM");
    CQVItemPropertyEntry first;
    first.kind = 14;
    CQVItemPropertyEntry second;
    second.kind = 3;
    // Kind 14 stands before 3, so the expected bytes show that the codes keep the list's order and
    // are not sorted.
    charm->staticProperties = {first, second};
    CQVSItem* const pebble = Tagged("PEBBLE");

    EXPECT_TRUE(Ask(charm->GetId()));
    EXPECT_TRUE(Ask(pebble->GetId()));
    EXPECT_TRUE(Ask(m_area->GetId()));
    // All three requests are made before the answers are read, so this also checks that the
    // answers arrive in the order asked. The pebble has no properties and sends a count of 0 with
    // no codes after it.
    const std::vector<std::pair<std::uint8_t, std::string>> expected = {
        {CQVSMessage::kDebugInfoItem, Id(charm->GetId()) + Text("SALT_CHARM") + U32(2) + U16(14) + U16(3)},
        {CQVSMessage::kDebugInfoItem, Id(pebble->GetId()) + Text("PEBBLE") + U32(0)},
        {CQVSMessage::kDebugInfoArea, Id(m_area->GetId()) + Text(m_area->GetTag().GetChars())},
    };
    EXPECT_EQ(Answers(), expected);
}

TEST_F(DebugInfoTest, APlaceableSendsItsSavesTemplateAndFactionWhenTheFactionIsKnown)
{
    CQVSPlaceable& crate = Make<CQVSPlaceable>(2.0f);
    crate.name.SetString(0, CExoText("Fish crate"), 0);
    crate.tag = CExoText("CRATE_3");
    crate.hardness = 5;
    crate.hitPoints = 9;
    // The three saves have different values, so an exchange of any two in the answer would be
    // noticed.
    crate.fortitude = 4;
    crate.reflex = 1;
    crate.will = 2;
    crate.templateResRef = CResName("fishcrate");
    crate.faction = static_cast<std::uint32_t>(m_factionId);
    EXPECT_TRUE(Ask(crate.GetId()));
    const std::string expected = Id(crate.GetId()) + Bool(false) + Text("Fish crate") + Text("CRATE_3") + U8(5) +
                                 I16(9) + U8(4) + U8(1) + U8(2) + Name16("fishcrate") + Text("tide_wardens");
    auto answers = Answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, CQVSMessage::kDebugInfoPlaceable);
    EXPECT_EQ(answers[0].second, expected);

    // No faction has this id. Nothing else about the crate changes, so the refusal can only come
    // from the faction lookup.
    crate.faction = 999;
    EXPECT_FALSE(Ask(crate.GetId()));
    EXPECT_TRUE(Answers().empty());
}

TEST_F(DebugInfoTest, NothingAnswersWithTheSwitchOffForAnotherKindOrACutRequest)
{
    CQVSItem* const charm = Tagged("SALT_CHARM");
    // The item is one the server would answer for, which leaves the switch as the only reason for
    // the refusal.
    m_server->SetCheatsEnabled(0);
    EXPECT_FALSE(Ask(charm->GetId()));
    EXPECT_TRUE(Answers().empty()) << "the cheat switch is off";

    m_server->SetCheatsEnabled(1);
    // A door is a real object, but of a kind the request has no answer for; the id asked for after
    // it belongs to no object.
    CQVSDoor& hatch = Make<CQVSDoor>(3.0f);
    EXPECT_FALSE(Ask(hatch.GetId()));
    EXPECT_FALSE(Ask(0x7EFFFFF0u));
    // The header is complete, but only two bytes of the object id follow, so the id cannot be
    // read.
    const std::uint8_t cut[] = {'p', CQVSMessage::kMajorInput, CQVSMessage::kInputDebugInfo, 1, 2};
    EXPECT_FALSE(m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), cut, sizeof(cut)));
    EXPECT_TRUE(Answers().empty());
}

} // namespace
