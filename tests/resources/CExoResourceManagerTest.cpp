/*
 * Drives the resource manager against folders and image files that the tests write to disk and
 * register under "ARC:" names. A holder binds a resource by name, and pinning it gives bytes from
 * the source that comes first at that moment; after the last unpin the bytes stay parked for the
 * next pin. The tests change the sources while resources are parked or pinned, then check which
 * bytes come back and whether the memory budget is whole again. Files have to be written before
 * their folder is added or rebuilt, because a directory source does not notice later ones.
 */
#include "resources/CExoResourceManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ResourceManagerFixture.h"
#include "datatools/Archives.h"
#include "exobase/CExoTextList.h"
#include "resources/CExoKeyTable.h"

namespace {

constexpr std::uint16_t kTypeTga = 3;
constexpr std::uint16_t kTypeZqp = 2010;

using CExoResourceManagerTest = ResourceManagerFixture;

TEST(CExoResourceManagerBudgetTest, HalfTheReportedMemoryWithinBounds)
{
    constexpr std::uint64_t kMiB = 1024 * 1024;
    struct Case {
        std::uint64_t memory;
        std::int64_t budget;
    };
    // The budget is half the memory, held between 16 MiB and 1024 MiB. Halving drops the
    // remainder: 32 MiB + 1 byte still gives 16 MiB, and one byte more gives the first value above
    // the floor. Of 4160 MiB, a cut to 32 bits would leave 64 MiB and so a budget of 32 MiB, where
    // the full figure halves to 2080 MiB and meets the ceiling.
    const Case cases[] = {
        {0, 16 * kMiB},
        {32 * kMiB + 1, 16 * kMiB},
        {32 * kMiB + 2, 16 * kMiB + 1},
        {300 * kMiB, 150 * kMiB},
        // Figures that do not fit 32 bits are not cut to their low bits.
        {4096 * kMiB + 64 * kMiB, 1024 * kMiB},
        {64 * 1024 * kMiB, 1024 * kMiB},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CExoResourceManager::ComputeBudgetLimit(c.memory), c.budget) << c.memory;
    }
}

TEST(CExoResourceManagerNamesTest, NamesAndTypesOfFiles)
{
    // This test runs without the fixture, so it installs a system object itself. The object lives
    // on the stack, so the global pointer has to be cleared before the test returns.
    CExoSystem system;
    SetExoSystem(&system);
    struct Case {
        const char* file;
        const char* name;
        std::uint16_t type;
    };
    // The name ends at the first dot, in lower case and cut to 16 characters; the type comes from
    // the piece after that dot, so "backup.tga.old" counts as a TGA. A leading dot leaves an empty
    // name and makes "hidden" the piece to look up, which is no type. Without a dot there is
    // neither name nor type, and 0xFFFF stands for the missing type.
    const Case cases[] = {
        {"Door_01.TGA", "door_01", kTypeTga},
        {"script.zqp", "script", kTypeZqp},
        {"a_very_long_file_name.tga", "a_very_long_file", kTypeTga},
        {"backup.tga.old", "backup", kTypeTga},
        {"notes.unknown", "notes", 0xFFFF},
        {".hidden.tga", "", 0xFFFF},
        {"noextension", "", 0xFFFF},
        {"", "", 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(CExoResourceManager::GetResNameOfFile(c.file) == CResName(c.name));
        EXPECT_EQ(CExoResourceManager::GetTypeOfFile(c.file), c.type);
    }
    SetExoSystem(nullptr);

    for (const std::uint16_t type : {2009, 2010, 2012, 2029, 2058, 3003}) {
        EXPECT_TRUE(CExoResourceManager::IsModuleContentType(type)) << type;
    }
    // 2011 lies between two types that do count, and 3002 just below another, so a plain range
    // check would not pass.
    for (const std::uint16_t type : {3, 10, 2017, 2011, 3002}) {
        EXPECT_FALSE(CExoResourceManager::IsModuleContentType(type)) << type;
    }
}

TEST_F(CExoResourceManagerTest, DirectoriesAddedLaterComeFirst)
{
    Write("old/shared.txt", "old shared");
    Write("old/only_old.txt", "only old");
    Write("new/shared.txt", "new shared");
    Write("new/Upper.TXT", "upper");
    // The order of these two calls is what the test is about: swapped, "shared" would come from
    // the old folder.
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:old"));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:new"));

    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"shared", "new shared"},
        {"only_old", "only old"},
        {"absent", "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto holder = Hold(c.name);
        EXPECT_EQ(PinnedText(*holder), c.text);
        // The kind starts at 0 and has to be 0 still after a failed look-up.
        int kind = 0;
        EXPECT_EQ(Manager().HasResource(c.name, kTypeTxt, &kind), c.text != "<null>");
        EXPECT_EQ(kind, c.text != "<null>" ? kSourceDirectory : 0);
    }
    // A file named in upper case is keyed in lower case.
    EXPECT_TRUE(Manager().HasResource("UPPER", kTypeTxt));
    EXPECT_TRUE(Manager().HasResourceInKind("shared", kTypeTxt, kSourceDirectory));
    EXPECT_FALSE(Manager().HasResourceInKind("shared", kTypeTxt, kSourceKeyFile));
    EXPECT_FALSE(Manager().HasResourceInKind("shared", kTypeTxt, 9));
    // The folder is a good one, already added above, so the refusal comes from the other
    // arguments.
    EXPECT_FALSE(Manager().AddSource("ARC:new", 5, 0));
}

