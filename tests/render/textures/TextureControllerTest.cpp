// Procedural textures loaded as the client loads them (TGA and TXI files
// through the resource-backed providers), animated by binding them tick by
// tick, and read back from an offscreen context.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datatools/ImageBuilder.h"
#include "datatools/TextureFileBuilder.h"
#include "platform/WinRuntime.h"
#include "render/device/DeviceTestSupport.h"
#include "render/scene/Scene.h"
#include "render/textures/TextureController.h"
#include "render/textures/TextureLoading.h"
#include "ServedTextureFolder.h"

namespace {

using Functions = OpenGLES::GLES2Functions;
using Texel = std::array<int, 3>;

// The folder is deleted and created again for each test, so nothing worth keeping may live there.
constexpr const char* kFolder = "{kApplicationSupportFolderType}\\controllertex";

// A side x otherSide image of 32 bits whose texel (row, column) is
// blue-green-red (77, 16 x row, 16 x column) as stored: distinct colours a
// distortion can only move about.
std::string GradientTga(int width, int height)
{
    DataTools::TgaImage image;
    image.width = static_cast<std::uint16_t>(width);
    image.height = static_cast<std::uint16_t>(height);
    image.depth = 32;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            image.imageData += static_cast<char>(77);
            // The product is cut to a byte: row 15 gives 240, while row 20 gives 320, stored as
            // 64. Images with more than 16 rows or columns therefore repeat colours, but each
            // value stays a multiple of 16.
            image.imageData += static_cast<char>(16 * row);
            image.imageData += static_cast<char>(16 * column);
            image.imageData += static_cast<char>(255);
        }
    }
    return DataTools::BuildTga(image);
}

// 4 x 4 of 24 bits: four 2 x 2 frames, red, green, blue and white.
std::string FourFrameTga()
{
    // The explicit length of 3 is needed because a colour may begin with a zero byte, at which a
    // plain literal would end. The bytes are blue, green, red, so 00 00 FF is red.
    const std::string colours[4] = {std::string("\x00\x00\xff", 3), std::string("\x00\xff\x00", 3),
                                    std::string("\xff\x00\x00", 3), std::string("\xff\xff\xff", 3)};
    DataTools::TgaImage image;
    image.width = 4;
    image.height = 4;
    // Frames are numbered along the rows: row 3, column 1 gives 1 * 2 + 0 = 2, the blue frame.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            image.imageData += colours[(row / 2) * 2 + column / 2];
    return DataTools::BuildTga(image);
}

