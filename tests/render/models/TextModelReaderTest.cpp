/*
 * Feeds small model texts to the text reader through the fixture's Read and ReadNode, then checks
 * the finished nodes, controllers, animations and vertex data. A refused text gives null, and its
 * reason is looked for in the warnings log or in GetTextModelError. Light map files come from a
 * static map that two stream hooks serve; the fixture sets the hooks before each test and clears
 * both hooks and map afterwards.
 */
#include "render/models/TextModelReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string>

#include "exobase/CExoSystem.h"
#include "exobase/TextStream.h"
#include "render/device/GLRender.h"
#include "render/device/RequestPool.h"
#include "render/models/Model.h"
#include "render/models/MeshBuildData.h"
#include "render/models/ModelCache.h"
#include "render/models/TextModelTestSupport.h"
#include "support/StreamText.h"
#include "support/WarningsLog.h"

namespace {

// Texts the resource provider hands out by "base.extension".
struct ProvidedTexts {
    // Static because the hooks are plain function pointers with no object to carry state. The map
    // therefore outlives a test, and its entries would reach the next one if TearDown did not
    // clear it.
    static inline std::map<std::string, std::string> texts;

    static char* Open(const char* base, const char* extension, int* sizeValue, int)
    {
        // Base and extension are joined with nothing between them, so the extension has to bring
        // its own dot to match a key such as "tq_lm.lmt". A name with no entry gives null, as for
        // a file that does not exist.
        const auto found = texts.find(std::string(base) + extension);
        return found == texts.end() ? nullptr : Zel::Test::CopyStreamText(found->second, sizeValue);
    }
    // Takes back the copy Open made, with the size Open reported; the text in the map is not
    // touched and can be opened again.
    static void Close(char* data, int sizeValue) { Zel::Test::DeleteStreamText(data, sizeValue); }
};

class TextModelReaderTest : public ModelTest::TextModelFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the hooks are in place only
        // while its set-up holds.
        TextModelFixture::SetUp();
        TextStreamOpenHook = &ProvidedTexts::Open;
        TextStreamCloseHook = &ProvidedTexts::Close;
    }
    void TearDown() override
    {
        // The hooks go before the texts they serve, so no open can reach the map once it is being
        // emptied.
        TextStreamOpenHook = nullptr;
        TextStreamCloseHook = nullptr;
        ProvidedTexts::texts.clear();
        TextModelFixture::TearDown();
    }
};

// The one row of a static controller: its time, then its values.
std::vector<float> Row(const ModelNode* node, const NodeController& c)
{
    // Time and values have separate indices into controllerData, so they are gathered here into
    // one row. A colour of 1 0.5 0.25 gives {0, 1, 0.5, 0.25}; a controller of no columns gives
    // its time alone.
    std::vector<float> row{node->controllerData[c.timeIndex]};
    for (std::uint32_t i = c.dataIndex; i < c.dataIndex + c.columns; ++i)
        row.push_back(node->controllerData[i]);
    return row;
}

TEST_F(TextModelReaderTest, KeywordsMatchByTokenAndBlockWordsByPrefixWithCase)
{
    // The upper-case POSITION line has to be read, since property words match as whole tokens in
    // either case. Block words such as "parent" match by their first letters in exact case, and
    // what follows is the name.
    Model* model = Read("model tq_case\n"
                        "radius 3.5\n"
                        "node dummy tq_case\nparent NULL\nendnode\n"
                        "node dummy x\nparent tq_case\nendnode\n"
                        // "Parent" is no parent line; "parentx" is one, naming x.
                        "node dummy tq_child\nParent tq_case\nparentx\nPOSITION 1 2 3\n"
                        "positionkey\n0 1 1 1\n1 2 2 2\nendnode\n"
                        "endmodel\n");
    ASSERT_NE(model, nullptr);
    EXPECT_FLOAT_EQ(model->radius, 3.5f);
    // Only x names the root as its parent in a line that counts. The child must hang below x,
    // which shows that "parentx" was taken.
    ModelNode* x = model->rootNode->children[0];
    ASSERT_EQ(x->children.count, 1u);
    ModelNode* child = x->children[0];
    EXPECT_STREQ(GetNodeName(child), "tq_child");
    // Nodes are numbered from 0 in the order of the text: the root 0, x 1, tq_child 2.
    EXPECT_EQ(child->number, 2);
    EXPECT_FLOAT_EQ(child->position.y, 2.0f);
    // The key list left nothing: one controller, the position's, of one row.
    ASSERT_EQ(child->controllers.count, 1u);
    EXPECT_EQ(child->controllers[0].target, 16u);
    EXPECT_EQ(child->controllers[0].rowCount, 1);
    // One time and three coordinates make the four floats. Had the two keys been kept, their times
    // and values would be in this array too.
    EXPECT_EQ(child->controllerData.count, 4u);
}

