// The player's party requests (14) and map pins (32) on the server: the
// feedback each request answers with, the pins' numbers and variables on
// the creature the player controls, and the bodies refused.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "RecordBytes.h"
#include "ServerCoreFixture.h"
#include "exobase/CExoPathAliases.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

constexpr const char* kModule = "tst_jetty";
constexpr std::uint8_t kMajorParty = 14;
constexpr std::uint8_t kMajorFeedback = 18;
constexpr std::uint8_t kFeedbackGeneral = 11;

class PartyAndPinMessagesTest : public PlayerInModuleFixture {
protected:
    CQVSCreature& EnterArea() { return EnterOneAreaModule(kModule); }

    void Drain()
    {
        m_client.net.DrainIncoming(true);
        m_client.received.clear();
    }

    bool Dispatch(std::uint8_t major, std::uint8_t minor, const std::vector<std::uint8_t>& bytes)
    {
        return DispatchFromPlayer(major, minor, bytes);
    }

    // A creature in the hero's area, in a faction of its own kind.
    CQVSCreature& Stranger(bool playerCharacter)
    {
        auto* const creature = new CQVSCreature();
        creature->SetPlayerCharacter(playerCharacter ? 1 : 0);
        creature->statisticsIsPC = playerCharacter ? 1 : 0;
        m_server->GetFactionRegistry()->GetFactionById(2)->EnrollMember(creature->GetId(), 1);
        return *creature;
    }

    // The general feedback ids the player was sent since the last call.
    std::vector<std::int32_t> Feedback()
    {
        std::vector<std::int32_t> ids;
        for (const CapturingClient::Received& message : m_client.Take(kMajorFeedback)) {
            if (message.minor == kFeedbackGeneral) {
                BodyReader body(message);
                ids.push_back(body->ReadUInt16(16));
            }
        }
        m_client.received.clear();
        return ids;
    }

    static std::vector<std::uint8_t> Pin(float x, const std::string& note)
    {
        return RecordBytes().F(x).F(2.0f).F(0.5f).Text(CExoText(note.c_str())).Take();
    }

    static std::vector<std::uint8_t> Target(ObjectId id) { return RecordBytes().Id(id).Take(); }
};

