// Strikes of a round: bursts and their real attacks, the attack roll's
// naturals and criticals, deflected shots turned back on the shooter, coups
// de grace, the damage of a strike, damage shields and on-hit properties.
#include <gtest/gtest.h>

#include "platform/WinRuntime.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/commands/CQVMessageData.h"
#include "server/rules/CQVSEffectListHandler.h"
#include "server/rules/CombatFiguresFixture.h"

namespace {

// These are numbers of effect types, except kPropertyOnHit, which numbers an item property.
constexpr std::uint16_t kTypeImmunity = 22;
constexpr std::uint16_t kTypeDamage = 38;
constexpr std::uint16_t kTypeDeath = 19;
constexpr std::uint16_t kTypeDamageShield = 61;
constexpr std::uint16_t kPropertyOnHit = 32;
constexpr std::uint16_t kTypeAssuredHit = 101;
constexpr std::uint16_t kTypeSpecialAttack = 104;

// Adds the table rows that strikes read to the base fixture, along with helpers to look at their
// results. Rolls, damage and queued strikes are all left in the round's current attack record,
// which is where most tests look.
class StrikesTest : public CombatFiguresFixture {
protected:
    void SetUp() override
    {
        CombatFiguresFixture::SetUp();
        DataTools::TwoDATable& discharge = Table("weapondischarge");
        DataTools::SetCells(discharge, 1,
                            {{"Shots", "1"}, {"Hits", "1"}, {"SwitchMask", "0"}, {"Tinnik", "0"}, {"Shot0", "300"}});
        // Three shots at 100, 250 and 400 ms with a single real attack among them. The mask has
        // two characters for three shots on purpose, so the last shot reads past its end.
        DataTools::SetCells(discharge, 2,
                            {{"Shots", "3"}, {"Hits", "1"}, {"SwitchMask", "01"}, {"Tinnik", "0"}, {"Shot0", "100"},
                             {"Shot1", "250"}, {"Shot2", "400"}});
        // The 400 here is the time offset that the coup de grace test expects of its strike.
        DataTools::SetCells(Table("combatanimations"), 1, {{"Label", "slash"}, {"Strike0", "400"}});
        // One die with one side always rolls 1, which makes the rolled damage of a shield
        // predictable.
        DataTools::SetCells(Table("iprp_damagecost"), 7, {{"Label", "1d1"}, {"NumDice", "1"}, {"Die", "1"}});
        // Row 10 names no parameter table and row 7 names table 1, so only a property of subtype 7
        // looks up a chance through its parameter.
        DataTools::SetCells(Table("iprp_onhit"), 10, {{"Name", "1"}, {"Param1ResRef", ""}});
        DataTools::SetCells(Table("iprp_onhit"), 7, {{"Name", "1"}, {"Param1ResRef", "1"}});
        // A chance of 0 means that a property pointing at this row does not fire.
        DataTools::SetCells(Table("iprp_onhitdur"), 3,
                            {{"Label", "never"}, {"EffectChance", "0"}, {"DurationRounds", "0"}});
        // A threat range of 20 covers the whole die, so any hit with the rapier threatens a
        // critical.
        DataTools::SetCells(Table("baseitems"), kRapier, {{"CritThreat", "20"}});
        // The rows have to be in place before this call, since the rules are loaded from the
        // tables.
        LoadRules();
        // A fixed seed gives the same rolls on each run, so the tests that count outcomes are
        // repeatable.
        Zel::srand(7);
    }

    // Asks the round each time, because the round decides which record is the current one.
    CQVSAttackRecord& Record(CQVSCreature& creature) { return creature.GetCombatRound().GetCurrentAttackRecord(); }

    // The server's own effect handlers in place of the fixture's keep-all.
    void UseEffectHandlers() { Server().GetAIMaster()->SetEffectHandler(std::make_unique<CQVSEffectListHandler>()); }

    // A shooter with a rifle facing the target 12 m away along x, in a
    // round against it.
    CQVSCreature& Shooter(CQVSCreature& target)
    {
        // Leaves a round running on return, so callers can attack at once. The 12 m between the
        // two give the flight time that the deflection test works out.
        CQVSCreature& shooter = Fighter();
        Equip(shooter, kRifle, kOnHand);
        shooter.SetPosition(Vector{0.0f, 0.0f, 0.0f}, 0, 1);
        shooter.SetOrientation(Vector{1.0f, 0.0f, 0.0f});
        target.SetPosition(Vector{12.0f, 0.0f, 0.0f}, 0, 1);
        target.SetOrientation(Vector{-1.0f, 0.0f, 0.0f});
        shooter.GetCombatRound().InitializeNewRound(target.GetId(), 0, 0, 0, 0);
        return shooter;
    }