// Gives each test a GL device, an emptied folder of served files, a fixed frame time and a fixed
// random seed. A test calls Write, Publish and Load in that order, then advances the texture with
// Ticks or Draw and checks the uploads or the texels read back.
class TextureControllerTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        ASSERT_EQ(GLRender::SetupDevice(), 1);
        m_served = std::make_unique<TextureTest::ServedTextureFolder>(kFolder);
        m_savedFrameTime = GetFrameTimeStep();
        // The upload and frame counts in the tests are worked out from ticks of 0.05 s, so another
        // step changes what they must expect.
        SetFrameTimeStep(0.05f);
        // A fixed seed makes the random fields and starting cells the same on each run.
        Zel::srand(57);
    }
    void TearDown() override
    {
        // The textures are let go first, while the served folder, its hooks and the GL device they
        // were loaded with still exist.
        m_holders.clear();
        m_served.reset();
        SetFrameTimeStep(m_savedFrameTime);
        DeviceTest::DeviceFixture::TearDown();
    }

    // Writes the texture's image and TXI; Publish serves what was written.
    void Write(const std::string& name, const std::string& tga, const std::vector<std::string>& txi)
    {
        // An empty image string writes the TXI alone, which is how a test gets a texture without
        // an image.
        if (!tga.empty())
            m_served->Write(name + ".tga", tga);
        std::string text;
        for (const std::string& line : txi)
            text += DataTools::BuildTxi({line});
        m_served->Write(name + ".txi", text);
    }
    void Publish() { m_served->Publish(); }

    // A texture of a written file, serviced: loaded, uploaded and its
    // controller set up.
    CVorTexture* Load(const std::string& name)
    {
        // The holder keeps the texture until TearDown, so the returned pointer is only borrowed
        // and a test must not release it.
        m_holders.push_back(std::make_unique<TextureHolder>(CVorTexture::Acquire(name.c_str())));
        ServiceTextureCache();
        return m_holders.back()->pointer.Get();
    }

    static TextureController* ControllerOf(CVorTexture* texture)
    {
        // Nothing is checked for null on the way, so the texture must already be loaded.
        return texture->Resolve()->GetData()->controller.get();
    }

    // Draws the texture over the whole window (binding it, so its controller
    // runs, unless only its GL image is wanted) and reads back side x side
    // texels, row 0 the image's first.
    static std::vector<Texel> Draw(CVorTexture* texture, int side, bool animate = true)
    {
        DeviceTest::PlainDrawingState();
        if (animate)
            texture->Bind();
        else
            BindGLTexture(CVorTexture::GetGLTextureId(texture), false);
        glEnable(GL_TEXTURE_2D);
        // Texture coordinate 0 lies at the bottom edge of the window, and ReadPixels also starts
        // with the bottom row, so the first row read back is the image's first without any
        // flipping.
        const GLRender::TexturedVertex quad[4] = {
            {{-1, -1, 0}, {0, 0}}, {{1, -1, 0}, {1, 0}}, {{1, 1, 0}, {1, 1}}, {{-1, 1, 0}, {0, 1}}};
        GLRender::DrawTexturedQuads(quad, 4);
        std::vector<std::uint8_t> window(GLTest::kWindowSize * GLTest::kWindowSize * 4);
        OpenGLES::GLES2().Finish();
        OpenGLES::GLES2().ReadPixels(0, 0, GLTest::kWindowSize, GLTest::kWindowSize, GL_RGBA, GL_UNSIGNED_BYTE,
                                     window.data());
        std::vector<Texel> texels;
        const int pixelsPerTexel = GLTest::kWindowSize / side;
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                // Samples the middle of each texel's square, away from the edges to its
                // neighbours. With 4 pixels a texel, texel 3 is read at pixel 3 * 4 + 2 = 14. The
                // side must not exceed the window's, or the pixels per texel come to 0. A side of
                // 1 reads the single pixel in the middle of the window.
                const std::size_t at = 4 * (static_cast<std::size_t>(row * pixelsPerTexel + pixelsPerTexel / 2) *
                                                GLTest::kWindowSize +
                                            column * pixelsPerTexel + pixelsPerTexel / 2);
                // Alpha is dropped here, so a test that cares about it has to look at the
                // controller's output instead.
                texels.push_back({window[at], window[at + 1], window[at + 2]});
            }
        }
        return texels;
    }

    // Ticks of the texture service, each followed by binding the texture.
    static void Ticks(CVorTexture* texture, int count)
    {
        for (int i = 0; i < count; ++i) {
            // The service call begins a new tick. Without it the bind would count as a repeat
            // within the same tick and update nothing.
            ServiceTextureCache();
            texture->Bind();
        }
    }

private:
    std::unique_ptr<TextureTest::ServedTextureFolder> m_served;
    std::vector<std::unique_ptr<TextureHolder>> m_holders;
    // If SetUp stops at its device check, the real value has not been read yet and TearDown puts
    // this one back.
    float m_savedFrameTime = 0.1f;
};

TEST_F(TextureControllerTest, BindingSeveralTimesInATickUpdatesOnce)
{
    Write("tc_static", GradientTga(8, 8), {"proceduretype random", "mipmap 0"});
    Publish();
    CVorTexture* texture = Load("tc_static");
    // Watching starts after Load, so whatever loading sent to GL is not counted.
    GLTest::CallWatch<&Functions::TexSubImage2D> uploads;
    // The first bind does the tick's update; the other two binds and the sweep after them find it
    // already done.
    for (int bind = 0; bind < 3; ++bind)
        texture->Bind();
    AnimateBoundTextures();
    EXPECT_EQ(uploads.count(), 1);
    ServiceTextureCache();
    // A new tick has begun, but the previous sweep has used up the earlier binds, so this one
    // passes the texture over.
    AnimateBoundTextures();
    EXPECT_EQ(uploads.count(), 1) << "not bound since the last sweep";
    texture->Bind();
    EXPECT_EQ(uploads.count(), 2);
    ServiceTextureCache();
    // The bind before the service call is still pending for the sweep, which updates the texture
    // in the new tick without another bind.
    AnimateBoundTextures();
    EXPECT_EQ(uploads.count(), 3) << "the sweep updates a texture bound since the last one";
}

