// Effects, events and talents as script values, and the three rule checks
// made for the caller: touch attacks, spell resistance and reflex-adjusted
// damage, with the feedback both sides' players get.
#include <gtest/gtest.h>

#include <memory>

#include "CommandTable.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVSEvent.h"
#include "server/commands/CScriptTalentData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/commands/CScriptEventData.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSTrigger.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Ids travel to the client with bit 31 set.
ObjectId ClientToServer(std::uint64_t id)
{
    // Only bit 31 is cleared, so 0x80000012 from the wire becomes 0x12, and an id without the bit
    // passes unchanged.
    return static_cast<ObjectId>(id & ~std::uint64_t{0x80000000u});
}

// A seed whose first two d20 rolls are the ones asked for (0: any).
unsigned SeedRolling(int first, int second)
{
    // The search tries seeds from 1 up and has no other way out, so first must lie in 1 to 20, and
    // second in 1 to 20 or be 0. The generator has moved on by two rolls when it returns; the
    // caller has to pass the result to Zel::srand to get those rolls. They reach a command only as
    // long as it draws nothing else before its d20.
    for (unsigned seed = 1;; ++seed) {
        Zel::srand(seed);
        const int a = Zel::rand() % 20 + 1;
        const int b = Zel::rand() % 20 + 1;
        if (a == first && (second == 0 || b == second)) {
            return seed;
        }
    }
}

// The hero's player is the listening side: tests empty the client's messages, make a call, then
// read what that call sent. Creatures built with Make have no player, so the number of reports
// also tells who was addressed.
class ScriptCommandsCombatChecksTest : public CommandCasesFixture {
protected:
    // Spell 2 cannot be resisted.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // The row number is the spell id, which is why SpellResistance uses spell 2 to get the
        // answer -1.
        DataTools::SetCells(set.tables["spells"].table, 2, {{"UserType", "2"}});
    }

    // Only a touch attack fills every field. A general feedback message sets result alone, to its
    // 16-bit number, and other minors leave the defaults.
    struct Report {
        std::uint8_t minor = 0;
        ObjectId first = kInvalidObjectId;
        ObjectId second = kInvalidObjectId;
        std::int32_t bonus = 0;
        std::int32_t roll = 0;
        std::int32_t result = 0;
        bool ranged = false;
    };

    // The touch attack reports and the minors of the other feedback the
    // player received.
    std::vector<Report> Reports()
    {
        std::vector<Report> reports;
        // Messages are taken out of the client here, so a second call sees only newer ones; some
        // tests call Reports just to discard.
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            BodyReader body(message);
            Report report;
            report.minor = message.minor;
            if (message.minor == CQVSMessage::kFeedbackTouchAttack) {
                // The reads must stay in this order and with these widths, since each one starts
                // where the previous one ended.
                report.first = ClientToServer(body->ReadUInt64());
                report.second = ClientToServer(body->ReadUInt64());
                report.bonus = body->ReadInt8(8);
                report.roll = body->ReadUInt8(8);
                report.result = body->ReadUInt8(8);
                report.ranged = body->ReadBool();
            } else if (message.minor == CQVSMessage::kFeedbackGeneral) {
                report.result = body->ReadUInt16(16);
            }
            reports.push_back(report);
        }
        return reports;
    }

    std::int32_t Touch(std::int32_t command, ObjectId caller, ObjectId target)
    {
        // Only the target is passed, so the optional feedback argument keeps its default and a
        // report is sent. Popping the result leaves the stack empty for the next call.
        EXPECT_EQ(Call(command, {ObjectArg(target)}, caller, 1), 0);
        return PopIntResult();
    }
};

