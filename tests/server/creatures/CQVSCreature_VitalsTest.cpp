// The creature's armour class on the sheet, its damage intake, the class
// bonus of its alignment and the experience its death earns.
#include <gtest/gtest.h>

#include <vector>

#include "server/app/CQVSPartyState.h"
#include "server/app/CServerAppCore.h"
#include "server/combat/ItemFixture.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSLevelStats.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

// Effect type numbers that CountOfType compares with the type field of the effects on a creature.
constexpr std::uint16_t kTypeTemporaryHitPoints = 15;
constexpr std::uint16_t kTypeGoodBundle = 108;
constexpr std::uint16_t kTypeEvilBundle = 109;

struct Floating {
    ObjectId clientId;
    std::int32_t kind;
    std::int32_t number;
};

// Replaces the client link during these tests: it supplies the difficulty option and records
// floating feedback instead of showing it, so a test can check both the numbers and their absence.
class FloatingLink : public ItemClientLink {
public:
    std::int32_t GetDifficultyOption() const override { return difficulty; }
    void ShowFloatingFeedback(ObjectId clientId, std::int32_t kind, std::int32_t number) override
    {
        shown.push_back({clientId, kind, number});
    }

    // Option 0 selects the first difficultyopt row, whose multiplier of 0.5 halves the damage the
    // player's character takes.
    std::int32_t difficulty = 0;
    std::vector<Floating> shown;
};

// Builds the rule tables and the client link that the damage and experience tests take their
// numbers from. A change to a table cell in AddRules shifts the expected values in several tests
// at once.
class CQVSCreatureVitalsTest : public ItemFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::SetCells(set.tables["difficultyopt"].table, 0, {{"Label", "easy"}, {"MULTIPLIER", "0.5"}});
        // Row 9 gives the player's 50 percent of the table experience and row 10 the 20 percent
        // that a companion adds. A table value of 20 becomes 10 for a lone player and 14 with two
        // companions.
        DataTools::SetCells(set.tables["npc"].table, 9, {{"Label", "player"}, {"PercentXP", "50"}});
        DataTools::SetCells(set.tables["npc"].table, 10, {{"Label", "member"}, {"PercentXP", "20"}});
        // Difficulty setting 5 keeps the player's character standing.
        DataTools::SetCells(set.tables["diffsettings"].table, 5,
                            {{"VeryEasy", "1"}, {"Easy", "1"}, {"Normal", "1"}, {"Hard", "1"}, {"VeryHard", "1"}});
        DataTools::TwoDATable& xp = set.tables["xptable"].table;
        // All 21 rows carry the same values, so the level used for the lookup does not affect the
        // result and the challenge rating alone picks the number.
        for (std::size_t row = 0; row < 21; ++row) {
            DataTools::SetCells(xp, row,
                                {{"Level", std::to_string(row)}, {"C0", "2"}, {"C1", "4"}, {"C2", "20"},
                                 {"C3", "16"}, {"C4", "24.4"}, {"C5", "30"}});
        }
        // The toughness feats the maximum hit point test gives.
        DataTools::AddFeatRows(set, {84, 95, 124});
    }

    void SetUp() override
    {
        ItemFixture::SetUp();
        // Installed after the base SetUp so that it replaces the link set for the item tests.
        SetServerClientLink(&m_floating);
    }

    void TearDown() override
    {
        // Puts the item link back while m_floating still exists; otherwise the server would be
        // left with a link to a member that is destroyed along with the fixture.
        SetServerClientLink(&m_itemLink);
        ItemFixture::TearDown();
    }

    CQVSCreature& Creature(float x)
    {
        CQVSCreature& creature = Make<CQVSCreature>(x);
        creature.creatureSize = 3;
        return creature;
    }

    // Builds one effect with its amount in integer 0. The helper keeps no pointer to it; the
    // caller passes it straight to ApplyGameEffect.
    static CGameEffectData* TemporaryHitPoints(std::int32_t amount)
    {
        auto* effect = new CGameEffectData(1);
        effect->type = kTypeTemporaryHitPoints;
        effect->SetDurationType(2);
        effect->SetInt(0, amount);
        return effect;
    }

    static std::int32_t CountOfType(const CQVSCreature& creature, std::uint16_t type)
    {
        std::int32_t count = 0;
        for (std::int32_t index = 0; index < creature.GetEffectCount(); ++index) {
            count += creature.GetEffect(index)->type == type ? 1 : 0;
        }
        return count;
    }

    FloatingLink m_floating;
};