TEST_F(TextureControllerTest, ChannelScalesMapTheFieldIntoEachChannel)
{
    struct Case {
        std::vector<std::string> lines;
        // What a field value of 100 becomes in channel 2, which is blue when read back.
        int blueOfOneHundred;
    };
    // Without scales the field shows in every channel; the list forms read
    // the lines after their keyword.
    const Case cases[] = {
        {{"channelscale2 0.5"}, 50},
        {{"channelscale2 -1"}, 100},
        {{"speed 2"}, 100},
        {{"channelscale 4", "1", "1", "0.5", "1"}, 50},
        {{"channelscale", "1", "1", "0.25", "endlist", "channelscale3 1"}, 25},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        // A name of its own for each case keeps it from getting the texture an earlier case
        // loaded.
        const std::string name = "tc_noise" + std::to_string(index++);
        std::vector<std::string> txi = {"proceduretype random", "mipmap 0", "filter 0"};
        txi.insert(txi.end(), c.lines.begin(), c.lines.end());
        Write(name, GradientTga(16, 16), txi);
        Publish();
        CVorTexture* texture = Load(name);
        ServiceTextureCache();
        const std::vector<Texel> texels = Draw(texture, 16);
        std::set<int> values;
        for (const Texel& texel : texels) {
            values.insert(texel[0]);
            EXPECT_EQ(texel[1], texel[0]);
            // Green is unscaled in all cases, so it stands in for the field. The division drops
            // the fraction as the scaling must: a field value of 255 at 0.5 has to read back as
            // 127.
            EXPECT_EQ(texel[2], texel[0] * c.blueOfOneHundred / 100);
        }
        // Up to 256 different values are possible in 16 x 16 texels; more than 50 rules out a flat
        // field, for which the channel comparisons would hold as well.
        EXPECT_GT(values.size(), 50u) << "the field is noise";

        // ApplyChannels is called directly with a constant field because Draw does not return
        // alpha.
        std::vector<std::uint8_t> field(16 * 16, 100);
        const std::uint8_t* image = ControllerOf(texture)->ApplyChannels(field.data());
        EXPECT_EQ(image[2], c.blueOfOneHundred);
        EXPECT_EQ(image[3], 100) << "alpha carries the field too";
    }
}

TEST_F(TextureControllerTest, FieldsOfTexturesWithoutFourBytesPackTwoChannelsAByte)
{
    DataTools::TgaImage grey;
    grey.imageType = DataTools::TgaLayout::kTypeGrey;
    grey.width = grey.height = 4;
    grey.depth = 8;
    grey.imageData.assign(16, '\x40');
    Write("tc_grey", DataTools::BuildTga(grey), {"proceduretype random", "channelscale1 0.5"});
    Publish();
    CVorTexture* texture = Load("tc_grey");
    ASSERT_EQ(texture->GetBytesPerPixel(), 1);
    // Channel 1 goes into the upper half of the byte and channel 0 into the lower. 0xA7 keeps 0xA,
    // half of that is 5, and together they make 0x5A. 0x10 keeps 1, whose half drops to 0, giving
    // 0x01. 0xFF keeps 0xF with a half of 7, giving 0x7F. The other 13 values are zero.
    const std::uint8_t field[16] = {0xA7, 0x10, 0xFF};
    const std::uint8_t* image = ControllerOf(texture)->ApplyChannels(field);
    // Channel 0 is the value's top four bits, channel 1 half of them.
    EXPECT_EQ(image[0], 0x5A);
    EXPECT_EQ(image[1], 0x01);
    EXPECT_EQ(image[2], 0x7F);
}

TEST_F(TextureControllerTest, WaterUploadsOnEverySecondTick)
{
    Write("tc_pool", GradientTga(16, 16), {"proceduretype water", "mipmap 0", "filter 0"});
    Publish();
    CVorTexture* texture = Load("tc_pool");
    GLTest::CallWatch<&Functions::TexSubImage2D> uploads;
    std::vector<int> counts;
    for (int tick = 0; tick < 6; ++tick) {
        Ticks(texture, 1);
        counts.push_back(uploads.count());
    }
    // The first tick uploads at once, then the third and the fifth.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 2, 2, 3, 3}));
    // The bind in Draw falls in the sixth tick, which has already had its update, so the texels
    // are those of the fifth tick's upload.
    for (const Texel& texel : Draw(texture, 16)) {
        EXPECT_EQ(texel[1], texel[0]) << "no scales: the field in every channel";
        // The lower limit is 20, half the lowest height, which leaves room for what smoothing
        // takes off.
        EXPECT_GE(texel[0], 40 / 2) << "heights stay between 40 and 215, smoothed";
        EXPECT_LE(texel[0], 215);
    }
}

