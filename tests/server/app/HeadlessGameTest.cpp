// The server layer runs a game headless on the built demo module: the module
// loads over its ticks and runs, the player's character comes in from the
// demo's character file and is set down, walks to the ferry gate and opens
// it, talks with the harbourmaster through the reply that opens his quest and
// fights the hostile wrecker until a blow lands; the game is saved and loaded
// back with the player's place and hit points, the wrecker's, the open gate,
// the globals and the journal as saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/DemoDataFixture.h"
#include "platform/WinRuntime.h"
#include "resources/CExoEncapsulatedFileWriter.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/ServerCoreFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSDoor.h"
#include "server/app/CServerClientLink.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "support/ScopedRules.h"

namespace {

constexpr const char* kModule = "zel_tidewater";
constexpr std::int64_t kBudget = 64 * 1024 * 1024;
// A server tick every 50 ms of the injected clock.
constexpr std::uint64_t kTickMicroseconds = 50000;
// Where a walk from the module's entry to the ferry gate keeps off the
// cellar grating, which would bring the rats up.
constexpr Vector kNorthOfTheGrating{4.5f, 9.0f, 0.0f};

class HeadlessGameTest : public DemoDataFixture {
protected:
    void SetUp() override
    {
        DemoDataFixture::SetUp();
        Zel::srand(42);
        m_system->GetClock().SetTimeSource(m_time);
        m_resources = std::make_unique<CExoResourceManager>(kBudget);
        SetExoResourceManager(m_resources.get());
        ASSERT_TRUE(m_resources->AddDirectorySource("OVERRIDE:"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        SetAppLoadRequest(&m_request);
        StartServer();
    }

    // A server started with the player's client connected to it.
    void StartServer()
    {
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        Core().LoadGlobalsCatalogue();
        m_client = std::make_unique<CapturingClient>();
        m_client->net.Attach(m_client.get());
        ASSERT_EQ(m_client->net.Connect(CExoText("Tester"), CExoText(), CNetLayer::kConnectionPlayer), 1);
        Tick();
    }

    void StopServer()
    {
        if (m_server) {
            m_server->TearDown();
            m_server.reset();
        }
        m_client.reset();
    }

    void TearDown() override
    {
        StopServer();
        SetAppLoadRequest(nullptr);
        m_rules.reset();
        SetExoResourceManager(nullptr);
        m_resources.reset();
        DemoDataFixture::TearDown();
    }

    void Tick()
    {
        m_time.microseconds += kTickMicroseconds;
        Core().RunTick();
        m_client->net.DrainIncoming(true);
    }

    void Ticks(int count)
    {
        for (int tick = 0; tick < count; ++tick) {
            Tick();
        }
    }

    // Ticks until the load request ends; then the module runs.
    void RunLoadedModule()
    {
        for (int tick = 0; tick < 40 && m_request.finished != 1; ++tick) {
            Tick();
        }
        ASSERT_EQ(m_request.finished, 1);
        ASSERT_EQ(m_request.result, 0);
        ASSERT_TRUE(Core().RunModule());
    }

    // The player's creature enters the area and is set down.
    CQVSCreature& EnterPlayer()
    {
        EXPECT_TRUE(m_server->CreatePlayerCreature(&Player()));
        Player().playerState = 2;
        m_server->PlacePlayer(&Player());
        CQVSCreature* const creature = m_server->FindCreature(Player().GetControlledObject());
        EXPECT_NE(creature, nullptr);
        return *creature;
    }

    template <typename Object>
    Object* FindByTag(const char* tag, std::uint8_t type)
    {
        return dynamic_cast<Object*>(m_server->FindServerObject(Core().module->FindObjectByTag(CExoText(tag), type, 0)));
    }

    // The demo's traveller, a player character, as the character file the
    // client uploads: the creature's fields under the character file's type.
    std::vector<std::uint8_t> CharacterFile() const
    {
        std::ifstream file(std::filesystem::path(Zel::GetBundleResourceFolder()) / "override" / "tw_traveller.utc",
                           std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
        if (bytes.size() >= 4) {
            std::copy_n("BIC ", 4, bytes.begin());
        }
        return bytes;
    }

    CServerAppCore& Core() { return *m_server->GetCore(); }
    CQVSPlayer& Player() { return *Core().GetPlayers().front(); }

    Zel::Test::MicrosecondTimeSource m_time;
    std::unique_ptr<CExoResourceManager> m_resources;
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    CAppLoadRequest m_request;
    std::unique_ptr<CapturingClient> m_client;
    std::unique_ptr<CServerExoApp> m_server;
};

TEST_F(HeadlessGameTest, TheDemoModulePlaysSavesAndLoadsBackAsSaved)
{
    ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
    RunLoadedModule();
    const std::vector<std::uint8_t> character = CharacterFile();
    ASSERT_GT(character.size(), 4u);
    ASSERT_TRUE(Core().ReceiveCharacter(1, Player(), CExoText(), character.data(),
                                        static_cast<std::uint32_t>(character.size())));
    CQVSCreature* const hero = &EnterPlayer();
    ASSERT_NE(hero->GetAreaId(), kInvalidObjectId);
    CQVSCreature* const wrecker = FindByTag<CQVSCreature>("tw_wrecker", kObjectTypeCreature);
    ASSERT_NE(wrecker, nullptr);
    const std::int32_t before = hero->GetHitPointsLeft(0) + wrecker->GetHitPointsLeft(0);

    // The client asks for a walk north of the cellar grating, and the
    // traveller goes on up the quay to the ferry gate and opens it: each walk
    // is the server's own move action, run by the AI update.
    CQVSDoor* const gate = FindByTag<CQVSDoor>("tw_ferry_gate", kObjectTypeDoor);
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->GetOpenState(), CQVSDoor::kStateClosed);
    const Vector start = hero->GetPosition();
    ASSERT_TRUE(m_server->QueueCreatureMove(ServerToClientObjectId(hero->GetId()), start, kNorthOfTheGrating));
    ASSERT_EQ(hero->QueueOpenDoorAction(gate->GetId(), 0), 1);
    for (int tick = 0; tick < 600 && gate->GetOpenState() == CQVSDoor::kStateClosed; ++tick) {
        Tick();
    }
    EXPECT_NE(gate->GetOpenState(), CQVSDoor::kStateClosed) << "the gate opens";
    EXPECT_LT(DistanceXY(hero->GetPosition(), gate->GetPosition()), 3.0f) << "the traveller walked to it";
    EXPECT_EQ(hero->GetHitPointsLeft(0), hero->GetHitPointsMax(0)) << "nothing on the way hurt him";
    const std::uint8_t openState = gate->GetOpenState();

    // The harbourmaster's talk, through the reply that takes on his quest.
    CQVSCreature* const harbourmaster = FindByTag<CQVSCreature>("tw_harbourmaster", kObjectTypeCreature);
    ASSERT_NE(harbourmaster, nullptr);
    ASSERT_EQ(harbourmaster->StartConversation(hero->GetId(), CExoText(), 0), 1);
    Tick();
    harbourmaster->SelectConversationReply(static_cast<std::int32_t>(Player().GetPlayerId()), 0, 0, 0, 0);
    CQVSQuestJournal& journal = Core().GetPartyState().GetQuestJournal();
    EXPECT_EQ(journal.GetQuestState(CExoText("q_lamps")), 10);
    std::int8_t mood = 0;
    Core().globals.GetNumber(CExoText("Lamplighter_Mood"), mood);
    EXPECT_EQ(mood, 2) << "the reply's script sets the global";
    harbourmaster->StopConversation();

    // The player sets the traveller on the wrecker lurking by the gate, and
    // again whenever a swing misses and he stands idle: a blow lands.
    for (int tick = 0; tick < 400 && hero->GetHitPointsLeft(0) + wrecker->GetHitPointsLeft(0) == before; ++tick) {
        if (hero->GetQueuedActionCount() == 0) {
            ASSERT_EQ(hero->RequestUseOnTarget(1, 0, wrecker->GetId(), -1, kInvalidObjectId, -1), 1);
        }
        Tick();
    }
    EXPECT_LT(hero->GetHitPointsLeft(0) + wrecker->GetHitPointsLeft(0), before) << "a blow lands";
    hero->ClearActionQueue(1);
    wrecker->ClearActionQueue(1);

    // The save.
    const Vector savedPosition = hero->GetPosition();
    const std::int32_t savedHitPoints = hero->GetHitPointsLeft(0);
    const std::int32_t wreckerHitPoints = wrecker->GetHitPointsLeft(0);
    ASSERT_TRUE(Core().SaveGame(2, CExoText("Capstone"), &Player()));
    Tick();
    ASSERT_EQ(m_request.result, 0);

    // What happens after the save is undone by the load.
    Core().globals.SetNumber(CExoText("Lamplighter_Mood"), 0);
    journal.SetQuestState(CExoText("q_lamps"), 30, true);
    wrecker->SetHitPointsLeft(1);
    hero->SetHitPointsLeft(1);
    gate->Close(kInvalidObjectId);
    m_request = CAppLoadRequest();
    ASSERT_TRUE(Core().LoadGame(2, CExoText("Capstone"), CExoText(kModule), &Player()));
    RunLoadedModule();
    const CQVSCreature& restored = EnterPlayer();
    // Set down at the free spot nearest its saved place.
    EXPECT_LT(std::hypot(restored.GetPosition().x - savedPosition.x, restored.GetPosition().y - savedPosition.y),
              1.5f);
    EXPECT_EQ(restored.GetHitPointsLeft(0), savedHitPoints);
    const CQVSCreature* const restoredWrecker = FindByTag<CQVSCreature>("tw_wrecker", kObjectTypeCreature);
    ASSERT_NE(restoredWrecker, nullptr);
    EXPECT_EQ(restoredWrecker->GetHitPointsLeft(0), wreckerHitPoints);
    const CQVSDoor* const restoredGate = FindByTag<CQVSDoor>("tw_ferry_gate", kObjectTypeDoor);
    ASSERT_NE(restoredGate, nullptr);
    EXPECT_EQ(restoredGate->GetOpenState(), openState) << "the gate stays open";
    Core().globals.GetNumber(CExoText("Lamplighter_Mood"), mood);
    EXPECT_EQ(mood, 2);
    EXPECT_EQ(Core().GetPartyState().GetQuestJournal().GetQuestState(CExoText("q_lamps")), 10);
}

// Items the player's character keeps in its own list and in the party's
// come back from a save into a server started afresh.
TEST_F(HeadlessGameTest, ItemsOfBothListsComeBackIntoANewServer)
{
    ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
    RunLoadedModule();
    const std::vector<std::uint8_t> character = CharacterFile();
    ASSERT_TRUE(Core().ReceiveCharacter(1, Player(), CExoText(), character.data(),
                                        static_cast<std::uint32_t>(character.size())));
    CQVSCreature& hero = EnterPlayer();
    const auto give = [&hero](const char* name, std::int32_t party) {
        auto item = std::make_unique<CQVSItem>();
        ASSERT_EQ(item->ReadTemplate(CResName(name)), 1) << name;
        item->ChangePossessor(hero.GetId(), 1, 0);
        CQVSItem* stored = item.release();
        ASSERT_NE(hero.GetItemRepository(party).StoreItem(stored, 0, 0, 0), 0) << name;
    };
    give("tw_satchel", 0);
    give("tw_baton", 1);
    const auto held = [this]() {
        std::vector<std::string> tags;
        CQVSCreature* const creature = m_server->FindCreature(Player().GetControlledObject());
        for (CQVItemRepository* list : {creature != nullptr ? &creature->GetItemRepository(0) : nullptr,
                                        &Core().GetPartyState().GetPartyInventory()}) {
            for (std::int32_t position = 0; list != nullptr && position < list->GetCount(); ++position) {
                if (const CQVSItem* const item = list->GetItemAt(position)) {
                    tags.push_back(item->tag.GetChars());
                }
            }
        }
        std::sort(tags.begin(), tags.end());
        return tags;
    };
    const std::vector<std::string> before = held();
    ASSERT_TRUE(Core().SaveGame(3, CExoText("Satchel"), &Player()));
    Tick();
    ASSERT_EQ(m_request.result, 0);

    // A new server, and the save's game in progress unpacked as the client
    // unpacks it before it asks for the load.
    StopServer();
    StartServer();
    const CExoText archive("SAVES:000003 - Satchel\\SAVEGAME");
    m_resources->DeleteDirectory(CExoText("GAMEINPROGRESS:"), true, true);
    ASSERT_TRUE(m_resources->MakeDirectory(CExoText("GAMEINPROGRESS:")));
    CExoEncapsulatedFileWriter reader;
    ASSERT_TRUE(reader.LoadExistingHeader(archive) && reader.LoadExistingTables(archive) &&
                reader.ExtractAll(archive, CExoText("GAMEINPROGRESS:"), 0, nullptr, nullptr, nullptr));
    m_request = CAppLoadRequest();
    ASSERT_TRUE(Core().LoadGame(3, CExoText("Satchel"), CExoText(kModule), &Player()));
    RunLoadedModule();
    ASSERT_NE(m_server->FindCreature(Player().GetControlledObject()), nullptr);
    EXPECT_EQ(held(), before);
}

// The quay's heartbeat script finds the harbourmaster by his tag, walks the
// quay's creatures and, finding him among them, says so in the log.
TEST_F(HeadlessGameTest, TheQuaysHeartbeatFindsTheHarbourmasterOnTheQuay)
{
    ASSERT_TRUE(Core().LoadModule(CExoText(kModule), nullptr));
    RunLoadedModule();
    const std::vector<std::uint8_t> character = CharacterFile();
    ASSERT_TRUE(Core().ReceiveCharacter(1, Player(), CExoText(), character.data(),
                                        static_cast<std::uint32_t>(character.size())));
    EnterPlayer();
    CExoText& line = m_system->GetLog().GetTextBuffer();
    line = CExoText();
    const std::string expected = "tw_quay_hb: Hollis Wrenmoor keeps watch over the quay";
    for (int tick = 0; tick < 400 && std::string(line.GetChars()).find(expected) == std::string::npos; ++tick) {
        Tick();
    }
    EXPECT_NE(std::string(line.GetChars()).find(expected), std::string::npos) << line.GetChars();
}

} // namespace
