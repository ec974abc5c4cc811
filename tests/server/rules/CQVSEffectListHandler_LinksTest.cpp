// Links, dispels and special effects: a link's parts stay under its id,
// dispels roll once per effect id, a disguise replaces the last, world
// pauses nest and end with their holders, and the creature flags refuse a
// second holder.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EffectFixture.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"

namespace {

using Handler = CQVSEffectListHandler;

// Each test applies effects to a plain creature that is no player character and then looks at
// three things: its effect list, the fields an effect changes, and the events waiting with the AI
// master. Some effects, such as the dispels, do their work only by queued events, so their results
// show up after RunDueEvents and not right after Apply.
class SpecialEffectsTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // The icons of the two class bundles.
        SetCells("effecticon", 60, {{"IconResRef", "ic_valour"}, {"Priority", "3"}, {"Good", "1"}});
        SetCells("effecticon", 61, {{"IconResRef", "ic_wrath"}, {"Priority", "3"}, {"Good", "0"}});
        // Reads the rules with the two icon rows already in the table, so they have to be written
        // above this line.
        LoadRules();
        MakeArea();
        m_creature = &Make<CQVSCreature>(1.0f);
        m_creature->GetStatistics().IsPC = 0;
        m_creature->maxHitPoints = 10;
        m_creature->hitPoints = 10;
    }

    std::int32_t EventsFor(ObjectId target, std::uint32_t kind)
    {
        // Looks at the queue without delivering it, so an event counts until RunDueEvents has
        // handled it.
        const auto events = AIMaster().GetQueuedEvents();
        return static_cast<std::int32_t>(std::count_if(events.begin(), events.end(), [&](const CQVSEvent* event) {
            return event->target == target && event->kind == kind;
        }));
    }

    // Made anew in SetUp and held by the fixture's object list; this is only a pointer to it.
    CQVSCreature* m_creature = nullptr;
};

TEST_F(SpecialEffectsTest, ALinksRefusedFirstPartLeavesTheSecondAndTheLinkIsNeverKept)
{
    auto* link = Effect(Handler::kTypeLink);
    // An attack increase of 0 is refused, one of 2 is kept. The refusal of one part must not stop
    // the other.
    link->SetLinkedEffects(Effect(Handler::kTypeAttackIncrease, {0}), Effect(Handler::kTypeAttackIncrease, {2}));
    // Read before the link is applied, because the link itself does not stay on the creature and
    // only its parts carry the id on.
    const std::uint64_t id = link->id;
    m_creature->ApplyGameEffect(link, 0, 0);
    ASSERT_EQ(m_creature->GetEffectCount(), 1);
    EXPECT_EQ(m_creature->GetEffect(0)->GetInt(0), 2);
    EXPECT_EQ(m_creature->GetEffect(0)->id, id) << "the part carries the link's id";
    m_creature->RemoveGameEffectById(id);
    EXPECT_EQ(m_creature->GetEffectCount(), 0);
}

