// The creature's looks record read by the client: which parts of the model a
// change rebuilds and when, the appearance's looping sound, and the
// equipment entries that fill and empty the head, body and hand slots, each
// read to its last byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/CExoSoundSource.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaDescription.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "datatools/BinaryModelWriter.h"
#include "game/CGameObjectTable.h"
#include "render/models/ModelTestSupport.h"
#include "server/app/CQVSMessage.h"
#include "server/app/WrittenBody.h"
#include "server/combat/ItemFixture.h"

namespace {

constexpr ObjectId kCreature = 0x80000101u;
constexpr const char* kBody = "zt_moth";
constexpr const char* kGrenadeModel = "w_grenade_001";
// All three rows name the same model, so switching between them changes the sound and not the
// body's name. They cover a sound row with no loop, a sound row with one, and no sound row at all.
constexpr std::uint16_t kRowQuiet = 0;
constexpr std::uint16_t kRowHumming = 1;
constexpr std::uint16_t kRowNoSoundRow = 2;

// Puts one client creature in an area of a running module and feeds it appearance records written
// by the server's own message writer. A test usually calls BuildBody first, then Appearance with
// the fields its flags announce, then checks the creature and ReadToEnd.
class ClientCreatureAppearanceTest : public ItemFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& appearance = set.tables["appearance"].table;
        // Only the three rows below may be left, so no appearance row from the base fixture can
        // answer in their place.
        appearance.rows.clear();
        // The weapon scale stands in this row alone. The hand test reads it back from the held
        // model, and 1.5 is exact in a float, so a plain equality check works.
        DataTools::SetCells(appearance, kRowQuiet,
                            {{"ModelName", kBody}, {"SoundAppType", "0"}, {"WEAPONSCALE", "1.5"}});
        DataTools::SetCells(appearance, kRowHumming, {{"ModelName", kBody}, {"SoundAppType", "1"}});
        DataTools::SetCells(appearance, kRowNoSoundRow, {{"ModelName", kBody}});
        DataTools::TwoDATable& sounds = set.tables["appearancesndset"].table;
        // Row 0 exists but has no Looping cell, so the quiet appearance finds its sound row and
        // still gets no sound. The humming one goes from SoundAppType 1 to sound row 1 to cs_hum.
        DataTools::SetCells(sounds, 0, {{"Label", "quiet"}});
        DataTools::SetCells(sounds, 1, {{"Label", "droid"}, {"Looping", "cs_hum"}});
    }

    void SetUp() override
    {
        ItemFixture::SetUp();
        // A body with the hands' nodes, and the grenade's model to hold.
        DataTools::ModelSpec body = DataTools::CubeModel(kBody);
        for (const char* hand : {"rhand", "lhand"}) {
            // The child index is taken before the node is appended, so it equals the place the
            // node is about to get. With n nodes in the list, rhand becomes index n and lhand n +
            // 1. Swapping the two steps would make each index point one past its node.
            body.nodes[0].children.push_back(static_cast<int>(body.nodes.size()));
            DataTools::ModelNodeSpec node;
            node.name = hand;
            body.nodes.push_back(node);
        }
        const std::pair<const char*, DataTools::ModelSpec> models[] = {
            {kBody, body}, {kGrenadeModel, DataTools::CubeModel(kGrenadeModel)}};
        for (const auto& [name, spec] : models) {
            const DataTools::BinaryModelFiles files = DataTools::WriteBinaryModel(spec);
            Write(std::string("art/") + name + ".mdl", files.mdl);
            Write(std::string("art/") + name + ".mdx", files.mdx);
        }
        // Both models are already written to the directory when it becomes a source, so the tests
        // can load them by name.
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:art"));
        m_app = std::make_unique<CClientExoApp>();
        // The module runs, unless a test loads one.
        m_app->SetLoadingModule(0);
        // The reader is built on the app, so it comes after it here and goes before it in
        // TearDown.
        m_message = std::make_unique<CQVCMessage>(*m_app);
        CClientAppCore& core = *m_app->GetCore();
        core.clientModule = std::make_unique<CQVCModule>();
        // loadedModule is a plain pointer to the module that clientModule owns; the two must be
        // set together.
        core.loadedModule = core.clientModule.get();
        auto area = std::make_unique<CQVCArea>();
        // The area is given the app's object table before it loads its description, and is moved
        // into the module only once it is loaded.
        area->SetObjectTable(m_app->GetObjectTable());
        CQVCAreaDescription description;
        description.area = 0x80000100u;
        area->LoadFromDescription(description);
        core.clientModule->SetArea(std::move(area));
        auto creature = std::make_unique<CQVCCreature>();
        // The id has to be set before the creature enters the table, since the records find it by
        // that id. The unique_ptr lets go only after the add has succeeded; from then on
        // m_creature is a plain pointer that the fixture never deletes.
        creature->SetObjectId(kCreature);
        ASSERT_TRUE(creature->AddToObjectTable(*m_app->GetObjectTable()));
        m_creature = creature.release();
    }

    void TearDown() override
    {
        // This undoes SetUp backwards: the reader, the app it reads into, the two cached models
        // the app's objects used, and last the base fixture.
        m_message.reset();
        m_app.reset();
        ModelTest::Release(FindCachedModel(kBody));
        ModelTest::Release(FindCachedModel(kGrenadeModel));
        ItemFixture::TearDown();
    }

    // The record after its type byte: the creature's id, the flag word and
    // the fields.
    template <typename Write>
    bool Appearance(std::uint16_t flags, Write write, ObjectId id = kCreature)
    {
        // The bytes go into a member and not a local because BeginRead gets a pointer into them
        // and ReadToEnd needs their size after this call has returned. The callback must write
        // exactly the fields the flags announce, in the order the reader takes them.
        m_body = WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) {
            m.WriteObjectId(id);
            m.WriteUInt16(flags, 16);
            write(m);
        });
        m_message->BeginRead(reinterpret_cast<const std::uint8_t*>(m_body.data()),
                             static_cast<std::uint32_t>(m_body.size()), 0, 0);
        // The result is the handler's own: true for a record that was applied, false when the
        // creature is unknown or the record ends too early.
        return m_message->HandleCreatureAppearance();
    }
    // A field read too wide or too narrow leaves the position off the end, even when the values
    // checked happen to be right.
    bool ReadToEnd() const { return m_message->GetReadPosition() == m_body.size(); }

    // Builds the creature's body while the module loads.
    void BuildBody(std::uint16_t row)
    {
        // Loading makes the rebuild happen within the call, so no Update is needed to get a model.
        // It is switched off again so that the test's own records take the delayed way.
        m_app->SetLoadingModule(1);
        ASSERT_TRUE(Appearance(0x1, [&](CQVSMessage& m) { m.WriteUInt16(row, 16); }));
        m_app->SetLoadingModule(0);
        // A failed ASSERT leaves only this helper and not the test that called it; the test then
        // runs on without a body.
        ASSERT_NE(m_creature->GetModelPart(CQVCAnimBase::kPartModel), nullptr);
    }

    // Writes the head of one equipment entry: 'A' puts an item into the slot, 'D' takes it out.
    // After an 'A' the caller must write the item's head and detail; after a 'D' nothing follows.
    static void Equipment(CQVSMessage& m, char letter, ObjectId item, std::uint32_t slot, bool powered)
    {
        m.WriteInt8(letter, 8);
        m.WriteObjectId(item);
        m.WriteUInt32(slot, 32);
        // Only the two hand slots carry the powered bit, and for other slots the argument is
        // ignored. A bit written for the head or body would put every later read out of step.
        if (slot == CQVCCreature::kSlotRightHand || slot == CQVCCreature::kSlotLeftHand) {
            m.WriteBool(powered ? 1 : 0);
        }
    }

    std::unique_ptr<CClientExoApp> m_app;
    std::unique_ptr<CQVCMessage> m_message;
    std::string m_body;
    CQVCCreature* m_creature = nullptr;
};