// Forced seeds pick the rolls, and the bonus and defence are read from the creatures, so the test
// does not depend on their exact statistics.
TEST_F(ScriptCommandsCombatChecksTest, TouchAttacksRollAgainstTheTouchDefence)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& foe = Make<CQVSCreature>(2.0f);
    const std::int32_t bonus = hero.GetStatistics().GetMeleeAttackBonus();
    const std::int32_t defence = foe.GetStatistics().ComputeArmorClass(&hero, 1);
    // These two bounds make the cases below mean what they should. A roll of 5 must fall short of
    // the defence, and 20 plus the bonus must reach it, or the confirming 20 would not give a
    // critical. With a bonus of 0, for example, the defence has to be 6 to 20.
    ASSERT_GT(defence, bonus + 5);
    ASSERT_LE(defence, bonus + 20);
    m_client.Take(CQVSMessage::kMajorClientSideMessage);
    struct Case {
        int first;
        int second;
        std::int32_t expected;
    };
    // A natural 1 misses, a low roll misses, a natural 20 hits and its
    // confirmation decides the critical.
    for (const Case& c : {Case{1, 0, 0}, Case{5, 0, 0}, Case{20, 20, 2}, Case{20, 1, 1}}) {
        // For {20, 1, 1} the first roll hits as a natural 20, then the confirming 1 falls short of
        // the defence, so the result stays 1. For {20, 20, 2} the second roll confirms and gives
        // 2.
        Zel::srand(SeedRolling(c.first, c.second));
        EXPECT_EQ(Touch(146, hero.GetId(), foe.GetId()), c.expected) << c.first << " " << c.second;
        const std::vector<Report> reports = Reports();
        ASSERT_EQ(reports.size(), 1u) << "the foe has no player";
        EXPECT_EQ(reports[0].minor, CQVSMessage::kFeedbackTouchAttack);
        EXPECT_EQ(reports[0].first, hero.GetId());
        EXPECT_EQ(reports[0].second, foe.GetId());
        EXPECT_EQ(reports[0].bonus, bonus);
        EXPECT_EQ(reports[0].roll, c.first);
        // A miss is returned to the script as 0 but reported to the client as 4; a hit and a
        // critical carry the same number in both.
        EXPECT_EQ(reports[0].result, c.expected == 0 ? 4 : c.expected);
        EXPECT_FALSE(reports[0].ranged);
    }
    // Without feedback nothing is sent.
    Zel::srand(SeedRolling(20, 20));
    // The outcome is still 2, so switching the feedback off changes only what is sent and not the
    // roll.
    ASSERT_EQ(Call(146, {ObjectArg(foe.GetId()), IntArg(0)}, hero.GetId(), 1), 0);
    EXPECT_EQ(PopIntResult(), 2);
    EXPECT_TRUE(Reports().empty());
}

// A door or placeable gives 1 without an attack being rolled, which the report shows as roll 0 and
// bonus 0. A trigger cannot be touched, and an attacker that is no creature gets 0.
TEST_F(ScriptCommandsCombatChecksTest, DoorsAndPlaceablesAreAlwaysTouched)
{
    CQVSCreature& hero = Hero();
    CQVSDoor& door = Make<CQVSDoor>(2.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    CQVSTrigger& trigger = Make<CQVSTrigger>(4.0f);
    m_client.Take(CQVSMessage::kMajorClientSideMessage);
    EXPECT_EQ(Touch(147, hero.GetId(), door.GetId()), 1);
    const std::vector<Report> reports = Reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].roll, 0);
    EXPECT_EQ(reports[0].bonus, 0);
    EXPECT_EQ(reports[0].result, 1);
    // Command 147 is the ranged form and 146 the melee one; they differ in this flag of the
    // report.
    EXPECT_TRUE(reports[0].ranged);
    EXPECT_EQ(Touch(146, hero.GetId(), crate.GetId()), 1);
    EXPECT_EQ(Touch(146, hero.GetId(), trigger.GetId()), 0);
    EXPECT_EQ(Touch(146, crate.GetId(), hero.GetId()), 0) << "a placeable does not attack";
    // Drops the reports of the calls above, so that the check for an empty list speaks only for
    // the call with an unknown caller.
    Reports();
    EXPECT_EQ(Touch(146, 0x7777, hero.GetId()), 0);
    EXPECT_TRUE(Reports().empty()) << "no caller, no feedback";
}

