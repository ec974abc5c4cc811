/*
 * Keeps the area state common to both sides and answers plane geometry questions. Boxes and ids of
 * blocking objects lie in two parallel arrays, where one index names the same object in both, so
 * every change has to touch both alike. The segment test uses no area state.
 */
#include "game/CQVArea.h"

#include <algorithm>

CQVArea::CQVArea() = default;

CQVArea::~CQVArea() = default;

std::int32_t CQVArea::IsInIgnoreList(const CQVSObject*, const CExoArray<CQVSObject*>*)
{
    return 0;
}

std::int32_t CQVArea::SetBackgroundValues(float sceneValue0, float sceneValue1, float red, float green, float blue)
{
    m_properties.sceneValues[0] = sceneValue0;
    m_properties.sceneValues[1] = sceneValue1;
    m_properties.backgroundColor = Vector{red, green, blue};
    return 1;
}

std::int32_t CQVArea::SetIsNight(std::uint32_t isNight)
{
    m_properties.isNight = static_cast<std::int32_t>(isNight);
    return 1;
}

std::int32_t CQVArea::SetWindPower(std::uint8_t windPower)
{
    m_properties.windPower = windPower;
    return 1;
}

void CQVArea::ResetGrid()
{
    // Each replaced array is freed by the deleter stored with it. The area properties are left
    // alone.
    m_gridArrays = {};
    m_blockingBoxCapacity = 0;
    m_blockingBoxCount = 0;
    m_blockingBoxes.reset();
    m_blockingIds.reset();
}

std::int32_t CQVArea::AddBlockingBox(ObjectId id, const Vector& minimum, const Vector& maximum)
{
    if (m_blockingBoxCount == m_blockingBoxCapacity) {
        // Capacity runs 0, 8, 16, 32; the minimum matters only for the first allocation, where
        // doubling 0 would give no room.
        const std::int32_t capacity = std::max(m_blockingBoxCount * 2, kMinBlockingBoxCapacity);
        auto boxes = std::make_unique<BlockingBox[]>(capacity);
        auto ids = std::make_unique<std::uint64_t[]>(capacity);
        std::copy_n(m_blockingBoxes.get(), m_blockingBoxCount, boxes.get());
        std::copy_n(m_blockingIds.get(), m_blockingBoxCount, ids.get());
        m_blockingBoxes = std::move(boxes);
        m_blockingIds = std::move(ids);
        m_blockingBoxCapacity = capacity;
    }
    m_blockingBoxes[m_blockingBoxCount] = BlockingBox{minimum, maximum};
    // Ids are not checked for duplicates: an object added twice has two entries and needs two
    // removals.
    m_blockingIds[m_blockingBoxCount] = id;
    return ++m_blockingBoxCount;
}

std::int32_t CQVArea::RemoveBlockingBox(ObjectId id)
{
    const std::uint64_t* ids = m_blockingIds.get();
    const std::uint64_t* found = std::find(ids, ids + m_blockingBoxCount, std::uint64_t{id});
    if (found == ids + m_blockingBoxCount) {
        return 0;
    }
    const std::int32_t index = static_cast<std::int32_t>(found - ids);
    // Later entries move down one place in both arrays: removing index 1 of 4 moves 2 and 3 to 1
    // and 2. The capacity stays.
    std::copy(m_blockingBoxes.get() + index + 1, m_blockingBoxes.get() + m_blockingBoxCount,
              m_blockingBoxes.get() + index);
    std::copy(m_blockingIds.get() + index + 1, m_blockingIds.get() + m_blockingBoxCount, m_blockingIds.get() + index);
    --m_blockingBoxCount;
    return 1;
}

namespace {

bool IsWithin(float value, float end0, float end1)
{
    // The ends may come in either order, as a segment can run towards smaller coordinates.
    return value >= std::min(end0, end1) && value <= std::max(end0, end1);
}

} // namespace

bool CQVArea::IntersectSegments(float& x, float& y, float x1, float y1, float x2, float y2, float x3, float y3,
                                float x4, float y4)
{
    const Vector directionA{x2 - x1, y2 - y1, 0.0f};
    const Vector directionB{x4 - x3, y4 - y3, 0.0f};
    const float cosine = DotProduct(directionA, directionB) / directionA.Magnitude() / directionB.Magnitude();
    // Only an exact 1 is caught here; opposite directions give -1 and go on to the cases below,
    // with x and y still unwritten.
    if (cosine == 1.0f) {
        return false;
    }

    // B's line as y = slopeB x + interceptB; a vertical B gives an infinite
    // slope, which only the vertical-A case below meets, and then fails its
    // range tests.
    const float slopeB = directionB.y / directionB.x;
    const float interceptB = y3 - slopeB * x3;
    // A vertical A is handled first because its own slope would divide by zero.
    if (x1 == x2) {
        x = x1;
        y = slopeB * x + interceptB;
        return IsWithin(y, y3, y4) && IsWithin(x, x3, x4) && IsWithin(y, y1, y2);
    }

    const float slopeA = directionA.y / directionA.x;
    if (x3 == x4) {
        x = x3;
        y = y1 - slopeA * x1 + slopeA * x3;
        return IsWithin(y, y1, y2) && IsWithin(x, x1, x2) && IsWithin(y, y3, y4);
    }

    // Catches the remaining parallels, such as opposite directions, before the division by the
    // slope difference.
    if (slopeB - slopeA == 0.0f) {
        return false;
    }
    // For A (0,0) to (4,4) and B (0,4) to (4,0), the slopes are 1 and -1 and interceptB is 4, so x
    // = 4 / 2 = 2 and y = 4 - 2 = 2.
    x = (interceptB - (y1 - slopeA * x1)) / (slopeA - slopeB);
    y = interceptB + slopeB * x;
    // Neither line is vertical here, so x alone tells whether the crossing lies within each
    // segment.
    return IsWithin(x, x3, x4) && IsWithin(x, x1, x2);
}
