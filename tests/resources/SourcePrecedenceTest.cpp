// The order in which the kinds of source answer for one key: a directory
// before an archive of priority 1, before a resource image, before an archive
// of priority 2, before the key file; whatever the order they were added in.
// Holders of the key share one resource, which moves down that order as the
// sources above it are removed.
#include <gtest/gtest.h>

#include <string>

#include "ResourceManagerFixture.h"
#include "datatools/Archives.h"
#include "resources/CExoKeyTable.h"

namespace {

using SourcePrecedenceTest = ResourceManagerFixture;

DataTools::ArchiveEntry Entry(const char* text)
{
    return {"res", kTypeTxt, text};
}

TEST_F(SourcePrecedenceTest, EachKindAnswersBeforeTheNext)
{
    struct Level {
        const char* name;
        int kind;
        std::string text;
    };
    // Highest first.
    const Level levels[] = {
        {"ARC:dir", kSourceDirectory, "directory"},
        {"ARC:early", kSourceArchive, "early archive"},
        {"ARC:image", kSourceImage, "image"},
        {"ARC:late", kSourceArchive, "late archive"},
        {"ARC:chitin", kSourceKeyFile, "key file"},
    };
    Write("dir/res.txt", "directory");
    Write("early.erf", DataTools::BuildErf({.entries = {Entry("early archive")}}));
    Write("image.rim", DataTools::BuildRim({Entry("image")}));
    Write("late.erf", DataTools::BuildErf({.entries = {Entry("late archive")}}));
    Write("never.erf", DataTools::BuildErf({.entries = {Entry("never searched")}}));
    const DataTools::KeyFileSet keyFile =
        DataTools::BuildKeyFileSet({{"data.dak", {Entry("key file")}}});
    Write("chitin.key", keyFile.key);
    Write("data.dak", keyFile.dataFiles[0]);

    // Added highest first, so that the order of adding cannot be what
    // decides.
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dir"));
    ASSERT_TRUE(
        Manager().AddArchiveSource("ARC:early", CExoResourceManager::kPriorityBeforeImages));
    ASSERT_TRUE(Manager().AddImageSource("ARC:image"));
    ASSERT_TRUE(Manager().AddArchiveSource("ARC:late", CExoResourceManager::kPriorityAfterImages));
    ASSERT_TRUE(Manager().AddKeyFileSource("ARC:chitin"));
    ASSERT_TRUE(Manager().AddArchiveSource("ARC:never", 0));

    const auto first = Hold("res");
    const auto second = Hold("res");
    ASSERT_EQ(first->GetRes(), second->GetRes());
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        int kind = 0;
        EXPECT_TRUE(Manager().HasResource("res", kTypeTxt, &kind));
        EXPECT_EQ(kind, level.kind);
        EXPECT_EQ(PinnedText(*first), level.text);
        EXPECT_EQ(first->GetRes(), second->GetRes());
        // A holder bound now shares the moved resource.
        EXPECT_EQ(Hold("res")->GetRes(), first->GetRes());
        ASSERT_TRUE(Manager().RemoveSource(level.name, level.kind));
    }
    EXPECT_FALSE(Manager().HasResource("res", kTypeTxt));
    EXPECT_EQ(PinnedText(*second), "<null>");
    EXPECT_TRUE(Manager().RemoveArchiveSource("ARC:never"));
    EXPECT_EQ(Manager().GetBudgetRemaining(), kDefaultBudget);
}

} // namespace
