// The player's character record of an update pass: never before its
// creature's own add, every group in the first record, then only the groups
// that changed, with their contents against byte tables; the hit and force
// points it shares with the creature's update record; lists cut to their
// counts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordBytes.h"
#include "UpdatePassFixture.h"
#include "WrittenBody.h"
#include "exobase/CExoLog.h"
#include "platform/WinRuntime.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "support/WarningsLog.h"

namespace {

constexpr std::uint32_t kEveryGroup = 0xFFFFFFFFu;

class CharacterRecordTest : public UpdatePassFixture {
protected:
    void SetUp() override
    {
        UpdatePassFixture::SetUp();
        Hero().maxHitPoints = Hero().hitPoints = 20;
    }

    CQVSCreatureStatistics& Stats() { return Hero().GetStatistics(); }

    // The player's records of one pass (the inventory screen is closed:
    // the character record alone).
    std::vector<std::uint8_t> Records()
    {
        const std::string body =
            WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) { m.WritePlayerRecords(Player()); });
        return std::vector<std::uint8_t>(body.begin(), body.end());
    }

    // The record's flags; 0 when no record was written.
    std::uint32_t FlagsOf(const std::vector<std::uint8_t>& record)
    {
        if (record.size() < 13) {
            return 0;
        }
        EXPECT_EQ(record[0], 'I');
        return static_cast<std::uint32_t>(record[9]) | static_cast<std::uint32_t>(record[10]) << 8 |
               static_cast<std::uint32_t>(record[11]) << 16 | static_cast<std::uint32_t>(record[12]) << 24;
    }

    // The client has had the creature's add: the first record goes, and
    // the rest of a test sees only changes.
    void SendFirstRecord()
    {
        Player().AddSentObjectState(Hero().GetId());
        ASSERT_EQ(FlagsOf(Records()), kEveryGroup);
        ASSERT_TRUE(Records().empty());
    }

    // The record's head, written into the bytes.
    RecordBytes& Head(RecordBytes& bytes, std::uint32_t flags)
    {
        return bytes.U8('I').Id(Hero().GetId()).U32(flags);
    }
    std::vector<std::uint8_t> HeadAlone(std::uint32_t flags)
    {
        RecordBytes bytes;
        return Head(bytes, flags).Take();
    }

    CQVSCreature& Guard()
    {
        if (m_guard == nullptr) {
            m_guard = &Make<CQVSCreature>(3.0f);
        }
        return *m_guard;
    }

    CQVSCreature* m_guard = nullptr;
};

