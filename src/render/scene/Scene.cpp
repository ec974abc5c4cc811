/*
 * Runs a scene's life: it names and registers itself, keeps the gobs, cameras, emitters and lights
 * that enter it, and updates and draws them. DrawFrame readies the frame's lists and base GL
 * state, then hands over to Render when there are rooms, or to a plain loop over the gobs when
 * there are none. Render is a fixed series of timed passes in which later ones build on the
 * stencil, depth and light state left by earlier ones. AddGob and RemoveGob keep the light
 * manager, emitter list and camera list in step with the gob list. View distance, frame step,
 * scene mode and vision effect are file-wide, so scenes share them.
 */
#include "render/scene/Scene.h"
#include "render/scene/PartTrigger.h"
#include "render/scene/PartTriMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "exobase/CExoClock.h"
#include "platform/EntryState.h"
#include "render/device/FrameStatistics.h"
#include "render/device/RenderTargets.h"
#include "render/device/GLRender.h"
#include "render/device/VertexProgram.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/models/Model.h"
#include "render/scene/CVorObjectLightContainer.h"
#include "render/scene/Camera.h"
#include "render/scene/FrameLists.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/PartEmitter.h"
#include "render/scene/SceneHitTest.h"
#include "render/scene/SceneTreeNode.h"
#include "render/scene/WindField.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"

