// The statistics' fields of a creature file: what a template gives, the
// hit points of creatures no player builds, refused races and classes, and
// a creature written and read back with its skills, powers, level records
// and faction.
#include "server/rules/CQVSCreatureStatistics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "datatools/RuleTableSet.h"
#include "server/creatures/CreatureEffectsFixture.h"
#include "server/rules/CQVSLevelStats.h"

namespace {

// Checks how a creature's statistics are read from and written to a file structure held in memory.
// Two ways lead in: the Load helper lets a test write just the fields it cares about, and the
// round-trip tests save one creature and load the result into a fresh one. Load returns a code
// that names the reason for a refusal, so the tests compare codes as well as fields. SetUp extends
// the skill, appearance and feat tables before the rules are loaded, and the skill and perception
// tests depend on those rows.
class CQVSCreatureStatisticsFileTest : public CreatureEffectsFixture {
protected:
    void SetUp() override
    {
        CreatureEffectsFixture::SetUp();
        // Ten skills, two past the eight the oldest files keep; appearance 3
        // sees to range 14, appearance 4 has no distance at all.
        for (std::size_t skill = 8; skill < 10; ++skill) {
            // Skills 8 and 9 exist only through these rows; without them the rank list would be
            // too short for the test that writes rank 9.
            DataTools::SetCells(Table("skills"), skill, {{"Label", "extra" + std::to_string(skill)}});
        }
        for (std::size_t row = 0; row < 3; ++row) {
            DataTools::SetCells(Table("appearance"), row, {{"PERCEPTIONDIST", "11"}});
        }
        DataTools::SetCells(Table("appearance"), 3, {{"LABEL", "Lookout"}, {"PERCEPTIONDIST", "14"}});
        // The row exists but has no PERCEPTIONDIST, so the appearance is valid and just the
        // look-up of its distance fails.
        DataTools::SetCells(Table("appearance"), 4, {{"LABEL", "Blind"}});
        DataTools::AddFeatRows(m_tables, {7, 9});
        // Comes last so that the rules take in the rows added above.
        LoadRules();
    }

    // A creature struct with the fields the writer puts in, loaded into
    // the creature's statistics.
    static std::int32_t Load(CQVSCreature& creature, const std::function<void(CResGFF&, CResGFFStruct&)>& write)
    {
        CResGFF file;
        CResGFFStruct root;
        // EXPECT instead of ASSERT, because a fatal assertion needs a function that returns void
        // and this one returns the load code.
        EXPECT_TRUE(file.CreateEmpty(root, "UTC "));
        write(file, root);
        // Loads onto the creature as it stands, so a field the writer left out can show what the
        // creature held before.
        return creature.GetStatistics().Load(file, root);
    }