TEST_F(CQVSCreatureVitalsTest, SheetArmourClass)
{
    CQVSCreature& creature = Creature(1.0f);
    CQVSCreatureStatistics& stats = creature.GetStatistics();
    stats.ACDodgeBonus = 14;
    stats.ArmorBaseAC = 4;
    stats.ACArmorBonus = 2;
    stats.ACDeflectionBonus = 3;
    stats.ACDeflectionPenalty = 1;
    stats.DexMod = 1;
    // The sum is 29: base 10, dodge 14 capped at 10, armour 4 + 2, deflection 3 - 1 and Dexterity
    // 1. The statistics' own version, asked without an attacker, leaves out the penalty and gives
    // 30.
    EXPECT_EQ(creature.ComputeArmorClass(), 10 + 10 + 6 + 2 + 1) << "dodge bonuses of 14 count 10";
    EXPECT_EQ(stats.ComputeArmorClass(nullptr, 0), creature.ComputeArmorClass() + 1)
        << "against no attacker the deflection penalty takes no part";
    creature.stateScriptRow = 1;
    // With the state row set, the Dexterity bonus of 1 gives way to -4, so 29 becomes 24.
    EXPECT_EQ(creature.ComputeArmorClass(), 10 + 10 + 6 + 2 - 4);
}

TEST_F(CQVSCreatureVitalsTest, MaximumHitPoints)
{
    // A player character counts each level's hit die with Constitution,
    // at least 1, and a level without a record as 0.
    CQVSCreature& hero = Creature(1.0f);
    CQVSCreatureStatistics& pc = hero.GetStatistics();
    pc.Classes[0].ClassLevel = 3;
    pc.ConMod = -2;
    // Two records for three levels, so the third level takes the path without a record.
    pc.LevelStats.clear();
    for (const std::uint8_t hitDie : {8, 1}) {
        pc.LevelStats.push_back(std::make_unique<CQVSLevelStats>());
        pc.LevelStats.back()->hitDie = hitDie;
    }
    hero.maxHitPoints = 50;
    // With Constitution -2, a die of 8 gives 6, a die of 1 would give -1 and is raised to 1, and
    // the missing third record would give -2 and is raised to 1 as well: 8 in all, despite the
    // stored 50.
    EXPECT_EQ(hero.GetHitPointsMax(1), 6 + 1 + 1) << "the stored maximum takes no part";
    pc.AddFeat(84);
    // Feat 84 adds one point a level, 3 at level 3.
    EXPECT_EQ(hero.GetHitPointsMax(1), 8 + 3);
    EXPECT_EQ(hero.GetHitPointsMax(0), 8) << "the toughness feats only with the flag";
    pc.AddFeat(124);
    // Feat 124 gives two points a level and takes the place of feat 84: 6 more, not 3 + 6.
    EXPECT_EQ(hero.GetHitPointsMax(1), 8 + 6);

    // Any other creature: the stored maximum with Constitution and the
    // feats of each level, or one a level when Constitution eats it all.
    struct Case {
        // The stored maximum, the Constitution modifier, the feats held, the flag passed to
        // GetHitPointsMax and the expected maximum, for a creature of level 2.
        std::int16_t base;
        std::int8_t conMod;
        std::vector<std::uint16_t> feats;
        std::int32_t flag;
        std::int32_t maximum;
    };
    // At level 2, 20 with Constitution 1 gives 22. Feat 95 adds two a level even without the flag:
    // 26. Feat 84 adds one a level on top: 28. A base of 1 with Constitution -2 falls to -3 and is
    // raised to 2; feat 95 is added after that floor, giving 6 and not 2.
    for (const Case& c : {Case{20, 1, {}, 1, 22}, Case{20, 1, {95}, 0, 26}, Case{20, 1, {95, 84}, 1, 28},
                          Case{20, 1, {124, 84}, 1, 26}, Case{1, -2, {}, 1, 2}, Case{1, -2, {95}, 1, 6}}) {
        CQVSCreature& creature = Creature(2.0f);
        CQVSCreatureStatistics& stats = creature.GetStatistics();
        // Selects the path that starts from the stored maximum instead of the hit dice.
        stats.IsPC = 0;
        stats.Classes[0].ClassLevel = 2;
        stats.ConMod = c.conMod;
        for (const std::uint16_t feat : c.feats) {
            stats.AddFeat(feat);
        }
        creature.maxHitPoints = c.base;
        EXPECT_EQ(creature.GetHitPointsMax(c.flag), c.maximum) << c.base << " " << int{c.conMod};
    }
}

