// Builders of walkmesh files: the text form (room "aabb" nodes, door and
// placeable trimesh and use-point blocks, alone or inside a model text) and
// the binary "DZN V1.0" form laid out from arrays the caller gives, plus the
// surface-material table the walkmeshes' materials index and a few shapes
// that tests and the demo data walk on.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datatools/TwoDABuilder.h"

namespace DataTools {

using WalkmeshPoint = std::array<float, 3>;

struct WalkmeshFace {
    std::array<std::int32_t, 3> vertices{};
    std::int32_t material = 0;
};

struct WalkmeshGeometry {
    std::vector<WalkmeshPoint> vertices;
    std::vector<WalkmeshFace> faces;
};

// Rows of the surface-material table that the shapes use.
inline constexpr std::int32_t kSurfaceWalkable = 1;
inline constexpr std::int32_t kSurfaceGrass = 3;
// Blocks walking checks and sight, cannot be walked on.
inline constexpr std::int32_t kSurfaceWall = 7;
// Cannot be walked on, blocks nothing.
inline constexpr std::int32_t kSurfaceOpen = 8;
// Blocks sight only.
inline constexpr std::int32_t kSurfaceScreen = 9;

// "SURFACEMAT": 32 rows with "Label", "Walk", "WalkCheck" and "LineOfSight",
// and the "Name", "Grass" and "Sound" columns the rules' table set reads.
TwoDATable SurfaceMaterialTable();

// ---- Shapes (counter-clockwise seen from above, so they face up) ----

// A grid of unit cells at height z: cell (i, j) covers [i, i+1] x [j, j+1];
// only the listed cells get their two faces, sharing corner vertices.
WalkmeshGeometry CellPatch(const std::vector<std::array<int, 2>>& cells, float z = 0.0f,
                           std::int32_t material = kSurfaceWalkable);
// A size x size square of unit cells.
WalkmeshGeometry FlatSquare(int size, std::int32_t material = kSurfaceWalkable);
// Two corridors one cell wide meeting at a right angle: cells (0..2, 0) and
// (0, 1..2).
WalkmeshGeometry LCorridor();
// A 3 x 3 patch without its centre cell.
WalkmeshGeometry PatchWithHole();
// A 4 x 4 floor with a 1 x 1 pillar of wall faces standing on cell (2, 2),
// from the floor up to the height.
WalkmeshGeometry FloorWithPillar(float height = 2.0f);
// A size x size floor split by a wall of the thickness standing across
// it from y 0 to y size, its near face at x = wallX, up to the height.
WalkmeshGeometry FloorWithWall(int size, float wallX, float thickness, float height = 3.0f);
// The four walls and the top of an upright block of wall faces over the
// ground rectangle, from the floor height up by the height: a pillar, a
// crate, a door's leaf.
WalkmeshGeometry WallBlock(float minX, float minY, float maxX, float maxY, float height, float floor = 0.0f);
// Appends the faces of the other geometry, its vertices after this one's.
void AppendGeometry(WalkmeshGeometry& to, const WalkmeshGeometry& from);

// ---- Text form ----

// A room walkmesh: "node aabb <name>" with its position, vertices, faces and
// a bounding-box tree over the faces in pre-order; "endnode".
std::string BuildRoomWalkmeshText(const WalkmeshGeometry& geometry, const std::string& nodeName,
                                  const WalkmeshPoint& position = {0.0f, 0.0f, 0.0f});
// A trimesh block (door and placeable walkmeshes).
std::string BuildTrimeshBlock(const WalkmeshGeometry& geometry, const std::string& nodeName,
                              const WalkmeshPoint& position = {0.0f, 0.0f, 0.0f});
// A dummy block holding only a position (a use point).
std::string BuildDummyBlock(const std::string& nodeName, const WalkmeshPoint& position);
// A door's walkmesh text, one file serving its three states: a leaf 0.2
// thick across x from -halfWidth to halfWidth, which opens about its hinge
// at -halfWidth into +y (state 1) or -y (state 2), used from (0, -1) and
// (0, 1).
std::string BuildDoorWalkmeshText(float halfWidth, float height);
// The blocks inside a text model named after the model.
std::string BuildModelText(const std::string& modelName, const std::string& blocks);

// ---- Binary form ----

struct WalkmeshTreeNode {
    WalkmeshPoint minimum{};
    WalkmeshPoint maximum{};
    std::int32_t face = -1;
    std::int32_t splitBits = 0;
    std::int32_t firstChild = -1;
    std::int32_t secondChild = -1;
};

struct WalkmeshEdgeRecord {
    std::int32_t edge = 0;
    std::int32_t transition = -1;
};

// Every array is written as given, after the header and each other; the
// normals and plane distances are computed from the faces.
struct BinaryWalkmesh {
    std::uint32_t worldCoordinates = 0;
    WalkmeshPoint usePoint1{};
    WalkmeshPoint usePoint2{};
    WalkmeshPoint worldUsePoint1{};
    WalkmeshPoint worldUsePoint2{};
    WalkmeshPoint nodePosition{};
    WalkmeshGeometry geometry;
    std::uint32_t walkableFaceCount = 0;
    std::vector<WalkmeshTreeNode> nodes;
    std::int32_t rootNode = -1;
    std::vector<std::int32_t> adjacency;
    std::vector<WalkmeshEdgeRecord> edges;
    std::vector<std::int32_t> perimeters;
};

// Where the header fields of the binary form stand, for tests that damage
// them.
inline constexpr std::size_t kWalkmeshVertexCountField = 72;
inline constexpr std::size_t kWalkmeshVertexOffsetField = 76;
inline constexpr std::size_t kWalkmeshFaceOffsetField = 84;
inline constexpr std::size_t kWalkmeshNodeCountField = 100;
inline constexpr std::size_t kWalkmeshRootField = 108;
inline constexpr std::size_t kWalkmeshWalkableCountField = 112;
inline constexpr std::size_t kWalkmeshEdgeCountField = 120;

std::string BuildBinaryWalkmesh(const BinaryWalkmesh& walkmesh);

// A complete binary room: FlatSquare(1) in area coordinates with its
// three-node tree, adjacency, four boundary edges and one perimeter loop.
BinaryWalkmesh BinaryUnitSquareRoom();

} // namespace DataTools
