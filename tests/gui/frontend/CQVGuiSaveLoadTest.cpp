// The save screen's folders: what a folder's name and "savenfo" give an
// entry, which folders are listed at all, the captions, the area's split,
// the numbers a new save takes, and the autosave's resume parameters.
#include "gui/frontend/CQVGuiSaveLoad.h"

#include <gtest/gtest.h>

#include <utility>

#include "FrontEndFixture.h"
#include "datatools/GuiSaveLoadData.h"
#include "datatools/TlkBuilder.h"
#include "gui/frontend/CQVGuiSaveNamePanel.h"
#include "gui/ingame/CQVGuiMessageBox.h"
#include "resources/CResGFF.h"
#include "server/app/CQVAutoSaveParams.h"

namespace {

using DataTools::GffField;
using DataTools::GffStruct;

// Checks save entries, the save and load lists, the name box and the autosave's parameters against
// real files under the fixture's folder. SetUp points the SAVES alias at the folder m_saves names
// and opens a talk table holding just the strings the captions need. The folder tests write their
// saves through Write or WriteNumbered first, and then read one into an entry or build the screen,
// which fills its list as it is constructed. TearDown deletes the panels still with the director
// before the base fixture goes.
class CQVGuiSaveLoadTest : public Zel::Test::FrontEndFixture {
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        m_saves = m_folder / "saves";
        std::filesystem::create_directories(m_saves);
        // The tests write through m_saves while the entries read through this alias, so both have
        // to name the same folder.
        m_system.GetPathAliases().AddAlias("SAVES", CExoText(kFolderName) + CExoText("\\saves"));
        m_system.GetPathAliases().AddAlias("TEMP", CExoText(kFolderName) + CExoText("\\temp"));
        AddLayout("saveload", DataTools::SaveLoadLayout());
        DataTools::TlkFileSpec talk;
        // Assigning by index does not grow the table, so the string references set below have to
        // be under 48520.
        talk.entries.resize(48520, DataTools::TlkEntry{.absent = true});
        // <CUSTOM1> and <CUSTOM2> take hours and minutes without padding: 3723 seconds is 1 hour,
        // 2 minutes and 3 seconds, shown as (1:2).
        talk.entries[CQVGuiSaveLoad::kNumberedSaveStrRef] = {.text = "Save <CUSTOM0> (<CUSTOM1>:<CUSTOM2>) <CUSTOM3>"};
        talk.entries[CQVGuiSaveLoad::kTimePlayedStrRef] = {.text = " <CUSTOM0>:<CUSTOM1>"};
        talk.entries[CQVGuiSaveLoad::kQuickSaveStrRef] = {.text = "Quick"};
        talk.entries[CQVGuiSaveLoad::kAutosaveStrRef] = {.text = "Auto"};
        talk.entries[CQVGuiSaveLoad::kNewSaveStrRef] = {.text = "New"};
        std::string error;
        ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "saves.tlk", DataTools::BuildTlk(talk), &error)) << error;
        ASSERT_TRUE(m_talk.OpenFile(CExoText(kAlias) + CExoText(":saves"), 0));
    }

    void TearDown() override
    {
        // Loops over a copy, so that a deletion that changes the director's own list cannot
        // disturb the iteration. The message box is passed over.
        for (CQVGuiPanel* panel : std::vector<CQVGuiPanel*>(m_director->GetPanels()))
            if (panel != static_cast<CQVGuiPanel*>(&m_director->GetMessageBox()))
                m_director->DeletePanel(panel, false);
        FrontEndFixture::TearDown();
    }

    // A failed ASSERT ends just this helper; the calling test is marked as failed but runs on.
    // With the default spec the entry reads as "Old Save Game" with a time of 0:0.
    void Write(const std::string& folder, DataTools::SaveFolderSpec spec = {})
    {
        std::string error;
        ASSERT_TRUE(DataTools::WriteSaveFolder(m_saves, folder, spec, &error)) << error;
    }

    void WriteNumbered(std::int32_t number)
    {
        char folder[32];
        // The number is padded to six digits and the title counts one lower: 3 gives "000003 -
        // Game2".
        std::snprintf(folder, sizeof folder, "%06d - Game%d", number, number - 1);
        Write(folder, {.info = DataTools::ManualSaveInfo("Harbour - Quay", "zel_tidewater", 60, "Slot")});
    }

    static std::string Caption(const CQVGuiSaveLoadEntry& entry)
    {
        return entry.GetCaption().GetStyle().GetText().GetChars();
    }

    std::filesystem::path m_saves;
};