TEST_F(CQVSCreatureVitalsTest, TemporaryHitPointsSoakDamage)
{
    // The temporary hit point effects stay as the test applies them.
    m_server->GetAIMaster()->SetEffectHandler(std::make_unique<KeepEveryEffect>());
    CQVSCreature& creature = Creature(1.0f);
    creature.maxHitPoints = 20;
    creature.hitPoints = 20;
    ASSERT_EQ(creature.ApplyGameEffect(TemporaryHitPoints(5), 0, 0), 1);
    ASSERT_EQ(creature.ApplyGameEffect(TemporaryHitPoints(8), 0, 0), 1);
    // Set by hand to 5 + 8, so that the counter agrees with the two effects before the damage
    // comes in.
    creature.temporaryHitPoints = 13;
    // The 9 points use up the effect of 5 and take 4 from the effect of 8. That leaves one effect
    // and a counter of 4, and nothing reaches the real hit points.
    creature.ApplyDamage(9, 1);
    EXPECT_EQ(creature.temporaryHitPoints, 4);
    EXPECT_EQ(CountOfType(creature, kTypeTemporaryHitPoints), 1) << "the first effect went";
    EXPECT_EQ(creature.hitPoints, 20) << "no damage";
}

TEST_F(CQVSCreatureVitalsTest, PlayersSideTakesDamageByDifficulty)
{
    CQVSCreature& hero = Hero();
    hero.maxHitPoints = 30;
    hero.hitPoints = 30;
    // Half of 9 is 4.5, cut to 4, so 30 becomes 26. The second argument of 0 lets the feedback
    // through, and it shows the scaled 4 rather than the 9 passed in.
    hero.ApplyDamage(9, 0);
    EXPECT_EQ(hero.hitPoints, 26) << "half, truncated";
    ASSERT_EQ(m_floating.shown.size(), 1u);
    EXPECT_EQ(m_floating.shown[0].kind, 0);
    EXPECT_EQ(m_floating.shown[0].number, 4);
    hero.ApplyDamage(9, 1);
    EXPECT_EQ(m_floating.shown.size(), 1u) << "no feedback asked";

    CQVSCreature& other = Creature(2.0f);
    other.maxHitPoints = 30;
    other.hitPoints = 30;
    other.ApplyDamage(9, 0);
    EXPECT_EQ(other.hitPoints, 21) << "no scaling for others";
}

TEST_F(CQVSCreatureVitalsTest, TheDifficultyKeepsThePlayersCharacterAtOneHitPoint)
{
    CQVSCreature& hero = Hero();
    hero.maxHitPoints = 30;
    hero.hitPoints = 6;
    // Even halved to 10, the damage exceeds the 6 hit points left, so the result of 1 comes from
    // the difficulty setting and not from the scaling.
    hero.ApplyDamage(20, 1);
    EXPECT_EQ(hero.hitPoints, 1);
    CQVSCreature& other = Creature(2.0f);
    other.maxHitPoints = 30;
    other.hitPoints = 6;
    other.ApplyDamage(20, 1);
    EXPECT_LT(other.hitPoints, 1) << "only the player's character";
}