    static void WriteClasses(CResGFF& file, CResGFFStruct& root,
                             std::initializer_list<std::pair<std::int32_t, std::int16_t>> classes)
    {
        CResGFFList list;
        // The list is written before any element, so an empty argument still leaves an empty
        // ClassList in the file. That is a different case from a file without the list.
        ASSERT_TRUE(file.WriteList(list, root, "ClassList"));
        for (const auto& [classId, level] : classes) {
            CResGFFStruct element;
            // A failed assertion ends just this helper, not the test that called it.
            ASSERT_TRUE(file.AppendListItem(element, list, 2));
            file.WriteInt32(element, classId, "Class");
            // Written with 16 bits, which allows a test to store a level too large for the 8-bit
            // field of a class slot.
            file.WriteInt16(element, level, "ClassLevel");
        }
    }
};

TEST_F(CQVSCreatureStatisticsFileTest, ATemplateGivesNamesAbilitiesAndClasses)
{
    CQVSCreature& creature = MakeCreature();
    ASSERT_EQ(Load(creature,
                   [](CResGFF& file, CResGFFStruct& root) {
                       CExoLocText first;
                       first.SetString(0, CExoText("Ysolde"), 0);
                       file.WriteLocText(root, first, "FirstName");
                       file.WriteUInt8(root, 0, "IsPC");
                       file.WriteUInt8(root, 7, "Gender");
                       file.WriteUInt8(root, 0, "Race");
                       file.WriteUInt8(root, 15, "Str");
                       file.WriteUInt8(root, 8, "Cha");
                       file.WriteUInt8(root, 150, "GoodEvil");
                       file.WriteUInt16(root, 12, "FactionID");
                       // Class 255 marks a slot as unused, so one class remains. Class 4 in the
                       // third place has no influence, not even on the total level of 3.
                       WriteClasses(file, root, {{2, 3}, {255, 1}, {4, 9}});
                   }),
              CQVSCreatureStatistics::kLoadOk);
    const CQVSCreatureStatistics& stats = creature.GetStatistics();
    CExoText first;
    // Reads the string with the same language and gender values, 0 and 0, that the writer stored
    // it under.
    stats.FirstName.GetStringNoCache(0, first, 0);
    EXPECT_STREQ(first.GetChars(), "Ysolde");
    EXPECT_EQ(creature.GetFirstNameText(), CExoText("Ysolde"));
    EXPECT_EQ(stats.IsPC, 0);
    EXPECT_EQ(stats.Gender, 4) << "genders above 4 read as 4";
    EXPECT_EQ(stats.Race, 0);
    // The modifiers are worked out during the load, rounding down: 15 gives +2 and 8 gives -1.
    EXPECT_EQ(stats.StrMod, 2);
    EXPECT_EQ(stats.ChaMod, -1);
    // 150 in the file is cut to 100, the top of the range, and does not refuse the file.
    EXPECT_EQ(stats.GoodEvil, 100);
    EXPECT_EQ(stats.FactionID, 12);
    EXPECT_EQ(stats.ClassCount, 1) << "a second slot of class 255 leaves one; a third element is never read";
    EXPECT_EQ(stats.GetClassId(0), 2);
    EXPECT_EQ(stats.GetTotalLevel(0), 3);

    CQVSCreature& unnamed = MakeCreature();
    // An empty structure is a valid file: the class the creature already holds is enough for it.
    ASSERT_EQ(Load(unnamed, [](CResGFF&, CResGFFStruct&) {}), CQVSCreatureStatistics::kLoadOk);
    EXPECT_EQ(unnamed.GetStatistics().FactionID, -1) << "an absent faction keeps the creature's";
    EXPECT_EQ(unnamed.GetStatistics().GetClassId(0), 0) << "without a class list the slots stay";
}

TEST_F(CQVSCreatureStatisticsFileTest, BadRacesAndClassesRefuseTheFile)
{
    using Writer = std::function<void(CResGFF&, CResGFFStruct&)>;
    // Each case is loaded into a fresh creature, so what one refused load leaves behind can't
    // affect the next.
    const struct Case {
        const char* what;
        Writer write;
        std::int32_t code;
    } cases[] = {
        {"a race past the table", [](CResGFF& f, CResGFFStruct& r) { f.WriteUInt8(r, 2, "Race"); },
         CQVSCreatureStatistics::kLoadBadRace},
        {"an empty class list", [](CResGFF& f, CResGFFStruct& r) { WriteClasses(f, r, {}); },
         CQVSCreatureStatistics::kLoadEmptyClassList},
        {"a class past the table", [](CResGFF& f, CResGFFStruct& r) { WriteClasses(f, r, {{6, 1}}); },
         CQVSCreatureStatistics::kLoadBadClass},
        {"one class in both slots", [](CResGFF& f, CResGFFStruct& r) { WriteClasses(f, r, {{1, 1}, {1, 2}}); },
         CQVSCreatureStatistics::kLoadBadClass},
        {"a level past 8 bits", [](CResGFF& f, CResGFFStruct& r) { WriteClasses(f, r, {{1, 300}}); },
         CQVSCreatureStatistics::kLoadBadClass},
        {"a perception range of player characters",
         [](CResGFF& f, CResGFFStruct& r) {
             // The refusal applies to creatures no player builds. For a player character row 12 is
             // the proper range, as the perception test below shows.
             f.WriteUInt8(r, 0, "IsPC");
             f.WriteUInt8(r, 12, "PerceptionRange");
         },
         CQVSCreatureStatistics::kLoadBadPerception},
        {"a perception range past the table",
         [](CResGFF& f, CResGFFStruct& r) {
             f.WriteUInt8(r, 0, "IsPC");
             f.WriteUInt8(r, 40, "PerceptionRange");
         },
         CQVSCreatureStatistics::kLoadBadPerception},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Load(MakeCreature(), c.write), c.code) << c.what;
    }
    CQVSCreature& levelless = MakeCreature();
    // With no class list in the file the slots stay as they are, and a slot at level 0 then leaves
    // the creature without any class level.
    levelless.GetStatistics().Classes[0].ClassLevel = 0;
    EXPECT_EQ(Load(levelless, [](CResGFF&, CResGFFStruct&) {}), CQVSCreatureStatistics::kLoadNoClass);
}