// The count depends on time as well as ticks: the frame step set in SetUp has to stay above 0.03 s
// for each tick to make a step. Uploads then fall on ticks 3, 6 and 9.
TEST_F(TextureControllerTest, AVandrelTextureUploadsOnEveryThirdStep)
{
    Write("tc_ripple", GradientTga(16, 16), {"proceduretype vandrel", "mipmap 0"});
    Publish();
    CVorTexture* texture = Load("tc_ripple");
    GLTest::CallWatch<&Functions::TexSubImage2D> uploads;
    // Ticks of 0.05 s, each past the 0.03 s step: the upper half, the lower
    // half, then the upload.
    Ticks(texture, 6);
    EXPECT_EQ(uploads.count(), 2);
    Ticks(texture, 3);
    EXPECT_EQ(uploads.count(), 3);
}

TEST_F(TextureControllerTest, LifeKeepsTwoOrThreeKillsOthersAndBirthsThree)
{
    Write("tc_cells", GradientTga(16, 16), {"proceduretype life", "mipmap 0", "filter 0"});
    Publish();
    CVorTexture* texture = Load("tc_cells");
    GLTest::CallWatch<&Functions::TexSubImage2D> uploads;
    Ticks(texture, 1);
    // Drawing binds the texture again in a tick that is already updated, so taking this picture
    // does not move the generation on. It shows the upload of tick 1, and the next generation
    // comes with tick 6.
    const std::vector<Texel> before = Draw(texture, 16);
    Ticks(texture, 4);
    EXPECT_EQ(uploads.count(), 1) << "a generation every five ticks";
    Ticks(texture, 1);
    const std::vector<Texel> after = Draw(texture, 16);
    EXPECT_EQ(uploads.count(), 2);

    // Red tells whether a cell lives. The grid wraps round at its edges: row -1 becomes (-1 + 16)
    // % 16 = 15, so a cell in the top row has neighbours in the bottom one.
    auto alive = [&](int row, int column) { return before[((row + 16) % 16) * 16 + (column + 16) % 16][0] != 0; };
    // Cells seen by their neighbour count and whether they lived.
    std::set<std::pair<int, bool>> seen;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    neighbours += (dy != 0 || dx != 0) && alive(row + dy, column + dx) ? 1 : 0;
            const bool was = alive(row, column);
            seen.insert({neighbours, was});
            const Texel& old = before[row * 16 + column];
            const Texel& now = after[row * 16 + column];
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column << " neighbours " << neighbours);
            // Three neighbours give life whether or not the cell lived before; two only keep a
            // living cell alive.
            if (neighbours == 3 || (was && neighbours == 2)) {
                // Blue carries over from one generation to the next. A live cell gains 4 up to 255
                // and shows the same value in green, so an old blue of 124 gives (255, 128, 128).
                EXPECT_EQ(now, (Texel{255, std::min(old[2] + 4, 255), std::min(old[2] + 4, 255)}));
            } else {
                // A cell that has just died starts at blue 128 whatever it had before. One that
                // was dead already fades by 4 and stops at 0, so 128 becomes 124 and 2 becomes 0.
                EXPECT_EQ(now, (Texel{0, 0, was ? 128 : std::max(old[2] - 4, 0)}));
            }
        }
    }
    // Makes sure the random start really held a survivor, a lonely death, a crowded death and a
    // birth; without them the loop could pass with a rule never tried.
    for (const auto& needed : {std::pair{2, true}, std::pair{1, true}, std::pair{4, true}, std::pair{3, false}})
        EXPECT_TRUE(seen.count(needed)) << needed.first << " neighbours, alive " << needed.second;
}

TEST_F(TextureControllerTest, ACycleStepsThroughItsFramesAtItsRate)
{
    // At 4 frames a second a frame lasts 0.25 s, which is five updates of 0.05 s.
    Write("tc_flip", FourFrameTga(), {"proceduretype cycle", "fps 4", "numx 2", "numy 2", "mipmap 0", "filter 0"});
    Publish();
    CVorTexture* texture = Load("tc_flip");
    // Updates 0.05 s apart, each drawing: a step on every fifth, which a
    // bind shows from the next one on (it binds before it updates).
    std::vector<Texel> shown = {Draw(texture, 1)[0]};
    const Texel first = shown[0];
    for (int update = 2; update <= 21; ++update) {
        ServiceTextureCache();
        const Texel now = Draw(texture, 1)[0];
        // The steps on updates 5, 10, 15 and 20 become visible on 6, 11, 16 and 21, the numbers
        // that leave 1 when divided by 5. With the first picture that makes the five entries
        // expected below.
        if (update % 5 != 1)
            EXPECT_EQ(now, shown.back()) << "update " << update;
        else
            shown.push_back(now);
    }
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[4], first) << "four sub-images, then the first again";
    // The last entry repeats the first and is left out. A set compares the four colours without
    // fixing the order in which the frames play.
    const std::set<Texel> distinct(shown.begin(), shown.end() - 1);
    EXPECT_EQ(distinct, (std::set<Texel>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}));
}