TEST_F(ClientCreatureAppearanceTest, ATextureChangeRebuildsItsPartLaterAndLoadingRebuildsEverythingAtOnce)
{
    BuildBody(kRowQuiet);
    EXPECT_EQ(m_creature->GetLastRebuild(), CQVCCreature::kRebuildAll);
    // The pointer is kept to tell a body that stayed from one built anew under the same name.
    Gob* const body = m_creature->GetModelPart(CQVCAnimBase::kPartModel);

    EXPECT_TRUE(Appearance(0x1000, [](CQVSMessage& m) { m.WriteUInt8(3, 8); }));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(m_creature->GetPendingRebuild(), CQVCCreature::kRebuildTexture2);
    EXPECT_EQ(m_creature->GetAppearanceRecord().texture2, 3);
    // The two frames add up to 0.6 seconds: 0.4 is still short of the half second, and the next
    // 0.2 goes past it.
    m_creature->Update(0.4f);
    EXPECT_TRUE(m_creature->IsRebuildPending()) << "it waits half a second";
    m_creature->Update(0.2f);
    EXPECT_FALSE(m_creature->IsRebuildPending());
    EXPECT_EQ(m_creature->GetLastRebuild(), CQVCCreature::kRebuildTexture2);
    EXPECT_EQ(m_creature->GetModelPart(CQVCAnimBase::kPartModel), body) << "the body is not built again";

    // While loading the same change rebuilds everything at once.
    m_app->SetLoadingModule(1);
    // BuildBody has already caused a rebuild, so the count is compared with its value just before
    // the record. No Update runs afterwards, so the one extra rebuild can only come from the read
    // itself.
    const std::uint32_t rebuilds = m_creature->GetRebuildCount();
    EXPECT_TRUE(Appearance(0x1000, [](CQVSMessage& m) { m.WriteUInt8(4, 8); }));
    EXPECT_EQ(m_creature->GetRebuildCount(), rebuilds + 1);
    EXPECT_EQ(m_creature->GetLastRebuild(), CQVCCreature::kRebuildAll);
    EXPECT_FALSE(m_creature->IsRebuildPending());
}

