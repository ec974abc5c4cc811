// Examining an object ('p' 6/5): the popup each kind of object answers
// with (major 27), field by field, the trap examination a trigger starts,
// and the chat text of a kind that has no popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordBytes.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSTrigger.h"
#include "support/MessageBytes.h"

using namespace Zel::Test;

namespace {

// Each test sends an examine request as raw client bytes through the server's message handler and
// compares the reply, byte for byte, with a string put together field by field in the order of the
// wire. Hero() is the creature that examines, and m_client collects what the server sends.
// Popups() empties that collection, so every check sees only the replies since the last one. Where
// a field depends on game rules, the expected value comes from the object's own getter: the tests
// fix the place and width of the field, not the rule behind it.
class InfoPopupTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        // The creature is fetched before the list is cleared, so that messages sent while setting
        // up don't count as replies.
        Hero();
        m_client.received.clear();
    }

    bool Examine(ObjectId object)
    {
        const std::vector<std::uint8_t> body = RecordBytes().Id(object).Take();
        std::vector<std::uint8_t> record{'p', CQVSMessage::kMajorInput, CQVSMessage::kInputExamine};
        record.insert(record.end(), body.begin(), body.end());
        // Returns the handler's answer, which is true even when there was nothing to examine;
        // whether a popup came has to be checked through Popups().
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }

    // The popups received since the last call, as (minor, body) pairs.
    std::vector<std::pair<std::uint8_t, std::string>> Popups()
    {
        std::vector<std::pair<std::uint8_t, std::string>> popups;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorGuiInfoPopup)) {
            // The string is built from the byte range, so zero bytes inside the body are kept and
            // counted in the comparison.
            popups.emplace_back(message.minor, std::string(message.body.begin(), message.body.end()));
        }
        return popups;
    }

    static CExoLocText Named(const char* text)
    {
        CExoLocText named;
        // The text goes in under language 0, the one Loc() expects to come back.
        named.SetString(0, CExoText(text), 0);
        return named;
    }

    // A local text in the player's language.
    static std::string Loc(const std::string& text) { return Bool(false) + Text(text); }
};

TEST_F(InfoPopupTest, ACreatureIsDescribedWithItsNamesPortraitHealthAttitudeAndRating)
{
    CQVSCreature& keeper = Make<CQVSCreature>(2.0f);
    CQVSCreatureStatistics& stats = keeper.GetStatistics();
    stats.Description = Named("A keeper of tide tables.");
    stats.FirstName = Named("Ysolde");
    stats.LastName = Named("Marrow");
    stats.IsPC = 0;
    stats.ChallengeRating = 2.5f;
    EXPECT_TRUE(Examine(keeper.GetId()));
    const std::uint16_t portrait = keeper.GetPortraitId();
    std::string expected = Id(keeper.GetId()) + Loc("A keeper of tide tables.") + Bool(true) + Loc("Ysolde") +
                           Loc("Marrow") + U16(portrait);
    // Portrait ids 0xFFFE and 0xFFFF are followed by a 16-byte resource name; a smaller id stands
    // alone.
    if (portrait >= 0xFFFE) {
        expected += std::string(keeper.GetPortraitResName().GetBytes(), 16);
    }
    // The attitude is that of the examining creature toward the keeper, not the other way round.
    expected += U8(static_cast<std::uint8_t>(keeper.GetHealthBand())) +
                U8(static_cast<std::uint8_t>(Hero().GetAttitudeTo(keeper.GetId()))) + F32(2.5f);
    const auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].first, CQVSMessage::kGuiInfoCreature);
    EXPECT_EQ(popups[0].second, expected);
}