    // The events still belong to the AI master. The pointers are good only until its queue is
    // cleared, so tests clear first and collect afterwards.
    std::vector<const CQVSEvent*> Events(std::uint32_t kind) const
    {
        std::vector<const CQVSEvent*> found;
        for (const CQVSEvent* event : Server().GetAIMaster()->GetQueuedEvents()) {
            if (event->kind == kind) {
                found.push_back(event);
            }
        }
        return found;
    }

    static std::int32_t CountOfType(const CQVSObject& object, std::uint16_t type)
    {
        std::int32_t count = 0;
        for (std::int32_t index = 0; index < object.GetEffectCount(); ++index) {
            count += object.GetEffect(index)->type == type ? 1 : 0;
        }
        return count;
    }
};

TEST_F(StrikesTest, ABurstMakesItsRealAttacksAndOneShotPerDischarge)
{
    CQVSCreature& target = Fighter();
    target.hitPoints = 50;
    CQVSCreature& shooter = Shooter(target);
    shooter.ResolveRangedAttack(target.GetId(), 1500, 1, 2, kAttackMiss, 0);
    const auto& shots = Record(shooter).strikeQueue;
    // The queue holds one entry per shot, not one per attack; isAttack marks the entry that counts
    // as a real attack.
    ASSERT_EQ(shots.size(), 3u);
    std::int32_t attacks = 0;
    for (const CQVSStrikeEntry& shot : shots) {
        attacks += shot.isAttack;
        EXPECT_EQ(shot.ranged, 1);
    }
    EXPECT_EQ(attacks, 1) << "one real attack among three shots";
    EXPECT_EQ(shots[0].timeOffset, 100);
    EXPECT_EQ(shots[2].timeOffset, 400);
    // The mask "01" is read by shot number: shot 0 gets 0, shot 1 gets 1, and shot 2 finds no
    // character.
    EXPECT_EQ(shots[1].switchMask, 1);
    EXPECT_EQ(shots[2].switchMask, 0) << "a mask character past the cell's end reads 0";
    // Reading far past the mask and asking for a row that was not filled in both give 0 instead of
    // failing.
    EXPECT_EQ(shooter.GetSwitchMaskBit(2, 40), 0);
    EXPECT_EQ(shooter.GetShotCount(99), 0);
}

TEST_F(StrikesTest, ANaturalOneMissesAndATwentyHits)
{
    CQVSCreature& attacker = Fighter();
    Equip(attacker, kLongsword, kOnHand);
    CQVSCreature& target = Fighter();
    target.hitPoints = 1000;
    CQVSCombatRound& round = attacker.GetCombatRound();
    round.InitializeNewRound(target.GetId(), 0, 0, 0, 0);
    // The roll writes its result into this record each time, so one reference serves all 800 rolls
    // of the loop.
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    // The two flags prove that the special rolls came up at all; without them the comparisons
    // below could hold without ever meeting a 1 or a 20.
    bool sawOne = false;
    bool sawTwenty = false;
    for (int attack = 0; attack < 400; ++attack) {
        // Out of reach: only a 20 hits.
        target.GetStatistics().NaturalAC = 120;
        attacker.ResolveAttackRoll(&target, 0, 0);
        const bool twenty = record.strikeDetails.d20Roll == 20;
        sawTwenty |= twenty;
        // Compared in both directions: a 20 must hit, and anything else must miss.
        EXPECT_EQ(record.attackResult == kAttackMiss, !twenty);
        // Always within reach: only a 1 misses.
        target.GetStatistics().NaturalAC = 0;
        // The penalty pushes the armour class far down, so even a roll of 2 hits.
        target.GetStatistics().ACNaturalPenalty = 120;
        attacker.ResolveAttackRoll(&target, 0, 0);
        const bool one = record.strikeDetails.d20Roll == 1;
        sawOne |= one;
        EXPECT_EQ(record.attackResult == kAttackMiss, one);
        EXPECT_EQ(record.strikeDetails.natural1, one ? 1 : 0);
        // Taken back so that the next pass starts out of reach again; left in place, it would
        // cancel the 120 of natural armour.
        target.GetStatistics().ACNaturalPenalty = 0;
    }
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawTwenty);
}