TEST_F(PartyAndPinMessagesTest, PinsAreNumberedOnTheControlledCreatureAndAnsweredWhenAdded)
{
    CQVSCreature& hero = EnterArea();
    const CQVScriptVarTable& variables = hero.localVariables;
    for (const char* note : {"nets", "crab pots", "the ferry"}) {
        EXPECT_TRUE(Dispatch(CQVSMessage::kMajorMapPin, CQVSMessage::kMapPinAdd, Pin(1.0f, note)));
    }
    EXPECT_EQ(variables.GetInt(CExoText("ZB_TOTAL_MAP_PINS")), 3);
    std::vector<CapturingClient::Received> answers = m_client.Take(CQVSMessage::kMajorMapPin);
    ASSERT_EQ(answers.size(), 3u);
    BodyReader last(answers[2]);
    EXPECT_EQ(answers[2].minor, CQVSMessage::kMapPinAdded);
    EXPECT_FLOAT_EQ(last->ReadFloat(32), 1.0f);
    EXPECT_FLOAT_EQ(last->ReadFloat(32), 2.0f);
    EXPECT_FLOAT_EQ(last->ReadFloat(32), 0.5f);
    EXPECT_EQ(std::string(last->ReadText(32).GetChars()), "the ferry");
    EXPECT_EQ(last->ReadUInt32(32), 3u);
    EXPECT_FALSE(last->HasUnreadData());
    EXPECT_EQ(variables.GetObject(CExoText("ZB_MAP_PIN_AREA_3")), hero.GetAreaId());
    m_client.received.clear();

    // A deleted pin's number is never given out again; neither a delete nor
    // a change is answered.
    EXPECT_TRUE(Dispatch(CQVSMessage::kMajorMapPin, CQVSMessage::kMapPinDelete, RecordBytes().I32(2).Take()));
    EXPECT_TRUE(variables.GetString(CExoText("ZB_MAP_PIN_NTRY_2")).IsEmpty());
    const std::vector<std::uint8_t> change = RecordBytes().F(7.0f).F(0.0f).F(0.0f).Text(CExoText("moved")).U32(1).Take();
    EXPECT_TRUE(Dispatch(CQVSMessage::kMajorMapPin, CQVSMessage::kMapPinChange, change));
    EXPECT_FLOAT_EQ(variables.GetFloat(CExoText("ZB_MAP_PIN_XPOS_1")), 7.0f);
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorMapPin).empty());
    EXPECT_TRUE(Dispatch(CQVSMessage::kMajorMapPin, CQVSMessage::kMapPinAdd, Pin(1.0f, "buoy")));
    EXPECT_EQ(variables.GetString(CExoText("ZB_MAP_PIN_NTRY_4")), CExoText("buoy"));
    EXPECT_EQ(variables.GetInt(CExoText("ZB_TOTAL_MAP_PINS")), 4);
    Drain();

    // What is refused changes nothing: a change of a deleted or never made
    // pin, a place that is no number, a byte too many, another minor.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::uint8_t minor;
        std::vector<std::uint8_t> body;
    };
    const Case cases[] = {
        {"a deleted pin", 5, RecordBytes().F(1.0f).F(1.0f).F(1.0f).Text(CExoText("x")).U32(2).Take()},
        {"a pin never made", 5, RecordBytes().F(1.0f).F(1.0f).F(1.0f).Text(CExoText("x")).U32(9).Take()},
        {"pin 0", 5, RecordBytes().F(1.0f).F(1.0f).F(1.0f).Text(CExoText("x")).U32(0).Take()},
        {"no number", 2, Pin(nan, "fog")},
        {"a byte too many", 2, RecordBytes().F(1.0f).F(1.0f).F(1.0f).Text(CExoText("x")).U8(0).Take()},
        {"another minor", 4, Pin(1.0f, "echo")},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Dispatch(CQVSMessage::kMajorMapPin, c.minor, c.body)) << c.what;
    }
    EXPECT_EQ(variables.GetInt(CExoText("ZB_TOTAL_MAP_PINS")), 4);
    EXPECT_TRUE(variables.GetString(CExoText("ZB_MAP_PIN_NTRY_9")).IsEmpty());
    EXPECT_TRUE(variables.GetString(CExoText("ZB_MAP_PIN_NTRY_0")).IsEmpty());
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorMapPin).empty());

    // The numbers stop where an int ends.
    hero.localVariables.SetInt(CExoText("ZB_TOTAL_MAP_PINS"), std::numeric_limits<std::int32_t>::max());
    EXPECT_FALSE(Dispatch(CQVSMessage::kMajorMapPin, CQVSMessage::kMapPinAdd, Pin(1.0f, "last")));
    EXPECT_EQ(variables.GetInt(CExoText("ZB_TOTAL_MAP_PINS")), std::numeric_limits<std::int32_t>::max());

    // Pins go on the member the player controls at the time.
    CQVSCreature& member = Stranger(false);
    member.AssignArea(hero.LookUpArea());
    Player().SetControlledCreature(member.GetId());
    EXPECT_TRUE(Dispatch(CQVSMessage::kMajorMapPin, CQVSMessage::kMapPinAdd, Pin(3.0f, "hers")));
    EXPECT_EQ(member.localVariables.GetInt(CExoText("ZB_TOTAL_MAP_PINS")), 1);
    Player().SetControlledCreature(hero.GetId());
}

