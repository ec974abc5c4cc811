// The client's side of the cheats (major 15): the blood impact a blow
// leaves on the player's creature, from the server's own answer, and the
// server's cheat switch kept as the client's copy.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ClientItemsFixture.h"
#include "audio/CExoSoundSource.h"
#include "datatools/SmallFormatBuilders.h"
#include "datatools/TlkBuilder.h"
#include "net/MessageMajor.h"
#include "render/scene/Gob.h"
#include "resources/CQVTlkTable.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CServerExoApp.h"
#include "server/app/RecordBytes.h"
#include "server/creatures/CQVSCreature.h"

namespace {

// Follows a cheat from the player's request through the server's answer to its effect on the
// client. FromPlayer feeds the server a request, Deliver drains the answers and hands them to the
// client's dispatcher, and Raw skips the server for handmade bodies. The fixture supplies the art,
// talk table and sound set that the blood impact and pain sound are loaded from, and switches
// cheats on at the server only, so the client's copy still starts at 0.
constexpr const char* kBloodModel = "vwp_l_blood_nast";
constexpr std::uint32_t kPainLine = 7;
constexpr std::uint8_t kPainEntry = 10;

// Copies by range, so zero bytes inside an id or flag survive the change to a string.
std::string Bytes(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

class ClientCheatTest : public ClientItemsFixture {
protected:
    void SetUp() override
    {
        ClientItemsFixture::SetUp();
        // A plain cube stored under the blood model's name. The name is what counts, since the
        // client loads the impact by it; the model comes as two files and both are written.
        const DataTools::BinaryModelFiles cube = DataTools::WriteBinaryModel(DataTools::CubeModel(kBloodModel));
        Write(std::string("art/") + kBloodModel + ".mdl", cube.mdl);
        Write(std::string("art/") + kBloodModel + ".mdx", cube.mdx);
        DataTools::TlkFileSpec talk;
        talk.entries.resize(kPainLine + 1);
        talk.entries[kPainLine] = {"Ow!", "vo_ow"};
        Write("dialog.tlk", DataTools::BuildTlk(talk));
        ASSERT_TRUE(m_talkTable.OpenFile("ARC:dialog", 0));
        m_previousTable = GetTlkTable();
        SetTlkTable(&m_talkTable);
        std::array<std::uint32_t, DataTools::kSoundSetSituations> references{};
        // All other entries stay without a sound, so hearing "vo_ow" can only come from the pain
        // entry.
        references.fill(DataTools::kSoundSetNoSound);
        references[kPainEntry] = kPainLine;
        Write("ssf/c_deckhand.ssf", DataTools::BuildSoundSet(references));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:ssf"));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:art"));

        CQVCArea& area = ShowArea();
        m_heroCopy = &ClientCreature(Hero().GetId() | kClientObjectIdBit);
        m_heroCopy->SetArea(&area);
        // The height of 0.5 is the base for the impact's expected place.
        m_heroCopy->SetPosition(Vector{1.0f, 0.0f, 0.5f});
        m_heroCopy->SetSoundSet(4, CResName("c_deckhand"));
        m_server->SetCheatsEnabled(1);
        // Messages caused by the setup are dropped, so they do not show up among a test's answers.
        m_client.received.clear();
    }

    void TearDown() override
    {
        SetTlkTable(m_previousTable);
        ClientItemsFixture::TearDown();
        // The cached model is looked up by name and released last, after the base fixture has
        // taken down what it set up.
        ModelTest::Release(FindCachedModel(kBloodModel));
    }

    bool FromPlayer(std::uint8_t minor, const std::vector<std::uint8_t>& body)
    {
        // The small 'p' marks a record from a client; the server's answers carry a capital 'P'.
        std::vector<std::uint8_t> record{'p', MessageMajor::Cheat, minor};
        record.insert(record.end(), body.begin(), body.end());
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }

    // Hands the cheat answers the server sent since the last call to the
    // client; the result of each.
    std::vector<bool> Deliver()
    {
        // Answers may still be waiting in the client's net, so they are drained before Take looks
        // for them.
        m_client.net.DrainIncoming(true);
        std::vector<bool> results;
        for (const auto& message : m_client.Take(MessageMajor::Cheat)) {
            std::vector<std::uint8_t> record{'P', message.major, message.minor};
            record.insert(record.end(), message.body.begin(), message.body.end());
            results.push_back(
                m_message->HandleServerMessage(record.data(), static_cast<std::uint32_t>(record.size())));
        }
        return results;
    }

