// The client's side of the game object family: the record stream's walk,
// the adds and deletes of creatures, triggers, placeables, doors and areas
// of effect with their presence and corpses, the updates of the kinds that
// are not creatures, the load progress that ends in the area-loaded
// message, the controlled creature and the visual effects at a place, all
// from bodies written field by field.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BareAreaModule.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCAreaOfEffectObject.h"
#include "client/CQVCCreature.h"
#include "client/CQVCDoor.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCPlaceable.h"
#include "client/CQVCTrigger.h"
#include "datatools/BinaryModelWriter.h"
#include "datatools/RuleTableSet.h"
#include "game/CGameObjectTable.h"
#include "net/CNetLayer.h"
#include "render/models/ModelTestSupport.h"
#include "server/app/ServerCoreFixture.h"
#include "server/world/CQVSPlaceable.h"
#include "support/CapturingServer.h"
#include "support/MessageBytes.h"
#include "support/ScopedRules.h"

namespace {

using DataTools::SetCells;
using Zel::Test::Bool;
using Zel::Test::CapturingServer;
using Zel::Test::F32;
using Zel::Test::Id;
using Zel::Test::Name16;
using Zel::Test::Text;
using Zel::Test::U16;
using Zel::Test::U32;
using Zel::Test::U8;

// SetUp loads a cube model under each of these names and TearDown releases them by name, so a rule
// row may name only a model listed here if it is to find one. The rows set below use the first
// three.
constexpr const char* kModels[] = {"zt_body", "zt_box", "zt_gate", "c_dummy"};
// Both door types use the model zt_gate and differ only in VisibleModel, 1 for the gate and 0 for
// the rubble. A difference in state between two such doors therefore comes from that column.
constexpr std::uint8_t kGateType = 1;
constexpr std::uint8_t kRubbleType = 2;
// These appearance rows share one model and differ in Body_Bag, which points at bodybag row 1 or
// 2. Row 1 has "Corpse" 1, so the bag replaces the body; row 2 has "Corpse" 0, so the body itself
// lies as a corpse.
constexpr std::uint16_t kBaggedRow = 1;
constexpr std::uint16_t kCorpseRow = 2;
constexpr std::uint8_t kBoxRow = 0;

std::string Vec(float x, float y, float z)
{
    return F32(x) + F32(y) + F32(z);
}

// A localised text sent as plain text.
std::string Loc(const std::string& text)
{
    return Bool(false) + Text(text);
}

// Only id, x and animation vary. The place has y 2 and z 0 and the facing is (0, 1, 0), so a test
// that adds at x 3 expects the position (3, 2, 0).
std::string CreatureAdd(std::uint32_t id, float x, std::uint16_t animation)
{
    return "A" + U8(5) + Id(id) + U8(0) + Vec(x, 2.0f, 0.0f) + Vec(0.0f, 1.0f, 0.0f) + U16(animation);
}

// With gone false the client keeps its copy for a while out of sight; with gone true the copy
// leaves once its fade ends. The delay before the fade is in milliseconds, while UpdatePresences
// counts seconds.
std::string CreatureDelete(std::uint32_t id, bool gone, bool noFade, std::uint32_t delay, bool corpse)
{
    return "D" + U8(5) + Id(id) + Bool(gone) + Bool(noFade) + U32(delay) + Bool(corpse);
}

// No state is sent for a door. The client works it out from the type row and the animation, which
// is why both are parameters here. The flags sent leave the door locked and not plot.
std::string DoorAdd(std::uint32_t id, std::uint8_t type, std::uint16_t animation)
{
    return "A" + U8(10) + Id(id) + Bool(false) + U8(type) + Loc("Sluice gate") + Bool(false) + U16(animation) +
           Bool(true) + Bool(true) + Bool(false) + Bool(false) + Loc("");
}

// The record carries no position, so a bag that takes over a body has to get its place from that
// body. Its animation is always 10000, which lets a test tell the bag's own loop from one it
// inherited.
std::string PlaceableAdd(std::uint32_t id, bool useable)
{
    return "A" + U8(9) + Id(id) + Loc("Tackle box") + Bool(false) + U8(kBoxRow) + U16(10000) + Bool(false) +
           Bool(useable) + Bool(false) + Bool(true) + Bool(true) + Bool(false) + Bool(true);
}

// Runs the client's handlers without a real connection: a test writes a body, the message reads
// it, and the effect is seen in the client's objects, in the area, or in what the capturing server
// received. A server in the same process is started only by the tests that call StartServer.
class ClientObjectUpdateTest : public ServerCoreFixture {
protected:
    void SetUp() override
    {
        ServerCoreFixture::SetUp();
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& appearance = set.tables["appearance"].table;
        appearance.rows.clear();
        SetCells(appearance, 0, {{"ModelName", "zt_body"}});
        SetCells(appearance, kBaggedRow, {{"ModelName", "zt_body"}, {"Body_Bag", "1"}});
        SetCells(appearance, kCorpseRow, {{"ModelName", "zt_body"}, {"Body_Bag", "2"}});
        DataTools::TwoDATable& bags = set.tables["bodybag"].table;
        // The "Corpse" column decides what a creature deleted as a corpse leaves behind: 1 waits
        // for a bag to take over the body, 0 puts the body in the area's list of corpses.
        SetCells(bags, 1, {{"Corpse", "1"}});
        SetCells(bags, 2, {{"Corpse", "0"}});
        SetCells(set.tables["placeables"].table, kBoxRow, {{"ModelName", "zt_box"}});
        DataTools::TwoDATable& doors = set.tables["doortypes"].table;
        SetCells(doors, kGateType, {{"Model", "zt_gate"}, {"VisibleModel", "1"}});
        SetCells(doors, kRubbleType, {{"Model", "zt_gate"}, {"VisibleModel", "0"}});
        // The trigger record sends the cursor row 3 and the client is expected to hold 7, so the
        // two numbers must differ to show that the row was looked up.
        SetCells(set.tables["cursors"].table, 3, {{"CursorID", "7"}});
        SetCells(set.tables["traps"].table, 4, {{"Model", "zt_box"}, {"ExplosionSound", "zt_bang"}});
        SetCells(set.tables["vfx_persistent"].table, 0, {{"SHAPE", "C"}, {"SoundCessation", "zt_fizzle"}});
        // The order matters: the tables are written, their folder is added as a source, and only
        // then are the scoped rules made, so that the rows set above are the ones the handlers
        // look up.
        Zel::Test::WriteRuleTables(m_folder / "rules", set);
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:rules"));
        m_rules = std::make_unique<Zel::Test::ScopedRules>();
        for (const char* name : kModels)
            ASSERT_NE(ModelTest::Load(DataTools::WriteBinaryModel(DataTools::CubeModel(name))), nullptr);

        // The capturing server is attached before the client gets its own net layer, so whatever
        // the client sends in a test ends up where Sent can take it.
        m_server.net.Attach(&m_server);
        Core().netLayer = std::make_unique<CNetLayer>();
        Core().netLayer->Attach(&m_app);
        m_area = &Zel::Test::CreateBareAreaModule(m_app);
    }

