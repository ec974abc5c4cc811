/*
 * Makes real node records with CreateNodeRecord and checks which kind tests accept them, what
 * values they start with, and how ParseNodeProperty turns one line of text into a controller on
 * the record. Records go back through DestroyNodeRecord: the first test leaves that to a
 * unique_ptr, the other two call it themselves after their last look at the record.
 */
#include <gtest/gtest.h>

#include <memory>

#include "render/models/Model.h"

namespace {

TEST(NodeRecordsTest, KindTestsNeedEveryBitOfTheKind)
{
    // Real records of each kind: a kind test hands back the record as its
    // own type, so it must be a whole object of that type.
    const auto record = [](std::uint16_t kind) {
        // The deleter is DestroyNodeRecord, not delete, so a failed ASSERT that leaves the test
        // early still gives the record back.
        return std::unique_ptr<ModelNode, void (*)(ModelNode*)>(CreateNodeRecord(kind), DestroyNodeRecord);
    };
    const auto skin = record(kNodeSkin);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(AsSkinNode(skin.get()), skin.get());
    EXPECT_EQ(AsMeshNode(skin.get()), skin.get());
    EXPECT_EQ(AsAnimMeshNode(skin.get()), nullptr);
    EXPECT_EQ(AsLightNode(skin.get()), nullptr);
    const auto mesh = record(kNodeTriMesh);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(AsMeshNode(mesh.get()), mesh.get());
    // The unary plus turns each lambda into a plain function pointer, so one list can hold tests
    // whose own return types differ. A mesh has only part of the bits these four kinds need, so a
    // test for any shared bit would wrongly accept it.
    for (ModelNode* (*test)(ModelNode*) : {+[](ModelNode* n) -> ModelNode* { return AsSkinNode(n); },
                                          +[](ModelNode* n) -> ModelNode* { return AsDanglyNode(n); },
                                          +[](ModelNode* n) -> ModelNode* { return AsAABBNode(n); },
                                          +[](ModelNode* n) -> ModelNode* { return AsGlowbladeNode(n); }})
        EXPECT_EQ(test(mesh.get()), nullptr);
    EXPECT_EQ(AsMeshNode(nullptr), nullptr);
}

TEST(NodeRecordsTest, NewRecordsHoldTheirKindsDefaults)
{
    ModelNode* light = CreateNodeRecord(kNodeLight);
    ASSERT_NE(AsLightNode(light), nullptr);
    const LightNode& lightNode = *AsLightNode(light);
    EXPECT_EQ(lightNode.lightPriority, 5);
    EXPECT_EQ(lightNode.dynamicType, 1);
    EXPECT_EQ(lightNode.affectDynamic, 1);
    EXPECT_EQ(lightNode.shadow, 1);
    EXPECT_EQ(lightNode.fadingLight, 1);
    EXPECT_EQ(lightNode.ambientOnly, 0);
    EXPECT_EQ(lightNode.flareRadius, 0.0f);
    DestroyNodeRecord(light);

    for (const std::uint16_t kind : {kNodeTriMesh, kNodeSkin, kNodeAnimMesh, kNodeDangly, kNodeAabb, kNodeGlowblade}) {
        ModelNode* node = CreateNodeRecord(kind);
        ASSERT_NE(AsMeshNode(node), nullptr) << kind;
        EXPECT_EQ(node->type, kind);
        for (const float channel : {AsMeshNode(node)->diffuse.x, AsMeshNode(node)->diffuse.z})
            EXPECT_FLOAT_EQ(channel, 0.8f);
        EXPECT_FLOAT_EQ(AsMeshNode(node)->ambient.y, 0.2f);
        DestroyNodeRecord(node);
    }
    // Triggers make no part and no record here; other words are no kind.
    EXPECT_EQ(CreateNodeRecord(kNodeTrigger), nullptr);
    // This word still holds every bit of a light, yet no record is made: creation goes by the
    // whole word, while the kind tests ask only for contained bits.
    EXPECT_EQ(CreateNodeRecord(kNodeLight | 0x40), nullptr);
}

TEST(NodeRecordsTest, PropertyLinesBecomeRestControllers)
{
    ModelNode* light = CreateNodeRecord(kNodeLight);
    EXPECT_EQ(ParseNodeProperty(light, "  color 1 0.5 0"), 1);
    EXPECT_EQ(ParseNodeProperty(light, "radius 12"), 1);
    EXPECT_EQ(ParseNodeProperty(light, "position 1 2 3"), 1);
    ASSERT_EQ(light->controllers.count, 3u);
    const NodeController& color = light->controllers[0];
    EXPECT_EQ(color.columns, 3);
    // A controller keeps an index into the node's shared value array, not the values. The second
    // column of "1 0.5 0" is therefore at dataIndex + 1.
    EXPECT_FLOAT_EQ(light->controllerData[color.dataIndex + 1], 0.5f);

    struct Case {
        const char* line;
    };
    // The lines fail in turn for a missing third value, no value, a value that is no number, an
    // unknown word, three of orientation's four values, and no text. The count after the loop
    // shows that a refused line leaves no controller behind.
    for (const Case c : {Case{"color 1 0.5"}, Case{"radius"}, Case{"radius nan"}, Case{"colour 1 1 1"},
                         Case{"orientation 0 0 1"}, Case{""}})
        EXPECT_EQ(ParseNodeProperty(light, c.line), 0) << c.line;
    EXPECT_EQ(light->controllers.count, 3u);
    DestroyNodeRecord(light);

    // A light's lines mean nothing to a mesh.
    ModelNode* mesh = CreateNodeRecord(kNodeTriMesh);
    EXPECT_EQ(ParseNodeProperty(mesh, "color 1 1 1"), 0);
    EXPECT_EQ(ParseNodeProperty(mesh, "orientation 0 0 1 1.5"), 1);
    DestroyNodeRecord(mesh);
}

} // namespace
