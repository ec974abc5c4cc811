// The creature's update record read by the client: the server's writer and
// hand-made fields read to their last byte, with what each group does to the
// client's creature: its place and facing with the jump and walk rules, the
// portrait's stand-ins, the attack and talent actions, stealth and mode
// events, and the statistics.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCMessage.h"
#include "game/CGameObjectTable.h"
#include "server/app/CQVSMessage.h"
#include "server/app/WrittenBody.h"
#include "server/combat/ItemFixture.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSPathSearch.h"

namespace {

// An animation number is 10000 plus its row in the animations table: 10004 is row 4, walk, and
// 10017 is row 17, castout. AddRules must therefore hold a row for each number the tests send or
// expect.
constexpr std::uint16_t kStand = 10000;
constexpr std::uint16_t kWalk = 10004;
constexpr std::uint16_t kAttack = 10009;
constexpr std::uint16_t kCastAtTarget = 10017;
constexpr ObjectId kKnown = 0x80000101u;
constexpr ObjectId kPlayer = 0x80000102u;
// No test adds this id to the object table; it stands for a creature the client has never been
// told of.
constexpr ObjectId kUnknown = 0x80000999u;

// Feeds update records to an app that has no module or area. Each test adds the creatures it needs
// with ClientCreature, builds the bytes with Fields, passes them to Update with the matching flag
// word, and then looks at the creature.
class ClientCreatureUpdateTest : public ItemFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::TwoDATable& animations = set.tables["animations"].table;
        // Leaves only the rows below, so the stationary, looping, running and one-shot marks the
        // tests rely on are all set here.
        animations.rows.clear();
        DataTools::SetCells(animations, 0, {{"Name", "pause1"}, {"Stationary", "1"}, {"Looping", "1"}});
        DataTools::SetCells(animations, 4, {{"Name", "walk"}, {"Stationary", "0"}, {"Looping", "1"}});
        DataTools::SetCells(animations, 86,
                            {{"Name", "runright"}, {"Stationary", "0"}, {"Looping", "1"}, {"Running", "1"}});
        DataTools::SetCells(animations, 9, {{"Name", "attack"}, {"Stationary", "1"}, {"FireForget", "1"}});
        DataTools::SetCells(animations, 17, {{"Name", "castout"}, {"Stationary", "1"}, {"FireForget", "1"}});
        // The cast test sends row 17 and expects 10250, this row's number, as the animation then
        // shown.
        DataTools::SetCells(animations, 250, {{"Name", "castout1"}, {"Stationary", "1"}});
    }

    void SetUp() override
    {
        ItemFixture::SetUp();
        m_app = std::make_unique<CClientExoApp>();
        m_message = std::make_unique<CQVCMessage>(*m_app);
    }

    void TearDown() override
    {
        m_message.reset();
        m_app.reset();
        ItemFixture::TearDown();
    }

    // Adds a creature under the id and hands back a plain reference. The unique_ptr has let go of
    // it by then, so a test that needs the same id again has to delete the creature itself. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    CQVCCreature& ClientCreature(ObjectId id)
    {
        auto creature = std::make_unique<CQVCCreature>();
        creature->SetObjectId(id);
        EXPECT_TRUE(creature->AddToObjectTable(*m_app->GetObjectTable()));
        return *creature.release();
    }

    // The fields after the record's flag word.
    template <typename Write>
    std::string Fields(Write write)
    {
        return WrittenBody(Player().GetPlayerId(), write);
    }

    // Reads the fields as the creature update of the id.
    bool Update(ObjectId id, std::uint32_t flags, const std::string& fields)
    {
        // Callers often pass a temporary, so the bytes are copied to the member, which is still
        // there when ReadToEnd compares sizes.
        m_body = fields;
        m_message->BeginRead(reinterpret_cast<const std::uint8_t*>(m_body.data()),
                             static_cast<std::uint32_t>(m_body.size()), 0, 0);
        // The id and flags are arguments here and not part of the bytes. The flags must match what
        // was written, because nothing in the bytes says which group comes next.
        return m_message->UpdateCreature(id, flags);
    }
    bool ReadToEnd() const { return m_message->GetReadPosition() == m_body.size(); }

    // Animation group: speed, number, then the path group with no points.
    static void Animation(CQVSMessage& m, std::uint16_t animation)
    {
        // Writes only the start of the animation group. Some animations, such as an attack, put
        // fields of their own between this and the path, so the path is written apart.
        m.WriteFloat(32, 1.0f);
        m.WriteUInt16(animation, 16);
    }
    static void NoPath(CQVSMessage& m)
    {
        // One byte, then a point count of zero. The flag bit that comes after a count of one or
        // more is left out here.
        m.WriteUInt8(0, 8);
        m.WriteUInt16(0, 16);
    }
    static void Conditions(CQVSMessage& m, std::uint8_t stealth)
    {
        // The first word is the condition, and 1 keeps the creature from counting as down, which 0
        // would do. The stealth value is the last byte before the two flag bits.
        m.WriteUInt16(1, 16);
        m.WriteUInt8(0, 8);
        m.WriteUInt16(0, 16);
        m.WriteUInt8(2, 8);
        m.WriteUInt8(stealth, 8);
        m.WriteBool(0);
        m.WriteBool(0);
    }

    std::unique_ptr<CClientExoApp> m_app;
    std::unique_ptr<CQVCMessage> m_message;
    std::string m_body;
};

