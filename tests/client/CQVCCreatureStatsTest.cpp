// The client creature statistics that the talk table's creature tokens read:
// names, race and class texts through the rules, and the class slots.
#include "client/CQVCCreatureStats.h"

#include <gtest/gtest.h>

#include "TalkTableFixture.h"

namespace {

using CQVCCreatureStatsTest = Zel::Test::TalkTableFixture;

// The space belongs between two names, so it appears only when both are set. One name alone comes
// without a space before or after it.
TEST(CQVCCreatureStatsNamesTest, FullName)
{
    struct Case {
        const char* first;
        const char* last;
        const char* full;
    };
    const Case cases[] = {
        {"Ada", "Vale", "Ada Vale"}, {"Ada", "", "Ada"}, {"", "Vale", "Vale"}, {"", "", ""}};
    for (const Case& c : cases) {
        CQVCCreatureStats stats;
        stats.SetFirstName(c.first);
        stats.SetLastName(c.last);
        EXPECT_STREQ(stats.GetFullName().GetChars(), c.full) << c.first << "/" << c.last;
    }
}

TEST(CQVCCreatureStatsNamesTest, ClassSlots)
{
    CQVCCreatureStats stats;
    EXPECT_EQ(stats.GetClassId(0), 0) << "a new creature has class 0 at level 1";
    EXPECT_EQ(stats.GetClassLevel(0), 1);
    stats.SetClass(0, 1, 7);
    // Class 0 is a real class, so slot 1 has to report it with level 2 and not look like an empty
    // slot.
    stats.SetClass(1, 0, 2);
    // There are two slots, 0 and 1. Setting slot 2 is ignored, and reading it gives no class and
    // level 0, as slot 255 does.
    stats.SetClass(2, 0, 9);
    struct Case {
        std::uint8_t slot;
        std::uint8_t classId;
        std::uint8_t level;
    };
    const Case cases[] = {
        {0, 1, 7}, {1, 0, 2}, {2, CQVRules::kNoClass, 0}, {255, CQVRules::kNoClass, 0}};
    for (const Case& c : cases) {
        // The slot is cast because a stream prints a std::uint8_t as a character.
        EXPECT_EQ(stats.GetClassId(c.slot), c.classId) << int(c.slot);
        EXPECT_EQ(stats.GetClassLevel(c.slot), c.level) << int(c.slot);
    }
    // Without rules there are no class or race names.
    EXPECT_STREQ(stats.GetClassNameText(0).GetChars(), "");
    EXPECT_STREQ(stats.GetRaceText().GetChars(), "");
}

TEST_F(CQVCCreatureStatsTest, TextsThroughTheRules)
{
    CQVCCreatureStats stats;
    stats.SetRace(0);
    stats.SetClass(0, 1, 3);
    EXPECT_STREQ(stats.GetRaceText().GetChars(), "Humans");
    EXPECT_STREQ(stats.GetRaceConverNameText().GetChars(), "Human");
    EXPECT_STREQ(stats.GetRaceConverNameLowerText().GetChars(), "human");
    EXPECT_STREQ(stats.GetClassNameText(0).GetChars(), "Scout");
    EXPECT_STREQ(stats.GetClassLowerText(0).GetChars(), "scout");
    EXPECT_STREQ(stats.GetDefaultTokenText(1).GetChars(), "Unknown");
    // A subrace text takes the place of the race's own name, although the race is still 0.
    stats.SetSubrace("Cyborg");
    EXPECT_STREQ(stats.GetRaceText().GetChars(), "Cyborg");

    // Indexes outside the rules' tables give empty texts.
    stats.SetSubrace("");
    // The subrace had to be emptied first, or its text would hide the missing race.
    stats.SetRace(4);
    EXPECT_STREQ(stats.GetRaceText().GetChars(), "");
    EXPECT_STREQ(stats.GetRaceConverNameText().GetChars(), "");
    // Slot 1 has no class yet, so it gives an empty text just as the class outside the table does
    // below.
    EXPECT_STREQ(stats.GetClassNameText(1).GetChars(), "");
    stats.SetClass(1, 2, 1);
    EXPECT_STREQ(stats.GetClassLowerText(1).GetChars(), "");
}

} // namespace
