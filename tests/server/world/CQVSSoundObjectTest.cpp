// Sound objects: their settings read from templates and instance files and
// saved back, the changes the players' clients hear of, and the retunings
// handed to the client's copy; and stores in the instance files beside them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../app/ServerCoreFixture.h"
#include "datatools/ModuleBuilder.h"
#include "datatools/ItemBuilder.h"
#include "datatools/SoundBuilder.h"
#include "datatools/StoreBuilder.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/creatures/CQVSCreature.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/world/CQVSSoundObject.h"
#include "server/world/CQVSStore.h"
#include "support/TestWorld.h"

namespace {

using DataTools::ModuleObjectKind;
using DataTools::SoundTemplate;

// Goes with the item template when AddFile() stores the rope below, while the sound and store
// templates use their classes' own kResourceType.
constexpr std::uint16_t kTypeUti = 2025;

// The fully filled template these tests start from. ExpectLikeGulls() repeats the values as
// literals, so a value changed here has to be changed there too. The tests take copies and alter
// them, for example to leave out the sounds.
SoundTemplate Gulls()
{
    SoundTemplate gulls;
    // Mixed case here, while ExpectLikeGulls() compares with "tw_gulls", so the reader's
    // lower-casing is tested along with the field.
    gulls.tag = "TW_Gulls";
    gulls.looping = 1;
    gulls.volume = 90;
    gulls.volumeVrtn = 7;
    gulls.times = 1;
    gulls.hours = 0x00FF00;
    // Read back as 2 from the template. In an area it comes out as 0, because the instance entry's
    // own kind replaces it.
    gulls.generatedType = 2;
    gulls.interval = 8000;
    gulls.intervalVrtn = 500;
    gulls.minDistance = 4.0f;
    gulls.maxDistance = 25.0f;
    gulls.pitchVariation = 0.2f;
    gulls.fixedVariance = 0.8f;
    gulls.random = 1;
    gulls.randomPosition = 1;
    // The two values differ, so a reader that swapped them would leave 3.0 in randomRangeY, where
    // 2.0 is expected.
    gulls.randomRange[0] = 3.0f;
    gulls.randomRange[1] = 2.0f;
    gulls.hasPosition = true;
    gulls.position[0] = 5.0f;
    gulls.position[1] = 6.0f;
    gulls.position[2] = 1.0f;
    gulls.sounds = {"tw_gull_a", "tw_gull_b"};
    return gulls;
}

// Called once after the first read and once after the round trip; `what` goes into the failure
// text to tell the two apart. Floats such as 0.2 and 0.8 have no exact binary form and are
// compared with a tolerance, while the position 5, 6, 1 is exact and compared with ==.
void ExpectLikeGulls(const CQVSSoundObject& sound, const char* what)
{
    EXPECT_EQ(sound.tag, CExoText("tw_gulls")) << what;
    EXPECT_EQ(sound.looping, 1) << what;
    EXPECT_EQ(sound.volume, 90) << what;
    EXPECT_EQ(sound.volumeVrtn, 7) << what;
    EXPECT_EQ(sound.times, 1) << what;
    EXPECT_EQ(sound.hours, 0x00FF00u) << what;
    EXPECT_EQ(sound.generatedType, 2) << what;
    EXPECT_EQ(sound.interval, 8000u) << what;
    EXPECT_EQ(sound.intervalVrtn, 500u) << what;
    EXPECT_FLOAT_EQ(sound.minDistance, 4.0f) << what;
    EXPECT_FLOAT_EQ(sound.maxDistance, 25.0f) << what;
    EXPECT_FLOAT_EQ(sound.pitchVariation, 0.2f) << what;
    EXPECT_FLOAT_EQ(sound.fixedVariance, 0.8f) << what;
    EXPECT_EQ(sound.random, 1) << what;
    EXPECT_EQ(sound.randomPosition, 1) << what;
    EXPECT_FLOAT_EQ(sound.randomRangeY, 2.0f) << what;
    EXPECT_EQ(sound.GetPosition(), (Vector{5.0f, 6.0f, 1.0f})) << what;
    // The size is asserted because the next line indexes the second sound. A failed ASSERT leaves
    // this helper alone, and the calling test goes on.
    ASSERT_EQ(sound.sounds.size(), 2u) << what;
    EXPECT_EQ(sound.sounds[1], CResName("tw_gull_b")) << what;
}

class SoundObjectFileTest : public Zel::Test::TestWorldFixture {
protected:
    void SetUp() override
    {
        TestWorldFixture::SetUp();
        // Each test gets a new module, so no tags are carried over. The base set-up has to run
        // first, because this line goes through the server's core.
        Server().GetCore()->module = std::make_unique<CQVSModule>();
    }
};

TEST_F(SoundObjectFileTest, ATemplateIsReadSavedAndReadBackWhole)
{
    AddFile("tw_snd_gulls", CQVSSoundObject::kResourceType, DataTools::BuildSoundTemplate(Gulls()));
    CQVSSoundObject sound;
    EXPECT_EQ(sound.GetObjectType(), kObjectTypeSoundObject);
    // The value before any template is read. It differs from the template's 90, so the later check
    // cannot pass on a default.
    EXPECT_EQ(sound.volume, 127);
    EXPECT_EQ(sound.ReadTemplate(CResName("tw_snd_gulls")), 1);
    ExpectLikeGulls(sound, "the template");

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, CExoText(CQVSSoundObject::kFileType)));
    EXPECT_EQ(sound.SaveToGff(file, root), 1);
    // This file is written straight to the folder rather than through AddFile(), so ServeFolder()
    // has to follow before ReadTemplate() can find it by name.
    ASSERT_TRUE(file.SaveToFile(CExoText("WORLD:tw_snd_copy"), CQVSSoundObject::kResourceType));
    ServeFolder();
    CQVSSoundObject copy;
    EXPECT_EQ(copy.ReadTemplate(CResName("tw_snd_copy")), 1);
    ExpectLikeGulls(copy, "saved and read back");

    // A name with no file behind it gives 0, even on an object that has been read before.
    EXPECT_EQ(copy.ReadTemplate(CResName("tw_snd_none")), 0) << "no template";
}

