/*
 * Checks what becomes of a mesh node once its text has been read: its faces are checked and its
 * corners merged into vertices, then bounds, normals, adjacency and index lists are worked out and
 * the vertices are written into the model's shared buffer. Most tests build a node from a few
 * lines of text and inspect the finished mesh; a refused node comes back as null with its reason
 * in the warnings log. Two further tests work on whole models, renumbering one against another and
 * welding normals along seams. The strip switch is global, so the fixture resets it after every
 * test.
 */
#include "render/models/ModelPostProcessing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "exobase/CExoSystem.h"
#include "exobase/TextStream.h"
#include "render/device/GLRender.h"
#include "render/device/RequestPool.h"
#include "render/models/MeshBuildData.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/models/TextModelReader.h"
#include "render/models/TextModelTestSupport.h"
#include "support/WarningsLog.h"

namespace {

// Adds to the text model fixture a mesh reader and a way to look into the vertex buffer.
class ModelPostProcessingTest : public ModelTest::TextModelFixture {
protected:
    void TearDown() override
    {
        // The switch outlives the test that sets it; left on, later tests would get strips where
        // they expect triangle lists.
        UseTriangleStrips = false;
        TextModelFixture::TearDown();
    }
    // Gives null when the node was refused, which the failure tests rely on.
    MeshNode* ReadMesh(const std::string& kind, const std::string& lines) { return AsMeshNode(ReadNode(kind, lines)); }
    // Reads count floats of one vertex. The offset is in bytes within the vertex: 0 is the
    // position and 12 the normal. With a stride of 40, vertex 3 starts 120 bytes after the mesh's
    // own vertexDataOffset, since meshes of a model share one buffer.
    static std::vector<float> VertexFloats(const MeshNode* mesh, int vertex, int offset, int count)
    {
        const Model* model = GetNodeModel(mesh);
        GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
        const auto* bytes =
            static_cast<const std::uint8_t*>(pool->Lock(model->vertexBuffer, 0, 0, GLRender::kLockReadOnly));
        std::vector<float> values(static_cast<std::size_t>(count));
        // The values are copied out while the buffer is locked, as the pointer from Lock is not to
        // be used after Unlock.
        std::memcpy(values.data(), bytes + mesh->vertexDataOffset + vertex * mesh->vertexStride + offset,
                    values.size() * sizeof(float));
        pool->Unlock(model->vertexBuffer);
        return values;
    }

};

// Two triangles folded along the edge from (0, 0, 0) to (1, 0, 0).
std::string FoldedPair(int mask)
{
    // The mask is the smoothing group of both faces. The second face runs 1 0 3, against the first
    // along the shared edge, so the normals are (0, 0, 1) and (0, 1, 0).
    const std::string m = std::to_string(mask);
    return "verts 4\n0 0 0\n1 0 0\n0 1 0\n0 0 1\nfaces 2\n0 1 2 " + m + " 0 0 0 0\n1 0 3 " + m + " 0 0 0 0\n";
}

TEST_F(ModelPostProcessingTest, SmoothingGroupsDecideWhichCornersShareANormal)
{
    const MeshNode* flat = ReadMesh("trimesh", FoldedPair(0));
    ASSERT_NE(flat, nullptr);
    // Group 0 shares nothing, so two faces keep 2 * 3 = 6 corners. In group 1 the two corners on
    // the fold merge and 4 remain.
    EXPECT_EQ(flat->vertexCount, 6);
    const MeshNode* smooth = ReadMesh("trimesh", FoldedPair(1));
    ASSERT_NE(smooth, nullptr);
    ASSERT_EQ(smooth->vertexCount, 4);
    // The shared corners take the normalised sum of both faces' normals.
    const std::vector<float> normal = VertexFloats(smooth, smooth->faces[0].vertexIndices[0], 12, 3);
    EXPECT_NEAR(normal[0], 0.0f, 1e-6f);
    EXPECT_NEAR(normal[1], std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(normal[2], std::sqrt(0.5f), 1e-6f);
    // The entry belongs to the face's first edge, 0 to 1 in one face and 1 to 0 in the other, so
    // the faces name each other.
    EXPECT_EQ(smooth->faces[0].adjacentFaces[0], 1);
    EXPECT_EQ(smooth->faces[1].adjacentFaces[0], 0);
    EXPECT_FLOAT_EQ(smooth->surfaceArea, 1.0f);
    EXPECT_EQ(smooth->indexCounts.count, 1u);
    EXPECT_EQ(smooth->primitiveKind, MeshNode::kTriangleLists);
}

TEST_F(ModelPostProcessingTest, CollapsedFacesLeaveTrimeshesButStayInBoxAndDanglyMeshes)
{
    // The second face names vertex 0 twice and so has no area. Trimeshes drop it, while the other
    // two kinds must keep their face count.
    const std::string lines = "verts 3\n0 0 0\n1 0 0\n0 1 0\nfaces 2\n0 1 2 1 0 0 0 0\n0 0 1 1 0 0 0 0\n";
    struct Case {
        const char* kind;
        std::uint32_t faces;
    };
    for (const Case& c : {Case{"trimesh", 1}, Case{"aabb", 2}, Case{"danglymesh", 2}}) {
        const MeshNode* mesh = ReadMesh(c.kind, lines + (std::string(c.kind) == "aabb" ? "aabb 0 0 0 1 1 0 0\n" : ""));
        ASSERT_NE(mesh, nullptr) << c.kind;
        EXPECT_EQ(mesh->faces.count, c.faces) << c.kind;
        // The lists gathered while reading are temporary and must be gone from the finished node.
        EXPECT_EQ(mesh->buildData, nullptr) << c.kind;
    }
}

TEST_F(ModelPostProcessingTest, TheVertexFormatFollowsTheFirstVertexsTextureSets)
{
    MeshNode* mesh = ReadMesh("trimesh", "verts 3\n0 0 0\n1 0 0\n0 1 0\ntverts 1\n0.25 0.5 0\ntverts2 1\n0.75 1 0\n"
                                         "faces 1\n0 1 2 1 0 0 0 0\n");
    ASSERT_NE(mesh, nullptr);
    // Position and normal take 12 bytes each and each of the two texture sets 8, so 12 + 12 + 8 +
    // 8 = 40, with the sets at 24 and 32.
    EXPECT_EQ(mesh->vertexStride, 40);
    EXPECT_EQ(mesh->componentOffsets[3], 24);
    EXPECT_EQ(mesh->componentOffsets[5], 32);
    EXPECT_EQ(mesh->vertexFlags, 0x2Bu);
    EXPECT_EQ(mesh->textureCount, 2);
    EXPECT_EQ(VertexFloats(mesh, 0, 32, 2), (std::vector<float>{0.75f, 1.0f}));
    // After the last vertex one more lies far away.
    EXPECT_EQ(VertexFloats(mesh, 3, 0, 1)[0], 10000000.0f);
    EXPECT_STREQ(mesh->texture0, "NULL");
}

TEST_F(ModelPostProcessingTest, BlocksAfterAnUnalignedSizeArePaddedByItsRemainder)
{
    Model* model = Read("model tq_pad\nnode dummy tq_pad\nparent NULL\nendnode\nendmodel\n");
    ASSERT_NE(model, nullptr);
    // Gives the model a buffer of 20 bytes beforehand, so that the next mesh has to start behind a
    // size that is not aligned.
    model->vertexBuffer = RequestPoolAlloc(false, 20, 2, 0, nullptr);
    model->bufferHandles.push_back(model->vertexBuffer);
    model->vertexDataSize = 20;
    TextStream* stream = PushTextMemoryStream("", 0);
    const std::string text = "node trimesh tq_block\nparent tq_pad\nverts 3\n0 0 0\n1 0 0\n0 1 0\n"
                             "faces 1\n0 1 2 1 0 0 0 0\nendnode\n";
    // Skips the five characters of "node ": the node's opening line is passed to ParseModelLine
    // directly, and the stream supplies what follows.
    TextStream* lines = PushTextMemoryStream(text.data() + 5, static_cast<int>(text.size() - 5));
    ASSERT_EQ(ParseModelLine(model, "node trimesh tq_block"), 1);
    // The streams are closed in the reverse order of their pushing.
    CloseTextStream(lines, 0);
    CloseTextStream(stream, 0);
    const MeshNode* mesh = AsMeshNode(model->rootNode->children[0]);
    EXPECT_EQ(mesh->vertexDataOffset, 24);
    // The block starts at 20 + 4 = 24. It holds three vertices and the far one after them, 24
    // bytes each, which makes 24 + 96 = 120.
    EXPECT_EQ(model->vertexDataSize, 24u + 4u * 24u);
}

TEST_F(ModelPostProcessingTest, AFacelessTrimeshStillGetsItsNameBoundsAndArea)
{
    // Bounds come from the positions as written, but vertices are made from face corners, so the
    // count is 0. The points average to (1, 1, 0), and either lies sqrt(2 * 2 + 1 * 1) = sqrt(5)
    // from there.
    const MeshNode* mesh = ReadMesh("trimesh", "verts 2\n-1 0 0\n3 2 0\n");
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->texture0, "NULL");
    EXPECT_EQ(mesh->vertexCount, 0);
    EXPECT_EQ(mesh->surfaceArea, 0.0f);
    EXPECT_FLOAT_EQ(mesh->boundsMax.x, 3.0f);
    EXPECT_FLOAT_EQ(mesh->averagePoint.x, 1.0f);
    EXPECT_FLOAT_EQ(mesh->radius, std::sqrt(5.0f));
    EXPECT_EQ(mesh->indexBuffers.count, 0u);
}

TEST_F(ModelPostProcessingTest, NodesWhoseFacesNameWhatTheyLackFailTheModel)
{
    const std::string verts = "verts 3\n0 0 0\n1 0 0\n0 1 0\n";
    struct Case {
        const char* lines;
        const char* reason;
    };
    // In turn: vertex 3 of three, texture coordinate 1 of one, two colours for three vertices, two
    // texindices1 entries for one face, and entry 4 of one coordinate.
    const Case cases[] = {
        {"faces 1\n0 1 3 1 0 0 0 0\n", "names a vertex"},
        {"tverts 1\n0 0 0\nfaces 1\n0 1 2 1 0 0 1 0\n", "texture coordinate"},
        {"colors 2\n1 1 1\n1 1 1\nfaces 1\n0 1 2 1 0 0 0 0\n", "colour"},
        {"tverts1 1\n0 0 0\ntexindices1 2\n0 0 0\n0 0 0\nfaces 1\n0 1 2 1 0 0 0 0\n", "one entry a face"},
        {"tverts1 1\n0 0 0\ntexindices1 1\n0 0 4\nfaces 1\n0 1 2 1 0 0 0 0\n", "texindices1"},
    };
    for (const Case& c : cases) {
        // The log is emptied for each case, so a reason found in it was written by this case.
        Zel::remove(kWarningsLogFileName);
        EXPECT_EQ(ReadMesh("trimesh", verts + c.lines), nullptr) << c.reason;
        EXPECT_NE(Zel::Test::ReadWarningsLog().find(c.reason), std::string::npos) << Zel::Test::ReadWarningsLog();
    }
    // Lists a failed node left behind do not reach the next model.
    EXPECT_NE(ReadMesh("trimesh", verts + "tverts1 1\n0 0 0\nfaces 1\n0 1 2 1 0 0 0 0\n"), nullptr);
}

TEST_F(ModelPostProcessingTest, MoreDistinctVerticesThanTheVertexCountHoldsRefuseTheNode)
{
    // 10923 faces have 32769 corners, while 10922 would have 32766 and still fit below 32767.
    // Every x is different and the smoothing group is 0, so no corners merge.
    constexpr int kFaces = 10923;
    std::string lines = "verts " + std::to_string(kFaces * 3) + "\n";
    for (int i = 0; i < kFaces * 3; ++i)
        lines += std::to_string(i) + " " + std::to_string(i % 7) + " 0\n";
    lines += "faces " + std::to_string(kFaces) + "\n";
    for (int f = 0; f < kFaces; ++f)
        lines += std::to_string(3 * f) + " " + std::to_string(3 * f + 1) + " " + std::to_string(3 * f + 2) +
                 " 0 0 0 0 0\n";
    EXPECT_EQ(ReadMesh("trimesh", lines), nullptr);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("more than 32767 distinct vertices"), std::string::npos);
}