    bool Raw(std::uint8_t minor, const std::string& body)
    {
        std::string record{'P', static_cast<char>(MessageMajor::Cheat), static_cast<char>(minor)};
        record += body;
        return m_message->HandleServerMessage(reinterpret_cast<const std::uint8_t*>(record.data()),
                                              static_cast<std::uint32_t>(record.size()));
    }

    CQVTlkTable m_talkTable;
    CTlkTable* m_previousTable = nullptr;
    CQVCCreature* m_heroCopy = nullptr;
};

TEST_F(ClientCheatTest, ABlowOnNobodyShowsBloodAboveThePlayersCreatureAndItsPainSound)
{
    Hero();
    // False does not mean that the blow was refused: the handler returns it and still sends the
    // one answer that Deliver finds next.
    EXPECT_FALSE(FromPlayer(CQVSMessage::kCheatBlow, RecordBytes().B(0).Take()));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});

    Gob* const blood = m_heroCopy->GetImpactModel();
    ASSERT_NE(blood, nullptr);
    // The impact has to stand in the creature's own scene to be drawn along with it.
    EXPECT_EQ(blood->GetScene(), m_heroCopy->GetScene());
    const Vector place = blood->GetPosition();
    EXPECT_FLOAT_EQ(place.x, 1.0f);
    EXPECT_FLOAT_EQ(place.y, 0.0f);
    // The creature stands at 0.5, so the impact belongs at 0.5 + 0.4 = 0.9, with x and y
    // unchanged.
    EXPECT_FLOAT_EQ(place.z, 0.9f) << "0.4 above the creature";
    ASSERT_NE(m_heroCopy->GetSoundSetSource(), nullptr);
    EXPECT_EQ(m_heroCopy->GetSoundSetSource()->GetResName(), CResName("vo_ow"));

    // Another blow's impact takes the place of the first.
    EXPECT_FALSE(FromPlayer(CQVSMessage::kCheatBlow, RecordBytes().B(0).Take()));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});
    // The model is asked for afresh; the pointer taken after the first blow must not be used once
    // that impact has been replaced.
    EXPECT_NE(m_heroCopy->GetImpactModel(), nullptr);

    // A creature the client lacks is passed over; a cut id is refused.
    EXPECT_TRUE(Raw(CQVCMessage::kCheatBloodImpact, Bytes(RecordBytes().Id(0x4242).Take())));
    // Seven bytes, one short of an id.
    EXPECT_FALSE(Raw(CQVCMessage::kCheatBloodImpact, std::string(7, '\0')));
}

TEST_F(ClientCheatTest, TheServersSwitchBecomesTheClientsCopy)
{
    // The server's switch has been on since SetUp, yet the client's copy changes only when the
    // message arrives.
    ASSERT_EQ(m_app->GetCheatsEnabled(), 0);
    ASSERT_TRUE(m_server->GetMessageObject()->SendCheatSwitch(true));
    EXPECT_EQ(Deliver(), std::vector<bool>{true});
    EXPECT_EQ(m_app->GetCheatsEnabled(), 1);
    EXPECT_FALSE(Raw(CQVCMessage::kCheatSwitch, "")) << "cut short";
    EXPECT_TRUE(Raw(CQVCMessage::kCheatSwitch, Bytes(RecordBytes().B(0).Take())));
    // The switch works both ways: a body of 0 turns the copy off again after the server's 1.
    EXPECT_EQ(m_app->GetCheatsEnabled(), 0);

    // Minor 12 is read and dropped; other minors are refused.
    EXPECT_TRUE(Raw(CQVCMessage::kCheatCreatureFlag, Bytes(RecordBytes().Id(0x10).B(1).Take())));
    // The id alone lacks the flag byte after it, so even a message whose content is dropped must
    // have its full body.
    EXPECT_FALSE(Raw(CQVCMessage::kCheatCreatureFlag, Bytes(RecordBytes().Id(0x10).Take())));
    EXPECT_FALSE(Raw(2, ""));
}

} // namespace