TEST_F(TextModelReaderTest, StaticControllersTakeTheirColumnsFromTheValuesGiven)
{
    // Orientation is given twice on purpose. Each line adds its own controller, so the first and
    // last entries of the expected list are both orientations, while the node's own orientation is
    // the one from the later line.
    ModelNode* light = ReadNode("light", "orientation 0 0 0 2\nscale 2\ncolor 1 0.5 0.25\nradius 4\n"
                                         "multiplier 1 2\norientation 0 0 1 3.14159265\n"
                                         "texturenames 1\ntq_flare\nflaresizes 1\n0.5\n");
    ASSERT_NE(light, nullptr);
    // The light's flares are bound to their textures, and its model lists it.
    const LightNode* lamp = AsLightNode(light);
    ASSERT_EQ(lamp->flareTextures.count, 1u);
    EXPECT_NE(lamp->flareTextures.slots[0].Get(), nullptr);
    EXPECT_FLOAT_EQ(lamp->flareSizes[0], 0.5f);
    EXPECT_EQ(GetNodeModel(light)->lights, std::vector<LightNode*>{AsLightNode(light)});
    struct Case {
        std::uint32_t target;
        int columns;
    };
    // The rows follow the order of the lines in the text. The multiplier line carries two values
    // and ends with a controller of no columns, so a reader of controllers has to cope with a
    // column count of 0.
    const Case cases[] = {{28, 4}, {44, 1}, {100, 3}, {112, 1}, {164, 0}, {28, 4}};
    // An ASSERT, because the loop below indexes the controllers by the expected count.
    ASSERT_EQ(light->controllers.count, std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(light->controllers[static_cast<std::uint32_t>(i)].target, cases[i].target) << i;
        EXPECT_EQ(light->controllers[static_cast<std::uint32_t>(i)].columns, cases[i].columns) << i;
        EXPECT_EQ(light->controllers[static_cast<std::uint32_t>(i)].defaultOffset, -1);
    }
    const std::vector<float> color = Row(light, light->controllers[2]);
    EXPECT_EQ(color, (std::vector<float>{0.0f, 1.0f, 0.5f, 0.25f}));
    // A turn by pi about z: w near 0, z near 1, and the row x, y, z, w.
    EXPECT_NEAR(light->orientation.w, 0.0f, 1e-5f);
    // The text gives an axis and an angle, the node holds a quaternion of half the angle:
    // sin(pi/2) = 1 goes to z and cos(pi/2) = 0 to w. The comparison is a near one because the
    // text rounds pi.
    EXPECT_NEAR(light->orientation.z, 1.0f, 1e-5f);
    // Row puts the time first, so x, y, z and w are at 1 to 4: z is turn[3] and w is turn[4].
    const std::vector<float> turn = Row(light, light->controllers[5]);
    EXPECT_FLOAT_EQ(turn[0], 0.0f);
    EXPECT_NEAR(turn[3], 1.0f, 1e-5f);
    EXPECT_NEAR(turn[4], 0.0f, 1e-5f);
}

