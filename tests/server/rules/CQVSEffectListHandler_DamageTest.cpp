// Damage and death effects: what damage does to creatures, placeables and
// doors, when a cast breaks, what a death keeps and what it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "EffectFixture.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CServerAppCore.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using Handler = CQVSEffectListHandler;

constexpr std::uint8_t kMinorDamageReportAlone = 2;
// The two minors tell who the report was meant for: the victim's own faction gets the one without
// an attacker, the attacker's faction the other.
constexpr std::uint8_t kMinorDamageReportWithAttacker = 3;
// Script effect type written into the removefxondeath table, which lists what a death leaves in
// place. The damage reduction effect is expected to map to it, and the test that relies on this
// asserts it first.
constexpr std::int32_t kListedScriptType = 7;
// The appearance rows: one with a destroy delay, one without.
constexpr std::int32_t kSlowFade = 1;
constexpr std::int32_t kNoDelay = 2;

// The fixture writes its own table rows, makes creatures with known hit points, and builds damage
// and death effects by hand. Results are seen three ways: on the object itself, in the messages
// sent to the player's client, and in the events queued at the AI master. A player's creature has
// to be enrolled in a faction before any report can reach that client.
class DamageAndDeathTest : public EffectFixture {
protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // The rows have to be written before LoadRules, which is where the rules take them in. The
        // second appearance leaves out the delay cell on purpose, so its corpse falls back to the
        // default of 3 s.
        SetCells("appearance", kSlowFade, {{"LABEL", "slow"}, {"DestroyObjectDelay", "5.5"}});
        SetCells("appearance", kNoDelay, {{"LABEL", "plain"}});
        SetCells("removefxondeath", 0, {{"Label", "kept"}, {"EffectType", std::to_string(kListedScriptType)}});
        // A level-3 power cast without a class.
        SetCells("spells", 0, {{"Inate", "3"}});
        LoadRules();
        MakeArea();
        // Factions 0 to 2 exist: the hero joins 1, and a victim that must not share the hero's
        // reports is put into 2.
        m_server->GetFactionRegistry()->SetFactionCount(3);
    }

    CQVSCreature& Victim(std::int32_t hitPoints = 20)
    {
        CQVSCreature& creature = Make<CQVSCreature>(2.0f);
        creature.GetStatistics().IsPC = 0;
        creature.maxHitPoints = static_cast<std::int16_t>(hitPoints);
        creature.hitPoints = hitPoints;
        creature.GetStatistics().Appearance_Type = kNoDelay;
        return creature;
    }

    // The player's own creature, enrolled in faction 1 so that it hears the
    // faction's reports.
    CQVSCreature& Hero()
    {
        CQVSCreature& hero = Make<CQVSCreature>(1.0f);
        hero.maxHitPoints = 30;
        hero.hitPoints = 30;
        Player().SetControlledCreature(hero.GetId());
        m_server->GetFactionRegistry()->GetFactionById(1)->EnrollMember(hero.GetId(), 1);
        return hero;
    }

    // A damage effect of the amount of one damage type (a flag) with the
    // script commands' defaults.
    static CGameEffectData* Damage(std::int32_t amount, std::uint32_t flag = 1, ObjectId creator = kInvalidObjectId)
    {
        // Numbers 0 to 13 hold one amount per damage type, picked by the flag's bit: flag 4 is 1
        // << 2 and fills number 2. Types not dealt stay at -1, which is distinct from an amount of
        // 0. Number 14 holds the total and number 17 the flag. A flag with several bits matches no
        // slot, so its amount would appear in the total alone.
        auto* effect = new CGameEffectData(1);
        effect->type = Handler::kTypeDamage;
        effect->SetIntCount(22);
        for (std::int32_t index = 0; index < 15; ++index) {
            effect->SetInt(index, -1);
        }
        for (std::int32_t index = 0; index < 14; ++index) {
            if (flag == (1u << index)) {
                effect->SetInt(index, amount);
            }
        }
        effect->SetInt(14, amount);
        effect->SetInt(16, 1000);
        effect->SetInt(17, static_cast<std::int32_t>(flag));
        effect->SetCreator(creator);
        return effect;
    }

    static CGameEffectData* Death(ObjectId killer, std::int32_t dying = 1)
    {
        CGameEffectData* const death = Effect(Handler::kTypeDeath, {dying, 1}, kInstant);
        death->SetCreator(killer);
        return death;
    }

    // The damage reports received since the last call, by minor.
    std::vector<std::uint8_t> DamageReports()
    {
        std::vector<std::uint8_t> minors;
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            if (message.minor == kMinorDamageReportAlone || message.minor == kMinorDamageReportWithAttacker) {
                minors.push_back(message.minor);
            }
        }
        return minors;
    }

    // Lists the kinds with repeats, so that a caller can also check that an event was not queued
    // twice.
    std::vector<std::uint32_t> EventsFor(ObjectId target)
    {
        std::vector<std::uint32_t> kinds;
        for (const CQVSEvent* event : AIMaster().GetQueuedEvents()) {
            if (event->target == target) {
                kinds.push_back(event->kind);
            }
        }
        return kinds;
    }
};