    void TearDown() override
    {
        // Everything is undone in the reverse order of SetUp. The module goes first because its
        // area and objects use the models, the rules and the net layer; the base fixture goes
        // last.
        Core().DeleteModule();
        Core().netLayer.reset();
        m_server.net.Detach();
        for (const char* name : kModels)
            ModelTest::Release(FindCachedModel(name));
        m_rules.reset();
        ServerCoreFixture::TearDown();
    }

    CClientAppCore& Core() { return *m_app.GetCore(); }

    // One minor-1 body through the family's handler.
    bool Stream(const std::string& body) { return Minor(1, body); }
    // The body is copied into a member so that the bytes handed to BeginRead stay in place after
    // the caller's temporary string is gone. Each call starts the message afresh, so nothing
    // unread carries over to the next body.
    bool Minor(std::uint8_t minor, const std::string& body)
    {
        m_bytes.assign(body.begin(), body.end());
        m_message.BeginRead(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()), 0, 0);
        return m_message.HandleGameObjUpdate(minor);
    }
    // One record through its own handler; true when it also read to the
    // last byte.
    template <typename Handler>
    std::pair<bool, bool> Record(const std::string& body, Handler handler)
    {
        // The handler starts at the record's letter, which the stream would normally have read
        // already. That is why the callbacks below call ReadUInt8(8) before the record's own
        // handler.
        m_bytes.assign(body.begin(), body.end());
        m_message.BeginRead(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()), 0, 0);
        const bool result = handler(m_message);
        // The second value is false both when bytes are left over and when the read ran past the
        // end. So (false, true) means a record that failed but consumed its fields, and (false,
        // false) one that left the stream out of step.
        return {result, !m_message.HasUnreadData() && !m_message.IsReadPastEnd()};
    }

    // Takes the server's id and sets the client's bit, so 0x32 finds the object filed as
    // 0x80000032. The result is null when no object has the id and also when the object is of
    // another kind than Copy.
    template <typename Copy>
    Copy* Client(std::uint32_t serverId)
    {
        CGameObject* const object = m_app.GetGameObject(serverId | kClientObjectIdBit);
        CQVCObject* const copy = object != nullptr ? object->AsClientObject() : nullptr;
        return dynamic_cast<Copy*>(copy);
    }

    // The headers of what the client sent the server.
    std::vector<std::string> Sent()
    {
        // Each record is reduced to its second and third bytes, written as "4/3". Taking the
        // records also empties the server's list, so a call reports only what was sent since the
        // one before.
        std::vector<std::string> names;
        for (const std::vector<std::uint8_t>& record : m_server.Take())
            names.push_back(std::to_string(record[1]) + "/" + std::to_string(record[2]));
        return names;
    }

    // Held by pointer because it can be made only after SetUp has written the tables, and must go
    // before the base fixture is torn down.
    std::unique_ptr<Zel::Test::ScopedRules> m_rules;
    CClientExoApp m_app;
    // Bound to the app by reference, so it has to stay declared after m_app.
    CQVCMessage m_message{m_app};
    CapturingServer m_server;
    CQVCArea* m_area = nullptr;
    std::vector<std::uint8_t> m_bytes;
};

