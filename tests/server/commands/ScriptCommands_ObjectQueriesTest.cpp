// Object and creature queries: kinds, places, names and tags, death,
// perception, saves, skills and the stored settings scripts read back.
#include <gtest/gtest.h>

#include "ObjectCommandsFixture.h"
#include "game/CGameObjectTable.h"
#include "server/app/CQVSPlayer.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSWaypoint.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// A projectile as the object table may hold one.
class TestProjectile : public CGameObject {
public:
    // Built without a valid id; the object table gives it one when the test adds it.
    TestProjectile() : CGameObject(kObjectTypeProjectile, kInvalidObjectId) {}
};

// Adds nothing to the shared object fixture; it only gives these tests a suite name of their own.
class ScriptCommandsObjectQueriesTest : public ObjectCommandsFixture {};

// Command 106 answers with a mask: a creature is 1 (bit 0), a waypoint 32 (bit 5), and the
// projectile 32767, which is 0x7FFF with all fifteen low bits set. The area, the module and an
// invalid id answer 0.
TEST_F(ScriptCommandsObjectQueriesTest, KindsAreTheirMaskBits)
{
    TestProjectile projectile;
    ObjectId projectileId = kInvalidObjectId;
    // The id goes in as invalid and comes back as the one the table chose, which the rows below
    // use for the lookup.
    ASSERT_EQ(m_server->GetObjectTable()->AddObject(projectileId, &projectile, 0), 0);
    const CQVSWaypoint& post = Make<CQVSWaypoint>(0.0f);
    const CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    struct Case {
        ObjectId id;
        std::int32_t expected;
    };
    const Case cases[] = {{m_area->GetId(), 0}, {ModuleId(), 0},         {projectileId, 32767},
                          {post.GetId(), 32},  {guard.GetId(), 1},       {kInvalidObjectId, 0}};
    for (const Case& row : cases) {
        EXPECT_EQ(CallInt(106, {ObjectArg(row.id)}), row.expected) << row.id;
    }
    // The table was given the address of a local variable, so the entry has to go before the test
    // returns and the projectile is destroyed.
    m_server->GetObjectTable()->RemoveObject(projectileId);
}

// Command 140 is asked about five ids. An id that resolves to nothing counts as dead, and so does
// a party member at 0 hit points; for the stranger and the crate the answer has to match the
// object's own IsDead.
TEST_F(ScriptCommandsObjectQueriesTest, TheDeadAreTheUnresolvedTheDeadAndTheDownedPartyMembers)
{
    CQVSCreature& stranger = Make<CQVSCreature>(0.0f);
    // Both marks of a player character are cleared, so the rule for downed party members can't
    // apply to the stranger.
    stranger.GetStatistics().IsPC = 0;
    stranger.SetPlayerCharacter(0);
    stranger.hitPoints = 0;
    Hero().hitPoints = 0;
    CQVSCreature& living = Make<CQVSCreature>(0.0f);
    living.hitPoints = 5;
    CQVSPlaceable& crate = Make<CQVSPlaceable>(0.0f);
    crate.hitPoints = 5;
    // No object was made under this id, so the lookup finds nothing and the answer is 1, not 0.
    EXPECT_EQ(CallInt(140, {ObjectArg(0x00ABCDEF)}), 1);
    EXPECT_EQ(CallInt(140, {ObjectArg(Hero().GetId())}), 1) << "a downed party member";
    EXPECT_EQ(CallInt(140, {ObjectArg(stranger.GetId())}), stranger.IsDead());
    EXPECT_EQ(CallInt(140, {ObjectArg(living.GetId())}), 0);
    EXPECT_EQ(CallInt(140, {ObjectArg(crate.GetId())}), crate.IsDead());
}