TEST_F(ClientCreatureAppearanceTest, ARowChangeLoopsTheRowsSoundOnlyWhenItNamesOne)
{
    BuildBody(kRowQuiet);
    EXPECT_EQ(m_creature->GetAppearanceSound(), nullptr);
    struct Case {
        std::uint16_t row;
        const char* sound;
    };
    // The order matters, as each row is applied on top of the one before. The repeated humming row
    // must keep its sound, the quiet row must end it, the next must start it again, and the last
    // must end it by having no sound row.
    const Case cases[] = {{kRowHumming, "cs_hum"}, {kRowHumming, "cs_hum"}, {kRowQuiet, nullptr},
                          {kRowHumming, "cs_hum"}, {kRowNoSoundRow, nullptr}};
    for (const Case& c : cases) {
        EXPECT_TRUE(Appearance(0x1, [&](CQVSMessage& m) { m.WriteUInt16(c.row, 16); }));
        const CExoSoundSource* const sound = m_creature->GetAppearanceSound();
        if (c.sound == nullptr) {
            EXPECT_EQ(sound, nullptr) << c.row;
        } else {
            ASSERT_NE(sound, nullptr) << c.row;
            EXPECT_STREQ(sound->GetResName().GetCString(), c.sound);
        }
    }
    // No frame has run since BuildBody, so the rebuild these rows asked for is still waiting.
    EXPECT_EQ(m_creature->GetPendingRebuild(), CQVCCreature::kRebuildAll) << "a new row rebuilds the body";
    // The previous row is the one before the latest change: the list ends with humming and then
    // the row without a sound.
    EXPECT_EQ(m_creature->GetPreviousAppearance(), kRowHumming);
}