TEST_F(SpecialEffectsTest, DispelAllRollsOncePerIdAndDispelOneStopsAtTheFirstSuccess)
{
    CQVSCreature& dispeller = Make<CQVSCreature>(2.0f);
    // The counts below need every roll to succeed, hence the high level.
    dispeller.GetStatistics().Classes[0].ClassLevel = 40;
    // Two effects of one spell share an id; a third stands alone.
    auto* shared = Effect(Handler::kTypeLink, {}, kTemporary);
    // Only the effects given this category are dispelled here. The ability increase further down
    // goes without it and has to survive.
    shared->SetCategory(8);
    shared->duration = 60.0f;
    shared->SetLinkedEffects(Effect(Handler::kTypeAttackIncrease, {1}), Effect(Handler::kTypeSaveIncrease, {1}));
    m_creature->ApplyGameEffect(shared, 0, 0);
    auto* alone = Effect(Handler::kTypeSkillIncrease, {0, 1}, kPermanent);
    alone->SetCategory(8);
    Apply(*m_creature, alone);
    Apply(*m_creature, Effect(Handler::kTypeAbilityIncrease, {0, 1}));
    // Two parts of the link, the skill increase and the ability increase: four effects under three
    // ids.
    ASSERT_EQ(m_creature->GetEffectCount(), 4);

    auto* all = Effect(Handler::kTypeDispelAll, {}, kInstant);
    all->SetCreator(dispeller.GetId());
    EXPECT_EQ(Apply(*m_creature, all), 0u);
    // The dispel only queues the removals. The link's two parts are rolled for once and go with
    // one event, the skill increase with the other, and until the events run all four effects are
    // still there.
    EXPECT_EQ(EventsFor(m_creature->GetId(), kEventRemoveEffect), 2) << "one per id, none for the plain bonus";
    RunDueEvents();
    // Three effects went with two events, which leaves the ability increase.
    EXPECT_EQ(m_creature->GetEffectCount(), 1);

    // Gives the second dispel something to work on. The queue was emptied just before, so the
    // single event below is its own.
    auto* again = Effect(Handler::kTypeSkillIncrease, {0, 1}, kPermanent);
    again->SetCategory(8);
    Apply(*m_creature, again);
    auto* one = Effect(Handler::kTypeDispelOne, {}, kInstant);
    one->SetCreator(dispeller.GetId());
    Apply(*m_creature, one);
    EXPECT_EQ(EventsFor(m_creature->GetId(), kEventRemoveEffect), 1);

    // Without a creature to dispel, nothing happens.
    Apply(*m_creature, Effect(Handler::kTypeDispelAll, {}, kInstant));
    EXPECT_EQ(EventsFor(m_creature->GetId(), kEventRemoveEffect), 1);
}

TEST_F(SpecialEffectsTest, ASecondDisguiseReplacesTheFirstAndTheOwnLookComesBack)
{
    // The creature's own look, which the disguises must not lose.
    m_creature->GetStatistics().Appearance_Type = 1;
    const std::uint64_t first = Apply(*m_creature, Effect(Handler::kTypeDisguise, {2}));
    ASSERT_NE(first, 0u);
    EXPECT_EQ(m_creature->GetStatistics().Appearance_Type, 2);
    EXPECT_EQ(m_creature->isDisguised, 1);
    // The new disguise takes the first off before it sets its own look; the two are never on the
    // list together.
    const std::uint64_t second = Apply(*m_creature, Effect(Handler::kTypeDisguise, {3}));
    EXPECT_EQ(CountWithId(*m_creature, first), 0);
    EXPECT_EQ(m_creature->GetStatistics().Appearance_Type, 3);
    m_creature->RemoveGameEffectById(second);
    // Back to 1 and not to 2: what is remembered is the creature's own look, not the look it had
    // when the second disguise came.
    EXPECT_EQ(m_creature->GetStatistics().Appearance_Type, 1);
    EXPECT_EQ(m_creature->isDisguised, 0);
}

TEST_F(SpecialEffectsTest, WorldPausesNestTheFirstPausesAndTheLastResumes)
{
    CServerExoApp& server = *GetServerExoApp();
    CQVSCreature& other = Make<CQVSCreature>(2.0f);
    constexpr std::uint8_t kWorldPause = 1;
    const std::uint64_t first = Apply(*m_creature, Effect(Handler::kTypeWorldPause));
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(server.IsPaused(kWorldPause));
    // Both creatures hold a pause now, so the removal of either one must not let the world run on.
    const std::uint64_t second = Apply(other, Effect(Handler::kTypeWorldPause));
    ASSERT_NE(second, 0u);

    // Another pause on an object that has one lengthens that one instead,
    // from the time of the clock the object runs on during the pause.
    CQVWorldClock& clock = *server.GetClockForObject(m_creature);
    // Frozen at a known day and time, so that the new expiry can be checked exactly.
    clock.Freeze();
    clock.SetFrozenDayAndTime(kDay, kTime);
    CGameEffectData* longer = Effect(Handler::kTypeWorldPause, {}, kTemporary);
    longer->duration = 30.0f;
    // 0, since no second effect is kept: the 30 seconds go into the pause already there, which
    // then ends at the frozen time plus 30000 ms.
    EXPECT_EQ(Apply(*m_creature, longer), 0u);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    m_creature->GetEffect(0)->GetExpiry(day, time);
    EXPECT_EQ(day, kDay);
    EXPECT_EQ(time, kTime + 30000);

    // The lengthened pause still answers to its first id.
    m_creature->RemoveGameEffectById(first);
    EXPECT_TRUE(server.IsPaused(kWorldPause)) << "the other pause still holds";
    other.RemoveGameEffectById(second);
    EXPECT_FALSE(server.IsPaused(kWorldPause));
}