namespace {

// Holds every living scene in order of creation without owning any: the constructor appends and
// the destructor erases. Being a function-local static, the list is built on first use, whichever
// file asks first.
std::vector<Scene*>& Registry()
{
    static std::vector<Scene*> scenes;
    return scenes;
}

Scene* g_currentScene = nullptr;
int g_dummyModelCounter = 0;
int g_sceneMode = 1;
// Starts at 2 so that the first frame drawn steps it to 0; from there it runs 0, 1, 2, 0. All
// scenes advance the same counter.
int g_framePhase = 2;
bool g_gobUpdateWhileDrawingArea = false;
// ApplyFog writes this anew on each Render, so a distance set from outside lasts until the next
// frame drawn with rooms.
float g_viewDistance = 10000.0f;
// Shared by all scenes and not owned. In this file's drawing it matters just whether it is null:
// when it is set, fog turns black.
Gob* g_visionEffect = nullptr;

// The step used by work done while drawing: the wind, gob updates inside the draw and the trigger
// pulse. Scene::Update works from its own argument instead.
float g_frameTimeStep = 0.1f;
float g_lastFrameSeconds = 0.1f;
bool g_triggerVolumeDisplay = false;
bool g_debugCirclesOfAllGobs = false;

// Tuning values of the frame.
// Gobs are lit by at most three model lights.
constexpr std::int32_t kGobLights = 3;
// Gobs farther than this from the focus point cast no shadow volume.
constexpr bool kShadowDistanceLimitOn = true;
// The limit itself still counts as near: a gob at exactly 35 from the focus point may cast, one at
// 35.1 may not.
constexpr float kShadowDistanceLimit = 35.0f;
constexpr bool kRenderEnabled = true;
constexpr bool kOpaquePassEnabled = true;
constexpr bool kGobPassEnabled = true;
constexpr bool kUpdateGobsWhileDrawing = true;
// The first frame runs each emitter this many steps ahead, so that it
// shows its particles already in flight.
constexpr int kPrewarmSteps = 100;
// With 100 steps of 0.1 each emitter is advanced by 10 seconds before the first frame.
constexpr float kPrewarmStep = 0.1f;

// The far distance without fog, and with the fog colour that keeps fog on
// every device.
constexpr float kFarWithoutFog = 9500.0f;
// Used whenever the fog colour matches kOpenFogColour, even if fog is switched off.
constexpr float kFarWithOpenFog = 20000.0f;

// The fog colours (as bytes) that phones and small tablets draw without
// fog, or with a longer fog, and the one that keeps fog on every device.
struct FogColourRule {
    // A row with fogOff set clears the scene's fog switch; a row without it leaves fog on and
    // lifts a short fog end to kRaisedFogEnd.
    unsigned char red, green, blue;
    bool fogOff;
};
constexpr FogColourRule kFogColourRules[] = {
    {9, 26, 30, true},     {26, 22, 17, true},    {29, 50, 75, false},   {31, 26, 5, true},
    {73, 52, 58, true},    {140, 147, 143, true}, {150, 160, 190, true}, {177, 146, 103, true},
    {191, 197, 180, true}, {214, 171, 169, true},
};
constexpr unsigned char kOpenFogColour[3] = {112, 143, 142};
// The fog end the (29, 50, 75) row raises a shorter one to.
constexpr float kRaisedFogEnd = 60.0f;

bool FogColourIs(const Vector& colour, unsigned char red, unsigned char green, unsigned char blue)
{
    // Compared as whole bytes: the colour times 255, rounded, so that a
    // byte colour divided by 255 finds its row whatever the float error.
    const auto byte = [](float channel) { return std::isfinite(channel) ? std::lround(channel * 255.0f) : -1L; };
    // A channel that is infinite or not a number becomes -1, which equals no unsigned char, so it
    // matches no row. An ordinary channel of 0.1137 gives 28.99, which rounds to 29.
    return byte(colour.x) == red && byte(colour.y) == green && byte(colour.z) == blue;
}

// One clock serves all timing here, so that two readings can be subtracted from each other.
const CExoClockInternal& SceneClock()
{
    static const CExoClockInternal clock(GetPlatformTimeSource());
    return clock;
}

float MillisecondsSince(std::uint64_t startMicroseconds)
{
    // The subtraction is done on the 64-bit counts before the change to float: a float keeps about
    // seven digits, and a large absolute count would lose its microseconds. A difference of 2500
    // gives 2.5 ms.
    return static_cast<float>(SceneClock().GetMicroseconds() - startMicroseconds) / 1000.0f;
}

// To clear the stencil: to 2^(n-1) - 1 with n stencil bits, every bit
// written.
void ClearStencil()
{
    // With 8 stencil bits the clear value is (1 << 7) - 1 = 127, the middle of the range. With no
    // stencil bits the shift would be by -1, so the clear value is left alone.
    const std::int32_t bits = GLRender::GetStencilBits();
    if (bits > 0)
        glClearStencil((1 << (bits - 1)) - 1);
    // glClear obeys the stencil write mask, so the mask has to be opened before the clear or bits
    // masked off earlier would survive it.
    glStencilMask(0xFF);
    glClear(GL_STENCIL_BUFFER_BIT);
}

void SetAmbient(float red, float green, float blue)
{
    // This is the light model's global ambient, added to whatever the single lights give. Render
    // holds it at black for the opaque pass and sets the scene's colour after it.
    const GLfloat ambient[4] = {red, green, blue, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

// Front and back material: ambient and diffuse white, no emission.
void SetWhiteMaterial()
{
    // White ambient and diffuse let the light colours through unchanged, since GL multiplies the
    // two.
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
}

// Times one step of the render into the frame statistics.
class StepTimer {
public:
    // The time covers the life of the object, so it must be a named local at the top of its block.
    // The slot is overwritten on the way out, not added to, and must outlive the timer.
    explicit StepTimer(float& slot) : m_slot(slot), m_start(SceneClock().GetMicroseconds()) {}
    ~StepTimer() { m_slot = MillisecondsSince(m_start); }
    StepTimer(const StepTimer&) = delete;
    StepTimer& operator=(const StepTimer&) = delete;

private:
    float& m_slot;
    std::uint64_t m_start;
};

bool UpdatingGobsWhileDrawing()
{
    return kUpdateGobsWhileDrawing && g_gobUpdateWhileDrawingArea;
}

// Sets the current scene for one entry point and puts back the one before
// on the way out (none, unless Render runs inside DrawFrame).
class CurrentSceneScope {
public:
    // The member initialiser saves the old scene before the body replaces it. Scopes therefore
    // nest: when Render runs inside DrawFrame, its scope puts back DrawFrame's scene, and
    // DrawFrame's scope puts back what stood before.
    explicit CurrentSceneScope(Scene* scene) : m_previous(g_currentScene) { g_currentScene = scene; }
    ~CurrentSceneScope() { g_currentScene = m_previous; }
    CurrentSceneScope(const CurrentSceneScope&) = delete;
    CurrentSceneScope& operator=(const CurrentSceneScope&) = delete;

private:
    Scene* m_previous;
};

bool NameTaken(const char* name)
{
    // Scenes and gobs share one set of names. FindScene ignores case, so "Main" is taken once a
    // scene is called "main".
    return FindScene(name) != nullptr || FindGobByName(name) != nullptr;
}

// Takes out one entry, the one nearest the end, and keeps the order of the others: removing A from
// {A, B, A} leaves {A, B}. A gob that is not listed changes nothing.
void EraseLast(std::vector<Gob*>& gobs, Gob* gob)
{
    for (auto it = gobs.rbegin(); it != gobs.rend(); ++it) {
        if (*it == gob) {
            // The base of a reverse iterator points one past its element, so the iterator is
            // stepped once more to make the base name the element itself.
            gobs.erase(std::next(it).base());
            return;
        }
    }
}

void SetBaseDrawState()
{
    // Less-or-equal lets geometry drawn a second time at the same depth pass the test, which the
    // later passes over the same gobs depend on.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_ALPHA_TEST);
    // Fragments with zero alpha are dropped here, before they can write depth or stencil.
    glAlphaFunc(GL_GREATER, 0.0f);
}

} // namespace

Scene* Scene::New(const char* name)
{
    // The registry does not own the scene, so it lives until somebody deletes the returned
    // pointer.
    return new Scene(name);
}

Scene::Scene(const char* name)
{
    // The name is chosen before the scene joins the registry, so the search for a free name cannot
    // meet the scene itself.
    ChooseName(name);

    // The counter gives each scene's focus gob a model name of its own, ending in 0, 1, 2 and so
    // on.
    char modelName[64];
    std::snprintf(modelName, sizeof modelName, "c_FocusGobDummyModel%d", g_dummyModelCounter++);
    m_focusGob.SetModel(new Model(modelName));

    // The light manager must exist before a gob enters the scene, because AddGob hands it the
    // lights among the gob's parts.
    m_lightManager = std::make_unique<LightManager>();
    m_windField = std::make_unique<WindField>();
    m_normCubeMap.Set(GetNormalisationCubeMap());
    Registry().push_back(this);
    m_focusGob.SetScene(this);
    m_filmNoiseTexture.Set(CVorTexture::Acquire("filmnoisetex"));
    m_distortionTexture.Set(CVorTexture::Acquire("distortiontex"));
    if (GLRender::HasVertexPrograms())
        ResetVertexPrograms();
}

Scene::~Scene()
{
    // The loop ends because each turn shortens the list: SetScene(nullptr) is relied on to take
    // the gob out, while an entry whose gob names another scene is popped directly, leaving that
    // gob where it is. Reading the back afresh each turn copes with a gob whose leaving takes
    // others along.
    while (!m_gobs.empty()) {
        Gob* gob = m_gobs.back();
        if (gob->GetScene() == this)
            gob->SetScene(nullptr);
        else
            m_gobs.pop_back();
    }
    // The focus gob is a member, not a heap object, so it is detached by itself here, while the
    // light manager and the emitter list are still there for its parts.
    m_focusGob.SetScene(nullptr);
    // The rooms' lights leave the light manager before the rooms delete
    // them, the last room first.
    for (RoomNode* room : m_rooms)
        if (room->contents != nullptr)
            for (PartLight* light : room->contents->lights)
                m_lightManager->RemoveLight(light);
    while (!m_rooms.empty()) {
        delete m_rooms.back();
        m_rooms.pop_back();
    }
    // The room it pointed to has just been deleted.
    m_currentRoom = nullptr;

    auto& registry = Registry();
    const auto found = std::find(registry.rbegin(), registry.rend(), this);
    if (found != registry.rend())
        registry.erase(std::next(found).base());
    // A scene destroyed while it is current must not stay behind as the answer of CurrentScene.
    if (g_currentScene == this)
        g_currentScene = nullptr;

    // This comes after the gobs and the room lights have gone, since taking them out goes through
    // the light manager.
    m_lightManager.reset();
    // The frame's lists may still name this scene's gobs and parts, and the
    // near grass lists its rooms' cells.
    ResetFrameLists();
    ClearGrassLists();
    m_windField.reset();

    // The raw pointer is read first because Clear nulls the word. The scene's own reference must
    // be gone before ReleaseIfUnused, or it would still count as a use of the texture.
    CVorTexture* normCubeMap = m_normCubeMap.Get();
    m_normCubeMap.Clear();
    CVorTexture::ReleaseIfUnused(normCubeMap);
    for (SafePointer<CVorTexture>* slot : {&m_filmNoiseTexture, &m_distortionTexture}) {
        CVorTexture* texture = slot->Get();
        slot->Clear();
        // The post chain must not keep drawing with a texture that may go now.
        if (texture != nullptr && GLRender::GetPostTexture() == texture)
            GLRender::SetPostTexture(nullptr);
        CVorTexture::ReleaseIfUnused(texture);
    }
    m_focusGob.SetModel(nullptr);
}

void Scene::ChooseName(const char* name)
{
    if (name == nullptr)
        return;
    // A long name is cut so that it and any number after it fit the field.
    char buffer[kNameSize];
    // Tries the name as given, then with 1, 2 and so on behind it: "area", "area1", "area2". Each
    // try starts again from the original name, so numbers do not pile up. A null name leaves the
    // name field as it was.
    std::snprintf(buffer, sizeof buffer, "%s", name);
    for (int n = 1; NameTaken(buffer); ++n) {
        char suffix[16];
        const int suffixLength = std::snprintf(suffix, sizeof suffix, "%d", n);
        // Shortens the text so that number and terminator still fit. In a field of 16, for
        // example, a name of 20 letters with the number 12 keeps 16 - 1 - 2 = 13 letters.
        const int keep = std::min<int>(static_cast<int>(std::strlen(name)), kNameSize - 1 - suffixLength);
        std::snprintf(buffer, sizeof buffer, "%.*s%s", keep, name, suffix);
    }
    std::memcpy(m_name, buffer, sizeof m_name);
}

Gob* Scene::FindGob(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The first match in list order wins, ignoring case, so among gobs of equal name the MoveGob
    // methods can change which one is found.
    for (Gob* gob : m_gobs)
        if (strcasecmp(gob->GetName(), name) == 0)
            return gob;
    return nullptr;
}

void Scene::DrawFrame()
{
    CurrentSceneScope current(this);
    const std::uint64_t frameStart = SceneClock().GetMicroseconds();
    GLRender::FrameStatistics& statistics = GLRender::GetFrameStatistics();

    // Must come before the frame count moves, because a count of zero is what marks the first
    // frame.
    if (m_frameCount == 0)
        PrewarmEmitters();
    // The count moves once per frame in either mode. When gobs are updated while drawing, it waits
    // until the end of the frame, so those updates still see the old number.
    if (!UpdatingGobsWhileDrawing())
        ++m_frameCount;
    g_framePhase = (g_framePhase + 1) % 3;

    if (kRenderEnabled) {
        statistics.ResetDrawCounters();
        // Brings the focus gob to the focus point before the frame is prepared, so both agree for
        // the whole frame.
        m_focusGob.SetPosition(m_focusPosition.x, m_focusPosition.y, m_focusPosition.z);
        ServiceTextureCache();
        AnimateBoundTextures();
        // The passes below read the frame's gob and trigger lists, so the preparation has to be
        // finished before Render starts.
        PrepareFrame(*this);
        SetBaseDrawState();
    }
    if (!m_rooms.empty()) {
        // The wind moves on before the passes, so what they ask of it belongs to this frame.
        m_windField->Advance(g_frameTimeStep);
        Render();
        statistics.KeepPeaks();
        statistics.sceneMs = MillisecondsSince(frameStart);
    } else {
        RenderWithoutRooms();
    }

    if (UpdatingGobsWhileDrawing())
        ++m_frameCount;
}

void Scene::PrewarmEmitters()
{
    // An update may not add or remove emitters, but the list is read by
    // index all the same.
    for (std::size_t i = 0; i < m_emitters.size(); ++i) {
        for (int step = 0; step < kPrewarmSteps && i < m_emitters.size(); ++step)
            m_emitters[i]->Update(kPrewarmStep);
    }
}

void Scene::Render()
{
    CurrentSceneScope current(this);
    float* const stepMs = GLRender::GetFrameStatistics().renderStepMs;
    // Read once, so that beginning the offscreen scene and composing it at the end follow the same
    // answer.
    const bool hasRoom = m_currentRoom != nullptr;

    {
        StepTimer timer(stepMs[0]);
        GLRender::BeginOffscreenScene(hasRoom);
    }
    {
        StepTimer timer(stepMs[1]);
        if (GLRender::HasVertexPrograms())
            LoadCameraProgramRegisters();
    }
    {
        StepTimer timer(stepMs[2]);
        ApplyFog();
    }
    {
        StepTimer timer(stepMs[3]);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_STENCIL_TEST);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisable(GL_COLOR_MATERIAL);
        // The opaque pass runs without global ambient light; the scene's own ambient colour comes
        // in after it, for the gobs.
        SetAmbient(0.0f, 0.0f, 0.0f);
        glDepthMask(GL_TRUE);
    }
    {
        StepTimer timer(stepMs[4]);
        if (kOpaquePassEnabled) {
            RenderOpaque();
            GLRender::ResetTextureStages();
        }
    }
    {
        StepTimer timer(stepMs[5]);
        SetAmbient(m_ambientColor.x, m_ambientColor.y, m_ambientColor.z);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisable(GL_COLOR_MATERIAL);
    }
    {
        StepTimer timer(stepMs[6]);
        if (g_triggerVolumeDisplay) {
            // The trigger volumes need a stencil at its base value. The same holds for the shadow
            // step and the second volume pass, so each of them clears again and does not build on
            // the marks of the step before.
            ClearStencil();
            RenderTriggers();
            RenderTriggerVolumes(0);
            GLRender::ResetTextureStages();
        }
    }
    {
        StepTimer timer(stepMs[7]);
        // The clear happens even when no shadows are drawn, because the gob pass that follows may
        // also write to the stencil.
        ClearStencil();
        if (hasRoom && GLRender::GetRenderOptions().shadows != 0 && GLRender::AreShadowsSupported()) {
            RenderShadows(false, true);
            GLRender::ResetTextureStages();
        }
    }
    {
        StepTimer timer(stepMs[8]);
        if (kGobPassEnabled) {
            RenderGobPass();
            GLRender::ResetTextureStages();
        }
    }
    {
        StepTimer timer(stepMs[9]);
        RenderDebugCircles();
    }
    {
        StepTimer timer(stepMs[10]);
        if (g_triggerVolumeDisplay) {
            ClearStencil();
            RenderTriggerVolumes(1);
            GLRender::ResetTextureStages();
        }
    }
    {
        StepTimer timer(stepMs[11]);
        RenderEmitters();
        GLRender::ResetTextureStages();
        RenderGobsWithLights();
        GLRender::ResetTextureStages();
        GLRender::DrawDebugLines();
    }
    {
        StepTimer timer(stepMs[12]);
        RenderBlended();
        GLRender::ResetTextureStages();
        // Comes after the blended pass, so the marks go on top of the finished gobs and depth.
        MarkGobStencil();
    }
    {
        StepTimer timer(stepMs[13]);
        // The post chain reads the film noise; the distortion texture is
        // kept by the scene for the effects that use it.
        GLRender::SetPostTexture(m_filmNoiseTexture.Get());
        if (hasRoom)
            GLRender::ApplyScreenEffects();
    }
    {
        StepTimer timer(stepMs[14]);
        RenderFlares();
        GLRender::ResetTextureStages();
    }
    {
        StepTimer timer(stepMs[15]);
        if (hasRoom) {
            // The late effects and the composition are not part of the 3D scene: depth testing
            // could reject them and lighting would tint them.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_LIGHTING);
            GLRender::ApplyLateScreenEffects();
            GLRender::ComposeOffscreenScene(true);
        }
    }
    // This timer has no block of its own; it runs to the end of the method and so covers the state
    // reset below.
    StepTimer timer(stepMs[16]);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_FOG);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_COLOR_MATERIAL);
}