TEST_F(CQVGuiSaveLoadTest, AFolderReadsItsNumberTitleAndSaveInformation)
{
    // The token in the save's name has to reach the caption unexpanded, although the caption's own
    // pattern uses <CUSTOM0> too.
    GffStruct cheat = DataTools::ManualSaveInfo("Harbour - Quay", "zel_tidewater", 3723, "Harbour <CUSTOM0>");
    // Replaces the fourth field by position, so this relies on the order of the fields in
    // ManualSaveInfo.
    cheat.fields[3] = GffField::UInt8("CHEATUSED", 1);
    Write("000012 - Game11", {.info = cheat});
    // The information written with a corrupt save does not show: the name becomes "Bad", the area
    // stays empty and the time is 0:0.
    Write("000003 - Game2", {.info = DataTools::ManualSaveInfo("Lost", "m", 1, "Gone"), .corrupt = true});
    Write("000004 - Game3");
    Write("-00002 - cloud", {.info = DataTools::ManualSaveInfo("Sky", "zel_tidewater", 3723, "Up")});
    GffStruct autosave;
    // There is no save name among these fields, hence "Old Save Game" in the table below. 125
    // seconds make 0 hours and 2 minutes, so the caption ends in 0:2.
    autosave.fields = {GffField::Text("AREANAME", "Ferry"), GffField::UInt8("PCAUTOSAVE", 1),
                       GffField::UInt32("TIMEPLAYED", 125)};
    Write("000001 - AUTOSAVE", {.info = autosave});

    struct Case {
        const char* folder;
        std::int32_t number;
        const char* title;
        std::uint8_t flags;
        const char* name;
        const char* area;
        const char* caption;
    };
    using Entry = CQVGuiSaveLoadEntry;
    const Case cases[] = {
        {"000012 - Game11", 12, "Game11", Entry::kFromFolder | Entry::kCheatUsed, "Harbour <CUSTOM0>",
         "Harbour - Quay", "Save 11 (1:2) Harbour <CUSTOM0>"},
        {"000003 - Game2", 3, "Game2", Entry::kFromFolder | Entry::kCorrupt, "Bad", "", "Save 2 (0:0) Bad"},
        {"000004 - Game3", 4, "Game3", Entry::kFromFolder, "Old Save Game", "", "Save 3 (0:0) Old Save Game"},
        {"-00002 - cloud", -2, "cloud", Entry::kFromFolder, "Up", "Sky", "CLOUD SAVE"},
        {"000001 - AUTOSAVE", 1, "AUTOSAVE", Entry::kFromFolder | Entry::kPcAutosave, "Old Save Game", "Ferry",
         "Auto 0:2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.folder);
        Entry entry;
        ASSERT_TRUE(entry.ReadFromFolder(CExoText(test.folder)));
        entry.BuildCaption(CExoText(test.folder));
        EXPECT_EQ(entry.GetNumber(), test.number);
        EXPECT_EQ(entry.GetTitle(), CExoText(test.title));
        // The whole flag set is compared, so a stray extra flag fails the case just as a missing
        // one does.
        EXPECT_EQ(entry.GetEntryFlags(), test.flags);
        EXPECT_EQ(entry.GetSaveName(), CExoText(test.name));
        EXPECT_EQ(entry.GetAreaName(), CExoText(test.area));
        EXPECT_EQ(Caption(entry), test.caption);
    }
    Entry full;
    ASSERT_TRUE(full.ReadFromFolder(CExoText("000012 - Game11")));
    EXPECT_EQ(full.GetLastModule(), CExoText("zel_tidewater"));
    EXPECT_EQ(full.GetTimePlayed(), 3723u);
    EXPECT_EQ(full.GetScreenshot(), CExoText("load_zel_tidewater"));
    EXPECT_EQ(full.GetGameplayHint(), 2);
    EXPECT_EQ(full.GetStoryHint(), 3);
    EXPECT_EQ(full.GetPortrait(2), CResName("po_face2"));
}

TEST_F(CQVGuiSaveLoadTest, NamesNoSaveCouldHaveAreNotReadAndContentThisDeviceLacksRefusesTheSave)
{
    // Each name departs in one way from a six-character number, " - " and a title: too few digits,
    // two dots in a row, a colon, letters for the number, a dash without spaces, and no title.
    for (const char* folder : {"12 - Game11", "000005 - a..b", "000006 - x:y", "abc - Game1", "000007-Game6",
                               "000008 - "}) {
        SCOPED_TRACE(folder);
        CQVGuiSaveLoadEntry entry;
        EXPECT_FALSE(entry.ReadFromFolder(CExoText(folder)));
    }
    // Slots 1 and 3 are needed; only slot 1's folder is there: the save
    // names slot 3's content and reads no portrait.
    m_system.GetPathAliases().AddAlias("LIVE1", CExoText(kFolderName) + CExoText("\\live1"));
    // The 5 is a bit mask, binary 101: the lowest bit is slot 1 and the third is slot 3.
    Write("000009 - Game8", {.info = DataTools::ManualSaveInfo("Harbour", "zel_tidewater", 60, "Slot", 5)});
    CQVGuiSaveLoadEntry entry;
    // Missing content does not make the read fail; the entry reports it through
    // NeedsMissingContent instead.
    ASSERT_TRUE(entry.ReadFromFolder(CExoText("000009 - Game8")));
    EXPECT_TRUE(entry.NeedsMissingContent());
    EXPECT_EQ(entry.GetMissingContent(), CExoText("Content3"));
    EXPECT_EQ(entry.GetPortrait(0), CResName());
}

TEST_F(CQVGuiSaveLoadTest, TheAreaNameSplitsAtItsFirstDash)
{
    // One character on each side of the first dash is dropped, whatever it is. In "Harbour - Quay"
    // these are the spaces; in "A-B-C" they are A and B, which leaves an empty planet and "-C".
    // Without a dash the whole name is the planet.
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"Harbour - Quay", {"Harbour", "Quay"}}, {"Quay", {"Quay", ""}}, {"Harbour -", {"Harbour", ""}},
        {"-", {"", ""}},                          {"- Quay", {"", "Quay"}}, {"A-B-C", {"", "-C"}},
    };
    for (const auto& [area, expected] : cases) {
        SCOPED_TRACE(area);
        CExoText planet;
        CExoText place;
        CQVGuiSaveLoadEntry::SplitAreaName(CExoText(area), planet, place);
        EXPECT_EQ(planet, CExoText(expected.first));
        EXPECT_EQ(place, CExoText(expected.second));
    }
}