TEST_F(TextureControllerTest, GridSidesBelowOneKeepTheirDefaultsAndLargeOnesAreCapped)
{
    struct Case {
        const char* kind;
        const char* widthLine;
        const char* heightLine;
        int width;
        int height;
    };
    // Text that is no number, such as "FALSE" or "x", has the same effect as 0 or -3: the side
    // keeps its default, 31 for water and 15 for vandrel. Each side is handled by itself, so one
    // can be capped while the other keeps its default.
    const Case cases[] = {
        {"water", "waterwidth 0", "waterheight -3", 31, 31},
        {"water", "waterwidth 9", "waterheight 100000", 9, kMaxControllerGridSide},
        {"vandrel", "vandrelwidth FALSE", "vandrelheight 4", 15, 4},
        {"vandrel", "vandrelwidth 2000000000", "vandrelheight x", kMaxControllerGridSide, 15},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthLine);
        const std::string name = "tc_grid" + std::to_string(index++);
        Write(name, GradientTga(16, 16), {std::string("proceduretype ") + c.kind, c.widthLine, c.heightLine});
        Publish();
        CVorTexture* texture = Load(name);
        TextureController* controller = ControllerOf(texture);
        // A controller that is not of the water kind, or is missing, goes to the other branch,
        // where the assertion stops the test unless it is a vandrel one.
        if (auto* water = dynamic_cast<WaterTextureController*>(controller)) {
            EXPECT_EQ(water->GetGridWidth(), c.width);
            EXPECT_EQ(water->GetGridHeight(), c.height);
        } else {
            auto* vandrel = dynamic_cast<VandrelTextureController*>(controller);
            ASSERT_NE(vandrel, nullptr);
            EXPECT_EQ(vandrel->GetGridWidth(), c.width);
            EXPECT_EQ(vandrel->GetGridHeight(), c.height);
        }
        GLTest::CallWatch<&Functions::TexSubImage2D> uploads;
        // Six ticks are enough for both kinds, as water uploads on every second tick and vandrel
        // on every third.
        Ticks(texture, 6);
        EXPECT_GE(uploads.count(), 1) << "the grid simulates and uploads";
    }
}

TEST_F(TextureControllerTest, DistortionMovesTheLoadedTexelsOnlyWhereTheImageAllowsIt)
{
    struct Case {
        const char* kind;
        int width;
        int height;
        bool distorted;
    };
    // Images of 16 x 16 and 32 x 16 are distorted. With a side of 12, or at 512 x 256, the texture
    // still animates but shows its field instead of the image. Where the limit lies between 32 x
    // 16 and 512 x 256 is not pinned down here.
    const Case cases[] = {
        {"water", 16, 16, true},     {"perlin", 32, 16, true},  {"wave", 16, 16, true},
        {"random", 12, 12, false},   {"water", 12, 16, false},  {"perlin", 512, 256, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.width << " x " << c.height);
        const std::string name = "tc_bent" + std::to_string(index++);
        Write(name, GradientTga(c.width, c.height),
              {std::string("proceduretype ") + c.kind, "distort 1", "mipmap 0", "filter 0", "clamp 3"});
        Publish();
        CVorTexture* texture = Load(name);
        Ticks(texture, 2);
        for (const Texel& texel : Draw(texture, 16)) {
            if (c.distorted) {
                // A texel of the loaded image: red and green steps of 16,
                // blue 77.
                EXPECT_EQ(texel[0] % 16, 0);
                EXPECT_EQ(texel[1] % 16, 0);
                EXPECT_EQ(texel[2], 77);
            } else {
                // The loaded image has a constant blue of 77 beside varying red and green, so
                // equal channels in every texel can only come from the field.
                EXPECT_EQ(texel[1], texel[0]) << "the field through the channels";
                EXPECT_EQ(texel[2], texel[0]);
            }
        }
    }
}