TEST_F(CQVSCreatureVitalsTest, AlignmentKeepsOneBundle)
{
    CQVSCreature& creature = Creature(1.0f);
    creature.GetStatistics().GoodEvil = 100;
    creature.UpdateAlignmentBonusEffect();
    // The second call with an unchanged alignment must not stack another bundle, hence a count of
    // 1.
    creature.UpdateAlignmentBonusEffect();
    EXPECT_EQ(CountOfType(creature, kTypeGoodBundle), 1);
    // Moving to the other end of the scale has to remove the old bundle as well as add the new
    // one; both counts are checked for that reason.
    creature.GetStatistics().GoodEvil = 0;
    creature.UpdateAlignmentBonusEffect();
    EXPECT_EQ(CountOfType(creature, kTypeGoodBundle), 0);
    EXPECT_EQ(CountOfType(creature, kTypeEvilBundle), 1);
}

TEST_F(CQVSCreatureVitalsTest, KillExperience)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& foe = Creature(5.0f);
    // The whole part of the rating selects the column, with the level column at 0: 2.9 counts as 2
    // and reads column 3.
    foe.GetStatistics().ChallengeRating = 2.9f;
    foe.GetStatistics().IsPC = 0;
    foe.GetStatistics().FactionID = 1;
    CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
    factions.SetFactionCount(2);
    // Reputation 10 is the highest value that still makes an enemy, so the test pays nothing at 11
    // and pays at 10.
    factions.SetReputation(0, 1, 11);
    hero.GetStatistics().Experience = 0;
    // Column 3 (after the level column) holds 20; half of it counts.
    EXPECT_FLOAT_EQ(foe.GetKillExperienceValue(), 10.0f);
    // The last damager decides who is credited, so it has to be set before the award.
    foe.lastDamager = hero.GetId();
    const std::int32_t before = Core().GetPartyState().GetExperiencePool();
    foe.AwardKillExperience();
    EXPECT_EQ(Core().GetPartyState().GetExperiencePool(), before) << "reputation 11: no enemy";
    EXPECT_TRUE(m_floating.shown.empty());
    factions.SetReputation(0, 1, 10);
    foe.AwardKillExperience();
    EXPECT_EQ(Core().GetPartyState().GetExperiencePool() - before, 10);
    ASSERT_EQ(m_floating.shown.size(), 1u);
    EXPECT_EQ(m_floating.shown[0].kind, 3);
    EXPECT_EQ(m_floating.shown[0].number, 10);

    foe.GetStatistics().ChallengeRating = 4.0f;
    EXPECT_FLOAT_EQ(foe.GetKillExperienceValue(), 12.2f) << "column 5";
    foe.AwardKillExperience();
    // Column 5 holds 24.4, and half of it is 12.2. The party gains 13, which brings the pool to 23
    // above its start.
    EXPECT_EQ(Core().GetPartyState().GetExperiencePool() - before, 10 + 13) << "rounded up";

    // A rating this large does not fit a 32-bit integer, so the column lookup has to cope with it
    // before any table access and still come out as 0.
    foe.GetStatistics().ChallengeRating = 1e30f;
    EXPECT_FLOAT_EQ(foe.GetKillExperienceValue(), 0.0f) << "a rating past the table reads its default";
    hero.SetPlayerCharacter(1);
    // Feedback from the two paid kills is still recorded and would hide whether this award shows
    // anything.
    m_floating.shown.clear();
    hero.AwardKillExperience();
    EXPECT_TRUE(m_floating.shown.empty()) << "a player character earns nothing";
}

// The kill report's killed creature, earner and experience.
struct KillReport {
    ObjectId killed;
    ObjectId earner;
    std::int32_t experience;
    // Lets whole lists of reports be compared in one expectation, so extra or misplaced reports
    // fail too.
    bool operator==(const KillReport&) const = default;
};

// Prepares a foe of faction 1 whose last damager is the hero, with reputation exactly 10 so that
// the kill pays. Its rating of 2.9 is worth 10 points to a lone player. Tests change the rating,
// the party or the damager, award the kill, and then read the pool and the reports sent to the
// client.
class KillReportTest : public CQVSCreatureVitalsTest {
protected:
    void SetUp() override
    {
        CQVSCreatureVitalsTest::SetUp();
        CQVSFactionRegistry& factions = *m_server->GetFactionRegistry();
        factions.SetFactionCount(3);
        factions.SetReputation(0, 1, 10);
        CQVSCreature& hero = Hero();
        hero.GetStatistics().Experience = 0;
        hero.GetStatistics().FactionID = 2;
        factions.GetFactionById(2)->EnrollMember(hero.GetId(), 1);
        m_foe = &Creature(5.0f);
        m_foe->GetStatistics().IsPC = 0;
        m_foe->GetStatistics().FactionID = 1;
        m_foe->GetStatistics().ChallengeRating = 2.9f;
        m_foe->lastDamager = hero.GetId();
        // Drops the messages caused by the setup, so that Reports() sees just what the test itself
        // triggers.
        m_client.received.clear();
    }