TEST_F(SpecialEffectsTest, APauseEndsWithItsDestroyedHolder)
{
    CServerExoApp& server = *GetServerExoApp();
    constexpr std::uint8_t kWorldPause = 1;
    CQVSCreature& first = Make<CQVSCreature>(2.0f);
    CQVSCreature& second = Make<CQVSCreature>(3.0f);
    // Taken now, because the references are no longer valid once the objects are destroyed.
    const ObjectId firstId = first.GetId();
    const ObjectId secondId = second.GetId();
    ASSERT_NE(Apply(first, Effect(Handler::kTypeWorldPause)), 0u);
    ASSERT_NE(Apply(second, Effect(Handler::kTypeWorldPause)), 0u);
    ASSERT_TRUE(server.IsPaused(kWorldPause));
    // Erasing the fixture's entry destroys the object with its effects still on it, without any
    // removal by id before.
    const auto destroy = [this](ObjectId id) {
        std::erase_if(m_objects, [id](const auto& object) { return object->GetId() == id; });
    };
    // The list may be null, which counts as not being on it.
    const auto exempt = [&server](ObjectId id) {
        const std::vector<ObjectId>* const list = server.GetActivePauseList();
        return list != nullptr && std::find(list->begin(), list->end(), id) != list->end();
    };

    // The destroyed holder must leave the list and give up its share of the pause, while the
    // second holder keeps both.
    destroy(firstId);
    EXPECT_TRUE(server.IsPaused(kWorldPause)) << "the other holder's pause still holds";
    EXPECT_FALSE(exempt(firstId));
    EXPECT_TRUE(exempt(secondId));
    destroy(secondId);
    EXPECT_FALSE(server.IsPaused(kWorldPause));
    EXPECT_FALSE(exempt(secondId));
}

TEST_F(SpecialEffectsTest, BonusFeatsAndCreatureFlagsComeAndGo)
{
    const std::uint64_t feat = Apply(*m_creature, Effect(Handler::kTypeBonusFeat, {31}));
    EXPECT_TRUE(m_creature->GetStatistics().HasFeat(31));
    m_creature->RemoveGameEffectById(feat);
    EXPECT_FALSE(m_creature->GetStatistics().HasFeat(31));

    const std::uint64_t sure = Apply(*m_creature, Effect(Handler::kTypeAssuredHit));
    EXPECT_EQ(m_creature->autoHitMarker, 1);
    // The refused second one must leave the marker alone, so that removing the first still clears
    // it.
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeAssuredHit)), 0u) << "one at a time";
    m_creature->RemoveGameEffectById(sure);
    EXPECT_EQ(m_creature->autoHitMarker, 0);

    // The effect's integer ends up as the forced result, next to the flag that switches it on.
    const std::uint64_t special = Apply(*m_creature, Effect(Handler::kTypeSpecialAttack, {1}));
    EXPECT_EQ(m_creature->forcedDeflection, 1);
    EXPECT_EQ(m_creature->forcedDeflectionResult, 1);
    EXPECT_EQ(Apply(*m_creature, Effect(Handler::kTypeSpecialAttack)), 0u);
    m_creature->RemoveGameEffectById(special);
    EXPECT_EQ(m_creature->forcedDeflection + m_creature->forcedDeflectionResult, 0);
}