TEST_F(StrikesTest, AnAssuredHitEffectHitsWhateverTheRollUntilItGoes)
{
    CQVSCreature& attacker = Fighter();
    Equip(attacker, kLongsword, kOnHand);
    CQVSCreature& target = Fighter();
    target.hitPoints = 1000;
    target.GetStatistics().NaturalAC = 120;
    CQVSCombatRound& round = attacker.GetCombatRound();
    round.InitializeNewRound(target.GetId(), 0, 0, 0, 0);
    CQVSAttackRecord& record = round.GetCurrentAttackRecord();
    UseEffectHandlers();
    // The server's handlers are put in before this, because the effect must act on the attacker
    // and not merely be kept in its list.
    Apply(attacker, {Effect(kTypeAssuredHit, {})});
    for (int attack = 0; attack < 40; ++attack) {
        attacker.ResolveAttackRoll(&target, 0, 0);
        EXPECT_EQ(record.attackResult, kAttackHit) << "roll " << int{record.strikeDetails.d20Roll};
    }
    // The assured hit is the only effect this test applied to the attacker, so it is the one at
    // index 0.
    attacker.RemoveGameEffectById(attacker.GetEffect(0)->id);
    std::int32_t hits = 0;
    for (int attack = 0; attack < 40; ++attack) {
        attacker.ResolveAttackRoll(&target, 0, 0);
        hits += record.attackResult == kAttackMiss ? 0 : 1;
    }
    // The armour class of 120 counts again, so only a 20 still hits, and 40 of those in a row are
    // not expected.
    EXPECT_LT(hits, 40) << "out of reach again but for a 20";
}

TEST_F(StrikesTest, ACriticalOnAnImmuneTargetIsAPlainHitWithFeedback)
{
    CQVSCreature& attacker = Fighter();
    Equip(attacker, kRapier, kOnHand);
    CQVSCreature& target = Fighter();
    target.hitPoints = 1000;
    // Brings the target within reach of any roll but a 1, so that nearly all rolls can become
    // criticals.
    target.GetStatistics().ACNaturalPenalty = 120;
    attacker.GetCombatRound().InitializeNewRound(target.GetId(), 0, 0, 0, 0);
    CQVSAttackRecord& record = Record(attacker);
    std::int32_t criticals = 0;
    for (int attack = 0; attack < 50; ++attack) {
        attacker.ResolveAttackRoll(&target, 0, 0);
        criticals += record.attackResult == kAttackCritical ? 1 : 0;
    }
    EXPECT_GT(criticals, 0) << "every hit threatens and confirms";
    Apply(target, {Effect(kTypeImmunity, {31, (*m_rules)->GetRacialTypeCount(), 0})});
    // Drops what the first loop left behind, so the front message must stem from a roll against
    // the immune target.
    record.pendingMessages.clear();
    for (int attack = 0; attack < 50; ++attack) {
        attacker.ResolveAttackRoll(&target, 0, 0);
        // Hits and misses are both allowed here; only the critical is ruled out.
        EXPECT_NE(record.attackResult, kAttackCritical);
    }
    ASSERT_FALSE(record.pendingMessages.empty());
    EXPECT_EQ(record.pendingMessages.front()->GetInt(0), 126);
    EXPECT_EQ(record.pendingMessages.front()->GetObjectId(0), target.GetId());
}

