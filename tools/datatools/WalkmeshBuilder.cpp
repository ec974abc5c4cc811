/*
 * Makes triangle meshes and writes them as model text or as a binary "DZN V1.0" walkmesh.
 * CellPatch and WallBlock make the basic shapes, AppendGeometry joins them, and the text and
 * binary builders take the resulting WalkmeshGeometry, whose faces refer to vertices by index. The
 * room text works out its box tree from the faces, whereas the binary writer stores the tree,
 * adjacency, edges and perimeters it is given and works out only normals and plane distances. The
 * text builders print or follow vertex indices unchecked; the binary writer accepts indices that
 * name no vertex.
 */
#include "datatools/WalkmeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>

#include "datatools/ByteWriter.h"

namespace DataTools {

namespace {

// A row's position in kMaterials is its row number in the surface table, so moving a row renumbers
// the surface.
struct MaterialRow {
    const char* label;
    int walk;
    int walkCheck;
    int lineOfSight;
};

// Invented surface names; only the three flags matter to the engine. Every
// walkable surface takes part in walk checks too.
constexpr MaterialRow kMaterials[32] = {
    {"Unset", 0, 0, 0},       {"Dirt", 1, 1, 0},       {"Timber", 1, 1, 0},      {"Grass", 1, 1, 0},
    {"Cobbles", 1, 1, 0},     {"Moss", 1, 1, 0},       {"Shallows", 1, 1, 0},    {"Rampart", 0, 1, 1},
    {"Chasm", 0, 0, 0},       {"Curtain", 0, 0, 1},    {"Planking", 1, 1, 0},    {"Slate", 1, 1, 0},
    {"Sand", 1, 1, 0},        {"Mire", 1, 1, 0},       {"Tile", 1, 1, 0},        {"DeepPool", 0, 1, 0},
    {"Crystal", 0, 1, 1},     {"Lattice", 0, 1, 0},    {"Ice", 1, 1, 0},         {"Scree", 1, 1, 0},
    {"Ash", 1, 1, 0},         {"Coral", 1, 1, 0},      {"Brambles", 0, 1, 1},    {"Trapdoor", 1, 1, 0},
    {"Rug", 1, 1, 0},         {"Ledge", 0, 1, 1},      {"Rubble", 1, 1, 0},      {"Clay", 1, 1, 0},
    {"Ferns", 1, 1, 0},       {"Pitch", 0, 1, 1},      {"Gravel", 1, 1, 0},      {"Void", 0, 0, 0},
};

std::string FormatFloats(std::initializer_list<float> values)
{
    std::string text;
    char buffer[32];
    for (const float value : values) {
        // Seven significant digits print 0.1f as "0.1" rather than the long tail it has as a
        // double. The separator goes before each value but the first, told by the text still being
        // empty.
        std::snprintf(buffer, sizeof(buffer), "%s%.7g", text.empty() ? "" : " ", static_cast<double>(value));
        text += buffer;
    }
    return text;
}

std::string PointText(const WalkmeshPoint& p)
{
    return FormatFloats({p[0], p[1], p[2]});
}

std::string GeometryLines(const WalkmeshGeometry& geometry)
{
    std::string text = "  verts " + std::to_string(geometry.vertices.size()) + "\n";
    for (const WalkmeshPoint& vertex : geometry.vertices) {
        text += "    " + PointText(vertex) + "\n";
    }
    text += "  faces " + std::to_string(geometry.faces.size()) + "\n";
    for (const WalkmeshFace& face : geometry.faces) {
        // Three vertex indices, four fixed numbers, then the material: face 0, 1, 2 of material 4
        // reads "0 1 2 1 0 0 0 4".
        text += "    " + std::to_string(face.vertices[0]) + " " + std::to_string(face.vertices[1]) + " " +
                std::to_string(face.vertices[2]) + " 1 0 0 0 " + std::to_string(face.material) + "\n";
    }
    return text;
}

struct Box {
    WalkmeshPoint minimum{};
    WalkmeshPoint maximum{};
};

Box FacesBox(const WalkmeshGeometry& geometry, const std::vector<int>& faces)
{
    // The box starts inside out so that the first vertex sets both corners. Without faces it is
    // returned that way.
    Box box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (const int face : faces) {
        for (const std::int32_t vertex : geometry.faces[static_cast<std::size_t>(face)].vertices) {
            const WalkmeshPoint& p = geometry.vertices[static_cast<std::size_t>(vertex)];
            for (int axis = 0; axis < 3; ++axis) {
                box.minimum[axis] = std::min(box.minimum[axis], p[axis]);
                box.maximum[axis] = std::max(box.maximum[axis], p[axis]);
            }
        }
    }
    return box;
}

// The mean of the face's three corners along one axis, which AppendTreeLines uses as its sort key.
float Centroid(const WalkmeshGeometry& geometry, int face, int axis)
{
    float sum = 0.0f;
    for (const std::int32_t vertex : geometry.faces[static_cast<std::size_t>(face)].vertices) {
        sum += geometry.vertices[static_cast<std::size_t>(vertex)][axis];
    }
    return sum / 3.0f;
}

// The tree's node lines in pre-order: a node, then its first subtree, then
// its second; the faces split at the median of the longest axis.
void AppendTreeLines(const WalkmeshGeometry& geometry, std::vector<int> faces, std::vector<std::string>& lines)
{
    const Box box = FacesBox(geometry, faces);
    const std::string corners = PointText(box.minimum) + " " + PointText(box.maximum);
    // A leaf line ends with its face's index, an inner node's with -1.
    if (faces.size() == 1) {
        lines.push_back(corners + " " + std::to_string(faces.front()));
        return;
    }
    lines.push_back(corners + " -1");
    // On equal extents the lower axis stays, because only a strictly longer one replaces it; a
    // flat square is therefore split along x first.
    int axis = 0;
    for (int candidate = 1; candidate < 3; ++candidate) {
        if (box.maximum[candidate] - box.minimum[candidate] > box.maximum[axis] - box.minimum[axis]) {
            axis = candidate;
        }
    }
    // A stable sort keeps faces with equal centroids in their earlier order, so the same mesh
    // gives the same tree on any standard library.
    std::stable_sort(faces.begin(), faces.end(), [&](int a, int b) {
        return Centroid(geometry, a, axis) < Centroid(geometry, b, axis);
    });
    // Five faces split into two and three. With two or more faces neither half is empty, so the
    // recursion ends at single faces; an empty list would never reach that end, and callers must
    // not pass one.
    const auto middle = faces.begin() + static_cast<std::ptrdiff_t>(faces.size() / 2);
    AppendTreeLines(geometry, std::vector<int>(faces.begin(), middle), lines);
    AppendTreeLines(geometry, std::vector<int>(middle, faces.end()), lines);
}

// Takes 12 bytes, the bit patterns of x, y and z. Copying with memcpy keeps to the language's
// aliasing rules.
void PutPoint(ByteWriter& writer, const WalkmeshPoint& p)
{
    for (const float value : p) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        writer.PutU32(bits);
    }
}

void PutFloat(ByteWriter& writer, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    writer.PutU32(bits);
}

WalkmeshPoint Minus(const WalkmeshPoint& a, const WalkmeshPoint& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

WalkmeshPoint Cross(const WalkmeshPoint& a, const WalkmeshPoint& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Guards the vertex lookups of the normals and plane distances. With four vertices, both -1 and 4
// are refused.
bool NamesItsVertices(const WalkmeshGeometry& geometry, const WalkmeshFace& face)
{
    return std::all_of(face.vertices.begin(), face.vertices.end(), [&](std::int32_t vertex) {
        return vertex >= 0 && static_cast<std::size_t>(vertex) < geometry.vertices.size();
    });
}

// The unit of (p1 - p0) x (p2 - p1), or the x axis for a degenerate face
// (and for a damaged one naming vertices that do not exist).
WalkmeshPoint FaceNormal(const WalkmeshGeometry& geometry, const WalkmeshFace& face)
{
    if (!NamesItsVertices(geometry, face)) {
        return {1.0f, 0.0f, 0.0f};
    }
    const WalkmeshPoint& p0 = geometry.vertices[static_cast<std::size_t>(face.vertices[0])];
    const WalkmeshPoint& p1 = geometry.vertices[static_cast<std::size_t>(face.vertices[1])];
    const WalkmeshPoint& p2 = geometry.vertices[static_cast<std::size_t>(face.vertices[2])];
    // Corners (0,0,0), (1,0,0), (1,1,0) give edges (1,0,0) and (0,1,0) and the normal (0,0,1), so
    // a face wound counter-clockwise seen from above points up.
    const WalkmeshPoint n = Cross(Minus(p1, p0), Minus(p2, p1));
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Two equal corners or three in a line give length 0, and dividing by it would put NaN in the
    // file.
    if (length == 0.0f) {
        return {1.0f, 0.0f, 0.0f};
    }
    return {n[0] / length, n[1] / length, n[2] / length};
}

} // namespace

TwoDATable SurfaceMaterialTable()
{
    TwoDATable table;
    table.columns = {"Label", "Name", "Walk", "WalkCheck", "LineOfSight", "Grass", "Sound"};
    for (int row = 0; row < 32; ++row) {
        const MaterialRow& m = kMaterials[row];
        // The cells follow the order of the columns above. Name and Sound stay empty, and only the
        // kSurfaceGrass row has Grass set to 1.
        table.rows.push_back({std::to_string(row),
                              {m.label, "", std::to_string(m.walk), std::to_string(m.walkCheck),
                               std::to_string(m.lineOfSight), row == kSurfaceGrass ? "1" : "0", ""}});
    }
    return table;
}

// Covers each unit cell with two triangles and shares corners between cells, so neighbouring faces
// name the same vertex indices. Two cells side by side give 6 vertices and 4 faces. A cell listed
// twice gets its faces twice but no new vertices.
WalkmeshGeometry CellPatch(const std::vector<std::array<int, 2>>& cells, float z, std::int32_t material)
{
    WalkmeshGeometry geometry;
    std::map<std::pair<int, int>, std::int32_t> corners;
    const auto corner = [&](int x, int y) {
        // The next free index is offered, and used only if the corner is new. The vertex must then
        // be appended at once, or the map's indices and the vertex list drift apart.
        const auto [found, added] = corners.try_emplace({x, y}, static_cast<std::int32_t>(geometry.vertices.size()));
        if (added) {
            geometry.vertices.push_back({static_cast<float>(x), static_cast<float>(y), z});
        }
        return found->second;
    };
    for (const auto& [x, y] : cells) {
        // Separate statements fix the order in which corners are numbered: the first cell gets 0
        // to 3, counter-clockwise from its low corner.
        const std::int32_t a = corner(x, y);
        const std::int32_t b = corner(x + 1, y);
        const std::int32_t c = corner(x + 1, y + 1);
        const std::int32_t d = corner(x, y + 1);
        // Both triangles keep the counter-clockwise winding and share the diagonal from a to c.
        geometry.faces.push_back({{a, b, c}, material});
        geometry.faces.push_back({{a, c, d}, material});
    }
    return geometry;
}

// Cells run along x first, so cell (x, y) has faces 2 * (y * size + x) and the one after. Size 4
// gives 25 vertices and 32 faces; size 0 gives an empty mesh.
WalkmeshGeometry FlatSquare(int size, std::int32_t material)
{
    std::vector<std::array<int, 2>> cells;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            cells.push_back({x, y});
        }
    }
    return CellPatch(cells, 0.0f, material);
}