TEST_F(DamageAndDeathTest, NoAmountDoesNothingButAnInvulnerableObjectReportsZero)
{
    Hero();
    CQVSCreature& victim = Victim();
    // Puts the victim into the hero's faction, which is how the player gets to hear of damage that
    // has no attacker.
    m_server->GetFactionRegistry()->GetFactionById(1)->EnrollMember(victim.GetId(), 1);
    DamageReports();
    // An amount of 0 stops before anything is recorded or sent, whereas the plot creature below
    // loses no hit points and still has its damage reported.
    Apply(victim, Damage(0));
    EXPECT_EQ(victim.GetLastAttacker(), kInvalidObjectId);
    EXPECT_TRUE(DamageReports().empty());

    victim.plot = 1;
    Apply(victim, Damage(9));
    EXPECT_EQ(victim.hitPoints, 20);
    EXPECT_EQ(victim.GetDamageByType(1), 0) << "the amount of the type is reported as 0";
    EXPECT_EQ(DamageReports(), std::vector<std::uint8_t>{kMinorDamageReportAlone});

    victim.plot = 0;
    // The switch belongs to the server core and not to the creature, so it is set back to 0 before
    // the last hit. Unlike the plot flag it silences the report as well.
    Core().noDamage = 1;
    Apply(victim, Damage(9));
    EXPECT_EQ(victim.hitPoints, 20) << "the no-damage switch";
    EXPECT_TRUE(DamageReports().empty());
    Core().noDamage = 0;

    Apply(victim, Damage(6));
    EXPECT_EQ(victim.hitPoints, 14);
    EXPECT_EQ(victim.GetDamageByType(1), 6);
    EXPECT_EQ(victim.GetEffectCount(), 0) << "damage is never kept";
}

TEST_F(DamageAndDeathTest, ImmunityLowersTheAmountAndTheAttackerHearsOfIt)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& victim = Victim();
    victim.GetStatistics().FactionID = 2;
    // Half of 8 is taken off: 20 - 4 = 16.
    victim.SetImmunityPercentForFlag(1, 50);
    DamageReports();
    Apply(victim, Damage(8, 1, hero.GetId()));
    EXPECT_EQ(victim.hitPoints, 16);
    EXPECT_EQ(victim.lastDamager, hero.GetId());
    EXPECT_EQ(victim.GetLastAttacker(), hero.GetId());
    // Told through the attacker's faction; the victim's has no player.
    EXPECT_EQ(DamageReports(), std::vector<std::uint8_t>{kMinorDamageReportWithAttacker});

    // A hit the combat code resolved is taken whole, without a report when
    // asked for none.
    CGameEffectData* const resolved = Damage(8, 1, hero.GetId());
    // With these two numbers set the hit skips the 50 percent immunity and is not reported: the
    // full 8 come off, 16 - 8 = 8.
    resolved->SetInt(19, 1);
    resolved->SetInt(21, 1);
    Apply(victim, resolved);
    EXPECT_EQ(victim.hitPoints, 8);
    EXPECT_TRUE(DamageReports().empty());
}