TEST_F(CExoResourceManagerTest, NamesOfTypeAreMergedAndSorted)
{
    Write("a/zeta.txt", "1");
    Write("a/alpha.txt", "2");
    Write("b/alpha.txt", "3");
    Write("b/mid.txt", "4");
    Write("b/picture.tga", "5");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:a"));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:b"));

    // "alpha" is in both folders but is listed once, and the names are sorted across the sources,
    // not folder by folder. The picture is left out by its type.
    const std::unique_ptr<CExoTextList> names = Manager().GetNamesOfType(kTypeTxt, false);
    ASSERT_NE(names, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < names->GetCount(); ++i) {
        listed.emplace_back(names->GetAt(i)->GetChars());
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"alpha", "mid", "zeta"}));
    // When no name qualifies the result is null, not an empty list, so callers have to test the
    // pointer first.
    EXPECT_EQ(Manager().GetNamesOfType(kTypeTxt, true), nullptr);
    EXPECT_EQ(Manager().GetNamesOfType(kTypeZqp, false), nullptr);

    // "zeta" exists only in folder a, so these calls report on a. It holds two keys, and its
    // "alpha" counts although b overrides it; b would give three keys, with the picture.
    const auto holder = Hold("zeta");
    const std::unique_ptr<CExoTextList> ofSource =
        Manager().GetNamesOfTypeInSourceOf(kTypeTxt, holder->GetRes());
    ASSERT_NE(ofSource, nullptr);
    EXPECT_EQ(ofSource->GetCount(), 2);
    EXPECT_EQ(Manager().CountKeysInSourceOf(holder->GetRes(), true), 2);
    const auto absent = Hold("absent");
    // A resource that no source serves answers -1, which sets it apart from a source with no keys.
    EXPECT_EQ(Manager().CountKeysInSourceOf(absent->GetRes(), true), -1);
    EXPECT_EQ(Manager().GetNamesOfTypeInSourceOf(kTypeTxt, absent->GetRes()), nullptr);
}