// A blade of eight positions whose colours code 0 to 7 in red and 7 to 0 in
// blue; the last colour given as the one asked.
std::string BladeLines(const std::string& lastColour)
{
    // Vertex i lies at x = i, so a blade position's x tells which vertex it was taken from.
    std::string lines = "verts 8\n";
    for (int i = 0; i < 8; ++i)
        lines += std::to_string(i) + " 0 " + std::to_string(i % 2) + "\n";
    lines += "colors 8\n";
    for (int i = 0; i < 7; ++i)
        lines += std::to_string(i / 255.0f) + " 0 " + std::to_string((7 - i) / 255.0f) + "\n";
    return lines + lastColour + "\nfaces 2\n0 1 2 1 0 0 0 0\n2 1 3 1 0 0 0 0\n";
}

TEST_F(ModelPostProcessingTest, GlowbladesTakeTheirBladeVerticesByColourCode)
{
    // The red 0.02745 times 255 is 6.99975, which has to round to code 7; cut off, it would be 6
    // and no vertex would carry code 7.
    const auto* blade = static_cast<const BladeNode*>(ReadMesh("glowblade", BladeLines("0.02745 0 0")));
    ASSERT_NE(blade, nullptr);
    ASSERT_NE(blade->bladePositions, nullptr);
    EXPECT_FLOAT_EQ(blade->bladePositions[5].x, 5.0f);
    // Vertices 8 to 87 repeat the first four; side two runs by blue.
    EXPECT_FLOAT_EQ(blade->bladePositions[87].x, 3.0f);
    // Side two starts at blue code 0, which is vertex 7, and ends at code 7, which is vertex 0, so
    // its x values run backwards.
    EXPECT_FLOAT_EQ(blade->bladePositions[88].x, 7.0f);
    EXPECT_FLOAT_EQ(blade->bladePositions[95].x, 0.0f);
    EXPECT_EQ(blade->textureCount, 1);
    EXPECT_EQ(blade->vertexStride, 0);

    // Without a vertex for red code 7 the blade gets no blade vertices.
    const auto* missing = static_cast<const BladeNode*>(ReadMesh("glowblade", BladeLines("0 0 0")));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->bladePositions, nullptr);
    // Nor with a red channel far beyond any code, which codes nothing.
    const auto* huge = static_cast<const BladeNode*>(ReadMesh("glowblade", BladeLines("1e30 0 0")));
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->bladePositions, nullptr);
}

