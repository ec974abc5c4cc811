#include "game/CQVArea.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

Vector Corner(float value)
{
    return Vector{value, value + 1.0f, value + 2.0f};
}

std::vector<ObjectId> IdsOf(const CQVArea& area)
{
    std::vector<ObjectId> ids;
    for (std::int32_t index = 0; index < area.GetBlockingBoxCount(); ++index) {
        ids.push_back(area.GetBlockingBoxId(index));
    }
    return ids;
}

TEST(CQVAreaTest, NewAreaHasTheFileDefaults)
{
    const CQVArea area;
    const CQVAreaProperties& properties = area.GetProperties();
    EXPECT_EQ(properties.shadowOpacity, 50);
    EXPECT_EQ(properties.dayNightCycle, 1);
    EXPECT_EQ(properties.isNight, 0);
    EXPECT_EQ(properties.windPower, 0);
    EXPECT_FALSE(properties.defaultEnvMap.IsSet());
    EXPECT_EQ(area.GetBlockingBoxCount(), 0);
    EXPECT_EQ(area.GetBlockingBoxCapacity(), 0);
}

TEST(CQVAreaTest, BlockingBoxListGrowsToEightThenDoubles)
{
    CQVArea area;
    for (std::int32_t i = 0; i < 17; ++i) {
        EXPECT_EQ(area.AddBlockingBox(100 + i, Corner(float(i)), Corner(float(i) + 5.0f)), i + 1);
        EXPECT_EQ(area.GetBlockingBoxCapacity(), i < 8 ? 8 : i < 16 ? 16 : 32) << "after entry " << i + 1;
    }
    // Every entry survives the moves into larger arrays.
    for (std::int32_t i = 0; i < 17; ++i) {
        EXPECT_EQ(area.GetBlockingBoxId(i), ObjectId(100 + i));
        EXPECT_EQ(area.GetBlockingBox(i).minimum, Corner(float(i)));
        EXPECT_EQ(area.GetBlockingBox(i).maximum, Corner(float(i) + 5.0f));
    }
}

TEST(CQVAreaTest, RemovingABlockingBoxKeepsTheOthersInOrder)
{
    CQVArea area;
    EXPECT_EQ(area.RemoveBlockingBox(5), 0) << "empty list";

    area.AddBlockingBox(1, Corner(1), Corner(2));
    area.AddBlockingBox(2, Corner(3), Corner(4));
    area.AddBlockingBox(3, Corner(5), Corner(6));
    area.AddBlockingBox(2, Corner(7), Corner(8));
    EXPECT_EQ(area.RemoveBlockingBox(9), 0);
    EXPECT_EQ(area.RemoveBlockingBox(2), 1);
    EXPECT_EQ(IdsOf(area), (std::vector<ObjectId>{1, 3, 2}));
    EXPECT_EQ(area.GetBlockingBox(1).minimum, Corner(5));
    EXPECT_EQ(area.GetBlockingBox(2).minimum, Corner(7)) << "only the first entry of an id goes";

    EXPECT_EQ(area.RemoveBlockingBox(2), 1);
    EXPECT_EQ(area.RemoveBlockingBox(1), 1);
    EXPECT_EQ(area.RemoveBlockingBox(3), 1);
    EXPECT_EQ(area.GetBlockingBoxCount(), 0);
    EXPECT_EQ(area.AddBlockingBox(4, Corner(0), Corner(1)), 1) << "the emptied list takes entries again";
}

