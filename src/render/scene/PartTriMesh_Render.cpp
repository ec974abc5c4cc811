// How a mesh part draws: the path its material, node and gob choose, the
// light-material registers sent before the draw (only when they change),
// the index lists drawn, and the gob's overlay shell drawn over it.
#include <cmath>
#include <cstring>

#include "exobase/Matrix44.h"
#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/device/ShaderStages.h"
#include "render/device/VertexProgram.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/gles1/StateFrontEnd.h"
#include "render/models/Model.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/VertexPrimitive.h"
#include "render/textures/Texture.h"

namespace {

RenderStatistics g_statistics;
// It starts dirty and with negative colours, so the first comparison cannot match and the
// registers get sent.
LightMaterialCache g_lightMaterial;

// The program texts. The state front-end reads only the register blocks;
// the texts say what its shader set computes for each object.
constexpr const char* kStandardProgramText =
    "!!ARBvp1.0\n"
    "PARAM mvp[4] = { state.matrix.mvp };\n"
    "PARAM sel = program.env[15];\n"
    "TEMP eye;\n"
    "DP4 result.position.x, mvp[0], vertex.position;\n"
    "DP4 result.position.y, mvp[1], vertex.position;\n"
    "DP4 result.position.z, mvp[2], vertex.position;\n"
    "DP4 result.position.w, mvp[3], vertex.position;\n"
    "DP4 eye.x, state.matrix.modelview.row[0], vertex.position;\n"
    "DP4 eye.y, state.matrix.modelview.row[1], vertex.position;\n"
    "DP4 eye.z, state.matrix.modelview.row[2], vertex.position;\n"
    "DP3 eye.w, eye, eye;\n"
    "RSQ eye.w, eye.w;\n"
    "RCP result.fogcoord.x, eye.w;\n"
    "MOV result.texcoord[0], vertex.texcoord[0];\n"
    "MOV result.texcoord[1], vertex.texcoord[1];\n"
    "MOV result.texcoord[2], vertex.texcoord[2];\n"
    "MOV result.texcoord[3], vertex.texcoord[3];\n"
    "MOV result.color, sel.wwwz;\n";

// The reflection of the eye-space view vector about the eye-space normal,
// turned into world space by the camera rows 92, 91 and 90.
constexpr const char* kReflectionText =
    "PARAM refl = program.env[16];\n"
    "TEMP view, normal, r;\n"
    "DP4 view.x, state.matrix.modelview.row[0], vertex.position;\n"
    "DP4 view.y, state.matrix.modelview.row[1], vertex.position;\n"
    "DP4 view.z, state.matrix.modelview.row[2], vertex.position;\n"
    "DP3 view.w, view, view;\n"
    "RSQ view.w, view.w;\n"
    "MUL view.xyz, view, view.w;\n"
    "DP3 normal.x, state.matrix.modelview.invtrans.row[0], vertex.normal;\n"
    "DP3 normal.y, state.matrix.modelview.invtrans.row[1], vertex.normal;\n"
    "DP3 normal.z, state.matrix.modelview.invtrans.row[2], vertex.normal;\n"
    "DP3 r.w, normal, -view;\n"
    "MUL r.w, r.w, refl.y;\n"
    "MAD r.xyz, normal, r.w, view;\n"
    "DP3 r.w, r, r;\n"
    "RSQ r.w, r.w;\n"
    "MUL r.xyz, r, r.w;\n"
    "DP3 %s.x, program.env[92], r;\n"
    "DP3 %s.y, program.env[91], r;\n"
    "DP3 %s.z, program.env[90], r;\n"
    "MOV %s.w, refl.w;\n";

// The one target name fills all four slots of the format, its x, y, z and w. The reflection text
// follows the standard text, so its writes replace the plain texture coordinate that the standard
// part moved into the same set.
std::string ReflectionProgramText(const char* target)
{
    char text[2048];
    std::snprintf(text, sizeof text, kReflectionText, target, target, target, target);
    return std::string(kStandardProgramText) + text;
}

// The text counts only while the slot is empty; later calls return the stored object whatever text
// they pass.
VertexProgram* MakeOnce(VertexProgram*& slot, const std::string& text)
{
    if (slot == nullptr)
        slot = new VertexProgram(text);
    return slot;
}

void SendRegister(int index, float x, float y, float z, float w)
{
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(index), x, y, z, w);
}