TEST_F(SoundObjectFileTest, TheReadersResultIsItsLastFieldFound)
{
    // Without "Sounds" the position decides; an empty list keeps the
    // sounds there were.
    SoundTemplate placed = Gulls();
    placed.omitSounds = true;
    // Copied from `placed`, so the sounds are left out here as well. The position is the one
    // difference between the two templates, and so it alone accounts for the results 1 and 0.
    SoundTemplate bare = placed;
    bare.hasPosition = false;
    AddFile("tw_snd_placed", CQVSSoundObject::kResourceType, DataTools::BuildSoundTemplate(placed));
    AddFile("tw_snd_bare", CQVSSoundObject::kResourceType, DataTools::BuildSoundTemplate(bare));
    CQVSSoundObject sound;
    EXPECT_EQ(sound.ReadTemplate(CResName("tw_snd_placed")), 1);
    EXPECT_TRUE(sound.sounds.empty());
    // The same object has just returned 1 for the other template, so the 0 shows that a result is
    // not carried over from an earlier read.
    EXPECT_EQ(sound.ReadTemplate(CResName("tw_snd_bare")), 0);
}

TEST_F(SoundObjectFileTest, AnAreasSoundObjectsAndStoresComeFromTheirTemplatesAndBackFromASave)
{
    Zel::Test::WriteRuleTables(Folder());
    AddFile("tw_snd_gulls", CQVSSoundObject::kResourceType, DataTools::BuildSoundTemplate(Gulls()));
    AddFile("tw_rope", kTypeUti, DataTools::BuildItemTemplate({.tag = "tw_rope"}));
    DataTools::StoreTemplate chandler;
    chandler.tag = "tw_chandler";
    chandler.markUp = 130;
    // The `true` marks the rope as endless stock. It comes back as kFlagInfinite on the item after
    // the save is loaded.
    chandler.goods = {{"tw_rope", true}};
    AddFile("tw_chandler", CQVSStore::kResourceType, DataTools::BuildStoreTemplate(chandler));
    // Two of the four entries name templates that do not exist. The gulls' entry stands at (2, 3,
    // 0.5) while their template says (5, 6, 1), so the position check below shows which of the two
    // wins.
    BuildModule(Zel::Test::Module("tw_git")
                    .Area("tw_dock")
                    .Object(ModuleObjectKind::Sound, "tw_gulls", "tw_snd_gulls", 2.0f, 3.0f, 0.5f)
                    .Object(ModuleObjectKind::Sound, "tw_lost", "tw_snd_none", 2.0f, 5.0f)
                    .Object(ModuleObjectKind::Store, "tw_chandler", "tw_chandler", 4.0f, 4.0f)
                    .Object(ModuleObjectKind::Store, "tw_gone", "tw_no_store", 4.0f, 6.0f));
    CQVSArea& dock = LoadArea("tw_dock");
    // Four entries less the two without a template leave two. The rope is not counted: goods
    // belong to the store's repository and are not listed among the area's objects.
    ASSERT_EQ(dock.GetObjectIds().size(), 2u) << "a sound or store of a missing template is dropped";
    CQVSSoundObject* const sound = Server().FindSoundObject(Server().GetModule()->GetObjectByTag(CExoText("tw_gulls"), 0));
    CQVSStore* const store = Server().FindStore(Server().GetModule()->GetObjectByTag(CExoText("tw_chandler"), 0));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetPosition(), (Vector{4.0f, 4.0f, 0.0f}));
    EXPECT_EQ(store->GetOrientation(), (Vector{0.0f, 1.0f, 0.0f})) << "no facing in the entry";
    ASSERT_EQ(store->GetItemRepository().GetCount(), 1);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetPosition(), (Vector{2.0f, 3.0f, 0.5f})) << "the entry places it";
    EXPECT_EQ(sound->generatedType, 0) << "the entry's kind, 0 when it gives none";
    EXPECT_EQ(Server().GetModule()->GetObjectByTag(CExoText("tw_gulls"), 0), sound->GetId());
    // The template says 90, so a volume of 40 after the reload can have come from nowhere but the
    // saved file.
    sound->SetVolume(40);

    CResGFF file;
    std::vector<ObjectId> players;
    ASSERT_EQ(dock.BuildInstanceFile(file, players), 1);
    ASSERT_TRUE(file.SaveToFile(CExoText("WORLD:tw_dock_saved"), CQVSArea::kInstanceFileType));
    ServeFolder();
    // The ids are copied now because DestroyAllObjects() leaves `sound` and `store` dangling.
    // After that call the objects can be named by id alone.
    const ObjectId id = sound->GetId();
    const ObjectId storeId = store->GetId();
    const ObjectId ropeId = store->GetItemRepository().GetItemIdAt(0);
    // The old objects go before the load, so whatever the id lookups find afterwards was made from
    // the file. The new module likewise starts without the old tags.
    dock.DestroyAllObjects();
    Server().GetCore()->module = std::make_unique<CQVSModule>();
    CQVSArea copy(CResName("tw_dock_saved"), 0, kInvalidObjectId);
    ASSERT_EQ(copy.LoadInstanceFile(1), 1);
    // Compares the ids as well as their order: the loaded objects take the ids they were saved
    // with, the sound before the store.
    ASSERT_EQ(copy.GetObjectIds(), (std::vector<ObjectId>{id, storeId}));
    CQVSStore* const savedStore = Server().FindStore(storeId);
    ASSERT_NE(savedStore, nullptr);
    EXPECT_EQ(savedStore->markUp, 130);
    EXPECT_EQ(savedStore->GetPosition(), (Vector{4.0f, 4.0f, 0.0f}));
    ASSERT_EQ(savedStore->GetItemRepository().GetCount(), 1);
    const CQVSItem* const rope = savedStore->GetItemRepository().GetItemAt(0);
    EXPECT_EQ(rope->GetId(), ropeId) << "the goods keep their ids";
    EXPECT_TRUE(rope->HasFlag(CQVSItem::kFlagInfinite));
    EXPECT_EQ(rope->tag, CExoText("tw_rope"));
    const CQVSSoundObject* const saved = Server().FindSoundObject(id);
    ASSERT_NE(saved, nullptr);
    // The changed volume and not the template's 90: a saved entry carries the sound's settings as
    // they stood when it was saved.
    EXPECT_EQ(saved->volume, 40);
    EXPECT_EQ(saved->sounds.size(), 2u);
    EXPECT_EQ(saved->GetPosition(), (Vector{2.0f, 3.0f, 0.5f}));
}

