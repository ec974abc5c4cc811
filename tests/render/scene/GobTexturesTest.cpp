/*
 * Checks how a gob's texture calls reach the materials of its meshes: overlays, downsampling
 * limits, replacement, layered textures and an override. Each test starts from a new gob of a
 * small cached model with one textured box, one box whose texture is NULL and one node without a
 * mesh, so the returned counts show which meshes a call touched. Overlay blending is driven by
 * info text set on a texture beforehand, which the fixture holds until the gob is gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GobTestSupport.h"
#include "render/device/Material.h"
#include "render/scene/PartTriMesh.h"
#include "render/textures/Texture.h"

namespace {

using namespace DataTools;
using GobTest::Node;

class GobTexturesTest : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        ModelSpec spec;
        spec.name = "tex_pair";
        // The numbers are indices into this same list: the root at 0 has the two boxes and the
        // empty node as children.
        spec.nodes = {Node(kModelNodePlain, "tex_pair", {}, {1, 2, 3}),
                      BoxMeshNode("painted", {0, 0, 0}, {1, 1, 1}, "tex_paint"),
                      BoxMeshNode("plain", {1, 0, 0}, {2, 1, 1}, "NULL"), Node(kModelNodePlain, "empty")};
        ASSERT_NE(Cache(spec), nullptr);
        gob.reset(CreateModelGob("tex_pair", nullptr, nullptr, nullptr));
        ASSERT_NE(gob, nullptr);
    }
    void TearDown() override
    {
        // The gob goes before the base teardown, which expects the model's reference count to be 0
        // and the live part count to be back at its starting value.
        gob.reset();
        for (SafePointer<CVorTexture>& kept : infoHolders) {
            // The pointer is read before the holder is cleared, because the texture is offered for
            // release only after the holder has let go of it.
            CVorTexture* texture = kept.Get();
            kept.Clear();
            CVorTexture::ReleaseIfUnused(texture);
        }
        GobFixture::TearDown();
    }

    // A texture whose info text is kept with its data while the test runs.
    void TextureWithInfo(SafePointer<CVorTexture>& holder, const char* name, const char* info)
    {
        holder.Set(CVorTexture::Acquire(name));
        holder->SetTXIText(info, static_cast<int>(std::strlen(info)));
        holder->SetTXITextStored(true);
    }

    // Neither the part nor its material is checked for null, so the name must be that of one of
    // the two boxes.
    Material& MaterialOf(const char* part) { return *gob->FindPart(part)->material; }

    std::unique_ptr<Gob> gob;
    SafePointer<CVorTexture> infoHolders[2];
};

TEST_F(GobTexturesTest, OverlaysBlendAsTheirTextureInfoSays)
{
    TextureWithInfo(infoHolders[0], "tex_glow", "# an overlay\n\tblending punchthrough\n");
    // With two blending lines the later one counts: the test expects the additive factors, source
    // alpha and one.
    TextureWithInfo(infoHolders[1], "tex_add", "blending punchthrough\nblending additive\n");
    struct Case {
        const char* texture;
        std::uint32_t source, destination;
    };
    for (const Case c : {Case{"tex_glow", Material::kBlendOne, Material::kBlendZero},
                         Case{"tex_add", Material::kBlendSourceAlpha, Material::kBlendOne}}) {
        gob->SetOverlayTexture(c.texture, 0.5f);
        EXPECT_TRUE(gob->IsOverlayActive());
        EXPECT_EQ(gob->GetOverlayValue(), 0.5f);
        for (const char* part : {"painted", "plain"}) {
            Material& material = MaterialOf(part);
            // Still 2 on the second round: a new overlay takes over the pass the first one added
            // instead of adding a third.
            ASSERT_EQ(material.GetPassCount(), 2) << c.texture;
            EXPECT_EQ(material.GetSourceBlend(1), c.source) << c.texture;
            EXPECT_EQ(material.GetDestinationBlend(1), c.destination) << c.texture;
            EXPECT_STREQ(material.GetTexture(Material::kFourthTexture)->GetName(), c.texture);
        }
    }
    gob->ClearOverlayTexture();
    EXPECT_FALSE(gob->IsOverlayActive());
    EXPECT_EQ(MaterialOf("painted").GetTexture(Material::kFourthTexture), nullptr);
    EXPECT_EQ(MaterialOf("painted").GetPassCount(), 2) << "the passes stay";
    // Clearing again with no overlay active is allowed, and the value reads 0 afterwards.
    gob->ClearOverlayTexture();
    EXPECT_EQ(gob->GetOverlayValue(), 0.0f);
}

TEST_F(GobTexturesTest, AnOverlayWithoutTextureInfoChangesNoMaterial)
{
    const CVorTexture* before = MaterialOf("painted").GetTexture(Material::kFourthTexture);
    gob->SetOverlayTexture("tex_no_info", 2.0f);
    EXPECT_TRUE(gob->IsOverlayActive());
    // The overlay counts as active, yet the 2.0 passed in is not kept.
    EXPECT_EQ(gob->GetOverlayValue(), 0.0f);
    EXPECT_EQ(MaterialOf("painted").GetPassCount(), 1);
    EXPECT_EQ(MaterialOf("painted").GetTexture(Material::kFourthTexture), before);
}

TEST_F(GobTexturesTest, DownsamplingCountsTheTexturedMeshes)
{
    EXPECT_EQ(gob->SetTextureDownsampleMax(1), 0) << "1 from the start";
    EXPECT_EQ(gob->SetTextureDownsampleMax(2), 1) << "the NULL texture is left out";
    // The limit is already 2, so no mesh changes and the count is 0.
    EXPECT_EQ(gob->SetTextureDownsampleMax(2), 0);
}

TEST_F(GobTexturesTest, ReplacingAndOverridingTextures)
{
    EXPECT_EQ(gob->ReplaceTexture("", nullptr), 0);
    EXPECT_EQ(gob->ReplaceTexture("tex_other", "tex_other"), 1);
    EXPECT_TRUE(gob->IsPartSummaryDirty());
    EXPECT_EQ(gob->ReloadMaterials(), 1);
    EXPECT_EQ(gob->ApplyLayeredTextureToPart("nowhere", "layer", 0, nullptr), 0);
    const std::vector<std::uint16_t> values(300, 7);
    EXPECT_EQ(gob->ApplyLayeredTexture("", "tex_layered", static_cast<int>(values.size()), values.data()), 1);
    // Only the first two of the 300 values are offered this time.
    EXPECT_EQ(gob->ApplyLayeredTextureToPart("painted", "tex_layered", 2, values.data()), 1);
    EXPECT_EQ(gob->ReloadTexture("tex_nothing_shows_this", nullptr), 0);

    EXPECT_EQ(gob->SetOverrideTexture(nullptr), 1) << "the null texture is always there";
    EXPECT_NE(gob->GetOverrideTexture(), nullptr);
    EXPECT_EQ(gob->SetOverrideTexture("tex_env"), 1);
    EXPECT_STREQ(gob->GetOverrideTexture()->GetName(), "tex_env");
}

} // namespace
