// The message data record: growth with defaults, copying and its saved form.
#include "server/commands/CQVMessageData.h"

#include <gtest/gtest.h>

#include "resources/CResGFF.h"

namespace {

// Checks that the record's four indexed lists grow as values are set, answer reads outside their
// range with defaults, and keep their values through CopyTo and through Save and Load. Positions
// matter throughout: setting a high index fills the unset ones below it with defaults, and those
// fillers are counted and saved like real values.
TEST(CQVMessageDataTest, SettersGrowToTheIndexAndSkippedEntriesHoldDefaults)
{
    CQVMessageData data;
    data.SetObjectId(2, 0x44);
    data.SetInt(3, 9);
    data.SetFloat(1, 2.5f);
    data.SetText(2, "said");
    // A negative index is ignored: the int list keeps the 4 entries made by setting index 3.
    data.SetInt(-1, 5);
    EXPECT_EQ(data.objects.GetCount(), 3);
    EXPECT_EQ(data.GetObjectId(0), kInvalidObjectId);
    EXPECT_EQ(data.GetObjectId(2), 0x44u);
    EXPECT_EQ(data.GetObjectId(5), kInvalidObjectId);
    EXPECT_EQ(data.ints.GetCount(), 4);
    EXPECT_EQ(data.GetInt(0), 0);
    EXPECT_EQ(data.GetInt(-1), 0);
    EXPECT_EQ(data.GetFloat(0), 0.0f);
    EXPECT_EQ(data.GetFloat(7), 0.0f);
    EXPECT_TRUE(data.GetText(0).IsEmpty());
    EXPECT_STREQ(data.GetText(2).GetChars(), "said");
}

TEST(CQVMessageDataTest, CopyLeavesTheTargetWithExactlyTheSourceValues)
{
    CQVMessageData source;
    source.type = 7;
    source.SetInt(0, 11);
    source.SetText(0, "hit");
    CQVMessageData target;
    // The target starts with more entries than the source so that leftovers would show: ints must
    // shrink from 5 to 1, floats and objects to none.
    for (int i = 0; i < 5; ++i) {
        target.SetInt(i, 100 + i);
        target.SetObjectId(i, 0x10);
        target.SetFloat(i, 1.0f);
    }
    source.CopyTo(&target);
    source.CopyTo(nullptr);
    EXPECT_EQ(target.type, 7);
    EXPECT_EQ(target.ints.GetCount(), 1);
    EXPECT_EQ(target.GetInt(0), 11);
    EXPECT_EQ(target.floats.GetCount(), 0);
    EXPECT_EQ(target.objects.GetCount(), 0);
    EXPECT_EQ(target.texts.GetCount(), 1);
    EXPECT_STREQ(target.GetText(0).GetChars(), "hit");
}

TEST(CQVMessageDataTest, SavesAllFiveFieldsAndLoadsThemBack)
{
    CResGFF file;
    CResGFFStruct root;
    ASSERT_TRUE(file.CreateEmpty(root, "TEST"));
    CResGFFStruct emptyStruct;
    ASSERT_TRUE(file.WriteStruct(emptyStruct, root, "Empty", 0));
    EXPECT_EQ(CQVMessageData().Save(file, emptyStruct), 1);
    // The five are the type and the four lists, which are written even when empty so that reading
    // them succeeds.
    EXPECT_EQ(file.GetFieldCount(emptyStruct), 5);
    for (const char* label : {"IntList", "FloatList", "ObjectIDList", "StringList"}) {
        CResGFFList list;
        ASSERT_TRUE(file.ReadList(list, emptyStruct, label)) << label;
        EXPECT_EQ(file.GetListSize(list), 0u) << label;
    }

    CQVMessageData data;
    data.type = 3;
    data.SetInt(1, -4);
    data.SetFloat(0, 0.25f);
    data.SetObjectId(1, 0x99);
    data.SetText(0, "Parrying");
    CResGFFStruct full;
    ASSERT_TRUE(file.WriteStruct(full, root, "Full", 0));
    data.Save(file, full);

    CQVMessageData loaded;
    EXPECT_EQ(loaded.Load(file, full), 1);
    EXPECT_EQ(loaded.type, 3);
    EXPECT_EQ(loaded.ints.GetCount(), 2);
    EXPECT_EQ(loaded.GetInt(1), -4);
    EXPECT_EQ(loaded.GetFloat(0), 0.25f);
    // Only index 1 was set, yet two ids come back: the filler at index 0 is saved too, so 0x99
    // keeps its place.
    EXPECT_EQ(loaded.objects.GetCount(), 2);
    EXPECT_EQ(loaded.GetObjectId(0), kInvalidObjectId);
    EXPECT_EQ(loaded.GetObjectId(1), 0x99u);
    EXPECT_STREQ(loaded.GetText(0).GetChars(), "Parrying");
}

} // namespace