TEST_F(StrikesTest, AShotDeflectedWideHurtsTheShooterAfterTwiceTheFlight)
{
    CQVSCreature& target = Fighter();
    target.hitPoints = 1000;
    // Feat 24 and a rapier in hand are what both deflection tests give the defender before a shot
    // is turned away.
    target.GetStatistics().FeatList.push_back(24);
    Equip(target, kRapier, kOnHand);
    // The special attack effect forces the deflection and its result.
    UseEffectHandlers();
    // Applied after the handlers are swapped, since the effect has to take hold on the target to
    // decide the outcome without a roll.
    Apply(target, {Effect(kTypeSpecialAttack, {1})});
    CQVSCreature& shooter = Shooter(target);
    shooter.hitPoints = 1000;
    shooter.ResolveRangedAttack(target.GetId(), 1500, 0, 0, 0, 0);
    ASSERT_EQ(Record(shooter).strikeQueue.size(), 1u);
    const CQVSStrikeEntry shot = Record(shooter).strikeQueue.front();
    EXPECT_EQ(shot.attackResult, kAttackDeflectedWide);
    EXPECT_EQ(shot.hitOrDeflected, 1);
    // 12 / 42 is 0.2857 s, and the fraction of a millisecond is cut off: 285, not 286.
    EXPECT_EQ(shot.reactionDelay, 285) << "12 m at 42 m/s";

    // Emptied just before the strike is played, so that the events found below come from playing
    // it.
    Server().GetAIMaster()->ClearEventQueue();
    shooter.PlayNextStrike();
    const CQVSEvent* back = nullptr;
    for (const CQVSEvent* event : Events(kEventApplyEffect)) {
        if (event->target == shooter.GetId()) {
            back = event;
        }
    }
    ASSERT_NE(back, nullptr) << "the bolt turned back";
    // The roles are swapped: the event is addressed to the shooter and names the defender as its
    // caller.
    EXPECT_EQ(back->caller, target.GetId());
    // The bolt flies out and back, 285 ms each way, so the damage falls due 570 ms after the
    // present time.
    EXPECT_EQ(back->time, kTime + 2 * 285);
    const auto* damage = static_cast<const CGameEffectData*>(back->GetData());
    EXPECT_EQ(damage->type, kTypeDamage);
    EXPECT_GE(damage->GetInt(14), 1);

    // A shooter resisting every kind of damage takes nothing back.
    Apply(shooter, {Effect(2, {0xFFFF, 1000, 0})});
    // The damage event from the first shot would otherwise still be in the queue and could be
    // taken for the second one's.
    Server().GetAIMaster()->ClearEventQueue();
    shooter.GetCombatRound().InitializeNewRound(target.GetId(), 0, 0, 0, 0);
    shooter.ResolveRangedAttack(target.GetId(), 1500, 0, 0, 0, 0);
    shooter.PlayNextStrike();
    back = nullptr;
    for (const CQVSEvent* event : Events(kEventApplyEffect)) {
        if (event->target == shooter.GetId()) {
            back = event;
        }
    }
    ASSERT_NE(back, nullptr);
    // The event is sent all the same; resistance lowers the amount in integer 14 to 0 and does not
    // hold the event back.
    EXPECT_EQ(static_cast<const CGameEffectData*>(back->GetData())->GetInt(14), 0) << "through its resistances";
}

TEST_F(StrikesTest, TheDeflectionRollCountsTheDefendersDeflectionBytesAndTheModifiersIntegerZero)
{
    CQVSCreature& target = Fighter();
    target.GetStatistics().FeatList.push_back(24);
    Equip(target, kRapier, kOnHand);
    CQVSCreature& shooter = Shooter(target);
    // The shot's 20 + 40 stands well above anything a d20 with the feat's
    // 6 reaches alone.
    struct Case {
        std::int8_t bonus, penalty;
        std::int32_t modifier;
        std::int32_t deflected;
        const char* what;
    };
    // The attack stands at 60. A die of 20 and the feat's 6 reach only 26, while a die of 1 with 6
    // and 60 already makes 67, so the outcome does not hang on the die.
    const Case cases[] = {{0, 0, 0, 0, "nothing to add"},
                          {60, 0, 0, 1, "the deflection bonus byte"},
                          {60, 60, 0, 0, "the penalty takes the bonus back"},
                          {0, 0, 60, 1, "a deflection modifier's integer 0"}};
    for (const Case& c : cases) {
        target.GetStatistics().ACDeflectionBonus = c.bonus;
        target.GetStatistics().ACDeflectionPenalty = c.penalty;
        // Clears the modifier of an earlier case by removing the front effect until none of type
        // 92 is left. Otherwise it would add to the case that follows.
        while (CountOfType(target, 92) != 0) {
            target.RemoveGameEffectById(target.GetEffect(0)->id);
        }
        if (c.modifier != 0) {
            Apply(target, {Effect(92, {c.modifier, 0})});
        }
        CQVSAttackRecord& record = Record(shooter);
        // The record is reset and filled by hand because TryDeflect takes the attack's roll and
        // bonus from it; no attack roll is made here.
        record.Reset();
        record.rangedAttack = 1;
        record.strikeDetails.d20Roll = 20;
        record.strikeDetails.attackBonus = 40;
        EXPECT_EQ(shooter.TryDeflect(&target, 1), c.deflected) << c.what;
        // The attacker's total, 20 + 40, is noted whether or not the deflection succeeds.
        EXPECT_EQ(record.strikeDetails.deflectAttackerTotal, 60) << c.what;
        if (c.deflected != 0) {
            EXPECT_EQ(record.attackResult, kAttackDeflectedWide) << c.what;
            // The bonus less the penalty goes into an unsigned byte field, hence the cast. The
            // modifier effect is reported in a field of its own and is not mixed into this one.
            EXPECT_EQ(record.strikeDetails.defenderAbilityBonus, static_cast<std::uint8_t>(c.bonus - c.penalty))
                << c.what;
            EXPECT_EQ(record.strikeDetails.deflectEffectBonus, c.modifier) << c.what;
        }
    }
}

