// The scene's passes over the frame's lists: the opaque room meshes by
// texture bucket, the grass, the shadow of the focus point's light, the
// emitters in drawing order and the lens flares of the rooms' lights.
#include <algorithm>
#include <cmath>
#include <functional>

#include "render/device/FrameStatistics.h"
#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/models/Model.h"
#include "render/scene/CVorObjectLightContainer.h"
#include "render/scene/Camera.h"
#include "render/scene/FrameLists.h"
#include "render/scene/GrassPatch.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/ShadowVolume.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"

namespace {

constexpr bool kGrassEnabled = true;
constexpr bool kEmittersEnabled = true;
constexpr bool kFlaresEnabled = true;
constexpr bool kSortByPriorityFlag = true;
constexpr float kGrassAlphaReference = 0.4f;
// The walk-mesh surface materials (0 to 31), each of which the grass table
// may name as bearing grass.
constexpr int kGrassTypes = 32;
// Emitters move on by at most this much in one frame.
constexpr float kMaxEmitterStep = 0.1f;

// Flares: a ray from the camera to each light tells whether it is hidden;
// the flare fades at this rate up to the cap, and is drawn on a plane this
// far ahead of the eye, each element a square scaled by kFlareQuadScale.
constexpr bool kFlareVisibilityRay = true;
constexpr bool kFlareRayFromCamera = true;
constexpr float kFlareFadeSpeed = 3.0f;
constexpr float kFlareIntensityCap = 0.5f;
constexpr float kFlareQuadScale = 0.1f;
constexpr float kFlarePlaneDistance = 2.0f;

// Shadows: a light casts them only when higher than this above the focus
// point; the darkened disc is at most this wide, made of this many rim
// points, and a light farther than the cap's radius caps the volume flat.
constexpr float kShadowLightMinHeight = 1.75f;
constexpr float kShadowDiscMaxRadius = 50.0f;
constexpr int kShadowDiscRimPoints = 10;
constexpr float kFlatCapLightRadius = 1000.0f;
constexpr float kCameraCapPush = 0.05f;
constexpr GLint kShadowVolumeStencilRef = 15;

// A NaN alpha counts as 0, since NaN differs from every value and would leave the sort without a
// consistent order.
float AlphaKey(const Gob* gob)
{
    const float alpha = gob->GetEffectiveAlpha();
    return std::isnan(alpha) ? 0.0f : alpha;
}

std::uint16_t ClassesOf(const Gob* gob)
{
    const Model* model = gob->GetModel();
    return model != nullptr ? model->classification : 0;
}

// The drawing order of the visible gobs, ascending (the list is drawn from
// its end).
bool DrawsBefore(const Gob* a, const Gob* b)
{
    // The least alpha goes to the front of the list and is thus drawn last: of two gobs at 1.0 and
    // 0.4, the one at 1.0 is drawn first and the other blends over it.
    const float alphaA = AlphaKey(a);
    const float alphaB = AlphaKey(b);
    if (alphaA != alphaB)
        return alphaA < alphaB;
    const std::uint16_t classesA = ClassesOf(a);
    const std::uint16_t classesB = ClassesOf(b);
    // Classes whose gobs come first when they have the bit (set) or when
    // they lack it (clear), in the order they are compared.
    struct ClassKey {
        std::uint16_t bit;
        bool firstWhenSet;
    };
    // This class outranks the priority flag, while those of kLaterKeys are asked only when the
    // flag ties too. Moving a key between the tables changes the drawing order.
    static constexpr ClassKey kFirstKeys[] = {{Model::kClassEmitterBounds, true}};
    static constexpr ClassKey kLaterKeys[] = {
        {Model::kClassCharacter, false}, {Model::kClassSecondGobList, true}, {Model::kClassFadeAlpha, true}};
    for (const ClassKey& key : kFirstKeys) {
        const bool setA = (classesA & key.bit) != 0;
        const bool setB = (classesB & key.bit) != 0;
        if (setA != setB)
            return setA == key.firstWhenSet;
    }
    if (kSortByPriorityFlag) {
        const bool priorityA = a->GetPriorityFlag() != 0;
        const bool priorityB = b->GetPriorityFlag() != 0;
        if (priorityA != priorityB)
            return priorityA;
    }
    for (const ClassKey& key : kLaterKeys) {
        const bool setA = (classesA & key.bit) != 0;
        const bool setB = (classesB & key.bit) != 0;
        if (setA != setB)
            return setA == key.firstWhenSet;
    }
    // Nearer gobs sort to the front, so among otherwise equal gobs the farther ones are drawn
    // first.
    const float distanceA = a->GetCameraDistance();
    const float distanceB = b->GetCameraDistance();
    if (distanceA != distanceB && !std::isnan(distanceA) && !std::isnan(distanceB))
        return distanceA < distanceB;
    return false;
}

// The clear value of the stencil, under which the shadow marks count.
GLint ShadowStencilBase(int stencilBits)
{
    return stencilBits > 0 ? 1 << (stencilBits - 1) : 1;
}

void SetArraysForShadows(bool on)
{
    for (const GLenum array : {GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY}) {
        // The colour array is switched off with the others but not switched back on here;
        // RenderShadows enables it itself, and only under a vision effect.
        if (on && array == GL_COLOR_ARRAY)
            continue;
        if (on)
            glEnableClientState(array);
        else
            glDisableClientState(array);
    }
}

// The light's direction in the camera's frame, or false when the camera
// cannot be had.
bool LightDirectionInCamera(const Camera& camera, const Vector& light, Vector& direction)
{
    const Vector offset = light - camera.GetPosition();
    const float length = std::sqrt(DotProduct(offset, offset));
    // Fails for a light practically at the eye, which has no direction to normalise. Written as a
    // negation so that a NaN length fails as well.
    if (!(length > kMinDirectionLength))
        return false;
    // The inverse camera orientation turns the world offset into the camera's axes, where forward
    // is -z.
    direction = RotateVector(camera.GetOrientation().Inverse(), offset) * (1.0f / length);
    return true;
}

// Draws a square of side 2k centred on (x, y) in the plane the current model-view matrix sets up,
// so RenderFlares has to place that plane first. The matrix is pushed and popped to keep one
// element's offset out of the next.
void DrawFlareElement(CVorTexture* texture, float x, float y, float k, const Vector& colour)
{
    if (texture != nullptr)
        texture->Bind();
    glPushMatrix();
    glTranslatef(x, y, 0.0f);
    glColor4f(std::clamp(colour.x, 0.0f, 1.0f), std::clamp(colour.y, 0.0f, 1.0f), std::clamp(colour.z, 0.0f, 1.0f),
              1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-k, -k, 0.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(k, -k, 0.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(k, k, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(-k, k, 0.0f);
    glEnd();
    glPopMatrix();
}

} // namespace

void SortGobsForDrawing(std::vector<Gob*>& gobs)
{
    // Stable, so gobs that tie on every key keep the order they came in and do not swap places
    // from frame to frame.
    std::stable_sort(gobs.begin(), gobs.end(), DrawsBefore);
}

void SortEmittersForDrawing(std::vector<PartEmitter*>& emitters, const Vector& eye)
{
    // Each emitter's keys, computed once: a gob's emitters share their
    // gob's distance and address and so stay together in part order.
    struct Keyed {
        PartEmitter* emitter;
        bool lastMode;
        float distance;
        const void* group;
        std::int32_t partOrder;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(emitters.size());
    for (PartEmitter* emitter : emitters) {
        const Gob* gob = emitter->GetGob();
        Vector position;
        // A gob's emitters are measured from the gob, not from themselves; otherwise two of them
        // at different spots could be separated by another gob's emitter.
        if (gob != nullptr) {
            position = gob->GetPosition();
        } else {
            Quaternion orientation;
            emitter->GetWorldTransform(position, orientation);
        }
        const float distance = Distance(position, eye);
        keyed.push_back({emitter, emitter->GetRenderMode() == 2, std::isnan(distance) ? 0.0f : distance,
                         gob != nullptr ? static_cast<const void*>(gob) : emitter,
                         emitter->GetNode() != nullptr ? emitter->GetNode()->number : 0});
    }
    // Emitters of render mode 2 go last whatever their distance. Within each half the farthest
    // come first: distances 5, 20 and 12 are drawn as 20, 12, 5.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.lastMode != b.lastMode)
            return b.lastMode;
        if (a.distance != b.distance)
            return a.distance > b.distance;
        // Two gobs at equal distance are told apart by address. The library's greater gives
        // unrelated pointers a total order, which the plain operator does not promise.
        if (a.group != b.group)
            return std::greater<const void*>()(a.group, b.group);
        return a.partOrder < b.partOrder;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        emitters[i] = keyed[i].emitter;
}

void Scene::RenderTextureBuckets()
{
    const auto drawPart = [](PartTriMesh* part) {
        part->SetMaterialConstants();
        part->Render(0);
    };
    const auto applyMaterial = [](PartTriMesh* part) {
        if (part->material != nullptr) {
            part->material->BindBaseTexture();
            part->material->ApplyPassState(0);
        }
    };
    for (PartTriMesh* part : FrameBackgroundMeshes()) {
        applyMaterial(part);
        drawPart(part);
    }

    // The static textures' order first, so that room textures bind in the
    // order they were loaded; then the buckets of other textures, then the
    // meshes without a texture name, then those past the bucket table.
    FrameTextureBuckets& buckets = GetFrameTextureBuckets();
    // Kept between calls to spare an allocation each frame, so every mark set during a call has to
    // be cleared before it ends, or that bucket would be skipped in the next frame.
    static std::vector<std::uint8_t> drawn(FrameTextureBuckets::kBucketCount, 0);
    const auto drawBucket = [&](std::uint32_t name) {
        const std::vector<PartTriMesh*>& parts = buckets.GetBucket(name);
        if (parts.empty() || drawn[name] != 0)
            return;
        drawn[name] = 1;
        // One binding serves the whole bucket, taken from its first part; the constants that
        // differ by part are set in drawPart.
        applyMaterial(parts.front());
        for (std::size_t i = 0; i < parts.size(); ++i)
            drawPart(parts[i]);
    };
    for (std::uint32_t name : GetStaticTextureNames()) {
        // Name 0 stands for meshes without a texture name and waits for its own turn below; names
        // past the table have no bucket and would index beyond the marks.
        if (name >= 1 && name < FrameTextureBuckets::kBucketCount)
            drawBucket(name);
    }
    // Buckets already drawn in the static order are passed over by their mark, so a texture on
    // both lists is drawn once.
    for (std::uint32_t name : buckets.GetTouchedBuckets()) {
        if (name != 0)
            drawBucket(name);
    }
    drawBucket(0);
    // Only touched buckets are reset, not the whole table. This relies on every bucket that was
    // given parts being on the touched list.
    for (std::uint32_t name : buckets.GetTouchedBuckets())
        drawn[name] = 0;
    // Spilled meshes share no bucket, so each applies its own material.
    for (PartTriMesh* part : buckets.GetSpill()) {
        applyMaterial(part);
        drawPart(part);
    }
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void Scene::RenderGrass()
{
    if (!kGrassEnabled || GLRender::GetRenderOptions().grass == 0)
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Culling is off so that blades are seen from both sides; it comes back on at the end along
    // with the alpha reference of 0. Blending stays enabled.
    glDisable(GL_CULL_FACE);
    if (GLRender::HasMultitexture())
        GLRender::SelectTextureUnit(0);
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    glAlphaFunc(GL_GREATER, kGrassAlphaReference);
    const Camera* camera = CurrentRenderCamera();
    const Vector eye = camera != nullptr ? camera->GetPosition() : m_focusPosition;
    // The type is the outer loop, so all cells finish one grass type before the next begins, and
    // types the table does not name cost no walk over the cells.
    for (int type = 0; type < kGrassTypes; ++type) {
        if (!GLRender::IsGrassAreaType(type))
            continue;
        for (GrassPatch* cell : FrameGrassCells())
            cell->Draw(type, eye, GetWindField());
    }
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_CULL_FACE);
}

void Scene::RenderEmitters()
{
    glClearStencil(0);
    // A clear obeys the stencil mask, so the mask is opened first or some bits would survive. The
    // clear comes before the early return and thus happens even with emitters switched off.
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
    if (!kEmittersEnabled)
        return;
    std::vector<PartEmitter*>& emitters = FrameEmitters();
    const Camera* camera = CurrentRenderCamera();
    SortEmittersForDrawing(emitters, camera != nullptr ? camera->GetPosition() : m_focusPosition);
    GLRender::GetFrameStatistics().drawnEmitters = static_cast<std::int32_t>(emitters.size());
    // After a stall of 0.5 seconds the emitters advance by 0.1 only, instead of releasing half a
    // second of particles at once.
    const float step = std::min(GetFrameTimeStep(), kMaxEmitterStep);
    BeginEmitterPass();
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        PartEmitter* emitter = emitters[i];
        const Gob* gob = emitter->GetGob();
        // While motion is off, an emitter moves on only if its owner gob is shown; one without a
        // gob stands still. Both are still rendered.
        if (IsMotionEnabled() != 0 || (gob != nullptr && gob->IsShown() != 0))
            emitter->Update(step);
        // An update may change the list being walked. The emitter is rendered only if it still
        // sits at its index, so a removed one is not touched again.
        if (i < emitters.size() && emitters[i] == emitter)
            emitter->Render();
    }
    EndEmitterPass();
}

void Scene::RenderShadows(bool clearStencil, bool shadows)
{
    // Without stencil bits there is nowhere to mark shadows, and the return comes before any state
    // is changed.
    const std::int32_t stencilBits = GLRender::GetStencilBits();
    if (stencilBits <= 0)
        return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    if (clearStencil)
        glClear(GL_STENCIL_BUFFER_BIT);

    ObjectLightSet& focusLights = GetFocusGob().GetLights().GetLightSet();
    PartLight* light = focusLights.shadowLight;
    // The height is measured from the focus point: a light at z 3.0 over a focus at 1.0 stands 2.0
    // above it and casts, while one exactly 1.75 above does not.
    if (shadows && light != nullptr && light->worldPosition.z - m_focusPosition.z > kShadowLightMinHeight) {
        glStencilMask(0xFF);
        // The volumes may touch neither depth nor colour, only the stencil; their faces would
        // otherwise show in the picture and hide what is drawn later.
        glDepthMask(GL_FALSE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, kShadowVolumeStencilRef, kShadowVolumeStencilRef);
        SetArraysForShadows(false);
        RenderLightShadowVolumes(light);
        SetArraysForShadows(true);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The disc tests the marks but must not alter them.
        glStencilMask(0);
        DarkenShadowArea(light, stencilBits, focusLights.shadowFade);
        glStencilMask(0xFF);
    }

    // The shared state is put back on every path past the stencil check, whether or not a shadow
    // was drawn, because the passes that follow expect it.
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    if (GetVisionEffect() != nullptr)
        glEnableClientState(GL_COLOR_ARRAY);
    glDepthMask(GL_TRUE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_LIGHTING);
    glDisable(GL_STENCIL_TEST);
}

void Scene::DrawShadowVolume(Gob* gob, PartLight* light)
{
    const float reach = light->shadowRadius > 0.0f ? light->shadowRadius : light->radius;
    Vector from = light->worldPosition;
    from.z += light->verticalDisplacement;
    ShadowCapPlane cap{{0.0f, 0.0f, -1.0f}, -0.1f};
    const Camera* camera = CurrentRenderCamera();
    // The comparison is with the light's own radius, not its distance. Up to 1000 the volume is
    // capped by the camera's plane 0, its offset moved by 0.05; a larger light, or a missing
    // camera, keeps the horizontal cap above.
    if (light->radius <= kFlatCapLightRadius && camera != nullptr) {
        const CameraPlane& nearPlane = camera->GetPlane(0);
        cap = {nearPlane.normal, nearPlane.offset + kCameraCapPush};
    }
    ExtrudeShadowVolume(gob, gob->GetRootPart(), from, reach, cap);
}

void Scene::DarkenShadowArea(PartLight* light, int stencilBits, float strength)
{
    const float reach = light->shadowRadius > 0.0f ? light->shadowRadius : light->radius;
    if (reach == 0.0f || !std::isfinite(reach))
        return;
    Vector centre = m_focusPosition;
    float radius = kShadowDiscMaxRadius;
    // A short reach darkens just the circle where the light's sphere cuts the focus point's
    // height: reach 10 at height 6 gives sqrt(100 - 36) = 8. A light higher than its reach gives
    // 0, not the root of a negative number. A longer reach uses the full disc around the focus
    // point.
    if (reach <= kShadowDiscMaxRadius) {
        const float height = light->worldPosition.z - m_focusPosition.z;
        centre = {light->worldPosition.x, light->worldPosition.y, m_focusPosition.z};
        radius = std::sqrt(std::max(0.0f, reach * reach - height * height));
    }
    // Full strength darkens by about half, cut down to a whole step of 255: 0.5 * 255 = 127.5
    // becomes 127, or about 0.498.
    const float alpha = std::trunc(std::clamp(strength, 0.0f, 1.0f) * 0.5f * 255.0f) / 255.0f;

    glStencilFunc(GL_LEQUAL, ShadowStencilBase(stencilBits), 0xFFFFFFFFu);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // The disc is flat at one height while the ground may rise above it, so a depth test would cut
    // holes in the darkening.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3f(centre.x, centre.y, centre.z);
    for (int i = 0; i < kShadowDiscRimPoints; ++i) {
        // Ten points 40 degrees apart run from 0 to 360, the last falling on the first to close
        // the nine-sided fan. The step and kShadowDiscRimPoints have to change together.
        const float angle = static_cast<float>(i) * 40.0f * kDegreesToRadians;
        glVertex3f(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z);
    }
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

void Scene::RenderFlares()
{
    const Camera* camera = CurrentRenderCamera();
    const LightList& flares = m_lightManager->GetFlareLights();
    if (!kFlaresEnabled || camera == nullptr || flares.empty())
        return;
    const Vector eye = camera->GetPosition();
    const float fade = kFlareFadeSpeed * GetFrameTimeStep();

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Flares add their colour to the picture, so black adds nothing and a fading flare needs no
    // alpha.
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_TEXTURE_2D);
    if (m_fogEnabled != 0)
        glDisable(GL_FOG);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -kFlarePlaneDistance);

    for (std::size_t i = 0; i < flares.size(); ++i) {
        PartLight* light = flares[i];
        const LightNode* node = light->GetLightNode();
        // Rejects a zero, negative or NaN radius, which also keeps the division for nearness below
        // defined.
        if (node == nullptr || !(node->flareRadius > 0.0f))
            continue;
        const float d = Distance(eye, light->worldPosition);
        if (!(d <= node->flareRadius))
            continue;
        if (kFlareVisibilityRay) {
            SceneHitTest hitTest(0, SceneHitTest::kDefaultSurfaceMask);
            hitTest.skipInsideStart = 1;
            const Vector& from = kFlareRayFromCamera ? eye : light->worldPosition;
            const Vector& to = kFlareRayFromCamera ? light->worldPosition : eye;
            const bool hidden =
                IntersectSegment(nullptr, &hitTest, from.x, from.y, from.z, to.x, to.y, to.z) != SceneHitTest::kNoHit;
            if (hidden) {
                // The intensity lives on the light between frames, so a flare fades out instead of
                // vanishing when its light is covered. It is still drawn until it reaches 0.
                light->flareIntensity = std::max(light->flareIntensity - fade, 0.0f);
                if (light->flareIntensity <= 0.0f)
                    continue;
            } else {
                // At 30 frames a second the step is 3 * 1/30 = 0.1, so a flare takes five frames
                // to climb from 0 to the cap of 0.5.
                light->flareIntensity = std::min(light->flareIntensity + fade, kFlareIntensityCap);
            }
        }
        Vector direction;
        if (!LightDirectionInCamera(*camera, light->worldPosition, direction))
            continue;
        const float forward = -direction.z;
        // A light beside or behind the eye would project to infinity or mirrored onto the plane.
        if (!(forward > 0.0f))
            continue;
        // Stretches the direction until it meets the flare plane. For (0.6, 0, -0.8), forward is
        // 0.8 and toPlane 2.5, so px is 1.5 and the dimming factor m is 0.64.
        const float toPlane = kFlarePlaneDistance / forward;
        const float px = direction.x * toPlane;
        const float py = direction.y * toPlane;
        const float m = forward * forward;
        // Falls from 1 at the light to 0 at the flare radius, so a flare does not pop in at the
        // edge: radius 20 at distance 5 gives 0.75. It scales both brightness and size.
        const float nearness = (node->flareRadius - d) / node->flareRadius;
        // The shortest of the three arrays sets the count, so 5 sizes, 4 positions and 3 colour
        // shifts draw 3 elements. Textures are checked apart, by index.
        const std::uint32_t elements =
            std::min({node->flareSizes.count, node->flarePositions.count, node->flareColorShifts.count});
        for (std::uint32_t j = 0; j < elements; ++j) {
            CVorTexture* texture = j < node->flareTextures.count ? node->flareTextures.slots[j].Get() : nullptr;
            const Vector colour =
                (light->color + node->flareColorShifts.data[j]) * (m * light->flareIntensity * nearness);
            const float k = kFlareQuadScale * nearness * node->flareSizes.data[j];
            const float place = node->flarePositions.data[j];
            // Elements lie on the line from the view's centre through the light: place 1 is on the
            // light, 0 at the centre, and a negative value on the opposite side.
            DrawFlareElement(texture, place * px, place * py, k, colour);
        }
    }

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    if (m_fogEnabled != 0)
        glEnable(GL_FOG);
    glPopMatrix();
    glPopMatrix();
}