TEST_F(DamageAndDeathTest, DamageBreaksALevelThreeCastUnlessTheRollIsNineteenOrMore)
{
    CQVSCreature& caster = Victim(40);
    // Seeds whose first d20 is 18, 19 and 20 in the runtime's sequence.
    std::vector<std::pair<std::uint32_t, std::int32_t>> rolls;
    // Searches for the seeds instead of writing them down, so the test does not depend on which
    // seed gives which roll. It stops once 18, 19 and 20 have each been found, and the limit of
    // 10000 keeps a broken generator from looping on.
    for (std::uint32_t seed = 1; rolls.size() < 3 && seed < 10000; ++seed) {
        Zel::srand(seed);
        const std::int32_t roll = CQVRules::RollDice(1, 20);
        if (roll >= 18 && std::none_of(rolls.begin(), rolls.end(), [&](const auto& r) { return r.second == roll; })) {
            rolls.emplace_back(seed, roll);
        }
    }
    ASSERT_EQ(rolls.size(), 3u);
    for (const auto& [seed, roll] : rolls) {
        // The cast is set up again on each pass, because a broken one resets the spell id to -1.
        // Three hits of 6 take the caster from 40 to 22 hit points, so it outlives them.
        caster.ChangeAnimation(10015);
        caster.SetCastSpellId(0);
        caster.castClass = CQVSCreatureStatistics::kNoClass;
        // The generator was used during the search, so it is seeded again right before the hit.
        // The first d20 drawn while the damage is applied is then the known roll; any extra draw
        // before the check would shift it.
        Zel::srand(seed);
        Apply(caster, Damage(6));
        // The difficulty is 10 + 6 damage + spell level 3 = 19. A roll of 18 loses the cast, 19
        // just meets it and 20 passes.
        EXPECT_EQ(caster.GetCastSpellId() == -1, roll < 19) << "d20 of " << roll << " against DC 19";
    }
}

TEST_F(DamageAndDeathTest, ADestroyedDoorBreaksOpenAndAChestWithoutInventoryDies)
{
    CQVSCreature& hero = Hero();
    CQVSDoor& door = Make<CQVSDoor>(3.0f);
    door.hitPoints = 5;
    door.maxHitPoints = 5;
    door.lock.locked = 1;
    Apply(door, Damage(10, 1, hero.GetId()));
    EXPECT_TRUE(door.GetAnimation() == CQVSDoor::kAnimationOpen1 || door.GetAnimation() == CQVSDoor::kAnimationOpen2)
        << "it swings open";
    EXPECT_EQ(door.lock.locked, 0);
    // The plot flag doubles as the mark of a broken door: later damage is turned away by the same
    // rule that protects plot creatures.
    EXPECT_EQ(door.plot, 1) << "a broken door takes no more damage";

    CQVSPlaceable& crate = Make<CQVSPlaceable>(4.0f);
    crate.hitPoints = 3;
    crate.maxHitPoints = 3;
    // Exactly as much damage as the crate has hit points, so reaching 0 is enough to destroy it.
    Apply(crate, Damage(3, 1, hero.GetId()));
    const std::vector<std::uint32_t> events = EventsFor(crate.GetId());
    EXPECT_EQ(std::count(events.begin(), events.end(), kEventDestroyObject), 1) << "its death removes it";
}

TEST_F(DamageAndDeathTest, ADeadCreatureIgnoresDeathAndDeathImmunityHoldsOnlyAgainstSpells)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& victim = Victim(5);
    // The hit points stay at 5 to show that the death stopped at the mask; one that went through
    // would bring them to -11.
    victim.actionMask = 0;
    Apply(victim, Death(hero.GetId()));
    EXPECT_EQ(victim.hitPoints, 5) << "action mask 0: already dead";

    victim.actionMask = CQVSCreature::kActionMaskFree;
    Apply(victim, Effect(Handler::kTypeImmunity, {32, (*m_rules)->GetRacialTypeCount(), 0}));
    // The victim is the player's so that its feedback is seen.
    Player().SetControlledCreature(victim.GetId());
    Feedback();
    CGameEffectData* const spellDeath = Death(hero.GetId());
    // The immunity looks at category and spell id together. With category 8 and spell 3 the death
    // is refused with message 127; the next one has the same category but keeps the default spell
    // id of -1, and it kills.
    spellDeath->SetCategory(8);
    spellDeath->spellId = 3;
    Apply(victim, spellDeath);
    EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{127});
    EXPECT_EQ(victim.actionMask, CQVSCreature::kActionMaskFree) << "spared";

    CGameEffectData* const plainDeath = Death(hero.GetId());
    plainDeath->SetCategory(8);
    Apply(victim, plainDeath);
    EXPECT_EQ(victim.actionMask, 0) << "spell -1 kills";
    EXPECT_EQ(victim.GetHitPointsLeft(1), -11);
}