TEST_F(ModelPostProcessingTest, StripsDrawEveryFaceOfAMeshWhenSwitchedOn)
{
    // Has to be set before the mesh is read, since the index lists are built during reading.
    UseTriangleStrips = true;
    // A row of eight quads, one strip of sixteen faces, and a lone triangle
    // left over.
    std::string lines = "verts 21\n";
    // Each column adds a lower and an upper point, so column i has the indices 2i and 2i + 1, and
    // 18 to 20 are left for the lone triangle.
    for (int i = 0; i < 9; ++i)
        lines += std::to_string(i) + " 0 0\n" + std::to_string(i) + " 1 0\n";
    lines += "0 5 0\n1 5 0\n0 6 0\nfaces 17\n18 19 20 1 0 0 0 0\n";
    for (int q = 0; q < 8; ++q) {
        // For q = 0 the faces are 0 2 1 and 1 2 3; the next quad starts at 2 and shares the edge 2
        // to 3.
        const int a = 2 * q;
        lines += std::to_string(a) + " " + std::to_string(a + 2) + " " + std::to_string(a + 1) + " 1 0 0 0 0\n";
        lines += std::to_string(a + 1) + " " + std::to_string(a + 2) + " " + std::to_string(a + 3) + " 1 0 0 0 0\n";
    }
    const MeshNode* mesh = ReadMesh("trimesh", lines);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->primitiveKind, MeshNode::kStrips);
    ASSERT_EQ(mesh->indexCounts.count, 1u);
    // A strip of n triangles needs at least n + 2 indices, here 16 + 2 = 18. The three extra
    // indices are those of the lone triangle.
    EXPECT_GE(mesh->indexCounts[0], 18);
    EXPECT_EQ(mesh->extraIndexCount, 3);
    ASSERT_EQ(mesh->leftoverFaces.count, 1u);
    EXPECT_EQ(mesh->leftoverFaces[0], 1);
}