void Scene::ApplyFog()
{
    // The open-fog colour is tested first and skips the table, so none of the device rules can
    // touch it.
    const bool openFog = FogColourIs(m_fogColor, kOpenFogColour[0], kOpenFogColour[1], kOpenFogColour[2]);
    if (!openFog && !GLRender::IsRetinaTabletScreen()) {
        for (const FogColourRule& rule : kFogColourRules) {
            if (!FogColourIs(m_fogColor, rule.red, rule.green, rule.blue))
                continue;
            // Both outcomes change the scene's own fog fields, so they outlast this frame. For
            // example, colour (29, 50, 75) with a fog end of 40 gets an end of 60 and then a view
            // distance of 60; an end of 80 stays 80.
            if (rule.fogOff)
                m_fogEnabled = 0;
            else if (m_fogEnd < kRaisedFogEnd)
                m_fogEnd = kRaisedFogEnd;
            break;
        }
    }
    if (openFog)
        g_viewDistance = kFarWithOpenFog;
    else
        g_viewDistance = m_fogEnabled != 0 ? m_fogEnd : kFarWithoutFog;

    if (m_fogEnabled == 0) {
        glDisable(GL_FOG);
        return;
    }
    // The emulation's fog takes a new range as it is switched on: fog goes
    // off and on again after the range, so that this frame draws with it.
    glFogi(GL_FOG_MODE, m_fogMode == 0 ? GL_LINEAR : m_fogMode == 1 ? GL_EXP : GL_EXP2);
    const GLfloat colour[4] = {m_fogColor.x, m_fogColor.y, m_fogColor.z, 1.0f};
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Fog goes black under a vision effect, while the scene's colour stays stored and returns when
    // the effect is cleared.
    glFogfv(GL_FOG_COLOR, g_visionEffect != nullptr ? black : colour);
    glFogf(GL_FOG_START, m_fogStart);
    glFogf(GL_FOG_END, m_fogEnd);
    glFogf(GL_FOG_DENSITY, m_fogDensity);
    glDisable(GL_FOG);
    glEnable(GL_FOG);
}