// The results tell the cases apart: 0 means the spell gets through, 1 that it was resisted, 2 that
// the target is immune, and -1 that the spell is not open to resistance. The steps build on each
// other, as the resistance and then the immunity stay on the target.
TEST_F(ScriptCommandsCombatChecksTest, SpellResistance)
{
    CQVSCreature& caster = Hero();
    CQVSCreature& target = Make<CQVSCreature>(2.0f);
    m_client.Take(CQVSMessage::kMajorClientSideMessage);
    // The spell is no argument of command 169, which takes only caster and target, so it has to be
    // set on the caster before each call.
    const auto resist = [&](std::int32_t spell) {
        caster.SetCastSpellId(spell);
        EXPECT_EQ(Call(169, {ObjectArg(caster.GetId()), ObjectArg(target.GetId())}, caster.GetId(), 1), 0);
        return PopIntResult();
    };
    // Without resistance nothing is rolled.
    Zel::srand(8);
    // The first number after seeding with 8 is noted and the seed set again. If the command had
    // drawn even one number, the check after it would get the second number instead.
    const int next = Zel::rand();
    Zel::srand(8);
    EXPECT_EQ(resist(1), 0);
    EXPECT_EQ(Zel::rand(), next);
    EXPECT_EQ(resist(2), -1) << "a spell of another user type";
    EXPECT_EQ(resist(999), 0) << "no such spell";

    // A caster without a casting class casts spell 1 (innate level 4) at
    // level 7: against resistance 20 a roll of 13 gets through, 12 does
    // not.
    target.GetStatistics().SetForceResistanceBonus(20);
    // The total is the roll plus the caster level: 13 + 7 = 20 equals the resistance and that is
    // enough, while 12 + 7 = 19 is not.
    Zel::srand(SeedRolling(13, 0));
    EXPECT_EQ(resist(1), 0);
    EXPECT_TRUE(Reports().empty());
    Zel::srand(SeedRolling(12, 0));
    EXPECT_EQ(resist(1), 1);
    std::vector<std::uint8_t> minors;
    for (const Report& report : Reports()) {
        minors.push_back(report.minor);
    }
    // The order counts as well as the content, since the vectors are compared element by element.
    EXPECT_EQ(minors, (std::vector<std::uint8_t>{10, 17})) << "the caster's player hears both";

    auto* immunity = new CGameEffectData(1);
    immunity->type = 50;
    immunity->SetDurationType(2);
    immunity->SetInt(0, -1);
    ASSERT_EQ(target.ApplyGameEffect(immunity, 0, 0), 1);
    // The resistance of 20 is still in place, so a result of 2 shows that immunity takes
    // precedence over it.
    EXPECT_EQ(resist(1), 2);
    const std::vector<Report> immune = Reports();
    ASSERT_EQ(immune.size(), 1u);
    // The 68 is the number carried by the single general feedback message.
    EXPECT_EQ(immune[0].result, 68);
}

// With every roll forced to 10, only the difficulty and the target decide. Difficulty 1 is saved
// against and halves the damage, 200 is not and leaves 7. Halving cuts towards zero: 7 gives 3 and
// -7 gives -3, not -4. A target that is no creature makes no save, so the module keeps the full 7
// even at difficulty 1.
TEST_F(ScriptCommandsCombatChecksTest, AReflexSaveHalvesTheDamage)
{
    CQVSCreature& target = Make<CQVSCreature>(2.0f);
    CQVSCreature& thrower = Make<CQVSCreature>(3.0f);
    struct Case {
        std::vector<CommandArgument> arguments;
        std::int32_t expected;
    };
    const Case cases[] = {
        {{IntArg(7), ObjectArg(target.GetId()), IntArg(1), IntArg(0), ObjectArg(thrower.GetId())}, 3},
        {{IntArg(-7), ObjectArg(target.GetId()), IntArg(1), IntArg(0), ObjectArg(thrower.GetId())}, -3},
        {{IntArg(7), ObjectArg(target.GetId()), IntArg(200), IntArg(0), ObjectArg(thrower.GetId())}, 7},
        {{ObjectArg(target.GetId()), IntArg(9), IntArg(0), ObjectArg(thrower.GetId())}, 4},
        {{IntArg(7), ObjectArg(ModuleId()), IntArg(1), IntArg(0), ObjectArg(thrower.GetId())}, 7},
    };
    for (const Case& c : cases) {
        // Seeding again for each case keeps the rolls of one from shifting those of the next.
        Zel::srand(SeedRolling(10, 0));
        ASSERT_EQ(Call(299, c.arguments), 0);
        EXPECT_EQ(PopIntResult(), c.expected);
        EXPECT_EQ(StackCount(), 0);
    }
}