TEST_F(StrikesTest, AHelplessCreatureOfLevelFourTakesACoupDeGrace)
{
    // The two levels lie on either side of the limit: 4 is still finished off, 5 gets an ordinary
    // attack.
    for (const std::uint8_t level : {4, 5}) {
        CQVSCreature& attacker = Fighter();
        Equip(attacker, kLongsword, kOnHand);
        CQVSCreature& target = Fighter();
        target.hitPoints = 1000;
        // This is the only state the test sets to make the target helpless.
        target.stateScriptRow = 1;
        // With a single class, the level of entry 0 is the creature's whole level.
        target.GetStatistics().ClassCount = 1;
        target.GetStatistics().Classes[0].ClassLevel = level;
        attacker.GetCombatRound().InitializeNewRound(target.GetId(), 0, 0, 0, 0);
        attacker.ResolveMeleeAttack(target.GetId(), 1, 1500, 0, 0, 0, 0);
        const auto& strikes = Record(attacker).strikeQueue;
        ASSERT_EQ(strikes.size(), 1u);
        EXPECT_EQ(Record(attacker).coupDeGrace, level == 4 ? 1 : 0) << int(level);
        if (level == 4) {
            EXPECT_EQ(strikes.front().attackResult, kAttackAutomaticHit);
            EXPECT_EQ(strikes.front().timeOffset, 400);
            ASSERT_FALSE(Record(attacker).effectsOnTarget.empty());
            // The death effect is not applied yet but waits in the record, as the last of the
            // effects meant for the target.
            EXPECT_EQ(Record(attacker).effectsOnTarget.back()->type, kTypeDeath);
        }
    }
}

TEST_F(StrikesTest, PlotTargetsTakeNoRolledDamageAndScriptsSetTheirOwn)
{
    CQVSCreature& target = Fighter();
    target.hitPoints = 100;
    target.plot = 1;
    CQVSCreature& shooter = Shooter(target);
    CQVSAttackRecord& record = Record(shooter);
    for (int shot = 0; shot < 3; ++shot) {
        // Set by hand before each shot because no attack roll is made; the damage step and the
        // killing blow check then see a hit.
        record.attackResult = kAttackHit;
        shooter.RollStrikeDamage(&target, 0, 0);
        shooter.CheckRangedKillingBlow(&target);
    }
    EXPECT_EQ(record.GetTotalDamage(), 0);
    // Three shots at the plot target leave only one message, so the record also serves to keep the
    // feedback from repeating.
    ASSERT_EQ(record.pendingMessages.size(), 1u) << "feedback 117 once a round";
    EXPECT_EQ(record.pendingMessages.front()->GetInt(0), 117);

    // Clears damage and messages, so that the next totals speak for the next call alone.
    record.Reset();
    target.plot = 0;
    // The 1 asks for the script's own damage and the 7 is its amount. It is stored in entry 14 and
    // still counts when asked for by the weapon's damage flags.
    shooter.RollStrikeDamage(&target, 1, 7);
    EXPECT_EQ(record.damage[14], 7);
    EXPECT_EQ(record.GetDamageOfFlags(shooter.GetCurrentWeaponDamageFlags()), 7);
    record.Reset();
    // A scripted amount of 0 is taken as it is and does not fall back to rolled damage.
    shooter.RollStrikeDamage(&target, 1, 0);
    EXPECT_EQ(record.damage[14], 0);
    EXPECT_EQ(record.GetTotalDamage(), 0);
}