WalkmeshGeometry LCorridor()
{
    // Three cells along x and two more along y from the shared corner cell, 10 faces in all.
    return CellPatch({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}});
}

WalkmeshGeometry PatchWithHole()
{
    // A 3 x 3 square without its middle cell (1, 1): 16 faces, and all 16 grid corners still in
    // use.
    return CellPatch({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}});
}

// Four sides and a top, with no bottom face. height is measured from floor, so floor 1 and height
// 2 put the top at z = 3.
WalkmeshGeometry WallBlock(float minX, float minY, float maxX, float maxY, float height, float floor)
{
    const float a = minX;
    const float b = minY;
    const float c = maxX;
    const float d = maxY;
    const float f = floor;
    const float h = floor + height;
    // Each wall wound counter-clockwise seen from outside the block.
    const std::array<std::array<WalkmeshPoint, 4>, 5> quads = {{
        {{{a, b, f}, {c, b, f}, {c, b, h}, {a, b, h}}},
        {{{c, b, f}, {c, d, f}, {c, d, h}, {c, b, h}}},
        {{{c, d, f}, {a, d, f}, {a, d, h}, {c, d, h}}},
        {{{a, d, f}, {a, b, f}, {a, b, h}, {a, d, h}}},
        {{{a, b, h}, {c, b, h}, {c, d, h}, {a, d, h}}},
    }};
    WalkmeshGeometry geometry;
    for (const auto& quad : quads) {
        // Taken before the insert, this is the index of the quad's first corner. The quads share
        // no vertices, so a block has 20 vertices and 10 faces.
        const auto first = static_cast<std::int32_t>(geometry.vertices.size());
        geometry.vertices.insert(geometry.vertices.end(), quad.begin(), quad.end());
        geometry.faces.push_back({{first, first + 1, first + 2}, kSurfaceWall});
        geometry.faces.push_back({{first, first + 2, first + 3}, kSurfaceWall});
    }
    return geometry;
}