TEST_F(ClientCreatureUpdateTest, EveryGroupTheServerWritesIsReadToItsLastByteForKnownAndUnknownCreatures)
{
    CQVSCreature& creature = Make<CQVSCreature>(3.0f);
    Hero();
    // The cast animation makes the writer add the spell and its target to the animation group, so
    // the talent fields get read as well.
    creature.ChangeAnimation(kCastAtTarget);
    creature.castSpellId = 7;
    creature.castTargetLocation = Vector{4.0f, 5.0f, 0.0f};
    // This id makes the portrait go by name, and the name is one the client has no picture for.
    creature.SetPortraitId(0xFFFF);
    creature.SetPortraitResName(CResName("po_nowhere"));
    creature.GetStatistics().Subrace = CExoText("moth folk");
    // Every group this test covers is in one record, so a group read to the wrong length also
    // throws off all those after it.
    const std::uint32_t all = 0x1 | 0x2 | 0x4 | 0x8 | 0x20 | 0x40 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 |
                              0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000 | 0x80000;
    const std::string record = Fields([&](CQVSMessage& m) {
        m.WriteObjectUpdate(Player(), creature, nullptr, all, 0);
    });
    // The record's letter, type, id and flag word come first.
    const std::string fields = record.substr(14);

    // An unknown creature still gives true here, as the fields are read and dropped, unlike the
    // appearance record, which gives false.
    EXPECT_TRUE(Update(kUnknown, all, fields));
    EXPECT_TRUE(ReadToEnd());

    CQVCCreature& known = ClientCreature(kKnown);
    EXPECT_TRUE(Update(kKnown, all, fields));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(known.GetPosition(), creature.GetPosition());
    EXPECT_EQ(known.GetPortrait(), CExoText("po_hu_m_99_")) << "no picture of that name";
    EXPECT_EQ(known.GetStats().GetSubrace(), CExoText("moth folk"));
    EXPECT_EQ(known.GetCurrentAnimation(), 10250) << "the cast at a target plays its action";
    ASSERT_NE(known.GetActionRecord(), nullptr);
    EXPECT_EQ(known.GetActionRecord()->type, CQVCCreature::ActionRecord::kTalentTarget);
    EXPECT_EQ(known.GetActionRecord()->location, (Vector{4.0f, 5.0f, 0.0f}));
    // The spell set on the server's creature arrives as the talent's id.
    EXPECT_EQ(known.GetTalentId(), 7u);

    // Every cut of the record fails, and a flag word of none changes
    // nothing.
    for (std::size_t length = 0; length < fields.size(); ++length) {
        EXPECT_FALSE(Update(kKnown, all, fields.substr(0, length))) << length;
    }
    // The cut records may have applied their first groups before they failed, so the creature is
    // put in a known place before the empty update.
    known.SetPosition(Vector{1.0f, 2.0f, 0.0f});
    EXPECT_TRUE(Update(kKnown, 0, ""));
    EXPECT_EQ(known.GetPosition(), (Vector{1.0f, 2.0f, 0.0f}));
}