void Scene::RenderOpaque()
{
    GLRender::FrameStatistics& statistics = GLRender::GetFrameStatistics();
    {
        // Lights and material are set up first because the buckets and the grass are both drawn
        // with them.
        StepTimer timer(statistics.opaqueLightsMs);
        m_lightManager->ApplyFadedDynamicLights();
        SetWhiteMaterial();
    }
    {
        StepTimer timer(statistics.opaqueBucketsMs);
        RenderTextureBuckets();
    }
    StepTimer timer(statistics.opaqueGrassMs);
    RenderGrass();
}

void Scene::RenderFadingBuckets()
{
    m_lightManager->ApplyFadedDynamicLights();
    glEnable(GL_BLEND);
    glEnable(GL_COLOR_MATERIAL);
    if (g_visionEffect != nullptr)
        glEnableClientState(GL_COLOR_ARRAY);
    SetWhiteMaterial();
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
}

void Scene::RenderGobPass()
{
    if (GLRender::GetRenderOptions().shadows != 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, GLRender::GetShadowStencilRef(), 0xFFFFFFFFu);
        // Replaces the stencil value just where a gob's fragment passes the depth test, so pixels
        // of hidden gob parts keep what the shadow step left.
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    InvalidateVertexProgramBinding();
    // The gobs that ask for a second draw queue up into the frame's lit-gob
    // list, which the blended pass draws.
    RenderSortedGobs();
}