TEST_F(StrikesTest, DamageShieldsStrikeBackWithFixedOrRolledDice)
{
    struct Case {
        std::int32_t row, flag, entry, expected;
    };
    // The effect's base of 2 is added to what the row gives: row 3 makes 5, and row 7, the
    // one-sided die, makes 2 + 1 = 3. Flag 16 is bit 4 and its damage lands in integer 4, while
    // flag 0 lands in integer 3.
    const Case cases[] = {
        {3, 16, 4, 5},
        {7, 16, 4, 3},
        {3, 0, 3, 5},
    };
    for (const Case& c : cases) {
        CQVSCreature& attacker = Fighter();
        attacker.hitPoints = 100;
        CQVSCreature& shielded = Fighter();
        Apply(shielded, {Effect(kTypeDamageShield, {2, c.row, c.flag})});
        // The fixture's keep-all handler stays in place here, so the damage remains in the
        // attacker's effect list where the loop below can find it.
        shielded.ApplyDamageShields(&attacker);
        const CGameEffectData* damage = nullptr;
        for (std::int32_t index = 0; index < attacker.GetEffectCount(); ++index) {
            if (attacker.GetEffect(index)->type == kTypeDamage) {
                damage = attacker.GetEffect(index);
            }
        }
        ASSERT_NE(damage, nullptr) << c.row;
        EXPECT_EQ(damage->GetInt(c.entry), c.expected) << c.row << " " << c.flag;
        // Integer 14 is -1 and carries no amount here, unlike the damage of a deflected shot; the
        // amount sits in the entry named by the case.
        EXPECT_EQ(damage->GetInt(14), -1);
        EXPECT_EQ(damage->GetInt(16), 1000);
        // One effect of type 30 arrives on the attacker together with the damage.
        EXPECT_EQ(CountOfType(attacker, 30), 1);
    }
}

TEST_F(StrikesTest, AnOnHitDeathPropertyKillsOnEveryHit)
{
    CQVSCreature& attacker = Fighter();
    CQVSItem& blade = Equip(attacker, kLongsword, kOnHand);
    AddProperty(blade, kPropertyOnHit, 0);
    // AddProperty appends, so back() is the property just added. Subtype 10 is the on-hit row
    // without a parameter table.
    blade.staticProperties.back().subtype = 10;
    CQVSItem& idle = Equip(attacker, kDagger, kOffHand);
    AddProperty(idle, kPropertyOnHit, 0);
    idle.staticProperties.back().subtype = 10;
    idle.staticProperties.back().upgradeSlot = 2;
    CQVSCreature& target = Fighter();
    attacker.GetCombatRound().InitializeNewRound(target.GetId(), 0, 0, 0, 0);
    CQVSAttackRecord& record = Record(attacker);
    // Selects the weapon whose properties are applied: 1 reads the blade in the on hand, 2 the
    // dagger in the off hand.
    record.weaponAttackType = 1;
    for (int hit = 0; hit < 3; ++hit) {
        // The call adds to this list and does not clear it, so a size of 1 on each hit needs an
        // empty start.
        record.effectsOnTarget.clear();
        attacker.ApplyOnHitProperties(target);
        ASSERT_EQ(record.effectsOnTarget.size(), 1u);
        EXPECT_EQ(record.effectsOnTarget.front()->type, kTypeDeath);
    }
    // A property that reads no chance takes its subtype's, not the one the
    // property before it read.
    blade.staticProperties.clear();
    // The first property looks up row 3 of iprp_onhitdur, whose chance is 0, and the second reads
    // no chance. If the 0 were carried over, the death effect would be missing and the list would
    // stay empty.
    AddProperty(blade, kPropertyOnHit, 0);
    blade.staticProperties.back().subtype = 7;
    blade.staticProperties.back().parameterValue = 3;
    AddProperty(blade, kPropertyOnHit, 0);
    blade.staticProperties.back().subtype = 10;
    record.effectsOnTarget.clear();
    attacker.ApplyOnHitProperties(target);
    ASSERT_EQ(record.effectsOnTarget.size(), 1u) << "the first never fires, the second always";
    EXPECT_EQ(record.effectsOnTarget.front()->type, kTypeDeath);

    // The off hand's property sits in an upgrade slot not installed.
    record.effectsOnTarget.clear();
    // Only the hand changes for this last step; the dagger's property has the same subtype as the
    // blade's and differs by its upgrade slot 2.
    record.weaponAttackType = 2;
    attacker.ApplyOnHitProperties(target);
    EXPECT_TRUE(record.effectsOnTarget.empty());
}

} // namespace