// The client's copy as the server reaches it.
class SoundLink final : public CountingClientLink {
public:
    // The times and volumes are turned into floats so that the four kinds of call fit one record.
    // Whole numbers of this size, such as 2000, convert exactly and can be compared with ==.
    void FadeOutSoundObject(ObjectId id, std::int32_t ms) override { calls.push_back({id, "fade", float(ms)}); }
    void SetSoundObjectVolume(ObjectId id, std::int32_t v) override { calls.push_back({id, "volume", float(v)}); }
    void SetSoundObjectPitchVariation(ObjectId id, float v) override { calls.push_back({id, "pitch", v}); }
    void SetSoundObjectFixedVariance(ObjectId id, float v) override { calls.push_back({id, "variance", v}); }

    // The defaulted comparison lets a test compare the whole list at once, which checks the number
    // and the order of the calls as well as their values.
    struct Call {
        ObjectId id;
        std::string what;
        float value;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

class SoundObjectPlayerTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        // Installed before the server starts and before the sound is made, so the log covers the
        // sound's whole life.
        SetServerClientLink(&m_sounds);
        StartServer();
        JoinClient();
        // Made after the server has started and deleted in TearDown() before the base class takes
        // its turn, so the sound lives within the server's own lifetime.
        m_sound = new CQVSSoundObject();
    }