Vector Scene::GetGobLightPoint(Gob* gob) const
{
    // A gob playing a cutscene is lit where its cutscene dummy stands.
    if (gob->IsAnchoredOnDummy() && gob->FindPart("cutscenedummy") != nullptr)
        return gob->GetCutsceneDummyPosition();
    return gob->GetPosition();
}

// Gathers the lights around the point, picks among them and sends at most three to GL. The manager
// is shared by all gobs, so the gob must be drawn before this runs for the next one. A given set
// carries the gob's own light state; without one the choice is applied directly.
void Scene::ChooseGobLights(Gob* gob, const Vector& point, ObjectLightSet* set)
{
    m_lightManager->GatherObjectLights(point, gob->GetBoundsRadius());
    m_lightManager->ChooseLights(point, 0);
    if (set != nullptr)
        m_lightManager->ApplyObjectLights(kGobLights, *set);
    else
        m_lightManager->ApplyLights(kGobLights);
}

void Scene::LightAndDrawGob(Gob* gob)
{
    ChooseGobLights(gob, GetGobLightPoint(gob), &gob->GetLights().GetLightSet());
    // Set for each gob and not once per pass, so blend state changed by one gob's drawing does not
    // reach the next.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gob->Render(0);
}

void Scene::WalkSortedGobs(bool callIdleHook, const std::function<void(Gob*)>& visit)
{
    std::vector<Gob*>& gobs = FrameVisibleGobs();
    const bool updating = UpdatingGobsWhileDrawing();
    // Drawn from the end; an update may take gobs out of the list (a
    // destroyed gob leaves it), so the length is read again each time.
    for (std::size_t position = gobs.size(); position-- > 0;) {
        // Suppose five gobs are listed and the update at position 4 removes two: the size is now
        // 3, so 4 and 3 are skipped and the walk goes on at 2.
        if (position >= gobs.size())
            continue;
        if (callIdleHook)
            CallSceneIdleHook();
        if (updating) {
            Gob* updated = gobs[position];
            updated->Update(g_frameTimeStep);
            if (position >= gobs.size())
                continue;
        }
        // The entry is read again and not taken from before the update, because that gob may be
        // gone and another may have moved into its place.
        visit(gobs[position]);
    }
}

