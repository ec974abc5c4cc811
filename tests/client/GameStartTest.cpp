// A game start between the two halves as the program runs it: a server and
// a client application joined over the loopback transport, each handing what
// it receives to its own message object. The client asks for the server's
// state and the module, and from there the messages alone carry the game on:
// the module loads and runs, the client uploads its waiting character, is
// admitted, builds its module and is sent its area, the custom tokens and the
// player list; once the first object update pass has brought the area's
// objects the client says the area is shown, the player is in the game, its
// creature set down and the player list sent again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlayer.h"
#include "datatools/Archives.h"
#include "datatools/GffBuilder.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/RuleTableSet.h"
#include "exobase/CExoPathAliases.h"
#include "net/CNetLayer.h"
#include "net/CQVMessage.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerCoreFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSArea.h"
#include "support/ScopedRules.h"

namespace {

using namespace DataTools;

constexpr const char* kModule = "zt_quay";
constexpr const char* kArea = "zt_quay";

// One record as an application's message entry received it.
struct Record {
    char kind = 0;
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::vector<std::uint8_t> body;
    // The client's load bar once the client handled the record.
    std::int32_t barAfter = 0;

    std::string Text() const { return std::string(body.begin(), body.end()); }
    std::string Name() const
    {
        return std::string(1, kind) + " " + std::to_string(major) + "/" + std::to_string(minor);
    }
};

Record ToRecord(const std::uint8_t* payload, std::uint32_t length)
{
    Record record;
    record.kind = static_cast<char>(payload[0]);
    // Texts carry no header: their body is all after the kind byte.
    const bool text = record.kind == 's' || record.kind == 'S';
    const std::uint32_t header = text ? 1 : CQVMessage::kHeaderSize;
    if (!text && length >= CQVMessage::kHeaderSize) {
        record.major = payload[1];
        record.minor = payload[2];
    }
    if (length >= header) {
        record.body.assign(payload + header, payload + length);
    }
    return record;
}

// Reads a record's body.
class Body {
public:
    explicit Body(const Record& record)
    {
        m_message.BeginRead(record.body.data(), static_cast<std::uint32_t>(record.body.size()), 0, 0);
    }
    CQVMessage* operator->() { return &m_message; }

private:
    CQVMessage m_message;
};

class RecordingServer : public CServerExoApp {
public:
    std::int32_t HandleMessage(std::uint32_t playerId, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t flag) override
    {
        if (flag == 0 && payload != nullptr && length > 0) {
            received.push_back(ToRecord(payload, length));
        }
        return CServerExoApp::HandleMessage(playerId, payload, length, flag);
    }
    std::vector<Record> received;
};

class RecordingClient : public CClientExoApp {
public:
    std::int32_t HandleMessage(std::uint32_t playerId, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t flag) override
    {
        const std::int32_t answer = CClientExoApp::HandleMessage(playerId, payload, length, flag);
        if (flag == 0 && payload != nullptr && length > 0) {
            received.push_back(ToRecord(payload, length));
            received.back().barAfter = GetCore()->loadScreen.barPosition;
        }
        return answer;
    }
    std::vector<Record> received;
};

class GameStartTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        CExoPathAliases& aliases = m_system.GetPathAliases();
        aliases.AddAlias("MODULES", Aliased("\\modules"));
        aliases.AddAlias("ZBMFILES", Aliased("\\zbmfiles"));
        aliases.AddAlias("SERVERVAULT", Aliased("\\servervault"));
        aliases.AddAlias("LOCALVAULT", Aliased("\\localvault"));
        for (const char* folder : {"modules", "currentgame", "servervault", "localvault", "hd0/temp"}) {
            std::filesystem::create_directories(m_folder / folder);
        }
        RuleTableSet tables = BuildRuleTableSet();
        for (int row = 0; row < 5; ++row) {
            tables.tables.at("loadscreens").table.rows.push_back({"zt_screen" + std::to_string(row), {}});
        }
        Zel::Test::WriteRuleTables(m_folder / "rules", tables);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        WriteModule();