TEST_F(TextModelReaderTest, AnAllZeroAxisIsTheIdentityOrientation)
{
    // The first line sets a real turn, so the identity found afterwards must come from the second
    // line and not from the node's starting value. The angle of 2 is dropped along with the axis;
    // used, it would give a w of cos(1), about 0.54.
    const ModelNode* node = ReadNode("dummy", "orientation 0 0 1 1\norientation 0 0 0 2\n");
    ASSERT_NE(node, nullptr);
    const Quaternion& q = node->orientation;
    EXPECT_EQ(q.w, 1.0f);
    EXPECT_EQ(q.z, 0.0f);
}

TEST_F(TextModelReaderTest, AnimationsOrderEventsAndReplaceTheirNodesByPlainOnes)
{
    // The animation repeats the names of the model's nodes, and tq_leg is a trimesh in both
    // places. That lets the checks below tell what an animation node keeps of its declared kind
    // and which name entry it uses.
    Model* model = Read("model tq_walker\n"
                        "node dummy tq_walker\nparent NULL\nendnode\n"
                        "node trimesh tq_leg\nparent tq_walker\nendnode\n"
                        "anim walk\nanimlength walk 2.5\ntranstime 0.25\nanimroot tq_walker\n"
                        "event 0.5 step\nevent 1.0 land\nevent 1.0 stomp\n"
                        "node dummy tq_walker\nparent NULL\nendnode\n"
                        "node trimesh tq_leg\nparent tq_walker\nposition 0 0 1\nendnode\n"
                        "endanim\nendmodel\n");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->animations.size(), 1u);
    const ModelAnimation* walk = model->animations[0];
    EXPECT_STREQ(walk->name, "walk");
    EXPECT_FLOAT_EQ(walk->length, 2.5f);
    EXPECT_FLOAT_EQ(walk->transitionTime, 0.25f);
    EXPECT_STREQ(walk->rootNodeName, "tq_walker");
    // The events are inserted by time: step at 0.5, then land at 1.0, then stomp at 1.0 in front
    // of land. The order is step, stomp, land.
    ASSERT_EQ(walk->events.count, 3u);
    // An event goes before events of its own time.
    EXPECT_STREQ(walk->events[1].name, "stomp");
    EXPECT_STREQ(walk->events[2].name, "land");
    ASSERT_EQ(walk->rootNode->children.count, 1u);
    const ModelNode* leg = walk->rootNode->children[0];
    EXPECT_EQ(leg->type, kNodeHeader);
    EXPECT_EQ(leg->parent, walk->rootNode);
    // The position line is all that this node carries, and it became one controller.
    EXPECT_EQ(leg->controllers.count, 1u);
    // The animation's nodes take the model's names.
    EXPECT_EQ(leg->nameIndex, model->rootNode->children[0]->nameIndex);
    // Two names for four nodes: reading the animation added none, so a nameIndex can be compared
    // between the model's nodes and the animation's.
    EXPECT_EQ(model->nodeNames.size(), 2u);
}

TEST_F(TextModelReaderTest, BadTextsAreRefusedWithTheirReason)
{
    struct Case {
        const char* text;
        const char* reason;
    };
    // Each reason is a piece of the expected warning, not its full wording. In the last text the
    // root box has face -1, which calls for two subtrees, but the text stops after one leaf.
    const Case cases[] = {
        {"model tq_bad\nnode dummy tq_bad\nparent NULL\nendnode\nnode dummy tq_stray\nparent nobody\nendnode\n"
         "endmodel\n",
         "tq_stray"},
        // A node naming itself as its parent would close a loop: it has none.
        {"model tq_loop\nnode dummy tq_loop\nparent NULL\nendnode\nnode dummy tq_self\nparent tq_loop\n"
         "parent tq_self\nendnode\nendmodel\n",
         "tq_self"},
        {"# no model line\nnode dummy a\n", "model <name>"},
        {"model tq_open\nnode dummy tq_open\nparent NULL\nendnode\n", "endmodel"},
        {"model tq_faces\nnode dummy tq_faces\nparent NULL\nendnode\nnode trimesh m\nparent tq_faces\n"
         "faces 2 raw\nendnode\nendmodel\n",
         "raw bytes"},
        {"model tq_weights\nnode dummy tq_weights\nparent NULL\nendnode\nnode skin m\nparent tq_weights\n"
         "weights 1 raw\nendnode\nendmodel\n",
         "raw bytes"},
        {"model tq_tree\nnode dummy tq_tree\nparent NULL\nendnode\nnode aabb m\nparent tq_tree\n"
         "aabb\n0 0 0 1 1 1 -1\n0 0 0 1 1 1 0\n",
         "ends early"},
    };
    for (const Case& c : cases) {
        // The log is removed before each case, so a reason found in it must come from this read
        // and not from an earlier case.
        Zel::remove(kWarningsLogFileName);
        EXPECT_EQ(Read(c.text), nullptr) << c.reason;
        EXPECT_NE(Zel::Test::ReadWarningsLog().find(c.reason), std::string::npos) << Zel::Test::ReadWarningsLog();
    }
}