WalkmeshGeometry FloorWithPillar(float height)
{
    WalkmeshGeometry geometry = FlatSquare(4);
    // The floor is not cut out under the pillar: its 32 faces stay and the block's 10 follow them.
    AppendGeometry(geometry, WallBlock(2.0f, 2.0f, 3.0f, 3.0f, height));
    return geometry;
}

WalkmeshGeometry FloorWithWall(int size, float wallX, float thickness, float height)
{
    WalkmeshGeometry geometry = FlatSquare(size);
    // The wall runs the full depth of the floor along y, dividing it at wallX.
    AppendGeometry(geometry, WallBlock(wallX, 0.0f, wallX + thickness, static_cast<float>(size), height));
    return geometry;
}

void AppendGeometry(WalkmeshGeometry& to, const WalkmeshGeometry& from)
{
    // The offset must be read before the insert below changes the size. With 25 vertices already
    // there, the added mesh's index 0 becomes 25. Corners at the same place are not merged, so the
    // two meshes stay unconnected.
    const auto offset = static_cast<std::int32_t>(to.vertices.size());
    to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
    for (WalkmeshFace face : from.faces) {
        for (std::int32_t& vertex : face.vertices) {
            vertex += offset;
        }
        to.faces.push_back(face);
    }
}

std::string BuildRoomWalkmeshText(const WalkmeshGeometry& geometry, const std::string& nodeName,
                                  const WalkmeshPoint& position)
{
    std::string text = "node aabb " + nodeName + "\n";
    text += "  parent NULL\n";
    text += "  position " + PointText(position) + "\n";
    text += "  orientation 0 0 0 0\n";
    text += GeometryLines(geometry);
    // AppendTreeLines needs at least one face, so an empty mesh is written without a tree.
    if (!geometry.faces.empty()) {
        std::vector<int> faces(geometry.faces.size());
        std::iota(faces.begin(), faces.end(), 0);
        std::vector<std::string> lines;
        AppendTreeLines(geometry, faces, lines);
        // The root shares its line with the "aabb" keyword and the other nodes follow on their own
        // lines. A mesh of n faces has 2n - 1 nodes, so two faces give three lines.
        text += "  aabb " + lines.front() + "\n";
        for (std::size_t line = 1; line < lines.size(); ++line) {
            text += "    " + lines[line] + "\n";
        }
    }
    text += "endnode\n";
    return text;
}

