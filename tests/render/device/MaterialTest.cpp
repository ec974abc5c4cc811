/*
 * Feeds Material TXI text held in memory and checks what it takes from it: blending, environment
 * and bump maps, settings, and how long textures live. The fixture points the text-stream hooks at
 * a table of texts and the message-box presenter at a recorder. A test fills the table, names a
 * texture, then reads back the material, the GL state, the files asked for or the boxes shown. The
 * table and both records outlive a single test, so SetUp empties them, and TearDown puts the
 * process-wide hooks back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "exobase/TextStream.h"
#include "platform/win32/FatalErrors.h"
#include "render/device/Material.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/models/Model.h"
#include "render/scene/Part.h"
#include "render/textures/Texture.h"
#include "support/StreamText.h"

namespace {

// TXI files handed out by the resource provider, and the names asked for.
struct TxiFiles {
    static inline std::map<std::string, std::string> texts;
    static inline std::vector<std::string> requests;

    // The request is logged before the lookup, so a text that is not there still counts as asked
    // for. The extension goes into the log only; the table is keyed by the base name, so "mt_kept"
    // with "txi" is logged as "mt_kept.txi" and looked up as "mt_kept".
    static char* Open(const char* base, const char* extension, int* sizeValue, int)
    {
        requests.push_back(std::string(base) + "." + extension);
        const auto found = texts.find(base);
        if (found == texts.end())
            return nullptr;
        // The caller gets its own copy and hands it back through Close, which must free it with
        // the matching helper; the table's text stays usable for a later request.
        return Zel::Test::CopyStreamText(found->second, sizeValue);
    }
    static void Close(char* data, int sizeValue) { Zel::Test::DeleteStreamText(data, sizeValue); }
};

// The boxes shown, as "caption: text".
std::vector<std::string> g_boxes;

// Answers at once with button 1, so no test waits for a click. Zero is what SDL's own message-box
// call returns on success.
int RecordBox(const SDL_MessageBoxData* data, int* buttonId)
{
    g_boxes.push_back(std::string(data->title) + ": " + data->message);
    *buttonId = 1;
    return 0;
}

class MaterialTest : public DeviceTest::DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceTest::DeviceFixture::SetUp();
        TxiFiles::texts.clear();
        TxiFiles::requests.clear();
        TextStreamOpenHook = &TxiFiles::Open;
        TextStreamCloseHook = &TxiFiles::Close;
        g_boxes.clear();
        m_savedPresenter = Zel::SetMessageBoxPresenter(&RecordBox);
    }
    void TearDown() override
    {
        Zel::SetMessageBoxPresenter(m_savedPresenter);
        TextStreamOpenHook = nullptr;
        TextStreamCloseHook = nullptr;
        // The fragment list is process-wide: one left behind would change the blending of textures
        // with matching names in later tests.
        SetPunchThroughNameFragments("");
        DeviceTest::DeviceFixture::TearDown();
    }

    // A material whose base texture "name" has this TXI text.
    void SetWithTxi(Material& material, const char* name, const char* txi)
    {
        // The text has to be in the table first, because SetTextures reads it during the call. A
        // live texture keeps the text it has already read, so new text under the same name would
        // not be seen.
        TxiFiles::texts[name] = txi;
        material.SetTextures(name, nullptr, nullptr, nullptr);
    }

    // Lets a missing texture reach EXPECT_STREQ as a null string, which fails the comparison
    // instead of crashing the test.
    static const char* NameOf(const CVorTexture* texture) { return texture ? texture->GetName() : nullptr; }

    Zel::MessageBoxPresenter m_savedPresenter = nullptr;
};

TEST_F(MaterialTest, NullNamesGiveTheNullTextureAndReadNoTxi)
{
    Material material;
    // The word "NULL", an empty name and a null pointer all mean no texture; the four slots cover
    // the three spellings.
    material.SetTextures("NULL", "", nullptr, nullptr);
    for (int slot = Material::kBaseTexture; slot <= Material::kFourthTexture; ++slot)
        EXPECT_TRUE(CVorTexture::IsNullTexture(material.GetTexture(slot))) << slot;
    EXPECT_TRUE(TxiFiles::requests.empty());
    EXPECT_EQ(material.GetBaseTextureId(), 0u);
    EXPECT_EQ(material.BindBaseTexture(), 0u);
}

TEST_F(MaterialTest, BlendingKeywordsSetPassZeroAndItsState)
{
    struct Case {
        const char* txi;
        GLenum source, destination;
        bool depthWrites, alphaTest;
        float alphaReference;
    };
    // The keyword is matched in any case but its value is not: "BLENDING additive" works, while
    // "blending Additive" leaves the default source-alpha blend with depth writes on. The last row
    // shows that leading blanks, tabs and a carriage return do no harm.
    const Case cases[] = {
        {"blending additive\n", GL_SRC_ALPHA, GL_ONE, false, false, 0.0f},
        {"blending punchthrough", GL_ONE, GL_ZERO, true, true, 0.35f},
        {"BLENDING additive", GL_SRC_ALPHA, GL_ONE, false, false, 0.0f},
        {"blending Additive", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true, false, 0.0f},
        {"  \tblending\tpunchthrough\r\n", GL_ONE, GL_ZERO, true, true, 0.35f},
    };
    int index = 0;
    for (const Case& c : cases) {
        Material material;
        // A new name for each row, so that no row can meet text kept with an earlier row's
        // texture.
        SetWithTxi(material, ("mt_blend" + std::to_string(index++)).c_str(), c.txi);
        // Switched on beforehand, so the rows that expect it off show that ApplyPassState turned
        // it off.
        glEnable(GL_ALPHA_TEST);
        material.ApplyPassState(0);
        EXPECT_EQ(MaterialBlendFactor(material.GetSourceBlend(0)), c.source) << c.txi;
        EXPECT_EQ(MaterialBlendFactor(material.GetDestinationBlend(0)), c.destination) << c.txi;
        GLint source = 0;
        GLint destination = 0;
        OpenGLES::GLES2().GetIntegerv(GL_BLEND_SRC_RGB, &source);
        OpenGLES::GLES2().GetIntegerv(GL_BLEND_DST_RGB, &destination);
        EXPECT_EQ(static_cast<GLenum>(source), c.source) << c.txi;
        EXPECT_EQ(static_cast<GLenum>(destination), c.destination) << c.txi;
        GLboolean depthWrites = GL_FALSE;
        OpenGLES::GLES2().GetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthWrites == GL_TRUE, c.depthWrites) << c.txi;
        // OpenGL ES 2 has no alpha test to query, so this is read from the front end, while the
        // blend factors and depth mask above come from the driver.
        EXPECT_EQ(OpenGLES::GetStateFrontEnd().alphaTest, c.alphaTest) << c.txi;
        EXPECT_FLOAT_EQ(OpenGLES::GetStateFrontEnd().alphaReference, c.alphaReference) << c.txi;
    }
}

TEST_F(MaterialTest, TheEnvironmentMapWinsOverTheBumpyShinyOneAndQueuesTheBase)
{
    struct Case {
        const char* base;
        const char* txi;
        const char* environmentMap;
        bool baseQueued;
    };
    const Case cases[] = {
        {"mt_shinyenv", "bumpyshinytexture mt_shiny\nenvmaptexture mt_env", "mt_env", true},
        {"mt_shinyonly", "bumpyshinytexture mt_shiny", "mt_shiny", false},
    };
    for (const Case& c : cases) {
        // The base's data made beforehand (reading its TXI then), its
        // pending-load flag off.
        TxiFiles::texts[c.base] = c.txi;
        // This hold keeps the base texture alive on its own account, so the data pointer taken
        // from it stays good while the material sets its textures.
        SafePointer<CVorTexture> held;
        held.Set(CVorTexture::Acquire(c.base));
        CVorTextureBasic* base = held->Resolve()->GetData();
        // With the flag cleared here, finding it set afterwards can only be the work of
        // SetTextures. That happens in the row with an envmaptexture line, not in the one with
        // bumpyshinytexture alone.
        base->environmentMapped = false;

        Material material;
        SetWithTxi(material, c.base, c.txi);
        CVorTexture* environment = material.GetTexture(Material::kEnvironmentMap);
        EXPECT_STREQ(NameOf(environment), c.environmentMap) << c.base;
        EXPECT_TRUE(environment->IsEnvironmentMapped()) << c.base;
        EXPECT_EQ(base->environmentMapped, c.baseQueued) << c.base;

        // Clear empties the holder, so the raw pointer is taken first for the release that
        // follows.
        CVorTexture* reference = held.Get();
        held.Clear();
        CVorTexture::ReleaseIfUnused(reference);
    }
}

TEST_F(MaterialTest, AnUnusableBumpMapIsReportedOnceThenDropped)
{
    Material material;
    SetWithTxi(material, "mt_bumpbase", "bumpmaptexture mt_bumpy");
    CVorTexture* bump = material.GetTexture(Material::kBumpMap);
    ASSERT_STREQ(NameOf(bump), "mt_bumpy");
    CVorTextureBasic* data = bump->Resolve()->GetData();
    EXPECT_EQ(material.ValidateBumpMap(), 1) << "not read yet";
    EXPECT_TRUE(g_boxes.empty());

    // Marks the data as read but with kind 0, which ValidateBumpMap takes as unusable. Until
    // loaded is set it answers 1 and shows nothing, since the kind is not yet known.
    data->loaded = true;
    data->bumpMapKind = 0;
    EXPECT_EQ(material.ValidateBumpMap(), 0);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"Invalid Bumpmap!: Invalid bumpmap: mt_bumpy.tga"}));
    // The slot is emptied after the report, which is why the next call still answers 0 but adds no
    // second box.
    EXPECT_EQ(material.GetTexture(Material::kBumpMap), nullptr);
    EXPECT_EQ(material.ValidateBumpMap(), 0);
    EXPECT_EQ(g_boxes.size(), 1u);
}

TEST_F(MaterialTest, SettingKeywordsReadTheirValuesAndRefuseLongNames)
{
    Material material;
    // The refused bump map name does not stop the reading: the envmaptexture line after it still
    // takes effect.
    SetWithTxi(material, "mt_settings",
               "decal TRUE\nrenderbmlmtype FALSE\nwateralpha 0.25\n"
               "bumpmaptexture a_name_of_thirty_two_characters_\nenvmaptexture mt_envlast");
    EXPECT_TRUE(material.IsDecal());
    EXPECT_EQ(material.GetBumpMapLightmapType(), 0);
    EXPECT_FLOAT_EQ(material.GetWaterAlpha(), 0.25f);
    EXPECT_EQ(material.GetTexture(Material::kBumpMap), nullptr) << "a 32-character name is refused";
    EXPECT_STREQ(NameOf(material.GetTexture(Material::kEnvironmentMap)), "mt_envlast")
        << "the last line needs no line feed";

    struct Case {
        const char* line;
        bool decal;
        int lightmapType;
        float waterAlpha;
    };
    // The rows run in order on one material, so each expects what the earlier ones left. "decal
    // maybe" keeps true from the text above, "decal 0" clears it, and "renderbmlmtype true" turns
    // the 7 into 1. A value that is not a number, an unknown keyword and a missing value all leave
    // the water alpha at 0.25.
    const Case cases[] = {
        {"decal maybe", true, 0, 0.25f},  {"decal 0", false, 0, 0.25f},      {"renderbmlmtype 7", false, 7, 0.25f},
        {"renderbmlmtype true", false, 1, 0.25f}, {"wateralpha nan", false, 1, 0.25f}, {"wateralphas 3", false, 1, 0.25f},
        {"wateralpha", false, 1, 0.25f},
    };
    for (const Case& c : cases) {
        material.ParseTxiLine(c.line);
        EXPECT_EQ(material.IsDecal(), c.decal) << c.line;
        EXPECT_EQ(material.GetBumpMapLightmapType(), c.lightmapType) << c.line;
        EXPECT_FLOAT_EQ(material.GetWaterAlpha(), c.waterAlpha) << c.line;
    }
}

TEST_F(MaterialTest, TxiTextIsKeptWithTheTextureAndReadOnce)
{
    Material first;
    SetWithTxi(first, "mt_kept", "blending additive");
    // The first material is still alive and holds the texture, so the second gets its additive
    // blending from the text kept there, without another request.
    Material second;
    second.SetTextures("mt_kept", nullptr, nullptr, nullptr);
    EXPECT_EQ(TxiFiles::requests, (std::vector<std::string>{"mt_kept.txi"}));
    EXPECT_EQ(MaterialBlendFactor(second.GetDestinationBlend(0)), static_cast<GLenum>(GL_ONE));

    // No file: still marked read, so it is not asked for again.
    Material plain;
    plain.SetTextures("mt_nofile", nullptr, nullptr, nullptr);
    Material again;
    again.SetTextures("mt_nofile", nullptr, nullptr, nullptr);
    EXPECT_EQ(TxiFiles::requests.size(), 2u);
}

TEST_F(MaterialTest, PunchThroughNameFragmentsComeFromTheSettingsList)
{
    Material before;
    before.SetTextures("mt_fx_grate01", nullptr, nullptr, nullptr);
    EXPECT_EQ(before.GetSourceBlend(0), Material::kBlendSourceAlpha) << "none by default";

    // The list is split at commas and the blanks around each entry are dropped.
    SetPunchThroughNameFragments(" fx_grate ,leaf");
    EXPECT_EQ(GetPunchThroughNameFragments(), (std::vector<std::string>{"fx_grate", "leaf"}));
    Material material;
    // A fragment may sit anywhere in the name: "mt_fx_grate02" contains "fx_grate". There is no
    // TXI text for it, so the blending comes from the name alone.
    material.SetTextures("mt_fx_grate02", nullptr, nullptr, nullptr);
    EXPECT_EQ(material.GetSourceBlend(0), Material::kBlendOne);
    EXPECT_EQ(material.GetDestinationBlend(0), Material::kBlendZero);
}

TEST_F(MaterialTest, ReleasingLetsUnreferencedTexturesGo)
{
    Material material;
    material.SetTextures("mt_released", "mt_second", nullptr, nullptr);
    EXPECT_NE(FindTextureData("mt_released", nullptr, 0), nullptr);
    // Setting new names also lets go of the old ones, including the second texture, which is not
    // named this time.
    material.SetTextures("mt_other", nullptr, nullptr, nullptr);
    EXPECT_EQ(FindTextureData("mt_released", nullptr, 0), nullptr) << "the earlier base is let go";
    material.ReleaseTextures();
    // Released slots hold a null pointer, unlike slots set from an empty name, which hold the null
    // texture.
    for (int slot = 0; slot < Material::kTextureSlotCount; ++slot)
        EXPECT_EQ(material.GetTexture(slot), nullptr);
    EXPECT_EQ(FindTextureData("mt_other", nullptr, 0), nullptr);
    EXPECT_EQ(FindTextureData("mt_second", nullptr, 0), nullptr);
}


TEST_F(MaterialTest, APartGivesItsNodesTextureNames)
{
    MeshNode meshNode;
    meshNode.type = kNodeSkin;
    std::strcpy(meshNode.texture0, "mt_partbase");
    // Fills the whole field and leaves no terminator, so reading it as an ordinary string would
    // run on into whatever follows it in the node.
    std::memset(meshNode.texture1, 'x', sizeof meshNode.texture1);
    Part mesh(&meshNode);
    Material material;
    material.SetFromPart(&mesh);
    EXPECT_STREQ(NameOf(material.GetTexture(Material::kBaseTexture)), "mt_partbase");
    EXPECT_TRUE(CVorTexture::IsNullTexture(material.GetTexture(Material::kSecondTexture)))
        << "a name filling its field without an end is read to the field's end only, and refused";

    EmitterNode emitterNode;
    emitterNode.type = kNodeEmitter;
    std::strcpy(emitterNode.texture, "mt_spark");
    Part emitter(&emitterNode);
    material.SetFromPart(&emitter);
    EXPECT_STREQ(NameOf(material.GetTexture(Material::kBaseTexture)), "mt_spark");
    EXPECT_TRUE(CVorTexture::IsNullTexture(material.GetTexture(Material::kSecondTexture)));

    // A node of neither kind above: SetFromPart leaves the slots alone, so the emitter's texture
    // is still there.
    ModelNode plainNode;
    Part plain(&plainNode);
    material.SetFromPart(&plain);
    EXPECT_STREQ(NameOf(material.GetTexture(Material::kBaseTexture)), "mt_spark") << "other kinds change nothing";
}

} // namespace