TEST_F(CQVGuiSaveLoadTest, SaveModeListsTheNewSaveFirstWithTheNextNumbersAndLeavesOutTheQuickAutoAndCloudSaves)
{
    struct Case {
        std::vector<std::int32_t> saves;
        std::int32_t nextFree;
        std::int32_t newEntry;
    };
    // The next free number is the lowest gap from 2 up, and the new entry's number is one past the
    // highest. With 2, 3 and 5 taken these are 4 and 6; adding 999 moves just the second, to 1000.
    // With no numbered saves both are 2, since 0 and 1 belong to the quicksave and autosave.
    const Case cases[] = {{{2, 3, 5}, 4, 6}, {{2, 3, 5, 999}, 4, 1000}, {{}, 2, 2}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.newEntry);
        // Clears the previous case's saves, which would otherwise count towards this case's
        // numbers.
        std::filesystem::remove_all(m_saves);
        for (const std::int32_t number : test.saves)
            WriteNumbered(number);
        Write("000000 - QUICKSAVE", {.info = DataTools::ManualSaveInfo("A", "m", 1, "Q")});
        Write("000001 - AUTOSAVE", {.info = DataTools::ManualSaveInfo("A", "m", 1, "A")});
        Write("-00002 - cloud", {.info = DataTools::ManualSaveInfo("A", "m", 1, "C")});
        CQVGuiSaveLoad save(m_director.get(), true, false);
        EXPECT_EQ(save.GetNextFreeNumber(), test.nextFree);
        ASSERT_EQ(save.GetGamesList().GetItemCount(), static_cast<std::int32_t>(test.saves.size()) + 1);
        EXPECT_EQ(save.GetEntry(0)->GetNumber(), test.newEntry);
        EXPECT_TRUE(save.GetEntry(0)->HasEntryFlag(CQVGuiSaveLoadEntry::kNewSave));
        EXPECT_EQ(Caption(*save.GetEntry(0)), "New");
    }
    // Load mode lists all five, the cloud save by its caption.
    CQVGuiSaveLoad load(m_director.get(), false, false);
    // The last case wrote no numbered saves, so the quicksave, the autosave and the cloud save are
    // what remains. They are listed by rising number, which puts -2 ahead of 0.
    ASSERT_EQ(load.GetGamesList().GetItemCount(), 3);
    EXPECT_EQ(Caption(*load.GetEntry(0)), "CLOUD SAVE");
    EXPECT_EQ(Caption(*load.GetEntry(1)), "Quick 0:0");
}

