/*
 * Checks the reader for layout texts: a "beginlayout" line, then sections for rooms, tracks, a
 * third list and hooks, each a count line followed by that many entries. Sections are told apart
 * by their order, not by the word on the count line. Loading copies the entries out of the pinned
 * text, so they outlast Unload. The reader is lenient about single values and missing later
 * sections, but refuses a text whose structure breaks, and then keeps nothing of it.
 */
#include "resources/CLYT.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/SmallFormatBuilders.h"

namespace {

using DataTools::Layout;
using DataTools::LayoutHook;
using DataTools::LayoutPlacement;

class CLYTTest : public ResourceManagerFixture {
protected:
    // Writes the layouts, then makes their folder a source.
    void AddLayouts(const std::vector<std::pair<std::string, std::string>>& files)
    {
        for (const auto& [name, text] : files) {
            Write("lyt/" + name + ".lyt", text);
        }
        // An ASSERT in a helper returns from the helper alone; the calling test goes on and fails
        // at its first load.
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:lyt"));
    }

    // One layout per case of a table, named by the case.
    template <typename Case>
    void AddLayouts(const std::vector<Case>& cases)
    {
        std::vector<std::pair<std::string, std::string>> files;
        for (const Case& c : cases) {
            files.emplace_back(c.name, c.text);
        }
        // This reaches the overload above, because a plain function wins over a template that
        // matches equally well. A braced list reaches it too, as no Case can be deduced from one.
        AddLayouts(files);
    }
};

void ExpectVector(const Vector& actual, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
    EXPECT_FLOAT_EQ(actual.z, z);
}

TEST_F(CLYTTest, ReadsEverySectionAndKeepsThemAfterUnload)
{
    Layout layout;
    layout.preamble = {"#MAXLAYOUT ASCII", "filedependancy area.max"};
    // The first name has capitals and 20 characters, so reading it back shows both the
    // lower-casing and the cut.
    layout.rooms = {{"Area01_RoomNorthWing", 10.5f, -2.0f, 0.25f}, {"area01_b", 0.0f, 40.0f, 1.0f}};
    layout.tracks = std::vector<LayoutPlacement>{{"track_a", 1.0f, 2.0f, 3.0f}};
    layout.third = std::vector<LayoutPlacement>{{"rock", 4.0f, 5.0f, 6.0f}};
    // Only one of the four orientation numbers is negative, so a reader that is one place off puts
    // the minus on the wrong part and fails.
    layout.hooks = std::vector<LayoutHook>{
        {"area01_a", "DoorHook1", 7, 1.0f, 2.0f, 3.0f, 0.5f, 0.5f, -0.5f, 0.5f}};
    AddLayouts({{"area01", DataTools::BuildLayoutText(layout)}});

    CLYT lyt;
    ASSERT_TRUE(lyt.Load("area01"));
    // Loading again replaces the entries and holds one pin, not two.
    ASSERT_TRUE(lyt.Load("area01"));
    EXPECT_EQ(lyt.GetRes()->GetPinCount(), 1);
    ASSERT_EQ(lyt.GetRoomCount(), 2);
    // Room names are resource names: lower-cased and cut to 16 characters.
    EXPECT_EQ(lyt.GetRoomName(0), CResName("area01_roomnorth"));
    ExpectVector(lyt.GetRoomPosition(0), 10.5f, -2.0f, 0.25f);
    EXPECT_EQ(lyt.GetRoomName(1), CResName("area01_b"));
    ExpectVector(lyt.GetRoomPosition(1), 0.0f, 40.0f, 1.0f);
    ASSERT_EQ(lyt.GetTrackCount(), 1);
    EXPECT_EQ(lyt.GetTrackName(0), CResName("track_a"));
    ExpectVector(lyt.GetTrackPosition(0), 1.0f, 2.0f, 3.0f);
    ASSERT_EQ(lyt.GetThirdCount(), 1);
    EXPECT_EQ(lyt.GetThirdName(0), CResName("rock"));
    ExpectVector(lyt.GetThirdPosition(0), 4.0f, 5.0f, 6.0f);
    ASSERT_EQ(lyt.GetHookCount(), 1);
    const CLYTHook* hook = lyt.GetHook(0);
    ASSERT_NE(hook, nullptr);
    // Hook names keep their case.
    EXPECT_EQ(hook->firstName, CExoText("area01_a"));
    EXPECT_EQ(hook->secondName, CExoText("DoorHook1"));
    EXPECT_EQ(hook->value, 7);
    ExpectVector(hook->position, 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(hook->orientation.w, 0.5f);
    EXPECT_FLOAT_EQ(hook->orientation.x, 0.5f);
    EXPECT_FLOAT_EQ(hook->orientation.y, -0.5f);
    EXPECT_FLOAT_EQ(hook->orientation.z, 0.5f);

    // Indices outside the lists answer empty values instead of reading past them.
    EXPECT_EQ(lyt.GetRoomName(2), CResName());
    EXPECT_EQ(lyt.GetTrackName(-1), CResName());
    EXPECT_EQ(lyt.GetHook(1), nullptr);

    // The entries were copied when the text was read, so giving up the pin leaves the lists as
    // they were.
    lyt.Unload();
    EXPECT_FALSE(lyt.IsLoaded());
    EXPECT_EQ(lyt.GetRes()->GetPinCount(), 0);
    EXPECT_EQ(lyt.GetRoomCount(), 2);
    EXPECT_EQ(lyt.GetHookCount(), 1);
}

TEST_F(CLYTTest, ReadsTheTextLineByLine)
{
    struct Case {
        const char* name;
        // What loads: the room count, the first room, the track and hook counts.
        int rooms;
        const char* firstRoom;
        Vector firstPosition;
        int tracks;
        int hooks;
        std::string text;
    };
    // A number that is missing or unreadable ends its line's values and leaves the rest at 0: "r1
    // 1 x 3" gives (1, 0, 0), and the 3 is not used. Counts below 1 mean an empty section. With
    // bare line feeds "roomcount 1" shrinks to "oomcount 1", which still counts because the word
    // is not checked, and "room01" becomes "oom01". A zero byte ends the text, so the track after
    // it is not seen; that text is joined from parts because a literal converted to a string would
    // stop at the zero.
    const std::vector<Case> cases = {
        {"ends_after_rooms", 1, "r1", {1, 2, 3}, 0, 0,
         "beginlayout\r\nroomcount 1\r\nr1 1 2 3\r\ndonelayout\r\n"},
        {"no_donelayout", 1, "r1", {1, 2, 3}, 0, 0,
         "beginlayout\r\nroomcount 1\r\nr1 1 2 3\r\n"},
        {"any_count_word", 1, "r1", {1, 2, 3}, 1, 0,
         "beginlayout\r\nrooms: 1\r\nr1 1 2 3\r\nx 1\r\nt1 0 0 0\r\ndonelayout\r\n"},
        {"missing_numbers", 1, "r1", {1.5f, 0, 0}, 0, 0,
         "beginlayout\r\nroomcount 1\r\nr1 1.5\r\ndonelayout\r\n"},
        {"bad_number", 1, "r1", {1, 0, 0}, 0, 0,
         "beginlayout\r\nroomcount 1\r\nr1 1 x 3\r\ndonelayout\r\n"},
        {"counts_below_1", 0, "", {}, 0, 0,
         "beginlayout\r\nroomcount -2\r\ntrackcount 0\r\nobstaclecount 0\r\nhookcount 0\r\n"},
        {"empty_sections", 0, "", {}, 0, 1,
         "beginlayout\r\nroomcount 0\r\ntrackcount 0\r\nobstaclecount 0\r\nhookcount 1\r\n"
         "a b 1 0 0 0 1 0 0 0\r\n"},
        // Every line end is taken to be two characters, so a bare LF eats the
        // first character of the next line.
        {"bare_line_feeds", 1, "oom01", {1, 2, 3}, 0, 0,
         "beginlayout\nroomcount 1\nroom01 1 2 3\ndonelayout\n"},
        {"zero_byte", 1, "r1", {1, 2, 3}, 0, 0,
         std::string("beginlayout\r\nroomcount 1\r\nr1 1 2 3\r\n") + '\0' +
             "trackcount 1\r\nt 0 0 0\r\n"},
    };
    AddLayouts(cases);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLYT lyt;
        ASSERT_TRUE(lyt.Load(c.name));
        EXPECT_EQ(lyt.GetRoomCount(), c.rooms);
        // Cases without rooms ask for index 0 as well, and get the empty name and a zero position.
        EXPECT_EQ(lyt.GetRoomName(0), CResName(c.firstRoom));
        ExpectVector(lyt.GetRoomPosition(0), c.firstPosition.x, c.firstPosition.y,
                     c.firstPosition.z);
        EXPECT_EQ(lyt.GetTrackCount(), c.tracks);
        EXPECT_EQ(lyt.GetThirdCount(), 0);
        EXPECT_EQ(lyt.GetHookCount(), c.hooks);
    }
    // All of these oddities are accepted silently; a warning belongs to a refusal.
    EXPECT_EQ(Warnings(), "");
}

TEST_F(CLYTTest, RefusesTextsThatDoNotHoldTogether)
{
    struct Case {
        const char* name;
        std::string text;
        const char* warning;
    };
    // The room count line is the one section header a text must have, while later sections may be
    // absent altogether. The hook count is the largest 32-bit signed number with no line behind
    // it; a reader that set memory aside by the count alone would ask for over two thousand
    // million entries before finding that out.
    const std::vector<Case> cases = {
        {"no_begin", "roomcount 1\r\nr1 1 2 3\r\ndonelayout\r\n", "no \"beginlayout\" line"},
        {"no_room_count", "beginlayout\r\n", "no room count line"},
        {"rooms_cut_short", "beginlayout\r\nroomcount 3\r\nr1 1 2 3\r\nr2 1 2 3\r\n",
         "the room section claims 3 lines but the text ends after 2"},
        {"huge_hook_count",
         "beginlayout\r\nroomcount 0\r\ntrackcount 0\r\nobstaclecount 0\r\n"
         "hookcount 2147483647\r\n",
         "the hook section claims 2147483647 lines"},
    };
    AddLayouts(cases);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLYT lyt;
        EXPECT_FALSE(lyt.Load(c.name));
        EXPECT_FALSE(lyt.IsLoaded());
        // Where the rooms are cut short, two good lines come before the end of the text. They must
        // not remain after the refusal.
        EXPECT_EQ(lyt.GetRoomCount(), 0);
        EXPECT_EQ(lyt.GetRes()->GetPinCount(), 0);
        EXPECT_NE(
            Warnings().find(std::string("CLYT::Load: refused ") + c.name + ".lyt: " + c.warning),
            std::string::npos)
            << Warnings();
    }
}

TEST_F(CLYTTest, MissingLayoutFailsQuietly)
{
    // A different layout is written so that the source exists and only the name is missing. An
    // absent layout is an ordinary failure and gives no warning, unlike a damaged one.
    AddLayouts({{"other", "beginlayout\r\nroomcount 0\r\n"}});
    CLYT lyt;
    EXPECT_FALSE(lyt.Load("nowhere"));
    EXPECT_FALSE(lyt.IsLoaded());
    EXPECT_EQ(Warnings(), "");
}

} // namespace
