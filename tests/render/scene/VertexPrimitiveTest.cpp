/*
 * Checks three things about the vertex primitives built from a mesh node: the weight each kind
 * reports, where its client-side arrays end in a shared memory block, and how vertex keys compare.
 * A PartTriMesh is built from the node first, and primitives are then built from the pair, so node
 * fields have to be set before the part that reads them. The key tests need no mesh and work on
 * values alone.
 */
#include "render/scene/VertexPrimitive.h"

#include <gtest/gtest.h>

#include "render/device/DeviceTestSupport.h"
#include "render/device/RequestPool.h"
#include "render/models/Model.h"
#include "render/scene/PartTriMesh.h"

namespace {

class VertexPrimitiveTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        GLRender::SetupDevice();
        node.type = kNodeTriMesh;
        node.vertexCount = 100;
        node.textureCount = 2;
    }
    MeshNode node;
};

TEST_F(VertexPrimitiveTest, WeightsCountTheArraysEachKindBinds)
{
    PartTriMesh part(&node);
    EXPECT_EQ(VertexPrimitiveFlat(&part, &node).GetWeight(), 10);
    EXPECT_EQ(VertexPrimitiveSkinned(&part, &node).GetWeight(), 16);
    const VertexPrimitiveDangly dangly(&part, &node);
    EXPECT_EQ(dangly.GetSecondValue(), 0);

    // The part above was built with animateUV at 0, so a second part is built after the change.
    // Its weight goes from 10 to 12.
    node.animateUV = 1;
    PartTriMesh scrolling(&node);
    const VertexPrimitiveFlat flat(&scrolling, &node);
    EXPECT_EQ(flat.GetWeight(), 12);
    ASSERT_NE(scrolling.uvBuffer, GLRender::kNoRequest);
    // 100 vertices at 8 bytes each, room for one pair of floats per vertex although the node has
    // two textures.
    EXPECT_EQ(GLRender::GetRequestPool()->GetSize(scrolling.uvBuffer), 800u);

    MeshNode empty;
    empty.type = kNodeTriMesh;
    PartTriMesh nothing(&empty);
    const VertexPrimitiveAnim anim(&nothing, &empty);
    EXPECT_EQ(anim.GetWeight(), 1);
    EXPECT_EQ(anim.GetBumpRequest(), GLRender::kNoRequest);
}

TEST_F(VertexPrimitiveTest, TheSkinnedClientBlockEndsAfterItsBoneData)
{
    node.vertexStride = 32;
    node.componentOffsets[0] = 0;
    node.componentOffsets[1] = 12;
    node.componentOffsets[3] = 24;
    node.textureCount = 1;
    PartTriMesh part(&node);
    // 3200 bytes of interleaved vertices (100 at a stride of 32), then 2000 bytes of bone data
    // (100 at 20).
    std::vector<std::uint8_t> block(100 * 32 + 100 * 20);
    VertexPrimitiveFlat flat(&part, &node);
    VertexPrimitiveSkinned skinned(&part, &node);
    std::uint8_t* flatEnd = flat.SetClientArrays(block.data());
    EXPECT_EQ(flatEnd, block.data() + 3200);
    const std::uint8_t* skinnedEnd = skinned.SetClientArrays(block.data());
    // The bone data is stepped over only where vertex programs exist; otherwise both kinds end at
    // byte 3200.
    EXPECT_EQ(skinnedEnd, GLRender::HasVertexPrograms() ? flatEnd + 2000 : flatEnd);
}

TEST_F(VertexPrimitiveTest, KeysCompareTheirStreams)
{
    const Vector position{1, 2, 3};
    const Vector normal{0, 0, 1};
    const Vector one{1, 1, 1};
    const VertexKey plain = VertexKey::InitPlain(position, &normal, nullptr, nullptr, nullptr, normal, nullptr);
    const VertexKey withSixth = VertexKey::InitPlain(position, &normal, nullptr, nullptr, nullptr, normal, &one);
    EXPECT_TRUE(plain.EqualsPlain(withSixth)) << "stream 6 defaults to (1, 1, 1)";
    // Of the optional streams only the normal was given, which sets the lowest bit.
    EXPECT_EQ(plain.presence, 1);
    EXPECT_EQ(plain.AsSkinned(), nullptr);

    const std::vector<Vector> listsA[3] = {{one}, {}, {}};
    const std::vector<Vector> listsB[3] = {{}, {normal}, {}};
    const VertexKey skinA = VertexKey::InitSkinned(position, nullptr, nullptr, nullptr, nullptr, normal, nullptr, listsA);
    const VertexKey skinB = VertexKey::InitSkinned(position, nullptr, nullptr, nullptr, nullptr, normal, nullptr, listsB);
    EXPECT_TRUE(skinA.EqualsSkinned(skinB)) << "the lists are not compared";
    EXPECT_NE(skinA.AsSkinned(), nullptr);

    const VertexKey danglyA = VertexKey::InitDangly(position, nullptr, nullptr, nullptr, nullptr, normal, nullptr, 0.5f);
    const VertexKey danglyB = VertexKey::InitDangly(position, nullptr, nullptr, nullptr, nullptr, normal, nullptr, 0.25f);
    EXPECT_FALSE(danglyA.EqualsDangly(danglyB));
    // The plain key has a normal and skinA was given a null one, so the two differ although their
    // positions match.
    EXPECT_FALSE(plain.EqualsPlain(skinA)) << "stream 1 differs";
}

} // namespace