TEST_F(CQVSCreatureStatisticsFileTest, CreaturesNoPlayerBuildsGainTheirConstitutionPerLevel)
{
    struct Case {
        std::uint8_t con;
        std::int16_t base;
        std::int16_t current;
        std::int32_t expected;
    };
    // Level 4: +2 gives eight more; -3 with 6 base gives one a level, less
    // the damage taken.
    for (const Case& c : {Case{14, 20, 20, 28}, Case{14, 20, 15, 23}, Case{4, 6, 6, 4}, Case{4, 6, 5, 3}}) {
        CQVSCreature& creature = MakeCreature();
        ASSERT_EQ(Load(creature,
                       [&c](CResGFF& file, CResGFFStruct& root) {
                           file.WriteUInt8(root, 0, "IsPC");
                           file.WriteUInt8(root, c.con, "Con");
                           WriteClasses(file, root, {{0, 4}});
                           file.WriteInt16(root, c.base, "HitPoints");
                           file.WriteInt16(root, c.current, "CurrentHitPoints");
                       }),
                  CQVSCreatureStatistics::kLoadOk);
        // The casts make the 8-bit value print as a number instead of a character.
        EXPECT_EQ(creature.GetHitPointsLeft(1), c.expected) << "Con " << int(c.con) << ", " << c.current << "/" << c.base;
        // The stored maximum stays without the Constitution part; that is added when the hit
        // points are asked for, so it must not be added to this field as well.
        EXPECT_EQ(creature.maxHitPoints, c.base);
    }
}

TEST_F(CQVSCreatureStatisticsFileTest, AWrittenCreatureReadsBackWithItsDamageAndFigures)
{
    CQVSCreature& original = MakeCreature();
    CQVSCreatureStatistics& stats = original.GetStatistics();
    stats.LastName.SetString(0, CExoText("Fennick"), 0);
    stats.Str = 16;
    stats.Dex = 13;
    stats.Con = 12;
    stats.Int = stats.Wis = stats.Cha = 10;
    // Of the modifiers just Constitution's is refreshed, as the saved maximum depends on it. The
    // copy works out Strength and Dexterity for itself on loading.
    stats.RefreshAbilityModifier(CQVSCreatureStatistics::kConstitution);
    // Starts from an empty slot so that nothing of the fixture's class 0 remains.
    stats.Classes[0] = CQVSClassSlot{};
    stats.Classes[0].ClassId = 1;
    stats.Classes[0].ClassLevel = 5;
    stats.AddFeat(7);
    stats.Experience = 12000;
    stats.GoodEvil = 35;
    // A player character of five levels of 6 hit points each, with
    // Constitution 12: 35 at most, the stored 30 without Constitution.
    stats.LevelStats.clear();
    for (int level = 0; level < 5; ++level) {
        stats.LevelStats.push_back(std::make_unique<CQVSLevelStats>());
        stats.LevelStats.back()->hitDie = 6;
    }
    original.maxHitPoints = 30;
    original.hitPoints = 21;
    // The portrait is given by name, with the id set to 0xFFFF beforehand; the copy has to report
    // that name.
    original.SetPortraitId(0xFFFF);
    stats.Portrait = CResName("po_deckhand");

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(stats.Save(file, root));
    bool found = false;
    // The two fields differ by the Constitution part: MaxHitPoints is 30 + 5 * 1 = 35, HitPoints
    // the plain 30.
    EXPECT_EQ(file.ReadInt16(root, "MaxHitPoints", found, 0), 35);
    EXPECT_EQ(file.ReadInt16(root, "HitPoints", found, 0), 30);

    CQVSCreature& copy = MakeCreature();
    ASSERT_EQ(copy.GetStatistics().Load(file, root), CQVSCreatureStatistics::kLoadOk);
    const CQVSCreatureStatistics& read = copy.GetStatistics();
    EXPECT_EQ(copy.GetLastNameText(), CExoText("Fennick"));
    EXPECT_EQ(read.StrMod, 3);
    EXPECT_EQ(read.DexMod, 1);
    EXPECT_EQ(read.GetClassId(0), 1);
    EXPECT_EQ(read.GetTotalLevel(0), 5);
    EXPECT_TRUE(read.HasFeat(7));
    EXPECT_EQ(read.Experience, 12000u);
    EXPECT_EQ(read.GoodEvil, 35);
    EXPECT_EQ(copy.GetPortraitResName(), CResName("po_deckhand"));
    // Takes the plain 30. If the 35 ended up here, Constitution would count twice and the full
    // maximum would be 40.
    EXPECT_EQ(copy.maxHitPoints, 30);
    EXPECT_EQ(copy.GetHitPointsMax(1), 35);
    // The copy stands 14 below its maximum of 35, and the 21 points left are not raised by
    // Constitution a second time.
    EXPECT_EQ(copy.GetHitPointsLeft(1), 21) << "a player character keeps the damage it took";
}