void Scene::RenderSortedGobs()
{
    std::vector<Gob*>& gobs = FrameVisibleGobs();
    // The walk goes from the end, so the gob sorted last is drawn first.
    SortGobsForDrawing(gobs);
    GLRender::GetFrameStatistics().drawnGobs = static_cast<std::int32_t>(gobs.size());
    // The first gob always reaches GL.
    m_lightManager->ForgetLastObjectLights();
    WalkSortedGobs(true, [this](Gob* gob) { LightAndDrawGob(gob); });
    if (UpdatingGobsWhileDrawing()) {
        for (std::size_t i = m_gobs.size(); i-- > 0;) {
            if (i < m_gobs.size())
                m_gobs[i]->Update(g_frameTimeStep);
        }
    }
}

void Scene::RenderLightShadowVolumes(PartLight* light)
{
    // A shadow radius of zero or less falls back to the light's ordinary radius: 0 with a radius
    // of 12 reaches 12.
    const float reach = light->shadowRadius > 0.0f ? light->shadowRadius : light->radius;
    WalkSortedGobs(false, [this, light, reach](Gob* gob) {
        const Model* model = gob->GetModel();
        const std::uint16_t classes = model != nullptr ? model->classification : 0;
        // The model needs at least one of the two classes; a gob without a model has none and is
        // skipped.
        if (!gob->CastsShadowVolume() || (classes & (Model::kClassCharacter | Model::kClassShadowVolume)) == 0)
            return;
        const Vector point = GetGobLightPoint(gob);
        if (kShadowDistanceLimitOn && Distance(point, m_focusPosition) > kShadowDistanceLimit)
            return;
        // The comparison is strict, so a gob standing exactly at the reach casts no shadow from
        // this light.
        if (reach > Distance(point, light->worldPosition))
            DrawShadowVolume(gob, light);
    });
}

void Scene::RenderGobsWithLights()
{
    glEnable(GL_BLEND);
    std::vector<Gob*>& gobs = FrameSecondGobs();
    for (std::size_t i = 0; i < gobs.size(); ++i) {
        Gob* gob = gobs[i];
        // These gobs are lit at their own position, not at the cutscene dummy that
        // GetGobLightPoint may choose.
        ChooseGobLights(gob, gob->GetPosition(), &gob->GetLights().GetLightSet());
        gob->Render(0);
    }
}

void Scene::RenderBlended()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Blended surfaces are tested against depth but do not write it, so one does not cut out
    // another behind it that is drawn later. Writing must be switched on again afterwards, since a
    // depth clear obeys this mask too.
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LIGHTING);
    RenderLitGobs();
    glDepthMask(GL_TRUE);
}

void Scene::RenderLitGobs()
{
    // Queued gobs share one light set, whose lights fade from gob to gob.
    static CVorObjectLightContainer defaultLights;
    std::vector<Gob*>& gobs = FrameLitGobs();
    for (std::size_t i = 0; i < gobs.size(); ++i) {
        CallSceneIdleHook();
        // The idle hook runs outside code that may shorten the list, so the index is checked again
        // before use.
        if (i >= gobs.size())
            break;
        Gob* gob = gobs[i];
        ChooseGobLights(gob, gob->GetPosition(), &defaultLights.GetLightSet());
        gob->DrawScaled();
    }
}

// Draws the marked gobs once more with colour writes off, so that the only lasting traces are in
// stencil and depth.
void Scene::MarkGobStencil()
{
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // Just the lowest stencil bit is written, and the others keep their value: a pixel holding 126
    // becomes 127, and one holding 127 stays so.
    glStencilMask(1);
    glStencilFunc(GL_ALWAYS, 1, 255);
    std::vector<Gob*>& gobs = FrameMarkedGobs();
    for (std::size_t i = 0; i < gobs.size(); ++i)
        gobs[i]->Render(0);
    // Both masks are opened again here; with colour writes still off, the flares and screen
    // effects that follow would not show.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(255);
    glDisable(GL_STENCIL_TEST);
}

void Scene::RenderTriggers()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    DrawTriggers(FrameTriggers());
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
}

void Scene::RenderTriggerVolumes(int selector)
{
    // Each call moves the phase by one full turn per second of frame step: a step of 0.1 adds
    // about 0.63 radians.
    m_pulsePhase += g_frameTimeStep * 2.0f * kPi;
    DrawTriggerVolumes(FrameTriggers(), selector, m_pulsePhase);
}

