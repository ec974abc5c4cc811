// The effect queries: what an effect value says of itself, the walk over an
// object's effects, the spell and feat tests, immunity with its feedback,
// and the class setters.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WorldCommandsFixture.h"
#include "datatools/RuleTableSet.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"

namespace {

using namespace ScriptVm;

// Effects are built by hand or by other commands, passed to the queries as arguments or applied to
// a creature, and the popped answers are compared. Apply prepares the creature and NextType
// advances the walk by one step and returns the type found, with 0 for the end. The immunity test
// also depends on the rule cell set in AddRules, whose kind must match the one in the effect it
// applies. Effects of type 22 serve as plain markers in the walk and spell tests, and as the
// immunity itself in the last one.
class ScriptCommandsEffectQueriesTest : public WorldCommandsFixture {
protected:
    // Attack decreases (row 4 of "GameEffects") are blocked by immunity
    // kind 3, whose feedback is 125.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::SetCells(set.tables["gameeffects"].table, 4, {{"Immunity03", "1"}});
    }

    // An effect of the type and duration type, applied to the object.
    static void Apply(CQVSObject& object, std::uint16_t type, std::int32_t durationType,
                      std::int32_t exposed = 1, std::int32_t spellId = -1,
                      std::initializer_list<std::int32_t> ints = {})
    {
        auto* effect = new CGameEffectData(exposed);
        effect->type = type;
        // Goes through the setter because subType also holds the category bits, which a plain
        // assignment would overwrite.
        effect->SetDurationType(durationType);
        effect->spellId = spellId;
        std::int32_t index = 0;
        for (const std::int32_t value : ints) {
            effect->SetInt(index++, value);
        }
        // A failed ASSERT leaves just this helper and the calling test runs on, so the first
        // failure reported is the one to look at.
        ASSERT_EQ(object.ApplyGameEffect(effect, 0, 0), 1);
    }

    std::uint16_t NextType(std::int32_t command, ObjectId target)
    {
        EXPECT_EQ(Call(command, {ObjectArg(target)}), 0);
        return PopEffectResult()->type;
    }
};

TEST_F(ScriptCommandsEffectQueriesTest, AnEffectTellsItsValues)
{
    CGameEffectData effect(1);
    effect.type = 8;
    effect.SetInt(0, 4);
    // Two values share this field. The low bits hold duration type 2 and the bits worth 8 and 16
    // hold the category, so 26 must split into 2 for command 89 and 24 for command 90.
    effect.subType = 24 | 2;
    effect.creatorId = 0x33;
    effect.spellId = 17;
    struct Case {
        std::int32_t command;
        std::int32_t expected;
    };
    // 170 answers 29 although the stored type is 8, so scripts see a translated type number.
    for (const Case& c : {Case{89, 2}, Case{90, 24}, Case{91, 0x33}, Case{170, 29}, Case{305, 17}}) {
        ASSERT_EQ(Call(c.command, {EffectArg(effect)}), 0) << c.command;
        // The creator comes back as an object id and not an int, so it needs its own pop.
        if (c.command == 91) {
            ObjectId creator = 0;
            ASSERT_EQ(Machine().PopObjectId(creator), 1);
            EXPECT_EQ(creator, static_cast<ObjectId>(c.expected));
        } else {
            EXPECT_EQ(PopIntResult(), c.expected) << c.command;
        }
    }
    EXPECT_EQ(Call(89, {IntArg(1)}), kCommandArgumentFailed);
    Machine().GetInternal().GetStack().Clear();
}

TEST_F(ScriptCommandsEffectQueriesTest, TheClassSettersKeepTheDurationAndReachALinksEffects)
{
    CGameEffectData effect(1);
    effect.subType = 24 | 1;
    ASSERT_EQ(Call(112, {EffectArg(effect)}), 0);
    auto changed = PopEffectResult();
    // The old category 24 has both bits set, so getting 8 shows that it was cleared before the new
    // one was written. Merely adding 8 would have left 24.
    EXPECT_EQ(changed->GetCategory(), 8);
    EXPECT_EQ(changed->GetDurationType(), 1);
    ASSERT_EQ(Call(114, {EffectArg(*changed)}), 0);
    EXPECT_EQ(PopEffectResult()->GetCategory(), 24);

    CGameEffectData link(1);
    link.type = 40;
    // The second child is null, so the setter has to cope with a link that is only half filled.
    link.SetLinkedEffects(new CGameEffectData(1), nullptr);
    ASSERT_EQ(Call(113, {EffectArg(link)}), 0);
    auto linked = PopEffectResult();
    EXPECT_EQ(linked->GetCategory(), 16);
    EXPECT_EQ(linked->GetLinkedEffect(0)->GetCategory(), 16);
    // A missing effect stops the script with the result code.
    EXPECT_EQ(Call(112, {IntArg(0)}), kCommandResultFailed);
    Machine().GetInternal().GetStack().Clear();
}

