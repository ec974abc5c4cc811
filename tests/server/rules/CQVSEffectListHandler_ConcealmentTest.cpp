// Concealment, sanctuary and vision effects: the module's list of hidden
// creatures, each watcher's save against a sanctuary, the vision flags and
// the sight impairments that true seeing strips and gives back.
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectFixture.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"

namespace {

using Handler = CQVSEffectListHandler;

// Each test builds its own area and module, because the list of hidden creatures is read from the
// server's current module. Effects go in through Apply, which hands back the id of a kept effect
// or 0, and come off again by that id. Companion effects carry the id of the effect that brought
// them, so a single removal takes the group along and CountWithId tells how many are still there.
class ConcealmentEffectsTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        LoadRules();
        MakeArea();
        Core().module = std::make_unique<CQVSModule>();
        // A fixed seed makes the dice repeat from run to run, so a saving throw cannot turn out
        // differently by chance.
        Zel::srand(7);
    }

    CQVSCreature& Creature(float x)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        m_area->AttachObject(creature.GetId(), 0);
        return creature;
    }

    bool IsHidden(const CQVSCreature& creature) const
    {
        const std::vector<ObjectId>& hidden = m_server->GetCurrentModule()->GetHiddenCreatures();
        // Exactly one entry counts as hidden. Two entries give false just as none does, so a true
        // result also rules out that the creature was added twice.
        return std::count(hidden.begin(), hidden.end(), creature.GetId()) == 1;
    }

    static std::int32_t CountOfType(const CQVSObject& object, std::uint16_t type)
    {
        std::int32_t count = 0;
        for (std::int32_t index = 0; index < object.GetEffectCount(); ++index) {
            // Counts by type, where CountWithId counts by id: this tells an impairment itself from
            // the companions that share its id.
            count += object.GetEffect(index)->type == type ? 1 : 0;
        }
        return count;
    }

    // Bits of visionFlags, which can be set together: an impaired creature under true seeing has
    // 0x8 | 0x2 = 0xA. Sight impairment of kind 8 sets kImpaired, kind 16 sets kBlinded.
    static constexpr std::uint8_t kTrueSeeing = 0x2;
    static constexpr std::uint8_t kImpaired = 0x8;
    static constexpr std::uint8_t kBlinded = 0x10;
};

TEST_F(ConcealmentEffectsTest, EachWatcherOfASanctuarySavesAndTheHeldBackPerceiveAfreshWhenItEnds)
{
    CQVSCreature& hidden = Creature(1.0f);
    CQVSCreature& steady = Creature(2.0f);
    CQVSCreature& dazzled = Creature(3.0f);
    CQVSCreature& stranger = Creature(4.0f);
    // Bonuses of +100 and -100 outweigh a d20, so one watcher makes the save and the other fails
    // it whatever the die shows.
    steady.GetStatistics().willbonus = 100;
    dazzled.GetStatistics().willbonus = -100;
    for (CQVSCreature* watcher : {&steady, &dazzled}) {
        // The entries have to exist before the sanctuary is applied, since the saves are made at
        // that moment by those who already perceive the creature. The stranger has no entry and
        // must not get one from it.
        watcher->AddPerceptionEntry(hidden.GetId(), 1, 0, 0, 0);
    }
    // Gives the failing watcher an attacker to forget; without this the check for kInvalidObjectId
    // below would hold even if the failed save cleared nothing.
    dazzled.RecordLastAttacker(hidden.GetId(), 1);

    const std::uint64_t sanctuary = Apply(hidden, Effect(Handler::kTypeSanctuary, {0, 0, 0, 0, 0x10F}));
    ASSERT_NE(sanctuary, 0u);
    EXPECT_EQ(steady.FindPerceptionEntry(hidden.GetId())->GetSanctuaryState(),
              CQVSPerceptionEntry::kSanctuarySeenThrough);
    EXPECT_EQ(dazzled.FindPerceptionEntry(hidden.GetId())->GetSanctuaryState(), CQVSPerceptionEntry::kSanctuaryLost);
    EXPECT_EQ(dazzled.GetLastAttacker(), kInvalidObjectId) << "the failed watcher stops targeting it";
    EXPECT_EQ(stranger.FindPerceptionEntry(hidden.GetId()), nullptr) << "only watchers save";
    EXPECT_TRUE(IsHidden(hidden));

    // A concealment keeps the creature on the list past the sanctuary.
    const std::uint64_t concealment = Apply(hidden, Effect(Handler::kTypeConcealment, {1, GetRules()->GetRacialTypeCount()}));
    EXPECT_TRUE(IsHidden(hidden)) << "a fresh concealment does not add it twice";
    // The end of the sanctuary treats the two outcomes differently: the watcher that saw through
    // keeps its entry with the state reset to none, while the one that lost the creature has its
    // entry dropped.
    hidden.RemoveGameEffectById(sanctuary);
    EXPECT_TRUE(IsHidden(hidden));
    EXPECT_EQ(steady.FindPerceptionEntry(hidden.GetId())->GetSanctuaryState(), CQVSPerceptionEntry::kSanctuaryNone);
    EXPECT_EQ(dazzled.FindPerceptionEntry(hidden.GetId()), nullptr) << "it perceives the creature afresh";
    hidden.RemoveGameEffectById(concealment);
    EXPECT_FALSE(IsHidden(hidden));
}

