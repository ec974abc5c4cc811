/*
 * Drives texture loading, upload, size estimates and the memory budget on a GL device, with images
 * served from memory in place of the TGA provider. A test puts entries into Images(), makes a
 * texture with Make(), and then either calls LoadPixels() itself or runs ServiceTextureCache() to
 * work through the load queue. The cache, the image hook and the budget are global, so the fixture
 * sets the hook before each test and restores it and the budget afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/device/DeviceTestSupport.h"
#include "render/scene/Scene.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureTestSupport.h"
#include "render/textures/TextureLoading.h"

namespace {

// Plain images served by name as the TGA provider serves them: each texel
// of every channel the image's fill byte.
struct PlainImage {
    int width;
    int height;
    int bytesPerPixel;
    std::uint8_t fill;
};

std::map<std::string, PlainImage>& Images()
{
    static std::map<std::string, PlainImage> images;
    return images;
}

// Leaves the outputs untouched and returns null for an unknown name. Otherwise each call hands out
// a fresh new[] buffer to which nothing here keeps a pointer, so it belongs to the caller.
std::uint8_t* ServeImage(const char* name, int* width, int* height, int* bytesPerPixel)
{
    const auto found = Images().find(name);
    if (found == Images().end())
        return nullptr;
    const PlainImage& image = found->second;
    *width = image.width;
    *height = image.height;
    *bytesPerPixel = image.bytesPerPixel;
    // The cast comes first so that the whole product is computed in size_t; 64 x 64 x 4 gives
    // 16384 bytes.
    const std::size_t length = static_cast<std::size_t>(image.width) * image.height * image.bytesPerPixel;
    auto* pixels = new std::uint8_t[length];
    std::fill(pixels, pixels + length, image.fill);
    return pixels;
}

class TextureLoadingTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        m_savedHook = OpenTGAHook;
        OpenTGAHook = ServeImage;
        // Runs once the hook is in place, so a load still queued from earlier is answered from
        // Images() and not by the saved provider.
        ServiceTextureCache();
    }
    void TearDown() override
    {
        // The references go first, while the device their textures were uploaded to is still up;
        // the base TearDown comes last for the same reason.
        m_holders.clear();
        Images().clear();
        OpenTGAHook = m_savedHook;
        SetTextureBudget(kDefaultTextureBudget);
        DeviceTest::DeviceFixture::TearDown();
    }

    // Keeps a reference until TearDown and returns the data, which the caller does not own. The
    // TXI line is applied straight to the data, so it is in force before a later load or service
    // pass.
    CVorTextureBasic* Make(const char* name, const char* txiLine = nullptr)
    {
        m_holders.push_back(std::make_unique<TextureHolder>(CVorTexture::Acquire(name)));
        CVorTextureBasic* data = m_holders.back()->pointer->Resolve()->GetData();
        if (txiLine)
            data->ParseTXILine(txiLine);
        return data;
    }

    static GLint Bound()
    {
        // Starts at -1 so that a failed query is not mistaken for 0, which means that no texture
        // is bound.
        GLint name = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }

private:
    OpenTGAFunction m_savedHook = nullptr;
    // TextureHolder can be neither copied nor moved, so the vector holds pointers to them.
    std::vector<std::unique_ptr<TextureHolder>> m_holders;
};

TEST_F(TextureLoadingTest, ATextureBindsNothingUntilTheServiceUploadsIt)
{
    Images()["tl_rope"] = {8, 8, 4, 200};
    CVorTextureBasic* data = Make("tl_rope");
    data->Bind();
    EXPECT_EQ(Bound(), 0) << "bound in the frame it was made";
    const std::uint32_t tick = GetTextureServiceTick();
    EXPECT_GE(ServiceTextureCache(), 1);
    EXPECT_EQ(GetTextureServiceTick(), tick + 1);
    ASSERT_NE(CVorTexture::GetGLTextureId(data), 0u);
    data->Bind();
    EXPECT_EQ(Bound(), static_cast<GLint>(data->currentGLName));
    EXPECT_TRUE(data->pixels.empty()) << "the pixels go once uploaded";
    // Each alpha byte is 200, so the mean is 200 / 255, about 0.784.
    EXPECT_FLOAT_EQ(data->alphaMean, 200.0f / 255.0f);
    EXPECT_EQ(data->formatCode, 0);

    SuspendTextureService();
    CVorTextureBasic* waiting = Make("tl_knot");
    EXPECT_EQ(ServiceTextureCache(), 0);
    EXPECT_TRUE(IsQueuedForLoad(waiting)) << "a suspended service leaves the queue";
    ResumeTextureService();
    ServiceTextureCache();
    EXPECT_TRUE(waiting->missing) << "no image and no controller";
    EXPECT_EQ(CVorTexture::GetGLTextureId(waiting), 0u);
}

TEST_F(TextureLoadingTest, FrameFilesStackIntoOneImage)
{
    // Frame files are named by the texture name and an index from 0. The fills 0, 10 and 20 tell
    // the frames apart once they are stacked.
    for (int i = 0; i < 3; ++i)
        Images()["tl_flame" + std::to_string(i)] = {64, 64, 4, static_cast<std::uint8_t>(10 * i)};
    CVorTextureBasic* data = Make("tl_flame", "filerange 3");
    data->LoadPixels();
    EXPECT_EQ(data->width, 64);
    EXPECT_EQ(data->height, 192);
    EXPECT_EQ(data->numY, 3);
    ASSERT_EQ(data->pixels.size(), 64u * 192u * 4u);
    // A frame takes 64 x 64 x 4 = 16384 bytes, so frame 2 starts at byte 32768.
    EXPECT_EQ(data->pixels[64 * 64 * 4 * 2], 20) << "frame 2 is the third";

    Images()["tl_smoke0"] = {64, 64, 4, 1};
    Images()["tl_smoke01"] = {64, 64, 4, 1};
    Images()["tl_smoke2"] = {32, 64, 4, 1};
    CVorTextureBasic* mismatched = Make("tl_smoke", "filerange 3");
    mismatched->LoadPixels();
    EXPECT_TRUE(mismatched->missing) << "frames of different sizes";
    // A range of 2 asks for tl_mist0 and tl_mist1. One absent frame makes the whole texture
    // missing; it does not give a shorter stack.
    CVorTextureBasic* short_ = Make("tl_mist", "filerange 2");
    Images()["tl_mist0"] = {16, 16, 3, 1};
    short_->LoadPixels();
    EXPECT_TRUE(short_->missing) << "a frame file that is not there";
}

TEST_F(TextureLoadingTest, TheGLNamesKeepTheirOwnCountWhenTheGridChanges)
{
    Images()["tl_sheet"] = {16, 16, 4, 90};
    CVorTextureBasic* data = Make("tl_sheet");
    ServiceTextureCache();
    ASSERT_EQ(data->glNames.size(), 1u);
    const std::uint32_t first = data->currentGLName;
    // A later grid of four sub-images neither reaches past the one name nor
    // selects a frame it has not got, until it is uploaded again.
    CVorTexture::ApplyTXILine(data, "numx 4");
    data->SelectFrame(3);
    EXPECT_EQ(data->currentGLName, first);
    data->Bind();
    EXPECT_EQ(Bound(), static_cast<GLint>(first));
    // GL names are made at upload, one for each sub-image, so the data has to be unloaded, queued
    // and serviced again before frame 3 exists.
    data->Unload();
    QueueTextureLoad(data);
    ServiceTextureCache();
    ASSERT_EQ(data->glNames.size(), 4u);
    data->SelectFrame(3);
    EXPECT_EQ(data->currentGLName, data->glNames[3]);
}

TEST_F(TextureLoadingTest, AControllerTextureWithoutAnImageIsGreyOfItsDefaultSize)
{
    CVorTextureBasic* data = Make("tl_pool", "proceduretype water");
    data->ParseTXILine("defaultwidth 16");
    // No height was given, so it stays at its default of 2 and the image is 16 x 2 x 4 = 128
    // bytes.
    data->LoadPixels();
    EXPECT_FALSE(data->missing);
    EXPECT_EQ(data->width, 16);
    EXPECT_EQ(data->height, 2);
    EXPECT_EQ(data->pixels, std::vector<std::uint8_t>(16 * 2 * 4, 127));
}

TEST_F(TextureLoadingTest, EstimatesCountMipLevelsAndTheDisplayDepth)
{
    // Mip levels add a third, rounded down: 262144 x 4 / 3 = 349525. The last flag halves that to
    // 174762.
    EXPECT_EQ(EstimateTextureBytes(256, 256, 4, false, true, false), 349525);
    EXPECT_EQ(EstimateTextureBytes(256, 256, 4, false, true, true), 174762);
    EXPECT_EQ(EstimateTextureBytes(256, 256, 3, false, false, false), 262144) << "3 bytes count 4";
    EXPECT_EQ(EstimateTextureBytes(1, 1, 1, false, false, false), 4) << "at least 2 x 2";
    // Agrees with 16-byte blocks of 4 x 4 texels, part blocks counted whole: 8 x 2 takes 32 bytes,
    // then 4 x 1, 2 x 1 and 1 x 1 take 16 each.
    EXPECT_EQ(EstimateTextureBytes(8, 2, 4, true, true, false), 80) << "a compressed chain";
}

TEST_F(TextureLoadingTest, ABudgetBelowTheTotalReducesTheLargestFirst)
{
    Images()["tl_sail"] = {256, 256, 4, 255};
    Images()["tl_deck"] = {64, 64, 4, 255};
    Images()["tl_nail"] = {4, 4, 4, 255};
    CVorTextureBasic* sail = Make("tl_sail");
    CVorTextureBasic* deck = Make("tl_deck");
    CVorTextureBasic* nail = Make("tl_nail");
    ServiceTextureCache();
    SetDynamicTextureShare(1.0f);
    SetFrameTimeStep(0.1f);

    EXPECT_TRUE(SetTextureBudget(kDefaultTextureBudget));
    EXPECT_EQ(sail->downsampleLevel, 0);
    const std::int32_t full = GetTextureMemoryTotals().all;
    // A lower bound, since other textures may be counted too. The sail gives 349525 and the deck
    // 16384 x 4 / 3 = 21845.
    EXPECT_GE(full, 349525 + 21845 + 21);

    // One byte too little forces a reduction. Halving the sail's sides frees about 262144 bytes,
    // so the deck can stay as it is.
    EXPECT_TRUE(SetTextureBudget(full - 1)) << "over the share: reduced until it fits";
    EXPECT_EQ(sail->downsampleLevel, 1) << "the largest goes first";
    EXPECT_EQ(deck->downsampleLevel, 0);
    EXPECT_LE(GetTextureMemoryTotals().all, full);

    EXPECT_FALSE(SetTextureBudget(1)) << "nothing left to reduce";
    EXPECT_EQ(nail->downsampleLevel, 1) << "a 4 x 4 is reduced once";
    EXPECT_GT(sail->downsampleLevel, deck->downsampleLevel);
    // The share outlives the test and TearDown does not reset it, so it is set back here.
    SetDynamicTextureShare(0.5f);
}

TEST_F(TextureLoadingTest, MemoryTotalsStayWithinZeroAndTheLargestCount)
{
    // A texture whose estimate grew since it was counted takes away more than
    // the totals hold; twice that must not wrap the totals around.
    TextureMemoryEstimate huge;
    huge.total = INT32_MAX;
    huge.compressed = INT32_MAX;
    // Without a floor at zero, two such subtractions from 0 would reach -4294967294, which wraps
    // to 2 in 32 bits.
    ReduceTextureMemoryTotals(huge);
    ReduceTextureMemoryTotals(huge);
    EXPECT_EQ(GetTextureMemoryTotals().all, 0);
    EXPECT_EQ(GetTextureMemoryTotals().compressed, 0);
    EXPECT_TRUE(SetTextureBudget(kDefaultTextureBudget));
    EXPECT_GE(GetTextureMemoryTotals().all, 0);
}

} // namespace