TEST_F(TextModelReaderTest, NodeNumbersPastSixteenBitsFailTheRead)
{
    // The root takes number 0, so n1 to n32767 take the numbers that match their names and the
    // last one is the largest that a signed 16-bit number can hold.
    std::string text = "model tq_many\nnode dummy r\nparent NULL\nendnode\n";
    for (int i = 1; i <= 32767; ++i)
        text += "node dummy n" + std::to_string(i) + "\nparent r\nendnode\n";
    Model* most = Read(text + "endmodel\n");
    ASSERT_NE(most, nullptr);
    // n1 is child 0 of the root, so child 32766 is n32767.
    EXPECT_EQ(most->rootNode->children[32766]->number, 32767);
    // One node more would need number 32768. The whole model is refused rather than the number
    // wrapping to a negative one.
    EXPECT_EQ(Read(text + "node dummy n32768\nparent r\nendnode\nendmodel\n"), nullptr);
    EXPECT_NE(Zel::Test::ReadWarningsLog().find("node numbers past 32767"), std::string::npos);
}

TEST_F(TextModelReaderTest, MeshLinesFollowTheirRules)
{
    // A "bitmap" line without a name must leave texture0 as it was. The jitter ends at 7, the
    // value that follows "animateuv 1", and the "animateuv 0" after it does not clear the flag.
    auto* mesh = AsMeshNode(ReadNode("trimesh", "texture0 tq_first\nbitmap\nuvjitter 5\nanimateuv 0\nuvjitter 6\n"
                                       "animateuv 1\nuvjitter 7\nanimateuv 0\nverts 3\n0 0 0\n1 0 0\n0 1 0\n"
                                       "faces 1\n0 1 2 1 0 0 0 4\nfaces 1\n0 2 1 1 0 0 0 9\n"
                                       "shadow true\nrender false\ndiffuse 1 0 0\n"));
    ASSERT_NE(mesh, nullptr);
    EXPECT_STREQ(mesh->texture0, "tq_first");
    EXPECT_FLOAT_EQ(mesh->uvJitter, 7.0f);
    EXPECT_EQ(mesh->animateUV, 1);
    // The second "faces" list is ignored.
    ASSERT_EQ(mesh->faces.count, 1u);
    // The last number of a face line is its surface id. A 9 here would mean that the second list
    // had replaced the first.
    EXPECT_EQ(mesh->faces[0].surfaceId, 4);
    EXPECT_EQ(mesh->shadow, 1);
    EXPECT_EQ(mesh->render, 0);
    EXPECT_FLOAT_EQ(mesh->diffuse.y, 0.0f);

    // Both words write the same field, so with a name given the later line wins.
    auto* named = AsMeshNode(ReadNode("trimesh", "texture0 tq_first\nbitmap tq_second\n"));
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->texture0, "tq_second");
}