TEST_F(CharacterRecordTest, TheFirstRecordFollowsTheCreaturesAddAndCarriesEveryGroup)
{
    CQVSCreature& hero = Hero();
    CQVSCreatureStatistics& stats = Stats();
    EXPECT_TRUE(Records().empty()) << "the client has not had the creature yet";
    EXPECT_EQ(Player().GetCharacterSnapshot(), nullptr);

    hero.SetGoldHeld(250);
    stats.Experience = 1000000;
    stats.SkillPoints = 3;
    stats.StartingPackage = 2;
    stats.FeatList = {3, 7};
    stats.BonusFeatList = {9};
    stats.Classes[0].KnownSpells[0] = {0, 2};
    stats.Classes[0].ClassId = 3;
    stats.Classes[0].ClassLevel = 2;
    hero.detectMode = 1;
    hero.isDisguised = 1;
    hero.maxHitPoints = 30;
    hero.hitPoints = 22;
    hero.temporaryHitPoints = 4;
    stats.ForcePointsBase = 12;
    stats.CurrentForce = 9;
    stats.ForcePointsBonus = 2;
    hero.SetPortraitId(0xFFFE);
    hero.statusIcons.push_back({4, CResName("ic_burn"), 1, 20});
    hero.AddPerceptionEntry(Guard().GetId(), 1, 0, 0, 0);
    hero.actionSummary[0].kind = 3;
    hero.actionSummary[0].groupId = 7;
    hero.actionSummary[0].target = Guard().GetId();
    ASSERT_TRUE(stats.CanLevelUp());

    // Through a pass: the creature's add, then its first record.
    const std::vector<std::vector<std::uint8_t>> bodies = Pass();
    ASSERT_EQ(bodies.size(), 1u);
    const std::ptrdiff_t add = Find(bodies[0], RecordBytes().U8('A').U8(5).Id(hero.GetId()).Take());
    const std::ptrdiff_t record = Find(bodies[0], HeadAlone(kEveryGroup));
    ASSERT_GE(add, 0);
    ASSERT_GT(record, add);

    const std::uint32_t skills = GetRules()->GetSkillCount();
    ASSERT_GT(skills, 0u);
    RecordBytes expected;
    Head(expected, kEveryGroup);
    // 0x1: the sheet, with the skill block of a character that can level.
    expected.I16(hero.ComputeArmorClass()).U32(250).I32(0).B(1).U32(1000000).U16(3);
    for (std::uint32_t skill = 0; skill < skills; ++skill) {
        expected.I8(stats.GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 1));
    }
    expected.U8(2).U8(0);
    // 0x2 skill usability (every skill of the rules is usable untrained);
    // 0x8 state word: detecting, disguised.
    expected.U16(0x2 | 0x10 | 0x20).U16(0x1 | 0x400);
    // 0x80, 0x10 (both powers added to class slot 0), 0x20, 0x40 (the
    // spellcaster class of slot 0 at level 2).
    expected.U8(0).U16(0).U16(2).U32(0).U32(2).U16(0).U16(0).U16(0).U16(0).U16(0).U16(0);
    expected.U8(1).U8(0).U16(1).U8(2);
    // 0x4: feats gained, bonus feat gained; no feat uses.
    expected.U16(3).I8('A').U16(3).I8('A').U16(7).I8('B').U16(9).U16(0);
    // 0x100: slot 0 added.
    expected.U8(1).I8('A').U16(3).U16(7).Id(Guard().GetId());
    // 0x2000: none gone; the creature itself, seen and heard, and the guard
    // seen.
    expected.U32(0).U32(2).Id(hero.GetId()).B(1).B(1).B(0).Id(Guard().GetId()).B(1).B(0).B(0);
    // 0x800.
    expected.B(1);
    for (const std::uint8_t value : {stats.Str, stats.Dex, stats.Con, stats.Int, stats.Wis, stats.Cha}) {
        expected.U8(value);
    }
    for (const std::uint8_t value : {stats.GetStrength(), stats.GetDexterity(), stats.GetConstitution(),
                                     stats.GetIntelligence(), stats.GetWisdom(), stats.GetCharisma()}) {
        expected.U8(value);
    }
    expected.I8(stats.GetWillSave(0)).I8(stats.GetReflexSave(0)).I8(stats.GetFortitudeSave(0));
    // 0x8000.
    for (std::uint32_t skill = 0; skill < skills; ++skill) {
        expected.I8(stats.GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 1))
            .I8(stats.GetSkillRank(static_cast<std::uint8_t>(skill), nullptr, 0));
    }
    // 0x10000: a custom portrait carries its name.
    expected.U16(0xFFFE).Name(hero.GetPortraitResName());
    // 0x200: base, current with the temporary points, base current, most.
    expected.I16(30).I16(26).I16(22).I16(static_cast<std::int16_t>(hero.GetHitPointsMax(1)));
    // 0x20000: base, current with the bonus, bonus, most.
    expected.I16(12).I16(11).I16(2).I16(static_cast<std::int16_t>(hero.ComputeMaxForcePoints()));
    // 0x4000: the list's length, then its one entry.
    expected.U16(2).U8('S').U16(1).U8('U').U16(0).B(1).U8(20).U16(4);
    const std::vector<std::uint8_t> table = expected.Take();
    const std::vector<std::uint8_t> sent(bodies[0].begin() + record,
                                         bodies[0].begin() + record + static_cast<std::ptrdiff_t>(table.size()));
    EXPECT_EQ(sent, table);

    EXPECT_EQ(hero.characterSheetPending, 0);

    // A new controlled creature starts a fresh snapshot: a full record.
    ASSERT_NE(Player().GetCharacterSnapshot(), nullptr);
    Player().SetControlledCreature(kInvalidObjectId);
    Player().SetControlledCreature(hero.GetId());
    EXPECT_EQ(FlagsOf(Records()), kEveryGroup);
}

