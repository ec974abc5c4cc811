/*
 * Exercises texture references and the cache behind them without a GL device. Acquire gives each
 * holder its own reference, references to the same file and layer values resolve to shared data,
 * and that data leaves the cache when its last reference is released. The cache lists, the load
 * queue and the static or dynamic class are global, so tests use holders to clean up and close any
 * static bracket they open. Nothing is uploaded here, so tests that need GL names write invented
 * numbers into the data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/textures/Texture.h"
#include "render/textures/TextureTestSupport.h"
#include "render/textures/TextureLoading.h"
#include "render/textures/TextureUploadPlan.h"

namespace {

using Holder = TextureHolder;

TEST(TextureTest, ReferencesShareTheDataOfTheirFileUntilTheLastGoes)
{
    CVorTextureBasic* data = nullptr;
    {
        Holder first(CVorTexture::Acquire("tw_rope01"));
        {
            // A second reference in different case: the reference objects differ, but both lead to
            // the data made for the first, which is why the name reads back in lower case.
            Holder second(CVorTexture::Acquire("TW_Rope01"));
            ASSERT_NE(first.pointer.Get(), second.pointer.Get());
            data = first.pointer->Resolve()->GetData();
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(second.pointer->Resolve(), data) << "names ignore case";
            EXPECT_STREQ(second.pointer->GetName(), "tw_rope01");
            EXPECT_TRUE(IsQueuedForLoad(data));
        }
        // The inner holder is gone but the outer one still refers to the data, so it has to stay
        // in the cache.
        EXPECT_EQ(FindTextureData("tw_rope01", nullptr, 0), data);
    }
    EXPECT_EQ(FindTextureData("tw_rope01", nullptr, 0), nullptr);
    EXPECT_EQ(CVorTexture::Acquire("a_name_longer_than_thirty_one_chars"), nullptr);
}

TEST(TextureTest, TheNullTextureAnswersWithoutData)
{
    // One shared object for all callers. Its queries answer with fixed values, a release leaves it
    // in place, and a TXI line is turned down with 0 where an ordinary texture returns 1.
    CVorTexture* null = CVorTexture::GetNullTexture();
    EXPECT_EQ(CVorTexture::GetNullTexture(), null);
    EXPECT_TRUE(CVorTexture::IsNullTexture(null));
    EXPECT_EQ(CVorTexture::GetGLTextureId(null), 0u);
    EXPECT_EQ(CVorTexture::GetGLTextureId(nullptr), 0u);
    EXPECT_FALSE(null->IsMissing());
    EXPECT_EQ(null->GetCompressedFormat(), 7);
    CVorTexture::ReleaseIfUnused(null);
    EXPECT_EQ(CVorTexture::GetNullTexture(), null) << "never released";
    EXPECT_EQ(CVorTexture::ApplyTXILine(null, "mipmap 0"), 0);
}

TEST(TextureTest, SettingsComeFromTXILinesAndQueries)
{
    Holder holder(CVorTexture::Acquire("tw_sail"));
    CVorTexture* texture = holder.pointer.Get();
    EXPECT_EQ(CVorTexture::ApplyTXILine(texture, "isbumpmap 1"), 1);
    CVorTexture::ApplyTXILine(texture, "Mipmap false");
    CVorTexture::ApplyTXILine(texture, "numx 4");
    CVorTextureBasic* data = texture->Resolve()->GetData();
    EXPECT_FALSE(texture->UsesMipmaps());
    EXPECT_EQ(texture->GetNumX(), 4);
    EXPECT_FALSE(texture->IsBumpMap()) << "a height map has one byte a texel";
    // Stands in for a loaded image. The TXI line alone does not make a bump map; the texel size
    // has to be one byte as well.
    data->bytesPerPixel = 1;
    EXPECT_TRUE(texture->IsBumpMap());
    EXPECT_TRUE(texture->IsSpecularBumpMap());
    // The length counts the newline but not the terminator: 17 characters and the newline make 18.
    texture->SetTXIText("blending additive\n", 18);
    texture->SetTXITextStored(true);
    EXPECT_TRUE(texture->HasTXIText());
    EXPECT_EQ(texture->GetTXITextLength(), 18);
    CVorTexture::SetPendingLoad(texture, false);
    EXPECT_FALSE(texture->IsEnvironmentMapped());
}

TEST(TextureTest, GuiNamesTurnMipLevelsOffAndClampWhateverTheTXISays)
{
    struct Case {
        const char* name;
        bool mipmaps;
        int clamp;
    };
    // Three outcomes: the first four names lose mip levels and get clamp 3, the next two get clamp
    // 3 only, and the two with capitals match no fragment and keep what the TXI lines set.
    const Case cases[] = {
        {"ios_main_title", false, 3}, {"ios_mm_back", false, 3},   {"ios_tut_arrow", false, 3},
        {"ipho_frame", false, 3},     {"tw_lbl_cg_mcg_a", true, 3}, {"boxline_gold", true, 3},
        {"Boxline_gold", true, 1},    {"IOS_MAIN_TITLE", true, 1},
    };
    for (const Case& c : cases) {
        // Has to end with each pass of the loop. The cache ignores case, so if boxline_gold were
        // still held, Boxline_gold would share its data and its lower-case name.
        Holder holder(CVorTexture::Acquire(c.name));
        CVorTexture* texture = holder.pointer.Get();
        // Asks for the opposite of what the GUI names force, so that an override shows in the
        // result.
        CVorTexture::ApplyTXILine(texture, "mipmap 1");
        CVorTexture::ApplyTXILine(texture, "clamp 1");
        EXPECT_EQ(texture->UsesMipmaps(), c.mipmaps) << c.name;
        EXPECT_EQ(texture->GetClampMode(), c.clamp) << c.name << ": the fragments are compared with case";
        // The upload takes its settings through DescribeUpload, so the name rule has to show there
        // as well as in the getters.
        const GLRender::UploadSource upload = GLRender::DescribeUpload(*texture);
        EXPECT_EQ(upload.mipmaps, c.mipmaps) << c.name << ": the upload reads the same";
        EXPECT_EQ(upload.clamp, c.clamp) << c.name;
    }
}

TEST(TextureTest, ChangeFileRepointsTheReferenceAndLetsTheOldDataGo)
{
    Holder holder(CVorTexture::Acquire("tw_flag", "tw_flag_a"));
    CVorTexture* texture = holder.pointer.Get();
    // A return of 0 means nothing changed. A name, when given, must match the texture's own; null
    // skips that check.
    EXPECT_EQ(CVorTexture::ChangeFile(texture, nullptr, "tw_flag_a", nullptr, nullptr, 0), 0) << "its own file";
    EXPECT_EQ(CVorTexture::ChangeFile(texture, "other", "tw_flag_b", nullptr, nullptr, 0), 0) << "another name";
    EXPECT_EQ(CVorTexture::ChangeFile(texture, nullptr, "tw_flag_b", nullptr, nullptr, 0), 1);
    EXPECT_STREQ(texture->GetFileName(), "tw_flag_b");
    EXPECT_STREQ(texture->GetName(), "tw_flag");
    // This reference was the only user of the old file, so repointing it removes the old data.
    EXPECT_EQ(FindTextureData("tw_flag_a", nullptr, 0), nullptr);

    const std::int32_t values[2] = {3, 5};
    CVorTexture::SetLayerValues(texture, "tw_flag_c", values, 2);
    // Layer values are part of the key along with the file name, so the lookup needs both to find
    // the data.
    EXPECT_EQ(FindTextureData("tw_flag_c", values, 2), texture->Resolve());
    EXPECT_EQ(texture->GetBytesPerPixel(), 4);
}

TEST(TextureTest, FormatsComeFromTheTexelSizeUntilCompressedAndFramesPickTheirName)
{
    Holder holder(CVorTexture::Acquire("tw_sail"));
    CVorTexture* texture = holder.pointer.Get();
    CVorTextureBasic* data = texture->Resolve()->GetData();
    const struct {
        int bytesPerPixel;
        int format;
    } cases[] = {{4, 0}, {3, 1}, {2, 2}, {1, 3}};
    // The code is 4 minus the bytes a texel. Each round first stores 7, so a correct result can
    // only come from GetFormat working it out again and writing it back.
    for (const auto& c : cases) {
        data->formatCode = 7;
        data->bytesPerPixel = c.bytesPerPixel;
        EXPECT_EQ(texture->GetFormat(), c.format) << c.bytesPerPixel;
        EXPECT_EQ(data->formatCode, c.format) << "stored";
    }
    // A code of 4 stays as set, although the one byte a texel left by the loop would give 3.
    texture->SetFormat(4);
    EXPECT_EQ(texture->GetFormat(), 4);
    // The second argument is the format code, and from here on SetFormat no longer changes it.
    data->SetCompressed(64, 8, 3);
    texture->SetFormat(0);
    EXPECT_EQ(texture->GetFormat(), 8) << "compressed data keeps its code";
    EXPECT_EQ(CVorTexture::GetNullTexture()->GetFormat(), 7);

    // Invented names. Frames count from 0, so frame 2 is 13, and an index past the end keeps the
    // current name.
    data->glNames = {11, 12, 13};
    texture->SelectFrame(2);
    EXPECT_EQ(CVorTexture::GetGLTextureId(texture), 13u);
    texture->SelectFrame(3);
    EXPECT_EQ(CVorTexture::GetGLTextureId(texture), 13u) << "past the names";
    // The invented names are taken out before the holder releases the data, so the release has no
    // GL names to deal with.
    data->glNames.clear();
    data->currentGLName = 0;

    // The intensities depend on the texel size at the time of the call: the 0.5 is stored now but
    // reads as 0 until the data has one byte a texel.
    data->bytesPerPixel = 4;
    data->ParseTXILine("isbumpmap 1");
    data->ParseTXILine("specularbumpintensity 0.5");
    data->ParseTXILine("specularcolor 0.25 0.5 0.75");
    data->ParseTXILine("envmapalpha 0.3");
    EXPECT_FLOAT_EQ(texture->GetSpecularBumpIntensity(), 0.0f) << "four bytes a texel: no height map";
    data->bytesPerPixel = 1;
    EXPECT_FLOAT_EQ(texture->GetSpecularBumpIntensity(), 0.5f);
    EXPECT_FLOAT_EQ(texture->GetDiffuseBumpIntensity(), 0.0f) << "not a diffuse bump map";
    EXPECT_FLOAT_EQ(texture->GetSpecularColor().z, 0.75f);
    EXPECT_FLOAT_EQ(texture->GetEnvMapAlpha(), 0.3f);
    EXPECT_FLOAT_EQ(CVorTexture::GetNullTexture()->GetEnvMapAlpha(), 1.0f);
    EXPECT_EQ(texture->GetFontMetrics(), nullptr);
}

TEST(TextureTest, ReplacingASceneTextureOnlyLoadsTheNewFile)
{
    // The result is false in all three calls of this test, so what happened has to be read from
    // the cache. Here the old file is unknown, and so the new one is not made.
    EXPECT_FALSE(ReplaceSceneTexture(nullptr, {}, "tw_tile_new", "tw_tile_none"));
    EXPECT_EQ(FindTextureData("tw_tile_new", nullptr, 0), nullptr) << "nothing made";
    // The bracket is closed again before the replacement, so the static class of the new data can
    // only come from the old file's data.
    BeginStaticTextures();
    Holder old(CVorTexture::Acquire("tw_tile_old"));
    EndStaticTextures();
    EXPECT_FALSE(ReplaceSceneTexture(nullptr, {}, "tw_tile_new", "tw_tile_old"));
    CVorTextureBasic* made = FindTextureData("tw_tile_new", nullptr, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->dynamicClass) << "the old file's class";
    EXPECT_TRUE(IsQueuedForLoad(made));
    EXPECT_STREQ(old.pointer->GetFileName(), "tw_tile_old") << "its users keep it";
    // A new file already found missing is let go again.
    made->missing = true;
    // The call may release the data made points to, so only the name is looked up afterwards.
    EXPECT_FALSE(ReplaceSceneTexture(nullptr, {}, "tw_tile_new", "tw_tile_old"));
    EXPECT_EQ(FindTextureData("tw_tile_new", nullptr, 0), nullptr);
}

} // namespace

namespace {

// Two distinct file names of one name hash, found by trying short names.
std::pair<std::string, std::string> TwoNamesOfOneHash()
{
    // One slot for each value of a 16-bit hash. An empty string marks an unused slot, which works
    // because no name tried is empty.
    std::vector<std::string> byHash(65536);
    // Tries up to 26 x 26 x 26 = 17576 names. That is fewer than the slots, so a clash is very
    // likely for a hash that spreads well but not certain.
    for (char a = 'a'; a <= 'z'; ++a) {
        for (char b = 'a'; b <= 'z'; ++b) {
            for (char c = 'a'; c <= 'z'; ++c) {
                const std::string name = std::string("hq_") + a + b + c;
                std::string& seen = byHash[ComputeTextureNameHash(name.c_str(), nullptr, 0)];
                if (!seen.empty())
                    return {seen, name};
                seen = name;
            }
        }
    }
    // No clash found; the caller checks for the empty names before using them.
    return {};
}

// Compares addresses and does not read through data, so the tests can also ask about data that has
// been released.
bool Contains(const std::vector<CVorTextureBasic*>& list, const CVorTextureBasic* data)
{
    return std::find(list.begin(), list.end(), data) != list.end();
}

TEST(TextureCacheTest, TheListIsOrderedByHashAndEqualHashesAreEachFound)
{
    const auto [first, second] = TwoNamesOfOneHash();
    ASSERT_FALSE(first.empty());
    Holder a(CVorTexture::Acquire(first.c_str()));
    Holder b(CVorTexture::Acquire(second.c_str()));
    Holder c(CVorTexture::Acquire("hq_other"));
    CVorTextureBasic* dataA = a.pointer->Resolve()->GetData();
    CVorTextureBasic* dataB = b.pointer->Resolve()->GetData();
    ASSERT_NE(dataA, dataB);
    // Both names lead to the same hash, so a lookup that stopped at the first equal hash would
    // return the wrong data for one of them.
    EXPECT_EQ(FindTextureData(first.c_str(), nullptr, 0), dataA);
    EXPECT_EQ(FindTextureData(second.c_str(), nullptr, 0), dataB);

    const auto& list = GetTextureList();
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const CVorTextureBasic* x, const CVorTextureBasic* y) {
        return x->nameHash < y->nameHash;
    }));
    // Sorting by hash alone does not settle the order of equal hashes; new data has to go in after
    // those already there.
    const auto placeA = std::find(list.begin(), list.end(), dataA);
    const auto placeB = std::find(list.begin(), list.end(), dataB);
    EXPECT_LT(placeA, placeB) << "equal hashes keep their creation order";
    EXPECT_EQ(CVorTexture::GetNameHash(a.pointer.Get()), CVorTexture::GetNameHash(b.pointer.Get()));
}

TEST(TextureCacheTest, TheLastReleaseTakesTheDataOffEveryList)
{
    CVorTextureBasic* data = nullptr;
    {
        // Two references, so that the data must survive the first release and go with the second.
        Holder first(CVorTexture::Acquire("hq_crate"));
        Holder second(CVorTexture::Acquire("hq_crate"));
        data = first.pointer->Resolve()->GetData();
        EXPECT_EQ(second.pointer->Resolve(), data);
        EXPECT_TRUE(Contains(GetTextureList(), data));
        EXPECT_TRUE(Contains(GetTextureClassList(true), data));
        EXPECT_TRUE(IsQueuedForLoad(data));
    }
    // From here data points to something released and serves only as an address to search for. An
    // entry left in the load queue would send a later service pass to it.
    EXPECT_FALSE(Contains(GetTextureList(), data));
    EXPECT_FALSE(Contains(GetTextureClassList(true), data));
    EXPECT_FALSE(Contains(GetTextureLoadQueue(), data));
}

TEST(TextureCacheTest, StaticTexturesKeepTheirClassThroughFileChanges)
{
    // Data made between the two calls gets the static class, and GetTextureClassList(false) is the
    // list of those.
    BeginStaticTextures();
    Holder wall(CVorTexture::Acquire("hq_wall", "hq_wall_a"));
    CVorTextureBasic* data = wall.pointer->Resolve()->GetData();
    EXPECT_FALSE(data->dynamicClass);
    EXPECT_TRUE(Contains(GetTextureClassList(false), data));
    EXPECT_EQ(CVorTexture::ChangeFile(wall.pointer.Get(), nullptr, "hq_wall_b", nullptr, nullptr, 0), 1);
    // Resolved again, because the file change replaced the data and the earlier pointer is no
    // longer valid.
    EXPECT_FALSE(wall.pointer->Resolve()->GetData()->dynamicClass);
    EXPECT_FALSE(IsDynamicTextureClass()) << "a file change inside the bracket leaves it open";
    EndStaticTextures();

    // Made after the bracket closed, so it is dynamic, and a file change must not alter that
    // either.
    Holder floor(CVorTexture::Acquire("hq_floor"));
    EXPECT_TRUE(floor.pointer->Resolve()->GetData()->dynamicClass);
    EXPECT_EQ(CVorTexture::ChangeFile(floor.pointer.Get(), nullptr, "hq_floor_b", nullptr, nullptr, 0), 1);
    EXPECT_TRUE(floor.pointer->Resolve()->GetData()->dynamicClass);
}

TEST(TextureCacheTest, AFileChangeByTheTexturesOwnNameOutlivesTheOldData)
{
    Holder holder(CVorTexture::Acquire("hq_banner", "hq_banner_a"));
    CVorTexture* texture = holder.pointer.Get();
    // The name handed in is the old data's own string, which goes first.
    EXPECT_EQ(CVorTexture::ChangeFile(texture, texture->GetName(), "hq_banner_b", nullptr, nullptr, 0), 1);
    EXPECT_STREQ(texture->GetName(), "hq_banner");
    EXPECT_STREQ(texture->GetFileName(), "hq_banner_b");
    // Unlike the file argument, which returns 0 for the texture's own file, the alternative is not
    // compared. It is also the old data's own string, with the same need for a copy.
    EXPECT_EQ(CVorTexture::ChangeFile(texture, nullptr, nullptr, texture->GetFileName(), nullptr, 0), 1)
        << "an alternative file equal to its own replaces the data";
    EXPECT_STREQ(texture->GetFileName(), "hq_banner_b");
}

TEST(TextureCacheTest, LimitsOfNamesAndLayerValuesAreRefused)
{
    // The limit itself is allowed and one character more is refused, for the name and for the file
    // alike.
    const std::string longest(kMaxTextureNameLength, 'q');
    const std::string tooLong = longest + "q";
    EXPECT_EQ(CVorTexture::Acquire(tooLong.c_str()), nullptr);
    EXPECT_EQ(CVorTexture::Acquire("hq_short", tooLong.c_str()), nullptr);
    Holder holder(CVorTexture::Acquire(longest.c_str()));
    ASSERT_NE(holder.pointer.Get(), nullptr);

    Holder layered(CVorTexture::Acquire("hq_cloak"));
    CVorTexture* texture = layered.pointer.Get();
    const std::uint16_t plainHash = CVorTexture::GetNameHash(texture);
    // One more than the limit, so the same array serves both calls. The refusal is complete: 257
    // values are not cut down to 256.
    std::vector<std::int32_t> values(257, 3);
    CVorTexture::SetLayerValues(texture, nullptr, values.data(), 257);
    EXPECT_TRUE(texture->Resolve()->GetData()->layerValues.empty()) << "257 values are refused";
    CVorTexture::SetLayerValues(texture, nullptr, values.data(), 256);
    EXPECT_EQ(texture->Resolve()->GetData()->layerValues.size(), 256u);
    EXPECT_NE(CVorTexture::GetNameHash(texture), plainHash) << "the values join the hash";
    // A null file keeps the texture's own. The data is now found only together with its values, so
    // the plain lookup that follows comes back empty.
    EXPECT_EQ(FindTextureData("hq_cloak", values.data(), 256), texture->Resolve());
    EXPECT_EQ(FindTextureData("hq_cloak", nullptr, 0), nullptr);
}

TEST(TextureCacheTest, RecreatingTexturesForgetsTheirNamesAndQueuesThem)
{
    Holder holder(CVorTexture::Acquire("hq_lamp"));
    CVorTextureBasic* data = holder.pointer->Resolve()->GetData();
    // Acquire has already queued the data. Without emptying the queue, the last check would pass
    // even if RecreateAllTextures queued nothing.
    GetTextureLoadQueue().clear();
    // Makes the data look uploaded, with invented names, so that each of the fields has something
    // to reset.
    data->glNames = {41, 42};
    data->currentGLName = 41;
    data->loaded = true;
    RecreateAllTextures();
    EXPECT_TRUE(data->glNames.empty()) << "forgotten, not deleted: no GL context is current here";
    EXPECT_EQ(CVorTexture::GetGLTextureId(holder.pointer.Get()), 0u);
    EXPECT_FALSE(data->loaded);
    EXPECT_TRUE(IsQueuedForLoad(data));
}

} // namespace