TEST_F(ConcealmentEffectsTest, TheLastConcealmentTakesTheCreatureOffTheListOnlyWithoutASanctuary)
{
    CQVSCreature& hidden = Creature(1.0f);
    // A fresh concealment leaves the list alone; a loaded one rejoins it.
    const std::uint64_t first = Apply(hidden, Effect(Handler::kTypeConcealment, {1, GetRules()->GetRacialTypeCount()}));
    EXPECT_FALSE(IsHidden(hidden));
    CGameEffectData* loaded = Effect(Handler::kTypeConcealment, {1, GetRules()->GetRacialTypeCount()});
    // The id is read before the creature takes the effect, so the test need not touch the pointer
    // afterwards. ApplyGameEffect is called directly because the loading case is chosen by its
    // second argument, 1.
    const std::uint64_t second = loaded->id;
    hidden.ApplyGameEffect(loaded, 1, 0);
    EXPECT_TRUE(IsHidden(hidden));

    // The three hiders go one at a time. With the first concealment gone the second holds the
    // entry, with that gone the sanctuary does, and the entry leaves with the last of them.
    hidden.RemoveGameEffectById(first);
    EXPECT_TRUE(IsHidden(hidden)) << "the second still hides it";
    const std::uint64_t sanctuary = Apply(hidden, Effect(Handler::kTypeSanctuary, {0, 0, 0, 0, 10}));
    hidden.RemoveGameEffectById(second);
    EXPECT_TRUE(IsHidden(hidden)) << "the sanctuary still hides it";
    hidden.RemoveGameEffectById(sanctuary);
    EXPECT_FALSE(IsHidden(hidden));
}

TEST_F(ConcealmentEffectsTest, RemovingTrueSeeingReappliesTheImpairmentsAsCopies)
{
    CQVSCreature& creature = Creature(1.0f);
    const std::uint64_t impairment = Apply(creature, Effect(Handler::kTypeSightImpairment, {8}));
    ASSERT_NE(impairment, 0u);
    EXPECT_EQ(CountWithId(creature, impairment), 3) << "the miss chance and the visual";
    EXPECT_EQ(creature.visionFlags, kImpaired);
    EXPECT_EQ(creature.IsSightImpaired(), 1);

    // True seeing leaves the kImpaired bit set and still makes IsSightImpaired return 0, so the
    // bit alone does not tell whether sight suffers. The three effects under the impairment's id
    // shrink to one.
    const std::uint64_t seeing = Apply(creature, Effect(Handler::kTypeTrueSeeing));
    EXPECT_EQ(creature.visionFlags, kImpaired | kTrueSeeing);
    EXPECT_EQ(creature.IsSightImpaired(), 0);
    EXPECT_EQ(CountWithId(creature, impairment), 1) << "the impairment stays without its companions";
    EXPECT_EQ(CountWithId(creature, seeing), 1) << "its placeholder is not kept";
    // Under true seeing a lesser impairment comes without companions.
    const std::uint64_t later = Apply(creature, Effect(Handler::kTypeSightImpairment, {8}));
    EXPECT_EQ(CountWithId(creature, later), 1);

    // Both impairments come back with their two companions, three effects under either id. Because
    // a copy keeps the id, the ids returned by Apply at the start still work for the removals
    // below.
    creature.RemoveGameEffectById(seeing);
    EXPECT_EQ(creature.visionFlags, kImpaired);
    EXPECT_EQ(CountWithId(creature, impairment), 3) << "the copy keeps the id and takes its companions again";
    EXPECT_EQ(CountWithId(creature, later), 3);
    EXPECT_EQ(CountOfType(creature, Handler::kTypeSightImpairment), 2);

    creature.RemoveGameEffectById(impairment);
    EXPECT_EQ(creature.visionFlags, kImpaired) << "the other impairment keeps the bit";
    creature.RemoveGameEffectById(later);
    EXPECT_EQ(creature.visionFlags, 0);
    EXPECT_EQ(creature.GetEffectCount(), 0);
}