TEST_F(ModelPostProcessingTest, RenumberingGivesAnUnmatchedChildTheNextNumber)
{
    Model* reference = Read("model tq_ref\nnode dummy tq_ref\nparent NULL\nendnode\nnode dummy a\nparent tq_ref\n"
                            "endnode\nnode dummy b\nparent tq_ref\nendnode\nendmodel\n");
    Model* other = Read("model tq_other\nnode dummy tq_other\nparent NULL\nendnode\nnode dummy B\nparent tq_other\n"
                        "endnode\nnode dummy c\nparent tq_other\nendnode\nnode dummy d\nparent c\nendnode\nendmodel\n");
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(other, nullptr);
    // "B" matches "b" despite its case and takes number 2. "c" has no match and gets 3, the next
    // after the reference's numbers. Its child "d" gets 3 too, so numbers of unmatched nodes need
    // not be unique.
    RenumberAgainstModel(other, reference);
    const ModelNode* root = other->rootNode;
    EXPECT_EQ(root->children[0]->number, 2);
    EXPECT_EQ(root->children[1]->number, 3);
    EXPECT_EQ(root->children[1]->children[0]->number, 3);
}

// Two flat panels meeting at a right angle along x = 1, and a skin.
std::string SeamModel(const char* name, bool withSkin)
{
    // Floor, wall and skin share this one triangle. The wall's quarter turn about y stands it
    // upright at x = 1 and turns its normal from (0, 0, 1) to (-1, 0, 0).
    const std::string mesh = "verts 3\n0 0 0\n1 0 0\n1 1 0\nfaces 1\n0 1 2 1 0 0 0 0\nendnode\n";
    return std::string("model ") + name + "\nnode dummy " + name + "\nparent NULL\nendnode\n" +
           "node trimesh floor\nparent " + name + "\n" + mesh + "node trimesh wall\nparent " + name +
           "\nposition 1 0 0\norientation 0 1 0 -1.5707963\n" + mesh +
           (withSkin ? std::string("node skin body\nparent ") + name + "\n" + mesh : std::string()) +
           "endmodel\n";
}