// The class bundles give the player's own creature the bonuses of its
// class; a creature no player steers gets the status icon alone.
TEST_F(SpecialEffectsTest, AClassBundleGivesThePlayersCreatureItsClassBonusesAndOthersOnlyTheIcon)
{
    struct Case {
        std::uint8_t classId;
        std::uint16_t type;
        std::vector<std::uint16_t> companions;
    };
    // The companions are compared in the order in which they stand on the effect list, so a bundle
    // that adds the same effects in another order fails here too.
    const Case cases[] = {
        {3, Handler::kTypeFirstClassBundle, {Handler::kTypeAbilityIncrease, Handler::kTypeStatusIcon}},
        {3, Handler::kTypeSecondClassBundle,
         {Handler::kTypeDamageIncrease, Handler::kTypeDamageIncrease, Handler::kTypeStatusIcon}},
        {4, Handler::kTypeFirstClassBundle, {Handler::kTypeAbilityIncrease, Handler::kTypeStatusIcon}},
        {4, Handler::kTypeSecondClassBundle, {Handler::kTypeStatusIcon}},
        {5, Handler::kTypeFirstClassBundle, {Handler::kTypeAbilityIncrease, Handler::kTypeStatusIcon}},
        {5, Handler::kTypeSecondClassBundle, {Handler::kTypeImmunity, Handler::kTypeStatusIcon}},
    };
    for (const Case& c : cases) {
        for (const bool steered : {true, false}) {
            // A new creature for each pass, so nothing of an earlier bundle counts in the maxima.
            CQVSCreature& creature = Make<CQVSCreature>(3.0f);
            CQVSCreatureStatistics& statistics = creature.GetStatistics();
            statistics.IsPC = 0;
            statistics.ClassCount = 1;
            statistics.Classes[0].ClassId = c.classId;
            statistics.Classes[0].ClassLevel = 4;
            statistics.Con = 10;
            statistics.Cha = 10;
            statistics.ForcePointsBase = 10;
            creature.maxHitPoints = 20;
            creature.hitPoints = 20;
            // When the creature is not to be steered, control goes to the fixture's own creature,
            // so the player always has one and it is not this one.
            Player().SetControlledCreature(steered ? creature.GetId() : m_creature->GetId());
            // The maxima and the force are noted before the bundle is applied, as the gains are
            // measured against them.
            const std::int32_t maxHitPoints = creature.GetHitPointsMax(0);
            const std::int32_t maxForce = creature.ComputeMaxForcePoints();
            const std::int16_t force = statistics.CurrentForce;

            const std::uint64_t id = Apply(creature, Effect(c.type));
            ASSERT_NE(id, 0u);
            std::vector<std::uint16_t> types;
            for (std::int32_t index = 0; index < creature.GetEffectCount(); ++index) {
                // Leaves out the bundle itself, which stays on the list beside its companions.
                if (creature.GetEffect(index)->type != c.type) {
                    types.push_back(creature.GetEffect(index)->type);
                }
            }
            const std::vector<std::uint16_t> expected =
                steered ? c.companions : std::vector<std::uint16_t>{Handler::kTypeStatusIcon};
            EXPECT_EQ(types, expected) << int{c.classId} << " " << c.type << " " << steered;
            EXPECT_EQ(CountWithId(creature, id), creature.GetEffectCount()) << "the companions share its id";
            if (steered && c.classId == 5 && c.type == Handler::kTypeFirstClassBundle) {
                EXPECT_GT(creature.GetHitPointsMax(0), maxHitPoints) << "Constitution raises the maximum";
                // The current points rise by just as much as the maximum, so a creature at full
                // health stays at full health.
                EXPECT_EQ(creature.hitPoints - 20, creature.GetHitPointsMax(0) - maxHitPoints);
            }
            if (steered && c.classId == 4 && c.type == Handler::kTypeFirstClassBundle) {
                EXPECT_GT(creature.ComputeMaxForcePoints(), maxForce) << "Charisma raises the maximum";
            }
            if (steered && c.classId == 4) {
                // The first bundle fills the force by what the maximum gained, the second by a
                // flat 50 points.
                const std::int32_t gain = c.type == Handler::kTypeFirstClassBundle
                                              ? creature.ComputeMaxForcePoints() - maxForce
                                              : 50;
                EXPECT_EQ(statistics.CurrentForce - force, gain) << c.type;
            }
            // One removal by the shared id has to take the bundle and every companion.
            creature.RemoveGameEffectById(id);
            EXPECT_EQ(creature.GetEffectCount(), 0);
        }
    }
}

} // namespace