TEST_F(ConcealmentEffectsTest, VisionBitsFollowTheirEffectsAndImpairmentsAreChecked)
{
    CQVSCreature& creature = Creature(1.0f);
    Player().SetControlledCreature(creature.GetId());
    const std::uint64_t first = Apply(creature, Effect(Handler::kTypeSeeConcealed));
    const std::uint64_t second = Apply(creature, Effect(Handler::kTypeSeeConcealed));
    creature.RemoveGameEffectById(first);
    EXPECT_EQ(creature.visionFlags, 0x1) << "the other keeps the bit";
    creature.RemoveGameEffectById(second);
    EXPECT_EQ(creature.visionFlags, 0);

    // Seeing all takes away a lesser impairment that has companions.
    const std::uint64_t impairment = Apply(creature, Effect(Handler::kTypeSightImpairment, {8}));
    const std::uint64_t all = Apply(creature, Effect(Handler::kTypeSeeAll));
    // Unlike true seeing, this removes the impairment itself and leaves the companions: of three
    // effects under the id two remain, and removing that id later still clears them.
    EXPECT_EQ(CountOfType(creature, Handler::kTypeSightImpairment), 0);
    EXPECT_EQ(CountWithId(creature, impairment), 2) << "its companions stay";
    creature.RemoveGameEffectById(all);
    creature.RemoveGameEffectById(impairment);
    EXPECT_EQ(creature.visionFlags, 0);

    // Kinds other than 8 and 16, blindness on the immune and the plot
    // creature are refused; obscurement conceals and impairs.
    EXPECT_EQ(Apply(creature, Effect(Handler::kTypeSightImpairment, {4})), 0u);
    CGameEffectData* immunity = Effect(Handler::kTypeImmunity, {7, GetRules()->GetRacialTypeCount()});
    const std::uint64_t immune = Apply(creature, immunity);
    // Empties the feedback collected so far, so that the next call returns just the message of the
    // refused blindness.
    Feedback();
    EXPECT_EQ(Apply(creature, Effect(Handler::kTypeSightImpairment, {16})), 0u);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{139});
    creature.RemoveGameEffectById(immune);
    const std::uint64_t blind = Apply(creature, Effect(Handler::kTypeSightImpairment, {16}));
    EXPECT_EQ(creature.visionFlags, kBlinded);
    creature.RemoveGameEffectById(blind);
    creature.plot = 1;
    EXPECT_EQ(Apply(creature, Effect(Handler::kTypeSightImpairment, {8})), 0u);
    creature.plot = 0;

    const std::uint64_t obscured = Apply(creature, Effect(Handler::kTypeObscured));
    EXPECT_EQ(CountOfType(creature, Handler::kTypeConcealment), 1);
    EXPECT_EQ(creature.visionFlags, kImpaired);
    creature.RemoveGameEffectById(obscured);
    EXPECT_EQ(creature.visionFlags, 0);
    EXPECT_EQ(creature.GetEffectCount(), 0);
}

TEST_F(ConcealmentEffectsTest, PercentagesOutsideOneToAHundredAreRefused)
{
    CQVSCreature& creature = Creature(1.0f);
    struct Case {
        std::int32_t percentage;
        bool kept;
    };
    for (const std::uint16_t type : {Handler::kTypePercentage, Handler::kTypeSecondPercentage}) {
        // The values sit on both sides of the two limits. Kept effects pile up on the one
        // creature, so the result is read from the id Apply returns and not from an effect count.
        for (const Case c : {Case{0, false}, Case{1, true}, Case{100, true}, Case{101, false}}) {
            EXPECT_EQ(Apply(creature, Effect(type, {c.percentage})) != 0, c.kept) << type << " " << c.percentage;
        }
    }
}

} // namespace