    std::vector<KillReport> Reports()
    {
        std::vector<KillReport> reports;
        // Take() removes what it returns, so a second call in the same test lists just the reports
        // sent since the first.
        for (const auto& message : m_client.Take(CQVSMessage::kMajorClientSideMessage)) {
            if (message.minor != 4) {
                continue;
            }
            BodyReader body(message);
            // The ids are read as 64 bits and masked to the low 31 to compare with GetId();
            // 0x80000005, for instance, becomes 5. Both reads come before the experience, in
            // message order, so moving them would misread the rest.
            const auto killed = static_cast<ObjectId>(body->ReadUInt64() & 0x7FFFFFFF);
            const auto earner = static_cast<ObjectId>(body->ReadUInt64() & 0x7FFFFFFF);
            reports.push_back({killed, earner, body->ReadInt32(32)});
        }
        return reports;
    }

    std::int32_t Pool() { return Core().GetPartyState().GetExperiencePool(); }

    CQVSCreature* m_foe = nullptr;
};

TEST_F(KillReportTest, ThePartyGetsTheRoundedUpValueAndTheReportItsWholePart)
{
    m_foe->GetStatistics().ChallengeRating = 4.0f;
    const std::int32_t before = Pool();
    m_foe->AwardKillExperience();
    EXPECT_EQ(Pool() - before, 13) << "12.2 rounded up";
    // The same 12.2 is rounded up to 13 for the pool but cut to 12 in the report, so the two
    // numbers may differ by one.
    EXPECT_EQ(Reports(), (std::vector<KillReport>{{m_foe->GetId(), Hero().GetId(), 12}}));
}

TEST_F(KillReportTest, EachCompanionAddsItsShare)
{
    // The party holds two companions at most: 10 x (0.2 x 2 + 1).
    CQVSPartyState& party = Core().GetPartyState();
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        CQVSCreature& companion = Creature(2.0f + static_cast<float>(slot));
        // A companion is made available in its slot first and then joins the party by that slot
        // and its object id.
        ASSERT_EQ(party.MakeNPCAvailable(slot, &companion), 1);
        ASSERT_EQ(party.AddPartyMember(slot, companion.GetId()), 1);
    }
    // Stops here if the party did not take both, since the expected 14 counts two shares of 20
    // percent.
    ASSERT_EQ(party.GetMemberCount(), 2);
    const std::int32_t before = Pool();
    m_foe->AwardKillExperience();
    EXPECT_EQ(Pool() - before, 14);
}

TEST_F(KillReportTest, AMineCreditsItsPlacer)
{
    CQVSCreature& sapper = Creature(3.0f);
    sapper.GetStatistics().FactionID = 2;
    m_server->GetFactionRegistry()->GetFactionById(2)->EnrollMember(sapper.GetId(), 1);
    CQVSTrigger& mine = Make<CQVSTrigger>(4.0f);
    mine.isTrap = 1;
    // The mine is the last damager, but the report names the creature recorded as its creator.
    mine.creatorId = sapper.GetId();
    m_foe->lastDamager = mine.GetId();
    m_foe->AwardKillExperience();
    EXPECT_EQ(Reports(), (std::vector<KillReport>{{m_foe->GetId(), sapper.GetId(), 10}}));

    // A killer that is no creature: the player's creature earns it.
    CQVSPlaceable& crate = Make<CQVSPlaceable>(4.0f);
    // The crate is neither a creature nor a trap with a creator, so the credit falls back to the
    // hero although the crate is named as damager.
    m_foe->lastDamager = crate.GetId();
    m_foe->AwardKillExperience();
    EXPECT_EQ(Reports(), (std::vector<KillReport>{{m_foe->GetId(), Hero().GetId(), 10}}));
}

} // namespace