        // The client as the program has it: its message objects, the load
        // bar's stage shares, and its own link for the server's direct calls.
        m_client = std::make_unique<RecordingClient>();
        Client().message = std::make_unique<CQVCMessage>(*m_client);
        Client().textMessage = std::make_unique<CQVCTextMessage>(Client().serverInfo);
        for (std::size_t stage = 0; stage < std::size(CServerClientLink::kLoadBarStageShares); ++stage) {
            m_client->SetLoadBarStageShare(static_cast<std::int32_t>(stage),
                                           CServerClientLink::kLoadBarStageShares[stage]);
        }
        auto server = std::make_unique<RecordingServer>();
        m_recordingServer = server.get();
        m_server = std::move(server);
        m_server->StartUp();
        ASSERT_TRUE(m_client->ConnectLocalPlayer());
        Frames(1);
        ASSERT_EQ(m_server->GetPlayers().size(), 1u);
    }

    void TearDown() override
    {
        StopServer();
        if (m_client) {
            Client().netLayer.reset();
            m_client.reset();
        }
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    // The quay: one area, its entry off the quay's edge, a loading screen of
    // its own and a noted waypoint whose note names a custom token.
    void WriteModule()
    {
        ModuleDescription module;
        module.name = kModule;
        module.entryX = 12.9f;
        module.entryY = -3.7f;
        module.entryZ = 0.5f;
        ModuleArea area;
        area.name = kArea;
        area.displayName = "Salt Quay";
        area.settings.loadScreenId = 3;
        ModuleObject steps{ModuleObjectKind::Waypoint, "zt_steps", "zt_steps", 2.0f, 3.0f, 0.0f};
        steps.mapNote = "Ferry to <CUSTOM10>";
        area.objects.push_back(steps);
        module.areas.push_back(area);
        Write(std::string("modules/") + kModule + ".mod", BuildModuleArchive(module));
    }

    // The new character the front end leaves for the upload.
    std::string WriteNewCharacter()
    {
        GffStruct character;
        character.fields = {
            GffField::LocText("FirstName", 0xFFFFFFFF, {{0, "Wren"}}),
            GffField::LocText("LastName", 0xFFFFFFFF, {{0, "Ashby"}}),
            GffField::UInt8("IsPC", 1),
            GffField::List("ClassList",
                           {GffStruct{2, {GffField::Int32("Class", 0), GffField::Int16("ClassLevel", 1)}}}),
        };
        const std::string file = BuildGff("BIC ", character);
        Write("hd0/temp/temp.bic", file);
        return file;
    }

    // Frames of both halves: the server's tick, then the client's drain.
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            m_server->RunTick();
            Client().netLayer->DrainIncoming(true);
        }
    }

    CClientAppCore& Client() { return *m_client->GetCore(); }

    // The records the client took since the last call, in order: the
    // families of a game start only, not the object updates and party lists
    // of the running game nor the status texts.
    std::vector<Record> TakeAtClient()
    {
        static constexpr std::uint8_t kGameStartFamilies[] = {1, 2, 3, 4, 10, 44, 45, 50};
        std::vector<Record> taken;
        for (Record& record : m_client->received) {
            if (record.kind == 'P' && std::find(std::begin(kGameStartFamilies), std::end(kGameStartFamilies),
                                                record.major) != std::end(kGameStartFamilies)) {
                taken.push_back(std::move(record));
            }
        }
        m_client->received.clear();
        return taken;
    }

    std::vector<Record> TakeAtServer() { return std::exchange(m_recordingServer->received, {}); }

    static std::vector<std::string> Names(const std::vector<Record>& records)
    {
        std::vector<std::string> names;
        for (const Record& record : records) {
            names.push_back(record.kind == 's' || record.kind == 'S' ? record.kind + (" " + record.Text())
                                                                     : record.Name());
        }
        return names;
    }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    std::unique_ptr<RecordingClient> m_client;
    RecordingServer* m_recordingServer = nullptr;
};

