// The binary walkmesh form "DZN V1.0", shared by the room, door and
// placeable walkmeshes: a 136-byte header of counts and offsets followed by
// the arrays, which a loaded mesh uses where they lie in the resource. The
// record types here are the arrays' elements, laid out as in the file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exobase/Vector.h"

namespace WalkmeshFormat {

inline constexpr char kMagic[8] = {'D', 'Z', 'N', ' ', 'V', '1', '.', '0'};
inline constexpr std::size_t kMagicSize = sizeof(kMagic);
inline constexpr std::size_t kHeaderSize = 136;

// Header field offsets.
inline constexpr std::size_t kWorldCoordinates = 8;
inline constexpr std::size_t kUsePoint1 = 12;
inline constexpr std::size_t kUsePoint2 = 24;
inline constexpr std::size_t kWorldUsePoint1 = 36;
inline constexpr std::size_t kWorldUsePoint2 = 48;
inline constexpr std::size_t kNodePosition = 60;
inline constexpr std::size_t kVertexCount = 72;
inline constexpr std::size_t kVertexOffset = 76;
inline constexpr std::size_t kFaceCount = 80;
inline constexpr std::size_t kFaceOffset = 84;
inline constexpr std::size_t kMaterialOffset = 88;
inline constexpr std::size_t kNormalOffset = 92;
inline constexpr std::size_t kDistanceOffset = 96;
inline constexpr std::size_t kNodeCount = 100;
inline constexpr std::size_t kNodeOffset = 104;
inline constexpr std::size_t kRootNode = 108;
inline constexpr std::size_t kWalkableFaceCount = 112;
inline constexpr std::size_t kAdjacencyOffset = 116;
inline constexpr std::size_t kEdgeCount = 120;
inline constexpr std::size_t kEdgeOffset = 124;
inline constexpr std::size_t kPerimeterCount = 128;
inline constexpr std::size_t kPerimeterOffset = 132;
// Door and placeable files hold zeros from here to the end of the header.
inline constexpr std::size_t kRoomExtrasStart = kNodeCount;

// The value every tree node this engine writes holds in its unused field.
inline constexpr std::int32_t kNodeUnusedValue = 4;

} // namespace WalkmeshFormat

// A face: three vertex indices; edge e runs from vertex e to vertex (e + 1)
// mod 3 and has the number face * 3 + e.
struct CQVMeshFace {
    std::int32_t vertices[3];
};
static_assert(sizeof(CQVMeshFace) == 12);

// A node of a room walkmesh's bounding-box tree.
struct CQVAabbNode {
    Vector minimum;
    Vector maximum;
    // The face of a leaf; -1 for an inner node.
    std::int32_t face;
    std::int32_t unused;
    // Of an inner node: the axis along which the second child's centre lies
    // further than the first's (1, 2, 4 for +x, +y, +z; 8, 16, 32 for -x, -y,
    // -z); 0 in a leaf.
    std::int32_t splitBits;
    std::int32_t firstChild;
    std::int32_t secondChild;
};
static_assert(sizeof(CQVAabbNode) == 44);

// A boundary edge of a room walkmesh and the room its surface continues into
// across it (its index in the area's room list), or -1.
struct CQVPerimeterEdge {
    std::int32_t edge;
    std::int32_t transition;
};
static_assert(sizeof(CQVPerimeterEdge) == 8);
