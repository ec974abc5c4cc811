// The module's tag table: byte-order sorting, insertion order within a tag,
// removal and growth.
#include "server/app/CQVSTagTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CQVSTagTableTest, EntriesOfOneTagKeepTheirOrder)
{
    CQVSTagTable table;
    table.Add("gate", 10);
    table.Add("Gate", 11);
    table.Add("gatehouse", 12);
    table.Add("gat", 13);
    table.Add("gate", 14);
    table.Add("gate", 10);

    struct Case {
        const char* tag;
        std::int32_t n;
        ObjectId id;
    };
    const Case cases[] = {
        {"gate", 0, 10},      {"gate", 1, 14}, {"gate", 2, 10},      {"gate", 3, kInvalidObjectId},
        {"Gate", 0, 11},      {"GATE", 0, kInvalidObjectId},         {"gat", 0, 13},
        {"gatehouse", 0, 12}, {"gatehouse", 1, kInvalidObjectId},    {"gates", 0, kInvalidObjectId},
        {"", 0, kInvalidObjectId},                                   {"gate", -1, kInvalidObjectId},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetNth(c.tag, c.n), c.id) << c.tag << " " << c.n;
    }

    // Only accepted entries count towards n.
    EXPECT_EQ(table.FindNth("gate", 0, [](ObjectId id) { return id != 10; }), 14u);
    EXPECT_EQ(table.FindNth("gate", 1, [](ObjectId id) { return id != 14; }), 10u);
    EXPECT_EQ(table.FindNth("gate", 1, [](ObjectId id) { return id == 14; }), kInvalidObjectId);
}

TEST(CQVSTagTableTest, RemovalNeedsTheIdUnderItsOwnTag)
{
    CQVSTagTable table;
    table.Add("bell", 1);
    table.Add("cart", 2);
    table.Add("cart", 3);

    // Id 1 stands only under "bell": asking for it under "anvil" finds it
    // under the wrong tag, and under "cart" finds nothing.
    EXPECT_EQ(table.Remove("anvil", 1), 0);
    EXPECT_EQ(table.Remove("cart", 1), 0);
    EXPECT_EQ(table.GetCount(), 3u);

    EXPECT_EQ(table.Remove("cart", 2), 1);
    EXPECT_EQ(table.GetNth("cart", 0), 3u);
    EXPECT_EQ(table.Remove("cart", 2), 0);
    EXPECT_EQ(table.GetCount(), 2u);
}

// A tag naming many objects keeps their order through removals, also
// where the index moves ids between its first slots and the rest.
TEST(CQVSTagTableTest, ManyObjectsOfOneTagKeepTheirOrderThroughRemovals)
{
    CQVSTagTable table;
    for (ObjectId id = 1; id <= 5; ++id) {
        table.Add("lamp", id);
    }
    table.Add("lamp", 3);
    EXPECT_EQ(table.Remove("lamp", 1), 1);
    EXPECT_EQ(table.Remove("lamp", 3), 1);
    EXPECT_EQ(table.Remove("lamp", 9), 0);
    std::vector<ObjectId> left;
    for (std::int32_t n = 0; table.GetNth("lamp", n) != kInvalidObjectId; ++n) {
        left.push_back(table.GetNth("lamp", n));
    }
    EXPECT_EQ(left, (std::vector<ObjectId>{2, 4, 5, 3}));
    EXPECT_EQ(table.FindNth("lamp", 1, [](ObjectId id) { return id != 4; }), 5u);
    for (const ObjectId id : {2, 4, 5, 3}) {
        EXPECT_EQ(table.Remove("lamp", id), 1);
    }
    EXPECT_EQ(table.GetNth("lamp", 0), kInvalidObjectId);
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST(CQVSTagTableTest, GrowsFromSixteenByDoublingAndKeepsLongTags)
{
    CQVSTagTable table;
    EXPECT_EQ(table.GetCapacity(), 0u);
    for (ObjectId id = 0; id < 16; ++id) {
        table.Add("lamp", id);
    }
    EXPECT_EQ(table.GetCapacity(), 16u);
    table.Add("lamp", 16);
    EXPECT_EQ(table.GetCapacity(), 32u);
    for (std::int32_t n = 0; n <= 16; ++n) {
        EXPECT_EQ(table.GetNth("lamp", n), static_cast<ObjectId>(n));
    }

    // Tags longer than a fixed field would hold are told apart whole.
    const std::string stem(60, 'k');
    table.Add((stem + "a").c_str(), 100);
    table.Add((stem + "b").c_str(), 101);
    EXPECT_EQ(table.GetNth((stem + "b").c_str(), 0), 101u);
    EXPECT_EQ(table.GetNth(stem.c_str(), 0), kInvalidObjectId);

    table.Clear();
    EXPECT_EQ(table.GetCount(), 0u);
    EXPECT_EQ(table.GetCapacity(), 0u);
}

} // namespace