TEST_F(ClientCreatureAppearanceTest, EquipmentEntriesFillAndEmptyTheSlotsTheyName)
{
    BuildBody(kRowQuiet);
    CQVSItem& grenade = *NewItem(kGrenade);
    CQVSItem& armour = *NewItem(kArmour);
    const ObjectId grenadeId = CClientExoApp::ServerToClientObjectId(grenade.GetId());
    const ObjectId armourId = CClientExoApp::ServerToClientObjectId(armour.GetId());
    // Into the right hand, powered, and the body; an item of a base item the
    // rules lack between them is passed over with its details read.
    CQVSItem& odd = *NewItem(400);
    EXPECT_TRUE(Appearance(0x200, [&](CQVSMessage& m) {
        // The number of entries comes first, and it counts the one that will be passed over too.
        m.WriteUInt8(3, 8);
        Equipment(m, 'A', grenadeId, CQVCCreature::kSlotRightHand, true);
        m.WriteItemHead(grenade);
        m.WriteItemDetail(grenade, &Hero());
        // The skipped entry stands in the middle on purpose: if its details were not read in full,
        // the armour entry after it would be misread.
        Equipment(m, 'A', 0x80000777u, CQVCCreature::kSlotHead, false);
        m.WriteItemHead(odd);
        m.WriteItemDetail(odd, &Hero());
        Equipment(m, 'A', armourId, CQVCCreature::kSlotBody, false);
        m.WriteItemHead(armour);
        m.WriteItemDetail(armour, &Hero());
    }));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(m_creature->GetEquippedItemId(CQVCCreature::kSlotRightHand), grenadeId);
    EXPECT_EQ(m_creature->GetEquippedItemId(CQVCCreature::kSlotHead), kInvalidObjectId);
    EXPECT_EQ(m_creature->GetEquippedItemId(CQVCCreature::kSlotBody), armourId);
    EXPECT_EQ(m_app->GetGameObject(0x80000777u), nullptr);
    // Stops here if the item was not made, because the lines below use the pointer.
    ASSERT_NE(m_app->GetItemById(grenadeId), nullptr);
    EXPECT_TRUE(m_app->GetItemById(grenadeId)->IsPowered());
    EXPECT_FALSE(m_creature->IsHandPowered(CQVCCreature::kSlotRightHand)) << "the right hand's flag is cleared";
    EXPECT_TRUE(m_creature->GetAppearanceRecord().bodyArmour);
    // Equality, not a bit test: the armour asks for the body's rebuild and the weapon in the hand
    // adds nothing to it.
    EXPECT_EQ(m_creature->GetPendingRebuild(), CQVCCreature::kRebuildBody);

    // Going down (condition word 0) powers the wielded weapon down.
    m_body = WrittenBody(Player().GetPlayerId(), [](CQVSMessage& m) {
        // These are the fields of the condition group alone. UpdateCreature takes the id and the
        // flag word as arguments, so neither is in the bytes.
        m.WriteUInt16(0, 16);
        m.WriteUInt8(0, 8);
        m.WriteUInt16(0, 16);
        m.WriteUInt8(2, 8);
        m.WriteUInt8(0, 8);
        m.WriteBool(0);
        m.WriteBool(0);
    });
    m_message->BeginRead(reinterpret_cast<const std::uint8_t*>(m_body.data()),
                         static_cast<std::uint32_t>(m_body.size()), 0, 0);
    EXPECT_TRUE(m_message->UpdateCreature(kCreature, 0x40));
    EXPECT_FALSE(m_app->GetItemById(grenadeId)->IsPowered());

    // Out of both: the armour's values are cleared and the body rebuilt; the
    // right hand keeps the flag its entry brings.
    CQVCCreature::AppearanceRecord record = m_creature->GetAppearanceRecord();
    // The values are made nonzero so that the later comparison with an all-zero array can tell
    // cleared values from untouched ones.
    record.armourValues = {1, 2, 3, 4, 5, 6};
    m_creature->SetAppearanceRecord(record);
    // Carries out the rebuild the first record left waiting, so that the check at the end speaks
    // of the removal.
    m_creature->ApplyAppearanceChange(m_creature->GetPendingRebuild());
    EXPECT_TRUE(Appearance(0x200, [&](CQVSMessage& m) {
        m.WriteUInt8(2, 8);
        // A removal names its slot and carries no item, so the id is the invalid one and no item
        // details follow.
        Equipment(m, 'D', kInvalidObjectId, CQVCCreature::kSlotRightHand, true);
        Equipment(m, 'D', kInvalidObjectId, CQVCCreature::kSlotBody, false);
    }));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(m_creature->GetEquippedItemId(CQVCCreature::kSlotRightHand), kInvalidObjectId);
    EXPECT_TRUE(m_creature->IsHandPowered(CQVCCreature::kSlotRightHand));
    EXPECT_EQ(m_creature->GetEquippedItemId(CQVCCreature::kSlotBody), kInvalidObjectId);
    EXPECT_FALSE(m_creature->GetAppearanceRecord().bodyArmour);
    EXPECT_EQ(m_creature->GetAppearanceRecord().armourValues, (std::array<std::uint8_t, 6>{}));
    EXPECT_EQ(m_creature->GetPendingRebuild(), CQVCCreature::kRebuildBody);
}

