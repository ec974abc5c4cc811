// The GUI's quad layer on an offscreen context: overlapping quads of a
// picture whose alpha runs across it, shown from the layer over a filled
// rectangle with alpha testing on, give the pixels the same quads give
// blended one by one, for each blending a GUI picture's TXI text can ask
// for.
#include "render/gui/GUIQuadLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "datatools/ImageBuilder.h"
#include "datatools/TextureFileBuilder.h"
#include "render/device/Material.h"
#include "render/gui/CVorGUIImage.h"
#include "render/gui/GUIDraw.h"
#include "render/textures/TextureLoading.h"
#include "../device/DeviceTestSupport.h"
#include "../textures/ServedTextureFolder.h"
#include "GUIFramePixels.h"

namespace {

constexpr int kSide = GLTest::kWindowSize;
constexpr Vector kNone{kNoColour, kNoColour, kNoColour};

// 8 x 8 texels of (200, 40, 90), transparent on the left, opaque on the
// right.
std::string FadingTga()
{
    DataTools::TgaImage image;
    image.width = 8;
    image.height = 8;
    image.depth = 32;
    image.descriptor = 8;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column)
            image.imageData += std::string{'\x5a', '\x28', '\xc8', static_cast<char>(column * 255 / 7)};
    }
    return DataTools::BuildTga(image);
}

class GUIQuadLayerTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        m_served = std::make_unique<TextureTest::ServedTextureFolder>("{kApplicationSupportFolderType}\\quadlayer");
        ReleaseGUIBatchTexture(GetGUIBatchTexture());
    }
    void TearDown() override
    {
        m_served.reset();
        DeviceTest::DeviceFixture::TearDown();
    }

    // The window after a filled rectangle and what draw puts over it.
    template <typename Draw>
    static std::vector<std::uint8_t> Frame(Draw&& draw)
    {
        return GUITest::FramePixels(kSide, kSide, Vector{0.2f, 0.4f, 0.6f}, draw);
    }

    std::unique_ptr<TextureTest::ServedTextureFolder> m_served;
};

TEST_F(GUIQuadLayerTest, TheLayerShowsWhatItsQuadsBlendedOneByOneShow)
{
    struct Case {
        const char* name;
        std::string txi;
    };
    const Case cases[] = {{"ql_plain", ""},
                          {"ql_additive", DataTools::BuildTxi({"blending additive"})},
                          {"ql_punched", DataTools::BuildTxi({"blending punchthrough"})}};
    for (const Case& test : cases)
        m_served->Write(std::string(test.name) + ".tga", FadingTga());
    for (const Case& test : cases) {
        if (!test.txi.empty())
            m_served->Write(std::string(test.name) + ".txi", test.txi);
    }
    m_served->Publish();
    // Three quads over each other and one turned.
    const std::vector<GUIQuad> quads{MakeGUIQuad(0, 0.0f, 0.0f, 0.75f, 0.75f, 0),
                                     MakeGUIQuad(0, 0.25f, 0.25f, 0.75f, 0.75f, 0),
                                     MakeGUIQuad(0, 0.125f, 0.5f, 0.5f, 0.5f, 1)};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto image = CVorGUIImage::New(test.name);
        Material& material = static_cast<CVorGUIImageInternal&>(*image).GetMaterial();
        ASSERT_TRUE(GUIQuadLayer::CanHold(material));
        // Loaded before it is batched: the batch tells textures by their
        // GL names.
        ServiceTextureCache();
        const std::vector<std::uint8_t> oneByOne = Frame([&] {
            for (const GUIQuad& quad : quads)
                AddGUIBatchQuad(material.GetBaseTextureId(), &material, quad, kNone, 0.8f);
            FlushGUIQuadBatch(0.8f);
        });
        GUIQuadLayer layer;
        const std::vector<std::uint8_t> layered = Frame([&] {
            ASSERT_TRUE(layer.Build(material, quads, 0.8f));
            layer.Draw();
            EXPECT_TRUE(layer.IsCurrent(material, 0.8f));
            EXPECT_FALSE(layer.IsCurrent(material, 0.5f)) << "another alpha draws it afresh";
        });
        int largest = 0;
        int covered = 0;
        for (std::size_t index = 0; index < oneByOne.size(); index += 4) {
            for (std::size_t channel = 0; channel < 3; ++channel)
                largest = std::max(largest, std::abs(oneByOne[index + channel] - layered[index + channel]));
            covered += oneByOne[index] != GUIColourByte(0.2f) ? 1 : 0;
        }
        EXPECT_LE(largest, 2);
        EXPECT_GT(covered, kSide * kSide / 2) << "the quads cover most of the window";
    }
}

} // namespace