TEST_F(PartyAndPinMessagesTest, InvitationsAndRemovalsAnswerWithTheirFeedback)
{
    CQVSCreature& hero = EnterArea();
    hero.SetPlayerCharacter(1);
    m_server->GetFactionRegistry()->AppendFaction(0).EnrollMember(hero.GetId(), 1);
    CQVSCreature& busy = Stranger(false);
    busy.partyBusy = true;
    EXPECT_TRUE(Dispatch(kMajorParty, 9, Target(busy.GetId())));
    EXPECT_EQ(Feedback(), std::vector<std::int32_t>{34});

    CQVSCreature& invited = Stranger(false);
    invited.partyInvitationPending = 1;
    EXPECT_TRUE(Dispatch(kMajorParty, 9, Target(invited.GetId())));
    EXPECT_EQ(Feedback(), std::vector<std::int32_t>{35});

    CQVSCreature& shy = Stranger(false);
    shy.RememberDeclinedInviter(hero.GetId());
    EXPECT_TRUE(Dispatch(kMajorParty, 9, Target(shy.GetId())));
    EXPECT_EQ(Feedback(), std::vector<std::int32_t>{39});
    EXPECT_EQ(shy.partyInviterId, kInvalidObjectId) << "no invitation after a refusal";

    // Two player characters in the target's faction: it has a party.
    CQVSCreature& crewed = Stranger(true);
    CQVSCreature& crewmate = Stranger(true);
    EXPECT_TRUE(Dispatch(kMajorParty, 9, Target(crewed.GetId())));
    EXPECT_EQ(Feedback(), std::vector<std::int32_t>{202});
    crewmate.SetPlayerCharacter(0);
    crewmate.statisticsIsPC = 0;

    CQVSCreature& deckhand = Stranger(false);
    EXPECT_TRUE(Dispatch(kMajorParty, 9, Target(deckhand.GetId())));
    EXPECT_EQ(Feedback(), std::vector<std::int32_t>{36});
    EXPECT_EQ(deckhand.partyInviterId, hero.GetId());

    // Withdrawn, the invitation is gone; a second withdrawal finds none.
    EXPECT_TRUE(Dispatch(kMajorParty, 12, Target(deckhand.GetId())));
    EXPECT_EQ(Feedback(), std::vector<std::int32_t>{42});
    EXPECT_TRUE(Dispatch(kMajorParty, 12, Target(deckhand.GetId())));
    EXPECT_EQ(Feedback(), std::vector<std::int32_t>{43});

    // Accepting joins the inviter's faction, and every member hears of it.
    EXPECT_TRUE(Dispatch(kMajorParty, 9, Target(deckhand.GetId())));
    Feedback();
    Player().SetControlledCreature(deckhand.GetId());
    EXPECT_TRUE(Dispatch(kMajorParty, 11, Target(kInvalidObjectId)));
    EXPECT_EQ(deckhand.LookUpFaction(), hero.LookUpFaction());
    EXPECT_EQ(Feedback(), std::vector<std::int32_t>{38});
    Player().SetControlledCreature(hero.GetId());

    // A member that is not the leader removes nobody else.
    CQVSFaction& party = *hero.LookUpFaction();
    ASSERT_EQ(party.GetMembers().size(), 2u);
    Player().SetControlledCreature(deckhand.GetId());
    EXPECT_TRUE(Dispatch(kMajorParty, 7, Target(hero.GetId())));
    EXPECT_EQ(party.GetMembers().size(), 2u);
    EXPECT_TRUE(Feedback().empty());
    // Asking for the lead from below changes nothing, yet all are told.
    EXPECT_TRUE(Dispatch(kMajorParty, 8, Target(deckhand.GetId())));
    EXPECT_EQ(party.GetMembers().front(), hero.GetId());
    Player().SetControlledCreature(hero.GetId());
    EXPECT_EQ(Feedback(), std::vector<std::int32_t>{31});
    EXPECT_TRUE(Dispatch(kMajorParty, 8, Target(deckhand.GetId())));
    EXPECT_EQ(party.GetMembers().front(), deckhand.GetId());

    // The member list leaves the asker out; unknown minors and short bodies
    // are refused.
    Feedback();
    EXPECT_TRUE(Dispatch(kMajorParty, 2, {}));
    std::vector<CapturingClient::Received> lists = m_client.Take(kMajorParty);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].body, RecordBytes().I32(1).Id(deckhand.GetId()).Take());
    EXPECT_FALSE(Dispatch(kMajorParty, 9, {1, 2, 3}));
    EXPECT_FALSE(Dispatch(kMajorParty, 4, Target(deckhand.GetId())));
    EXPECT_FALSE(Dispatch(kMajorParty, 13, Target(deckhand.GetId())));
}

} // namespace