void Scene::RenderDebugCircles()
{
    static constexpr float kInnerRadius = 0.001f;
    static constexpr float kPersonalColour[3] = {1.0f, 0.6f, 1.0f};
    static constexpr float kSecondColour[3] = {1.0f, 0.0f, 1.0f};
    static constexpr float kCentre[3] = {0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < m_gobs.size(); ++i) {
        const Gob* gob = m_gobs[i];
        // Writing the radius test as a negated "greater than" also turns away a radius that is not
        // a number.
        if (!(gob->GetDebugCircle() || g_debugCirclesOfAllGobs) || !(gob->GetPersonalRadius() > 0.0f))
            continue;
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        const Vector position = gob->GetPosition();
        const Quaternion orientation = gob->GetOrientation();
        const Vector axes[3] = {RotateVector(orientation, {1.0f, 0.0f, 0.0f}),
                                RotateVector(orientation, {0.0f, 1.0f, 0.0f}),
                                RotateVector(orientation, {0.0f, 0.0f, 1.0f})};
        // GL reads matrices column by column, so each row written here is a column: the three
        // turned axes, then the position. An unturned gob at (3, 4, 5) maps the circle's centre to
        // (3, 4, 5).
        const GLfloat transform[16] = {axes[0].x, axes[0].y, axes[0].z, 0.0f, axes[1].x, axes[1].y,
                                       axes[1].z, 0.0f, axes[2].x, axes[2].y, axes[2].z, 0.0f,
                                       position.x, position.y, position.z, 1.0f};
        glMultMatrixf(transform);
        GLRender::DrawDebugCircle(kCentre, kPersonalColour, false, kInnerRadius, 1.0f);
        GLRender::DrawDebugCircle(kCentre, kPersonalColour, false, gob->GetPersonalRadius(), 1.0f);
        GLRender::DrawDebugCircle(kCentre, kSecondColour, false, gob->GetSecondRadius(), 1.0f);
        glPopMatrix();
        glEnable(GL_DEPTH_TEST);
    }
}

void Scene::RenderWithoutRooms()
{
    // No pass draws the gobs that queue for a second draw here: the queue
    // is emptied for each frame, as the frame preparation does with rooms.
    FrameLitGobs().clear();
    m_lightManager->ApplyFadedLights();
    glDisable(GL_ALPHA_TEST);
    InvalidateVertexProgramBinding();
    // Gobs are drawn in list order without sorting, each lit by the lights near its position.
    for (std::size_t i = 0; i < m_gobs.size(); ++i) {
        Gob* gob = m_gobs[i];
        m_lightManager->ApplyLightsNearPoint(gob->GetPosition());
        gob->Render(0);
    }
}

void Scene::Update(float seconds)
{
    const std::uint64_t updateStart = SceneClock().GetMicroseconds();
    CurrentSceneScope current(this);
    // The first mesh drawn after an update sends its light-material colours.
    MarkLightMaterialDirty();
    const auto updateFromLast = [this, seconds](const std::vector<Gob*>& gobs, bool honourSkipFlag) {
        // An update may remove or destroy gobs, its own or others: the gobs
        // are held by safe pointers, so each one still in the scene is
        // updated once, and none that left it.
        const std::size_t count = gobs.size();
        // Safe pointers register their own address and cannot be copied or moved, so they sit in
        // an array of fixed size; a growing vector would have to move them. Their destructors
        // unregister them when the array goes.
        const std::unique_ptr<SafePointer<CVorObject>[]> pending(new SafePointer<CVorObject>[count]);
        for (std::size_t i = 0; i < count; ++i)
            pending[i].Set(gobs[i]);
        for (std::size_t i = count; i-- > 0;) {
            Gob* gob = static_cast<Gob*>(pending[i].Get());
            // Null means the gob was destroyed by an earlier update in this walk; another scene,
            // or none, means it has left.
            if (gob == nullptr || gob->GetScene() != this)
                continue;
            if (honourSkipFlag && gob->GetSkipSceneUpdate())
                continue;
            gob->Update(seconds);
        }
    };
    // In the drawing mode the cameras are updated first, and then the gobs that do not ask to be
    // skipped. In the normal mode the skip flag is ignored and every gob gets its update.
    if (UpdatingGobsWhileDrawing()) {
        updateFromLast(m_cameras, false);
        updateFromLast(m_gobs, true);
    } else {
        updateFromLast(m_gobs, false);
    }
    GLRender::GetFrameStatistics().updateMs = MillisecondsSince(updateStart);
}

void Scene::SetGobScale(Gob* gob, float scale)
{
    gob->SetScale(true, scale);
}

float Scene::GetGobScale(Gob* gob)
{
    return gob->GetScale();
}

void Scene::SetVisionEffect(Gob* visionObject)
{
    // Kept file-wide, so setting it through one scene affects the fog of all of them; null
    // switches the effect off.
    g_visionEffect = visionObject;
}

Gob* GetVisionEffect()
{
    return g_visionEffect;
}

int Scene::SetSceneMode(int mode)
{
    // A refused mode such as 3 returns 0 and leaves the old mode standing.
    if (mode != 1 && mode != 2 && mode != 4)
        return 0;
    g_sceneMode = mode;
    return 1;
}

int Scene::IsSceneMode1() const
{
    return g_sceneMode == 1 ? 1 : 0;
}

bool Scene::TakeGob(Gob* gob)
{
    // Compares the length before and after to tell whether the gob was listed. The MoveGob methods
    // rely on this, so that moving a gob of another scene does not add it here.
    const std::size_t before = m_gobs.size();
    EraseLast(m_gobs, gob);
    return m_gobs.size() != before;
}

void Scene::MoveGobToFront(Gob* gob)
{
    // Update walks the list from the back and RenderWithoutRooms from the front, so the first gob
    // is updated last but drawn first there.
    if (TakeGob(gob))
        m_gobs.insert(m_gobs.begin(), gob);
}

void Scene::MoveGobToBack(Gob* gob)
{
    if (TakeGob(gob))
        m_gobs.push_back(gob);
}

