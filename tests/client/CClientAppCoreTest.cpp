// The client core's own services: the object look-ups by type, the player's
// creature kept from its last look-up, the player records, the records from
// the server, the flagged objects, the party's death shown once, a module
// that goes, the end of a game and the stored message block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CClientHostLink.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaOfEffectObject.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCItem.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCProjectile.h"
#include "client/CQVCSoundObject.h"
#include "client/CQVCTextMessage.h"
#include "client/CQVCTrigger.h"
#include "game/CGameObjectTable.h"
#include "gui/CQVGuiInGameDirector.h"

namespace {

// The tests drive a complete CClientExoApp and read the results back from its core, so a call on
// the app and a field of the core are two views of one state. File() puts client copies into the
// object table, and the look-ups, the player's creature and the unloading of a module are then
// checked against those entries. The derived fixture adds a running game and swaps the global host
// link for a recorder, which counts what a game's end asks of the host. gtest builds a new
// fixture, and with it a new app, for each test, so no object carries over.
class ClientAppCoreTest : public testing::Test {
protected:
    CClientAppCore& Core() { return *m_app.GetCore(); }

    // The client's copy of the server object, filed in the client's table
    // under the client id; the table owns it.
    template <typename T, typename... Args>
    T* File(ObjectId serverId, Args... args)
    {
        auto copy = std::make_unique<T>(args...);
        // The id has to be set before the filing, because the copy is filed under it. Server id 10
        // becomes 10 | kClientObjectIdBit, and the tests look it up by that full value.
        copy->SetObjectId(serverId | kClientObjectIdBit);
        EXPECT_TRUE(copy->AddToObjectTable(*Core().objectTable));
        // Ownership passes to the table here. Without the release the unique_ptr would destroy the
        // copy on return and the caller would get a dangling pointer.
        return copy.release();
    }

