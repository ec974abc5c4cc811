// The mini-game commands as the script machine calls them: what each pops
// and pushes, the defaults without a mini-game, and what reaches the
// mini-game through its link (the objects' indices, banks and slots, the
// animation flag words, the values). The mini-game's own answers are the
// mini-game tests' to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "CommandFamilyFixture.h"
#include "server/commands/CServerMiniGameLink.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;
using Value = CServerMiniGameLink::Value;
using Reaction = CServerMiniGameLink::Reaction;

// An object argument made from this id reaches a command as a well-formed object that names
// nothing, so the default tests cover the lookup that finds no object. The same id also serves
// there as the caller.
constexpr ObjectId kNoSuchObject = 300;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class ScriptCommandsMiniGameTest : public CommandFamilyFixture {};

// The link installed for one test's span.
struct InstalledMiniGameLink {
    // Stores the address, so the link must outlive this guard. The destructor puts back null and
    // not whatever was installed before, which means two guards cannot be nested: the inner one
    // would leave the outer one's span without a link.
    explicit InstalledMiniGameLink(CServerMiniGameLink& link) { SetServerMiniGameLink(&link); }
    ~InstalledMiniGameLink() { SetServerMiniGameLink(nullptr); }
    // A copy would run the destructor too and uninstall the link while the first guard is still in
    // use.
    InstalledMiniGameLink(const InstalledMiniGameLink&) = delete;
    InstalledMiniGameLink& operator=(const InstalledMiniGameLink&) = delete;
};

// A command's arguments by kind, each naming nothing: ints 2, floats 1.5,
// texts "zt_none", vectors (1, 2, 3) and objects index 300.
std::vector<CommandArgument> Arguments(const std::string& kinds)
{
    std::vector<CommandArgument> arguments;
    // The letters give the arguments in call order: "siif" becomes a text, two ints and a float.
    for (const char kind : kinds) {
        switch (kind) {
        case 'i':
            arguments.push_back(IntArg(2));
            break;
        case 'f':
            arguments.push_back(FloatArg(1.5f));
            break;
        case 's':
            arguments.push_back(TextArg("zt_none"));
            break;
        case 'v':
            arguments.push_back(VectorArg({1.0f, 2.0f, 3.0f}));
            break;
        // The tables write 'o' for an object; it has no case of its own and lands here.
        default:
            arguments.push_back(ObjectArg(kNoSuchObject));
            break;
        }
    }
    return arguments;
}

// Every command of the mini-game with its arguments and its result without
// a mini-game.
struct Row {
    std::int32_t command;
    // One letter per argument, as Arguments() reads them; an empty string means the command takes
    // none.
    const char* arguments;
    R result;
};