void Scene::MoveGobAfter(Gob* gob, Gob* other)
{
    if (!TakeGob(gob))
        return;
    // The search follows the removal, which would have shifted the positions. With {A, B, C},
    // moving A after C gives {B, C, A}. If the other gob is absent, or is the gob itself, the gob
    // goes to the front.
    const auto found = std::find(m_gobs.begin(), m_gobs.end(), other);
    m_gobs.insert(found == m_gobs.end() ? m_gobs.begin() : std::next(found), gob);
}

void Scene::MoveGobBefore(Gob* gob, Gob* other)
{
    if (!TakeGob(gob))
        return;
    // With `other` absent the gob goes to the front rather than being lost.
    const auto found = std::find(m_gobs.begin(), m_gobs.end(), other);
    // With {A, B, C}, moving C before A gives {C, A, B}.
    m_gobs.insert(found == m_gobs.end() ? m_gobs.begin() : found, gob);
}

void Scene::AddGob(Gob* gob)
{
    if (gob->GetModel() != nullptr)
        AddPartLightsAndEmitters(gob->GetRootPart());
    // There is no check for duplicates: a gob added twice is listed twice, and RemoveGob takes out
    // one entry per call.
    m_gobs.push_back(gob);
    if (gob->AsCameraInterface() != nullptr)
        m_cameras.push_back(gob);
}

void Scene::RemoveGob(Gob* gob)
{
    // Walks the parts the gob has at this moment, so a gob must still carry the model it entered
    // with for its lights and emitters to be found.
    if (gob->GetModel() != nullptr)
        RemovePartLightsAndEmitters(gob->GetRootPart());
    EraseLast(m_gobs, gob);
    if (gob->AsCameraInterface() != nullptr)
        EraseLast(m_cameras, gob);
}

void Scene::AddPartLightsAndEmitters(Part* part)
{
    if (part == nullptr)
        return;
    if (PartLight* light = part->AsLight())
        m_lightManager->AddLight(light);
    if (PartEmitter* emitter = part->AsEmitter()) {
        // An emitter is listed once however often its part is added, so the prewarm does not run
        // it twice.
        if (std::find(m_emitters.begin(), m_emitters.end(), emitter) == m_emitters.end())
            m_emitters.push_back(emitter);
    }
    // Goes down the whole part tree, parents before children, so lights and emitters at any depth
    // are found.
    for (Part* child : part->GetChildren())
        AddPartLightsAndEmitters(child);
}

void Scene::RemovePartLightsAndEmitters(Part* part)
{
    if (part == nullptr)
        return;
    if (PartLight* light = part->AsLight())
        m_lightManager->RemoveLight(light);
    if (PartEmitter* emitter = part->AsEmitter()) {
        const auto found = std::find(m_emitters.rbegin(), m_emitters.rend(), emitter);
        if (found != m_emitters.rend())
            m_emitters.erase(std::next(found).base());
    }
    for (Part* child : part->GetChildren())
        RemovePartLightsAndEmitters(child);
}

Scene* FindScene(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // Matches without regard to case, the oldest scene first.
    for (Scene* scene : Registry())
        if (strcasecmp(scene->GetName(), name) == 0)
            return scene;
    return nullptr;
}

Scene* CurrentScene()
{
    // Null unless a DrawFrame, Render or Update is running.
    return g_currentScene;
}

float GetSceneViewDistance()
{
    return g_viewDistance;
}

void SetSceneViewDistance(float distance)
{
    g_viewDistance = distance;
}

void EnableGobUpdateWhileDrawing()
{
    g_gobUpdateWhileDrawingArea = true;
}

void DisableGobUpdateWhileDrawing()
{
    g_gobUpdateWhileDrawingArea = false;
}


RoomNode* Scene::GetRoom(int index) const
{
    // With three rooms, 0 to 2 give a room, while -1 and 3 give null.
    if (index < 0 || index >= static_cast<int>(m_rooms.size()))
        return nullptr;
    return m_rooms[static_cast<std::size_t>(index)];
}

int Scene::UseVisibility()
{
    // Clears the draw-all switch in either case; the result tells whether there is a current room
    // to work out visibility from.
    m_drawAllRooms = 0;
    return m_currentRoom != nullptr ? 1 : 0;
}

void CallSceneIdleHook()
{
    // The callback is read once into a local, so the pointer tested is the one called. Without a
    // callback nothing happens.
    if (void (*hook)() = Zel::GetEntryState().idleCallback)
        hook();
}

void SetTriggerVolumeDisplay(bool on)
{
    g_triggerVolumeDisplay = on;
}

void SetDebugCirclesOfAllGobs(bool on)
{
    g_debugCirclesOfAllGobs = on;
}

float GetFrameTimeStep()
{
    return g_frameTimeStep;
}

void SetFrameTimeStep(float seconds)
{
    g_frameTimeStep = seconds;
}

float GetLastFrameSeconds()
{
    return g_lastFrameSeconds;
}

void SetLastFrameSeconds(float seconds)
{
    g_lastFrameSeconds = seconds;
}

Vector Scene::GetWindAt(float x, float y, float z, float scale) const
{
    // Asks the scene's own wind field, which DrawFrame advances just in frames with rooms.
    return m_windField->GetWindAt(x, y, z, scale);
}