// Without multitexture there is only one unit, so the selection is skipped and what follows acts
// on that unit.
void SelectClientUnit(int unit)
{
    if (GLRender::HasMultitexture())
        glClientActiveTextureARB(GL_TEXTURE0 + unit);
}

void SelectUnit(int unit)
{
    if (GLRender::HasMultitexture())
        glActiveTexture(GL_TEXTURE0 + unit);
}

// Texture-coordinate array on client unit 1, for the lightmap coordinates.
void SetSecondCoordinates(bool on)
{
    // The client unit goes back to 0 at the end, because DrawMeshPrimitive switches the coordinate
    // array of whichever unit is active.
    SelectClientUnit(1);
    if (on)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    SelectClientUnit(0);
}

void StageSetup(int kind, CVorTexture* t0 = nullptr, CVorTexture* t1 = nullptr, CVorTexture* t2 = nullptr)
{
    GLRender::ShadingStageCallback(kind, t0, t1, t2, nullptr);
}

bool IsCube(const CVorTexture* texture)
{
    return texture != nullptr && texture->IsCubeMap();
}

// For a cube map (with cube-map multitexture): pushes the camera's rotation
// on the unit's texture matrix; the caller pops it.
void SetEnvMapTextureMatrix(const CVorTexture* texture, int unit)
{
    // PopEnvMapTextureMatrix makes the same test. Both must keep the same condition and be given
    // the same texture and unit, or the texture matrix stack goes out of balance.
    if (!GLRender::HasCubeMapMultitexture() || !IsCube(texture))
        return;
    Quaternion orientation;
    if (Camera* camera = CurrentRenderCamera())
        orientation = camera->GetOrientation();
    // The position is zero, so the matrix turns the lookup direction without shifting it.
    const Matrix44 rotation = Matrix44::FromPositionRotation(Vector{}, orientation);
    SelectUnit(unit);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMultMatrixf(rotation.m.data());
    // Other code here pushes and multiplies without naming a matrix mode, so modelview has to be
    // current again on leaving.
    glMatrixMode(GL_MODELVIEW);
    SelectUnit(0);
}

void PopEnvMapTextureMatrix(const CVorTexture* texture, int unit)
{
    if (!GLRender::HasCubeMapMultitexture() || !IsCube(texture))
        return;
    SelectUnit(unit);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    SelectUnit(0);
}