TEST_F(CharacterRecordTest, EachGroupsChangeSendsItsBitOnly)
{
    SendFirstRecord();
    CQVSCreature& hero = Hero();
    CQVSCreatureStatistics& stats = Stats();
    struct Case {
        const char* what;
        std::function<void()> change;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"gold", [&] { hero.SetGoldHeld(hero.GetGoldHeld() + 5); }, 0x1},
        {"experience", [&] { stats.Experience += 10; }, 0x1},
        {"state", [&] { hero.excitedTime = 300; }, 0x8},
        {"a power learned", [&] { stats.Classes[1].KnownSpells[0].push_back(2); }, 0x10},
        {"a feat", [&] { stats.FeatList.push_back(5); }, 0x4},
        {"an action slot", [&] { hero.actionSummary[2].kind = 5, hero.actionSummary[2].groupId = 1; }, 0x100},
        {"a perceived object", [&] { hero.AddPerceptionEntry(Guard().GetId(), 0, 1, 0, 0); }, 0x2000},
        {"an ability", [&] { stats.Str += 2; }, 0x800},
        {"a portrait", [&] { hero.SetPortraitId(12); }, 0x10000},
        {"hit points", [&] { hero.hitPoints -= 1; }, 0x200},
        {"force points", [&] { stats.CurrentForce += 1; }, 0x20000},
        {"a status icon", [&] { hero.statusIcons.push_back({8, CResName("ic_calm"), 0, 5}); }, 0x4000},
    };
    for (const Case& entry : cases) {
        entry.change();
        EXPECT_EQ(FlagsOf(Records()), entry.flags) << entry.what;
        EXPECT_TRUE(Records().empty()) << entry.what << " is stored as sent";
    }

    // A spellcaster's level is its caster value, and a level of the sheet
    // and of the most hit points.
    stats.Classes[0].ClassId = 3;
    Records();
    stats.Classes[0].ClassLevel += 1;
    EXPECT_EQ(FlagsOf(Records()), 0x40u | 0x1u | 0x200u);
    EXPECT_TRUE(Records().empty());

    // A class makes the skills it may use usable, none leaves them unusable;
    // what the class changes besides goes with it.
    for (const std::uint8_t classId : {std::uint8_t{255}, std::uint8_t{0}, std::uint8_t{255}}) {
        stats.Classes[0].ClassId = classId;
        EXPECT_NE(FlagsOf(Records()) & 0x2, 0u) << "class " << int(classId);
        EXPECT_TRUE(Records().empty());
    }
}

TEST_F(CharacterRecordTest, AnUnchangedCharacterSendsNothingAndTheEmptyListGroupIsOneByte)
{
    SendFirstRecord();
    EXPECT_TRUE(Records().empty());
    const std::string record = WrittenBody(Player().GetPlayerId(), [&](CQVSMessage& m) {
        m.WritePlayerCharacter(Player(), *Player().GetCharacterSnapshot(), CQVSPlayerCharacterValues(Hero()),
                               0x80);
    });
    RecordBytes bytes;
    const std::vector<std::uint8_t> expected = Head(bytes, 0x80).U8(0).Take();
    EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.end()), expected);
}

TEST_F(CharacterRecordTest, ListGroupsCarryWhatWasRemovedAndWhatWasAdded)
{
    CQVSCreature& hero = Hero();
    CQVSCreatureStatistics& stats = Stats();
    stats.Classes[0].KnownSpells[0] = {0, 1, 2};
    stats.FeatList = {300, 301};
    stats.BonusFeatList = {302};
    hero.AddPerceptionEntry(Guard().GetId(), 1, 1, 0, 0);
    for (std::uint16_t row = 1; row <= 3; ++row) {
        hero.statusIcons.push_back({row, CResName("ic_row"), 0, static_cast<std::int32_t>(row)});
    }
    SendFirstRecord();

    struct Case {
        const char* what;
        std::function<void()> change;
        std::uint32_t flags;
        std::function<void(RecordBytes&)> group;
    };
    CQVSCreature& watcher = Make<CQVSCreature>(4.0f);
    const Case cases[] = {
        {"power 1 forgotten, power 2 relearned after it, power 0 kept",
         [&] { stats.Classes[0].KnownSpells[0] = {0, 3}; }, 0x10,
         [](RecordBytes& b) { b.U16(2).U32(1).U32(2).U16(1).U32(3).U16(0).U16(0); }},
        {"a feat and the bonus feat lost, another gained",
         [&] { stats.FeatList = {300, 303}; stats.BonusFeatList.clear(); }, 0x4,
         [](RecordBytes& b) { b.U16(3).I8('A').U16(303).I8('D').U16(301).I8('X').U16(302).U16(0); }},
        {"the guard lost, the watcher heard",
         [&] {
             hero.RemovePerceptionEntries(Guard().GetId());
             hero.AddPerceptionEntry(watcher.GetId(), 0, 1, 0, 0);
         },
         0x2000, [&](RecordBytes& b) { b.U32(1).Id(Guard().GetId()).U32(1).Id(watcher.GetId()).B(0).B(1).B(0); }},
        {"the status list shortened, its first entry changed",
         [&] {
             hero.statusIcons.pop_back();
             hero.statusIcons[0].good = 1;
         },
         0x4000, [](RecordBytes& b) { b.U16(2).U8('S').U16(2).U8('U').U16(0).B(1).U8(1).U16(1); }},
        {"an action slot emptied", [&] { hero.actionSummary[0] = CQVSCreature::ActionSummarySlot{}; }, 0, nullptr},
    };
    // The action slot case first needs a slot to empty.
    hero.actionSummary[0].kind = 3;
    hero.actionSummary[0].groupId = 7;
    ASSERT_EQ(FlagsOf(Records()), 0x100u);
    for (const Case& entry : cases) {
        entry.change();
        const std::vector<std::uint8_t> record = Records();
        if (entry.group == nullptr) {
            RecordBytes bytes;
            EXPECT_EQ(record, Head(bytes, 0x100).U8(1).I8('D').U16(3).U16(7).Take()) << entry.what;
            continue;
        }
        RecordBytes expected;
        entry.group(Head(expected, entry.flags));
        EXPECT_EQ(record, expected.Take()) << entry.what;
    }
}