TEST_F(ClientCreatureUpdateTest, OrientationAndPortraitTakeTheirStandIns)
{
    CQVCCreature& creature = ClientCreature(kKnown);
    EXPECT_TRUE(Update(kKnown, 0x2, Fields([](CQVSMessage& m) {
                           // A zero vector has no direction, so the facing falls back to the
                           // positive x axis.
                           m.WriteVector(Vector{});
                           m.WriteUInt8(0, 8);
                       })));
    EXPECT_EQ(creature.GetTargetFacing(), (Vector{1.0f, 0.0f, 0.0f}));

    struct Case {
        std::uint16_t id;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {0xFFFE, "po_nowhere", "po_hu_f_99_"},
        {0xFFFF, "po_nowhere", "po_hu_m_99_"},
        {0xFFFE, "..\\po_x", "po_hu_f_99_"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Update(kKnown, 0x20, Fields([&](CQVSMessage& m) {
                               m.WriteUInt16(c.id, 16);
                               m.WriteResName(CResName(c.name), 16);
                           })));
        EXPECT_TRUE(ReadToEnd());
        EXPECT_EQ(creature.GetPortraitId(), c.id);
        EXPECT_EQ(creature.GetPortrait(), CExoText(c.shown)) << c.name;
        // The statistics the screens read hold the same.
        EXPECT_EQ(creature.GetStats().PortraitId, c.id);
        EXPECT_EQ(creature.GetStats().GetPortraitResName(0), CResName(c.shown)) << c.name;
    }
}

TEST_F(ClientCreatureUpdateTest, AFarPositionMakesTheCreatureJumpANearOneOnlyRetargetsIt)
{
    struct Case {
        float x;
        bool jumps;
    };
    // Start and target share y and z, so x is the whole distance: 5.9 leaves the creature where it
    // is, 6.0 moves it at once. Both set the last known position and the move target.
    for (const Case& c : {Case{5.9f, false}, Case{6.0f, true}}) {
        // A fresh creature for each case, so the second does not start with the first one's move
        // target.
        CQVCCreature& creature = ClientCreature(kKnown);
        creature.SetPosition(Vector{0.0f, 1.0f, 0.0f});
        const Vector sent{c.x, 1.0f, 0.0f};
        EXPECT_TRUE(Update(kKnown, 0x1, Fields([&](CQVSMessage& m) { m.WriteVector(sent); })));
        EXPECT_EQ(creature.GetLastKnownPosition(), sent);
        EXPECT_EQ(creature.GetMoveTarget(), sent);
        EXPECT_EQ(creature.GetPosition(), c.jumps ? sent : (Vector{0.0f, 1.0f, 0.0f})) << c.x;
        // ClientCreature gave up ownership, and the next round adds a creature under the same id,
        // so this one has to go first.
        delete &creature;
    }
    // Non-finite places are refused before they reach the creature.
    CQVCCreature& creature = ClientCreature(kKnown);
    EXPECT_FALSE(Update(kKnown, 0x1, Fields([](CQVSMessage& m) { m.WriteVector(Vector{NAN, 0.0f, 0.0f}); })));
    // An animation speed must be finite as well; the rest of this record is well formed, so the
    // speed alone makes it fail.
    EXPECT_FALSE(Update(kKnown, 0x4, Fields([](CQVSMessage& m) {
                            m.WriteFloat(32, INFINITY);
                            m.WriteUInt16(kStand, 16);
                            NoPath(m);
                        })));
    // The creature was never placed, so the origin shows that the refused vector did not reach it.
    EXPECT_EQ(creature.GetPosition(), Vector{});
}