TEST_F(CExoResourceManagerTest, RemovingASourceMovesOrDetachesItsResources)
{
    struct Case {
        const char* what;
        bool pinned;
        bool elsewhere;
        // The text a pin gives while the first pin is still held (pinned
        // cases) and after every pin is gone.
        std::string whilePinned;
        std::string afterwards;
    };
    const Case cases[] = {
        {"parked, served elsewhere", false, true, "", "lower"},
        {"pinned, served elsewhere", true, true, "upper", "lower"},
        {"parked, served nowhere else", false, false, "", "<null>"},
        // Released bytes stay parked, source or not, until they are freed.
        {"pinned, served nowhere else", true, false, "upper", "upper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the lower/res.txt of the first two cases would still be there in the last
        // two, which need "res" to exist in the upper folder alone.
        std::filesystem::remove_all(m_folder);
        Write("upper/res.txt", "upper");
        Write(c.elsewhere ? "lower/res.txt" : "lower/other.txt", "lower");
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:lower"));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:upper"));
        {
            // The inner block ends the holder's life before the lower source is removed and the
            // budget is read.
            const auto holder = Hold("res");
            TestRes* const resource = holder->GetRes();
            // Pinning and releasing once leaves the bytes loaded but parked, which is the state
            // the unpinned cases start from.
            ASSERT_EQ(PinnedText(*holder), "upper");
            const std::uint8_t* const data = c.pinned ? resource->Pin() : nullptr;

            ASSERT_TRUE(Manager().DeleteDirectorySource("ARC:upper"));
            // The second removal finds nothing under that name and says so.
            EXPECT_FALSE(Manager().DeleteDirectorySource("ARC:upper"));
            if (c.pinned) {
                // The bytes a user holds stay valid until the last pin.
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 5), "upper");
                // This pins a second time while the first pin is held. Both pins have to see the
                // same old bytes, even where the lower folder now serves the resource.
                EXPECT_EQ(PinnedText(*holder), c.whilePinned);
                EXPECT_EQ(resource->Unpin(), 0);
            } else {
                // Bytes already parked when their source goes are dropped at once, unlike those
                // whose pin ends after the removal.
                EXPECT_EQ(resource->GetDataPointer(), nullptr);
            }
            EXPECT_EQ(PinnedText(*holder), c.afterwards);
            CResName name;
            std::uint16_t type = 0;
            // Name and type are known only while some source serves the resource. In the last case
            // the call fails although the parked bytes can still be pinned.
            EXPECT_EQ(resource->GetNameAndType(name, type), c.elsewhere);
        }
        ASSERT_TRUE(Manager().DeleteDirectorySource("ARC:lower"));
        EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
    }
}

TEST_F(CExoResourceManagerTest, RebuildingADirectoryFollowsItsFiles)
{
    Write("base/kept.txt", "base kept");
    Write("base/shadowed.txt", "base shadowed");
    Write("mods/kept.txt", "mods kept");
    Write("mods/dropped.txt", "mods dropped");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:base"));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:mods"));
    const auto kept = Hold("kept");
    const auto dropped = Hold("dropped");
    const auto shadowed = Hold("shadowed");
    // Each resource is loaded once before the files change, so that the rebuild meets parked data
    // from the old state.
    EXPECT_EQ(PinnedText(*kept), "mods kept");
    EXPECT_EQ(PinnedText(*dropped), "mods dropped");
    EXPECT_EQ(PinnedText(*shadowed), "base shadowed");

    std::filesystem::remove(m_folder / "mods" / "dropped.txt");
    Write("mods/shadowed.txt", "mods shadowed");
    Write("mods/added.txt", "mods added");
    EXPECT_FALSE(Manager().RebuildDirectorySource("ARC:absent"));
    // Source names are matched without regard to case.
    ASSERT_TRUE(Manager().RebuildDirectorySource("arc:MODS"));

    // A resource still served by the rebuilt source keeps its parked data.
    EXPECT_EQ(kept->GetRes()->Data(), "mods kept");
    EXPECT_EQ(PinnedText(*kept), "mods kept");
    // One load in all shows that the second pin used the parked bytes and did not read the file
    // again.
    EXPECT_EQ(kept->GetRes()->GetLoads(), 1);
    // A file that went away leaves its resource without a source.
    EXPECT_EQ(PinnedText(*dropped), "<null>");
    // A resource the rebuilt source now overrides moves to it.
    EXPECT_EQ(PinnedText(*shadowed), "mods shadowed");
    EXPECT_EQ(PinnedText(*Hold("added")), "mods added");
}

TEST_F(CExoResourceManagerTest, AddingAPresentSourceRebuildsIt)
{
    Write("dir/first.txt", "first");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    const auto first = Hold("first");
    EXPECT_EQ(PinnedText(*first), "first");
    Write("dir/second.txt", "second");
    // The source keeps the listing made when it was added, so a file written later stays unknown
    // until a rebuild.
    EXPECT_FALSE(Manager().HasResource("second", kTypeTxt));

    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    EXPECT_TRUE(Manager().HasResource("second", kTypeTxt));
    EXPECT_EQ(Manager().CountKeysInSourceOf(first->GetRes(), true), 2);
    // One removal is enough, because the second addition rebuilt the source and did not put
    // another beside it.
    ASSERT_TRUE(Manager().DeleteDirectorySource("ARC:dir"));
    EXPECT_FALSE(Manager().HasResource("first", kTypeTxt));
}

