/*
 * Runs the texture, model and file-data providers against real resources: each test writes loose
 * files or small ERF archives, registers them with the resource manager, and asks for them through
 * the hooks or the asset classes. Much of it follows pin counts, since an asset is shared by its
 * holders and its resource has to be unpinned once the last one lets go. Other tests cover which
 * format wins when a name exists several times, the archive slots, and the display mode look-up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "datatools/Archives.h"
#include "datatools/ImageBuilder.h"
#include "datatools/TextureFileBuilder.h"
#include "exobase/TextStream.h"
#include "render/textures/ResourceProviders.h"
#include "render/textures/TextureFiles.h"
#include "render/textures/TextureTestSupport.h"
#include "render/textures/TextureLoading.h"
#include "render/textures/TextureUpload.h"
#include "platform/win32/DisplaySettings.h"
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
    // Four copies of three bytes fill the 2 x 2 image.
    image.imageData = pixel + pixel + pixel + pixel;
    return DataTools::BuildTga(image);
}

std::string TpcWithText(const std::string& text)
{
    DataTools::TpcImage image;
    image.width = 2;
    image.height = 2;
    image.flags = Tpc::kFlagFourBytes;
    // 2 x 2 pixels of four bytes. The text goes after the pixel data, where a processed texture
    // carries its texture info.
    image.pixelData = std::string(16, '\x40');
    image.trailingText = text;
    return DataTools::BuildTpc(image);
}

class ResourceProvidersTest : public ResourceManagerFixture {
protected:
    void SetUp() override
    {
        ResourceManagerFixture::SetUp();
        // The hooks are saved before the providers replace them; saving afterwards would keep the
        // providers' own hooks and leak them into other tests.
        m_savedHooks = std::make_unique<SavedTextureHooks>();
        InstallResourceProviders();
    }
    void TearDown() override
    {
        // Resetting the saved hooks first puts the old ones back while the resource manager is
        // still up.
        m_savedHooks.reset();
        ResourceManagerFixture::TearDown();
    }

    std::unique_ptr<SavedTextureHooks> m_savedHooks;

    void AddArchive(const char* name, const std::vector<DataTools::ArchiveEntry>& entries)
    {
        Write(std::string(name) + ".erf", DataTools::BuildErf({.entries = entries}));
        // A fatal assertion in a helper returns from the helper only, so after a failure here the
        // calling test still goes on.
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
    // Names match whatever their case, so this is a second pin on the same asset.
    EXPECT_EQ(CVorpenTexture::Acquire("PV_ROPE"), first);
    CRes* resource = first->GetRes();
    EXPECT_EQ(resource->GetPinCount(), 2);
    CVorpenTexture::Release(first);
    EXPECT_EQ(CVorpenTexture::FindOwner(resource), first) << "still pinned by the other holder";
    CVorpenTexture::Release(first);
    EXPECT_EQ(CVorpenTexture::Acquire("pv_missing"), nullptr);
    // The name is longer than the 16 characters a resource name can have.
    EXPECT_EQ(CVorpenTexture::Acquire("pv_a_name_of_seventeen"), nullptr);

    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::uint8_t* pixels = OpenTGAHook("pv_rope", &width, &height, &bytesPerPixel);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width * height * bytesPerPixel, 12);
    // The file stores blue 0x10, green 0x20, red 0x30, and the hook hands the pixel out with red
    // in front.
    EXPECT_EQ(pixels[0], 0x30) << "red first";
    ReleaseTextureHook(pixels, width, height, bytesPerPixel, 0, 0, 0, 0);
    // The image was opened once, so this second release has nothing to give back and must do no
    // harm.
    ReleaseTextureHook(pixels, width, height, bytesPerPixel, 0, 0, 0, 0);
    // The data stays cached after the last release, and still reads red
    // first: releasing swaps nothing back.
    pixels = OpenTGAHook("pv_rope", &width, &height, &bytesPerPixel);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0x30);
    ReleaseTextureHook(pixels, width, height, bytesPerPixel, 0, 0, 0, 0);
}

TEST_F(ResourceProvidersTest, LooseFilesWinOverArchivesAndWithinOneSourceTheFormatOrderDecides)
{
    Write("loose/pv_sail.tga", Tga("\x01\x02\x03"));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:loose"));
    // pv_sail exists as a loose TGA and as an archived TPC, so the source decides; pv_mast has
    // both formats in one archive, so the format order decides.
    AddArchive("pack", {{"pv_sail", kResourceTypeTPC, TpcWithText("")},
                        {"pv_mast", kResourceTypeTPC, TpcWithText("")},
                        {"pv_mast", kResourceTypeTGA, Tga("\x01\x02\x03")}});
    EXPECT_EQ(ChooseTextureFormat("pv_sail", true, true, true, true), kResourceTypeTGA);
    EXPECT_EQ(ChooseTextureFormat("pv_mast", true, true, true, true), kResourceTypeTPC);
    // With the first flag off the TPC is left out of the choice and the TGA of the same archive is
    // next.
    EXPECT_EQ(ChooseTextureFormat("pv_mast", false, true, true, true), kResourceTypeTGA);
    EXPECT_EQ(ChooseTextureFormat("pv_none", true, true, true, true), kNoTextureFormat);

    TextureHolder mast(CVorTexture::Acquire("pv_mast"));
    CVorTextureBasic* data = mast.pointer->Resolve()->GetData();
    data->LoadPixels();
    EXPECT_TRUE(data->fromProcessedTexture) << "the TPC of the archive";
    // 2 x 2 pixels of four bytes from the TPC; the loose TGA below gives three bytes a pixel, 12
    // in all.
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
    // The texture info is there once the texture is resolved; LoadPixels has not been called.
    EXPECT_FALSE(data->mipmap);
    EXPECT_EQ(data->numX, 2);
    EXPECT_EQ(data->GetTXITextLength(), 16);

    int sizeValue = 0;
    EXPECT_EQ(ProvideFileData("pv_sign_with_a_long_name", "txi", &sizeValue, 0), nullptr) << "past 16 characters";
    char* text = ProvideFileData("pv_sign", ".txi", &sizeValue, 0);
    ASSERT_NE(text, nullptr);
    // sizeValue itself is -17. The negative value tells trailing text from a resource of its own,
    // and it goes back to ReleaseFileData unchanged.
    EXPECT_EQ(~sizeValue, 16) << "trailing text is reported complemented";
    // This holder serves to get at the resource behind the text, by which the owning asset can be
    // looked up.
    CResHelper<CResTPC, kResourceTypeTPC> holder;
    holder.SetResName("pv_sign");
    EXPECT_NE(CVorpenProcessedTexture::FindOwner(holder.GetRes()), nullptr);
    ReleaseFileData(text, sizeValue);
    EXPECT_EQ(CVorpenProcessedTexture::FindOwner(holder.GetRes()), nullptr) << "the last release";
}

// A resource's pin count, 0 when no holder has it attached.
template <class Resource, std::uint16_t Type>
int PinsOf(const char* name)
{
    // Attaching a name to this local holder adds no pin, so it does not disturb the count. A name
    // without a resource gives -1, so a check for 0 also proves the resource exists.
    CResHelper<Resource, Type> holder;
    holder.SetResName(name);
    return holder.GetRes() ? holder.GetRes()->GetPinCount() : -1;
}

TEST_F(ResourceProvidersTest, BlockCompressedSixteenBitAndLayeredTexturesLoadThroughTheirProviders)
{
    using namespace DataTools;
    AddArchive("pack",
               {{"pv_hull", kResourceTypeDDS,
                 BuildDds({.width = 8, .height = 8, .levels = SolidDxtLevels(8, 8, TextureFileLayout::kFormatDxt1, 255, 0, 0)})},
                {"pv_flag", kResourceType4PC,
                 BuildFourPc({.width = 2, .height = 2, .alphaMean = 0.5f, .format = 5, .pixels = std::string(8, '\x0f')})},
                {"pv_crest", kResourceTypePLT,
                 BuildPlt({.width = 2, .height = 2, .pixels = std::string(8, '\x01'), .runLength = true})},
                // A DDS of a name a TPC of the same archive also holds is not
                // the choice: the processed texture is.
                {"pv_bell", kResourceTypeDDS,
                 BuildDds({.width = 4, .height = 4, .levels = SolidDxtLevels(4, 4, TextureFileLayout::kFormatDxt1, 0, 0, 255)})},
                {"pv_bell", kResourceTypeTPC, TpcWithText("")}});

    TextureHolder hull(CVorTexture::Acquire("pv_hull"));
    CVorTextureBasic* data = hull.pointer->Resolve()->GetData();
    data->LoadPixels();
    // DXT1 takes 8 bytes for a block of 4 x 4 pixels, and 8 x 8 pixels are four blocks.
    EXPECT_EQ(data->compressedSize, 32);
    EXPECT_EQ(data->formatCode, 7);
    // 32 + 8 + 8 + 8: the levels below 4 x 4 still take a whole block each.
    EXPECT_EQ(data->pixels.size(), 56u) << "levels 8 x 8, 4 x 4, 2 x 2 and 1 x 1";
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((PinsOf<CResDDS, kResourceTypeDDS>("pv_hull")), 0) << "the pixels were copied and given back";

    TextureHolder flag(CVorTexture::Acquire("pv_flag"));
    data = flag.pointer->Resolve()->GetData();
    data->LoadPixels();
    EXPECT_EQ(data->bytesPerPixel, 2);
    EXPECT_EQ(data->formatCode, 5);
    EXPECT_FLOAT_EQ(data->alphaMean, 0.5f);
    // Four pixels of two bytes, passed on as stored and not widened.
    EXPECT_EQ(data->pixels, std::vector<std::uint8_t>(8, 0x0f));

    TextureHolder bell(CVorTexture::Acquire("pv_bell"));
    data = bell.pointer->Resolve()->GetData();
    data->LoadPixels();
    EXPECT_TRUE(data->fromProcessedTexture);

    // Nothing fills the layer palette, so every layer is opaque white.
    TextureHolder crest(CVorTexture::Acquire("pv_crest"));
    const std::int32_t layers[] = {0, 1};
    // The layer values are set before LoadPixels, which expands the index and layer pairs into
    // four-byte pixels.
    CVorTexture::SetLayerValues(crest.pointer.Get(), nullptr, layers, 2);
    data = crest.pointer->Resolve()->GetData();
    data->LoadPixels();
    EXPECT_EQ(data->bytesPerPixel, 4);
    EXPECT_EQ(data->pixels, std::vector<std::uint8_t>(16, 0xff));
    EXPECT_EQ((PinsOf<CResPLT, kResourceTypePLT>("pv_crest")), 0);

    int width = 0;
    int height = 0;
    int value = -1;
    std::uint8_t* pixels = OpenPLTHook("pv_crest", &width, &height, &value);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width * height, 4);
    EXPECT_EQ(value, 0);
    // The caller holds the resource's own data here, so it stays pinned until the release, unlike
    // the copied pixels above.
    EXPECT_EQ((PinsOf<CResPLT, kResourceTypePLT>("pv_crest")), 1);
    ReleasePLTHook(pixels, width, height);
    // The second release must not take the pin count below 0.
    ReleasePLTHook(pixels, width, height);
    EXPECT_EQ((PinsOf<CResPLT, kResourceTypePLT>("pv_crest")), 0) << "only what was handed out goes back";
}

TEST_F(ResourceProvidersTest, FileDataComesFromModelVisibilityAndTextureInfoResources)
{
    // The length is given because the data starts with a zero byte; a plain C string would end
    // there and come out empty.
    AddArchive("pack", {{"pv_deck", kResourceTypeMDL, std::string("\0mdl-bytes", 10)},
                        {"pv_deck", kResourceTypeMDX, "mdx"},
                        {"pv_deck", kResourceTypeVIS, "room 1\n"},
                        {"pv_deck", kResourceTypeTXI, "numx 4\n"},
                        {"pv_deck", kResourceTypeTPC, TpcWithText("numx 2\n")}});
    struct Case {
        const char* extension;
        std::string bytes;
    };
    // The extension may have a leading dot and any case.
    for (const Case& c : {Case{"mdl", std::string("\0mdl-bytes", 10)}, Case{".MDX", "mdx"}, Case{"vis", "room 1\n"},
                          Case{"txi", "numx 4\n"}}) {
        int sizeValue = -1;
        char* data = ProvideFileData("PV_DECK", c.extension, &sizeValue, 0);
        ASSERT_NE(data, nullptr) << c.extension;
        // A resource of its own reports its size as it is. The txi case gives 7, the length of the
        // TXI resource; the TPC's trailer would have given a complemented value.
        EXPECT_EQ(std::string(data, static_cast<std::size_t>(sizeValue)), c.bytes) << c.extension;
        ReleaseFileData(data, sizeValue);
    }
    int sizeValue = 0;
    // A layout file is not among the kinds served.
    EXPECT_EQ(ProvideFileData("pv_deck", "lyt", &sizeValue, 0), nullptr);
    EXPECT_EQ((PinsOf<CResMDL, kResourceTypeMDL>("pv_deck")), 0);
    EXPECT_EQ((PinsOf<CResVIS, kResourceTypeVIS>("pv_deck")), 0);
    // The texture-info resource wins over the processed texture's trailer.
    TextureHolder deck(CVorTexture::Acquire("pv_deck"));
    // The TXI resource says 4 and the trailer of the TPC says 2.
    EXPECT_EQ(deck.pointer->GetNumX(), 4);
}

TEST_F(ResourceProvidersTest, APreloadedModelWaitsUnpinnedUntilItsFirstAcquisition)
{
    AddArchive("pack", {{"pv_lamp", kResourceTypeMDL, std::string("\0lamp", 5)},
                        {"pv_anchor", kResourceTypeMDL, std::string("\0anchor", 7)}});
    // The list is shared by the whole process, so it has to be empty here for the counts below to
    // hold.
    CVorpenModel::PreloadList& list = CVorpenModel::Preloaded();
    ASSERT_TRUE(list.empty());
    PreloadModel("pv_lamp");
    PreloadModel("PV_LAMP");
    PreloadModel("pv_anchor");
    ASSERT_EQ(list.size(), 2u) << "a second preload of a name adds nothing";
    EXPECT_STREQ(list.front()->GetResName().GetCString(), "pv_anchor") << "in name order";
    // pv_lamp sorts after pv_anchor although it was preloaded first.
    CVorpenModel* lamp = list.back();
    EXPECT_FALSE(lamp->IsPinned());

    // Starts as true so that the false below proves Acquire wrote it.
    bool isNew = true;
    EXPECT_EQ(CVorpenModel::Acquire("pv_lamp", false, &isNew), lamp);
    EXPECT_FALSE(isNew);
    EXPECT_TRUE(lamp->IsPinned());
    EXPECT_EQ(list.size(), 1u) << "taken off the list";
    EXPECT_EQ(CVorpenModel::Acquire("pv_lamp"), lamp) << "the pinned owner is shared";
    CVorpenModel::Release(lamp);
    // One release for each of the two acquisitions; the wait on the preload list held no pin.
    CVorpenModel::Release(lamp);
    EXPECT_EQ((PinsOf<CResMDL, kResourceTypeMDL>("pv_lamp")), 0);

    // Drops pv_anchor, which was never acquired, and leaves the shared list empty for other tests.
    ReleasePreloadedModels();
    EXPECT_TRUE(list.empty());
    // The name "NULL" counts as no model, like a null pointer.
    EXPECT_FALSE(IsModelLoaded("NULL"));
    EXPECT_FALSE(IsModelLoaded(nullptr));
}

TEST_F(ResourceProvidersTest, ArchiveSlotsRegisterTheirArchivesOnce)
{
    Write("pack.erf", DataTools::BuildErf({.entries = {{"pv_oar", kResourceTypeTGA, Tga("\x01\x02\x03")}}}));
    // Slot 4 is refused although the archive exists.
    EXPECT_FALSE(SetArchiveSlot(4, "ARC:pack"));
    EXPECT_TRUE(ClearArchiveSlot(1)) << "an empty slot";
    ASSERT_TRUE(SetArchiveSlot(1, "ARC:pack"));
    EXPECT_EQ(ChooseTextureFormat("pv_oar", true, true, true, true), kResourceTypeTGA);
    EXPECT_TRUE(SetArchiveSlot(1, "ARC:pack")) << "the name it holds";
    // False is the answer here even though the slot was emptied, as the next two checks show.
    EXPECT_FALSE(SetArchiveSlot(1, "")) << "an empty name empties the slot";
    EXPECT_STREQ(GetArchiveSlot(1), "");
    EXPECT_EQ(ChooseTextureFormat("pv_oar", true, true, true, true), kNoTextureFormat);
    EXPECT_FALSE(SetArchiveSlot(2, "ARC:absent"));
    // A failed registration leaves the slot empty and does not keep the name.
    EXPECT_STREQ(GetArchiveSlot(2), "");
}

TEST(DisplayModesTest, SizesAndModesAsThePlatformListsThem)
{
    EXPECT_TRUE(IsDisplayModeAllowed());
    EXPECT_TRUE(IsDisplaySizeAllowed(1024, 768));
    EXPECT_FALSE(IsDisplaySizeAllowed(768, 1024));
    EXPECT_FALSE(IsDisplaySizeAllowed(2048, 1536));
    // Whatever mode is closest is one FindDisplayMode finds by its own size.
    DEVMODEA mode{};
    const int closest = FindClosestDisplayMode(1024, 768, 32, 60);
    // A machine may list no suitable mode, in which case there is nothing to look up.
    if (closest >= 0) {
        ASSERT_TRUE(EnumDisplaySettingsA(nullptr, static_cast<DWORD>(closest), &mode));
        // The index may differ from closest, since the platform can list several modes of the same
        // size, depth and frequency.
        EXPECT_GE(FindDisplayMode(static_cast<int>(mode.dmPelsWidth), static_cast<int>(mode.dmPelsHeight),
                                  static_cast<int>(mode.dmBitsPerPel), static_cast<int>(mode.dmDisplayFrequency)),
                  0);
    }
    EXPECT_EQ(FindDisplayMode(1, 1, 8, 60), -1);
}

} // namespace