std::string BuildTrimeshBlock(const WalkmeshGeometry& geometry, const std::string& nodeName,
                              const WalkmeshPoint& position)
{
    // The same node layout as the room's, with the trimesh type and no tree.
    return "node trimesh " + nodeName + "\n  parent NULL\n  position " + PointText(position) +
           "\n  orientation 0 0 0 0\n" + GeometryLines(geometry) + "endnode\n";
}

std::string BuildDummyBlock(const std::string& nodeName, const WalkmeshPoint& position)
{
    return "node dummy " + nodeName + "\n  parent NULL\n  position " + PointText(position) + "\nendnode\n";
}

std::string BuildDoorWalkmeshText(float halfWidth, float height)
{
    constexpr float kLeafHalfDepth = 0.1f;
    constexpr float kHingeDepth = 0.2f;
    // The closed leaf is centred on the origin, and both open leaves stand at its low x end,
    // reaching 2 * halfWidth towards positive or negative y. With halfWidth 1, the closed leaf
    // covers x -1 to 1, and the open ones cover x -1.2 to -1 with y 0 to 2 and -2 to 0.
    const float hinge = -halfWidth;
    return BuildTrimeshBlock(WallBlock(-halfWidth, -kLeafHalfDepth, halfWidth, kLeafHalfDepth, height),
                             "zd_DWK_wg_closed") +
           BuildTrimeshBlock(WallBlock(hinge - kHingeDepth, 0.0f, hinge, 2.0f * halfWidth, height), "zd_DWK_wg_open1") +
           BuildTrimeshBlock(WallBlock(hinge - kHingeDepth, -2.0f * halfWidth, hinge, 0.0f, height),
                             "zd_DWK_wg_open2") +
           BuildDummyBlock("zd_DWK_dp_closed_01", {0.0f, -1.0f, 0.0f}) +
           BuildDummyBlock("zd_DWK_dp_closed_02", {0.0f, 1.0f, 0.0f});
}