    CClientExoApp m_app;
};

TEST_F(ClientAppCoreTest, EachLookUpFindsOnlyObjectsOfItsOwnType)
{
    // The module keeps the area it shows; another area is filed in the
    // table.
    auto shown = std::make_unique<CQVCArea>();
    shown->AssignId(20 | kClientObjectIdBit);
    // The plain pointer is taken before the move into SetArea, since shown is empty afterwards and
    // the module owns the area.
    CQVCArea* const area = shown.get();
    Core().CreateModule().SetArea(std::move(shown));
    auto* const filed = new CQVCArea();
    ObjectId areaId = 21 | kClientObjectIdBit;
    ASSERT_EQ(Core().objectTable->AddObjectWithId(areaId, filed), CGameObjectTable::kResultOk);
    filed->AssignId(areaId);
    EXPECT_EQ(m_app.GetAreaById(areaId), filed);
    // The order must match kinds below, as the two arrays are compared index by index. Entry 0 is
    // the module's own area, which is not filed through File(), and entry 1 is the creature that
    // is used again further down.
    const ObjectId ids[] = {
        area->GetId(),
        File<CQVCCreature>(1)->GetId(),
        File<CQVCItem>(2, 0)->GetId(),
        File<CQVCTrigger>(3)->GetId(),
        File<CQVCProjectile>(4)->GetId(),
        File<CQVCPlaceable>(5)->GetId(),
        File<CQVCDoor>(6)->GetId(),
        File<CQVCAreaOfEffectObject>(7)->GetId(),
        File<CQVCSoundObject>(8)->GetId(),
    };
    const char* const kinds[] = {"area", "creature", "item", "trigger", "projectile", "placeable", "door",
                                 "area of effect", "sound object"};
    // Joins the names of all kinds whose look-up accepts the id. An id taken for both a creature
    // and a door would give "creaturedoor", so one string comparison proves the right match and
    // the absence of the eight others. An unknown id gives an empty string.
    const auto found = [&](ObjectId id) {
        return std::string() + (m_app.GetAreaById(id) ? "area" : "") +
               (m_app.GetCreatureById(id) ? "creature" : "") + (m_app.GetItemById(id) ? "item" : "") +
               (m_app.GetTriggerById(id) ? "trigger" : "") + (m_app.GetProjectileById(id) ? "projectile" : "") +
               (m_app.GetPlaceableById(id) ? "placeable" : "") + (m_app.GetDoorById(id) ? "door" : "") +
               (m_app.GetAreaOfEffectById(id) ? "area of effect" : "") +
               (m_app.GetSoundObjectById(id) ? "sound object" : "");
    };
    for (std::size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(found(ids[i]), kinds[i]) << kinds[i];
    EXPECT_EQ(m_app.GetAreaById(area->GetId()), area);
    EXPECT_NE(m_app.GetGameObject(ids[1]), nullptr);
    EXPECT_EQ(found(99 | kClientObjectIdBit), "");
    EXPECT_EQ(m_app.GetGameObject(99 | kClientObjectIdBit), nullptr);
    EXPECT_EQ(found(kInvalidObjectId), "");
}

TEST_F(ClientAppCoreTest, ThePlayerCreatureIsLookedUpAgainWhenTheIdChangesOrTheCreatureGoes)
{
    // The id may come before the creature's copy.
    m_app.SetPlayerCreatureId(10 | kClientObjectIdBit);
    EXPECT_EQ(m_app.GetPlayerCreature(), nullptr);
    CQVCCreature* const first = File<CQVCCreature>(10);
    CQVCCreature* const second = File<CQVCCreature>(11);

    // This is the same id that was set before the copy existed. The earlier look-up that found
    // nothing must not be remembered as the answer.
    m_app.SetPlayerCreatureId(first->GetId());
    EXPECT_EQ(m_app.GetPlayerCreatureId(), first->GetId());
    // The party keeps the player's id as well, and setting it through the app has to keep both in
    // step.
    EXPECT_EQ(Core().party.GetPlayerCreatureId(), first->GetId());
    EXPECT_EQ(m_app.GetPlayerCreature(), first);
    m_app.SetPlayerCreatureId(second->GetId());
    EXPECT_EQ(m_app.GetPlayerCreature(), second);

    // The creature goes and another copy comes under the same id: the kept
    // one is not handed out.
    const ObjectId id = second->GetId();
    // The player's id stays set while its creature is gone. That is why the next copy filed under
    // server id 11 is found below without another SetPlayerCreatureId.
    delete second;
    EXPECT_EQ(m_app.GetPlayerCreature(), nullptr);
    CQVCCreature* const again = File<CQVCCreature>(11);
    EXPECT_EQ(again->GetId(), id);
    EXPECT_EQ(m_app.GetPlayerCreature(), again);

    // Forgetting another creature keeps the player's.
    m_app.ForgetCreature(first);
    EXPECT_EQ(m_app.GetPlayerCreature(), again);
    // An item's id names no creature.
    m_app.SetPlayerCreatureId(File<CQVCItem>(12, 0)->GetId());
    EXPECT_EQ(m_app.GetPlayerCreature(), nullptr);
    m_app.SetPlayerCreatureId(kInvalidObjectId);
    EXPECT_EQ(Core().party.GetPlayerCreatureId(), kInvalidObjectId);
    EXPECT_EQ(m_app.GetPlayerCreature(), nullptr);
}

TEST_F(ClientAppCoreTest, PlayerRecordsAreFoundByPlayerAndByCreature)
{
    // Player 7 gets creature 107 and player 8 gets 108, both with the client bit. Records are
    // pushed to the front, so finding player 7 means going past player 8's record.
    for (std::uint32_t player : {7u, 8u}) {
        auto record = std::make_unique<CQVCPlayer>();
        record->playerId = player;
        record->creatureId = (player + 100) | kClientObjectIdBit;
        Core().players.push_front(std::move(record));
    }
    ASSERT_NE(m_app.FindPlayerById(7), nullptr);
    EXPECT_EQ(m_app.FindPlayerById(7)->creatureId, 107u | kClientObjectIdBit);
    EXPECT_EQ(m_app.FindPlayerByCreatureId(108 | kClientObjectIdBit), m_app.FindPlayerById(8));
    EXPECT_EQ(m_app.FindPlayerById(9), nullptr);
    // The bare 107 lacks the client bit and must not match: the whole id is compared, not its
    // lower part.
    EXPECT_EQ(m_app.FindPlayerByCreatureId(107), nullptr);
}

TEST_F(ClientAppCoreTest, RecordsFromTheServerAreRoutedByKindAndFlaggedOnesIgnoredButHandled)
{
    // The message object is built on the core's serverInfo, so a status record that gets through
    // shows up in the serverState read below.
    Core().textMessage = std::make_unique<CQVCTextMessage>(Core().serverInfo);
    // A value the test record does not produce: ModuleRunning sets 2, so a 7 that is still there
    // proves a record was ignored.
    Core().serverInfo.serverState = 7;
    // Passes the string's size as the length, so the handler gets the bytes without the closing
    // zero. The pointer is valid just for the duration of the call.
    const auto send = [&](const std::string& record, std::int32_t flag) {
        return m_app.HandleMessage(0, reinterpret_cast<const std::uint8_t*>(record.data()),
                                   static_cast<std::uint32_t>(record.size()), flag);
    };
    EXPECT_EQ(send("SServerStatus.ModuleRunning m", 1), 1);
    EXPECT_EQ(Core().serverInfo.serverState, 7);
    EXPECT_EQ(send("XServerStatus.ModuleRunning m", 0), 1);
    EXPECT_EQ(Core().serverInfo.serverState, 7);
    EXPECT_EQ(send("", 0), 1);
    // The same text as the first record, now with flag 0. That it changes the state from 7 to 2
    // shows the flag, not the text, held the first one back.
    EXPECT_EQ(send("SServerStatus.ModuleRunning m", 0), 1);
    EXPECT_EQ(Core().serverInfo.serverState, 2);
    // Without a message object a game message is dropped.
    EXPECT_EQ(send("P\x05\x01", 0), 1);
}

TEST_F(ClientAppCoreTest, FlaggedObjectsAreKeptOnceAndRemovedAndClearedWhole)
{
    m_app.AddFlaggedObjectId(5);
    m_app.AddFlaggedObjectId(6);
    m_app.AddFlaggedObjectId(5);
    // The second 5 is dropped and the order of the first additions stays.
    EXPECT_EQ(Core().flaggedObjectIds, (std::vector<ObjectId>{5, 6}));
    m_app.RemoveFlaggedObjectId(5);
    EXPECT_FALSE(m_app.IsFlaggedObjectId(5));
    EXPECT_TRUE(m_app.IsFlaggedObjectId(6));
    // Removing an id that is not in the list does nothing, so callers need not ask first.
    m_app.RemoveFlaggedObjectId(9);
    m_app.AddFlaggedObjectId(7);
    m_app.ClearFlaggedObjectIds();
    EXPECT_TRUE(Core().flaggedObjectIds.empty());
}

TEST_F(ClientAppCoreTest, ThePartysDeathStartsItsFadeOnceUntilThePartyIsUpAgain)
{
    Core().StartInGameGuiDirector();
    const CQVGuiInGameDirector& director = *m_app.GetInGameGuiDirector();
    // Fades are counted from here, so the test does not depend on what starting the director may
    // have done already.
    const std::int32_t before = director.GetFadesStarted();
    // The server tells the client on every tick while the party is down.
    for (int tick = 0; tick < 5; ++tick)
        Core().OnPlayerDeath();
    EXPECT_EQ(director.GetFadesStarted(), before + 1);
    EXPECT_EQ(director.GetFade().delay, 12.0f);
    Core().OnPartyRecovered();
    Core().OnPlayerDeath();
    Core().OnPlayerDeath();
    EXPECT_EQ(director.GetFadesStarted(), before + 2);
    // A module that goes ends the death as well.
    m_app.UnloadModule();
    // No OnPartyRecovered was called since the last death, so the count can rise from 2 to 3 only
    // because the unload ended that death.
    Core().OnPlayerDeath();
    EXPECT_EQ(director.GetFadesStarted(), before + 3);
}

// The host's part in a game's end, as the program's host plays it.
class RecordingHostLink : public CClientHostLink {
public:
    void StopServer() override { ++serversStopped; }
    void ReleaseClientSlot(std::int32_t index) override { releasedSlots.push_back(index); }
    // A fixed value that the transport test reads back through the app, which shows the app takes
    // its start ticks from the host link.
    std::uint32_t GetStartTicks() const override { return 86400; }
    std::int32_t serversStopped = 0;
    std::vector<std::int32_t> releasedSlots;
};

// A game in progress: a module, the player's creature under server id 30, an item under 31, and a
// recorder in place of the host.
class ClientAppCoreGameTest : public ClientAppCoreTest {
protected:
    void SetUp() override
    {
        m_previousLink = GetClientHostLink();
        SetClientHostLink(&m_host);
        Core().CreateModule();
        m_player = File<CQVCCreature>(30);
        m_app.SetPlayerCreatureId(m_player->GetId());
        m_item = File<CQVCItem>(31, 0)->GetId();
    }

    // The global link has to be put back before m_host ends. The app is a member of the base class
    // and is destroyed after m_host, so anything it asked of the host then would go through a
    // dangling pointer.
    void TearDown() override { SetClientHostLink(m_previousLink); }

    RecordingHostLink m_host;
    CClientHostLink* m_previousLink = nullptr;
    CQVCCreature* m_player = nullptr;
    // Kept as an id because it can still be looked up after an unload, giving null, whereas a
    // pointer such as m_player would dangle.
    ObjectId m_item = kInvalidObjectId;
};

TEST_F(ClientAppCoreGameTest, AModuleThatGoesTakesEveryClientObjectAndThePlayersCreature)
{
    Core().combatCameraOn = 1;
    Core().partyDeathStarted = true;
    Core().loadingModule = 0;
    // Two separate freeze bits are set, both with the item exempt. The unload must clear the two
    // bits and the list of exempt ids, which would otherwise name objects that are gone.
    Core().SetTimeFreeze(CClientAppCore::kFreezeBit1, true, {m_item});
    Core().SetTimeFreeze(CClientAppCore::kFreezeBit2, true, {m_item});
    // Held just to compare addresses later. The table behind it must not be read after the unload.
    const CGameObjectTable* const before = Core().objectTable.get();
    m_app.UnloadModule();
    EXPECT_EQ(Core().timeFreezeMode, 0);
    EXPECT_TRUE(Core().timeFreezeExempt.empty());
    EXPECT_EQ(Core().loadingModule, 1);
    EXPECT_EQ(m_app.GetModule(), nullptr);
    EXPECT_EQ(m_app.GetPlayerCreatureId(), kInvalidObjectId);
    EXPECT_EQ(Core().party.GetPlayerCreatureId(), kInvalidObjectId);
    EXPECT_EQ(m_app.GetPlayerCreature(), nullptr);
    EXPECT_EQ(m_app.GetGameObject(m_item), nullptr);
    EXPECT_EQ(m_host.releasedSlots, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(Core().combatCameraOn, 0);
    EXPECT_FALSE(Core().partyDeathStarted);
    // The new table files the next module's objects.
    EXPECT_NE(Core().objectTable.get(), nullptr);
    EXPECT_NE(Core().objectTable.get(), before);
    // Server id 30 was the old player's creature. Filing it again works because the new table
    // starts without the old entries.
    CQVCCreature* const next = File<CQVCCreature>(30);
    EXPECT_EQ(Core().updateList->AddObject(*next), 1);
    EXPECT_EQ(m_app.GetCreatureById(next->GetId()), next);
    // Without a module only the player's creature goes.
    m_app.SetPlayerCreatureId(next->GetId());
    m_app.UnloadModule();
    EXPECT_EQ(m_app.GetPlayerCreatureId(), kInvalidObjectId);
    EXPECT_EQ(m_app.GetCreatureById(next->GetId()), next);
    // The second unload finds no module and so releases no further client slot: the host still
    // counts the one from the first.
    EXPECT_EQ(m_host.releasedSlots.size(), 1u);
}

TEST_F(ClientAppCoreGameTest, AGameEndedWithQuitAfterEndingSetsBothQuitFlagsAndShowsNoMenu)
{
    // Has to be set before EndGame, which decides by it whether the program quits too. The next
    // test leaves it alone and gets the same server stop and unload, but no quit.
    Core().quitAfterEnding = 1;
    m_app.EndGame();
    EXPECT_EQ(Core().endReached, 1);
    EXPECT_EQ(Core().QuitResult(), 1);
    EXPECT_EQ(m_host.serversStopped, 1);
    EXPECT_EQ(m_app.GetModule(), nullptr);
    EXPECT_EQ(m_app.GetGameObject(m_item), nullptr);
}

TEST_F(ClientAppCoreGameTest, AGameEndedWithoutQuitAfterEndingLeavesTheProgramRunning)
{
    m_app.EndGame();
    EXPECT_EQ(Core().endReached, 0);
    EXPECT_EQ(Core().QuitResult(), 0);
    EXPECT_EQ(m_host.serversStopped, 1);
    EXPECT_EQ(m_app.GetModule(), nullptr);
}

TEST_F(ClientAppCoreGameTest, TheClientAnswersWhatTheTransportAsksOfEitherSide)
{
    // The calls go through the base class, as the transport makes them, so they check that the
    // client's overrides are reached.
    CBaseExoApp& side = m_app;
    EXPECT_EQ(side.GetUpdateRate(), 1.0f);
    EXPECT_TRUE(side.IsReady());
    EXPECT_EQ(side.GetAuxiliaryObject(), nullptr);
    EXPECT_EQ(side.GetModuleDescription(), nullptr);
    EXPECT_EQ(side.GetStartTicks(), 86400u);
    // The highest and the lowest bit are set, so a flag narrowed on its way would not compare
    // equal.
    side.SetClientFlag(0x80000001u);
    EXPECT_EQ(m_app.GetClientFlag(), 0x80000001u);
    // The end of the game through the transport's side is the client's.
    Core().quitAfterEnding = 1;
    side.EndGame();
    EXPECT_EQ(Core().QuitResult(), 1);
    EXPECT_EQ(m_host.serversStopped, 1);
}

TEST_F(ClientAppCoreTest, AStoredMessageBlockIsAZeroEndedCopyThatReplacesTheLastOne)
{
    const std::uint8_t bytes[] = {'q', 'u', 'a', 'y'};
    m_app.StoreMessageBlock(4, bytes, 9);
    EXPECT_EQ(Core().storedMessageBlock, (std::vector<std::uint8_t>{'q', 'u', 'a', 'y', 0}));
    EXPECT_EQ(Core().storedMessageLength, 4u);
    EXPECT_EQ(Core().storedMessageValue, 9u);
    // Null data empties the block, yet the length 3 and the value 2 are stored as given. A reader
    // therefore has to test the block itself and not the length.
    m_app.StoreMessageBlock(3, nullptr, 2);
    EXPECT_TRUE(Core().storedMessageBlock.empty());
    EXPECT_EQ(Core().storedMessageLength, 3u);
    EXPECT_EQ(Core().storedMessageValue, 2u);
    // No message object: nothing to send a saved game's request with.
    EXPECT_EQ(m_app.SendLoadGameRequest(1, CExoText("Harbour"), CExoText("quay")), 0);
    EXPECT_EQ(m_app.SendSaveGameRequest(1, CExoText("Harbour"), CExoText("Before the tide")), 0);
}

} // namespace