TEST_F(GameStartTest, TheMessagesAloneTakeTheNewCharacterIntoTheModulesArea)
{
    const std::string character = WriteNewCharacter();
    GetTlkTable()->StoreCustomToken(10, CExoText("Gullholm"));
    // What the front end does to start a new game.
    m_client->SetPendingCharacter(CExoText("temp"));
    ASSERT_TRUE(Client().message->SendServerStatusRequest());
    ASSERT_TRUE(m_client->SendAdminText(CExoText("Module.Load ") + CExoText(kModule)));
    Frames(8);

    // The server heard the status request and the load, then the client's
    // run on 1/1, its character on 1/3, its module built on 3/1 and, once
    // the first object update pass brought the whole of the area (its
    // progress record's last stage), the area shown, once.
    const std::vector<Record> atServer = TakeAtServer();
    ASSERT_EQ(Names(atServer), (std::vector<std::string>{"p 1/0", "s Module.Load zt_quay", "s Module.Run", "p 2/1",
                                                         "p 3/2", "p 4/3"}));
    Body upload(atServer[3]);
    const std::uint32_t size = upload->ReadUInt32(32);
    const std::uint8_t* const bytes = upload->ReadBytes(size);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(bytes, bytes + size), character) << "the character waiting in TEMP:temp";
    EXPECT_FALSE(upload->HasUnreadData());

    // The client heard the idle server, the load bar of the module's load
    // step by step, the module loaded and running, its login accepted, the
    // module, its area, the custom tokens and the players, and the players
    // again once the player is in the game.
    const std::vector<Record> atClient = TakeAtClient();
    ASSERT_EQ(Names(atClient), (std::vector<std::string>{"P 1/2", "P 44/1", "P 44/2", "P 44/2", "P 44/3", "P 1/1",
                                                         "P 1/3", "P 2/5", "P 3/1", "P 4/1", "P 50/2", "P 10/2",
                                                         "P 10/1", "P 10/2", "P 10/1"}));
    const auto words = [](const Record& record) {
        Body body(record);
        std::vector<std::uint32_t> values;
        while (body->HasUnreadData()) {
            values.push_back(body->ReadUInt32(32));
        }
        return values;
    };
    EXPECT_EQ(words(atClient[1]), (std::vector<std::uint32_t>{1})) << "a module's load";
    EXPECT_EQ(words(atClient[2]), (std::vector<std::uint32_t>{0, 1})) << "the module's information";
    EXPECT_EQ(words(atClient[3]), (std::vector<std::uint32_t>{1, 1})) << "its area";
    EXPECT_EQ(words(atClient[4]), (std::vector<std::uint32_t>{1, 0})) << "a module's load that succeeded";
    EXPECT_EQ(atClient[8].barAfter, 30) << "the module built fills the load bar's first two stages";
    Body area(atClient[9]);
    area->ReadUInt8(8);
    const Vector place = area->ReadVector();
    area->ReadFloat(32);
    EXPECT_NEAR(place.x, 12.9f, 1e-4f);
    EXPECT_NEAR(place.y, -3.7f, 1e-4f);
    EXPECT_TRUE(area->ReadBool()) << "the new character enters at the module's entry";
    Body tokens(atClient[10]);
    EXPECT_EQ(tokens->ReadUInt32(32), 1u);
    EXPECT_EQ(tokens->ReadInt32(32), 10);
    EXPECT_EQ(tokens->ReadText(32), "Gullholm");

    // What the messages left on each side.
    EXPECT_EQ(Client().serverState, 2);
    EXPECT_TRUE(Client().loginAccepted);
    ASSERT_NE(m_client->GetModule(), nullptr);
    EXPECT_EQ(m_client->GetModule()->GetModuleName(), kModule);
    ASSERT_EQ(Client().players.size(), 1u);
    EXPECT_EQ(Client().players.front()->creatureName, "Wren Ashby");
    CQVSPlayer& player = *m_server->GetPlayers().front();
    EXPECT_EQ(player.playerState, 2) << "in the game";
    EXPECT_EQ(player.enteredArea, 1);
    const CQVSCreature* const creature = m_server->FindCreature(player.GetControlledObject());
    ASSERT_NE(creature, nullptr);
    CExoText firstName;
    creature->GetStatistics().FirstName.GetStringNoCache(0, firstName, 0);
    EXPECT_EQ(firstName, "Wren");

    // Its creature stands in the area and the load bar is full; nothing
    // more is said of the area.
    Frames(2);
    EXPECT_EQ(Names(TakeAtServer()), std::vector<std::string>{}) << "4/3 goes once";
    EXPECT_EQ(Client().loadScreen.barPosition, 99) << "the passes filled the load bar";
    EXPECT_EQ(player.playerState, 2);
    const CQVSArea* const shown = m_server->GetModule()->GetCurrentArea();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(creature->GetAreaId(), shown->GetId());
}

} // namespace
