/*
 * Checks how a plane list grows and empties, and that a tree node starts bare and takes its
 * subtrees with it. The subtree test builds its tree from a counting subclass that reports through
 * an outside counter, because a destroyed node can no longer be asked anything.
 */
#include "exobase/SpatialTreeNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(PlaneListTest, GrowsToEightThenDoublesKeepingItsPlanes)
{
    PlaneList list;
    EXPECT_EQ(list.GetCapacity(), 0u);
    // Entry i is the capacity after i + 1 additions: the ninth plane turns 8 into 16 and the
    // seventeenth turns 16 into 32.
    const std::vector<std::uint32_t> expectedCapacity = {8, 8, 8, 8, 8, 8, 8, 8, 16, 16, 16, 16, 16, 16, 16, 16, 32};
    for (std::uint32_t i = 0; i < expectedCapacity.size(); ++i) {
        list.Add(Plane{Vector{static_cast<float>(i), 0.0f, 0.0f}, -static_cast<float>(i)});
        EXPECT_EQ(list.GetCapacity(), expectedCapacity[i]) << "after " << i + 1;
    }
    ASSERT_EQ(list.GetCount(), expectedCapacity.size());
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
        EXPECT_EQ(list[i].normal.x, static_cast<float>(i));
        EXPECT_EQ(list[i].distance, -static_cast<float>(i));
    }
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    // Clearing drops the planes but keeps the storage.
    EXPECT_EQ(list.GetCapacity(), 32u);
}

// Counts node destructions, so that a test sees whole subtrees go.
struct CountedNode : SpatialTreeNode {
    explicit CountedNode(int* destroyed) : SpatialTreeNode(Plane{kUnitZ, -1.0f}), m_destroyed(destroyed) {}
    ~CountedNode() override { ++*m_destroyed; }

    // Not owned: the counter must outlive the nodes, which is why the tree below lives in an inner
    // scope.
    int* m_destroyed;
};

TEST(SpatialTreeNodeTest, NewNodeHasItsPlaneAndNothingElse)
{
    const SpatialTreeNode node(Plane{kUnitY, 2.5f});
    EXPECT_EQ(node.plane.normal, kUnitY);
    EXPECT_EQ(node.plane.distance, 2.5f);
    EXPECT_FALSE(node.IsLeaf());
    EXPECT_EQ(node.back, nullptr);
    EXPECT_EQ(node.front, nullptr);
    EXPECT_TRUE(node.backClipPlanes.IsEmpty());
    EXPECT_TRUE(node.frontClipPlanes.IsEmpty());
    EXPECT_TRUE(node.splitPolygon.empty());
}

TEST(SpatialTreeNodeTest, DestroyingANodeDestroysBothSubtrees)
{
    int destroyed = 0;
    {
        auto root = std::make_unique<CountedNode>(&destroyed);
        root->back = std::make_unique<CountedNode>(&destroyed);
        root->front = std::make_unique<CountedNode>(&destroyed);
        root->front->front = std::make_unique<CountedNode>(&destroyed);
        root->front->splitPolygon = {kUnitX, kUnitY, kUnitZ};
        root->front->backClipPlanes.Add(Plane{kUnitX, 0.0f});
    }
    // The root, its two children and one grandchild.
    EXPECT_EQ(destroyed, 4);
}

}  // namespace