TEST_F(ClientObjectUpdateTest, TheStreamTakesRecordsInOrderAndEndsAtALetterItDoesNotKnow)
{
    EXPECT_TRUE(Stream("")) << "an empty stream";
    // The stream's result tells whether the walk could go on, not whether the records worked. An
    // unknown letter makes it false; a record that fails on its own leaves it true, so the tests
    // look for the object as well.
    EXPECT_FALSE(Stream("Z")) << "a stray letter";
    // A looks record of another kind is its letter and type: the 'W' after
    // it is read as a record.
    EXPECT_TRUE(Stream("P" + U8(9) + "W" + U8(3) + U8(14)));
    EXPECT_EQ(m_app.GetLoadScreen().barPosition, 0) << "no stage shares: the bar stays";
    // A record that fails leaves the next byte as a letter.
    EXPECT_TRUE(Stream("D" + U8(10) + Id(0x40) + CreatureAdd(0x41, 3.0f, 10000)));
    EXPECT_NE(Client<CQVCCreature>(0x41), nullptr) << "the add after a failed delete";
    EXPECT_TRUE(Stream("A" + U8(5) + Id(0x42))) << "a record cut short fails alone";
    EXPECT_EQ(Client<CQVCCreature>(0x42), nullptr);
    EXPECT_FALSE(Minor(4, "")) << "minor 4 is not the client's";
}