TEST_F(CharacterRecordTest, TemporaryHitPointsAndBonusForcePointsResendBothRecordsEachPass)
{
    CQVSCreature& hero = Hero();
    for (int pass = 0; pass < 3; ++pass) {
        Pass();
    }
    EXPECT_TRUE(Pass().empty()) << "settled";

    const auto bits = [&](const std::vector<std::uint8_t>& body, std::uint8_t letter, std::size_t at) {
        const std::ptrdiff_t head = Find(body, letter == 'U' ? RecordBytes().U8('U').U8(5).Id(hero.GetId()).Take()
                                                             : RecordBytes().U8('I').Id(hero.GetId()).Take());
        if (head < 0) {
            return 0u;
        }
        const auto p = static_cast<std::size_t>(head) + at;
        return static_cast<std::uint32_t>(body[p]) | static_cast<std::uint32_t>(body[p + 1]) << 8 |
               static_cast<std::uint32_t>(body[p + 2]) << 16 | static_cast<std::uint32_t>(body[p + 3]) << 24;
    };
    struct Case {
        const char* what;
        std::function<void(bool)> set;
        std::uint32_t updateBit;
        std::uint32_t characterBit;
    };
    const Case cases[] = {
        {"temporary hit points", [&](bool on) { hero.temporaryHitPoints = on ? 6 : 0; }, 0x400, 0x200},
        {"bonus force points", [&](bool on) { hero.GetStatistics().ForcePointsBonus = on ? 3 : 0; }, 0x80000,
         0x20000},
    };
    for (const Case& entry : cases) {
        // The character record goes at once; from the next pass on the
        // update record finds the shared values changed by it, and the two
        // go in every pass.
        entry.set(true);
        const std::vector<std::vector<std::uint8_t>> first = Pass();
        ASSERT_EQ(first.size(), 1u) << entry.what;
        EXPECT_NE(bits(first[0], 'I', 9) & entry.characterBit, 0u) << entry.what;
        for (int pass = 0; pass < 3; ++pass) {
            const std::vector<std::vector<std::uint8_t>> bodies = Pass();
            ASSERT_EQ(bodies.size(), 1u) << entry.what;
            EXPECT_NE(bits(bodies[0], 'U', 10) & entry.updateBit, 0u) << entry.what << ", pass " << pass;
            EXPECT_NE(bits(bodies[0], 'I', 9) & entry.characterBit, 0u) << entry.what << ", pass " << pass;
        }
        entry.set(false);
        Pass();
        EXPECT_TRUE(Pass().empty()) << entry.what << " gone: settled again";
    }
}

TEST_F(CharacterRecordTest, AStatusListLongerThanItsCountsReachIsCutAndLogged)
{
    Zel::remove(kWarningsLogFileName);
    CQVSCreature& hero = Hero();
    hero.statusIcons.assign(0x10001, CQVSStatusIcon{1, CResName("ic_row"), 0, 0});
    Player().AddSentObjectState(hero.GetId());
    const std::vector<std::uint8_t> record = Records();
    // The fresh list's entries are all new: length and every entry, in a
    // count that fits.
    const std::vector<std::uint8_t> tail = RecordBytes().U16(0xFFFF).U8('S').U16(0xFFFE).Take();
    const std::ptrdiff_t at = Find(record, tail);
    ASSERT_GE(at, 0);
    EXPECT_EQ(record.size() - static_cast<std::size_t>(at), tail.size() + 0xFFFEu * 10u);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("cuts its status list from 65537 to 65534"), std::string::npos);
    Zel::remove(kWarningsLogFileName);
}

} // namespace