std::vector<Row> AllRows()
{
    const R none = R::None();
    // Commands that answer with an object are compared with the link's own value for no object, so
    // the expectation follows that constant if it changes.
    const R noObject = R::Object(CServerMiniGameLink::kNoObject);
    // The numbers come in four runs: 520 to 521, 582 to 668, 683 to 688 and 717 to 718. That makes
    // 2 + 87 + 6 + 2 = 97 rows, the count the default test asserts; a new row has to change that
    // number as well.
    return {
        {520, "f", none},          {521, "", R::Float()},      {582, "siif", none},       {583, "", R::Text()},
        {584, "", R::Text()},      {585, "s", noObject},       {586, "osiii", none},      {587, "", R::Int(-1)},
        {588, "", R::Int(-1)},     {589, "", noObject},        {590, "oi", none},         {591, "", none},
        {592, "", none},           {593, "", noObject},        {594, "", noObject},       {595, "", R::Int(-1)},
        {596, "", R::Int(-1)},     {597, "o", R::Text()},      {598, "", none},           {599, "o", R::Int(0)},
        {600, "o", R::Int(0)},     {601, "o", R::Int(0)},      {602, "o", R::Int(0)},     {603, "o", R::Int(0)},
        {604, "oi", none},         {605, "", none},            {606, "", R::Int(0)},      {607, "os", none},
        {608, "", R::Float()},     {609, "", R::Float()},      {610, "ff", none},         {611, "", noObject},
        {612, "", R::Int(0)},      {613, "i", noObject},       {614, "", R::Int(0)},      {615, "i", noObject},
        {616, "o", R::Int(0)},     {617, "o", R::Int(0)},      {618, "oi", none},         {619, "o", R::Float()},
        {620, "of", none},         {621, "o", R::Int(0)},      {622, "oi", none},         {623, "o", R::Vector()},
        {624, "o", R::Int(0)},     {625, "oi", R::Text()},     {626, "oi", R::Text()},    {627, "oi", R::Int(0)},
        {628, "oi", R::Float()},   {629, "oi", R::Float()},    {630, "oi", R::Float()},   {631, "oi", R::Int(0)},
        {632, "ois", none},        {633, "ois", none},         {634, "oii", none},        {635, "oif", none},
        {636, "oif", none},        {637, "oif", none},         {638, "oii", none},        {639, "", R::Text()},
        {640, "oi", R::Int(0)},    {641, "", R::Vector()},     {642, "o", R::Float()},    {643, "", R::Float()},
        {644, "", R::Float()},     {645, "", R::Float()},      {646, "", R::Vector()},    {647, "v", none},
        {648, "of", none},         {649, "f", none},           {650, "f", none},          {651, "f", none},
        {652, "v", none},          {653, "", R::Vector()},     {654, "v", none},          {655, "", R::Vector()},
        {656, "v", none},          {657, "oi", R::Float()},    {658, "oi", R::Float()},   {659, "oi", R::Float()},
        {660, "oi", R::Float()},   {661, "oif", none},         {662, "oif", none},        {663, "oif", none},
        {664, "oif", none},        {665, "o", R::Int(0)},      {666, "o", none},          {667, "", R::Float()},
        {668, "f", none},          {683, "oi", R::Int(0)},     {684, "oii", none},        {685, "oi", R::Int(0)},
        {686, "oii", none},        {687, "oi", R::Int(0)},     {688, "oii", none},        {717, "", R::Vector()},
        {718, "v", none},
    };
}

// A mini-game that answers every value and records what it is asked.
class RecordingMiniGameLink : public CServerMiniGameLink {
public:
    // One recorded request. What value holds depends on the text in what: a Value for "read" and
    // "write", a Reaction for "react", and 0 for the others, which are told apart by the text
    // alone.
    struct Call {
        std::string what;
        std::int32_t value = 0;
        Target target;
        Data data;
    };

    // Commands that push an object come through here as well, which is why the test pops object 7
    // after 589 and 615.
    bool ReadInt(Value value, const Target& target, std::int32_t& result) override
    {
        Record("read", value, target);
        result = 7;
        return true;
    }
    bool ReadFloat(Value value, const Target& target, float& result) override
    {
        Record("read", value, target);
        result = 2.5f;
        return true;
    }
    bool ReadVector(Value value, const Target& target, Vector& result) override
    {
        Record("read", value, target);
        result = {4.0f, 5.0f, 6.0f};
        return true;
    }
    bool ReadText(Value value, const Target& target, CExoText& result) override
    {
        Record("read", value, target);
        result = CExoText("zt_answer");
        return true;
    }
    void Write(Value value, const Target& target, const Data& data) override
    {
        calls.push_back({"write", static_cast<std::int32_t>(value), target, data});
    }
    // The two planes are packed into the first two vector components in the order received, so a
    // swapped pair shows up when the vector is compared.
    void SetClipPlanes(float first, float second) override
    {
        Data data;
        data.vector = {first, second, 0.0f};
        calls.push_back({"clip", 0, {}, data});
    }
    // The reaction goes into the value field, and the target's number stays 0 because a reaction
    // has no bank or slot.
    void React(Reaction reaction, std::int32_t object) override
    {
        calls.push_back({"react", static_cast<std::int32_t>(reaction), {object, 0}, {}});
    }
    void TakeDamage(std::int32_t follower, std::int32_t amount) override
    {
        Data data;
        data.integer = amount;
        calls.push_back({"damage", 0, {follower, 0}, data});
    }
    void PlayAnimation(std::int32_t object, const CExoText& name, std::int32_t flags) override
    {
        Data data;
        data.integer = flags;
        data.text = name;
        calls.push_back({"animation", 0, {object, 0}, data});
    }
    // Answers 9 where ReadInt answers 7, so a popped 9 can only have come from the search by name.
    std::int32_t FindObjectByModelName(const CExoText& name) override
    {
        Data data;
        data.text = name;
        calls.push_back({"find", 0, {}, data});
        return 9;
    }