TEST_F(TextureControllerTest, RingsNeedFourBytesATexel)
{
    DataTools::TgaImage plain;
    plain.width = plain.height = 8;
    // Three bytes a texel, one short of what the rings need; the depth is left at the struct's
    // default.
    plain.imageData.assign(8 * 8 * 3, '\x20');
    Write("tc_rings", GradientTga(8, 8), {"proceduretype ringtexdistort", "mipmap 0", "filter 0"});
    Write("tc_flat", DataTools::BuildTga(plain), {"proceduretype ringtexdistort", "mipmap 0", "filter 0"});
    Publish();
    CVorTexture* rings = Load("tc_rings");
    CVorTexture* flat = Load("tc_flat");
    GLTest::CallWatch<&Functions::TexSubImage2D> uploads;
    // The controller must leave such a texture alone: no upload in three ticks, and the grey of
    // the file still on screen afterwards.
    Ticks(flat, 3);
    EXPECT_EQ(uploads.count(), 0);
    for (const Texel& texel : Draw(flat, 8))
        EXPECT_EQ(texel, (Texel{0x20, 0x20, 0x20})) << "the loaded image stays";
    Ticks(rings, 1);
    EXPECT_EQ(uploads.count(), 1);
    for (const Texel& texel : Draw(rings, 8)) {
        EXPECT_EQ(texel[0], texel[1]);
        // 0.03 of 255 is 7.65, hence a tolerance of 8 around 127.
        EXPECT_NEAR(texel[0], 127, 8) << "0.5 give or take the rings' 0.03";
        EXPECT_EQ(texel[2], 255);
    }
}

TEST_F(TextureControllerTest, EveryKindAnimatesItsImage)
{
    // The cycle kind is not in this list; ACycleStepsThroughItsFramesAtItsRate covers it.
    const char* kinds[] = {"water", "wave", "life", "perlin", "vandrel", "random", "ringtexdistort"};
    int index = 0;
    for (const char* kind : kinds) {
        for (const char* distort : {"distort 0", "distort 1"}) {
            SCOPED_TRACE(testing::Message() << kind << ", " << distort);
            const std::string name = "tc_kind" + std::to_string(index++);
            Write(name, GradientTga(16, 16), {std::string("proceduretype ") + kind, distort, "mipmap 0"});
            Publish();
            CVorTexture* texture = Load(name);
            // Drawn without binding through the texture, so no controller update comes before this
            // picture of the loaded image.
            const std::vector<Texel> loaded = Draw(texture, 16, false);
            GLTest::CallWatch<&Functions::TexSubImage2D> uploads;
            // Long enough for the slowest kind here to upload more than once: life makes a
            // generation every five ticks, so it uploads on ticks 1, 6 and 11.
            Ticks(texture, 12);
            EXPECT_GE(uploads.count(), 2);
            EXPECT_NE(Draw(texture, 16), loaded);
            EXPECT_EQ(OpenGLES::GLES2().GetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

TEST_F(TextureControllerTest, ReloadingSetsTheControllerUpForTheNewImage)
{
    // Without an image the texture is grey of its default size.
    Write("tc_spring", "", {"proceduretype water", "defaultwidth 8", "defaultheight 8", "mipmap 0", "distort 1"});
    Publish();
    CVorTexture* texture = Load("tc_spring");
    std::vector<int> widths;
    // Records the width of each upload as well as counting it, because the width shows which image
    // size the controller was set up for.
    GLTest::CallWatch<&Functions::TexSubImage2D> uploads(
        [&](GLenum, GLint, GLint, GLint, GLsizei width, GLsizei, GLenum, GLenum, const void*) {
            widths.push_back(width);
        });
    Ticks(texture, 1);
    // Changes only the setting; the 8 x 8 image stays in use until the texture is unloaded and
    // loaded again.
    CVorTexture::ApplyTXILine(texture, "defaultwidth 16");
    UnloadAllTextures();
    // While the service is suspended, its call in Ticks does not bring the image back, so the bind
    // meets a texture with nothing to update.
    SuspendTextureService();
    Ticks(texture, 1);
    ResumeTextureService();
    EXPECT_EQ(uploads.count(), 1) << "nothing to replace before the reload";
    // Loads the texture again at the new width, so that the tick after it has an image to update.
    ServiceTextureCache();
    Ticks(texture, 1);
    // One upload for each image: 8 wide before the reload and 16 after it. A controller still
    // holding its old sizes would send 8 twice.
    EXPECT_EQ(widths, (std::vector<int>{8, 16}));
}

} // namespace