// Each answer gets its own decimal digit, so one number checks all three: the guard is a creature,
// 1 * 10; no object counts as dead, 1 * 100; the guard itself lives, 0. The sum is 110.
TEST_F(ScriptCommandsObjectQueriesTest, AScriptAsksAboutItselfAndAboutNothing)
{
    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    guard.hitPoints = 5;
    // GetObjectType(self) * 10 + GetIsDead(no object) * 100 + GetIsDead(self)
    EXPECT_EQ(RunForInt("k_ask", R"(
        CONSTANT object 0
        CALL_COMMAND 106 1
        CONSTANT int 10
        MULTIPLY ii
        CONSTANT object 1
        CALL_COMMAND 140 1
        CONSTANT int 100
        MULTIPLY ii
        ADD ii
        CONSTANT object 0
        CALL_COMMAND 140 1
        ADD ii
        RETURN
)", guard.GetId()), 110);
}

TEST_F(ScriptCommandsObjectQueriesTest, NamesTagsAndPlaces)
{
    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    guard.GetStatistics().FirstName.SetString(0, "Orrin", 0);
    guard.tag = "quay_guard";
    guard.SetPosition({1.0f, 2.0f, 3.0f}, 0, 1);
    // The comma operator runs Call before the pop, so the text is on the stack when it is read.
    // Call's own return value is dropped here.
    EXPECT_EQ((Call(253, {ObjectArg(guard.GetId())}), PopTextResult()), "Orrin") << "no blank before a missing name";
    guard.GetStatistics().LastName.SetString(0, "Vale", 0);
    EXPECT_EQ((Call(253, {ObjectArg(guard.GetId())}), PopTextResult()), "Orrin Vale");
    EXPECT_EQ((Call(168, {ObjectArg(guard.GetId())}), PopTextResult()), "quay_guard");
    EXPECT_EQ((Call(168, {ObjectArg(m_area->GetId())}), PopTextResult()), m_area->GetTag().GetChars());
    ASSERT_EQ(Call(27, {ObjectArg(guard.GetId())}), 0);
    Vector position;
    // The three coordinates were set to different values, so a vector popped in the wrong
    // component order shows up in z.
    ASSERT_EQ(Machine().PopVector(position), 1);
    EXPECT_EQ(position.z, 3.0f);
    EXPECT_EQ(position.y, 2.0f);
}

TEST_F(ScriptCommandsObjectQueriesTest, CreatureValuesComeFromTheirStatistics)
{
    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    CQVSCreatureStatistics& statistics = guard.GetStatistics();
    statistics.Race = 1;
    statistics.Experience = 1200;
    statistics.SubraceIndex = 3;
    // Expected back as 65534. Read as a signed 16-bit number it would come out as -2.
    statistics.AIState = 0xFFFE;
    guard.playerControlled = 1;
    guard.plot = 1;
    guard.scriptObjectSlot = 0x42;
    const CQVSWaypoint& post = Make<CQVSWaypoint>(0.0f);
    // Only the first flag of the entry is set, which is why 289 answers 1 and 290 answers 0 for
    // the same pair. The entry belongs to the guard, the second argument of both commands.
    guard.AddPerceptionEntry(post.GetId(), 1, 0, 0, 0);
    struct Case {
        std::int32_t command;
        // A vector, because the rows pass one or two arguments.
        std::vector<CommandArgument> arguments;
        std::int32_t expected;
    };
    const ObjectId id = guard.GetId();
    // The expected skill rank is computed while the table is built, so the statistics must be
    // filled in before this point. Command 208 gives 50 between the waypoint and the guard and 100
    // for the guard towards itself. Skill 300 gives 0, not the -1 that 315 answers for an object
    // that is no creature.
    const Case cases[] = {
        {107, {ObjectArg(id)}, 1},
        {395, {ObjectArg(id)}, 1200},
        {497, {ObjectArg(id)}, 3},
        {705, {ObjectArg(id)}, 0xFFFE},
        {576, {ObjectArg(id)}, 1},
        {455, {ObjectArg(id)}, 1},
        {726, {ObjectArg(id)}, 0x42},
        {289, {ObjectArg(post.GetId()), ObjectArg(id)}, 1},
        {290, {ObjectArg(post.GetId()), ObjectArg(id)}, 0},
        {208, {ObjectArg(post.GetId()), ObjectArg(id)}, 50},
        {208, {ObjectArg(id), ObjectArg(id)}, 100},
        {217, {ObjectArg(Hero().GetId())}, 1},
        {217, {ObjectArg(id)}, 0},
        {315, {IntArg(0), ObjectArg(id)}, statistics.GetSkillRank(0, nullptr, 0)},
        {315, {IntArg(300), ObjectArg(id)}, 0},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(CallInt(row.command, row.arguments), row.expected) << row.command;
    }
}

// A door answers with its stored bytes, while a creature's save comes from its statistics through
// GetWillSave. The door's values differ, 7 and 9, so 492 and 493 can't be mixed up unnoticed.
TEST_F(ScriptCommandsObjectQueriesTest, SavesOfDoorsAndPlaceablesAreTheirBytes)
{
    CQVSDoor& door = Make<CQVSDoor>(0.0f);
    door.will = 7;
    door.reflex = 9;
    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    EXPECT_EQ(CallInt(492, {ObjectArg(door.GetId())}), 7);
    EXPECT_EQ(CallInt(493, {ObjectArg(door.GetId())}), 9);
    EXPECT_EQ(CallInt(492, {ObjectArg(guard.GetId())}), guard.GetStatistics().GetWillSave(0));
    CQVSItem* const grenade = NewItem(kGrenade, 4);
    // The 4 given to NewItem is what command 475 reads back from the item.
    EXPECT_EQ(CallInt(475, {ObjectArg(grenade->GetId())}), 4);
}

// Two kinds of bad argument are used: a waypoint, which resolves but is the wrong kind for most
// rows, and an id that resolves to nothing. Each command must still push a result of its own type,
// because the script will pop one.
TEST_F(ScriptCommandsObjectQueriesTest, EveryCountTakesWhatWasPassedAndTheWrongKindGivesTheDefault)
{
    const CQVSWaypoint& post = Make<CQVSWaypoint>(0.0f);
    const ObjectId none = post.GetId();
    const ObjectId unknown = 0x00ABCDEF;
    // The defaults are not uniform: 208, 315 and 475 answer -1, and 140 answers 1 since an
    // unresolved object counts as dead. The other integer rows answer 0. The area serves for 27
    // and 253, where it yields an empty vector and an empty text.
    ExpectCases({
        {27, {ObjectArg(m_area->GetId())}, 1, R::Vector()},
        {106, {ObjectArg(unknown)}, 1, R::Int(0)},
        {107, {ObjectArg(none)}, 1, R::Int(0)},
        {140, {ObjectArg(unknown)}, 1, R::Int(1)},
        {168, {ObjectArg(unknown)}, 1, R::Text()},
        {208, {ObjectArg(none), ObjectArg(unknown)}, 2, R::Int(-1)},
        {217, {ObjectArg(none)}, 1, R::Int(0)},
        {253, {ObjectArg(m_area->GetId())}, 1, R::Text()},
        {289, {ObjectArg(none), ObjectArg(none)}, 2, R::Int(0)},
        {290, {ObjectArg(none), ObjectArg(none)}, 2, R::Int(0)},
        {315, {IntArg(0), ObjectArg(none)}, 2, R::Int(-1)},
        {395, {ObjectArg(none)}, 1, R::Int(0)},
        {455, {ObjectArg(unknown)}, 1, R::Int(0)},
        {475, {ObjectArg(none)}, 1, R::Int(-1)},
        {492, {ObjectArg(none)}, 1, R::Int(0)},
        {493, {ObjectArg(none)}, 1, R::Int(0)},
        {497, {ObjectArg(none)}, 1, R::Int(0)},
        {511, {ObjectArg(none)}, 1, R::Int(0)},
        {576, {ObjectArg(none)}, 1, R::Int(0)},
        {705, {ObjectArg(none)}, 1, R::Int(0)},
        {713, {ObjectArg(none)}, 1, R::Int(0)},
        {726, {ObjectArg(none)}, 1, R::Int(0)},
        {752, {ObjectArg(none)}, 1, R::Object()},
    });
}

} // namespace