// The blocks go in unchanged between the root dummy, which bears the model's name, and the end
// line, so each must end with a line feed.
std::string BuildModelText(const std::string& modelName, const std::string& blocks)
{
    return "newmodel " + modelName + "\nbeginmodelgeom " + modelName + "\nnode dummy " + modelName +
           "\n  parent NULL\nendnode\n" + blocks + "endmodelgeom " + modelName + "\ndonemodel " + modelName + "\n";
}

std::string BuildBinaryWalkmesh(const BinaryWalkmesh& walkmesh)
{
    const WalkmeshGeometry& geometry = walkmesh.geometry;
    ByteWriter writer;
    writer.PutBytes("DZN V1.0");
    writer.PutU32(walkmesh.worldCoordinates);
    PutPoint(writer, walkmesh.usePoint1);
    PutPoint(writer, walkmesh.usePoint2);
    PutPoint(writer, walkmesh.worldUsePoint1);
    PutPoint(writer, walkmesh.worldUsePoint2);
    PutPoint(writer, walkmesh.nodePosition);
    // The fields so far take 8 + 4 + 5 * 12 = 72 bytes. Zeros fill the header up to 136, holding
    // places for the counts and offsets patched in below.
    writer.PutZeros(136 - writer.Size());
    // Stores the current end of the data as a section's start, so it must be called just before
    // that section is written. With four vertices, field 76 gets 136 and field 84 gets 136 + 4 *
    // 12 = 184.
    const auto offset = [&](std::size_t field) { writer.PatchU32(field, writer.Size32()); };
    writer.PatchU32(72, static_cast<std::uint32_t>(geometry.vertices.size()));
    writer.PatchU32(80, static_cast<std::uint32_t>(geometry.faces.size()));
    writer.PatchU32(112, walkmesh.walkableFaceCount);
    offset(76);
    for (const WalkmeshPoint& vertex : geometry.vertices) {
        PutPoint(writer, vertex);
    }
    offset(84);
    for (const WalkmeshFace& face : geometry.faces) {
        for (const std::int32_t vertex : face.vertices) {
            writer.PutU32(static_cast<std::uint32_t>(vertex));
        }
    }
    offset(88);
    for (const WalkmeshFace& face : geometry.faces) {
        writer.PutU32(static_cast<std::uint32_t>(face.material));
    }
    offset(92);
    // Kept for the plane distances below, which must use the same normal as the one stored.
    std::vector<WalkmeshPoint> normals;
    for (const WalkmeshFace& face : geometry.faces) {
        normals.push_back(FaceNormal(geometry, face));
        PutPoint(writer, normals.back());
    }
    offset(96);
    for (std::size_t face = 0; face < geometry.faces.size(); ++face) {
        // A face naming a vertex that does not exist still gets a value, which keeps the list at
        // one float per face.
        if (!NamesItsVertices(geometry, geometry.faces[face])) {
            PutFloat(writer, 0.0f);
            continue;
        }
        const WalkmeshPoint& p0 = geometry.vertices[static_cast<std::size_t>(geometry.faces[face].vertices[0])];
        const WalkmeshPoint& n = normals[face];
        // The plane's distance term, chosen so that normal · point + distance is 0 on the face: a
        // face at z = 2 with normal (0, 0, 1) gets -2.
        PutFloat(writer, -(n[0] * p0[0] + n[1] * p0[1] + n[2] * p0[2]));
    }
    writer.PatchU32(100, static_cast<std::uint32_t>(walkmesh.nodes.size()));
    offset(104);
    // Each node takes 44 bytes, six floats and five words. Nodes refer to faces and children by
    // index, and a -1 is stored as 0xFFFFFFFF.
    for (const WalkmeshTreeNode& node : walkmesh.nodes) {
        PutPoint(writer, node.minimum);
        PutPoint(writer, node.maximum);
        writer.PutU32(static_cast<std::uint32_t>(node.face));
        writer.PutU32(4);
        writer.PutU32(static_cast<std::uint32_t>(node.splitBits));
        writer.PutU32(static_cast<std::uint32_t>(node.firstChild));
        writer.PutU32(static_cast<std::uint32_t>(node.secondChild));
    }
    writer.PatchU32(108, static_cast<std::uint32_t>(walkmesh.rootNode));
    // Only the start of the adjacency list is stored, with no count beside it, unlike the edges
    // and perimeters.
    offset(116);
    for (const std::int32_t entry : walkmesh.adjacency) {
        writer.PutU32(static_cast<std::uint32_t>(entry));
    }
    writer.PatchU32(120, static_cast<std::uint32_t>(walkmesh.edges.size()));
    offset(124);
    for (const WalkmeshEdgeRecord& edge : walkmesh.edges) {
        writer.PutU32(static_cast<std::uint32_t>(edge.edge));
        writer.PutU32(static_cast<std::uint32_t>(edge.transition));
    }
    writer.PatchU32(128, static_cast<std::uint32_t>(walkmesh.perimeters.size()));
    offset(132);
    for (const std::int32_t entry : walkmesh.perimeters) {
        writer.PutU32(static_cast<std::uint32_t>(entry));
    }
    return writer.Take();
}

