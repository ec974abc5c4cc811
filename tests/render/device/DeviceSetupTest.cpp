/*
 * Sets the rendering device up under differing extension strings, preferences and settings, then
 * checks the capability answers, the options and the pixels that result. SetupDevice is the hinge:
 * it fills the capability mask that the queries read and creates the request pool that the drawing
 * helpers allocate from. Options and caches are shared state, so the order of calls matters:
 * preferences are written before set-up, and some queries hold on to their first answer. Drawing
 * is judged by reading single pixels back from the window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "DeviceTestSupport.h"
#include "exobase/CExoSettingsFile.h"
#include "exobase/CExoText.h"
#include "platform/Preferences.h"
#include "render/device/Material.h"
#include "render/device/ShaderStages.h"

namespace {

using namespace GLRender;

class DeviceSetupTest : public DeviceTest::DeviceFixture {
protected:
    // Removes the preferences file, so that a VBODisable written by one test does not reach the
    // next one's set-up.
    void TearDown() override
    {
        std::filesystem::remove(Zel::GetPreferencesFilePath());
        DeviceTest::DeviceFixture::TearDown();
    }

    // An output stream does not create folders, so the parent is made first. The stream is a
    // temporary, closed at the end of its statement, so the text is on file before SetupDevice is
    // called; earlier contents are replaced.
    static void WritePreferences(const std::string& text)
    {
        const std::filesystem::path path = Zel::GetPreferencesFilePath();
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
};

// Needs no window or fixture, as the mask is worked out from the strings and flags passed in.
TEST(CapabilityMaskTest, NamesMatchWholeTokensOnly)
{
    struct Case {
        const char* extensions;
        const char* wgl;
        bool varEnable;
        bool vboDisable;
        std::uint32_t mask;
    };
    // Each mask is compared whole, so an extra bit fails as well as a missing one. The first rows
    // hold a name that is the beginning of another: combiners2 alone must not set the plain
    // combiners bit. The vertex array range pair counts only with varEnable, and vboDisable hides
    // buffer objects even when the extension is listed.
    const Case cases[] = {
        {"GL_NV_register_combiners2", "", false, false, kCapRegisterCombiners2},
        {"GL_NV_register_combiners GL_NV_register_combiners2", "", false, false,
         kCapRegisterCombiners | kCapRegisterCombiners2},
        {"XGL_EXT_bgra GL_EXT_bgraX", "", false, false, 0},
        {"GL_ARB_fragment_program", "", false, false, kCapFragmentProgram | kCapFragmentShading},
        {"GL_APPLE_fence GL_APPLE_vertex_array_range", "", false, false, 0},
        {"GL_APPLE_fence GL_APPLE_vertex_array_range", "", true, false, kCapFence | kCapVertexArrayRange},
        {"GL_ARB_vertex_buffer_object", "", false, true, 0},
        {"GL_ARB_vertex_buffer_object", "", false, false, kCapVertexBufferObject},
        {"", kWGLExtensions, false, false, kCapSwapControl},
        {"  GL_EXT_bgra  ", "", false, false, kCapBgra},
        {"", "", false, false, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(ParseCapabilityMask(test.extensions, test.wgl, test.varEnable, test.vboDisable), test.mask)
            << test.extensions;
    }
}

TEST_F(DeviceSetupTest, TheEmulatedExtensionsAnswerEveryQueryTheyCover)
{
    ASSERT_EQ(SetupDevice(), 1);
    for (const std::uint32_t bit : {kCapBgra, kCapTextureCubeMap, kCapVertexProgram, kCapFragmentProgram,
                                    kCapFragmentShading, kCapMultitexture, kCapRegisterCombiners, kCapTextureShader,
                                    kCapDepthTexture, kCapVertexBufferObject, kCapSwapControl})
        EXPECT_EQ(GetCapabilityMask() & bit, bit) << std::hex << bit;
    for (const bool answer :
         {HasMultitexture(), HasVertexBuffers(), HasVertexPrograms(), HasFragmentProgram(), HasFragmentShading(),
          HasFragmentPrograms(), CanDoBumpMapping(), HasShaderPath(), HasAdvancedShading(), HasAdvancedShaderPath(),
          HasDepthTexturePath(), HasShadowTexturePath(), HasFourUnitShading(), HasCubeMapMultitexture(),
          HasSwapControl()})
        EXPECT_TRUE(answer);
    EXPECT_FALSE(HasAutoMipmap());
    EXPECT_EQ(GetStencilBits(), 8);
    // Of the eight stencil bits the mask covers the lower seven: 127 is 0x7F.
    EXPECT_EQ(GetStencilMask(), 127);
    EXPECT_FALSE(IsFrameBufferEffectsSupported());
    // The fragment-shading path is taken: its stage callback and its tail.
    EXPECT_EQ(GetShadingCallbacks().stageSetup, &ShadingStageCallback);
    EXPECT_NE(GetBumpMapProgramText().find("result.texcoord[4].x"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // program's opening text.
    EXPECT_EQ(GetBumpMapProgramText().rfind("!!ARBvp1.0ATTRIB vTex0 = vertex.texcoord[0];", 0), 0u);
    EXPECT_EQ(GetSkinnedBumpMapProgramText().rfind("!!ARBvp1.0PARAM mvMatrix[4] = { state.matrix.modelview[0] };", 0),
              0u);
}

// The two queries made first keep the answer they gave while the mask was empty, and set-up does
// not refresh them. Code that asks them before SetupDevice therefore turns these features off for
// what follows.
TEST_F(DeviceSetupTest, AQueryBeforeSetUpKeepsItsEmptyMaskAnswer)
{
    EXPECT_FALSE(HasMultitexture());
    EXPECT_FALSE(HasCubeMapMultitexture());
    SetupDevice();
    EXPECT_FALSE(HasMultitexture());
    EXPECT_FALSE(HasCubeMapMultitexture());
    // Uncached queries read the new mask.
    EXPECT_TRUE(HasFragmentProgram());
}

TEST_F(DeviceSetupTest, TwoSetUpsKeepOnePoolAndItsRequests)
{
    SetupDevice();
    RequestPoolManager* pool = GetRequestPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->UsesBufferObjects());
    // The request is made between the two set-ups: its size still being 16 afterwards shows that
    // the pool was kept with its contents, not rebuilt at the same address.
    const RequestHandle handle = pool->Alloc(false, 16, 1);
    SetupDevice();
    EXPECT_EQ(GetRequestPool(), pool);
    EXPECT_EQ(pool->GetSize(handle), 16u);
    ReleaseDeviceResources(true);
    EXPECT_EQ(GetRequestPool(), nullptr);
}

TEST_F(DeviceSetupTest, VBODisableDrawsTheSamePixelsFromSystemMemory)
{
    GLTest::Pixel pixels[2];
    for (const bool disable : {false, true}) {
        // A second set-up alone would keep the existing pool and its kind of storage, so the
        // device is reset before the new preference is read.
        ResetDeviceForTest();
        WritePreferences(disable ? "VBODisable = 1\n" : "VBODisable = 0\n");
        SetupDevice();
        EXPECT_EQ(GetRequestPool()->UsesBufferObjects(), !disable);
        EXPECT_EQ(HasVertexBuffers(), !disable);
        DeviceTest::PlainDrawingState();
        glClear(GL_COLOR_BUFFER_BIT);
        DrawRequestQuads(DeviceTest::MakeQuadRequest(200, 40, 90), 4);
        pixels[disable ? 1 : 0] = GLTest::ReadPixel(10, 50);
    }
    // Checking the first pixel against the quad's colour keeps two equally blank windows from
    // passing as the same picture.
    EXPECT_TRUE(GLTest::PixelNear(pixels[0], {200, 40, 90, 255}, 1));
    EXPECT_EQ(pixels[0], pixels[1]);
}

TEST_F(DeviceSetupTest, PackedColourTruncatesAfterClamping)
{
    // Red is the lowest byte and alpha the highest. Half of 255 is 127.5, cut to 127 or 0x7F,
    // where rounding would give 0x80.
    SetPackedColour(0.5f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(GetRenderOptions().packedColour, 0xFF00FF7Fu);
    // Clamping comes first: -3 becomes 0, while 7 and 2 become 1, so no channel spills into its
    // neighbour's byte.
    SetPackedColour(-3.0f, 7.0f, 0.0f, 2.0f);
    EXPECT_EQ(GetRenderOptions().packedColour, 0xFF00FF00u);
}

TEST_F(DeviceSetupTest, OutlineQuadsAreListedDrawnAndFreed)
{
    SetupDevice();
    DeviceTest::PlainDrawingState();
    // The square reaches halfway to each side of the view, so its left edge lies a quarter of the
    // way across the window.
    const float corners[12] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
    const RequestHandle quad = CreateQuadVertexRequest(corners, 0xFF0000FFu);
    EXPECT_EQ(GetRequestPool()->GetSize(quad), 80u);
    ASSERT_EQ(GetOutlineQuads().size(), 1u);
    DrawOutlineQuads();
    // The left edge is drawn, the middle is not.
    // The left edge falls on column 15 or 16, whichever the rasteriser takes.
    const GLTest::Pixel edge = std::max(GLTest::ReadPixel(15, 32), GLTest::ReadPixel(16, 32));
    EXPECT_TRUE(GLTest::PixelNear(edge, {255, 0, 0, 255}, 1));
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(32, 32), {0, 0, 0, 0}, 1));
    // A handle of -1 is accepted and leaves the list as it was.
    ReleaseQuadVertexRequest(-1);
    EXPECT_EQ(GetOutlineQuads().size(), 1u);
    ReleaseQuadVertexRequest(quad);
    EXPECT_TRUE(GetOutlineQuads().empty());
    EXPECT_EQ(GetRequestPool()->GetSize(quad), 0u) << "the released request is freed";
}

TEST_F(DeviceSetupTest, FaceListSkipsFacesReachingPastItsTables)
{
    SetupDevice();
    DeviceTest::PlainDrawingState();
    // Corners of a square filling the view. The first face covers its lower right half, where
    // pixel (60, 10) lies; pixel (4, 60) is in the upper left half, which the third face would
    // paint if its material were not checked.
    const float positions[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    const std::uint32_t colours[] = {0xFF00FF00u};
    const WalkFace faces[] = {
        {{0, 0, 1}, 0, {0, 1, 2}},
        {{0, 0, 1}, 0, {0, 2, 9}},  // index past the positions
        {{0, 0, 1}, 3, {0, 2, 3}},  // material past the colour table
        {{0, 0, 1}, 0, {-1, 2, 3}}, // negative index
    };
    // Each array goes with its length, and these lengths are the bounds the faces are checked
    // against: indices 0 to 3 and material 0 only.
    DrawFaceList(faces, 4, positions, 4, colours, 1);
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(60, 10), {0, 255, 0, 255}, 1));
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(4, 60), {0, 0, 0, 0}, 1));
}

TEST_F(DeviceSetupTest, ColourTablesTakeFreeRecordsAndDouble)
{
    const float triples[6] = {1, 0, 0, 0, 1, 0};
    const std::int32_t capacity = GetColorTableCapacity();
    std::int32_t last = -1;
    // One registration more than the capacity forces the growth. With room for 16, say, the
    // seventeenth table would get index 16 and the capacity would become 32.
    for (std::int32_t index = 0; index <= capacity; ++index)
        last = RegisterColorTable(2, triples);
    EXPECT_EQ(last, capacity);
    EXPECT_EQ(GetColorTableCapacity(), 2 * capacity);
}

TEST_F(DeviceSetupTest, StartUpAppliesTheGraphicsOptions)
{
    CExoSettingsFile settings;
    const auto write = [&settings](const char* key, const char* value) {
        settings.WriteEntry(CExoText(value), kSettingsFileName, "Graphics Options", key);
    };
    write("Shadows", "0");
    write("Grass", "0");
    write("Frame Buffer", "0");
    write("Disable Write-Only VBO", "1");
    // Blanks around a name are trimmed, and the empty piece after the last comma is dropped.
    write("Punch-Through Textures", "fx_grate, leaf ,");
    ApplyGraphicsSettings();
    EXPECT_EQ(GetPunchThroughNameFragments(), (std::vector<std::string>{"fx_grate", "leaf"}));
    EXPECT_EQ(GetRenderOptions().shadows, 0);
    // Soft shadows have not been written by this test yet; switching shadows off takes them along.
    EXPECT_EQ(GetRenderOptions().softShadows, 0);
    EXPECT_EQ(GetRenderOptions().grass, 0);
    EXPECT_EQ(GetRenderOptions().frameBuffer, 0);
    // The setting is worded as a disable, so its value is turned round: "1" gives 0 here, and "0"
    // gives 1 below.
    EXPECT_EQ(GetRenderOptions().writeOnlyVBO, 0);
    // "Shadows" still holds "0" from the first round, so it is this entry alone that brings
    // shadows back.
    write("Soft Shadows", "1");
    write("Disable Write-Only VBO", "0");
    ApplyGraphicsSettings();
    // "Soft Shadows" comes after "Shadows" and switches both on.
    EXPECT_EQ(GetRenderOptions().shadows, 1);
    EXPECT_EQ(GetRenderOptions().softShadows, 1);
    EXPECT_EQ(GetRenderOptions().writeOnlyVBO, 1);
    for (const char* key : {"Shadows", "Grass", "Frame Buffer", "Disable Write-Only VBO", "Soft Shadows"})
        write(key, "1");
    write("Punch-Through Textures", "");
    // A written entry reaches the options through ApplyGraphicsSettings, which is not called again
    // here, so the name fragments held in memory are emptied directly.
    SetPunchThroughNameFragments("");
}

} // namespace