TEST_F(ScriptCommandsEffectQueriesTest, TheWalkListsOnlyLastingExposedEffects)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    // Markers are kept by their handler: an unexposed one, an equipped and
    // an innate one are never listed.
    Apply(guard, 22, 2, 0);
    Apply(guard, 22, 3);
    Apply(guard, 22, 4);
    EXPECT_EQ(NextType(85, guard.GetId()), 0);
    // A walk that finds nothing leaves the cursor at 0.
    EXPECT_EQ(guard.effectIterationCursor, 0);

    Apply(guard, 22, 1);
    Apply(guard, 50, 2);
    // Command 85 starts the walk and 86 continues it. After both effects comes one empty result of
    // type 0, and the next 86 begins again at the first effect. A script loop must therefore stop
    // at the 0, or it would go round forever.
    const std::uint16_t walk[] = {22, 50, 0, 22, 50};
    for (std::size_t step = 0; step < std::size(walk); ++step) {
        EXPECT_EQ(NextType(step == 0 ? 85 : 86, guard.GetId()), walk[step]) << step;
    }
    // The first effect restarts the walk.
    EXPECT_EQ(NextType(85, guard.GetId()), 22);

    // Nothing to walk: a fresh empty effect each time.
    ASSERT_EQ(Call(85, {ObjectArg(0x7777)}), 0);
    const auto first = PopEffectResult();
    ASSERT_EQ(Call(86, {ObjectArg(0x7777)}), 0);
    const auto second = PopEffectResult();
    EXPECT_EQ(first->type, 0);
    // Different ids show that every call makes a new empty effect and does not hand out a shared
    // one.
    EXPECT_NE(first->id, second->id);
    EXPECT_EQ(first->isExposed, 1);
}

TEST_F(ScriptCommandsEffectQueriesTest, SpellAndFeatEffectsAreFound)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    // This effect carries spell id -1, so a plain comparison would match the question for -1
    // below. The expected 0 requires that -1 be ruled out first.
    Apply(guard, 22, 2, 1, -1);
    struct Case {
        std::int32_t command;
        std::int32_t id;
        ObjectId target;
        std::int32_t expected;
    };
    const ObjectId id = guard.GetId();
    EXPECT_EQ(Call(304, {IntArg(-1), ObjectArg(id)}), 0);
    EXPECT_EQ(PopIntResult(), 0) << "no spell is never found";
    Apply(guard, 50, 2, 1, 1);
    // One match is followed by three misses: another spell, an unknown object and a feat id that
    // nothing here has applied.
    for (const Case& c : {Case{304, 1, id, 1}, Case{304, 2, id, 0}, Case{304, 1, 0x7777, 0},
                          Case{543, 9999, id, 0}}) {
        ASSERT_EQ(Call(c.command, {IntArg(c.id), ObjectArg(c.target)}), 0);
        EXPECT_EQ(PopIntResult(), c.expected) << c.command << " " << c.id;
    }
}

TEST_F(ScriptCommandsEffectQueriesTest, ImmunityToALinkIsToldOnce)
{
    CQVSCreature& hero = Make<CQVSCreature>(1.0f);
    // Feedback goes to the player, so the hero must be the controlled creature for the 125 to be
    // recorded.
    Player().SetControlledCreature(hero.GetId());
    Feedback();
    // Two attack decreases linked: the first one blocked settles it.
    ASSERT_EQ(Call(447, {IntArg(1), IntArg(0)}), 0);
    const auto first = PopEffectResult();
    ASSERT_EQ(Call(447, {IntArg(2), IntArg(0)}), 0);
    const auto second = PopEffectResult();
    ASSERT_EQ(Call(199, {EffectArg(*first), EffectArg(*second)}), 0);
    const auto link = PopEffectResult();

    // Asked before the immunity exists, the link is not blocked and no feedback may appear. The
    // single check further down covers this call too.
    ASSERT_EQ(Call(390, {ObjectArg(hero.GetId()), EffectArg(*link)}), 0);
    EXPECT_EQ(PopIntResult(), 0);
    // The leading 3 is the immunity kind and must agree with the Immunity03 column set for row 4.
    Apply(hero, 22, 2, 1, -1, {3, GetRules()->GetRacialTypeCount(), 0});
    ASSERT_EQ(Call(390, {ObjectArg(hero.GetId()), EffectArg(*link)}), 0);
    EXPECT_EQ(PopIntResult(), 1);
    // Both linked effects are attack decreases and would be blocked, yet a single 125 is recorded,
    // so the check has to stop at the first one.
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{125});
    // Only creatures are asked.
    ASSERT_EQ(Call(390, {ObjectArg(0x7777), EffectArg(*link)}), 0);
    EXPECT_EQ(PopIntResult(), 0);
    // An int in place of the effect gives the result code here, while command 89 above gives the
    // argument code for the same mistake.
    EXPECT_EQ(Call(390, {ObjectArg(hero.GetId()), IntArg(0)}), kCommandResultFailed);
    Machine().GetInternal().GetStack().Clear();
}

} // namespace