BinaryWalkmesh BinaryUnitSquareRoom()
{
    BinaryWalkmesh walkmesh;
    walkmesh.worldCoordinates = 1;
    walkmesh.geometry = FlatSquare(1);
    walkmesh.walkableFaceCount = 2;
    // The margin of 0.01 gives the flat square's box some thickness in z.
    const WalkmeshPoint low{-0.01f, -0.01f, -0.01f};
    const WalkmeshPoint high{1.01f, 1.01f, 0.01f};
    // Node 0 is the root with nodes 1 and 2 as children; those are the leaves for faces 0 and 1
    // and have -1 for both children. All three use the same box.
    walkmesh.nodes = {{low, high, -1, 1, 1, 2}, {low, high, 0, 0, -1, -1}, {low, high, 1, 0, -1, -1}};
    walkmesh.rootNode = 0;
    // The faces share the diagonal: edge 2 of face 0 and edge 0 of face 1.
    walkmesh.adjacency = {-1, -1, 3, 2, -1, -1};
    // Edges are numbered 3 * face + edge, so 4 is edge 1 of face 1. These four are the ones with
    // -1 in the adjacency list, and in this order they run once round the square: 0 to 1, 1 to 2,
    // 2 to 3, 3 to 0.
    walkmesh.edges = {{0, -1}, {1, -1}, {4, -1}, {5, -1}};
    // The single outline takes in all four edge records, hence one entry of 4.
    walkmesh.perimeters = {4};
    return walkmesh;
}

} // namespace DataTools