TEST_F(CExoResourceManagerTest, ImageBytesOutliveTheirSourceWhilePinned)
{
    Write("img.rim", DataTools::BuildRim({{"res", kTypeTxt, "image bytes"},
                                          {"parked", kTypeTxt, "parked bytes"}}));
    ASSERT_TRUE(Manager().AddImageSource("ARC:img"));
    const auto pinned = Hold("res");
    const auto parked = Hold("parked");
    EXPECT_EQ(PinnedText(*parked), "parked bytes");
    // This pointer leads into the first copy of the image, so that copy has to outlive both the
    // rebuild and the removal below for as long as the pin is held.
    const std::uint8_t* const data = pinned->GetRes()->Pin();
    ASSERT_NE(data, nullptr);
    // Bytes inside an image are served in place and not charged.
    EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);

    // Rebuilding loads the image anew; resources of the old one keep it.
    ASSERT_TRUE(Manager().AddImageSource("ARC:img"));
    EXPECT_EQ(parked->GetRes()->Data(), "parked bytes");
    ASSERT_TRUE(Manager().RemoveImageSource("ARC:img"));
    // Removing the source takes the data from the parked resource, while the pinned one goes on
    // reading its bytes.
    EXPECT_EQ(parked->GetRes()->GetDataPointer(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 11), "image bytes");

    EXPECT_EQ(pinned->GetRes()->Unpin(), 0);
    // The call is repeated until it reports that nothing is left to free; after that the unpinned
    // image bytes have to be gone too.
    while (Manager().FreeReleasedResources()) {
    }
    EXPECT_EQ(pinned->GetRes()->GetDataPointer(), nullptr);
    EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
}

TEST_F(CExoResourceManagerTest, AKindHoldsSixtyThreeSources)
{
    Write("dir0/res.txt", "zero");
    // This adds dir0 to dir62. Only dir0 has a file written to it, yet each addition has to
    // succeed.
    for (int i = 0; i < 63; ++i) {
        ASSERT_TRUE(Manager().AddDirectorySource(("ARC:dir" + std::to_string(i)).c_str())) << i;
    }
    // The sixty-fourth source is refused with a warning that names it.
    EXPECT_FALSE(Manager().AddDirectorySource("ARC:dir63"));
    EXPECT_NE(Warnings().find("ARC:dir63"), std::string::npos);
    // A removed source's number serves the next one.
    ASSERT_TRUE(Manager().DeleteDirectorySource("ARC:dir5"));
    Write("dir63/res.txt", "last");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir63"));
    // Although it takes over a freed number, the new source comes ahead of dir0. Once it is
    // removed, dir0 serves the resource again.
    EXPECT_EQ(PinnedText(*Hold("res")), "last");
    ASSERT_TRUE(Manager().DeleteDirectorySource("ARC:dir63"));
    EXPECT_EQ(PinnedText(*Hold("res")), "zero");
}

TEST_F(CExoResourceManagerTest, LookUpsMeetSourceChangesOnAnotherThread)
{
    Write("base/res.txt", "base");
    Write("extra/res.txt", "extra");
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:base"));
    const auto holder = Hold("res");
    std::atomic<bool> done{false};
    // The base folder stays registered throughout, so "res" can be looked up at any moment while
    // the extra folder comes and goes.
    std::thread changer([&] {
        for (int i = 0; i < 200; ++i) {
            Manager().AddDirectorySource("ARC:extra");
            Manager().DeleteDirectorySource("ARC:extra");
        }
        done = true;
    });
    int pins = 0;
    // The count makes the loop run at least once, even if the other thread finishes before it
    // starts.
    while (!done || pins == 0) {
        // A holder bound meanwhile may find its source gone before it pins.
        const auto fresh = Hold("res");
        // One holder lives through all the changes and the other is bound anew each round, so both
        // old and new bindings meet a source that is going away.
        for (TextHolder* const bound : {holder.get(), fresh.get()}) {
            const std::string text = PinnedText(*bound);
            EXPECT_TRUE(text == "base" || text == "extra" || text == "<null>") << text;
        }
        EXPECT_TRUE(Manager().HasResource("res", kTypeTxt));
        ++pins;
    }
    // An ASSERT in the loop above would return before this join, and destroying a thread that can
    // still be joined ends the program. The loop therefore keeps to EXPECT.
    changer.join();
}

} // namespace
