#include <gtest/gtest.h>

#include <cstdint>

#include "render/textures/Texture.h"

namespace {

// A reference held the way users hold one, let go when the holder goes.
struct Holder {
    explicit Holder(CVorTexture* texture) { pointer.Set(texture); }
    ~Holder()
    {
        CVorTexture* texture = pointer.Get();
        pointer.Clear();
        CVorTexture::ReleaseIfUnused(texture);
    }
    SafePointer<CVorTexture> pointer;
};

TEST(TextureTest, ReferencesShareTheDataOfTheirFileUntilTheLastGoes)
{
    CVorTextureBasic* data = nullptr;
    {
        Holder first(CVorTexture::Acquire("tw_rope01"));
        {
            Holder second(CVorTexture::Acquire("TW_Rope01"));
            ASSERT_NE(first.pointer.Get(), second.pointer.Get());
            data = first.pointer->Resolve()->GetData();
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(second.pointer->Resolve(), data) << "names ignore case";
            EXPECT_STREQ(second.pointer->GetName(), "tw_rope01");
            EXPECT_TRUE(IsQueuedForLoad(data));
        }
        EXPECT_EQ(FindTextureData("tw_rope01", nullptr, 0), data);
    }
    EXPECT_EQ(FindTextureData("tw_rope01", nullptr, 0), nullptr);
    EXPECT_EQ(CVorTexture::Acquire("a_name_longer_than_thirty_one_chars"), nullptr);
}

TEST(TextureTest, TheNullTextureAnswersWithoutData)
{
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
    data->bytesPerPixel = 1;
    EXPECT_TRUE(texture->IsBumpMap());
    EXPECT_TRUE(texture->IsSpecularBumpMap());
    texture->SetTXIText("blending additive\n", 18);
    texture->SetTXITextStored(true);
    EXPECT_TRUE(texture->HasTXIText());
    EXPECT_EQ(texture->GetTXITextLength(), 18);
    CVorTexture::SetPendingLoad(texture, false);
    EXPECT_FALSE(texture->IsEnvironmentMapped());
}

TEST(TextureTest, ChangeFileRepointsTheReferenceAndLetsTheOldDataGo)
{
    Holder holder(CVorTexture::Acquire("tw_flag", "tw_flag_a"));
    CVorTexture* texture = holder.pointer.Get();
    EXPECT_EQ(CVorTexture::ChangeFile(texture, nullptr, "tw_flag_a", nullptr, nullptr, 0), 0) << "its own file";
    EXPECT_EQ(CVorTexture::ChangeFile(texture, "other", "tw_flag_b", nullptr, nullptr, 0), 0) << "another name";
    EXPECT_EQ(CVorTexture::ChangeFile(texture, nullptr, "tw_flag_b", nullptr, nullptr, 0), 1);
    EXPECT_STREQ(texture->GetFileName(), "tw_flag_b");
    EXPECT_STREQ(texture->GetName(), "tw_flag");
    EXPECT_EQ(FindTextureData("tw_flag_a", nullptr, 0), nullptr);

    const std::int32_t values[2] = {3, 5};
    CVorTexture::SetLayerValues(texture, "tw_flag_c", values, 2);
    EXPECT_EQ(FindTextureData("tw_flag_c", values, 2), texture->Resolve());
    EXPECT_EQ(texture->GetBytesPerPixel(), 4);
}

} // namespace
