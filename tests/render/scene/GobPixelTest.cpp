// A model loaded by name shows in a frame: a cube gob drawn through a camera
// into a 128 x 128 offscreen target, read back pixel by pixel, through the
// material, lightmap and environment-map paths. The gob's illumination is
// (1, 1, 1), so the cube shows its texels without any light.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GobTestSupport.h"
#include "CameraPixelFixture.h"
#include "render/device/Material.h"
#include "render/scene/Camera.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureLoading.h"

namespace {

using namespace DataTools;
using GLTest::Pixel;

using PixelTest::kTargetSize;
constexpr int kCentre = kTargetSize / 2;
constexpr int kTolerance = 3;
constexpr const char* kCubeEnvironment = "px_sky";

class GobPixelTest : public PixelTest::CameraPixelFixture {
protected:
    void SetUp() override
    {
        CameraPixelFixture::SetUp();
        PixelTest::SolidImages::colours = {{"px_red", {255, 0, 0, 255}},
                                           {"px_grey", {128, 128, 128, 255}},
                                           {"px_clear", {255, 0, 0, 0}},
                                           {"px_blue", {0, 0, 255, 255}},
                                           {kCubeEnvironment, {0, 255, 0, 255}}};
        PixelTest::SolidImages::cubeMaps = {kCubeEnvironment};
    }
    void TearDown() override
    {
        gob.reset();
        CameraPixelFixture::TearDown();
    }

    // The cube, one unit wide, four units ahead of the camera, lit by its
    // own illumination only; its textures uploaded.
    void PlaceCube(const char* texture, const char* lightmap = "", bool lightMapped = false)
    {
        ModelSpec spec = CubeModel("px_cube", texture);
        spec.nodes[1].texture1 = lightmap;
        spec.nodes[1].lightMapped = lightMapped;
        ASSERT_NE(Cache(spec), nullptr);
        gob.reset(CreateModelGob("px_cube", nullptr, nullptr, nullptr));
        ASSERT_NE(gob, nullptr);
        gob->SetPosition(0.0f, 0.0f, -4.0f);
        gob->SetIllumination(0, 1.0f, 1.0f, 1.0f);
        gob->SetScene(scene.get());
        mesh = gob->FindPart("px_cube_mesh")->AsTriMesh();
        ASSERT_NE(mesh, nullptr);
    }

    // The centre shows the colour and the four corners stay clear.
    void ExpectCubeOf(const Pixel& colour)
    {
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre, kCentre), colour, kTolerance));
        for (const int x : {2, kTargetSize - 3})
            for (const int y : {2, kTargetSize - 3})
                EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(x, y), {0, 0, 0, 0}, 0)) << x << ", " << y;
    }

    std::unique_ptr<Gob> gob;
    PartTriMesh* mesh = nullptr;
};

TEST_F(GobPixelTest, ACubeLoadedByNameShowsItsTexelColour)
{
    PlaceCube("px_red");
    Frame();
    EXPECT_EQ(mesh->drawPath, kDrawPathStandard);
    ExpectCubeOf({255, 0, 0, 255});

    // Half the illumination, half the colour.
    gob->SetIllumination(0, 0.5f, 0.5f, 0.5f);
    Frame();
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre, kCentre), {128, 0, 0, 255}, kTolerance));

    // A part at or below a thousandth of opacity draws nothing.
    mesh->alpha = 0.001f;
    Frame();
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre, kCentre), {0, 0, 0, 0}, 0));
}

// Without lights a gob's mesh shows its texels times its illumination plus
// the scene's ambient times the mesh's ambient (0.2 for the cube).
TEST_F(GobPixelTest, AnUnlitCubeAddsTheScenesAmbientToItsIllumination)
{
    PlaceCube("px_grey");
    gob->SetIllumination(0, 0.25f, 0.25f, 0.25f);
    scene->SetAmbientColor(0.5f, 0.25f, 1.0f);
    Frame();
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(kCentre, kCentre), {45, 38, 58, 255}, kTolerance));
}

TEST_F(GobPixelTest, ALightmappedCubeShowsItsTexelsTimesTheLightmap)
{
    PlaceCube("px_red", "px_grey", true);
    Frame();
    EXPECT_EQ(mesh->drawPath, kDrawPathLightmap);
    ExpectCubeOf({128, 0, 0, 255});
}

TEST_F(GobPixelTest, AnOverrideTextureShowsThroughTheBaseTexturesAlpha)
{
    PlaceCube("px_clear");
    ASSERT_EQ(gob->SetOverrideTexture("px_blue"), 1);
    Frame();
    EXPECT_EQ(mesh->drawPath, kDrawPathEnvMap);
    ExpectCubeOf({0, 0, 255, 255});

}

TEST_F(GobPixelTest, ALightmappedCubeShowsACubeEnvironmentThroughItsAlpha)
{
    SafePointer<CVorTexture> sky;
    sky.Set(CVorTexture::Acquire(kCubeEnvironment));
    sky->Resolve()->GetData()->ParseTXILine("cube 1");
    PlaceCube("px_clear", "px_grey", true);
    ASSERT_EQ(gob->SetOverrideTexture(kCubeEnvironment), 1);
    Frame();
    EXPECT_EQ(mesh->drawPath, kDrawPathEnvLightmap);
    ExpectCubeOf({0, 255, 0, 255});
    gob.reset();
    CVorTexture* texture = sky.Get();
    sky.Clear();
    CVorTexture::ReleaseIfUnused(texture);
}

} // namespace