    // Grows in call order and is not cleared between commands, so the newest request is at the
    // back.
    std::vector<Call> calls;

private:
    // Shared by the four readers. They carry no data, so the Data part stays at its defaults.
    void Record(const char* what, Value value, const Target& target)
    {
        calls.push_back({what, static_cast<std::int32_t>(value), target, {}});
    }
};

// Without a mini-game every command takes its arguments, gives its default
// and changes nothing; extreme arguments (NaN and infinite floats, ids
// outside the table, long texts) are taken the same way.
TEST_F(ScriptCommandsMiniGameTest, EveryCommandKeepsTheStackBalancedAndGivesItsDefault)
{
    // The defaults only show while no link is installed. A link left behind by another test would
    // answer in their place, so this stops the test first.
    ASSERT_EQ(GetServerMiniGameLink(), nullptr);
    std::vector<CommandCase> cases;
    // AllRows() returns by value, and the range-for keeps that temporary alive for the whole loop.
    // The argument strings are literals and outlive it in any case.
    for (const Row& row : AllRows()) {
        const std::vector<CommandArgument> arguments = Arguments(row.arguments);
        // The third field is the full argument count, 3 for "oif", so these rows treat no argument
        // as one a script may leave out.
        cases.push_back({row.command, arguments, arguments.size(), row.result});
    }
    // Catches a row dropped from or added to the table by accident, before any command runs.
    ASSERT_EQ(cases.size(), 97u);
    ExpectCases(cases, kNoSuchObject, 1);
    const std::vector<std::int32_t> unbuilt = Commands().GetUnbuiltCommands();
    for (const Row& row : AllRows()) {
        // The binary search needs the list of unbuilt commands in ascending order; on an unsorted
        // list its answer would mean nothing.
        EXPECT_FALSE(std::binary_search(unbuilt.begin(), unbuilt.end(), row.command)) << row.command;
    }
}

