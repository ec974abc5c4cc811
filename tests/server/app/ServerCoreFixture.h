// A started server core on a clock the test drives, with the game folders'
// aliases in the test folder and a stand-in client joined over the loopback
// transport that keeps every message the server sends it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ServerTimeFixture.h"
#include "datatools/Archives.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/RuleTableSet.h"
#include "exobase/CExoPathAliases.h"
#include "net/CBaseExoApp.h"
#include "net/CNetLayer.h"
#include "net/CQVMessage.h"
#include "resources/ResourceManagerFixture.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/creatures/CQVSCreature.h"
#include "support/ScopedRules.h"

// The client's side of the transport: keeps each message it receives.
class CapturingClient : public CBaseExoApp {
public:
    struct Received {
        std::uint8_t major = 0;
        std::uint8_t minor = 0;
        std::vector<std::uint8_t> body;
    };

    CNetLayer* GetNetLayer() const override { return const_cast<CNetLayer*>(&net); }
    std::int32_t HandleMessage(std::uint32_t, const std::uint8_t* payload, std::uint32_t length,
                               std::int32_t) override
    {
        // Administrator answers: the byte 'S' and the text.
        if (length >= 1 && payload[0] == 'S') {
            adminTexts.emplace_back(reinterpret_cast<const char*>(payload) + 1, length - 1);
            return 1;
        }
        if (length >= CQVMessage::kHeaderSize) {
            received.push_back({payload[1], payload[2],
                                std::vector<std::uint8_t>(payload + CQVMessage::kHeaderSize, payload + length)});
        }
        return 1;
    }
    void HandlePlayerConnection(std::uint32_t, std::int32_t) override {}

    // The messages of the family received since the last call.
    std::vector<Received> Take(std::uint8_t major)
    {
        net.DrainIncoming(true);
        std::vector<Received> taken;
        std::vector<Received> kept;
        for (Received& message : received) {
            (message.major == major ? taken : kept).push_back(std::move(message));
        }
        received = std::move(kept);
        return taken;
    }

    // The administrator answers received since the last call.
    std::vector<std::string> TakeAdminTexts()
    {
        net.DrainIncoming(true);
        return std::exchange(adminTexts, {});
    }

    CNetLayer net;
    std::vector<Received> received;
    std::vector<std::string> adminTexts;
};

// Reads the body of a received message.
class BodyReader {
public:
    explicit BodyReader(const CapturingClient::Received& message)
    {
        m_message.BeginRead(message.body.data(), static_cast<std::uint32_t>(message.body.size()), 0, 0);
    }
    CQVMessage& operator*() { return m_message; }
    CQVMessage* operator->() { return &m_message; }

private:
    CQVMessage m_message;
};

// Counts the pause notices the server hands the client.
class CountingClientLink : public CServerClientLink {
public:
    bool IsLoadingModule() const override { return false; }
    bool IsBlocking() const override { return false; }
    void ChangePauseBit(std::uint8_t bit, bool on, const std::vector<ObjectId>& exempt) override
    {
        notices.push_back({bit, on, exempt});
    }

    struct Notice {
        std::uint8_t bit;
        bool on;
        std::vector<ObjectId> exempt;
    };
    std::vector<Notice> notices;
};

class ServerCoreFixture : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        m_system.GetClock().SetTimeSource(m_time);
        CExoPathAliases& aliases = m_system.GetPathAliases();
        aliases.AddAlias("HD0", Aliased("\\hd0"));
        aliases.AddAlias("TEMP", Aliased("\\hd0\\temp"));
        aliases.AddAlias("GAMEINPROGRESS", Aliased("\\gameinprogress"));
        aliases.AddAlias("CURRENTGAME", Aliased("\\currentgame"));
        std::filesystem::create_directories(m_folder / "hd0");
        SetServerClientLink(&m_link);
        SetAppLoadRequest(&m_request);
    }

    static CExoText Aliased(const char* below)
    {
        return CExoText((std::string(kFolder) + below).c_str());
    }

    // The module folders a module load reads, then a started server with
    // the client joined and its first administrator texts taken.
    void StartServerWithModuleFolders()
    {
        CExoPathAliases& aliases = m_system.GetPathAliases();
        aliases.AddAlias("MODULES", Aliased("\\modules"));
        aliases.AddAlias("ZBMFILES", Aliased("\\zbmfiles"));
        std::filesystem::create_directories(m_folder / "modules");
        std::filesystem::create_directories(m_folder / "currentgame");
        StartServer();
        JoinClient();
        m_client.TakeAdminTexts();
    }

    void TearDown() override
    {
        StopServer();
        SetAppLoadRequest(nullptr);
        SetServerClientLink(nullptr);
        ResourceManagerFixture::TearDown();
    }

    void StartServer()
    {
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
    }

    // Connects the stand-in client's player and lets the server take it.
    void JoinClient()
    {
        m_client.net.Attach(&m_client);
        ASSERT_EQ(m_client.net.Connect(CExoText("Tester"), CExoText(), CNetLayer::kConnectionPlayer), 1);
        Core().RunTick();
        m_client.net.DrainIncoming(true);
    }

    void StopServer()
    {
        if (m_server) {
            m_server->TearDown();
            m_server.reset();
        }
    }

    void AdvanceMicroseconds(std::uint64_t amount) { m_time.microseconds += amount; }
    CServerAppCore& Core() { return *m_server->GetCore(); }

    Zel::Test::MicrosecondTimeSource m_time;
    CountingClientLink m_link;
    CAppLoadRequest m_request;
    CapturingClient m_client;
    std::unique_ptr<CServerExoApp> m_server;
};