TEST_F(InfoPopupTest, AnItemIsDescribedWithItsUsesAndAGoneItemByTheInvalidIdAlone)
{
    CQVSItem* const item = NewItem(kGrenade, 2);
    item->description = Named("A tin of harbour flares.");
    item->charges = 3;
    // The property reappears at the end of the body: a count of 1, its kind, subtype 12, the 4
    // given here, and the parameter 7 as a single byte.
    CQVItemPropertyEntry use = UseProperty(4);
    use.subtype = 12;
    use.parameterValue = 7;
    item->useProperties = {use};
    // The call gets its own pointer variable, so item keeps pointing at the flares whatever
    // becomes of the argument.
    CQVSItem* stored = item;
    Hero().ReceiveItem(stored, kInvalidObjectId, kInvalidObjectId, 0);
    EXPECT_TRUE(Examine(item->GetId()));
    const std::uint8_t required = item->GetRequiredLevel();
    // The required level is written only when the creature doesn't reach it. Working out the flag
    // here lets the expected body fit either outcome.
    const bool levelMet = Hero().GetStatistics().GetTotalLevel(0) >= required;
    const std::string expected = Id(item->GetId()) + Bool(true) + Bool(Hero().IsItemUsable(item) != 0) +
                                 Loc("A tin of harbour flares.") + Bool(levelMet) +
                                 (levelMet ? std::string() : U8(required)) + U32(3) + U32(item->ComputeCost()) +
                                 U16(1) + U16(CQVItemPropertyEntry::kKindUse) + U16(12) + U16(4) + U8(7);
    auto popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].first, CQVSMessage::kGuiInfoItem);
    EXPECT_EQ(popups[0].second, expected);

    // An identified description is preferred once it has a text.
    item->identifiedDescription = Named("Flares of the pilots' guild.");
    // The earlier popup has been taken, so exactly one is waiting after this. Only the description
    // is looked for, as the whole layout was compared above.
    Examine(item->GetId());
    popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_NE(popups[0].second.find(Loc("Flares of the pilots' guild.")), std::string::npos);

    // An item gone by the time its popup is written: the invalid id alone.
    ASSERT_TRUE(m_server->GetMessageObject()->SendInfoPopupItem(Player().GetPlayerId(), &Hero(), 0x7EFFFFF0u));
    popups = Popups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].first, CQVSMessage::kGuiInfoItem);
    EXPECT_EQ(popups[0].second, Id(kInvalidObjectId));
}

TEST_F(InfoPopupTest, PlaceablesAndDoorsShowTheirDescriptionsAndATriggerIsExaminedForItsTrap)
{
    CQVSPlaceable& bollard = Make<CQVSPlaceable>(2.0f);
    bollard.description = Named("An iron bollard.");
    CQVSDoor& hatch = Make<CQVSDoor>(3.0f);
    hatch.description = Named("A tarred hatch.");
    EXPECT_TRUE(Examine(bollard.GetId()));
    EXPECT_TRUE(Examine(hatch.GetId()));
    // Listed in the order of the two Examine calls; comparing whole vectors checks the number and
    // order of the popups as well.
    const std::vector<std::pair<std::uint8_t, std::string>> expected = {
        {CQVSMessage::kGuiInfoPlaceable, Id(bollard.GetId()) + Loc("An iron bollard.")},
        {CQVSMessage::kGuiInfoDoor, Id(hatch.GetId()) + Loc("A tarred hatch.")},
    };
    EXPECT_EQ(Popups(), expected);

    // A trigger has no popup: the trap examination goes on the queue, and
    // its own popup follows the examination's roll.
    CQVSTrigger& plate = Make<CQVSTrigger>(1.5f);
    plate.isTrap = 1;
    // The list is sized first, since writing entry 1 needs it to exist.
    Hero().GetStatistics().SkillRanks.resize(8);
    Hero().GetStatistics().SkillRanks[1] = 2;
    EXPECT_TRUE(Examine(plate.GetId()));
    EXPECT_TRUE(Popups().empty());
    ASSERT_EQ(Hero().GetQueuedActionCount(), 1);
    EXPECT_EQ(Hero().GetActionQueue().front().type, kActionExamineTrap);
    // Starts as the invalid id, so a match with the trigger can only come from the queued action's
    // first object parameter.
    ObjectId examined = kInvalidObjectId;
    ASSERT_TRUE(Hero().GetActionQueue().front().GetObjectId(0, examined));
    EXPECT_EQ(examined, plate.GetId());
}

TEST_F(InfoPopupTest, AnAreaAnswersWithTheChatTextAndAnObjectGoneWithNothing)
{
    // Chat that came earlier is thrown away, so the size check below counts only the answer to
    // this request.
    m_client.Take(CQVSMessage::kMajorChat);
    EXPECT_TRUE(Examine(m_area->GetId()));
    EXPECT_TRUE(Popups().empty());
    const auto chat = m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(chat.size(), 1u);
    const std::string body(chat[0].body.begin(), chat[0].body.end());
    EXPECT_NE(body.find("Feature not implemented: Examine unhandled for this object type."), std::string::npos);

    // The request is still answered with true, but neither a popup nor a chat text is sent.
    EXPECT_TRUE(Examine(0x7EFFFFF0u)) << "nothing to examine";
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorChat).empty());
}

} // namespace