// The commands ask the mini-game about the object of the object argument's
// low 32 bits (or the caller's), its bank or slot, and push what it
// answers; setters hand on what they popped, but no float or vector that
// is not finite.
TEST_F(ScriptCommandsMiniGameTest, CommandsAskTheMiniGameAboutTheirObjectsAndValues)
{
    // Declared before the guard, so it is destroyed after it and the installed pointer never
    // dangles.
    RecordingMiniGameLink link;
    const InstalledMiniGameLink installed(link);
    // Differs from the object arguments used below (1, 2, 3 and 6), so a recorded 4 can only mean
    // the caller was asked about.
    constexpr ObjectId kCaller = 4;
    // Returns a copy of the newest record and needs at least one call to have been recorded. The
    // copy is a temporary, so text taken from it with GetChars() has to be used within the same
    // expression.
    const auto last = [&link]() { return link.calls.back(); };

    ASSERT_EQ(Call(616, {ObjectArg(3)}, kCaller, 1), 0);
    EXPECT_EQ(PopIntResult(), 7);
    EXPECT_EQ(last().value, static_cast<std::int32_t>(Value::kHitPoints));
    EXPECT_EQ(last().target.object, 3);

    // The two ints could be swapped unnoticed if they were equal; object 2 and bank 1 keep them
    // apart.
    ASSERT_EQ(Call(627, {ObjectArg(2), IntArg(1)}, kCaller, 1), 0);
    EXPECT_EQ(PopIntResult(), 7);
    EXPECT_EQ(last().target.object, 2);
    EXPECT_EQ(last().target.number, 1) << "the bank follows the follower";

    // Runs with the caller's flag at 0, and the link is still asked about index 4.
    ASSERT_EQ(Call(589, {}, kCaller, 0), 0);
    EXPECT_EQ(PopObjectResult(), 7u);
    EXPECT_EQ(last().target.object, 4) << "the caller's index, valid or not";

    ASSERT_EQ(Call(615, {IntArg(5)}, kCaller, 1), 0);
    EXPECT_EQ(PopObjectResult(), 7u);
    EXPECT_EQ(last().target.number, 5);

    // The large id is handed on unchanged, neither masked to a smaller index nor turned into a
    // default on the way, so refusing it is left to whatever stands behind the link.
    ASSERT_EQ(Call(623, {ObjectArg(0x7F000000)}, kCaller, 1), 0);
    EXPECT_EQ(PopVectorResult(), (Vector{4.0f, 5.0f, 6.0f}));
    EXPECT_EQ(last().target.object, 0x7F000000) << "the id's low 32 bits, which the table refuses";

    ASSERT_EQ(Call(584, {}, kCaller, 1), 0);
    EXPECT_EQ(PopTextResult(), "zt_answer");

    ASSERT_EQ(Call(635, {ObjectArg(1), IntArg(0), FloatArg(0.25f)}, kCaller, 1), 0);
    EXPECT_EQ(last().what, "write");
    EXPECT_EQ(last().value, static_cast<std::int32_t>(Value::kRateOfFire));
    EXPECT_EQ(last().target.object, 1);
    EXPECT_EQ(last().target.number, 0);
    // 0.25 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(last().data.real, 0.25f);

    ASSERT_EQ(Call(656, {VectorArg({1.0f, -1.0f, 0.5f})}, kCaller, 1), 0);
    EXPECT_EQ(last().value, static_cast<std::int32_t>(Value::kStartOffset));
    EXPECT_EQ(last().data.vector, (Vector{1.0f, -1.0f, 0.5f}));

    ASSERT_EQ(Call(632, {ObjectArg(1), IntArg(0), TextArg("zt_dart")}, kCaller, 1), 0);
    EXPECT_STREQ(last().data.text.GetChars(), "zt_dart");

    // The larger value comes first on purpose of the check: the pair arrives as (500, 10), so the
    // command neither sorts nor swaps it.
    ASSERT_EQ(Call(610, {FloatArg(500.0f), FloatArg(10.0f)}, kCaller, 1), 0);
    EXPECT_EQ(last().what, "clip");
    EXPECT_EQ(last().data.vector, (Vector{500.0f, 10.0f, 0.0f}));

    // A negative amount reaches the link as it is, without being clamped to 0.
    ASSERT_EQ(Call(590, {ObjectArg(2), IntArg(-10)}, kCaller, 1), 0);
    EXPECT_EQ(last().what, "damage");
    EXPECT_EQ(last().target.object, 2);
    EXPECT_EQ(last().data.integer, -10);

    // The reactions act on the caller; the invincibility on its argument.
    const std::pair<std::int32_t, Reaction> reactions[] = {{591, Reaction::kBulletHit},
                                                           {592, Reaction::kObstacleHit},
                                                           {598, Reaction::kDeath},
                                                           {605, Reaction::kDamage}};
    // None of the four takes an argument, so object 4 in the record must come from the caller.
    for (const auto& [command, reaction] : reactions) {
        ASSERT_EQ(Call(command, {}, kCaller, 1), 0);
        EXPECT_EQ(last().what, "react");
        EXPECT_EQ(last().value, static_cast<std::int32_t>(reaction)) << command;
        EXPECT_EQ(last().target.object, 4);
    }
    ASSERT_EQ(Call(666, {ObjectArg(6)}, kCaller, 1), 0);
    EXPECT_EQ(last().value, static_cast<std::int32_t>(Reaction::kStartInvincibility));
    EXPECT_EQ(last().target.object, 6);

    // 586's flag word: bit 0 when the first flag is 0, 32 for the second,
    // 8 for the third; 607 stops with 128.
    struct AnimationCase {
        // The three int arguments in call order; word is the value expected to reach
        // PlayAnimation.
        std::int32_t flags[3];
        std::int32_t word;
    };
    // Flags 0, 5, 0 give 1 + 32 = 33, and 0, 1, 1 give 1 + 32 + 8 = 41. With 2, 0, -1 the first
    // flag is not 0, so bit 0 stays clear and only the third adds its 8. The values 5, 2 and -1
    // show that a flag counts as set when it is not 0, whatever its bits.
    for (const AnimationCase& test : {AnimationCase{{0, 0, 0}, 1}, AnimationCase{{1, 0, 0}, 0},
                                      AnimationCase{{0, 5, 0}, 33}, AnimationCase{{2, 0, -1}, 8},
                                      AnimationCase{{0, 1, 1}, 41}}) {
        ASSERT_EQ(Call(586, {ObjectArg(3), TextArg("zt_roll"), IntArg(test.flags[0]), IntArg(test.flags[1]),
                             IntArg(test.flags[2])},
                       kCaller, 1),
                  0);
        EXPECT_EQ(last().what, "animation");
        EXPECT_EQ(last().target.object, 3);
        EXPECT_STREQ(last().data.text.GetChars(), "zt_roll");
        EXPECT_EQ(last().data.integer, test.word);
    }
    // Goes through the same PlayAnimation call as 586, with a fixed word in place of one built
    // from flags.
    ASSERT_EQ(Call(607, {ObjectArg(3), TextArg("zt_roll")}, kCaller, 1), 0);
    EXPECT_EQ(last().data.integer, 128);

    ASSERT_EQ(Call(585, {TextArg("zt_buoy")}, kCaller, 1), 0);
    EXPECT_EQ(PopObjectResult(), 9u);
    EXPECT_STREQ(last().data.text.GetChars(), "zt_buoy");

    // Floats that are no numbers are taken from the stack but set nothing.
    const std::size_t before = link.calls.size();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    ASSERT_EQ(Call(520, {FloatArg(nan)}, kCaller, 1), 0);
    // One bad value is enough to drop the pair: 1.0 is finite, but the infinity beside it keeps
    // SetClipPlanes from being called.
    ASSERT_EQ(Call(610, {FloatArg(1.0f), FloatArg(infinity)}, kCaller, 1), 0);
    ASSERT_EQ(Call(620, {ObjectArg(1), FloatArg(-infinity)}, kCaller, 1), 0);
    // A single NaN component rejects the whole vector; the two finite components are not written
    // on their own.
    ASSERT_EQ(Call(647, {VectorArg({0.0f, nan, 0.0f})}, kCaller, 1), 0);
    ASSERT_EQ(Call(663, {ObjectArg(1), IntArg(0), FloatArg(nan)}, kCaller, 1), 0);
    // Compares the count because last() would still return the older "find" record and could not
    // show that nothing was added.
    EXPECT_EQ(link.calls.size(), before);
    // The refused values were still popped; otherwise the next script instruction would read them
    // as its own operands.
    EXPECT_EQ(StackCount(), 0);

    // An argument of the wrong type fails the call.
    EXPECT_EQ(Call(616, {FloatArg(1.0f)}, kCaller, 1), kCommandArgumentFailed);
    // Empties the stack after the failed call, so nothing it may have left there is carried
    // further.
    Machine().GetInternal().GetStack().Clear();
}

} // namespace