// A started server with the rules loaded and the client's player joined.
// PrepareFolders runs before the server starts, for the folders a test's
// server reads; AdjustRuleTables before the rules are written.
class PlayerWithRulesFixture : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        PrepareFolders();
        DataTools::RuleTableSet tables = DataTools::BuildRuleTableSet();
        AdjustRuleTables(tables);
        Zel::Test::WriteRuleTables(m_folder / "rules", tables);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        StartServer();
        JoinClient();
    }

    void TearDown() override
    {
        // The server's creatures go before the rules they were read with.
        StopServer();
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    virtual void PrepareFolders() {}
    // For the rows a test's rules need beyond the standard tables.
    virtual void AdjustRuleTables(DataTools::RuleTableSet&) {}

    CQVSPlayer& Player() { return *m_server->GetPlayers().front(); }

    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
};

// The fixture above with the folders a module is loaded from and run in;
// the module goes before the server at the end.
class PlayerInModuleFixture : public PlayerWithRulesFixture {
protected:
    void PrepareFolders() override
    {
        CExoPathAliases& aliases = m_system.GetPathAliases();
        aliases.AddAlias("MODULES", Aliased("\\modules"));
        aliases.AddAlias("ZBMFILES", Aliased("\\zbmfiles"));
        std::filesystem::create_directories(m_folder / "modules");
        std::filesystem::create_directories(m_folder / "currentgame");
    }

    void TearDown() override
    {
        if (m_server) {
            Core().module.reset();
        }
        PlayerWithRulesFixture::TearDown();
    }

    // A module of one area, running, with the player's creature standing
    // in it, its area loaded and what the server sent so far dropped.
    CQVSCreature& EnterOneAreaModule(const char* module)
    {
        DataTools::ModuleDescription description;
        description.name = module;
        description.areas.push_back(DataTools::ModuleArea{module, "Pier", {}, {}, {}, {}});
        DataTools::ErfArchive archive;
        archive.kind = DataTools::ErfKind::Mod;
        archive.entries = DataTools::BuildModuleFiles(description);
        Write(std::string("modules/") + module + ".mod", DataTools::BuildErf(archive));
        EXPECT_TRUE(Core().LoadModule(CExoText(module), nullptr));
        for (int tick = 0; tick < 3; ++tick) {
            Core().RunTick();
        }
        EXPECT_TRUE(Core().RunModule());
        EXPECT_TRUE(m_server->CreatePlayerCreature(&Player()));
        CQVSCreature& hero = *m_server->FindCreature(Player().GetControlledObject());
        DispatchFromPlayer(CQVSMessage::kMajorArea, CQVSMessage::kAreaLoaded, {});
        m_client.net.DrainIncoming(true);
        m_client.received.clear();
        return hero;
    }

    // A 'p' record of the fields from the player.
    bool DispatchFromPlayer(std::uint8_t major, std::uint8_t minor, const std::vector<std::uint8_t>& bytes)
    {
        std::vector<std::uint8_t> record{'p', major, minor};
        record.insert(record.end(), bytes.begin(), bytes.end());
        return m_server->GetMessageObject()->HandleClientMessage(Player().GetPlayerId(), record.data(),
                                                                 static_cast<std::uint32_t>(record.size()));
    }
};