TEST_F(TextModelReaderTest, AnimatedMeshSamplesThatDoNotSplitAmongTheVerticesRefuseTheModel)
{
    // Three positions but two texture coordinates, so the two kinds of sample list are measured
    // against different counts: position samples must divide by 3, texture samples by 2.
    const std::string mesh = "verts 3\n0 0 0\n1 0 0\n0 1 0\ntverts 2\n0 0 0\n1 1 0\nfaces 1\n0 1 2 1 0 1 1 0\n";
    // Writes as many sample lines as the count announces, so a refusal can only come from how the
    // count divides and not from a short list.
    const auto samples = [](const char* list, int count) {
        std::string lines = std::string(list) + " " + std::to_string(count) + "\n";
        for (int i = 0; i < count; ++i)
            lines += "0 0 0\n";
        return lines;
    };
    struct Case {
        std::string lines;
        bool refused;
    };
    // Six position samples make two full sets of three and pass, while four leave one over. Four
    // texture samples make two sets of two and pass, while three do not. With no texture
    // coordinates there is nothing to divide among, so even one sample is refused.
    const Case cases[] = {
        {mesh + samples("animverts", 6), false},
        {mesh + samples("animverts", 4), true},
        {mesh + samples("animtverts", 4), false},
        {mesh + samples("animtverts", 3), true},
        // Texture samples with no texture coordinates to follow.
        {"verts 3\n0 0 0\n1 0 0\n0 1 0\nfaces 1\n0 1 2 1 0 0 0 0\n" + samples("animtverts", 1), true},
    };
    for (const Case& c : cases) {
        ModelNode* node = ReadNode("animmesh", c.lines);
        EXPECT_EQ(node == nullptr, c.refused) << c.lines;
        if (c.refused)
            EXPECT_NE(GetTextModelError().find("samples for every vertex"), std::string::npos) << GetTextModelError();
    }
}

TEST_F(TextModelReaderTest, SkinDanglyAnimatedAndReferenceNodesKeepTheirLines)
{
    const std::string mesh = "verts 3\n0 0 0\n1 0 0\n0 1 0\nfaces 1\n0 1 2 1 0 0 0 0\n";
    const auto* skin = AsSkinNode(ReadNode("skin", mesh + "weights 3\ntq_root 1\ntq_a 0.25 tq_b 0.75\n\n"
                                                          "qbone_ref_inv 1\n0 0 1 1\ntbone_ref_inv 1\n1 2 3\n"));
    ASSERT_NE(skin, nullptr);
    // A skin keeps its build data, with its normals, until its part is ready.
    ASSERT_NE(skin->buildData, nullptr);
    // The blank line in the weights list counts as the third vertex's row. Skipping it would leave
    // the list one row short.
    ASSERT_EQ(skin->buildData->weights.size(), 3u);
    const SkinWeight& two = skin->buildData->weights[1];
    EXPECT_EQ(two.pairCount, 2);
    EXPECT_STREQ(two.bones[1], "tq_b");
    EXPECT_FLOAT_EQ(two.weights[1], 0.75f);
    // Slots past pairCount still hold a bone name, "ROOT". The pair count, not an empty name,
    // tells how many bones a vertex has.
    EXPECT_STREQ(two.bones[2], "ROOT");
    EXPECT_EQ(skin->buildData->weights[2].pairCount, 0);
    // The text has no normals; the three here, one for each vertex, were made while the mesh was
    // built.
    EXPECT_EQ(skin->buildData->normals.size(), 3u);
    EXPECT_EQ(skin->inverseRotations.count, 1u);
    EXPECT_FLOAT_EQ(skin->inverseTranslations[0].z, 3.0f);

    const auto* dangly =
        AsDanglyNode(ReadNode("danglymesh", mesh + "displacement 0.5\ntightness 2\nconstraints 3\n10\n20\n30\n"));
    ASSERT_NE(dangly, nullptr);
    EXPECT_FLOAT_EQ(dangly->displacement, 0.5f);
    EXPECT_FLOAT_EQ(dangly->tightness, 2.0f);
    // One constraint a distinct vertex, in their order.
    ASSERT_EQ(dangly->constraints.count, 3u);
    EXPECT_FLOAT_EQ(dangly->constraints[2], 30.0f);

    // The samples reach the node, one a vertex here, in the built order.
    const auto* animated =
        AsAnimMeshNode(ReadNode("animmesh", mesh + "sampleperiod 0.2\nanimverts 3\n1 1 1\n2 2 2\n3 3 3\n"));
    ASSERT_NE(animated, nullptr);
    EXPECT_FLOAT_EQ(animated->samplePeriod, 0.2f);
    // Three samples over three vertices are one set. Each sample is three floats, which gives the
    // nine below, and index 8 is the z of the last vertex.
    EXPECT_EQ(animated->positionSampleCount, 1u);
    ASSERT_EQ(animated->positionSamples.count, 9u);
    EXPECT_FLOAT_EQ(animated->positionSamples[8], 3.0f);

    const auto* reference = AsReferenceNode(ReadNode("reference", "refModel tq_hooked\nreattachable 1\n"));
    ASSERT_NE(reference, nullptr);
    EXPECT_STREQ(reference->refModel, "tq_hooked");
    EXPECT_EQ(reference->reattachable, 1);
}