// The comparison is exact, with no tolerance: the smallest change counts as a new colour, and a
// NaN equals nothing, which leads to a resend.
bool SameColour(const Vector& a, const Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The fog colour whose unfogged parts stay unfogged on every screen.
bool IsHarbourFogColour(const Vector& colour)
{
    // Comparing bit patterns accepts just this one colour and nothing close to it. The memcpy
    // reads the float's bits without breaking the aliasing rules.
    const auto bits = [](float value) {
        std::uint32_t word;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    return bits(colour.x) == 0x3EE0E0E1u && bits(colour.y) == 0x3F0F8F90u && bits(colour.z) == 0x3F0E8E8Fu;
}

// The first index of a group within its request, from its byte offset
// there; 0 for a mesh whose groups each have a request of their own.
std::int32_t FirstIndexAt(const ModelList<std::uint32_t>& offsets, std::uint32_t group)
{
    // Indices are 16 bits wide, so a byte offset of 600 is index 300.
    return group < offsets.count ? static_cast<std::int32_t>(offsets.data[group] / sizeof(std::uint16_t)) : 0;
}

// Draws every index list of the node with its primitive kind, then a strip
// mesh's leftover faces as triangles. Lists are cut to whole triangles for
// the mesh itself; the shell pass draws them as they stand.
void DrawIndexLists(const MeshNode& node, bool wholeTriangles)
{
    const bool lists = node.primitiveKind == MeshNode::kTriangleLists;
    for (std::uint32_t i = 0; i < node.indexCounts.count; ++i) {
        std::int32_t count = node.indexCounts.data[i];
        if (count <= 0)
            continue;
        // A list of 100 indices is drawn as 99. Strips keep their full count, since each index
        // after the second adds a triangle.
        if (lists && wholeTriangles)
            count -= count % 3;
        // A group without an entry in indexBuffers passes -1 as its request.
        const std::int32_t request = i < node.indexBuffers.count ? node.indexBuffers.data[i] : -1;
        GLRender::DrawIndexed(static_cast<int>(node.primitiveKind), count, FirstIndexAt(node.indexOffsets, i),
                              request);
        g_statistics.triangles += static_cast<std::uint32_t>(count / 3);
    }
    // The leftover faces are separate triangles, so they go out as a list although the mesh itself
    // is made of strips.
    if (node.primitiveKind == MeshNode::kStrips && node.leftoverFaces.count != 0 && node.extraIndexCount > 0)
        GLRender::DrawIndexed(static_cast<int>(MeshNode::kTriangleLists), node.extraIndexCount,
                              static_cast<std::int32_t>(node.extraIndexOffset / sizeof(std::uint16_t)),
                              node.extraIndexBuffer);
}

} // namespace

RenderStatistics& GetRenderStatistics()
{
    return g_statistics;
}

void ResetRenderStatistics()
{
    g_statistics = RenderStatistics{};
}

LightMaterialCache& GetLightMaterialCache()
{
    return g_lightMaterial;
}

// Makes the comparison in SetMaterialConstants fail, so unchanged colours are sent again. The
// shortcut there for parts that need no colours comes earlier and does not look at this flag.
void MarkLightMaterialDirty()
{
    g_lightMaterial.dirty = 1;
}

VertexProgram* GetStandardProgram()
{
    static VertexProgram* program = nullptr;
    return MakeOnce(program, kStandardProgramText);
}

// The text equals the standard program's, but the separate static slot makes it an object of its
// own.
VertexProgram* GetStandardLightmapProgram()
{
    static VertexProgram* program = nullptr;
    return MakeOnce(program, kStandardProgramText);
}

VertexProgram* GetEnvMapProgram()
{
    static VertexProgram* program = nullptr;
    // Set 1 belongs to the unit whose texture matrix DrawEnvMapped prepares for its single-pass
    // draw.
    return MakeOnce(program, ReflectionProgramText("result.texcoord[1]"));
}

VertexProgram* GetEnvLightmapProgram()
{
    static VertexProgram* program = nullptr;
    // The reflection goes to set 2 here because set 1 carries the lightmap coordinates.
    return MakeOnce(program, ReflectionProgramText("result.texcoord[2]"));
}

// The comparison is strict: with radius 5 a point 6.9 away is in range and one exactly 7 away is
// not.
bool PartTriMesh::IsWithinRange(const Vector& point, float radius) const
{
    const float dx = position.x - point.x;
    const float dy = position.y - point.y;
    const float dz = position.z - point.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < radius + 2.0f;
}

// The tests run from the strongest claim to the weakest: water, then lightmap with environment,
// environment alone, lightmap alone, and last the bump map. Render calls this once and stores the
// answer, so it reflects the material and gob as they were at the first draw.
MeshDrawPath PartTriMesh::SelectDrawPath()
{
    const MeshNode* node = GetMeshNode();
    const bool bump = material != nullptr && material->ValidateBumpMap() != 0;
    bool lightmapped = node != nullptr && node->lightMapped != 0;
    bool environment = false;
    float waterAlpha = 1.0f;
    if (material != nullptr) {
        const CVorTexture* lightmap = material->GetTexture(Material::kSecondTexture);
        // A lightmap that names a texture without a GL name draws as none;
        // the shared null texture stands for no lightmap named at all.
        if (lightmap != nullptr && !CVorTexture::IsNullTexture(lightmap) && CVorTexture::GetGLTextureId(lightmap) == 0)
            lightmapped = false;
        environment = material->HasUsableEnvMap() != 0;
        waterAlpha = material->GetWaterAlpha();
    }
    // An override texture on the gob counts as an environment even if the material has none;
    // EnvironmentOf gives it the same precedence when drawing.
    if (gob != nullptr && gob->GetOverrideTexture() != nullptr)
        environment = true;
    // Water below full alpha has to blend with what lies behind it, so it takes the plain blended
    // path before a lightmap, environment or bump map can choose another.
    if (waterAlpha < 1.0f)
        return kDrawPathStandard;
    if (lightmapped && environment)
        return kDrawPathEnvLightmap;
    if (environment)
        return kDrawPathEnvMap;
    if (lightmapped)
        return kDrawPathLightmap;
    // Component 7 must be present as well as a usable bump map; with only one of the two the mesh
    // stays on the blended path.
    const bool tangents = node != nullptr && node->componentOffsets[7] != -1;
    return bump && tangents ? kDrawPathStandardOpaque : kDrawPathStandard;
}

void PartTriMesh::DrawMeshPrimitive()
{
    const MeshNode* node = GetMeshNode();
    if (node == nullptr)
        return;
    // Counted per call, so the two-pass environment draw adds two.
    ++g_statistics.meshDraws;
    // A mesh without coordinates supplies no array to read, so the array is off during its draw.
    // It is switched on again afterwards because the next mesh expects to find it enabled.
    const bool noCoordinates = node->componentOffsets[3] < 0;
    if (noCoordinates)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    DrawIndexLists(*node, true);
    if (noCoordinates)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Sets fog first, then works out the colours, and returns early if the registers already hold
// them. Fog and the base texture are therefore handled even when no register is sent.
void PartTriMesh::SetMaterialConstants()
{
    const MeshNode* node = GetMeshNode();
    Scene* scene = CurrentScene();
    // With the scene's fog off, GL_FOG is not touched here.
    if (scene != nullptr && scene->GetFogEnabled() != 0) {
        // A part with its fog off disables GL_FOG only on the tablet screen or under the one
        // special fog colour. Elsewhere the state stays as the previous draw left it.
        if (fogEnabled != 0)
            glEnable(GL_FOG);
        else if (GLRender::IsRetinaTabletScreen() || IsHarbourFogColour(scene->GetFogColor()))
            glDisable(GL_FOG);
    }

    const Vector white{1.0f, 1.0f, 1.0f};
    const bool decal = material != nullptr && material->IsDecal();
    bool needsColours = true;
    if (gob != nullptr) {
        // A gob part keeps needsColours true, since the gob's shift, fade and illumination can
        // change its colours. The base texture is bound here unless the gob reports one material
        // for all its parts.
        if (gob->HasOneMaterial() == 0 && material != nullptr) {
            material->BindBaseTexture();
            material->ApplyPassBlend(0);
        }
    } else {
        const Vector nodeDiffuse = node != nullptr ? node->diffuse : white;
        // Outside a gob, a mesh with white diffuse, alpha 1, no self-illumination and no decal
        // needs no colours and can take the shortcut below. The node's ambient is not part of this
        // test.
        needsColours = !SameColour(nodeDiffuse, white) || alpha != 1.0f || !SameColour(selfIllumColor, Vector{}) ||
                       decal;
    }

    Vector diffuse = white;
    Vector ambient = white;
    Vector emissive;
    float sentAlpha = alpha;
    if (needsColours) {
        if (node != nullptr) {
            diffuse = node->diffuse;
            ambient = node->ambient;
        }
        // A decal's white replaces its self-illumination instead of adding to it.
        emissive = decal ? white : selfIllumColor;
        if (gob != nullptr) {
            if (gob->HasColorShift()) {
                const float* shift = gob->GetColorShift();
                // A diffuse of 0.8 under a shift of 0.5 becomes 0.4. The shift's fourth value
                // scales alpha, and the fade may scale it again: 1.0 * 0.5 * 0.5 leaves 0.25.
                diffuse = {diffuse.x * shift[0], diffuse.y * shift[1], diffuse.z * shift[2]};
                sentAlpha *= shift[3];
            }
            const Model* model = gob->GetModel();
            // The gob's fade reaches only models whose classification has this bit; others keep
            // their alpha while the gob fades.
            if (model != nullptr && (model->classification & Model::kClassFadeAlpha) != 0)
                sentAlpha *= gob->GetFadeAlpha();
            if (gob->HasIllumination())
                emissive = emissive + gob->GetIllumination();
        }
    } else if (g_lightMaterial.neededColours == 0) {
        // The last send also came from a part that needed no colours, so the registers already
        // hold the white diffuse and ambient, plain emissive and alpha 1 that this part would
        // send.
        return;
    }

    // The emissive sent carries the scene's ambient for a gob's mesh: the
    // cache compares what is sent, so that a mesh of the same colours drawn
    // without it (or under another ambient) does not leave its register.
    Vector sentEmissive = emissive;
    if (scene != nullptr && gob != nullptr) {
        const Vector& sceneAmbient = scene->GetAmbientColor();
        // A mesh ambient of 0.5 under a scene ambient of 0.2 adds 0.1 to the emissive. The sum is
        // not clamped here.
        sentEmissive = {emissive.x + sceneAmbient.x * ambient.x, emissive.y + sceneAmbient.y * ambient.y,
                        emissive.z + sceneAmbient.z * ambient.z};
    }
    LightMaterialCache& cache = g_lightMaterial;
    // Returning here leaves neededColours alone, because it describes the last send and not the
    // last part looked at.
    if (SameColour(diffuse, cache.diffuse) && SameColour(ambient, cache.ambient) &&
        SameColour(sentEmissive, cache.emissive) && sentAlpha == cache.alpha && cache.dirty == 0)
        return;
    // The cache is left unchanged too, so it does not claim values that were not sent.
    if (!GLRender::HasVertexPrograms())
        return;
    SendRegister(MeshRegisters::kEmissive, sentEmissive.x, sentEmissive.y, sentEmissive.z, 1.0f);
    // Alpha travels as the fourth value of the diffuse register; the other two registers carry a
    // constant 1 there.
    SendRegister(MeshRegisters::kDiffuse, diffuse.x, diffuse.y, diffuse.z, sentAlpha);
    SendRegister(MeshRegisters::kAmbient, ambient.x, ambient.y, ambient.z, 1.0f);
    // The cache mirrors registers 93 to 95. Code that writes them by another route must mark it
    // dirty, or an equal-looking mesh will skip its send.
    cache.neededColours = needsColours ? 1 : 0;
    cache.diffuse = diffuse;
    cache.ambient = ambient;
    cache.emissive = sentEmissive;
    cache.alpha = sentAlpha;
    cache.dirty = 0;
    ++cache.sends;
}

void PartTriMesh::BeginTextureRotation()
{
    // Zero degrees pushes no matrix. EndTextureRotation tests the same field, so the angle must
    // not change between the two calls.
    if (textureRotation == 0.0f)
        return;
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // The identity replaces what was on the texture matrix, so the rotation, in degrees about z,
    // does not add to an earlier one.
    glLoadIdentity();
    glRotatef(textureRotation, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
}

void PartTriMesh::EndTextureRotation()
{
    if (textureRotation == 0.0f)
        return;
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void PartTriMesh::BeginLocalTransform()
{
    // A part in a gob gets no matrix here, so its placement has to be on the modelview matrix
    // before Render is called. EndLocalTransform repeats the test to keep push and pop paired.
    if (gob != nullptr)
        return;
    glPushMatrix();
    ApplyPartTransform(position, orientation, 0);
}

void PartTriMesh::EndLocalTransform()
{
    if (gob == nullptr)
        glPopMatrix();
}

// Unlike the lightmap and environment paths, this one leaves GL_VERTEX_PROGRAM_ARB as it finds it.
void PartTriMesh::DrawPathStandard()
{
    GetStandardProgram()->Bind(this, 1);
    StageSetup(38, material != nullptr ? material->GetTexture(Material::kBaseTexture) : nullptr);
    DrawMeshPrimitive();
}

void PartTriMesh::DrawPathLightmap()
{
    glEnable(GL_VERTEX_PROGRAM_ARB);
    GetStandardLightmapProgram()->Bind(this, 1);
    // The second coordinate array is on just for this draw; left enabled, it would have later
    // meshes without lightmap coordinates read this mesh's array.
    SetSecondCoordinates(true);
    StageSetup(26, material->GetTexture(Material::kBaseTexture), material->GetTexture(Material::kSecondTexture));
    DrawMeshPrimitive();
    StageSetup(32);
    SetSecondCoordinates(false);
    glDisable(GL_VERTEX_PROGRAM_ARB);
}

void PartTriMesh::DrawPathEnvMap()
{
    DrawEnvironmentPath(false);
}

void PartTriMesh::DrawPathEnvLightmap()
{
    DrawEnvironmentPath(true);
}

void PartTriMesh::DrawEnvironmentPath(bool lightmapped)
{
    glEnable(GL_VERTEX_PROGRAM_ARB);
    (lightmapped ? GetEnvLightmapProgram() : GetEnvMapProgram())->Bind(this, 1);
    // The standard text writes sel.wwwz as the colour, so these values give black with alpha 1.
    SendRegister(MeshRegisters::kColourSelector, 0.0f, 0.0f, 1.0f, 0.0f);
    // In the reflection text y is the 2 of r = 2(n . -v)n + v, and w becomes the fourth component
    // of the generated coordinate.
    SendRegister(MeshRegisters::kReflection, 0.0f, 2.0f, 3.0f, 1.0f);
    if (lightmapped)
        DrawEnvLightmapped();
    else
        DrawEnvMapped(false);
    glDisable(GL_VERTEX_PROGRAM_ARB);
}

namespace {

// The environment texture and its strength for a mesh part.
CVorTexture* EnvironmentOf(Material* material, Gob* gob, float alpha, float& strength)
{
    // Strength starts as the part's alpha and is scaled by the gob's shift: 0.8 with a shift alpha
    // of 0.5 gives 0.4. The returned texture is null if neither the gob nor the material supplies
    // one.
    strength = alpha;
    CVorTexture* environment = nullptr;
    if (gob != nullptr && gob->GetOverrideTexture() != nullptr)
        environment = gob->GetOverrideTexture();
    else if (material != nullptr)
        environment = material->GetTexture(Material::kEnvironmentMap);
    if (gob != nullptr && gob->HasColorShift())
        strength *= gob->GetColorShift()[3];
    return environment;
}

} // namespace

// Where the shadow texture path exists, base and environment are combined in one draw; otherwise
// the mesh is drawn twice with blending. Both ways end with alpha testing on and unit 0 selected,
// whatever the state was on entry.
void PartTriMesh::DrawEnvMapped(bool fragmentPrograms)
{
    float strength = 1.0f;
    CVorTexture* environment = EnvironmentOf(material.get(), gob, alpha, strength);
    CVorTexture* base = material != nullptr ? material->GetTexture(Material::kBaseTexture) : nullptr;
    const bool cubeUnits = GLRender::HasCubeMapMultitexture();
    if (GLRender::HasShadowTexturePath()) {
        glDisable(GL_ALPHA_TEST);
        // Stage 20 needs both the caller's request and fragment program support.
        // DrawEnvironmentPath passes false and so gets stage 19.
        StageSetup(fragmentPrograms && GLRender::HasFragmentPrograms() ? 20 : 19, base, environment);
        SetEnvMapTextureMatrix(environment, 1);
        GLRender::SetCombinerConstantFP1(Vector{1.0f, 1.0f, 1.0f}, strength);
        DrawMeshPrimitive();
        StageSetup(32);
        PopEnvMapTextureMatrix(environment, 1);
        SelectUnit(1);
        // An enabled cube map target takes precedence over the 2D one on a unit, so it must be off
        // before the unit serves an ordinary texture.
        if (cubeUnits)
            glDisable(GL_TEXTURE_CUBE_MAP);
        SelectUnit(0);
        glEnable(GL_ALPHA_TEST);
        return;
    }
    // Two passes: the environment with generated coordinates, then the base.
    glDisable(GL_ALPHA_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SetEnvMapTextureMatrix(environment, 0);
    if (environment != nullptr)
        environment->Bind();
    // The environment goes down first. The base drawn over it blends by its own alpha, so the
    // reflection shows where that alpha is low.
    DrawMeshPrimitive();
    // Both passes use unit 0, so the camera rotation has to come off before the base pass or it
    // would turn the base texture's coordinates.
    PopEnvMapTextureMatrix(environment, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (material != nullptr)
        material->BindBaseTexture();
    DrawMeshPrimitive();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    SelectUnit(1);
    if (cubeUnits)
        glDisable(GL_TEXTURE_CUBE_MAP);
    SelectUnit(0);
}

void PartTriMesh::DrawEnvLightmapped()
{
    // Without the advanced shader path no geometry is drawn, and DrawEnvironmentPath just switches
    // the vertex program off again.
    if (!GLRender::HasAdvancedShaderPath())
        return;
    float strength = 1.0f;
    CVorTexture* environment = EnvironmentOf(material.get(), gob, alpha, strength);
    CVorTexture* base = material != nullptr ? material->GetTexture(Material::kBaseTexture) : nullptr;
    constexpr int kUnlitEnvironmentFormat = 56531;
    // An environment texture of this format drops out together with the lightmap: the mesh is
    // drawn with its base texture alone, before any state below is changed.
    if (environment != nullptr && environment->GetFormat() == kUnlitEnvironmentFormat) {
        StageSetup(38, base);
        DrawMeshPrimitive();
        return;
    }
    glDisable(GL_ALPHA_TEST);
    SetSecondCoordinates(true);
    StageSetup(22, base, environment, material != nullptr ? material->GetTexture(Material::kSecondTexture) : nullptr);
    // The matrix goes on unit 2 to match the coordinate set that the environment lightmap program
    // writes.
    SetEnvMapTextureMatrix(environment, 2);
    GLRender::SetCombinerConstantFP1(Vector{1.0f, 1.0f, 1.0f}, strength);
    DrawMeshPrimitive();
    PopEnvMapTextureMatrix(environment, 2);
    StageSetup(37);
    // Undoes the call made before the draw, so that the lightmap coordinates do not stay enabled
    // for the next mesh.
    SetSecondCoordinates(false);
    glEnable(GL_ALPHA_TEST);
    SelectUnit(1);
    if (GLRender::HasCubeMapMultitexture())
        glDisable(GL_TEXTURE_CUBE_MAP);
    SelectUnit(0);
}

void PartTriMesh::DrawOverlayShell()
{
    const MeshNode* node = GetMeshNode();
    VertexProgram* shell = GetRendererVertexProgram(3);
    if (node == nullptr || shell == nullptr)
        return;
    // The gob is used without a test: Render calls this only for a part with a gob whose overlay
    // value is not zero.
    const float overlay = gob->GetOverlayValue();
    // Counted by hand because the shell calls DrawIndexLists directly and bypasses
    // DrawMeshPrimitive.
    ++g_statistics.meshDraws;
    glEnable(GL_VERTEX_PROGRAM_ARB);
    SendRegister(MeshRegisters::kShell, overlay, 0.0f, 0.0f, 1.0f);
    // The overlay goes to the state front-end as well as to register 12. The front-end value is
    // set back to 0 after the draw so that it does not carry over to later meshes.
    OpenGLES::SetVertexShaderParam(overlay);
    shell->Bind(this, 0);
    if (material != nullptr) {
        if (CVorTexture* third = material->GetTexture(Material::kFourthTexture))
            third->Bind();
        // The second pass's blend exists only for a material with more than one pass; otherwise
        // the blend left by the main draw stays in force.
        if (material->GetPassCount() > 1)
            material->ApplyPassBlend(1);
    }
    DrawIndexLists(*node, false);
    OpenGLES::SetVertexShaderParam(0.0f);
    glDisable(GL_VERTEX_PROGRAM_ARB);
}

// Transform, texture rotation and arrays are set up first, then the chosen path draws, then the
// shell, and the matrices come off in reverse order. The early returns stand before the first
// push, so they have nothing to undo.
void PartTriMesh::Render(int /*pass*/)
{
    // An almost invisible part costs no state changes: alpha 0.001 is skipped, 0.002 is drawn.
    if (alpha <= 0.001f)
        return;
    const MeshNode* node = GetMeshNode();
    if (node == nullptr || node->render == 0 || node->vertexCount == 0)
        return;
    if (material != nullptr) {
        // The results are not used here. These checks run at every draw, whereas SelectDrawPath
        // runs only while no path is stored.
        material->ValidateBumpMap();
        material->IsEnvMapCube();
    }
    BeginLocalTransform();
    BeginTextureRotation();
    if (vertexPrimitive != nullptr)
        vertexPrimitive->BindArrays();
    // A later change of material, lightmap or override texture does not move the part to another
    // path unless drawPath is set back to -1.
    if (drawPath == -1)
        drawPath = SelectDrawPath();
    switch (drawPath) {
    case kDrawPathStandardOpaque:
        // One and zero overwrite the target, so the base texture's alpha does not make the mesh
        // see-through. The usual blend is restored right after, as the draws that follow rely on
        // it.
        glBlendFunc(GL_ONE, GL_ZERO);
        DrawPathStandard();
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case kDrawPathEnvLightmap:
        DrawPathEnvLightmap();
        break;
    case kDrawPathEnvMap:
        DrawPathEnvMap();
        break;
    case kDrawPathLightmap:
        DrawPathLightmap();
        break;
    // Takes kDrawPathStandard and any value without a case of its own.
    default:
        DrawPathStandard();
        break;
    }
    // The shell is drawn before the matrices are popped because it reuses the mesh's transform,
    // texture rotation and bound arrays.
    if (GLRender::HasAdvancedShading() && gob != nullptr && gob->GetOverlayValue() != 0.0f && CurrentScene() != nullptr)
        DrawOverlayShell();
    EndTextureRotation();
    EndLocalTransform();
}
