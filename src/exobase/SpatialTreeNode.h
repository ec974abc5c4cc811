// A node of the scene's spatial tree: a splitting plane with a back and a
// front subtree, the polygon that lies on the plane and the clip planes the
// view traversal keeps per side. The scene builds the tree when it builds its
// rooms (and derives its own node data from this type); the geometric queries
// of the base library walk it by point, sphere, box, segment and view.
//
// The node lives in the base library, not with the scene, because the walks
// that read it belong to the base library, which sits below the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Plane.h"
#include "exobase/Vector.h"

// The tree's growable lists start at this many entries and double when full.
inline constexpr std::uint32_t kTreeListFirstCapacity = 8;

// The leaf tag of a splitting node; any other tag marks a leaf.
inline constexpr std::uint32_t kSplittingNodeTag = 0;
// The leaf tag that the segment query treats as solid.
inline constexpr std::uint32_t kSolidLeafTag = 1;

// A list of planes that the view traversal fills per node and hands to the
// scene's visitor.
class PlaneList {
public:
    PlaneList() = default;
    PlaneList(const PlaneList&) = delete;
    PlaneList& operator=(const PlaneList&) = delete;

    // Appends the plane, growing a full list to kTreeListFirstCapacity
    // entries when it has none and to twice its size otherwise.
    void Add(const Plane& plane);
    // Forgets the planes and keeps the storage for the next ones.
    void Clear() { m_count = 0; }

    std::uint32_t GetCount() const { return m_count; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }
    // The index must be below the count.
    const Plane& operator[](std::uint32_t index) const { return m_planes[index]; }

private:
    std::unique_ptr<Plane[]> m_planes;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
};

struct SpatialTreeNode {
    // A node with the given plane and everything else empty: no children, a
    // splitting node's tag, no polygon and no clip planes.
    explicit SpatialTreeNode(const Plane& splitPlane);
    // Destroys the back and the front subtree before the node's own data.
    virtual ~SpatialTreeNode();
    SpatialTreeNode(const SpatialTreeNode&) = delete;
    SpatialTreeNode& operator=(const SpatialTreeNode&) = delete;

    bool IsLeaf() const { return leafTag != kSplittingNodeTag; }

    Plane plane;
    std::unique_ptr<SpatialTreeNode> back;
    std::unique_ptr<SpatialTreeNode> front;
    std::uint32_t leafTag = kSplittingNodeTag;
    PlaneList backClipPlanes;
    PlaneList frontClipPlanes;
    // The polygon of the splitting plane that the view traversal classifies
    // against its clip planes.
    std::vector<Vector> splitPolygon;
};
