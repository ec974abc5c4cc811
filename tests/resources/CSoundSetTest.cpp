/*
 * Checks how CSoundSet turns a situation number into a talk table entry. The sound set file gives
 * a string reference for the situation, and the talk table set through SetTlkTable gives the text
 * and sound name for that reference. An answer therefore needs both a pinned sound set and a talk
 * table in place. Damaged files must fail at the pin and leave a warning.
 */
#include "resources/CSoundSet.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "ResourceManagerFixture.h"
#include "datatools/ByteWriter.h"
#include "datatools/SmallFormatBuilders.h"
#include "datatools/TlkBuilder.h"

namespace {

using References = std::array<std::uint32_t, DataTools::kSoundSetSituations>;

class CSoundSetTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        DataTools::TlkFileSpec talk;
        // The position is the string reference, so 1 gives "Last words." and 2 gives "First
        // words.".
        talk.entries = {{"unused", ""}, {"Last words.", "vo_last"}, {"First words.", "vo_first"}};
        Write("dialog.tlk", DataTools::BuildTlk(talk));
        ASSERT_TRUE(m_talkTable.OpenFile("ARC:dialog", 0));
        SetTlkTable(&m_talkTable);
    }

    void TearDown() override
    {
        // The talk table is a member of this fixture and dies with it, so the shared pointer is
        // cleared first and cannot outlive it.
        SetTlkTable(nullptr);
        ResourceManagerFixture::TearDown();
    }

    CTlkTable m_talkTable;
};

TEST_F(CSoundSetTest, AnswersTheEntryOfEachSituation)
{
    References references;
    references.fill(DataTools::kSoundSetNoSound);
    // The file's table counts from 0 but GetEntry counts situations from 1: index 0 is asked for
    // as 1, and index 27 as 28.
    references[0] = 2;
    references[27] = 1;
    // The table may lie anywhere: its offset is read from the file.
    Write("ssf/c_bandit.ssf", DataTools::BuildSoundSet(references, 40));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:ssf"));

    CSoundSet soundSet("c_bandit");
    CTlkEntry entry;
    // The caller pins the file around its questions.
    EXPECT_FALSE(soundSet.GetEntry(1, entry));
    ASSERT_NE(soundSet.GetRes()->Pin(), nullptr);
    ASSERT_TRUE(soundSet.GetEntry(1, entry));
    EXPECT_EQ(entry.text, CExoText("First words."));
    EXPECT_EQ(entry.soundName, CResName("vo_first"));
    ASSERT_TRUE(soundSet.GetEntry(28, entry));
    EXPECT_EQ(entry.text, CExoText("Last words."));
    // Situation 2 is in range but holds the no-sound mark. 0 and 29 lie just outside the range of
    // 1 to 28.
    EXPECT_FALSE(soundSet.GetEntry(2, entry));
    EXPECT_FALSE(soundSet.GetEntry(0, entry));
    EXPECT_FALSE(soundSet.GetEntry(29, entry));

    SetTlkTable(nullptr);
    EXPECT_FALSE(soundSet.GetEntry(1, entry));
    soundSet.GetRes()->Unpin();
}

TEST_F(CSoundSetTest, RefusesATableOutsideTheFile)
{
    References references;
    references.fill(0);
    const std::string file = DataTools::BuildSoundSet(references);
    std::string offsetPastEnd = file;
    // Byte 8 holds the table offset. The value is so near the 32-bit limit that adding the table's
    // 112 bytes in 32 bits would wrap round to 96, which lies inside the file.
    DataTools::PokeU32(offsetPastEnd, 8, 0xFFFFFFF0);
    struct Case {
        const char* name;
        std::string bytes;
        const char* warning;
    };
    // The whole file is 12 bytes of header and 28 references of 4 bytes, 124 in all, so one byte
    // less gives the 123 in the warning.
    const std::vector<Case> cases = {
        {"too_short", file.substr(0, 10), "the file is too short for its table offset"},
        {"table_cut_short", file.substr(0, file.size() - 1),
         "the table at offset 12 runs past the end of the 123 bytes"},
        {"offset_past_end", offsetPastEnd, "the table at offset 4294967280 runs past"},
    };
    for (const Case& c : cases) {
        Write(std::string("ssf/") + c.name + ".ssf", c.bytes);
    }
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:ssf"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundSet soundSet(c.name);
        EXPECT_EQ(soundSet.GetRes()->Pin(), nullptr);
        CTlkEntry entry;
        EXPECT_FALSE(soundSet.GetEntry(1, entry));
        EXPECT_NE(Warnings().find(std::string("CResSSF::OnDataLoaded: refused ") + c.name +
                                  ".ssf: " + c.warning),
                  std::string::npos)
            << Warnings();
    }
}

TEST_F(CSoundSetTest, DestroyingReleasesAPinLeftBehind)
{
    References references;
    references.fill(0);
    Write("ssf/c_guard.ssf", DataTools::BuildSoundSet(references));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:ssf"));
    // A second sound set of the same name shares the resource, so its pin count can still be read
    // once the other is destroyed.
    CSoundSet keeper("c_guard");
    {
        CSoundSet speaker("c_guard");
        ASSERT_NE(speaker.GetRes()->Pin(), nullptr);
    }
    EXPECT_EQ(keeper.GetRes()->GetPinCount(), 0);
}

} // namespace
