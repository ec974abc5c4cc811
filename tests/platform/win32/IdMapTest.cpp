// The id map: ids handed out in order within the clamped range, look-ups,
// replacement, and the hash table's growth by size rows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/IdMap.h"

namespace {

using TlsMap = Zel::Zel_PtrMap<unsigned int, unsigned long, 0u, 4294967294u>;
// Ids 2 to 5 only, so that the range runs out.
using SmallMap = Zel::Zel_PtrMap<unsigned int, unsigned long, 0u, 5u>;

TEST(IdMapTest, HandsOutIdsInOrderFromTwo)
{
    TlsMap map;
    std::vector<unsigned int> ids;
    for (int i = 0; i < 4; ++i) {
        const unsigned int id = map.NextFreeId();
        map.Insert(id, 100 + id);
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<unsigned int>{2, 3, 4, 5}));
    EXPECT_EQ(map.Lookup(4), 104u);
}

TEST(IdMapTest, LookupOfReservedOrMissingIdsGivesZero)
{
    TlsMap map;
    map.Insert(0, 7);
    map.Insert(1, 7);
    map.Insert(2, 9);
    for (const unsigned int id : {0u, 1u, 3u, 0xFFFFFFFDu})
        EXPECT_EQ(map.Lookup(id), 0u) << id;
    EXPECT_EQ(map.Size(), 1u);
}

TEST(IdMapTest, ReinsertingReplacesTheValueWithoutAddingAnEntry)
{
    TlsMap map;
    map.Insert(2, 10);
    map.Insert(2, 20);
    EXPECT_EQ(map.Lookup(2), 20u);
    EXPECT_EQ(map.Size(), 1u);
}

TEST(IdMapTest, TableGrowsAtTheThresholdOfEachRow)
{
    struct Case {
        unsigned int insertions;
        std::uint32_t buckets;
    };
    const Case cases[] = {{1, 5}, {2, 5}, {3, 7}, {4, 7}, {5, 13}, {9, 19}, {17, 43}};
    for (const Case& c : cases) {
        TlsMap map;
        for (unsigned int id = 2; id < 2 + c.insertions; ++id)
            map.Insert(id, id);
        EXPECT_EQ(map.BucketCount(), c.buckets) << c.insertions << " insertions";
    }
}

TEST(IdMapTest, EveryValueSurvivesTheRebuilds)
{
    TlsMap map;
    // Spread keys so that probe sequences collide and wrap.
    for (unsigned int i = 0; i < 3000; ++i)
        map.Insert(2 + i * 37, i + 1);
    EXPECT_EQ(map.Size(), 3000u);
    for (unsigned int i = 0; i < 3000; ++i)
        ASSERT_EQ(map.Lookup(2 + i * 37), i + 1) << i;
    EXPECT_EQ(map.Lookup(3), 0u);
}

TEST(IdMapTest, ExhaustedRangeReusesIdsHoldingZeroThenGivesZero)
{
    SmallMap map;
    for (unsigned int id = 2; id <= 5; ++id) {
        ASSERT_EQ(map.NextFreeId(), id);
        map.Insert(id, 1);
    }
    EXPECT_EQ(map.NextFreeId(), 0u);
    map.Insert(3, 0);
    EXPECT_EQ(map.NextFreeId(), 3u);
}

TEST(IdMapTest, RangeTopIsClampedBelowTheReservedValues)
{
    EXPECT_EQ(TlsMap::kFirstId, 2u);
    EXPECT_EQ(TlsMap::kLastAllowedId, 0xFFFFFFFDu);
    TlsMap map;
    map.Insert(0xFFFFFFFC, 1);
    EXPECT_EQ(map.NextFreeId(), 0xFFFFFFFDu);
    map.Insert(0xFFFFFFFD, 1);
    // Past the top the map looks for the first unused id from the bottom.
    EXPECT_EQ(map.NextFreeId(), 2u);
}

} // namespace