TEST_F(TextModelReaderTest, EmitterFlagsAndFieldsComeFromTheirLines)
{
    struct Case {
        const char* lines;
        std::uint32_t flags;
    };
    // A line may set several bits, as "random 3" sets 0x1000 and 0x20 together. "bounce 0" and
    // "splat false" add nothing to the bits of their neighbours, and p2p_sel sets its bit for 1
    // but not for 2.
    const Case cases[] = {{"random 3\n", 0x1020},   {"p2p_sel 2\n", 0},      {"p2p_sel 1\n", 0x2},
                          {"p2p TRUE\nbounce 0\n", 0x1}, {"inherit_part 1\nsplat false\n", 0x400}};
    for (const Case& c : cases) {
        ModelNode* node = ReadNode("emitter", c.lines);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(AsEmitterNode(node)->flags, c.flags) << c.lines;
    }
    const EmitterNode* emitter = AsEmitterNode(ReadNode("emitter", "renderorder 3\nupdate Fountain\n"
                                                                   "chunkName tq_a_long_chunk_name\nbirthrate 20\n"
                                                                   "velocitykey\n0 1\nxgrid 4\n"));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->renderOrder, 3);
    EXPECT_STREQ(emitter->update, "Fountain");
    // The name is cut to its first 15 characters instead of failing the read.
    EXPECT_STREQ(emitter->chunkName, "tq_a_long_chunk");
    // The xgrid line follows a key list that has no end word, so this value shows that the list
    // stops at the first line that is not a key.
    EXPECT_EQ(emitter->xGrid, 4);
    // The one controller is from birthrate; the velocity keys left none. Its target, 112, is also
    // the target of a light's radius in the test above, so a target can only be understood
    // together with the node's kind.
    ASSERT_EQ(emitter->controllers.count, 1u);
    EXPECT_EQ(emitter->controllers[0].target, 112u);
    // An emitter widens its model's radius.
    EXPECT_FLOAT_EQ(GetNodeModel(emitter)->radius, 40.0f);
}