    void TearDown() override
    {
        delete m_sound;
        ServerCoreFixture::TearDown();
    }

    // Needs the client joined in SetUp(); front() of an empty player list would be undefined.
    CQVSPlayer& Player() { return *m_server->GetPlayers().front(); }

    SoundLink m_sounds;
    CQVSSoundObject* m_sound = nullptr;
};

TEST_F(SoundObjectPlayerTest, TheClientsCopyHearsOfEachRealChangeOnce)
{
    // The link is given the client's form of the id, so the expected calls are built with the
    // converted id and not with GetId() itself.
    const ObjectId client = ServerToClientObjectId(m_sound->GetId());
    // 300 is cut to 127, which is the value a new sound already has, so no call reaches the link.
    m_sound->SetVolume(300);
    EXPECT_EQ(m_sound->volume, 127) << "already 127: nothing to pass on";
    // -5 is cut to 0. That differs from 127, so one call goes out, carrying the cut value and not
    // the -5.
    m_sound->SetVolume(-5);
    EXPECT_EQ(m_sound->volume, 0);
    m_sound->SetPitchVariation(0.3f);
    m_sound->SetPitchVariation(0.3f);
    // Not in the expected list: a new sound's variance is already 1.0, and the first real change
    // is the 0.5 on the next line.
    m_sound->SetFixedVariance(1.0f);
    m_sound->SetFixedVariance(0.5f);
    m_sound->FadeOut(2000);
    EXPECT_EQ(m_sound->active, 0);
    // Seven setter and fade calls leave four records. The volume of 300, the second pitch of 0.3
    // and the variance of 1.0 changed nothing.
    const std::vector<SoundLink::Call> expected{
        {client, "volume", 0.0f}, {client, "pitch", 0.3f}, {client, "variance", 0.5f}, {client, "fade", 2000.0f}};
    EXPECT_EQ(m_sounds.calls, expected);
}

TEST_F(SoundObjectPlayerTest, PlayStopAndMovesReachOnlyPlayersWithACreature)
{
    // Empties the client's queue of sound messages, so that the checks below count what this test
    // causes.
    m_client.Take(CQVSMessage::kMajorSoundObject);
    m_sound->Play();
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorSoundObject).empty()) << "the player controls no creature";

    auto* hero = new CQVSCreature();
    Player().SetControlledCreature(hero->GetId());
    m_sound->Stop();
    EXPECT_EQ(m_sound->active, 0);
    m_sound->Play();
    EXPECT_EQ(m_sound->active, 1);
    // Setting the position it already has sends nothing, so the four calls since the hero was
    // given make three messages.
    m_sound->SetPositionAndNotify(m_sound->GetPosition());
    m_sound->SetPositionAndNotify({1.0f, 2.0f, 3.0f});
    const auto sent = m_client.Take(CQVSMessage::kMajorSoundObject);
    ASSERT_EQ(sent.size(), 3u) << "an unchanged position sends nothing";
    EXPECT_EQ(sent[0].minor, CQVSMessage::kSoundObjectStop);
    EXPECT_EQ(sent[1].minor, CQVSMessage::kSoundObjectPlay);
    EXPECT_EQ(sent[2].minor, CQVSMessage::kSoundObjectPosition);
    // The body is the id in the client's form, then the three coordinates. The reads must follow
    // that order, and the last check fails if anything is added behind them.
    BodyReader moved(sent[2]);
    EXPECT_EQ(moved->ReadUInt64(), ServerToClientObjectId(m_sound->GetId()));
    EXPECT_EQ(moved->ReadVector(), (Vector{1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(moved->HasUnreadData());
}

} // namespace