TEST_F(ClientCreatureUpdateTest, AWalkerToldToStandAtItsPathEndKeepsWalkingThere)
{
    CQVCCreature& creature = ClientCreature(kKnown);
    creature.SetPosition(Vector{1.0f, 1.0f, 0.0f});
    creature.SetWalkRate(2.0f);
    // A walk of two points.
    EXPECT_TRUE(Update(kKnown, 0x1 | 0x4, Fields([](CQVSMessage& m) {
                           m.WriteVector(Vector{1.0f, 1.0f, 0.0f});
                           Animation(m, kWalk);
                           // The path group: a byte, the number of points, a flag bit, then the
                           // points. When the flag is set, a float stands between it and the
                           // points, as in the second record below.
                           m.WriteUInt8(1, 8);
                           m.WriteUInt16(2, 16);
                           m.WriteBool(0);
                           m.WriteVector(Vector{3.0f, 1.0f, 0.0f});
                           m.WriteVector(Vector{3.0f, 5.0f, 0.0f});
                       })));
    EXPECT_TRUE(ReadToEnd());
    ASSERT_EQ(creature.GetPath().size(), 2u);
    EXPECT_EQ(creature.GetCurrentAnimation(), kWalk);

    // Told to stand at the end, with its points: all read, the walk goes on.
    EXPECT_TRUE(Update(kKnown, 0x1 | 0x4, Fields([](CQVSMessage& m) {
                           // This is the last point of the walk. The creature is at (1, 1), about
                           // 4.5 units away, so the place is too near to make it jump and it still
                           // has the way to go.
                           m.WriteVector(Vector{3.0f, 5.0f, 0.0f});
                           Animation(m, kStand);
                           m.WriteUInt8(0, 8);
                           m.WriteUInt16(1, 16);
                           m.WriteBool(1);
                           m.WriteFloat(32, 1.5f);
                           m.WriteVector(Vector{3.0f, 5.0f, 0.0f});
                       })));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(creature.GetCurrentAnimation(), kWalk);
    // The stand is kept as the looping animation while the walk stays the current one.
    EXPECT_EQ(creature.GetLoopingAnimation(), kStand);
    // Still the first record's two points: the single point sent with the stand was read but did
    // not replace them.
    EXPECT_EQ(creature.GetPath().size(), 2u);

    // The frames walk it along the points at its rate.
    creature.Update(1.5f);
    // At rate 2, 1.5 seconds give 3 units: 2 use up the way from (1, 1) to (3, 1), and the last
    // one leads on to (3, 2). The distance left over at a point carries into the next leg within
    // the same frame.
    EXPECT_EQ(creature.GetPosition(), (Vector{3.0f, 2.0f, 0.0f}));
    // Enough time for 10 units with only 3 left; the creature must stop at the last point and
    // empty its path.
    creature.Update(5.0f);
    EXPECT_EQ(creature.GetPosition(), (Vector{3.0f, 5.0f, 0.0f}));
    EXPECT_TRUE(creature.GetPath().empty());

    // A count of points beyond the body fails without taking room for them.
    EXPECT_FALSE(Update(kKnown, 0x4, Fields([](CQVSMessage& m) {
                            Animation(m, kWalk);
                            m.WriteUInt8(0, 8);
                            // Announces 65535 points and supplies none.
                            m.WriteUInt16(0xFFFF, 16);
                            m.WriteBool(0);
                        })));
}