TEST(CQVAreaTest, SettersStoreTheirValuesAndIgnoreListsAreNeverConsulted)
{
    CQVArea area;
    EXPECT_EQ(area.SetBackgroundValues(0.5f, 2.0f, 0.1f, 0.2f, 0.3f), 1);
    EXPECT_EQ(area.SetIsNight(1), 1);
    EXPECT_EQ(area.SetWindPower(7), 1);
    const CQVAreaProperties& properties = area.GetProperties();
    EXPECT_EQ(properties.sceneValues[0], 0.5f);
    EXPECT_EQ(properties.sceneValues[1], 2.0f);
    EXPECT_EQ(properties.backgroundColor, (Vector{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(properties.isNight, 1);
    EXPECT_EQ(properties.windPower, 7);

    CExoArray<CQVSObject*> list;
    list.Add(nullptr);
    EXPECT_EQ(area.IsInIgnoreList(nullptr, &list), 0);
}

// An element that counts its destructions, standing for the room and walk
// data a derived area keeps in the base's grid arrays.
struct CountedElement {
    ~CountedElement()
    {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
    int* destroyed = nullptr;
};

class GridArea : public CQVArea {
public:
    void Fill(int index, int count, int* destroyed)
    {
        auto elements = std::make_unique<CountedElement[]>(count);
        for (int i = 0; i < count; ++i) {
            elements[i].destroyed = destroyed;
        }
        SetGridArray(index, std::move(elements), count);
    }
    int Count(int index) const { return GetGridArrayCount(index); }
};

TEST(CQVAreaTest, GridArraysAreFreedWithTheAreaOrByResetGrid)
{
    int destroyed = 0;
    {
        GridArea area;
        area.Fill(0, 3, &destroyed);
        area.Fill(CQVArea::kGridArrayCount - 1, 2, &destroyed);
        area.AddBlockingBox(1, Corner(0), Corner(1));
        area.ResetGrid();
        EXPECT_EQ(destroyed, 5);
        EXPECT_EQ(area.Count(0), 0);
        EXPECT_EQ(area.GetBlockingBoxCount(), 0);
        EXPECT_EQ(area.GetBlockingBoxCapacity(), 0);

        area.Fill(3, 4, &destroyed);
    }
    EXPECT_EQ(destroyed, 9);
}

TEST(CQVAreaTest, IntersectSegments)
{
    struct Case {
        const char* what;
        float a[4];
        float b[4];
        bool meets;
        bool pointWritten;
        float x;
        float y;
    };
    const Case cases[] = {
        {"diagonals cross", {0, 0, 2, 2}, {0, 2, 2, 0}, true, true, 1, 1},
        {"parallel, same direction", {0, 0, 1, 0}, {0, 1, 1, 1}, false, false, 0, 0},
        {"parallel, opposite directions", {0, 0, 1, 1}, {2, 3, 0, 1}, false, false, 0, 0},
        {"A vertical", {1, -1, 1, 1}, {0, 0, 2, 0}, true, true, 1, 0},
        {"B vertical", {0, 0, 2, 2}, {1, -5, 1, 5}, true, true, 1, 1},
        // Each range test has a case that only it refuses.
        {"crossing beyond both segments", {0, 0, 1, 1}, {3, 0, 2, 1}, false, true, 1.5f, 1.5f},
        {"crossing on B, beyond A's end", {0, 0, 1, 1}, {3, 0, 1, 2}, false, true, 1.5f, 1.5f},
        {"crossing on A, beyond B's end", {0, 0, 4, 4}, {3, 0, 2.5f, 0.5f}, false, true, 1.5f, 1.5f},
        {"A vertical, crossing on B beyond A", {1, 2, 1, 3}, {0, 0, 2, 0}, false, true, 1, 0},
        {"A vertical, crossing on A beyond B", {1, -1, 1, 1}, {2, 0, 3, 0}, false, true, 1, 0},
        {"B vertical, crossing on B beyond A", {2, 0, 3, 0}, {1, -1, 1, 1}, false, true, 1, 0},
        {"B vertical, crossing on A beyond B", {0, 0, 2, 2}, {1, 2, 1, 3}, false, true, 1, 1},
        {"segments meet at their ends", {0, 0, 1, 1}, {1, 1, 2, 0}, true, true, 1, 1},
    };
    for (const Case& c : cases) {
        float x = -100.0f;
        float y = -100.0f;
        EXPECT_EQ(CQVArea::IntersectSegments(x, y, c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3]),
                  c.meets)
            << c.what;
        if (c.pointWritten) {
            EXPECT_FLOAT_EQ(x, c.x) << c.what;
            EXPECT_FLOAT_EQ(y, c.y) << c.what;
        } else {
            EXPECT_EQ(x, -100.0f) << c.what;
            EXPECT_EQ(y, -100.0f) << c.what;
        }
    }
}

} // namespace