TEST_F(TextModelReaderTest, BoxTreesReadTheirSubtreesAndPlanes)
{
    // A row is six box values, a face and, if given, a plane. Face -1 marks an inner box, whose
    // two subtrees follow it depth first, so the order of the rows alone gives the shape of the
    // tree.
    const auto* aabb = static_cast<AabbNode*>(ReadNode("aabb", "aabb -1 0 0 2 1 1 -1\n"
                                                               "  -1 0 0 0 1 1 0\n"
                                                               "  0 0 0 2 1 1 -1 16\n"
                                                               "    0 0 0 2 1 0.5 1 0\n"
                                                               "    0 0 0.5 2 1 1 2 0\n"));
    ASSERT_NE(aabb, nullptr);
    const AabbTreeNode* root = aabb->treeRoot;
    ASSERT_NE(root, nullptr);
    // Seven values widen the box by 0.01 and take the plane from the
    // children's centres: the second lies toward +x.
    EXPECT_FLOAT_EQ(root->boxMin.x, -1.01f);
    // The children's centres are (-0.5, 0.5, 0.5) and (1, 0.5, 0.5). They differ only in x, by
    // +1.5, which settles the axis and its direction.
    EXPECT_EQ(root->plane, 1);
    ASSERT_NE(root->secondChild, nullptr);
    EXPECT_EQ(root->firstChild->faceIndex, 0);
    EXPECT_EQ(root->firstChild->plane, 0);
    const AabbTreeNode* inner = root->secondChild;
    EXPECT_EQ(inner->plane, 16);
    // This row gave its plane as an eighth value, so its box stays as written, without the 0.01.
    EXPECT_FLOAT_EQ(inner->boxMin.x, 0.0f);
    ASSERT_NE(inner->secondChild, nullptr);
    EXPECT_EQ(inner->secondChild->faceIndex, 2);
}

TEST_F(TextModelReaderTest, LightMapFilesRemapTheSecondCoordinateSet)
{
    // The two files differ in the length of their offset list, four values against three, and in
    // the page they name, so the texture name shows which file was read.
    ProvidedTexts::texts["tq_lm.lmt"] = "texture1 tq_lm_page\ntverts1offset 4\n2\n1\n0\n4\n";
    ProvidedTexts::texts["tq_bad.lmt"] = "texture1 tq_bad_page\ntverts1offset 3\n2\n1\n0\n";
    const auto* mesh = AsMeshNode(ReadNode("trimesh", "texture1 tq_lm\nlightmapped 1\nverts 3\n0 0 0\n1 0 0\n"
                                                      "0 1 0\ntverts 1\n0 0 0\ntverts1 1\n0.5 0.5 1\n"
                                                      "faces 1\n0 1 2 1 0 0 0 0\n"));
    ASSERT_NE(mesh, nullptr);
    const Model* model = GetNodeModel(mesh);
    EXPECT_STREQ(mesh->texture1, "tq_lm_page");
    // Set 1 sits after set 0 in each vertex: (0.5, 0.5) became (0.5, 0.25).
    ASSERT_EQ(mesh->vertexStride, 40);
    GLRender::RequestPoolManager* pool = GLRender::GetRequestPool();
    // The mesh shares the model's vertex buffer, so its own vertices start at vertexDataOffset. A
    // set is two floats, 8 bytes, and in a vertex of 40 bytes set 1 takes the last ones, 32 to 39.
    // The values are copied out before Unlock, after which the pointer must not be used.
    const auto* bytes = static_cast<const std::uint8_t*>(pool->Lock(model->vertexBuffer, 0, 0, GLRender::kLockReadOnly));
    float uv[2] = {};
    std::memcpy(uv, bytes + mesh->vertexDataOffset + 32, sizeof uv);
    pool->Unlock(model->vertexBuffer);
    EXPECT_FLOAT_EQ(uv[0], 0.5f);
    EXPECT_FLOAT_EQ(uv[1], 0.25f);
    // A texture name that is no resource name opens no file.
    ProvidedTexts::texts["../tq_lm.lmt"] = ProvidedTexts::texts["tq_lm.lmt"];
    // The text is on offer under exactly this name, so an unchanged texture1 means that the name
    // itself was turned away and not that the file was missing.
    const auto* outside = AsMeshNode(ReadNode("trimesh", "texture1 ../tq_lm\ntverts1 1\n0.5 0.5 1\n"));
    ASSERT_NE(outside, nullptr);
    EXPECT_STREQ(outside->texture1, "../tq_lm");
    // A wrong-length offset list renames the texture but keeps the coordinates.
    const auto* bad = AsMeshNode(ReadNode("trimesh", "texture1 tq_bad\ntverts1 1\n0.5 0.5 1\n"));
    ASSERT_NE(bad, nullptr);
    EXPECT_STREQ(bad->texture1, "tq_bad_page");
}

} // namespace
