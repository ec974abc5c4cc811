// The mini-game's object table: where a new object's index comes from, a
// full table, the kind filters and the whole-name search.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "MiniGameFixture.h"

namespace {

using namespace MiniGameTest;

// Distinct addresses standing for objects: the table only files them.
CQVMiniGameObject* Stand(std::array<char, CQVMiniGameObjectTable::kSize + 1>& slots, int n)
{
    return reinterpret_cast<CQVMiniGameObject*>(&slots[static_cast<std::size_t>(n)]);
}

TEST(CQVMiniGameObjectTableTest, ANewObjectTakesTheCursorOrTheNextFreeSlotAndAFullTableGives255)
{
    CQVMiniGameObjectTable table;
    std::array<char, CQVMiniGameObjectTable::kSize + 1> slots{};
    for (int n = 0; n < CQVMiniGameObjectTable::kSize; ++n) {
        ASSERT_EQ(table.Allocate(Stand(slots, n)), n);
    }
    EXPECT_EQ(table.Allocate(Stand(slots, CQVMiniGameObjectTable::kSize)), CQVMiniGameObjectTable::kNoObject);
    // Freeing 2 of the full table: the search wraps to it and the cursor
    // stays there.
    table.Release(2, Stand(slots, 2));
    EXPECT_EQ(table.Allocate(Stand(slots, 2)), 2);
    EXPECT_EQ(table.GetCursor(), 2);
    for (int n = 5; n < CQVMiniGameObjectTable::kSize; ++n) {
        table.Release(n, Stand(slots, n));
    }
    // 0 to 4 used, the cursor at 2: the next is 5, which becomes the cursor;
    // freed again, 5 is taken again.
    EXPECT_EQ(table.Allocate(Stand(slots, 5)), 5);
    EXPECT_EQ(table.GetCursor(), 5);
    table.Release(5, Stand(slots, 5));
    EXPECT_EQ(table.Allocate(Stand(slots, 6)), 5);
    // A slot is freed only by the object it holds.
    table.Release(5, Stand(slots, 7));
    EXPECT_EQ(table.Allocate(Stand(slots, 8)), 6);
}

class ObjectTableFixture : public MiniGameFixture {};

TEST_F(ObjectTableFixture, TheFiltersSortTheKindsAndTheNameSearchComparesWholeNames)
{
    CQVMiniPlayer player(nullptr);
    CQVMiniEnemy trigger(nullptr);
    trigger.SetTrigger(true);
    CQVMiniEnemy solid(nullptr);
    CQVMGObstacle rock(CreateModelGob(kRock, "", nullptr, nullptr));
    CQVMiniGameObjectTable& table = GetMiniGameObjectTable();
    struct Case {
        std::int32_t filter;
        bool player, trigger, solid, rock;
    };
    const Case cases[] = {{CQVMiniGameObjectTable::kFilterAny, true, true, true, true},
                          {CQVMiniGameObjectTable::kFilterPlayer, true, false, false, false},
                          {CQVMiniGameObjectTable::kFilterEnemy, false, true, true, false},
                          {CQVMiniGameObjectTable::kFilterObstacle, false, false, false, true},
                          {CQVMiniGameObjectTable::kFilterFollower, true, true, true, false},
                          {CQVMiniGameObjectTable::kFilterTriggerEnemy, false, true, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.GetObject(player.GetIndex(), c.filter) != nullptr, c.player) << c.filter;
        EXPECT_EQ(table.GetObject(trigger.GetIndex(), c.filter) != nullptr, c.trigger) << c.filter;
        EXPECT_EQ(table.GetObject(solid.GetIndex(), c.filter) != nullptr, c.solid) << c.filter;
        EXPECT_EQ(table.GetObject(rock.GetIndex(), c.filter) != nullptr, c.rock) << c.filter;
    }
    EXPECT_EQ(table.GetObject(255), nullptr);
    EXPECT_EQ(table.GetObject(-1), nullptr);
    EXPECT_EQ(table.FindByName(CExoText(kRock)), &rock);
    EXPECT_EQ(table.FindByName(CExoText("zt_ro")), nullptr);
    EXPECT_EQ(table.FindByName(CExoText("zt_rock2")), nullptr);
}

} // namespace
