// An animated mesh read from the text form follows its samples: an animation
// applied to its gob blends each vertex of the part's position and
// texture-coordinate buffers toward the samples around the animation time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GobTestSupport.h"
#include "render/device/RequestPool.h"
#include "render/scene/PartAnimation.h"
#include "render/scene/VertexPrimitive.h"

namespace {

// A square whose faces name their corners from vertex 2 on, so the build
// makes source vertices 2, 3, 0, 1 its vertices 0 to 3. Source vertex i has
// the position samples (i, 0, 1) and (i + 4, 8, 1) and the texture samples
// (0.1 i, 0) and (0.1 i, 1).
constexpr int kSourceOfBuilt[4] = {2, 3, 0, 1};

std::string SquareText(const std::string& name, const std::string& period)
{
    return "model " + name + "\nnode dummy " + name + "_root\nparent NULL\nendnode\n" +
           "node animmesh " + name + "_mesh\nparent " + name + "_root\n" + period +
           "verts 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
           "tverts 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
           "faces 2\n2 3 0 1 2 3 0 1\n2 0 1 1 2 0 1 1\n"
           "animverts 8\n0 0 1\n4 8 1\n1 0 1\n5 8 1\n2 0 1\n6 8 1\n3 0 1\n7 8 1\n"
           "animtverts 8\n0 0 0\n0 1 0\n0.1 0 0\n0.1 1 0\n0.2 0 0\n0.2 1 0\n0.3 0 0\n0.3 1 0\n"
           "endnode\n"
           "anim " + name + "_wave\nlength 2\nanimroot " + name + "_root\n"
           "node dummy " + name + "_root\nparent NULL\nendnode\n"
           "node animmesh " + name + "_mesh\nparent " + name + "_root\nendnode\n"
           "endanim\nendmodel\n";
}

class AnimMeshTest : public GobTest::GobFixture {
protected:
    // The gob of the square read with the period line given.
    std::unique_ptr<Gob> MakeSquare(const std::string& name, const std::string& period)
    {
        std::string text = SquareText(name, period);
        Model* model = LoadModelStream(ModelTest::MemoryFile(text), nullptr);
        EXPECT_NE(model, nullptr);
        if (model == nullptr)
            return nullptr;
        m_names.push_back(name);
        return std::unique_ptr<Gob>(CreateModelGob(name.c_str(), nullptr, nullptr, nullptr));
    }

    // Applies the square's animation at `to` by the weight; the part's
    // positions and texture coordinates of built vertex v come back at
    // positions[v] and texCoords[v].
    void Apply(Gob& gob, float to, float weight)
    {
        const Model* model = GetNodeModel(gob.GetRootPart()->GetNode());
        ASSERT_EQ(model->animations.size(), 1u);
        ApplyAnimationTree(gob.GetRootPart(), model->animations[0]->rootNode, true, to, to, weight);
        const PartAnimMesh* mesh = gob.GetRootPart()->children[0]->AsAnimMesh();
        ASSERT_NE(mesh, nullptr);
        const VertexPrimitiveAnim* primitive = mesh->vertexPrimitive->AsAnim();
        ASSERT_NE(primitive, nullptr);
        const auto read = [](GLRender::RequestHandle handle, float* out, std::size_t count) {
            const auto* values = static_cast<const float*>(RequestPoolLock(handle, 0, 0, GLRender::kLockReadOnly));
            ASSERT_NE(values, nullptr);
            std::copy(values, values + count, out);
            RequestPoolUnlock(handle);
        };
        read(primitive->GetPositionRequest(), &positions[0][0], 12);
        read(primitive->GetTexCoordRequest(), &texCoords[0][0], 8);
    }

    float positions[4][3] = {};
    float texCoords[4][2] = {};
};

TEST_F(AnimMeshTest, VerticesBlendTowardTheSamplesAroundTheTime)
{
    std::unique_ptr<Gob> gob = MakeSquare("am_square", "sampleperiod 0.5\n");
    ASSERT_NE(gob, nullptr);
    // Applied in order, each step from what the one before left; the
    // expected values are those of source vertex 0 (positions grow by i in
    // x, texture coordinates by 0.1 i in u).
    struct Case {
        float to;
        float weight;
        float x, y, z, v;
    };
    const Case cases[] = {
        {0.125f, 1.0f, 1.0f, 2.0f, 1.0f, 0.25f}, // a quarter of the way from sample 0 to 1
        {0.625f, 1.0f, 4.0f, 8.0f, 1.0f, 1.0f},  // past the last sample: the last
        {0.0f, 0.5f, 2.0f, 4.0f, 1.0f, 0.5f},    // half way from the last back to sample 0
        {-1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f},   // before the first: the first
    };
    for (const Case& c : cases) {
        Apply(*gob, c.to, c.weight);
        for (int v = 0; v < 4; ++v) {
            const float i = static_cast<float>(kSourceOfBuilt[v]);
            EXPECT_FLOAT_EQ(positions[v][0], c.x + i) << "at " << c.to << ", vertex " << v;
            EXPECT_FLOAT_EQ(positions[v][1], c.y) << "at " << c.to << ", vertex " << v;
            EXPECT_FLOAT_EQ(positions[v][2], c.z) << "at " << c.to << ", vertex " << v;
            EXPECT_FLOAT_EQ(texCoords[v][0], 0.1f * i) << "at " << c.to << ", vertex " << v;
            EXPECT_FLOAT_EQ(texCoords[v][1], c.v) << "at " << c.to << ", vertex " << v;
        }
    }
}

TEST_F(AnimMeshTest, APeriodOfZeroNegativeOrNoneHoldsTheFirstSample)
{
    int made = 0;
    for (const char* period : {"sampleperiod 0\n", "sampleperiod -2\n", ""}) {
        std::unique_ptr<Gob> gob = MakeSquare("am_still" + std::to_string(made++), period);
        ASSERT_NE(gob, nullptr);
        Apply(*gob, 0.9f, 1.0f);
        for (int v = 0; v < 4; ++v) {
            const float i = static_cast<float>(kSourceOfBuilt[v]);
            EXPECT_FLOAT_EQ(positions[v][0], i) << period << "vertex " << v;
            EXPECT_FLOAT_EQ(positions[v][1], 0.0f) << period << "vertex " << v;
            EXPECT_FLOAT_EQ(texCoords[v][1], 0.0f) << period << "vertex " << v;
        }
    }
}

TEST_F(AnimMeshTest, ASampleListShortOfTheVerticesLeavesTheBuffersAsTheyAre)
{
    std::unique_ptr<Gob> gob = MakeSquare("am_short", "sampleperiod 0.5\n");
    ASSERT_NE(gob, nullptr);
    Apply(*gob, 0.0f, 1.0f);
    // A record built in code may hold fewer samples than its vertices need.
    AnimMeshNode* node = AsAnimMeshNode(gob->GetRootPart()->children[0]->GetNode());
    ASSERT_NE(node, nullptr);
    --node->positionSamples.count;
    --node->texCoordSamples.count;
    Apply(*gob, 0.625f, 1.0f);
    ++node->positionSamples.count;
    ++node->texCoordSamples.count;
    EXPECT_FLOAT_EQ(positions[3][0], 1.0f);
    EXPECT_FLOAT_EQ(positions[3][1], 0.0f);
    EXPECT_FLOAT_EQ(texCoords[3][1], 0.0f);
}

} // namespace