TEST_F(CQVGuiSaveLoadTest, TheResumeParametersReadEveryFieldAndAbsentSummaryFieldsKeepTheirs)
{
    // Tells a field that is 0 from one that is absent. ITEMLOST is present as 0 and clears the
    // flag set beforehand, while the pending sound and the 400 experience have no field here and
    // survive the read.
    GffStruct summary{0, {GffField::UInt8("JOURNAL", 1), GffField::Int32("CREDITS", 75), GffField::UInt8("ITEMLOST", 0)}};
    // The movie fields count from 1 and the array from 0, so MOVIE6 lands in movies[5]; the ones
    // left out read as empty.
    GffStruct params{0,
                     {GffField::Text("LOADMUSIC", "mus_tide"), GffField::Text("STARTWAYPOINT", "wp_pier"),
                      GffField::Text("MOVIE1", "mv_a"), GffField::Text("MOVIE6", "mv_f"),
                      GffField::UInt32("TIME_YEAR", 3951), GffField::UInt8("TIME_MONTH", 4),
                      GffField::UInt8("TIME_DAY", 5), GffField::UInt8("TIME_HOUR", 6),
                      GffField::UInt16("TIME_MINUTE", 7), GffField::UInt16("TIME_SECOND", 8),
                      GffField::UInt16("TIME_MILLISECOND", 9), GffField::UInt32("TIME_PAUSEDAY", 10),
                      GffField::UInt32("TIME_PAUSETIME", 11), GffField::Struct("STATUSSUMMARY", summary)}};
    GffStruct root;
    root.fields = {GffField::Struct("AUTOSAVEPARAMS", params)};
    std::string error;
    // The file is on disk before its folder becomes a resource source, so "resume" can be found by
    // name.
    ASSERT_TRUE(DataTools::WriteDataFile(m_folder / "resume.res", DataTools::BuildGff("NFO ", root), &error));
    ASSERT_TRUE(m_resources->AddDirectorySource(CExoText(kAlias) + CExoText(":")));
    CResGFF file(0, CExoText("NFO "), CResName("resume"));
    CResGFFStruct top;
    CResGFFStruct read;
    ASSERT_TRUE(file.GetRootStruct(top));
    ASSERT_TRUE(file.ReadStruct(read, top, "AUTOSAVEPARAMS"));
    CQVAutoSaveParams resume;
    resume.statusSummary.flags = CQVStatusSummary::kItemLost | CQVStatusSummary::kSoundPending;
    resume.statusSummary.experience = 400;
    resume.Read(file, read);
    EXPECT_EQ(resume.loadMusic, CExoText("mus_tide"));
    EXPECT_EQ(resume.startWaypoint, CExoText("wp_pier"));
    EXPECT_EQ(resume.movies[0], CExoText("mv_a"));
    EXPECT_EQ(resume.movies[1], CExoText());
    EXPECT_EQ(resume.movies[5], CExoText("mv_f"));
    EXPECT_EQ(resume.date.year, 3951u);
    EXPECT_EQ(resume.date.millisecond, 9);
    EXPECT_EQ(resume.pauseDay, 10u);
    EXPECT_EQ(resume.pauseTime, 11u);
    EXPECT_EQ(resume.statusSummary.flags, CQVStatusSummary::kJournal | CQVStatusSummary::kSoundPending);
    EXPECT_EQ(resume.statusSummary.credits, 75);
    EXPECT_EQ(resume.statusSummary.experience, 400);
    resume.Reset();
    EXPECT_EQ(resume.loadMusic, CExoText());
    EXPECT_EQ(resume.statusSummary.flags, 0);
    EXPECT_EQ(resume.date.year, 0u);
}

TEST_F(CQVGuiSaveLoadTest, TheNameBoxTakesSixteenCharactersOfTextAndEscapeClosesIt)
{
    AddLayout("savename", DataTools::SaveNameLayout());
    // The test never deletes this panel itself: it is handed to the director, and TearDown deletes
    // what is still there.
    auto* const panel = new CQVGuiSaveNamePanel(m_director.get());
    m_director->AddPanel(panel, CQVGuiDirector::kAddModal, false);
    CQVGuiSaveGameEditBox& box = panel->GetNameBox();
    // Exactly 16 characters, so the box is full before the first key arrives.
    box.GetText().SetText(CExoText("Harbourmastersxy"));
    for (const std::int32_t code : {std::int32_t{'z'}, 5, 28, 31, 9})
        box.OnCharacter(code);
    EXPECT_EQ(box.GetText().GetBuffer(), CExoText("Harbourmastersxy"));
    // Codes 8 and 127 each take off the last character, leaving 14, and the "!" then makes 15.
    box.OnCharacter(8);
    box.OnCharacter(127);
    box.OnCharacter('!');
    EXPECT_EQ(box.GetText().GetBuffer(), CExoText("Harbourmasters!"));
    EXPECT_EQ(m_director->GetTopModalPanel(), panel);
    // Escape marks the panel for deletion and takes it off the modal stack at once, but the object
    // still exists, so its flags can be read.
    box.OnCharacter(27);
    EXPECT_TRUE(panel->HasFlags(CQVGuiPanelFlags::kDeletePending));
    EXPECT_EQ(m_director->GetTopModalPanel(), nullptr);
}

} // namespace
