// The walkmesh files: the binary form as written and read back, damaged
// binary files, the text form's lines, numbers, face order and tree, and the
// door and placeable text blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "WalkmeshFixture.h"
#include "datatools/ByteWriter.h"
#include "server/world/CQVDoorSurfaceMesh.h"
#include "server/world/CQVPlaceableSurfaceMesh.h"

namespace {

using DataTools::WalkmeshGeometry;

// Room files are looked up by bare name through the resource manager, while written files are read
// straight from the "walk" folder, so a test can compare raw bytes with what the loader makes of
// them.
class WalkmeshFilesTest : public WalkmeshFixture {
protected:
    // Binary mode keeps line-end bytes as they are on Windows. A file that cannot be opened gives
    // an empty string, which then fails the caller's comparison.
    std::string ReadWalkFile(const std::string& fileName) const
    {
        std::ifstream file(m_folder / "walk" / fileName, std::ios::binary);
        std::ostringstream contents;
        contents << file.rdbuf();
        return contents.str();
    }

    // The load is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value. A refused or missing file also answers 1, so callers have to look at the face count
    // to tell whether a mesh was read.
    std::unique_ptr<CQVRoomSurfaceMesh> LoadRoom(const char* name)
    {
        auto room = std::make_unique<CQVRoomSurfaceMesh>(m_surfaceMaterials.get());
        room->SetWalkmeshResName(name);
        EXPECT_EQ(room->LoadWalkmesh(0), 1);
        return room;
    }
};

// Copies the four bytes into a float instead of casting the pointer, which would break the
// aliasing rules.
float FloatAt(const std::string& bytes, std::size_t offset)
{
    const std::uint32_t bits = DataTools::PeekU32(bytes, offset);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

TEST_F(WalkmeshFilesTest, RoomWrittenAsBinaryLaysItsArraysOutInOrderAndReadsBack)
{
    auto text = TextRoom(DataTools::PatchWithHole());
    // The patch has two perimeters, its outline and the rim of the hole, so the perimeter array
    // written below has more than one entry.
    ASSERT_EQ(text->GetFaceCount(), 16);
    ASSERT_EQ(text->GetPerimeterCount(), 2);
    // Placed at the origin, so the points asked for further down still lie where the patch was
    // built.
    text->MoveTo({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(text->WriteBinaryWalkmesh(AliasedPath("written.wok").c_str()), CQVCollisionMesh::kWriteDone);

    const std::string bytes = ReadWalkFile("written.wok");
    ASSERT_EQ(bytes.substr(0, 8), "DZN V1.0");
    const std::uint32_t v = text->GetVertexCount();
    const std::uint32_t f = text->GetFaceCount();
    const std::uint32_t w = text->GetWalkableFaceCount();
    // offsetField is the place in the header that holds an array's start; size is the array's
    // length in bytes.
    struct Array {
        std::size_t offsetField;
        std::uint32_t size;
    };
    // Listed in file order, because the loop adds the sizes up. A vertex is three floats and a
    // face three indices, 12 bytes each. The array at 116 holds three entries of 4 bytes for
    // walkable faces only, so its length follows w and not f.
    const Array arrays[] = {{76, v * 12},     {84, f * 12},     {88, f * 4},
                            {92, f * 12},     {96, f * 4},      {104, text->GetNodeCount() * 44u},
                            {116, w * 3 * 4}, {124, text->GetEdgeCount() * 8u}, {132, text->GetPerimeterCount() * 4u}};
    // The header is 136 bytes long and the arrays follow without gaps. With 16 faces the array
    // named at 84 starts at 136 + v * 12, and the one named at 88 starts 192 bytes later.
    std::uint32_t expected = 136;
    for (const Array& array : arrays) {
        EXPECT_EQ(DataTools::PeekU32(bytes, array.offsetField), expected) << "offset field " << array.offsetField;
        expected += array.size;
    }
    // After the loop the sum is the end of the last array, so nothing may follow it in the file.
    EXPECT_EQ(bytes.size(), expected);
    EXPECT_EQ(DataTools::PeekU32(bytes, 8), 1u);

    // Writing over an existing file is refused and leaves it as it was.
    EXPECT_EQ(text->WriteBinaryWalkmesh(AliasedPath("written.wok").c_str()), CQVCollisionMesh::kWriteRefused);
    EXPECT_EQ(ReadWalkFile("written.wok"), bytes);

    // The file was written directly into the folder, so the directory source has to list its
    // contents again before the name can be resolved.
    ASSERT_TRUE(Manager().RebuildDirectorySource("ARC:walk"));
    auto binary = LoadRoom("written");
    ASSERT_TRUE(binary->IsResourceBacked());
    // These two stop the test on a mismatch, since the vertex loop below indexes both meshes by
    // the text mesh's count.
    ASSERT_EQ(binary->GetVertexCount(), text->GetVertexCount());
    ASSERT_EQ(binary->GetFaceCount(), text->GetFaceCount());
    EXPECT_EQ(binary->GetWalkableFaceCount(), text->GetWalkableFaceCount());
    EXPECT_EQ(binary->GetRootNode(), text->GetRootNode());
    EXPECT_EQ(binary->GetEdgeCount(), text->GetEdgeCount());
    EXPECT_EQ(binary->GetPerimeterCount(), text->GetPerimeterCount());
    for (std::int32_t i = 0; i < text->GetVertexCount(); ++i) {
        EXPECT_EQ(binary->GetVertices()[i], text->GetVertices()[i]);
    }
    // Three entries for each walkable face, one per side; the other faces have none.
    for (std::int32_t i = 0; i < text->GetWalkableFaceCount() * 3; ++i) {
        EXPECT_EQ(binary->GetAdjacency()[i], text->GetAdjacency()[i]);
    }
    EXPECT_FLOAT_EQ(binary->GetHeightAt(0, 0.5f, 0.5f, 0.0f), 0.0f);
    // (1.5, 1.5) is inside the hole, so no face lies under it although the point is well within
    // the outline.
    EXPECT_FLOAT_EQ(binary->GetHeightAt(0, 1.5f, 1.5f, 0.0f), CQVRoomSurfaceMesh::kNoHeight);

    // A mesh that lives in its resource is never changed or written.
    const Vector before = binary->GetVertices()[0];
    binary->MoveTo({5.0f, 5.0f, 5.0f});
    EXPECT_EQ(binary->GetVertices()[0], before);
    EXPECT_EQ(binary->WriteBinaryWalkmesh(AliasedPath("again.wok").c_str()), CQVCollisionMesh::kWriteRefused);
}

TEST_F(WalkmeshFilesTest, DoorAndPlaceableFilesHaveNoRoomExtras)
{
    const std::string blocks =
        DataTools::BuildTrimeshBlock(DataTools::FlatSquare(1, DataTools::kSurfaceWall), "dr_DWK_wg_closed") +
        DataTools::BuildDummyBlock("dr_DWK_dp_closed_01", {0.5f, -1.0f, 0.0f});
    // The door adds its state number to the name it is given: state 0 turns "door" into "door0".
    // The placeable uses its name unchanged.
    WriteResource("door0.dwk", blocks);
    WriteResource("crate.pwk", DataTools::BuildTrimeshBlock(DataTools::FlatSquare(1), "crate_wg"));
    CQVDoorSurfaceMesh door(0);
    door.SetWalkmeshResName("door");
    CQVPlaceableSurfaceMesh crate;
    crate.SetWalkmeshResName("crate");
    // The casts give both elements one type, which the braced list needs for its element type to
    // be deduced.
    for (CQVCollisionMesh* mesh : {static_cast<CQVCollisionMesh*>(&door), static_cast<CQVCollisionMesh*>(&crate)}) {
        ASSERT_EQ(mesh->LoadWalkmesh(0), 1);
        ASSERT_EQ(mesh->GetFaceCount(), 2);
        mesh->ComputeFacePlanes();
        const std::string name = mesh == &door ? "door_out.dwk" : "crate_out.pwk";
        ASSERT_EQ(mesh->WriteBinaryWalkmesh(AliasedPath(name).c_str()), CQVCollisionMesh::kWriteDone);
        const std::string bytes = ReadWalkFile(name);
        // The last 36 bytes of the header, 100 to 135, hold the fields of the tree, adjacency,
        // edge and perimeter arrays, which are a room's alone. They stay in place as zeros, so the
        // vertices still start at 136.
        EXPECT_EQ(bytes.substr(100, 36), std::string(36, '\0')) << name;
        EXPECT_EQ(DataTools::PeekU32(bytes, 76), 136u);
        EXPECT_EQ(DataTools::PeekU32(bytes, 112), 0u);
    }
    // The door's writer adds its use points in area coordinates.
    const std::string doorBytes = ReadWalkFile("door_out.dwk");
    // Bytes 36 and 40 are the x and y of the first use point. The door has not been moved, so they
    // equal the marker's own position.
    EXPECT_FLOAT_EQ(FloatAt(doorBytes, 36), 0.5f);
    EXPECT_FLOAT_EQ(FloatAt(doorBytes, 40), -1.0f);
}

TEST_F(WalkmeshFilesTest, WriterThatCannotCreateTheFileLeavesNothing)
{
    auto room = TextRoom(DataTools::FlatSquare(1));
    // A plain file takes the name that the path below needs as a folder, so creating the output
    // must fail. The result is kWriteFailed, as distinct from kWriteRefused, which is the answer
    // when the target already exists.
    Write("walk/notafolder", "plain file");
    EXPECT_EQ(room->WriteBinaryWalkmesh(AliasedPath("notafolder\\x.wok").c_str()), CQVCollisionMesh::kWriteFailed);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "walk" / "notafolder" / "x.wok"));
}

TEST_F(WalkmeshFilesTest, TextComesFromTheWalkmeshResourceElseFromTheModel)
{
    WriteResource("hall.mdl", DataTools::BuildModelText("hall", DataTools::BuildRoomWalkmeshText(
                                                                    DataTools::LCorridor(), "hall_wok")));
    auto fromModel = LoadRoom("hall");
    EXPECT_FALSE(fromModel->IsResourceBacked());
    // The corridor has 10 faces and the square used next has 2, so the count alone shows which
    // source was read.
    EXPECT_EQ(fromModel->GetFaceCount(), 10);
    EXPECT_EQ(fromModel->GetPerimeterCount(), 1);

    // A walkmesh resource without the magic is text, and wins over the model.
    WriteResource("hall.wok", DataTools::BuildRoomWalkmeshText(DataTools::FlatSquare(1), "hall_wok"));
    // hall.mdl is still there at this point, so 2 faces prove that the order of lookup, and not
    // the lack of a model, decided it.
    EXPECT_EQ(LoadRoom("hall")->GetFaceCount(), 2);

    // Nothing of either name: an empty mesh, and still success.
    auto missing = LoadRoom("nowhere");
    EXPECT_EQ(missing->GetFaceCount(), 0);
    EXPECT_EQ(missing->GetHeightAt(0, 0.0f, 0.0f, 0.0f), CQVRoomSurfaceMesh::kNoHeight);
}

TEST_F(WalkmeshFilesTest, DamagedBinaryRoomIsAnEmptyMeshWithAWarningNamingIt)
{
    {
        // The undamaged file has to load first; otherwise the refusals below could come from the
        // builder's output and not from the damage. The height is asked at the same point that
        // later gives kNoHeight.
        WriteResource("good.wok", DataTools::BuildBinaryWalkmesh(DataTools::BinaryUnitSquareRoom()));
        auto good = LoadRoom("good");
        ASSERT_EQ(good->GetFaceCount(), 2);
        EXPECT_FLOAT_EQ(good->GetHeightAt(1, 0.25f, 0.75f, 0.0f), 0.0f);
    }
    // Each damage, and the start of what the warning says was wrong.
    struct Case {
        // A case does its damage in one of two ways: a function changes the structure before it is
        // turned into bytes, or a value is written over a header field afterwards. Field 0 means
        // no overwrite, which is free to use because the header starts with the signature there.
        const char* what;
        void (*damage)(DataTools::BinaryWalkmesh&);
        std::size_t field = 0;
        std::uint32_t value = 0;
        const char* warning = "";
    };
    // Most indices used are the first one out of range: the square has 2 faces, 3 tree nodes and 6
    // edges, three to a face. The vertex count 0x40000000 times 12 bytes is 0x300000000, whose low
    // 32 bits are zero, so a check in 32-bit arithmetic would let it pass. The offset 0xFFFFFFF8
    // wraps in the same way once a length is added. 137 is not a multiple of 4, and 0x80000001 is
    // negative as a signed 32-bit number.
    const Case cases[] = {
        {"face names a missing vertex", [](auto& w) { w.geometry.faces[1].vertices[2] = 9; }, 0, 0,
         "face 1 names vertex 9 of "},
        {"negative vertex", [](auto& w) { w.geometry.faces[0].vertices[0] = -1; }, 0, 0, "face 0 names vertex -1 of "},
        {"more walkable faces than faces", [](auto& w) { w.walkableFaceCount = 3; }, 0, 0, "3 walkable faces of 2"},
        {"tree child past the nodes", [](auto& w) { w.nodes[0].secondChild = 3; }, 0, 0,
         "tree node 0 names a face or node that does not exist"},
        {"tree face past the faces", [](auto& w) { w.nodes[1].face = 2; }, 0, 0,
         "tree node 1 names a face or node that does not exist"},
        {"root past the nodes", [](auto& w) { w.rootNode = 3; }, 0, 0, "the tree's root 3 is not one of its "},
        {"adjacency past the edges", [](auto& w) { w.adjacency[2] = 6; }, 0, 0,
         "an adjacency entry names an edge that does not exist"},
        {"edge record past the edges", [](auto& w) { w.edges[3].edge = 6; }, 0, 0,
         "edge record 3 names an edge or room that does not exist"},
        {"transition below -1", [](auto& w) { w.edges[0].transition = -2; }, 0, 0,
         "edge record 0 names an edge or room that does not exist"},
        {"perimeter past the edges", [](auto& w) { w.perimeters = {5}; }, 0, 0,
         "perimeter entry 0 is out of order or past the edges"},
        {"perimeters out of order", [](auto& w) { w.perimeters = {3, 2}; }, 0, 0,
         "perimeter entry 1 is out of order or past the edges"},
        {"vertex count past the data", nullptr, DataTools::kWalkmeshVertexCountField, 0x40000000,
         "the vertex array runs past the end of the data"},
        {"vertex offset wraps in 32 bits", nullptr, DataTools::kWalkmeshVertexOffsetField, 0xFFFFFFF8,
         "the vertex array runs past the end of the data"},
        {"misaligned faces", nullptr, DataTools::kWalkmeshFaceOffsetField, 137, "the face array is not aligned"},
        {"node count past the data", nullptr, DataTools::kWalkmeshNodeCountField, 0x7FFFFFFF,
         "the tree node array runs past the end of the data"},
        {"edge count beyond 31 bits", nullptr, DataTools::kWalkmeshEdgeCountField, 0x80000001,
         "a count is out of range"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so one case's damage does not reach the next.
        DataTools::BinaryWalkmesh walkmesh = DataTools::BinaryUnitSquareRoom();
        if (c.damage != nullptr) {
            c.damage(walkmesh);
        }
        std::string bytes = DataTools::BuildBinaryWalkmesh(walkmesh);
        // Done on the finished bytes, since these cases need header values that do not match the
        // arrays the builder has laid out.
        if (c.field != 0) {
            DataTools::PokeU32(bytes, c.field, c.value);
        }
        WriteResource("bad.wok", bytes);
        auto room = LoadRoom("bad");
        EXPECT_EQ(room->GetFaceCount(), 0) << c.what;
        EXPECT_FALSE(room->IsResourceBacked()) << c.what;
        EXPECT_EQ(room->GetHeightAt(1, 0.25f, 0.75f, 0.0f), CQVRoomSurfaceMesh::kNoHeight) << c.what;
        // The table's text is only the start of the reason; entries that end in "of " leave the
        // count after it open.
        EXPECT_NE(Warnings().find(std::string("CQVCollisionMesh::LoadWalkmesh: refused bad.wok: ") + c.warning),
                  std::string::npos)
            << c.what << "\n"
            << Warnings();
        // The log is removed after each case, because several cases share the same warning and an
        // older one would satisfy the search.
        Zel::remove(kWarningsLogFileName);
    }
    // A header cut short is no walkmesh either.
    WriteResource("bad.wok", DataTools::BuildBinaryWalkmesh(DataTools::BinaryUnitSquareRoom()).substr(0, 100));
    // 100 bytes are fewer than the 136 of the header, so this is refused before any array is
    // looked at.
    EXPECT_EQ(LoadRoom("bad")->GetFaceCount(), 0);
    EXPECT_NE(Warnings().find("CQVCollisionMesh::LoadWalkmesh: refused bad.wok: the data is shorter than the header"),
              std::string::npos)
        << Warnings();
    Zel::remove(kWarningsLogFileName);
}

TEST_F(WalkmeshFilesTest, CyclicTreeIsWalkedAtMostOncePerNode)
{
    DataTools::BinaryWalkmesh walkmesh = DataTools::BinaryUnitSquareRoom();
    // Both children of the root lead back to it.
    walkmesh.nodes[0].firstChild = 0;
    // Node 0 is a valid child index, so the file is accepted and its 2 faces stay. No leaf can be
    // reached from the root, so a walk that did not limit its visits would never end; this one
    // gives up and finds no height.
    walkmesh.nodes[0].secondChild = 0;
    WriteResource("loop.wok", DataTools::BuildBinaryWalkmesh(walkmesh));
    auto room = LoadRoom("loop");
    ASSERT_EQ(room->GetFaceCount(), 2);
    EXPECT_EQ(room->GetHeightAt(1, 0.25f, 0.75f, 0.0f), CQVRoomSurfaceMesh::kNoHeight);
}

TEST_F(WalkmeshFilesTest, TextLinesAreCutAt255Characters)
{
    const std::string text = std::string(300, 'x') + "\nlast\n";
    const char* cursor = text.data();
    // Each call moves the cursor on and lowers the remaining count, so the two must be passed on
    // together from call to call.
    std::int32_t remaining = static_cast<std::int32_t>(text.size());
    char line[CQVCollisionMesh::kTextLineSize];
    ASSERT_EQ(CQVCollisionMesh::ReadTextLine(cursor, remaining, line, sizeof(line)), 1);
    EXPECT_EQ(std::strlen(line), 255u);
    ASSERT_EQ(CQVCollisionMesh::ReadTextLine(cursor, remaining, line, sizeof(line)), 1);
    // Of the 300 characters the first call keeps 255 and drops the one at the cut, which leaves
    // 300 - 256 = 44.
    EXPECT_EQ(std::string(line), std::string(44, 'x'));
    ASSERT_EQ(CQVCollisionMesh::ReadTextLine(cursor, remaining, line, sizeof(line)), 1);
    EXPECT_STREQ(line, "last");
    // The answer 0 means that no text is left, which lets callers use the result as a loop
    // condition.
    EXPECT_EQ(CQVCollisionMesh::ReadTextLine(cursor, remaining, line, sizeof(line)), 0);

    // The text's last byte always ends a line and is dropped.
    const std::string unterminated = "abc";
    cursor = unterminated.data();
    // The count covers the three letters and not the terminating zero, so "c" is the last byte and
    // is the one dropped.
    remaining = 3;
    ASSERT_EQ(CQVCollisionMesh::ReadTextLine(cursor, remaining, line, sizeof(line)), 1);
    EXPECT_STREQ(line, "ab");
}

TEST_F(WalkmeshFilesTest, RoomVerticesSnapToWholeNumbersOnTheGrid)
{
    const std::string text = "node aabb snap\n"
                             "  verts 4\n"
                             "    2.0009 2.003 7.0009\n"
                             "    -2.0 -2.002 0\n"
                             "    0.5 1.0001 0\n"
                             "    3.9991 0 0\n"
                             "  faces 1\n"
                             "    0 1 2 1 0 0 0 1\n"
                             "  aabb -3 -3 0 5 5 8 0\n"
                             "endnode\n";
    // In a face line the first three numbers are vertex indices and the last is the surface
    // material. An aabb line gives two corners and then a face index, or -1 for an inner node.
    WriteResource("snap.wok", text);
    auto room = LoadRoom("snap");
    ASSERT_EQ(room->GetVertexCount(), 4);
    const Vector* v = room->GetVertices();
    EXPECT_EQ(v[0].x, 2.0f);
    // 0.003 from a whole number is too far to snap, while -2.002 below does snap. The comparisons
    // are exact on purpose: a near miss would hide a value that was left alone.
    EXPECT_EQ(v[0].y, 2.003f);
    EXPECT_EQ(v[0].z, 7.0009f); // z is never snapped
    EXPECT_EQ(v[1].x, -2.0f);
    EXPECT_EQ(v[1].y, -2.0f);
    EXPECT_EQ(v[2].x, 0.5f);
    EXPECT_EQ(v[2].y, 1.0f);
    // Snapping goes to the nearest whole number and not downwards: 3.9991 becomes 4.
    EXPECT_EQ(v[3].x, 4.0f);
}

TEST_F(WalkmeshFilesTest, WalkableFacesComeFirstAndTheTreeFollowsThem)
{
    // Faces A (walkable), B, C (walkable), D, side by side along x.
    const std::string text = "node aabb order\n"
                             "  verts 8\n"
                             "    0 0 0\n    1 0 0\n    1 1 0\n    2 0 0\n"
                             "    3 0 0\n    3 1 0\n    4 0 0\n    5 0 0\n"
                             "  faces 4\n"
                             "    0 1 2 1 0 0 0 1\n"
                             "    1 3 2 1 0 0 0 7\n"
                             "    3 4 5 1 0 0 0 3\n"
                             "    4 6 5 1 0 0 0 8\n"
                             "  aabb 0 0 0 5 1 0 -1\n"
                             "    0 0 0 2 1 0 -1\n"
                             "      0 0 0 1 1 0 0\n"
                             "      1 0 0 2 1 0 1\n"
                             "    3 0 0 5 1 0 -1\n"
                             "      3 0 0 4 1 0 2\n"
                             "      4 0 0 5 1 0 3\n"
                             "endnode\n";
    WriteResource("order.wok", text);
    auto room = LoadRoom("order");
    ASSERT_EQ(room->GetFaceCount(), 4);
    EXPECT_EQ(room->GetWalkableFaceCount(), 2);
    // The file lists the materials as 1, 7, 3, 8. The walkable 1 and 3 move to the front, and both
    // groups keep their file order, so the faces become A, C, B, D.
    const std::int32_t materials[] = {1, 3, 7, 8};
    for (int face = 0; face < 4; ++face) {
        EXPECT_EQ(room->GetMaterials()[face], materials[face]) << face;
    }
    ASSERT_EQ(room->GetNodeCount(), 7);
    EXPECT_EQ(room->GetRootNode(), 0);
    const CQVAabbNode* nodes = room->GetNodes();
    // Nodes are numbered as the text lists them, parent before children, with -1 for inner nodes.
    // The leaves name file faces 0, 1, 2, 3; since B and C changed places these become 0, 2, 1, 3.
    // Without that step the leaf over B would lead to C.
    const std::int32_t leafFaces[] = {-1, -1, 0, 2, -1, 1, 3};
    for (int node = 0; node < 7; ++node) {
        EXPECT_EQ(nodes[node].face, leafFaces[node]) << node;
    }
    EXPECT_EQ(nodes[0].firstChild, 1);
    // The root's second child is node 4 because the whole first subtree, nodes 1 to 3, comes
    // before it.
    EXPECT_EQ(nodes[0].secondChild, 4);
    EXPECT_EQ(nodes[1].firstChild, 2);
    EXPECT_EQ(nodes[1].secondChild, 3);
    // The second child's box lies further along +x; boxes grow by 0.01.
    EXPECT_EQ(nodes[0].splitBits, 1);
    EXPECT_FLOAT_EQ(nodes[0].minimum.x, -0.01f);
    EXPECT_FLOAT_EQ(nodes[0].maximum.x, 5.01f);
    EXPECT_EQ(nodes[2].unused, WalkmeshFormat::kNodeUnusedValue);
}

TEST_F(WalkmeshFilesTest, TreeStartingWithALeafIsThatLeaf)
{
    WriteResource("leaf.wok", "node aabb leaf\n  verts 3\n 0 0 0\n 1 0 0\n 1 1 0\n  faces 1\n 0 1 2 1 0 0 0 1\n"
                              "  aabb 1 1 0 0 0 0 0\nendnode\n");
    auto room = LoadRoom("leaf");
    // With no inner node above it the leaf is the root, and no further aabb lines are read for
    // children.
    ASSERT_EQ(room->GetNodeCount(), 1);
    EXPECT_EQ(room->GetRootNode(), 0);
    // Corners are sorted per axis.
    EXPECT_FLOAT_EQ(room->GetNodes()[0].minimum.x, -0.01f);
    // The text gives (1, 1, 0) before (0, 0, 0), so without the sorting the box would be inside
    // out and contain no point. The extra 0.01 is the usual growth.
    EXPECT_FLOAT_EQ(room->GetNodes()[0].maximum.y, 1.01f);
    // The single triangle covers the half where y is at most x, so (0.9, 0.1) lies on it.
    EXPECT_FLOAT_EQ(room->GetHeightAt(0, 0.9f, 0.1f, 0.0f), 0.0f);
}

TEST_F(WalkmeshFilesTest, BadTextCountsAndIndices)
{
    struct Case {
        const char* what;
        const char* text;
        std::int32_t faces;
        // What the warning says was wrong; none for null.
        const char* warning;
    };
    // The messages give what was read and what was promised: three vertex lines against
    // 2000000000. Indices count from 0, so vertex 3 of 3 and face 4 of 1 are both out of range. A
    // negative count differs from the rest: it is taken as nothing to read, so the mesh is empty
    // without being refused.
    const Case cases[] = {
        {"a count larger than the text is a text cut short",
         "node aabb c\n  faces 1\n 0 1 2 1 0 0 0 1\n  verts 2000000000\n 0 0 0\n 1 0 0\n 1 1 0\n", 0,
         "the text ends after 3 of its 2000000000 vertices"},
        {"a text cut inside its faces",
         "node aabb c\n  verts 3\n 0 0 0\n 1 0 0\n 1 1 0\n  faces 2\n 0 1 2 1 0 0 0 1\n", 0,
         "the text ends after 1 of its 2 faces"},
        {"a text cut inside its tree",
         "node aabb c\n  verts 3\n 0 0 0\n 1 0 0\n 1 1 0\n  faces 1\n 0 1 2 1 0 0 0 1\n  aabb 0 0 0 1 1 0 -1\n"
         "    0 0 0 1 1 0 0\n",
         0, "the text ends inside the aabb tree"},
        {"a text cut before its endnode",
         "node aabb c\n  verts 3\n 0 0 0\n 1 0 0\n 1 1 0\n  faces 1\n 0 1 2 1 0 0 0 1\n  aabb 0 0 0 1 1 0 0\n", 0,
         "the text ends before the node's endnode"},
        {"a text without its walkmesh node", "node trimesh c\n  verts 3\n 0 0 0\n 1 0 0\n 1 1 0\nendnode\n", 0,
         "no node aabb block"},
        {"a face naming a missing vertex",
         "node aabb c\n  verts 3\n 0 0 0\n 1 0 0\n 1 1 0\n  faces 1\n 0 1 3 1 0 0 0 1\n  aabb 0 0 0 1 1 0 0\nendnode\n", 0,
         "a face names vertex 3 of 3"},
        {"a tree leaf naming a missing face",
         "node aabb c\n  verts 3\n 0 0 0\n 1 0 0\n 1 1 0\n  faces 1\n 0 1 2 1 0 0 0 1\n  aabb 0 0 0 1 1 0 4\nendnode\n", 0,
         "a tree node names face 4 of 1"},
        {"a negative count", "node aabb c\n  verts -5\n  faces -1\nendnode\n", 0, nullptr},
    };
    for (const Case& c : cases) {
        WriteResource("counts.wok", c.text);
        auto room = LoadRoom("counts");
        EXPECT_EQ(room->GetFaceCount(), c.faces) << c.what;
        if (c.warning == nullptr) {
            // An empty mesh alone looks the same as a refused one, so the absence of the file's
            // name in the log is what tells them apart.
            EXPECT_EQ(Warnings().find("counts.wok"), std::string::npos) << c.what;
        } else {
            EXPECT_NE(Warnings().find(std::string("CQVCollisionMesh::LoadWalkmesh: refused counts.wok: ") + c.warning),
                      std::string::npos)
                << c.what << "\n"
                << Warnings();
        }
        // A refused room keeps no perimeters.
        EXPECT_EQ(room->GetPerimeterCount(), 0) << c.what;
        // All cases use the same resource name, so a warning left over from one would count for
        // the next.
        Zel::remove(kWarningsLogFileName);
    }
}

TEST_F(WalkmeshFilesTest, DoorReadsTheBlocksOfItsStateFromTheModel)
{
    // Different sizes, 2 faces against 8, so the face count shows which state's block was picked.
    // The block names mix upper and lower case, and they have to match all the same.
    const WalkmeshGeometry closed = DataTools::FlatSquare(1, DataTools::kSurfaceWall);
    const WalkmeshGeometry open = DataTools::FlatSquare(2, DataTools::kSurfaceWall);
    const std::string blocks = DataTools::BuildTrimeshBlock(closed, "dr_DWK_wg_closed", {0.0f, 0.0f, 1.0f}) +
                               DataTools::BuildTrimeshBlock(open, "dr_dwk_WG_open1") +
                               "\tnode dummy dr_DWK_dp_closed_01\n\t  position 2 3 1\n\tendnode\n" +
                               DataTools::BuildDummyBlock("dr_DWK_dp_closed_02", {-2.0f, 3.0f, 1.0f}) +
                               DataTools::BuildDummyBlock("dr_DWK_dp_open1_01", {9.0f, 9.0f, 9.0f});
    WriteResource("gate.mdl", DataTools::BuildModelText("gate", blocks));
    CQVDoorSurfaceMesh closedMesh(0);
    closedMesh.SetWalkmeshResName("gate");
    // The state number is added for the walkmesh resource, yet the text here comes from
    // "gate.mdl", so the model is looked up by the name without the number.
    EXPECT_STREQ(closedMesh.GetWalkmeshResName().GetCString(), "gate0");
    ASSERT_EQ(closedMesh.LoadWalkmesh(0), 1);
    EXPECT_EQ(closedMesh.GetFaceCount(), 2);
    // Both faces carry the wall material, which is not walkable.
    EXPECT_EQ(closedMesh.GetWalkableFaceCount(), 0);
    EXPECT_EQ(closedMesh.GetNodePosition(), (Vector{0.0f, 0.0f, 1.0f}));
    // Use points are read in area coordinates and kept in the mesh's own.
    EXPECT_EQ(closedMesh.GetUsePoint1(), (Vector{2.0f, 3.0f, 0.0f}));
    // The mesh sits at z 1 and the markers at z 1 too, so the kept height is 1 - 1 = 0.
    // LocalToWorld adds the position again and gives 1.
    EXPECT_EQ(closedMesh.GetUsePoint2(), (Vector{-2.0f, 3.0f, 0.0f}));
    EXPECT_EQ(closedMesh.LocalToWorld(closedMesh.GetUsePoint1()), (Vector{2.0f, 3.0f, 1.0f}));

    CQVDoorSurfaceMesh openMesh(1);
    openMesh.SetWalkmeshResName("gate");
    ASSERT_EQ(openMesh.LoadWalkmesh(0), 1);
    EXPECT_EQ(openMesh.GetFaceCount(), 8);
    // This block has no position of its own, so the marker's coordinates are kept unchanged.
    EXPECT_EQ(openMesh.GetUsePoint1(), (Vector{9.0f, 9.0f, 9.0f}));
    // The model has only a first marker for this state; the second use point stays at zero and
    // does not borrow the closed door's.
    EXPECT_EQ(openMesh.GetUsePoint2(), Vector());

    CQVDoorSurfaceMesh secondOpen(2);
    secondOpen.SetWalkmeshResName("gate");
    ASSERT_EQ(secondOpen.LoadWalkmesh(0), 1);
    // State 2 has no block in the model. That is not an error: the load succeeds and the mesh is
    // empty.
    EXPECT_EQ(secondOpen.GetFaceCount(), 0);
}

TEST_F(WalkmeshFilesTest, PlaceableUsePointsByEitherMarker)
{
    const std::string blocks = DataTools::BuildTrimeshBlock(DataTools::FlatSquare(1), "chest") +
                               DataTools::BuildDummyBlock("chstPWK_USE01", {1.0f, 0.0f, 0.0f}) +
                               DataTools::BuildDummyBlock("chstpwk_dp_use_02", {0.0f, 1.0f, 0.0f}) +
                               DataTools::BuildDummyBlock("chstpwk_use03", {5.0f, 5.0f, 5.0f});
    // The two markers that count are spelled differently and in different case, and their number
    // decides which use point they fill. The one ending in 03 has no use point to go to and must
    // not overwrite either.
    WriteResource("chest.pwk", blocks);
    CQVPlaceableSurfaceMesh chest;
    chest.SetWalkmeshResName("chest");
    ASSERT_EQ(chest.LoadWalkmesh(0), 1);
    EXPECT_EQ(chest.GetFaceCount(), 2);
    EXPECT_EQ(chest.GetUsePoint1(), (Vector{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(chest.GetUsePoint2(), (Vector{0.0f, 1.0f, 0.0f}));
}

TEST_F(WalkmeshFilesTest, PlacingFixesTheMeshInAreaCoordinates)
{
    WriteResource("box.pwk", DataTools::BuildTrimeshBlock(DataTools::FlatSquare(1), "box", {1.0f, 2.0f, 3.0f}));
    CQVPlaceableSurfaceMesh box;
    box.SetWalkmeshResName("box");
    ASSERT_EQ(box.LoadWalkmesh(0), 1);
    // After loading, the vertices are still the mesh's own and its position (1, 2, 3) is held
    // apart from them.
    ASSERT_EQ(box.GetVertices()[0], Vector());
    box.MoveTo({10.0f, 0.0f, 0.0f});
    // The new place and the mesh's position are both added: 10 + 1, 0 + 2 and 0 + 3.
    EXPECT_EQ(box.GetVertices()[0], (Vector{11.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(box.HasWorldCoordinates());
    // Once the vertices are in area coordinates the conversion returns its input, so the offset is
    // not added a second time.
    EXPECT_EQ(box.LocalToWorld({1.0f, 1.0f, 1.0f}), (Vector{1.0f, 1.0f, 1.0f}));
    Vector low;
    Vector high;
    ASSERT_TRUE(box.GetBoundingBox(low, high));
    EXPECT_EQ(low, (Vector{11.0f, 2.0f, 3.0f}));
    // One metre on from the low corner in x and y, and flat in z. Unlike the tree's boxes, this
    // one has no 0.01 margin.
    EXPECT_EQ(high, (Vector{12.0f, 3.0f, 3.0f}));
}

TEST_F(WalkmeshFilesTest, BinaryDoorTakesItsAreaUsePoints)
{
    DataTools::BinaryWalkmesh walkmesh;
    walkmesh.geometry = DataTools::FlatSquare(1, DataTools::kSurfaceWall);
    walkmesh.usePoint1 = {1.0f, 0.0f, 0.0f};
    walkmesh.usePoint2 = {2.0f, 0.0f, 0.0f};
    // Only the first area use point is given, so the test covers both outcomes: the first is taken
    // from here in place of (1, 0, 0), while the second keeps its (2, 0, 0).
    walkmesh.worldUsePoint1 = {7.0f, 8.0f, 9.0f};
    WriteResource("hatch1.dwk", DataTools::BuildBinaryWalkmesh(walkmesh));
    CQVDoorSurfaceMesh door(1);
    door.SetWalkmeshResName("hatch");
    ASSERT_EQ(door.LoadWalkmesh(0), 1);
    EXPECT_TRUE(door.IsResourceBacked());
    EXPECT_EQ(door.GetUsePoint1(), (Vector{7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(door.GetUsePoint2(), (Vector{2.0f, 0.0f, 0.0f}));

    // A caller that refuses binary data gets 0 and an empty mesh.
    CQVDoorSurfaceMesh refused(1);
    refused.SetWalkmeshResName("hatch");
    // The argument 1 is what refuses binary data; the same file was accepted with 0 just above.
    EXPECT_EQ(refused.LoadWalkmesh(1), 0);
    EXPECT_EQ(refused.GetFaceCount(), 0);
}

} // namespace