TEST_F(ClientCreatureUpdateTest, AServerWalkersPathWalksTheClientsCreatureAlongItsPoints)
{
    CQVSCreature& walker = Make<CQVSCreature>(1.0f);
    walker.SetPosition(Vector{1.0f, 1.0f, 0.0f}, 0, 1);
    walker.ChangeAnimation(kWalk);
    ASSERT_EQ(walker.GetAnimation(), kWalk);
    CQVSPathSearch& path = walker.GetPathSearch();
    // The path is a flat list of x and y pairs, and the cursor counts single numbers. Cursor 2
    // skips the pair (1, 1), where the walker already stands, so the client gets the two points
    // (3, 1) and (3, 5).
    path.smoothedPath = {1.0f, 1.0f, 3.0f, 1.0f, 3.0f, 5.0f};
    path.pathCursor = 2;
    // What the server sends when a walker's path end moves.
    const auto sent = [&] {
        // A new last-update record for each call, so what was sent before cannot hold back a group
        // this time.
        CQVSLastUpdateObject record(walker.GetId());
        return Fields([&](CQVSMessage& m) { m.WriteObjectUpdate(Player(), walker, &record, 0x7, 0); }).substr(14);
    };

    CQVCCreature& creature = ClientCreature(kKnown);
    creature.SetPosition(Vector{1.0f, 1.0f, 0.0f});
    creature.SetWalkRate(2.0f);
    // The flags 0x7 ask for place, facing and animation together, with the path inside the last.
    EXPECT_TRUE(Update(kKnown, 0x7, sent()));
    EXPECT_TRUE(ReadToEnd());
    ASSERT_EQ(creature.GetPath().size(), 2u);
    EXPECT_EQ(creature.GetCurrentAnimation(), kWalk);
    creature.Update(1.5f);
    EXPECT_EQ(creature.GetPosition(), (Vector{3.0f, 2.0f, 0.0f})) << "two units along, then one up";

    // The next step's path takes over from where the creature is.
    walker.SetPosition(Vector{3.0f, 2.0f, 0.0f}, 0, 1);
    // A new list needs its cursor set back: left at 2, it would stand past the only pair.
    path.smoothedPath = {5.0f, 2.0f};
    path.pathCursor = 0;
    EXPECT_TRUE(Update(kKnown, 0x7, sent()));
    ASSERT_EQ(creature.GetPath().size(), 1u);
    creature.Update(0.5f);
    // Half a second at rate 2 is 1 unit along x. The old path is gone, or the creature would still
    // be heading for (3, 5).
    EXPECT_EQ(creature.GetPosition(), (Vector{4.0f, 2.0f, 0.0f}));
    creature.Update(5.0f);
    EXPECT_EQ(creature.GetPosition(), (Vector{5.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(creature.GetPath().empty());

    // A run goes at the running speed, as the server runs it.
    creature.SetRunRate(4.0f);
    // The walker is put where the client's creature ended, so the new place causes no jump and the
    // distances below start from there.
    walker.SetPosition(Vector{5.0f, 2.0f, 0.0f}, 0, 1);
    walker.ChangeAnimation(10086);
    ASSERT_EQ(walker.GetAnimation(), 10086);
    // The cursor is still 0 from the step before, so this one pair is sent.
    path.smoothedPath = {5.0f, 6.0f};
    EXPECT_TRUE(Update(kKnown, 0x7, sent()));
    EXPECT_EQ(creature.GetCurrentAnimation(), 10086);
    creature.Update(0.5f);
    // Half a second at the run rate of 4 is 2 units, from y 2 to y 4; at the walk rate it would
    // have reached only 3.
    EXPECT_EQ(creature.GetPosition(), (Vector{5.0f, 4.0f, 0.0f}));
}

TEST_F(ClientCreatureUpdateTest, AttackAnimationsChainTheirFirstThreeAttacks)
{
    CQVCCreature& creature = ClientCreature(kKnown);
    const std::string fields = Fields([](CQVSMessage& m) {
        Animation(m, kAttack);
        // Four attacks are announced and written in full, though only three are kept. The fourth
        // must still be read, or the path after it would be taken from the wrong place.
        m.WriteUInt8(4, 8);
        for (std::uint16_t n = 0; n < 4; ++n) {
            // The client has no creature under any of these target ids, and the actions are
            // chained all the same.
            m.WriteObjectId(0x80000200u + n);
            m.WriteUInt16(n, 16);
            // The damage runs from 10 to 13, a different value for each attack, so the list read
            // back shows both which were kept and in what order.
            m.WriteUInt16(static_cast<std::uint16_t>(10 + n), 16);
            m.WriteUInt16(0, 16);
            m.WriteUInt8(0, 8);
            m.WriteUInt16(0, 16);
            m.WriteUInt16(0, 16);
            // Only the second attack is a killing blow, which ties the flag to its own place in
            // the chain.
            m.WriteBool(n == 1);
            m.WriteBool(0);
            m.WriteUInt8(0, 8);
        }
        NoPath(m);
    });
    EXPECT_TRUE(Update(kKnown, 0x4, fields));
    EXPECT_TRUE(ReadToEnd());
    EXPECT_EQ(creature.GetActionAnimation(), kAttack);
    std::vector<std::uint16_t> damages;
    // The creature owns the first record and each record owns the next, so the loop only borrows
    // plain pointers.
    for (const CQVCCreature::ActionRecord* record = creature.GetActionRecord(); record != nullptr;
         record = record->next.get()) {
        EXPECT_EQ(record->type, CQVCCreature::ActionRecord::kAttack);
        // The actor is the creature the update is for, not the target id in the attack's fields.
        EXPECT_EQ(record->actor, kKnown);
        damages.push_back(record->attack.damage);
    }
    EXPECT_EQ(damages, (std::vector<std::uint16_t>{10, 11, 12}));
    EXPECT_TRUE(creature.GetActionRecord()->next->attack.killingBlow);
}

TEST_F(ClientCreatureUpdateTest, StealthAndModeBitsPostTheirEventsOnlyWhenTheyChange)
{
    CQVCCreature& player = ClientCreature(kPlayer);
    // The creature is made the player's own before any update, and the posted event carries its
    // id.
    m_app->SetPlayerCreatureId(kPlayer);
    const std::string stealthOn = Fields([](CQVSMessage& m) { Conditions(m, 1); });
    EXPECT_TRUE(Update(kPlayer, 0x40, stealthOn));
    // The same bytes again must post nothing, so the list below holds a single 85.
    EXPECT_TRUE(Update(kPlayer, 0x40, stealthOn));
    EXPECT_TRUE(player.IsStealthed());
    EXPECT_EQ(m_app->GetCore()->postedEvents, (std::vector<std::int32_t>{85}));
    EXPECT_EQ(m_app->GetCore()->postedEventObjects, (std::vector<ObjectId>{kPlayer}));

    struct Case {
        std::uint8_t bits;
        std::vector<std::int32_t> events;
    };
    // Each case starts from the bits the one before left, so the order is part of the test. From
    // 0x43 to 0x21 the bits 0x02 and 0x40 go, 0x20 comes and 0x01 stays, which gives three events
    // and none for detect. The first case follows the stealth byte above, so the byte and the bit
    // must share one state.
    const Case cases[] = {
        {0x02, {}},              // stealth already on
        {0x03, {83}},            // detect on
        {0x43, {166}},           // combat mode 6 on
        {0x21, {86, 167, 168}},  // stealth off, mode 6 off, mode 5 on
        {0x21, {}},
    };
    for (const Case& c : cases) {
        // Cleared each round, so the comparison sees only the events of this one update.
        m_app->GetCore()->postedEvents.clear();
        EXPECT_TRUE(Update(kPlayer, 0x20000, Fields([&](CQVSMessage& m) { m.WriteUInt8(c.bits, 8); })));
        EXPECT_EQ(m_app->GetCore()->postedEvents, c.events) << int(c.bits);
    }
    EXPECT_FALSE(player.IsStealthed());
}

TEST_F(ClientCreatureUpdateTest, StatisticsPartyAndPerceptionGroupsReachTheCreature)
{
    CQVCCreature& player = ClientCreature(kPlayer);
    CQVCCreature& other = ClientCreature(kKnown);
    m_app->SetPlayerCreatureId(kPlayer);
    const std::uint32_t flags = 0x400 | 0x80000 | 0x4000 | 0x8000 | 0x800 | 0x1000;
    const std::string fields = Fields([](CQVSMessage& m) {
        // All eight values differ, so two fields read in the wrong order would show. The first,
        // third and fourth become the current, base current and maximum hit points; the fifth and
        // the last are the current and maximum force points.
        for (const std::int16_t value : {12, 20, 18, 22, 5, 9, 1, 10}) {
            m.WriteInt16(value, 16);
        }
        for (const int flag : {1, 0, 1, 0, 0}) {
            m.WriteBool(flag);
        }
        m.WriteBool(0);
        m.WriteBool(0);
        // Heard, not seen.
        m.WriteBool(0);
        m.WriteBool(1);
        m.WriteBool(0);
        m.WriteUInt8(4, 8);
        m.WriteUInt16(3, 16);
        m.WriteText(CExoText("reed folk"), 32);
        m.WriteUInt8(2, 8);
        m.WriteUInt8(1, 8);
        // Beyond the scale on purpose, to show that the client limits the value and does not store
        // it as sent.
        m.WriteInt16(140, 16);
        m.WriteBool(0);
        m.WriteUInt8(1, 8);
        // The class id and then its level, which land together in the first class slot.
        m.WriteUInt8(5, 8);
        m.WriteUInt8(3, 8);
    });
    EXPECT_TRUE(Update(kKnown, flags, fields));
    EXPECT_TRUE(ReadToEnd());
    const CQVCCreatureStats& stats = other.GetStats();
    EXPECT_EQ(stats.CurrentHitPoints, 12);
    EXPECT_EQ(stats.MaxHitPoints, 22);
    EXPECT_EQ(stats.BaseCurrentHitPoints, 18);
    EXPECT_EQ(stats.CurrentForcePoints, 5);
    EXPECT_EQ(stats.MaxForcePoints, 10);
    EXPECT_EQ(stats.HealthBand, 4);
    EXPECT_EQ(stats.GetRace(), 3);
    EXPECT_EQ(stats.SubraceIndex, 2);
    EXPECT_EQ(stats.GetGoodEvil(), 100) << "held to 0-100";
    EXPECT_EQ(stats.Classes[0].ClassId, 5);
    EXPECT_EQ(stats.Classes[0].ClassLevel, 3);
    ASSERT_NE(other.GetPartyState(), nullptr);
    EXPECT_TRUE(other.GetPartyState()->partyFlag);
    EXPECT_TRUE(other.GetPartyState()->singleFlaggedMember);
    // The entry is stored on the creature that was updated and names the player's creature, so it
    // says what passes between the two. Only the heard flag is set in it.
    ASSERT_EQ(other.GetPerceptionEntries().size(), 1u);
    EXPECT_EQ(other.GetPerceptionEntries()[0].id, kPlayer);
    EXPECT_EQ(other.GetPerceptionEntries()[0].flags, CQVCCreature::kPerceptionHeard);
    // This update has no condition group, so the mark follows from the condition the creature
    // already had.
    EXPECT_TRUE(m_app->IsFlaggedObjectId(kKnown)) << "condition word 0, not selectable when dead";

    // The player's own entry is seen and heard; its third flag shows the
    // marker.
    EXPECT_TRUE(Update(kPlayer, 0x8000, Fields([](CQVSMessage& m) {
                           m.WriteBool(1);
                           m.WriteBool(1);
                           m.WriteBool(1);
                       })));
    // Seen and heard stay set in both updates, so the third bit alone turns the effect on and then
    // off.
    EXPECT_TRUE(player.HasVisualEffect(CQVCCreature::kPerceptionMarkerEffect));
    EXPECT_TRUE(Update(kPlayer, 0x8000, Fields([](CQVSMessage& m) {
                           m.WriteBool(1);
                           m.WriteBool(1);
                           m.WriteBool(0);
                       })));
    EXPECT_FALSE(player.HasVisualEffect(CQVCCreature::kPerceptionMarkerEffect));
}

} // namespace