TEST_F(ClientObjectUpdateTest, ACreatureAddMakesItsCopyAndAReturningOneIsShownAgainWhereItWas)
{
    ASSERT_TRUE(Stream(CreatureAdd(0x10, 3.0f, 10006)));
    CQVCCreature* const creature = Client<CQVCCreature>(0x10);
    ASSERT_NE(creature, nullptr);
    EXPECT_EQ(creature->GetArea(), m_area);
    EXPECT_EQ(creature->GetPosition(), (Vector{3.0f, 2.0f, 0.0f}));
    EXPECT_EQ(creature->GetLastKnownPosition(), creature->GetPosition());
    EXPECT_EQ(creature->GetTargetFacing(), (Vector{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(creature->GetCurrentAnimation(), 10006);
    EXPECT_TRUE(creature->GetUpdateNode().has_value()) << "in the update list";
    EXPECT_TRUE(creature->IsPresent());

    ASSERT_TRUE(Stream(CreatureDelete(0x10, false, false, 0, false)));
    // The fade takes about a second, so two seconds bring the alpha to 0 while staying far below
    // the 45 seconds after which the copy would be dropped.
    m_area->UpdatePresences(2.0f);
    ASSERT_EQ(Client<CQVCCreature>(0x10), creature) << "kept 45 seconds out of sight";
    EXPECT_EQ(creature->GetPresenceAlpha(), 0.0f);

    // Back in view: shown again with its new animation, placed by the next
    // update.
    ASSERT_TRUE(Stream(CreatureAdd(0x10, 9.0f, 10003)));
    EXPECT_EQ(Client<CQVCCreature>(0x10), creature);
    EXPECT_FALSE(creature->IsLeaving());
    EXPECT_TRUE(creature->IsPresent());
    EXPECT_TRUE(creature->IsReentry());
    EXPECT_EQ(creature->GetCurrentAnimation(), 10003);
    EXPECT_EQ(creature->GetPosition().x, 3.0f) << "its position waits for the update";
    // Sixty seconds is more than the 45 a creature out of sight is kept. That the copy survives
    // shows that its return cancelled the removal and did not just make it visible again.
    m_area->UpdatePresences(60.0f);
    EXPECT_EQ(Client<CQVCCreature>(0x10), creature);

    // A position that is not a number is refused before a copy is made. The record still fails
    // alone, so the stream reports true.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Stream("A" + U8(5) + Id(0x11) + U8(0) + Vec(nan, 0.0f, 0.0f) + Vec(0.0f, 1.0f, 0.0f) + U16(0)));
    EXPECT_EQ(Client<CQVCCreature>(0x11), nullptr) << "a place that is no point";
    // An id without the client's bit would be filed under another.
    EXPECT_TRUE(Stream("A" + U8(5) + U32(0x12) + U32(0) + U8(0) + Vec(1.0f, 1.0f, 0.0f) + Vec(0.0f, 1.0f, 0.0f) +
                       U16(0)));
    // Looked up both under the bare id and, through Client, under the id with the client's bit, so
    // a copy filed under either would be noticed.
    EXPECT_EQ(m_app.GetGameObject(0x12), nullptr);
    EXPECT_EQ(Client<CQVCCreature>(0x12), nullptr);
}

TEST_F(ClientObjectUpdateTest, ADeletedCreatureFadesOrStaysAsACorpseAndTheFifthCorpseWithdrawsTheFirst)
{
    ASSERT_TRUE(Stream(CreatureAdd(0x20, 1.0f, 10000)));
    // With a delay of 500 ms the times add up like this: at 0.4 s the fade has not begun, at 1.0 s
    // it is half a second in, and at 2.0 s it has ended and the copy is gone.
    ASSERT_TRUE(Stream(CreatureDelete(0x20, true, false, 500, false)));
    CQVCCreature* const gone = Client<CQVCCreature>(0x20);
    ASSERT_NE(gone, nullptr);
    m_area->UpdatePresences(0.4f);
    EXPECT_EQ(gone->GetPresenceAlpha(), 1.0f) << "its fade waits the delay";
    m_area->UpdatePresences(0.6f);
    EXPECT_GT(gone->GetPresenceAlpha(), 0.0f);
    EXPECT_LT(gone->GetPresenceAlpha(), 1.0f) << "half way out";
    m_area->UpdatePresences(1.0f);
    EXPECT_EQ(Client<CQVCCreature>(0x20), nullptr) << "gone once its fade ends";

    // A bag whose "Corpse" is 1 stands in for the body: no corpse.
    auto add = [&](std::uint32_t id) {
        // An ASSERT inside a lambda leaves only the lambda, not the test, so a failed add is
        // reported here while the code after the call still runs.
        ASSERT_TRUE(Stream(CreatureAdd(id, 1.0f, 10000)));
        Client<CQVCCreature>(id)->SetAppearanceRow(kCorpseRow);
    };
    add(0x30);
    // Replaces the corpse row that the helper has just set, so the delete finds bodybag row 1. The
    // choice between bag and corpse is made when the delete arrives, so the row has to be in place
    // before it.
    Client<CQVCCreature>(0x30)->SetAppearanceRow(kBaggedRow);
    ASSERT_TRUE(Stream(CreatureDelete(0x30, true, false, 0, true)));
    EXPECT_TRUE(m_area->GetCorpses().empty());
    m_area->UpdatePresences(2.0f);
    ASSERT_NE(Client<CQVCCreature>(0x30), nullptr) << "the body waits for its bag";
    EXPECT_EQ(Client<CQVCCreature>(0x30)->GetPresenceAlpha(), 1.0f);
    EXPECT_TRUE(Client<CQVCCreature>(0x30)->IsLeaving());

    // The area lists four corpses at most. With 0x31 to 0x35 added in turn, the fifth pushes out
    // 0x31 and leaves 0x32 to 0x35, oldest first.
    for (std::uint32_t id = 0x31; id <= 0x35; ++id) {
        add(id);
        ASSERT_TRUE(Stream(CreatureDelete(id, true, false, 0, true)));
    }
    EXPECT_EQ(m_area->GetCorpses(), (std::vector<ObjectId>{0x80000032, 0x80000033, 0x80000034, 0x80000035}));
    // The body pushed out is held for a second, then fades. At 0.5 s it is still whole, at 2.5 s
    // it is invisible, and at 48.5 s it is past the 45 seconds and removed. The four listed
    // corpses stay through all of it.
    m_area->UpdatePresences(0.5f);
    EXPECT_EQ(Client<CQVCCreature>(0x31)->GetPresenceAlpha(), 1.0f) << "the first is shown a second more";
    m_area->UpdatePresences(2.0f);
    EXPECT_EQ(Client<CQVCCreature>(0x31)->GetPresenceAlpha(), 0.0f);
    m_area->UpdatePresences(46.0f);
    EXPECT_EQ(Client<CQVCCreature>(0x31), nullptr);
    for (std::uint32_t id = 0x32; id <= 0x35; ++id) {
        ASSERT_NE(Client<CQVCCreature>(id), nullptr);
        EXPECT_EQ(Client<CQVCCreature>(id)->GetPresenceAlpha(), 1.0f) << "a corpse lies shown";
    }
}

TEST_F(ClientObjectUpdateTest, ABodyBagTakesOverItsBodyUnlessTheBodyLiesAsACorpse)
{
    StartServer();
    std::vector<std::unique_ptr<CQVSPlaceable>> bags;
    // Makes a server placeable marked as the bag of the given owner and returns the id it was
    // given. The client's add is sent with that id, so the owner can be found through the server's
    // object. The vector keeps the bags alive until the test ends.
    const auto bagOf = [&](std::uint32_t owner) {
        bags.push_back(std::make_unique<CQVSPlaceable>(kInvalidObjectId));
        bags.back()->isBodyBag = 1;
        bags.back()->bodyBagOwnerId = owner;
        return bags.back()->GetId();
    };
    // Uses LoadAppearance, not just the row number, because these bodies need a real model to hand
    // over or to keep. Gone is false here, and the corpse flag alone makes the creature a body.
    const auto body = [&](std::uint32_t id, std::uint16_t row) {
        ASSERT_TRUE(Stream(CreatureAdd(id, 4.0f, 10000)));
        ASSERT_TRUE(Client<CQVCCreature>(id)->LoadAppearance(row));
        ASSERT_TRUE(Stream(CreatureDelete(id, false, false, 0, true)));
    };

    // Its bag "Corpse" 1: the body becomes the bag, where it lay, looping
    // what it looped.
    body(0x30, kBaggedRow);
    CQVCCreature* const fallen = Client<CQVCCreature>(0x30);
    // Differs from the 10000 that the placeable record carries, so finding 10040 on the bag proves
    // that it came from the body.
    fallen->SetLoopingAnimation(10040);
    // Remembered before the add, because the takeover destroys the creature. After it, the pointer
    // to the creature must not be used, while the model lives on as part of the bag.
    Gob* const model = fallen->GetModelPart(CQVCAnimBase::kPartModel);
    const std::uint32_t first = bagOf(0x30);
    ASSERT_TRUE(Stream(PlaceableAdd(first, true)));
    EXPECT_EQ(Client<CQVCCreature>(0x30), nullptr) << "the body is gone";
    CQVCPlaceable* const bag = Client<CQVCPlaceable>(first);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->GetModelPart(CQVCAnimBase::kPartModel), model);
    EXPECT_EQ(bag->GetPosition(), (Vector{4.0f, 2.0f, 0.0f}));
    EXPECT_EQ(bag->GetLoopingAnimation(), 10040);
    EXPECT_TRUE(bag->IsBodyBag());
    // The row is the one from the record although the model is the body's: appearance and model
    // come from different sources after a takeover.
    EXPECT_EQ(bag->GetAppearance(), kBoxRow);
    EXPECT_TRUE(bag->IsPresent());
    EXPECT_EQ(model->GetScene(), m_area->GetScene());

    // A body that lies as a corpse keeps its model; its bag waits out of
    // view until a fifth corpse pushes the body out, then fades in.
    body(0x31, kCorpseRow);
    const std::uint32_t second = bagOf(0x31);
    ASSERT_TRUE(Stream(PlaceableAdd(second, true)));
    ASSERT_NE(Client<CQVCCreature>(0x31), nullptr);
    EXPECT_NE(Client<CQVCCreature>(0x31)->GetModelPart(CQVCAnimBase::kPartModel), nullptr);
    CQVCPlaceable* const waiting = Client<CQVCPlaceable>(second);
    ASSERT_NE(waiting, nullptr);
    EXPECT_NE(waiting->GetModelPart(CQVCAnimBase::kPartModel), nullptr) << "the bag's own model";
    EXPECT_FALSE(waiting->IsPresent());
    EXPECT_EQ(waiting->GetPresenceAlpha(), 0.0f);
    // Together with 0x31 these make five corpses, so 0x31 is pushed out. Its bag then follows the
    // same clock: still hidden at 0.5 s, fully shown by 2.5 s.
    for (std::uint32_t id = 0x32; id <= 0x35; ++id) {
        body(id, kCorpseRow);
    }
    EXPECT_FALSE(m_area->IsRecentBody(0x80000031));
    m_area->UpdatePresences(0.5f);
    EXPECT_EQ(waiting->GetPresenceAlpha(), 0.0f) << "it waits the second the body waits";
    m_area->UpdatePresences(2.0f);
    EXPECT_TRUE(waiting->IsPresent());
    EXPECT_EQ(waiting->GetPresenceAlpha(), 1.0f);
    EXPECT_EQ(Client<CQVCPlaceable>(second), waiting) << "the bag stays";

    // The player's own creature is never taken over.
    body(0x36, kBaggedRow);
    // Has to be set before the bag's add arrives. The row is the bagged one, so without this the
    // body would be taken over just as 0x30 was.
    m_app.SetPlayerCreatureId(0x80000036);
    ASSERT_TRUE(Stream(PlaceableAdd(bagOf(0x36), true)));
    ASSERT_NE(Client<CQVCCreature>(0x36), nullptr);
    EXPECT_NE(Client<CQVCCreature>(0x36)->GetModelPart(CQVCAnimBase::kPartModel), nullptr);
    m_app.SetPlayerCreatureId(kInvalidObjectId);
    // Run before the test's end so that the client's copies go while the server's bags, which are
    // local to the test, still exist. TearDown makes the same call again and finds no module.
    Core().DeleteModule();
}

TEST_F(ClientObjectUpdateTest, DoorsTakeTheirStateFromTheirAnimationAndTheirFlagsFromUpdates)
{
    ASSERT_TRUE(Stream(DoorAdd(0x50, kGateType, 10050) + DoorAdd(0x51, kRubbleType, 10022)));
    CQVCDoor* const gate = Client<CQVCDoor>(0x50);
    CQVCDoor* const rubble = Client<CQVCDoor>(0x51);
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(rubble, nullptr);
    EXPECT_NE(gate->GetModelPart(CQVCAnimBase::kPartModel), nullptr);
    EXPECT_EQ(gate->GetState(), 1);
    EXPECT_EQ(gate->GetName(), "Sluice gate");
    EXPECT_TRUE(gate->GetFlags().locked);
    EXPECT_FALSE(gate->GetFlags().plot);
    // The rubble was sent animation 10022, which gives the gate state 0 further down. State 3
    // comes from the type row and overrides the animation.
    EXPECT_EQ(rubble->GetState(), 3) << "a type without a visible model";
    EXPECT_TRUE(rubble->GetFlags().plot);

    // Closed by an update; then the four flags of a door the client lacks
    // are read and the record fails, and the next is read right.
    ASSERT_TRUE(Stream("U" + U8(10) + Id(0x50) + U32(0x4) + F32(1.0f) + U16(10022)));
    EXPECT_EQ(gate->GetState(), 0);
    EXPECT_EQ(gate->GetCurrentAnimation(), 10022);
    ASSERT_TRUE(Stream("U" + U8(10) + Id(0x50) + U32(0x4) + F32(1.0f) + U16(10050)));
    EXPECT_EQ(gate->GetState(), 1) << "opened by an update";
    EXPECT_EQ(gate->GetCurrentAnimation(), 10050);
    ASSERT_TRUE(Stream("U" + U8(10) + Id(0x50) + U32(0x4) + F32(1.0f) + U16(10022)));
    // Chosen to turn round what the add sent: the gate was locked and not plot, and after this
    // update it is not locked and plot.
    const std::string flags = Bool(true) + Bool(true) + Bool(false) + Bool(true);
    const auto [result, whole] = Record("U" + U8(10) + Id(0x59) + U32(0x10) + flags, [](CQVCMessage& m) {
        m.ReadUInt8(8);
        return m.HandleObjectUpdate();
    });
    EXPECT_FALSE(result);
    EXPECT_TRUE(whole) << "its four flags consumed";
    // The same failing record with a good one behind it. Had the four flags been left unread, the
    // first of them would be taken for a letter and the gate's update would be lost.
    ASSERT_TRUE(Stream("U" + U8(10) + Id(0x59) + U32(0x10) + flags + "U" + U8(10) + Id(0x50) + U32(0x10) + flags));
    EXPECT_TRUE(gate->GetFlags().hostile);
    EXPECT_FALSE(gate->GetFlags().locked);
    EXPECT_TRUE(gate->GetFlags().plot);

    // A placeable the client lacks consumes its flags and succeeds; a
    // projectile's update fails after the common part.
    EXPECT_EQ(Record("U" + U8(9) + Id(0x5A) + U32(0x10) + flags, [](CQVCMessage& m) {
                  m.ReadUInt8(8);
                  return m.HandleObjectUpdate();
              }),
              std::make_pair(true, true));
    // The id belongs to a door but the record says type 8. The position is applied to whatever
    // object has the id before the type is looked at, so the gate moves although the record fails.
    EXPECT_EQ(Record("U" + U8(8) + Id(0x50) + U32(0x1) + Vec(4.0f, 4.0f, 0.0f), [](CQVCMessage& m) {
                  m.ReadUInt8(8);
                  return m.HandleObjectUpdate();
              }),
              std::make_pair(false, true));
    EXPECT_EQ(gate->GetPosition(), (Vector{4.0f, 4.0f, 0.0f})) << "the common part applied";

    ASSERT_TRUE(Stream("D" + U8(10) + Id(0x51)));
    EXPECT_EQ(Client<CQVCDoor>(0x51), nullptr);
}

TEST_F(ClientObjectUpdateTest, PlaceablesAreMadeOnlyBesideAServerAndKeepTheirFlags)
{
    EXPECT_EQ(GetServerExoApp(), nullptr);
    // The add is read and refused without ending the stream, hence true with no placeable made.
    EXPECT_TRUE(Stream(PlaceableAdd(0x60, true)));
    EXPECT_EQ(Client<CQVCPlaceable>(0x60), nullptr) << "no server in the process";

    StartServer();
    ASSERT_TRUE(Stream(PlaceableAdd(0x60, false)));
    CQVCPlaceable* const box = Client<CQVCPlaceable>(0x60);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->GetModelPart(CQVCAnimBase::kPartModel), nullptr);
    EXPECT_EQ(box->GetName(), "Tackle box");
    EXPECT_TRUE(box->GetFlags().locked);
    EXPECT_TRUE(box->GetFlags().hasName);
    EXPECT_TRUE(m_app.IsFlaggedObjectId(0x80000060)) << "not useable";
    EXPECT_EQ(box->GetEnvironmentMap(), "DEFAULT");

    // Gone: it fades out at once and leaves.
    ASSERT_TRUE(Stream("D" + U8(9) + Id(0x60) + Bool(true) + Bool(true) + U32(3000)));
    EXPECT_EQ(box->GetPresenceAlpha(), 0.0f) << "no fade";
    m_area->UpdatePresences(1.5f);
    EXPECT_EQ(Client<CQVCPlaceable>(0x60), nullptr);
    EXPECT_EQ(Record("D" + U8(9) + Id(0x60) + Bool(true) + Bool(false) + U32(0), [](CQVCMessage& m) {
                  m.ReadUInt8(8);
                  return m.HandleObjectDelete();
              }),
              std::make_pair(false, true))
        << "a placeable the client lacks";
}

TEST_F(ClientObjectUpdateTest, TriggersKeepTheirOutlineAndEndAsTheirDeleteSays)
{
    // A count byte and then that many points. The client trusts the count to know where the record
    // ends, so a count larger than the points sent cuts the record short.
    const std::string outline = U8(3) + Vec(0.0f, 0.0f, 0.0f) + Vec(2.0f, 0.0f, 0.0f) + Vec(0.0f, 2.0f, 0.0f);
    const std::string steps = "A" + U8(7) + Id(0x70) + Loc("Landing steps") + Bool(false) + Bool(true) + U8(3) +
                              F32(1.5f) + Loc("The Upper Quay") + outline;
    // With the first flag set, the record is a trap's and has two more fields after the cursor
    // byte: the hostile flag and the trap type, here 4. The steps above lack both.
    const std::string needle = "A" + U8(7) + Id(0x71) + Loc("") + Bool(true) + Bool(false) + U8(10) + Bool(true) +
                               U8(4) + F32(0.0f) + Loc("") + outline;
    ASSERT_TRUE(Stream(steps + needle));
    CQVCTrigger* const transition = Client<CQVCTrigger>(0x70);
    CQVCTrigger* const trap = Client<CQVCTrigger>(0x71);
    ASSERT_NE(transition, nullptr);
    ASSERT_NE(trap, nullptr);
    EXPECT_TRUE(transition->IsAreaTransition());
    EXPECT_TRUE(transition->IsMeshVisible());
    EXPECT_EQ(transition->GetCursor(), 7);
    EXPECT_EQ(transition->GetTransitionDestination(), "The Upper Quay");
    ASSERT_EQ(transition->GetVertices().size(), 3u);
    // The outline was sent at z 0, so the height found is exactly the lift the client adds to it.
    EXPECT_FLOAT_EQ(transition->GetVertices()[1].z, CQVCTrigger::kOutlineLift);
    EXPECT_NE(transition->GetMesh(), nullptr);
    EXPECT_TRUE(trap->IsTrap());
    EXPECT_TRUE(trap->IsHostile());
    EXPECT_EQ(trap->GetTrapType(), 4);
    EXPECT_NE(trap->GetModelPart(CQVCAnimBase::kPartModel), nullptr) << "the trap row's model";
    // The list takes every trigger made here, the area transition included, in the order they were
    // added.
    EXPECT_EQ(m_area->GetTraps(), (std::vector<ObjectId>{0x80000070, 0x80000071}));

    // A trap's update carries its flag; a trigger the client lacks fails
    // without reading it.
    EXPECT_EQ(Record("U" + U8(7) + Id(0x71) + U32(0x10) + Bool(false), [](CQVCMessage& m) {
                  m.ReadUInt8(8);
                  return m.HandleObjectUpdate();
              }),
              std::make_pair(true, true));
    EXPECT_EQ(Record("U" + U8(7) + Id(0x7F) + U32(0x10) + Bool(false), [](CQVCMessage& m) {
                  m.ReadUInt8(8);
                  return m.HandleObjectUpdate();
              }),
              std::make_pair(false, false));
    // In the stream its flag is then read as a letter, which ends the
    // message.
    EXPECT_FALSE(Stream("U" + U8(7) + Id(0x7F) + U32(0x10) + Bool(false) + CreatureAdd(0x7E, 1.0f, 10000)));
    EXPECT_EQ(Client<CQVCCreature>(0x7E), nullptr);
    // A trigger whose id another object holds is read whole and made not.
    ASSERT_TRUE(Stream(CreatureAdd(0x7D, 1.0f, 10000)));
    const std::string taken = "A" + U8(7) + Id(0x7D) + Loc("") + Bool(false) + Bool(true) + U8(3) + F32(1.5f) +
                              Loc("") + outline;
    EXPECT_EQ(Record(taken, [](CQVCMessage& m) {
                  m.ReadUInt8(8);
                  return m.HandleObjectAdd();
              }),
              std::make_pair(false, true));
    EXPECT_NE(Client<CQVCCreature>(0x7D), nullptr);

    // Fired: out of the trap list, still there; out of sight: gone.
    ASSERT_TRUE(Stream("D" + U8(7) + Id(0x71) + U8(1)));
    EXPECT_EQ(Client<CQVCTrigger>(0x71), trap);
    EXPECT_EQ(trap->GetCurrentAnimation(), 348);
    ASSERT_TRUE(Stream("D" + U8(7) + Id(0x70) + U8(3)));
    EXPECT_EQ(Client<CQVCTrigger>(0x70), nullptr);
    EXPECT_EQ(m_area->GetTraps().size(), 0u);

    // A cut outline makes nothing.
    EXPECT_TRUE(Stream("A" + U8(7) + Id(0x72) + Loc("") + Bool(false) + Bool(false) + U8(0) + F32(0.0f) + Loc("") +
                        U8(3) + Vec(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(Client<CQVCTrigger>(0x72), nullptr);
}

TEST_F(ClientObjectUpdateTest, AnAreaOfEffectNeedsItsRowAndEndsByItsDelete)
{
    ASSERT_TRUE(Stream("A" + U8(11) + Id(0x80) + U32(0) + Id(0x10)));
    Stream("A" + U8(11) + Id(0x81) + U32(99) + Id(0x10));
    CQVCAreaOfEffectObject* const mist = Client<CQVCAreaOfEffectObject>(0x80);
    ASSERT_NE(mist, nullptr);
    EXPECT_EQ(mist->GetCreatorId(), 0x80000010u);
    EXPECT_EQ(Client<CQVCAreaOfEffectObject>(0x81), nullptr) << "no such row";
    EXPECT_EQ(Record("U" + U8(11) + Id(0x80) + U32(0), [](CQVCMessage& m) {
                  m.ReadUInt8(8);
                  return m.HandleObjectUpdate();
              }),
              std::make_pair(true, true));
    // Only the result is compared here, not how far the record was read.
    EXPECT_EQ(Record("U" + U8(11) + Id(0x81) + U32(0), [](CQVCMessage& m) {
                  m.ReadUInt8(8);
                  return m.HandleObjectUpdate();
              }).first,
              false);
    ASSERT_TRUE(Stream("D" + U8(11) + Id(0x80)));
    // The delete only marks the effect as ended and leaves the copy in place, which is why the
    // pointer taken before it can still be used.
    EXPECT_TRUE(mist->HasEnded());
}

TEST_F(ClientObjectUpdateTest, TheLoadBarFollowsTheProgressAndTheLastRecordSaysTheAreaIsLoaded)
{
    // The first four shares add up to 79, and the last stage, worth 20, follows the records. So 7
    // of 14 gives 79 + 10 = 89, and 14 of 14 gives 99.
    const std::int32_t shares[] = {10, 20, 30, 19, 20};
    for (std::int32_t stage = 0; stage < 5; ++stage)
        m_app.SetLoadBarStageShare(stage, shares[stage]);
    struct Case {
        std::uint8_t done;
        std::uint8_t count;
        std::int32_t bar;
        std::vector<std::string> sent;
    };
    // A count of 0 must not be divided by: 0 of 0 counts as nothing done, 79, and 1 of 0 as all
    // done, 99. The bar may fall, from 89 to 79 here, and each record that completes the load
    // sends the message again.
    const Case cases[] = {
        {7, 14, 89, {}},
        {0, 0, 79, {}},
        {14, 14, 99, {"4/3"}},
        {1, 0, 99, {"4/3"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Stream("W" + U8(c.done) + U8(c.count)));
        EXPECT_EQ(m_app.GetLoadScreen().barPosition, c.bar) << int(c.done) << "/" << int(c.count);
        EXPECT_EQ(Sent(), c.sent) << int(c.done) << "/" << int(c.count);
    }
    EXPECT_TRUE(Stream("W" + U8(14)));
    EXPECT_EQ(Sent(), std::vector<std::string>{}) << "a record cut short";
}

TEST_F(ClientObjectUpdateTest, TheControlledCreatureMustExistAndOnlyAChangeTellsTheServer)
{
    ASSERT_TRUE(Stream(CreatureAdd(0x10, 1.0f, 10000) + CreatureAdd(0x11, 2.0f, 10000)));
    EXPECT_FALSE(Minor(2, Id(0x12))) << "no such creature";
    EXPECT_EQ(m_app.GetPlayerCreatureId(), kInvalidObjectId);
    EXPECT_FALSE(Minor(2, Id(0x10) + U8(0))) << "a byte too many";
    ASSERT_TRUE(Minor(2, Id(0x10)));
    EXPECT_EQ(m_app.GetPlayerCreatureId(), 0x80000010u);
    // One message only, although two bodies were refused before it: neither the unknown creature
    // nor the body with a byte too many changed or sent anything.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"14/2"}));
    ASSERT_TRUE(Minor(2, Id(0x10)));
    EXPECT_EQ(Sent(), std::vector<std::string>{}) << "the same creature";
    ASSERT_TRUE(Minor(2, Id(0x11)));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"14/2"}));
    ASSERT_TRUE(Minor(2, Id(0x7F000000)));
    EXPECT_EQ(m_app.GetPlayerCreatureId(), kInvalidObjectId) << "let go";
}

TEST_F(ClientObjectUpdateTest, AVisualEffectGoesOnItsTargetOrOnAStandInThatLivesItsTime)
{
    ASSERT_TRUE(Stream(CreatureAdd(0x10, 1.0f, 10000)));
    const std::string place = Vec(5.0f, 6.0f, 0.0f);
    // The length is checked before the effect is applied, so a body with a byte left over leaves
    // the creature without one.
    EXPECT_FALSE(Minor(3, Id(0x10) + U16(40) + place + U8(0))) << "trailing bytes";
    EXPECT_TRUE(Client<CQVCCreature>(0x10)->GetVisualEffects().empty());
    ASSERT_TRUE(Minor(3, Id(0x10) + U16(40) + place));
    ASSERT_EQ(Client<CQVCCreature>(0x10)->GetVisualEffects().size(), 1u);
    EXPECT_FALSE(Minor(3, Id(0x19) + U16(40) + place)) << "a target the client lacks";

    const std::size_t before = m_area->GetObjectIds().size();
    ASSERT_TRUE(Minor(3, Id(0x7F000000) + U16(40) + place));
    ASSERT_EQ(m_area->GetObjectIds().size(), before + 1);
    CGameObject* found = m_app.GetGameObject(m_area->GetObjectIds().back());
    CQVCCreature* const proxy = found != nullptr ? found->AsClientCreature() : nullptr;
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetAppearance(), 201);
    EXPECT_EQ(proxy->GetPosition(), (Vector{5.0f, 6.0f, 0.0f}));
    EXPECT_TRUE(proxy->HasVisualEffect(40));
    EXPECT_NE(proxy->GetModelPart(CQVCAnimBase::kPartModel), nullptr) << "the stand-in's model";
    const ObjectId proxyId = proxy->GetId();
    m_area->UpdatePresences(9.9f);
    EXPECT_NE(m_app.GetGameObject(proxyId), nullptr);
    m_area->UpdatePresences(0.2f);
    EXPECT_EQ(m_app.GetGameObject(proxyId), nullptr) << "10,000 ms";
}

} // namespace