TEST_F(DamageAndDeathTest, DeathKeepsEquippedInnateAndListedEffectsAndEndsAtMinusEleven)
{
    CQVSCreature& victim = Victim(5);
    // The last argument is the duration type, 3 for equipped and 4 for innate. The third effect
    // uses the helper's default and is the one that death takes away, so the amounts 1 to 3 play
    // no part in the outcome.
    const std::uint64_t equipped = Apply(victim, Effect(Handler::kTypeAttackIncrease, {1}, 3));
    const std::uint64_t innate = Apply(victim, Effect(Handler::kTypeAttackIncrease, {2}, 4));
    const std::uint64_t lasting = Apply(victim, Effect(Handler::kTypeAttackIncrease, {3}));
    CGameEffectData* const listed = Effect(Handler::kTypeDamageReduction, {2, 0, 0});
    ASSERT_EQ(listed->GetScriptEffectType(), kListedScriptType) << "the test's listed type";
    const std::uint64_t kept = Apply(victim, listed);
    ASSERT_NE(lasting, 0u);
    // A death without a killer has to run through all the same, down to -11 hit points and the end
    // of listening.
    Apply(victim, Death(kInvalidObjectId));
    EXPECT_EQ(CountWithId(victim, equipped), 1);
    EXPECT_EQ(CountWithId(victim, innate), 1);
    EXPECT_EQ(CountWithId(victim, kept), 1);
    EXPECT_EQ(CountWithId(victim, lasting), 0);
    EXPECT_EQ(victim.GetHitPointsLeft(1), -11);
    EXPECT_EQ(victim.listening, 0);
}

TEST_F(DamageAndDeathTest, TheCorpseGoesAfterItsAppearancesDelayAndItsEncounterHearsOnce)
{
    CQVSCreature& victim = Victim(5);
    victim.GetStatistics().Appearance_Type = kSlowFade;
    // The encounter lives on the test's stack and the victim refers to it by id, so it must stay
    // in scope until the second notification at the end.
    CQVSEncounter encounter;
    encounter.numberSpawned = 2;
    victim.encounterId = encounter.GetId();
    Apply(victim, Death(kInvalidObjectId));
    EXPECT_EQ(encounter.numberSpawned, 1);
    EXPECT_EQ(victim.encounterNotified, 1);
    const std::vector<const CQVSEvent*> queued = AIMaster().GetQueuedEvents();
    const auto destroy = std::find_if(queued.begin(), queued.end(), [&](const CQVSEvent* event) {
        return event->target == victim.GetId() && event->kind == kEventDestroyObject;
    });
    // An ASSERT, because the next line dereferences the iterator and the end of the vector must
    // not be read.
    ASSERT_NE(destroy, queued.end());
    EXPECT_EQ((*destroy)->time, kTime + 5500);

    // A second creature of an appearance without a delay goes after 3 s.
    CQVSCreature& other = Victim(5);
    other.GetStatistics().Appearance_Type = kNoDelay;
    Apply(other, Death(kInvalidObjectId));
    // Without this flag the loop would pass silently if no destroy event had been queued for the
    // creature.
    bool found = false;
    for (const CQVSEvent* event : AIMaster().GetQueuedEvents()) {
        if (event->target == other.GetId() && event->kind == kEventDestroyObject) {
            found = true;
            EXPECT_EQ(event->time, kTime + 3000);
        }
    }
    EXPECT_TRUE(found);

    // The death already set encounterNotified, so this call must leave the count at 1; counting
    // the same creature again would bring it to 0.
    victim.NotifySpawningEncounter();
    EXPECT_EQ(encounter.numberSpawned, 1) << "told once";
}

TEST_F(DamageAndDeathTest, TheRacialTypeMarkerStaysOnCreaturesOnly)
{
    CQVSCreature& creature = Victim();
    EXPECT_NE(Apply(creature, Effect(Handler::kTypeRacialTypeMarker, {2})), 0u);
    // A placeable goes through the same Apply, but the marker is turned down for it, seen in the
    // returned id of 0.
    CQVSPlaceable& crate = Make<CQVSPlaceable>(4.0f);
    EXPECT_EQ(Apply(crate, Effect(Handler::kTypeRacialTypeMarker, {2})), 0u);
}

} // namespace