TEST_F(ScriptCommandsCombatChecksTest, EffectsAreTestedRemovedAndNarrowed)
{
    struct Validity {
        std::uint16_t type;
        std::int32_t exposed;
        std::int32_t duration;
        std::int32_t expected;
    };
    // An effect is valid when its type is not 0, it is exposed and its duration type is accepted;
    // each failing row breaks just one of these. Duration type 4 still passes and 5 does not.
    for (const Validity& c : {Validity{30, 1, 1, 1}, Validity{0, 1, 1, 0}, Validity{30, 0, 1, 0},
                              Validity{30, 1, 4, 1}, Validity{30, 1, 5, 0}}) {
        CGameEffectData effect(c.exposed);
        effect.type = c.type;
        effect.isExposed = c.exposed;
        effect.SetDurationType(c.duration);
        ASSERT_EQ(Call(88, {EffectArg(effect)}), 0);
        EXPECT_EQ(PopIntResult(), c.expected) << c.type << " " << c.exposed << " " << c.duration;
    }

    struct Versus {
        std::int32_t command;
        std::uint16_t type;
        std::vector<CommandArgument> arguments;
        std::vector<std::int32_t> ints;
    };
    // Where a narrowing value is stored depends on the effect's type: the pair of command 355 goes
    // to ints 3 and 4 for type 10, to 2 and 3 for type 22 and to 4 and 5 for type 26, while type
    // 47 keeps only the second value. An unsuitable type, a value out of range or missing
    // arguments leave all ints at 0. So 4 is refused where 3 is accepted, and for command 356 8 is
    // refused where 7 is accepted.
    const Versus versus[] = {
        {355, 10, {IntArg(2), IntArg(60)}, {0, 0, 0, 2, 60, 0}},
        {355, 22, {IntArg(3), IntArg(5)}, {0, 0, 3, 5, 0, 0}},
        {355, 47, {IntArg(1), IntArg(9)}, {0, 0, 0, 9, 0, 0}},
        {355, 26, {IntArg(1), IntArg(9)}, {0, 0, 0, 0, 1, 9}},
        {355, 10, {IntArg(4), IntArg(60)}, {0, 0, 0, 0, 0, 0}},
        {355, 10, {}, {0, 0, 0, 0, 0, 0}},
        {355, 5, {IntArg(1), IntArg(9)}, {0, 0, 0, 0, 0, 0}},
        {356, 55, {IntArg(7)}, {0, 0, 7, 0, 0, 0}},
        {356, 76, {IntArg(3)}, {0, 3, 0, 0, 0, 0}},
        {356, 27, {IntArg(3)}, {0, 0, 0, 3, 0, 0}},
        {356, 55, {IntArg(8)}, {0, 0, 0, 0, 0, 0}},
        {357, 55, {IntArg(1), IntArg(2)}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Versus& c : versus) {
        CGameEffectData effect(1);
        effect.type = c.type;
        std::vector<CommandArgument> arguments = {EffectArg(effect)};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ASSERT_EQ(Call(c.command, arguments), 0);
        const auto result = PopEffectResult();
        // Narrowing must keep the id, because command 87 finds the effect to remove by it.
        EXPECT_EQ(result->id, effect.id);
        // All six ints are compared, so a value written to a wrong place fails as well as one that
        // is missing.
        for (std::int32_t index = 0; index < 6; ++index) {
            EXPECT_EQ(result->GetInt(index), c.ints[static_cast<std::size_t>(index)])
                << c.command << " type " << c.type << " int " << index;
        }
        EXPECT_EQ(StackCount(), 0);
    }
}

// Removal has two steps. The command matches the effect by id and at once clears its exposed flag;
// the effect itself stays on the target until the queued event runs.
TEST_F(ScriptCommandsCombatChecksTest, RemovingAnEffectHandsTheRemovalToTheTarget)
{
    CQVSCreature& target = Make<CQVSCreature>(2.0f);
    auto* applied = new CGameEffectData(1);
    applied->type = 22;
    applied->SetDurationType(2);
    ASSERT_EQ(target.ApplyGameEffect(applied, 0, 0), 1);
    CGameEffectData other(1);
    // Applying the effect may have queued events of its own, and the checks below must see only
    // those of the command.
    ClearEvents();
    ASSERT_EQ(Call(87, {ObjectArg(target.GetId()), EffectArg(other)}, Hero().GetId(), 1), 0);
    EXPECT_TRUE(EventKindsFor(target.GetId()).empty()) << "no effect of that id";
    EXPECT_EQ(applied->isExposed, 1);

    CGameEffectData held(0);
    // A script holds a copy, not the applied effect itself; the copy carries the same id, and that
    // is enough for the command to find the original.
    held.CopyFrom(applied, true);
    ASSERT_EQ(Call(87, {ObjectArg(target.GetId()), EffectArg(held)}, Hero().GetId(), 1), 0);
    EXPECT_EQ(applied->isExposed, 0);
    EXPECT_EQ(EventKindsFor(target.GetId()), std::vector<std::uint32_t>{kEventRemoveEffect});
    // From here on the target has dropped the effect, so the pointer applied must not be read any
    // more.
    RunDueEvents();
    EXPECT_EQ(target.GetEffectCount(), 0);
}

TEST_F(ScriptCommandsCombatChecksTest, TalentsAndEffectIcons)
{
    struct Case {
        std::int32_t command;
        std::int32_t type;
    };
    for (const Case& c : {Case{301, 0}, Case{302, 1}, Case{303, 2}}) {
        ASSERT_EQ(Call(c.command, {IntArg(44)}), 0);
        void* structure = nullptr;
        ASSERT_EQ(Machine().PopStructure(kStructureTalent, structure), 1);
        // The popped structure comes as a bare pointer that the test now owns; the unique_ptr
        // frees it even when a later check fails.
        const std::unique_ptr<CScriptTalentData> talent(static_cast<CScriptTalentData*>(structure));
        EXPECT_EQ(talent->type, c.type);
        EXPECT_EQ(talent->id, 44);
        EXPECT_EQ(talent->item, kInvalidObjectId);
    }

    CQVSCreature& caster = Make<CQVSCreature>(1.0f);
    CGameEffectData effect(1);
    effect.type = 10;
    effect.SetInt(0, 3);
    effect.SetDurationType(1);
    // The command wraps the effect in a link of type 40 with two parts, the icon first and the
    // given effect second. The link takes its duration type from the given effect and its creator
    // from the caller.
    ASSERT_EQ(Call(552, {EffectArg(effect), IntArg(12)}, caster.GetId(), 1), 0);
    const auto link = PopEffectResult();
    EXPECT_EQ(link->type, 40);
    EXPECT_EQ(link->isExposed, 1);
    EXPECT_EQ(link->creatorId, caster.GetId());
    EXPECT_EQ(link->GetDurationType(), 1);
    const CGameEffectData* const icon = link->GetLinkedEffect(0);
    const CGameEffectData* const original = link->GetLinkedEffect(1);
    // Both pointers are read through below, so a missing part has to end the test here.
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(icon->type, 67);
    EXPECT_EQ(icon->GetInt(0), 12);
    EXPECT_EQ(icon->creatorId, caster.GetId());
    EXPECT_EQ(original->type, 10);
    EXPECT_EQ(original->GetInt(0), 3);
    EXPECT_EQ(original->id, link->id) << "the link hands its id down";
}

// The module is a real object of the wrong kind, so these calls get past the lookup of the id and
// test the check of the kind. It serves as the caller too.
TEST_F(ScriptCommandsCombatChecksTest, IdsOfAnotherKindGiveTheDefaults)
{
    const ObjectId module = ModuleId();
    const CGameEffectData effect(1);
    // A row gives the command, its arguments, how many of them are required and the default
    // result. Command 355, with one of three required, is thus called with one, two and three
    // arguments. Command 299 gives its damage back unreduced, hence 8.
    const std::vector<CommandCase> calls = {
        {87, {ObjectArg(module), EffectArg(effect)}, 2, R::None()},
        {146, {ObjectArg(module), IntArg(1)}, 1, R::Int(0)},
        {147, {ObjectArg(module), IntArg(1)}, 1, R::Int(0)},
        {169, {ObjectArg(module), ObjectArg(module)}, 2, R::Int(0)},
        {299, {IntArg(8), ObjectArg(module), IntArg(1), IntArg(0), ObjectArg(module)}, 5, R::Int(8)},
        {355, {EffectArg(effect), IntArg(1), IntArg(2)}, 1, R::Structure(kStructureEffect)},
        {356, {EffectArg(effect), IntArg(1)}, 1, R::Structure(kStructureEffect)},
        {357, {EffectArg(effect), IntArg(1), IntArg(2)}, 1, R::Structure(kStructureEffect)},
        {552, {EffectArg(effect), IntArg(1)}, 2, R::Structure(kStructureEffect)},
        {88, {EffectArg(effect)}, 1, R::Int(0)},
        {301, {IntArg(1)}, 1, R::Structure(kStructureTalent)},
        {302, {IntArg(1)}, 1, R::Structure(kStructureTalent)},
        {303, {IntArg(1)}, 1, R::Structure(kStructureTalent)},
    };
    ExpectCases(calls, module);
    ClearEvents();
    // The event is built and pushed by the argument itself when the call is set up. The id 0x7777
    // names no object, so the command has to consume both arguments and signal nothing; the events
    // were cleared first to make the empty list conclusive.
    ASSERT_EQ(Call(131, {ObjectArg(0x7777), CommandArgument{[](CScriptVirtualMachine& m) {
                             CScriptEventData event;
                             m.PushStructure(kStructureEvent, &event);
                         }}}),
              0);
    EXPECT_EQ(StackCount(), 0);
    EXPECT_TRUE(ScriptEvents().empty());

    Machine().PushInt(1);
    // Each of these commands expects an object or an effect first and finds an int, or nothing if
    // an earlier one has removed it. DispatchCommand is called directly because the failure code
    // itself is what is checked.
    for (const std::int32_t command : {87, 88, 131, 355, 552}) {
        EXPECT_EQ(Commands().DispatchCommand(command, 2), kCommandArgumentFailed) << command;
    }
    // A failed command need not have taken what was pushed, so the stack is emptied by hand.
    Machine().GetInternal().GetStack().Clear();
}

} // namespace