TEST_F(ModelPostProcessingTest, SeamsOfAModelWithASkinShareTheirMeanNormal)
{
    for (const bool withSkin : {false, true}) {
        Model* model = Read(SeamModel(withSkin ? "tq_seam" : "tq_plain", withSkin));
        ASSERT_NE(model, nullptr);
        const auto* floor = AsMeshNode(model->rootNode->children[0]);
        // Without a skin in the model this must leave the normals exactly as they were, hence the
        // exact comparison in that case.
        WeldSeamNormals(model->rootNode);
        // The floor's vertex at (1, 0, 0) meets the wall's first vertex.
        const std::vector<float> normal = VertexFloats(floor, floor->faces[0].vertexIndices[1], 12, 3);
        if (!withSkin) {
            EXPECT_EQ(normal, (std::vector<float>{0.0f, 0.0f, 1.0f}));
            continue;
        }
        // The mean of (0, 0, 1) and (-1, 0, 0), normalised. The skin lies exactly on the floor but
        // adds nothing: with its normal counted too, x would be about -0.447 and z about 0.894.
        EXPECT_NEAR(normal[0], -std::sqrt(0.5f), 1e-5f);
        EXPECT_NEAR(normal[2], std::sqrt(0.5f), 1e-5f);
        // A vertex no other mesh reaches keeps its own.
        EXPECT_NEAR(VertexFloats(floor, floor->faces[0].vertexIndices[0], 12, 3)[2], 1.0f, 1e-6f);
    }
}

} // namespace
