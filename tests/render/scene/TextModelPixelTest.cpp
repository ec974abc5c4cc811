// A model read from its text form draws as its binary twin does: the same
// source is read by the text reader and, through the binary model writer,
// by the binary reader, and both gobs are drawn into the offscreen target
// and read back at the same points.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CameraPixelFixture.h"
#include "datatools/BinaryModelWriter.h"
#include "render/models/ModelPostProcessing.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"

namespace {

using GLTest::Pixel;
using PixelTest::kTargetSize;

// A red cube turned half a radian about y, with a blue panel before it.
std::string CubeText(const std::string& name)
{
    return "# a turned cube\nmodel " + name + "\nnode dummy " + name +
           "\nparent NULL\nendnode\n"
           "node trimesh " +
           name + "_box\nparent " + name +
           "\norientation 0 1 0 0.5\nbitmap tx_red\n"
           "verts 8\n-0.5 -0.5 -0.5\n0.5 -0.5 -0.5\n0.5 0.5 -0.5\n-0.5 0.5 -0.5\n"
           "-0.5 -0.5 0.5\n0.5 -0.5 0.5\n0.5 0.5 0.5\n-0.5 0.5 0.5\n"
           "tverts 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
           "faces 12\n4 5 6 1 0 1 2 1\n4 6 7 1 0 2 3 1\n0 2 1 2 0 1 2 1\n0 3 2 2 0 2 3 1\n"
           "1 2 6 4 0 1 2 1\n1 6 5 4 0 2 3 1\n0 4 7 8 0 1 2 1\n0 7 3 8 0 2 3 1\n"
           "3 7 6 16 0 1 2 1\n3 6 2 16 0 2 3 1\n0 1 5 32 0 1 2 1\n0 5 4 32 0 2 3 1\n"
           "endnode\n"
           "node trimesh " +
           name + "_panel\nparent " + name +
           "\nposition 0.2 0.1 0.9\nbitmap tx_blue\n"
           "verts 4\n-0.2 -0.2 0\n0.2 -0.2 0\n0.2 0.2 0\n-0.2 0.2 0\n"
           "tverts 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
           "faces 2\n0 1 2 1 0 1 2 1\n0 2 3 1 0 2 3 1\n"
           "endnode\nendmodel\n";
}

class TextModelPixelTest : public PixelTest::CameraPixelFixture {
protected:
    void SetUp() override
    {
        CameraPixelFixture::SetUp();
        PixelTest::SolidImages::colours = {{"tx_red", {255, 0, 0, 255}}, {"tx_blue", {0, 0, 255, 255}}};
    }

    // The pixels of a frame showing only the named model's gob.
    std::vector<Pixel> Draw(const char* name)
    {
        std::unique_ptr<Gob> gob(CreateModelGob(name, nullptr, nullptr, nullptr));
        EXPECT_NE(gob, nullptr);
        if (gob == nullptr)
            return {};
        gob->SetPosition(0.0f, 0.0f, -4.0f);
        gob->SetIllumination(0, 1.0f, 1.0f, 1.0f);
        gob->SetScene(scene.get());
        for (int frame = 0; frame < 2; ++frame)
            Frame();
        std::vector<Pixel> pixels;
        constexpr int kCentre = kTargetSize / 2;
        for (const auto& [x, y] : {std::pair{kCentre, kCentre}, std::pair{kCentre + 9, kCentre + 5},
                                   std::pair{kCentre - 14, kCentre}, std::pair{kCentre + 14, kCentre - 10},
                                   std::pair{3, 3}})
            pixels.push_back(GLTest::ReadPixel(x, y));
        return pixels;
    }
};

TEST_F(TextModelPixelTest, ATextCubeDrawsAsItsBinaryTwin)
{
    std::string text = CubeText("tx_cube");
    Model* textModel = LoadModelStream(ModelTest::MemoryFile(text), nullptr);
    ASSERT_NE(textModel, nullptr);
    m_names.push_back("tx_cube");
    DataTools::ModelSpec twin;
    std::string error;
    ASSERT_TRUE(DataTools::ParseModelText(CubeText("tx_twin"), twin, error)) << error;
    ASSERT_NE(Cache(twin), nullptr);

    // Built into strips, the same cube draws the same.
    UseTriangleStrips = true;
    std::string stripText = CubeText("tx_strips");
    Model* stripModel = LoadModelStream(ModelTest::MemoryFile(stripText), nullptr);
    UseTriangleStrips = false;
    ASSERT_NE(stripModel, nullptr);
    m_names.push_back("tx_strips");
    EXPECT_EQ(AsMeshNode(stripModel->rootNode->children[0])->primitiveKind, MeshNode::kStrips);

    const std::vector<Pixel> fromText = Draw("tx_cube");
    const std::vector<Pixel> fromStrips = Draw("tx_strips");
    const std::vector<Pixel> fromBinary = Draw("tx_twin");
    ASSERT_EQ(fromText.size(), 5u);
    ASSERT_EQ(fromBinary.size(), 5u);
    for (std::size_t i = 0; i < fromText.size(); ++i) {
        EXPECT_TRUE(GLTest::PixelNear(fromText[i], fromBinary[i], 2)) << i;
        EXPECT_TRUE(GLTest::PixelNear(fromStrips[i], fromBinary[i], 2)) << i;
    }
    // The panel, the cube around it, and the clear corner.
    EXPECT_TRUE(GLTest::PixelNear(fromText[1], {0, 0, 255, 255}, 2));
    EXPECT_TRUE(GLTest::PixelNear(fromText[2], {255, 0, 0, 255}, 2));
    EXPECT_TRUE(GLTest::PixelNear(fromText[4], {0, 0, 0, 0}, 0));
}

} // namespace