TEST_F(ClientCreatureAppearanceTest, AHandShowsItsWeaponUntilTheServerLetsGoOrTheWeaponGoesToTheGround)
{
    BuildBody(kRowQuiet);
    CQVSItem& grenade = *NewItem(kGrenade);
    const ObjectId grenadeId = CClientExoApp::ServerToClientObjectId(grenade.GetId());
    EXPECT_TRUE(Appearance(0x200, [&](CQVSMessage& m) {
        m.WriteUInt8(1, 8);
        Equipment(m, 'A', grenadeId, CQVCCreature::kSlotRightHand, false);
        m.WriteItemHead(grenade);
        m.WriteItemDetail(grenade, &Hero());
    }));
    CQVCItem* const item = m_app->GetItemById(grenadeId);
    ASSERT_NE(item, nullptr);
    const CQVCAnimBase& driver = *m_creature->GetAnimationDriver();
    // Asks the creature for its driver on every call, while the reference above is used only
    // before the body is rebuilt. Hand 0 is the right and hand 1 the left; an empty string stands
    // for an empty hand.
    const auto held = [&](int hand) {
        const Gob* const model = m_creature->GetAnimationDriver()->GetWieldedModel(hand);
        return model != nullptr ? std::string(model->GetModelName()) : std::string();
    };
    EXPECT_EQ(held(0), kGrenadeModel);
    EXPECT_EQ(driver.GetWieldedItem(0), grenadeId);
    EXPECT_EQ(held(1), "") << "the left hand holds nothing";
    EXPECT_EQ(driver.GetWieldedModel(0)->GetScale(), 1.5f) << "the row's weapon scale";
    EXPECT_EQ(item->GetWielderId(), kCreature);
    EXPECT_EQ(item->GetScene(), nullptr) << "the item itself leaves the area's scene";

    // A new body takes the weapon into its hand again.
    ASSERT_TRUE(m_creature->ApplyAppearanceChange(CQVCCreature::kRebuildAll));
    EXPECT_EQ(held(0), kGrenadeModel);

    // The server lets go of the equipment: the holder link and the hands'
    // models go, the slot keeps its id until the server says otherwise.
    m_body = WrittenBody(Player().GetPlayerId(), [](CQVSMessage& m) { m.WriteObjectId(kCreature); });
    m_message->BeginRead(reinterpret_cast<const std::uint8_t*>(m_body.data()),
                         static_cast<std::uint32_t>(m_body.size()), 0, 0);
    // This kind of update has nothing but the creature's id in its body.
    EXPECT_TRUE(m_message->HandleGameObjUpdate(6));
    EXPECT_EQ(item->GetPossessor(), nullptr);
    EXPECT_EQ(held(0), "");
    EXPECT_EQ(m_creature->GetEquippedItemId(CQVCCreature::kSlotRightHand), grenadeId);
    m_body = WrittenBody(Player().GetPlayerId(), [](CQVSMessage& m) { m.WriteObjectId(0x80000998u); });
    m_message->BeginRead(reinterpret_cast<const std::uint8_t*>(m_body.data()),
                         static_cast<std::uint32_t>(m_body.size()), 0, 0);
    EXPECT_FALSE(m_message->HandleGameObjUpdate(6)) << "a creature the client lacks";

    // Held again, then dropped: the hand empties and the item lies in the
    // area's scene, wielded by no one.
    m_creature->SetEquippedItem(CQVCCreature::kSlotRightHand, item);
    EXPECT_EQ(held(0), kGrenadeModel);
    m_body = WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) {
        m.WriteObjectId(grenadeId);
        m.WriteItemHead(grenade);
        m.WriteItemDetail(grenade, &Hero());
    });
    m_message->BeginRead(reinterpret_cast<const std::uint8_t*>(m_body.data()),
                         static_cast<std::uint32_t>(m_body.size()), 0, 0);
    // The bytes name an id the client already has. The checks below go on using the same item
    // pointer, so the read must update that object and not put a new one in its place.
    EXPECT_TRUE(m_message->AddItem(CQVCMessage::kItemIntoArea));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(m_creature->GetEquippedItemId(CQVCCreature::kSlotRightHand), kInvalidObjectId);
    EXPECT_EQ(held(0), "");
    EXPECT_EQ(item->GetWielderId(), kInvalidObjectId);
    EXPECT_EQ(item->GetPossessor(), nullptr);
    EXPECT_EQ(item->GetScene(), m_app->GetModule()->GetArea()->GetScene());
}

