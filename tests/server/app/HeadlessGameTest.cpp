// The server layer runs a game headless on the built demo module: the module
// loads over its ticks and runs, the player's character comes in from the
// demo's character file and is set down, moved by the client, talks with the
// harbourmaster through the reply that opens his quest and fights the
// hostile wrecker until a blow lands; the game is saved and loaded back with
// the player's place and hit points, the wrecker's, the globals and the
// journal as saved.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/DemoDataFixture.h"
#include "platform/WinRuntime.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CAppLoadRequest.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/ServerCoreFixture.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/app/CServerClientLink.h"
#include "support/ScopedRules.h"

namespace {

constexpr const char* kModule = "zel_tidewater";
constexpr std::int64_t kBudget = 64 * 1024 * 1024;
// A server tick every 50 ms of the injected clock.
constexpr std::uint64_t kTickMicroseconds = 50000;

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
        m_server = std::make_unique<CServerExoApp>();
        m_server->StartUp();
        Core().LoadGlobalsCatalogue();
        m_client.net.Attach(&m_client);
        ASSERT_EQ(m_client.net.Connect(CExoText("Tester"), CExoText(), CNetLayer::kConnectionPlayer), 1);
        Tick();
    }

    void TearDown() override
    {
        if (m_server) {
            m_server->TearDown();
            m_server.reset();
        }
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
        m_client.net.DrainIncoming(true);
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
    CapturingClient m_client;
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

    // The client moves the creature; the server follows it.
    m_server->MoveCreatureTo(ServerToClientObjectId(hero->GetId()), Vector{9.0f, 9.0f, 0.0f},
                             Vector{0.0f, 1.0f, 0.0f});

    // The harbourmaster's talk, through the reply that takes on his quest.
    CQVSCreature* const harbourmaster = FindByTag<CQVSCreature>("tw_harbourmaster", kObjectTypeCreature);
    ASSERT_NE(harbourmaster, nullptr);
    ASSERT_EQ(harbourmaster->StartConversation(hero->GetId(), CExoText(), 0), 1);
    Tick();
    harbourmaster->SelectConversationReply(static_cast<std::int32_t>(Player().GetPlayerId()), 0, 0, 0, 0);
    CQVSQuestJournal& journal = Core().GetPartyState().GetQuestJournal();
    EXPECT_EQ(journal.GetQuestState(CExoText("q_lamps")), 10);
    harbourmaster->StopConversation();

    // The hostile wrecker sees the traveller and takes up the fight: its
    // first blows land within the round.
    for (int tick = 0; tick < 400 && hero->GetHitPointsLeft(0) + wrecker->GetHitPointsLeft(0) == before; ++tick) {
        Tick();
    }
    EXPECT_LT(hero->GetHitPointsLeft(0) + wrecker->GetHitPointsLeft(0), before) << "a blow lands";
    hero->ClearActionQueue(1);
    wrecker->ClearActionQueue(1);

    // Globals (set by the test until scripts set them) and the save.
    Core().globals.SetNumber(CExoText("Beacons_Lit"), 3);
    const Vector savedPosition = hero->GetPosition();
    const std::int32_t savedHitPoints = hero->GetHitPointsLeft(0);
    const std::int32_t wreckerHitPoints = wrecker->GetHitPointsLeft(0);
    ASSERT_TRUE(Core().SaveGame(2, CExoText("Capstone"), &Player()));
    Tick();
    ASSERT_EQ(m_request.result, 0);

    // What happens after the save is undone by the load.
    Core().globals.SetNumber(CExoText("Beacons_Lit"), 0);
    journal.SetQuestState(CExoText("q_lamps"), 30, true);
    wrecker->SetHitPointsLeft(1);
    hero->SetHitPointsLeft(1);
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
    std::int8_t lamps = 0;
    Core().globals.GetNumber(CExoText("Beacons_Lit"), lamps);
    EXPECT_EQ(lamps, 3);
    EXPECT_EQ(Core().GetPartyState().GetQuestJournal().GetQuestState(CExoText("q_lamps")), 10);
}

} // namespace
