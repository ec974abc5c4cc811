#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datatools/Archives.h"
#include "datatools/ImageBuilder.h"
#include "exobase/TextStream.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureTestSupport.h"
#include "render/textures/TextureLoading.h"
#include "resources/CExoKeyTable.h"
#include "resources/ResourceManagerFixture.h"

namespace {

namespace Tpc = DataTools::TpcLayout;

// A 2 x 2 image of 24 bits, its stored blue, green, red bytes given once.
std::string Tga(const std::string& pixel)
{
    DataTools::TgaImage image;
    image.width = 2;
    image.height = 2;
    image.imageData = pixel + pixel + pixel + pixel;
    return DataTools::BuildTga(image);
}

std::string TpcWithText(const std::string& text)
{
    DataTools::TpcImage image;
    image.width = 2;
    image.height = 2;
    image.flags = Tpc::kFlagFourBytes;
    image.pixelData = std::string(16, '\x40');
    image.trailingText = text;
    return DataTools::BuildTpc(image);
}

class ResourceProvidersTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        m_savedHooks = std::make_unique<SavedTextureHooks>();
        InstallResourceProviders();
    }
    void TearDown() override
    {
        m_savedHooks.reset();
        ResourceManagerFixture::TearDown();
    }

    std::unique_ptr<SavedTextureHooks> m_savedHooks;

    void AddArchive(const char* name, const std::vector<DataTools::ArchiveEntry>& entries)
    {
        Write(std::string(name) + ".erf", DataTools::BuildErf({.entries = entries}));
        ASSERT_TRUE(Manager().AddSource(CExoText((std::string("ARC:") + name).c_str()), kSourceArchive,
                                        CExoResourceManager::kPriorityAfterImages));
    }
};

TEST_F(ResourceProvidersTest, TwoAcquisitionsShareOneAssetUntilTheLastRelease)
{
    Write("loose/pv_rope.tga", Tga("\x10\x20\x30"));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:loose"));
    CVorpenTexture* first = CVorpenTexture::Acquire("pv_rope");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CVorpenTexture::Acquire("PV_ROPE"), first);
    CRes* resource = first->GetRes();
    EXPECT_EQ(resource->GetPinCount(), 2);
    CVorpenTexture::Release(first);
    EXPECT_EQ(CVorpenTexture::FindOwner(resource), first) << "still pinned by the other holder";
    CVorpenTexture::Release(first);
    EXPECT_EQ(CVorpenTexture::Acquire("pv_missing"), nullptr);
    EXPECT_EQ(CVorpenTexture::Acquire("pv_a_name_of_seventeen"), nullptr);

    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::uint8_t* pixels = OpenTGAHook("pv_rope", &width, &height, &bytesPerPixel);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width * height * bytesPerPixel, 12);
    EXPECT_EQ(pixels[0], 0x30) << "red first";
    ReleaseTextureHook(pixels, width, height, bytesPerPixel, 0, 0, 0, 0);
    ReleaseTextureHook(pixels, width, height, bytesPerPixel, 0, 0, 0, 0);
}

TEST_F(ResourceProvidersTest, LooseFilesWinOverArchivesAndWithinOneSourceTheFormatOrderDecides)
{
    Write("loose/pv_sail.tga", Tga("\x01\x02\x03"));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:loose"));
    AddArchive("pack", {{"pv_sail", kResourceTypeTPC, TpcWithText("")},
                        {"pv_mast", kResourceTypeTPC, TpcWithText("")},
                        {"pv_mast", kResourceTypeTGA, Tga("\x01\x02\x03")}});
    EXPECT_EQ(ChooseTextureFormat("pv_sail", true, true, true, true), kResourceTypeTGA);
    EXPECT_EQ(ChooseTextureFormat("pv_mast", true, true, true, true), kResourceTypeTPC);
    EXPECT_EQ(ChooseTextureFormat("pv_mast", false, true, true, true), kResourceTypeTGA);
    EXPECT_EQ(ChooseTextureFormat("pv_none", true, true, true, true), kNoTextureFormat);

    TextureHolder mast(CVorTexture::Acquire("pv_mast"));
    CVorTextureBasic* data = mast.pointer->Resolve()->GetData();
    data->LoadPixels();
    EXPECT_TRUE(data->fromProcessedTexture) << "the TPC of the archive";
    EXPECT_EQ(data->pixels.size(), 16u);
    TextureHolder sail(CVorTexture::Acquire("pv_sail"));
    data = sail.pointer->Resolve()->GetData();
    data->LoadPixels();
    EXPECT_FALSE(data->fromProcessedTexture) << "the loose TGA";
    EXPECT_EQ(data->pixels.size(), 12u);
}

TEST_F(ResourceProvidersTest, AProcessedTexturesTrailerServesItsTextureInfo)
{
    AddArchive("pack", {{"pv_sign", kResourceTypeTPC, TpcWithText("mipmap 0\nnumx 2\n")}});
    TextureHolder sign(CVorTexture::Acquire("pv_sign"));
    CVorTextureBasic* data = sign.pointer->Resolve()->GetData();
    EXPECT_FALSE(data->mipmap);
    EXPECT_EQ(data->numX, 2);
    EXPECT_EQ(data->GetTXITextLength(), 16);

    int sizeValue = 0;
    EXPECT_EQ(ProvideFileData("pv_sign_with_a_long_name", "txi", &sizeValue, 0), nullptr) << "past 16 characters";
    char* text = ProvideFileData("pv_sign", ".txi", &sizeValue, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(~sizeValue, 16) << "trailing text is reported complemented";
    CResHelper<CResTPC, kResourceTypeTPC> holder;
    holder.SetResName("pv_sign");
    EXPECT_NE(CVorpenProcessedTexture::FindOwner(holder.GetRes()), nullptr);
    ReleaseFileData(text, sizeValue);
    EXPECT_EQ(CVorpenProcessedTexture::FindOwner(holder.GetRes()), nullptr) << "the last release";
}

} // namespace