TEST_F(CQVSCreatureStatisticsFileTest, APlayerCharactersSkillsPowersLevelsAndFactionReadBack)
{
    CQVSCreature& original = MakeCreature();
    CQVSCreatureStatistics& stats = original.GetStatistics();
    stats.IsPC = 1;
    stats.Classes[0] = CQVSClassSlot{};
    stats.Classes[0].ClassId = 3;
    stats.Classes[0].ClassLevel = 2;
    stats.Classes[0].InsertKnownSpell(0, 1);
    stats.Classes[0].InsertKnownSpell(0, 2);
    stats.Classes[0].SpellsPerDayLeft = 2;
    stats.SkillPoints = 4;
    stats.SkillRanks[0] = 3;
    stats.SkillRanks[7] = 5;
    // In 16 bits -1 is stored as 65535, which the load has to turn back into -1 and not take for a
    // faction number.
    stats.FactionID = -1;
    stats.AIState = 6;
    stats.Color_Hair = 9;
    stats.Phenotype = 2;
    stats.Appearance_Head = 3;
    stats.SpecialAbilities.push_back(CQVSSpecialAbility{2, 1, 7});
    // The second level: an ability, a hit die, a rank, a feat, a power and
    // points left to spend.
    stats.LevelStats.push_back(std::make_unique<CQVSLevelStats>());
    // Index 0 is the fixture's record of the first level, so index 1 belongs to the second.
    // Together they match the class level of 2.
    CQVSLevelStats& second = *stats.LevelStats[1];
    second.ability = 1;
    second.hitDie = 6;
    second.classId = 3;
    second.skillPoints = 4;
    second.SetSkillRank(7, 2);
    second.AddFeat(9);
    second.knownSpellsAdded.push_back(2);
    original.soundSetId = 12;

    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(stats.Save(file, root));

    CQVSCreature& copy = MakeCreature();
    ASSERT_EQ(copy.GetStatistics().Load(file, root), CQVSCreatureStatistics::kLoadOk);
    // The powers are read in a step of their own, after Load has put the class slots they belong
    // to in place.
    copy.GetStatistics().ReadKnownSpells(file, root);
    const CQVSCreatureStatistics& read = copy.GetStatistics();
    EXPECT_EQ(read.FactionID, -1) << "no faction, stored in 16 bits, stays no faction";
    EXPECT_EQ(read.SkillPoints, 4);
    EXPECT_EQ(read.SkillRanks[0], 3);
    EXPECT_EQ(read.SkillRanks[7], 5);
    EXPECT_EQ(read.Classes[0].KnownSpells[0], (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(read.Classes[0].SpellsPerDayLeft, 2);
    // The test sets just SpellsPerDayLeft on the original, yet the maximum reads back as 2 as
    // well.
    EXPECT_EQ(read.Classes[0].SpellsPerDayMax, 2);
    EXPECT_EQ(read.AIState, 6);
    EXPECT_EQ(read.Color_Hair, 9);
    EXPECT_EQ(read.Phenotype, 2);
    EXPECT_EQ(read.Appearance_Head, 3);
    EXPECT_EQ(copy.soundSetId, 12);
    ASSERT_EQ(read.SpecialAbilities.size(), 1u);
    EXPECT_EQ(read.SpecialAbilities[0].spellId, 2u);
    EXPECT_EQ(read.SpecialAbilities[0].casterLevel, 7);
    ASSERT_EQ(read.LevelStats.size(), 2u) << "one record per level";
    const CQVSLevelStats& level = *read.LevelStats[1];
    EXPECT_EQ(level.ability, 1);
    EXPECT_EQ(level.hitDie, 6);
    EXPECT_EQ(level.classId, 3);
    EXPECT_EQ(level.skillPoints, 4);
    EXPECT_EQ(level.GetSkillRank(7), 2);
    EXPECT_EQ(level.feats, (std::vector<std::uint16_t>{9}));
    EXPECT_EQ(level.knownSpellsAdded, (std::vector<std::uint32_t>{2}));

    // A power the spell table lacks is not learnt; a creature no player
    // builds keeps no level records.
    CResGFF other;
    CResGFFStruct otherRoot;
    ASSERT_TRUE(other.CreateEmpty(otherRoot, "UTC "));
    stats.Classes[0].InsertKnownSpell(0, 999);
    stats.IsPC = 0;
    ASSERT_TRUE(stats.Save(other, otherRoot));
    CResGFFList levels;
    EXPECT_FALSE(other.ReadList(levels, otherRoot, "LvlStatList"));
    CQVSCreature& npc = MakeCreature();
    ASSERT_EQ(npc.GetStatistics().Load(other, otherRoot), CQVSCreatureStatistics::kLoadOk);
    npc.GetStatistics().ReadKnownSpells(other, otherRoot);
    // The original held 1, 2 and 999 when saved; the unknown power is dropped without failing the
    // load or disturbing the order of the others.
    EXPECT_EQ(npc.GetStatistics().Classes[0].KnownSpells[0], (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(CQVSCreatureStatisticsFileTest, EverySkillAndThePerceptionRangesComeFromTheFile)
{
    CQVSCreature& original = MakeCreature();
    // The checked access throws if the rules have fewer than ten skills, instead of writing past
    // the list.
    original.GetStatistics().SkillRanks.at(9) = 6;
    // The lowest signed 8-bit value, which has no positive counterpart in 8 bits. The load raises
    // it by one.
    original.GetStatistics().SkillRanks.at(2) = -128;
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "UTC "));
    ASSERT_TRUE(original.GetStatistics().Save(file, root));
    CQVSCreature& copy = MakeCreature();
    ASSERT_EQ(copy.GetStatistics().Load(file, root), CQVSCreatureStatistics::kLoadOk);
    EXPECT_EQ(copy.GetStatistics().SkillRanks[9], 6);
    EXPECT_EQ(copy.GetStatistics().SkillRanks[2], -127) << "-128 is kept as -127";
    EXPECT_FLOAT_EQ(copy.perceptionRanges[0], 32.5f) << "a player character's row 12";

    const struct Case {
        std::uint16_t appearance;
        std::uint8_t range;
        std::int32_t code;
        float primary;
    } cases[] = {
        {3, 11, CQVSCreatureStatistics::kLoadOk, 37.5f},
        {3, 2, CQVSCreatureStatistics::kLoadOk, 7.5f},
        {4, 11, CQVSCreatureStatistics::kLoadBadPerception, 0.0f},
    };
    for (const Case& c : cases) {
        CQVSCreature& creature = MakeCreature();
        EXPECT_EQ(Load(creature,
                       [&c](CResGFF& f, CResGFFStruct& r) {
                           f.WriteUInt8(r, 0, "IsPC");
                           f.WriteUInt16(r, c.appearance, "Appearance_Type");
                           f.WriteUInt8(r, c.range, "PerceptionRange");
                       }),
                  c.code)
            << c.appearance << " " << int(c.range);
        // The ranges are compared after a successful load only.
        if (c.code == CQVSCreatureStatistics::kLoadOk) {
            EXPECT_FLOAT_EQ(creature.perceptionRanges[0], c.primary);
        }
    }
}

} // namespace