TEST_F(ClientCreatureAppearanceTest, ARecordOfACreatureTheClientLacksIsReadAndDropped)
{
    CQVSItem& grenade = *NewItem(kGrenade);
    const ObjectId grenadeId = CClientExoApp::ServerToClientObjectId(grenade.GetId());
    // With every flag set, each field has to be present and in the reader's order. The fields must
    // be consumed although there is no creature to take them, since a record left half read would
    // spoil whatever follows it in a message.
    EXPECT_FALSE(Appearance(
        0xFFFF,
        [&](CQVSMessage& m) {
            m.WriteLocStringForPlayer(CExoLocText(), 0);
            m.WriteLocStringForPlayer(CExoLocText(), 0);
            m.WriteUInt16(kRowHumming, 16);
            for (int n = 0; n < 3; ++n) {
                m.WriteUInt8(1, 8);
            }
            m.WriteBool(1);
            for (int n = 0; n < 7; ++n) {
                m.WriteUInt8(1, 8);
            }
            m.WriteUInt16(3, 16);
            // One equipment entry follows, with its item's head and detail.
            m.WriteUInt8(1, 8);
            Equipment(m, 'A', grenadeId, CQVCCreature::kSlotRightHand, false);
            m.WriteItemHead(grenade);
            m.WriteItemDetail(grenade, &Hero());
        },
        0x80000999u));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(m_app->GetGameObject(grenadeId), nullptr) << "no item made for it";

    // The flags announce a row and a texture byte, but only the row is written. This record goes
    // to the known creature, so the failure comes from the missing byte and not from the id.
    EXPECT_FALSE(Appearance(0x1 | 0x1000, [](CQVSMessage& m) { m.WriteUInt16(kRowQuiet, 16); }));
    EXPECT_EQ(m_creature->GetAppearanceRecord().texture2, 0) << "cut short before the byte";
}

} // namespace
