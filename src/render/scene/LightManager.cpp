/*
 * Keeps the scene's lights and decides which of them light a given spot or object. Lights are
 * registered once, narrowed to room lights and then to candidates near a point, keyed by distance
 * over radius, and sorted into an active list. From there they reach the renderer in two ways: as
 * fixed-function GL lights, sent directly or through sets whose members fade in and out, or as
 * text and registers for a vertex program. Each stage reads the lists the stage before it left in
 * the manager, so gathering comes before choosing and choosing before applying.
 */
#include "render/scene/LightManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

#include "render/gles1/GLEntryPoints.h"
#include "render/scene/CVorObjectLightContainer.h"
#include "render/scene/Camera.h"
#include "render/scene/Part.h"
#include "render/scene/Scene.h"
#include "render/scene/SceneTreeNode.h"

namespace {

// Model lights go to GL lights 1 to 3: light n of a list to GL light n + 1.
constexpr std::int32_t kModelLightSlots = 3;
// Most lights a faded set may hold. UpdateFadedSet sends light k of its set to GL light k + 1, so
// a limit above kModelLightSlots would leave lights that DisableModelLightsFrom never turns off.
constexpr std::int32_t kFadedSetLimit = 3;
// Object weights move by this times the frame's time step. With a step of 0.1 a weight goes 0.3,
// 0.6, 0.9 and then 1, held there by the clamp.
constexpr float kObjectFadeRate = 3.0f;
// Far above 1, the key at which a light's edge is reached, so BuildActiveList drops such a light
// unless it was told to keep far ones.
constexpr float kUnusableLightKey = 100000.0f;
constexpr float kShadowColourThreshold = 0.1f;
constexpr float kMinAttenuationRadius = 0.1f;
// The headlight's colours are used both for GL light 0 and for the first light slot of the vertex
// program, which keeps the two paths alike.
constexpr GLfloat kHeadlightAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
constexpr GLfloat kHeadlightDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};

// Vertex-program registers of the lighting text: the camera rows, and five
// registers a light from 87 downwards.
constexpr GLuint kCameraRowRegisters[3] = {92, 91, 90};
constexpr GLuint kCameraLastRowRegister = 89;
// Light k starts at register 87 - 5k, just clear of the camera rows at 89 to 92. Light 16 takes 7
// down to 3; an eighteenth light would run below register 0, so 17 is the most that fits.
constexpr int kFirstLightRegister = 87;
constexpr int kRegistersPerLight = 5;

// Set to 1 whenever model lights are sent to GL, and 1 at the start so that the first reader sees
// a change. Only SetLightsChanged can put it back to 0.
std::int32_t g_lightsChanged = 1;

bool IsBlack(const PartLight* light)
{
    return light->color.x == 0.0f && light->color.y == 0.0f && light->color.z == 0.0f;
}

bool Contains(const LightList& list, const PartLight* light)
{
    return std::find(list.begin(), list.end(), light) != list.end();
}

// The lights met so far of one walk over a list, by address: a table of
// open addresses at most half full, emptied for each walk.
class LightsMet {
public:
    // The size is a power of two, so that masking with size - 1 wraps an index, and at least twice
    // the number of lights, so that a free slot always ends a search. For 20 lights it doubles 16
    // to 32 and then 64; for 8 it stays 16.
    explicit LightsMet(std::size_t most)
    {
        std::size_t size = 16;
        while (size < 2 * most)
            size *= 2;
        m_slots.assign(size, nullptr);
        m_mask = size - 1;
    }

    // True the first time the light is given.
    bool First(const PartLight* light)
    {
        // Multiplying spreads the address bits and the shift takes them from the upper half of the
        // product, since the low bits of addresses are often alike.
        std::size_t at = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(light) >> 4) *
                                                  0x9E3779B97F4A7C15ull >> 32) &
                         m_mask;
        // Linear probing: a taken slot holding another light sends the search to the next one,
        // wrapping at the end. Nothing is ever removed, so a free slot proves the light was not
        // given before.
        while (m_slots[at] != nullptr) {
            if (m_slots[at] == light)
                return false;
            at = (at + 1) & m_mask;
        }
        m_slots[at] = light;
        return true;
    }

private:
    // Null marks a free slot.
    std::vector<const PartLight*> m_slots;
    std::size_t m_mask = 0;
};

// Index of the light's first place in the list, or -1. Only addresses are compared, so the light
// itself is not read.
int PlaceIn(const LightList& list, const PartLight* light)
{
    const auto found = std::find(list.begin(), list.end(), light);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void Purge(LightList& list, const PartLight* light)
{
    list.erase(std::remove(list.begin(), list.end(), light), list.end());
}

// Type 1 ranks first, type 0 last, any other value between them.
int DynamicRank(std::int32_t type)
{
    return type == 1 ? 0 : type == 0 ? 2 : 1;
}

// What the light order reads of a light, read once per light so that a sort
// compares plain values.
struct LightOrderKey {
    // The light at index at of the list being sorted.
    LightOrderKey(const PartLight* of, std::size_t at)
        : light(of), at(at), black(IsBlack(of)), priority(black ? 0 : of->GetEffectivePriority()),
          rank(DynamicRank(of->dynamicType)), number(!std::isnan(of->sortKey)), sortKey(of->sortKey)
    {
    }

    const PartLight* light;
    std::size_t at;
    // Must stay declared before priority: members are initialised in the order of declaration, and
    // the priority's initialiser reads black.
    bool black;
    std::int32_t priority;
    int rank;
    // False when sortKey is NaN. Comparing NaN directly would break the strict ordering std::sort
    // relies on.
    bool number;
    float sortKey;
};

// Black lights last; the others by priority, dynamic rank and key, a key
// that is not a number after every number. Ties fall to the address, so
// that equal lights sort the same way whatever their order in the input,
// and a light never sorts before itself.
bool SortsBefore(const LightOrderKey& a, const LightOrderKey& b)
{
    if (a.black != b.black)
        return b.black;
    if (!a.black) {
        if (a.priority != b.priority)
            return a.priority < b.priority;
        if (a.rank != b.rank)
            return a.rank < b.rank;
        if (a.number != b.number)
            return a.number;
        if (a.number && a.sortKey != b.sortKey)
            return a.sortKey < b.sortKey;
    }
    // std::less orders any two pointers consistently, which the plain operator does not promise
    // for unrelated objects. Two black lights are ordered by this line alone.
    return std::less<const PartLight*>()(a.light, b.light);
}

void SortLights(LightList& list)
{
    // Static so that the buffers keep their capacity from one sort to the next. Two sorts must
    // therefore not run at the same time.
    static std::vector<LightOrderKey> keys;
    static LightList sorted;
    keys.clear();
    for (std::size_t at = 0; at < list.size(); ++at)
        keys.emplace_back(list[at], at);
    // Through a lambda, so that the sort has the order inline.
    std::sort(keys.begin(), keys.end(), [](const LightOrderKey& a, const LightOrderKey& b) { return SortsBefore(a, b); });
    // The keys hold pointers to const lights, so the writable pointers are fetched from the list
    // by index. They go through a second buffer because writing straight into the list would
    // overwrite entries still to be read.
    sorted.clear();
    for (const LightOrderKey& key : keys)
        sorted.push_back(list[key.at]);
    std::copy(sorted.begin(), sorted.end(), list.begin());
}

bool IsMovable(const PartLight* light)
{
    return light->GetGob() != nullptr && (light->dynamicType != 0 || light->affectDynamic != 0);
}

void RefreshWorldPosition(PartLight* light)
{
    // The transform call yields both parts; only the position is kept on the light.
    Quaternion orientation;
    light->GetWorldTransform(light->worldPosition, orientation);
}

GLenum GLLight(std::int32_t slot)
{
    return static_cast<GLenum>(GL_LIGHT0 + slot);
}

// Turns off the model lights after the first count ones. A count of 1 leaves GL light 1 as it is
// and disables 2 and 3; a count of 3 or more disables nothing. GL light 0, the headlight, is not
// touched.
void DisableModelLightsFrom(std::size_t count)
{
    for (auto slot = static_cast<std::int32_t>(count); slot < kModelLightSlots; ++slot)
        glDisable(GLLight(slot + 1));
}

float RaiseWeight(float weight, float step)
{
    return std::min(weight + step, 1.0f);
}

float LowerWeight(float weight, float step)
{
    return std::max(weight - step, 0.0f);
}

// The origin when there is no render camera.
Vector RenderCameraPosition()
{
    const Camera* camera = CurrentRenderCamera();
    return camera != nullptr ? camera->GetPosition() : Vector{};
}

void SetRegister(int index, float x, float y, float z, float w)
{
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, static_cast<GLuint>(index), x, y, z, w);
}

// The five registers of a light slot from u downwards, dark: no colour and
// attenuation 1 / (1 + d + d^2).
void DarkenLightSlot(int u)
{
    SetRegister(u, 0.0f, 0.0f, 0.0f, 0.0f);
    SetRegister(u - 1, 0.0f, 0.0f, 0.0f, 1.0f);
    SetRegister(u - 2, 0.0f, 0.0f, 0.0f, 1.0f);
    SetRegister(u - 3, 0.0f, 0.0f, 0.0f, 1.0f);
    // The three ones also keep the sum the program takes the reciprocal of at 1 or more; zeros
    // here would make it divide by 0.
    SetRegister(u - 4, 1.0f, 1.0f, 1.0f, 1.0f);
}

// Appends formatted text to the terminated text in buffer; false (the
// buffer untouched) when it does not fit.
template <typename... Arguments>
bool AppendText(char* buffer, std::size_t size, const char* format, Arguments... arguments)
{
    // The buffer must already hold a terminated string, since the append position comes from its
    // length.
    const std::size_t used = std::strlen(buffer);
    if (used >= size)
        return false;
    const int written = std::snprintf(buffer + used, size - used, format, arguments...);
    // snprintf returns the length the whole text needs without its terminator, so a length equal
    // to the space left is already too long: with 6 bytes free, 5 characters fit and 6 do not. The
    // cut-off text is then removed by putting the old terminator back.
    if (written < 0 || static_cast<std::size_t>(written) >= size - used) {
        buffer[used] = '\0';
        return false;
    }
    return true;
}

// Starts the colour at 0, 0, 0, 1, which is what .xxxw makes of the last camera row, then takes
// position and normal from camera space to world space. The normal uses DP3 so that the camera's
// position does not shift it. Results are built in vReg0 because each row still needs the
// unchanged source.
constexpr const char* kLightTextHeader = "MOV vFinalColour, program.env[89].xxxw;\n"
                                         "DP4 vReg0.x, vReg10, program.env[92];\n"
                                         "DP4 vReg0.y, vReg10, program.env[91];\n"
                                         "DP4 vReg0.z, vReg10, program.env[90];\n"
                                         "DP4 vReg0.w, vReg10, program.env[89];\n"
                                         "MOV vReg10, vReg0;\n"
                                         "DP3 vReg0.x, vNormalWorld, program.env[92];\n"
                                         "DP3 vReg0.y, vNormalWorld, program.env[91];\n"
                                         "DP3 vReg0.z, vNormalWorld, program.env[90];\n"
                                         "MOV vNormalWorld, vReg0;\n";

// One light's text: the attenuated ambient and diffuse terms of the light at
// register %1, its attenuation in %2, ambient colour %3, diffuse colour %4.
constexpr const char* kLightTextBlock = "ADD vReg0, -vReg10, program.env[%d];\n"
                                        "DP3 vReg0.w, vReg0, vReg0;\n"
                                        "RSQ vReg1.w, vReg0.w;\n"
                                        "MUL vReg2, vReg0, vReg1.w;\n"
                                        "DST vReg3, vReg0.w, vReg1.w;\n"
                                        "DP3 vReg3.w, vReg3, program.env[%d];\n"
                                        "RCP vReg3.w, vReg3.w;\n"
                                        "DP3 vReg0.x, vNormalWorld, vReg2;\n"
                                        "LIT vReg0, vReg0;\n"
                                        "MUL vReg0, vReg0, vReg3.w;\n"
                                        "MUL vReg1, vReg0.x, program.env[%d];\n"
                                        "MAD vFinalColour.xyzw, vReg1, program.env[95], vFinalColour;\n"
                                        "MUL vReg1, vReg0.y, program.env[%d];\n"
                                        "MAD vFinalColour.xyzw, vReg1, program.env[94], vFinalColour;\n";

// Adds register 93 to the summed light and takes the final alpha from the w of register 94,
// replacing whatever the light blocks added to it.
constexpr const char* kLightTextTrailer = "ADD vFinalColour, vFinalColour, program.env[93];\n"
                                          "MOV vFinalColour.w, program.env[94];\n"
                                          "MOV result.color, vFinalColour;\n";

} // namespace

std::int32_t GetLightsChanged()
{
    return g_lightsChanged;
}

void SetLightsChanged(std::int32_t changed)
{
    g_lightsChanged = changed;
}

// Loads the camera-to-world matrix by rows: the rotated x, y and z axes are its columns, and the
// camera's position is the fourth component of each row. Without a camera the position is the
// origin and the orientation a default Quaternion. The light text reads these four registers.
void LoadCameraProgramRegisters()
{
    const Camera* camera = CurrentRenderCamera();
    const Quaternion orientation = camera != nullptr ? camera->GetOrientation() : Quaternion{};
    const Vector position = camera != nullptr ? camera->GetPosition() : Vector{};
    const Vector columns[3] = {RotateVector(orientation, {1.0f, 0.0f, 0.0f}),
                               RotateVector(orientation, {0.0f, 1.0f, 0.0f}),
                               RotateVector(orientation, {0.0f, 0.0f, 1.0f})};
    const float positionComponents[3] = {position.x, position.y, position.z};
    for (int row = 0; row < 3; ++row) {
        const auto component = [row](const Vector& v) { return row == 0 ? v.x : row == 1 ? v.y : v.z; };
        glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, kCameraRowRegisters[row], component(columns[0]),
                                   component(columns[1]), component(columns[2]), positionComponents[row]);
    }
    glProgramEnvParameter4fARB(GL_VERTEX_PROGRAM_ARB, kCameraLastRowRegister, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Gives -1 or 1 and never 0: distinct lights that are otherwise equal are split by address, and a
// light compared with itself gives 1. The index in the keys plays no part in the order.
int LightManager::CompareLights(const PartLight* a, const PartLight* b)
{
    return SortsBefore(LightOrderKey(a, 0), LightOrderKey(b, 0)) ? -1 : 1;
}

// Slot n counts from 0. An ambient-only light puts its colour in the ambient term, any other light
// in diffuse and specular; the unused terms are set to black because GL would otherwise keep those
// of the light that had this slot before.
void LightManager::SetGLLight(std::int32_t n, const Vector& position, const Vector& colour, const float* radius,
                              const std::int32_t* ambientOnly)
{
    const GLenum light = GLLight(n + 1);
    const GLfloat coloured[4] = {colour.x, colour.y, colour.z, 1.0f};
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const bool ambient = *ambientOnly != 0;
    glLightfv(light, GL_AMBIENT, ambient ? coloured : black);
    glLightfv(light, GL_DIFFUSE, ambient ? black : coloured);
    glLightfv(light, GL_SPECULAR, ambient ? black : coloured);
    // The w of 1 makes it a point light. GL transforms the position by the modelview matrix
    // current at this call, so a world position needs the view matrix loaded by then.
    const GLfloat point[4] = {position.x, position.y, position.z, 1.0f};
    glLightfv(light, GL_POSITION, point);
    // With constant and linear factors at GL's defaults of 1 and 0, the light falls to 1 / (1 +
    // 4.5), about 0.18, at its radius. A radius of 3 gives 0.5; a radius of 0 is raised to 0.1 and
    // gives 450 instead of a division by 0.
    const float r = std::max(*radius, kMinAttenuationRadius);
    const GLfloat quadratic = 9.0f / (2.0f * r * r);
    glLightfv(light, GL_QUADRATIC_ATTENUATION, &quadratic);
}

// Ignores null and lights already registered. Whether a light also joins the movable list is
// decided here from its settings at this moment; changing them later does not move it.
void LightManager::AddLight(PartLight* light)
{
    if (light == nullptr || Contains(m_allLights, light))
        return;
    RefreshWorldPosition(light);
    m_allLights.push_back(light);
    if (IsMovable(light))
        m_movableLights.push_back(light);
}

void LightManager::RemoveLight(PartLight* light)
{
    // Every list lets go, whatever the light's settings now: a light part
    // removed from the scene may be destroyed next.
    for (LightList* list : {&m_allLights, &m_movableLights, &m_candidates, &m_roomLights, &m_activeLights,
                            &m_shadowCandidates, &m_mainDynamicLights, &m_fadedLights, &m_fadedDynamicLights,
                            &m_flareLights, &m_objectSelection})
        Purge(*list, light);
    // Lights and weights are parallel vectors, so both lose the same index. Going backwards keeps
    // the indices still to be visited valid after an erase.
    for (std::size_t i = m_lastObjectLights.size(); i-- > 0;) {
        if (m_lastObjectLights[i] != light)
            continue;
        m_lastObjectLights.erase(m_lastObjectLights.begin() + static_cast<std::ptrdiff_t>(i));
        m_lastObjectWeights.erase(m_lastObjectWeights.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void LightManager::AddCandidate(PartLight* light)
{
    if (!Contains(m_candidates, light))
        m_candidates.push_back(light);
}

// The gathering and choosing steps work with the stored world positions, so this has to run after
// lights move and before those steps.
void LightManager::UpdateLightPositions()
{
    for (PartLight* light : m_allLights)
        RefreshWorldPosition(light);
}

// Reaches twice the given range and leaves out black lights, unlike GatherAllLightsNear, which
// takes the range as it is and keeps them.
void LightManager::GatherLightsNear(const Vector& point, const LightList& source, float range)
{
    GatherWithin(point, source, 2.0f * range, true);
}

void LightManager::GatherAllLightsNear(const Vector& point, float range)
{
    GatherWithin(point, m_allLights, range, false);
}

// Refills the candidates from source, each light once and in source order. The source must not be
// m_candidates itself, which is emptied before the walk.
void LightManager::GatherWithin(const Vector& point, const LightList& source, float reach, bool skipBlack)
{
    // AddCandidate's test against the candidates, which start empty, is
    // whether the walk met the light before.
    m_candidates.clear();
    LightsMet met(source.size());
    for (PartLight* light : source) {
        if (light->radius <= 0.0f || (light->dynamicType == 0 && light->affectDynamic == 0) ||
            (skipBlack && IsBlack(light)))
            continue;
        // A box test in x and y only; height is ignored. A light 5 away in x with radius 2 counts
        // as 3 away, so it passes a reach of 4. The light is entered in the table last, once it
        // has passed the other tests.
        if (std::fabs(light->worldPosition.x - point.x) - light->radius < reach &&
            std::fabs(light->worldPosition.y - point.y) - light->radius < reach && met.First(light))
            m_candidates.push_back(light);
    }
}

// With a room, takes the lights of the rooms visible from it and then its own; without one, those
// of all the scene's rooms. Black lights are left out of the room lights but can still give
// flares.
void LightManager::CollectRoomLights(SceneTreeNode* room, const std::vector<SceneTreeNode*>& sceneRooms)
{
    m_roomLights.clear();
    m_flareLights.clear();
    const auto collect = [this](const SceneTreeNode* visited) {
        if (visited == nullptr || visited->contents == nullptr)
            return;
        for (PartLight* light : visited->contents->lights) {
            if (light->HasFlares() && !Contains(m_flareLights, light))
                m_flareLights.push_back(light);
            // Added without a search for duplicates, so a room visited twice enters its lights
            // twice. GatherWithin drops the repeats when it builds the candidates.
            if (!IsBlack(light))
                m_roomLights.push_back(light);
        }
        for (PartLight* light : visited->contents->frameLights) {
            if (light->HasFlares() && !Contains(m_flareLights, light))
                m_flareLights.push_back(light);
            if (!IsBlack(light) && !Contains(m_roomLights, light))
                m_roomLights.push_back(light);
        }
    };
    if (room == nullptr) {
        for (const SceneTreeNode* visited : sceneRooms)
            collect(visited);
        return;
    }
    for (const SceneTreeNode* visited : room->visibleRooms)
        collect(visited);
    collect(room);
}

void LightManager::GatherObjectLights(const Vector& point, float range)
{
    GatherLightsNear(point, m_roomLights, range);
    // Mode 0 makes EnableLightFor look lights up in the active list. GatherRoomLightsNear gathers
    // the same lights but leaves the mode alone.
    m_mode = 0;
}

void LightManager::GatherRoomLightsNear(const Vector& point, float range)
{
    GatherLightsNear(point, m_roomLights, range);
}

void LightManager::ChooseLights(const Vector& point, std::int32_t flags)
{
    BeginSelection(point);
    for (PartLight* light : m_candidates) {
        if (!IsBlack(light) && light->radius > 0.0f) {
            const float dx = light->worldPosition.x - point.x;
            const float dy = light->worldPosition.y - point.y;
            // Horizontal distance in units of the light's radius: 3 and 4 away with a radius of 10
            // gives 0.5, inside the light; anything over 1 is outside it.
            light->sortKey = std::sqrt(dx * dx + dy * dy) / light->radius;
        } else {
            light->sortKey = kUnusableLightKey;
        }
    }
    BuildActiveList(flags);
}

// Reads the sort keys as they stand, so they must have been written for the current point first,
// as ChooseLights does. Bit 0 of flags keeps lights whose key is over 1; black lights and those of
// radius 0 are dropped either way.
void LightManager::BuildActiveList(std::int32_t flags)
{
    m_activeLights.clear();
    const bool keepFar = (flags & 1) != 0;
    for (PartLight* light : m_candidates) {
        if ((!keepFar && light->sortKey > 1.0f) || light->radius == 0.0f || IsBlack(light))
            continue;
        m_activeLights.push_back(light);
    }
    SortLights(m_activeLights);
    m_mainDynamicLights.clear();
    // The main dynamic light is looked for among the first three active lights only, as many as
    // there are model light slots. It is the first that is neither ambient-only nor of type 0, and
    // there may be none.
    const std::size_t leading = std::min<std::size_t>(m_activeLights.size(), kModelLightSlots);
    for (std::size_t i = 0; i < leading; ++i) {
        PartLight* light = m_activeLights[i];
        if (light->ambientOnly == 0 && light->dynamicType != 0) {
            m_mainDynamicLights.push_back(light);
            break;
        }
    }
}

// Works from the candidates, not the active list, so lights dropped for distance can still be
// here. One colour channel above 0.1 is enough: 0.05, 0.2, 0 passes, while 0.1 in all three does
// not.
void LightManager::BuildShadowCandidates()
{
    m_shadowCandidates.clear();
    for (PartLight* light : m_candidates) {
        const Vector& c = light->color;
        if (light->castsShadow != 0 && light->ambientOnly == 0 &&
            (c.x > kShadowColourThreshold || c.y > kShadowColourThreshold || c.z > kShadowColourThreshold))
            m_shadowCandidates.push_back(light);
    }
    SortLights(m_shadowCandidates);
}

// Unlike the choice in BuildActiveList, this considers every candidate and keeps the first in
// light order. Black lights sort last, so one is chosen only when nothing else qualifies.
void LightManager::ChooseMainDynamicLight()
{
    m_mainDynamicLights.clear();
    for (PartLight* light : m_candidates) {
        if (light->ambientOnly == 0 && light->dynamicType != 0)
            m_mainDynamicLights.push_back(light);
    }
    SortLights(m_mainDynamicLights);
    if (m_mainDynamicLights.size() > 1)
        m_mainDynamicLights.erase(m_mainDynamicLights.begin() + 1, m_mainDynamicLights.end());
}

void LightManager::ApplyLights(std::int32_t count)
{
    if (m_activeLights.empty())
        return;
    // The test for a count below 1 comes before the cast, which would turn a negative count into a
    // huge one.
    const std::size_t sent = count < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count),
                                                                     m_activeLights.size());
    for (std::size_t j = 0; j < sent; ++j) {
        const PartLight* light = m_activeLights[j];
        glEnable(GLLight(static_cast<std::int32_t>(j) + 1));
        SetGLLight(static_cast<std::int32_t>(j), light->worldPosition, light->color * light->multiplier,
                   &light->radius, &light->ambientOnly);
    }
    DisableModelLightsFrom(sent);
    g_lightsChanged = 1;
}

// Fades one object's own set of lights towards the first count active lights and sends the set to
// GL. The set carries the weights from frame to frame, so each object needs its own, and each call
// moves the fades on by one time step.
void LightManager::ApplyObjectLights(std::int32_t count, ObjectLightSet& set)
{
    const float step = kObjectFadeRate * GetFrameTimeStep();
    const std::size_t selected =
        count < 1 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), m_activeLights.size());
    m_objectSelection.assign(m_activeLights.begin(), m_activeLights.begin() + static_cast<std::ptrdiff_t>(selected));
    // Lights and weights are indexed together below; lights that came without a weight start at 0.
    set.weights.resize(set.lights.size(), 0.0f);

    // The set's lights fade towards the selection, from the last to the
    // first; a light faded out leaves with its weight.
    for (std::size_t i = set.lights.size(); i-- > 0;) {
        const PartLight* light = set.lights[i];
        float& weight = set.weights[i];
        const bool fading = light->IsFading() != 0;
        if (Contains(m_objectSelection, light)) {
            // A light that does not fade jumps to full weight here, and below to 0, which removes
            // it in the same call.
            weight = fading ? RaiseWeight(weight, step) : 1.0f;
            continue;
        }
        weight = fading ? LowerWeight(weight, step) : 0.0f;
        if (weight <= 0.0f) {
            set.lights.erase(set.lights.begin() + static_cast<std::ptrdiff_t>(i));
            set.weights.erase(set.weights.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // New lights start dark: they light the object from the next frame.
    for (PartLight* light : m_objectSelection) {
        // When the set is full, a new light waits until an old one has faded out and left. A count
        // below 1 never gets to this cast, as the selection is then empty.
        if (set.lights.size() >= static_cast<std::size_t>(count))
            break;
        if (!Contains(set.lights, light)) {
            set.lights.push_back(light);
            set.weights.push_back(0.0f);
        }
    }

    // The shadow light changes over only once the old one has faded out.
    PartLight* shadow = nullptr;
    // The active list is sorted, so this is the highest-ranking light that casts a shadow.
    for (PartLight* light : m_activeLights) {
        if (light->castsShadow != 0) {
            shadow = light;
            break;
        }
    }
    if (shadow != nullptr && set.shadowLight == nullptr)
        set.shadowLight = shadow;
    if (set.shadowLight != nullptr && set.shadowLight == shadow) {
        set.shadowFade = RaiseWeight(set.shadowFade, step);
    } else if (set.shadowLight != nullptr) {
        set.shadowFade = LowerWeight(set.shadowFade, step);
        // The newcomer starts one step in. If no light casts a shadow now, the set is left with
        // none and a fade of 0.
        if (set.shadowFade <= 0.0f) {
            set.shadowLight = shadow;
            set.shadowFade = shadow != nullptr ? std::min(step, 1.0f) : 0.0f;
        }
    }

    // Objects drawn one after another with the same lights and weights share one upload, and the
    // changed flag is then left alone.
    if (set.lights != m_lastObjectLights || set.weights != m_lastObjectWeights) {
        m_lastObjectLights = set.lights;
        m_lastObjectWeights = set.weights;
        g_lightsChanged = 1;
        for (std::size_t j = 0; j < set.lights.size(); ++j) {
            PartLight* light = set.lights[j];
            // Stored on the light as well, because LoadLightProgramConstants scales the active
            // lights' colours by it.
            light->fadeWeight = set.weights[j];
            glEnable(GLLight(static_cast<std::int32_t>(j) + 1));
            SetGLLight(static_cast<std::int32_t>(j), light->worldPosition, light->color * set.weights[j],
                       &light->radius, &light->ambientOnly);
        }
        DisableModelLightsFrom(set.lights.size());
    }
    CopyLightList(m_activeLights, set.lights);
}

// Normally 3. With a vision effect, only the lights at the head of the input that belong to its
// gob count: if it owns the first two the limit is 2, and if the first light is another's it is 0,
// so the whole set fades out.
std::int32_t LightManager::FadedSetLimit(const LightList& input) const
{
    const Gob* vision = GetVisionEffect();
    if (vision == nullptr)
        return kFadedSetLimit;
    std::int32_t owned = 0;
    while (owned < kFadedSetLimit && static_cast<std::size_t>(owned) < input.size() &&
           input[static_cast<std::size_t>(owned)]->GetGob() == vision)
        ++owned;
    return owned;
}

// Moves a set that lasts between frames towards the first lights of input, then sorts it and sends
// it to GL. Lights that have left the input stay in the set until their weight is used up.
void LightManager::UpdateFadedSet(LightList& set, const LightList& input, std::int32_t useDynamicWeight)
{
    const float dt = GetFrameTimeStep();
    // The two faded sets can hold the same light at once, so each keeps its weight in a field of
    // its own.
    const auto weightOf = [useDynamicWeight](PartLight* light) -> float& {
        return useDynamicWeight != 0 ? light->dynamicFadeWeight : light->fadeWeight;
    };
    const std::int32_t limit = FadedSetLimit(input);

    for (std::size_t i = set.size(); i-- > 0;) {
        PartLight* light = set[i];
        const int place = PlaceIn(input, light);
        // A light that is neither wanted nor registered may no longer exist, so it is dropped by
        // address alone, before its weight is read.
        if (place < 0 && !Contains(m_allLights, light)) {
            set.erase(set.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        float& weight = weightOf(light);
        if (place >= 0 && place < limit) {
            if (weight < 1.0f)
                weight = RaiseWeight(weight, dt);
            continue;
        }
        // Moves by the plain time step, a third of the rate used for object lights.
        weight -= dt;
        if (weight < 0.0f) {
            weight = 0.0f;
            set.erase(set.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // Make room for the wanted lights that pop in at full strength.
    std::int32_t arriving = 0;
    for (std::int32_t p = 0; p < limit && static_cast<std::size_t>(p) < input.size(); ++p) {
        const PartLight* light = input[static_cast<std::size_t>(p)];
        if (light->IsFading() == 0 && !Contains(set, light))
            ++arriving;
    }
    // Negative when the limit has dropped below the size of the set, in which case more lights
    // have to go.
    std::int32_t room = limit - static_cast<std::int32_t>(set.size());
    while (arriving > room) {
        std::size_t evict = set.size();
        for (std::size_t i = set.size(); i-- > 0;) {
            const int place = PlaceIn(input, set[i]);
            if (place < 0 || place > limit) {
                evict = i;
                break;
            }
        }
        // Nothing left that may be evicted, so the arriving lights have to wait for a place.
        if (evict == set.size())
            break;
        set.erase(set.begin() + static_cast<std::ptrdiff_t>(evict));
        ++room;
    }

    if (limit > 0) {
        for (std::int32_t p = 0; p < limit && static_cast<std::size_t>(p) < input.size() &&
                                 set.size() < static_cast<std::size_t>(limit);
             ++p) {
            PartLight* light = input[static_cast<std::size_t>(p)];
            float& weight = weightOf(light);
            if (!Contains(set, light)) {
                set.push_back(light);
                // A fading light starts at 0 but is raised at once below, so it already gives a
                // little light this frame: 0.1 for a time step of 0.1. In ApplyObjectLights a new
                // light waits until the next frame.
                weight = light->IsFading() != 0 ? 0.0f : 1.0f;
            }
            weight = RaiseWeight(weight, dt);
        }
    }

    SortLights(set);
    for (std::size_t k = 0; k < set.size(); ++k) {
        PartLight* light = set[k];
        glEnable(GLLight(static_cast<std::int32_t>(k) + 1));
        SetGLLight(static_cast<std::int32_t>(k), light->worldPosition,
                   light->color * (weightOf(light) * light->multiplier), &light->radius, &light->ambientOnly);
    }
    DisableModelLightsFrom(set.size());
    g_lightsChanged = 1;
}

// State 1 turns the headlight on. A negative state turns it on only when the caller asks for that,
// as the dynamic pass does and the other does not; any other state turns it off.
void LightManager::ApplyHeadlightRule(bool onWhenUnknown)
{
    const std::int32_t state = GetLight0State();
    if (state == 1 || (onWhenUnknown && state < 0))
        ApplyHeadlight();
    else
        DisableLight0();
}

void LightManager::ApplyFadedLights()
{
    UpdateFadedSet(m_fadedLights, m_activeLights, 0);
    ApplyHeadlightRule(false);
    m_mode = 0;
}

void LightManager::ApplyFadedDynamicLights()
{
    LightList dynamic;
    for (PartLight* light : m_activeLights) {
        // Type 1 only, a narrower test than the nonzero type asked of a main dynamic light. The
        // active list's order is kept, so the limit falls on the highest-ranking ones.
        if (light->dynamicType == 1)
            dynamic.push_back(light);
    }
    UpdateFadedSet(m_fadedDynamicLights, dynamic, 1);
    ApplyHeadlightRule(true);
    // From here EnableLightFor looks lights up in the faded dynamic set, the one just sent to GL.
    m_mode = 1;
}

void LightManager::ApplyHeadlight()
{
    glLightfv(GL_LIGHT0, GL_AMBIENT, kHeadlightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kHeadlightDiffuse);
    // Placed at the camera, so it has to be set again whenever the camera moves.
    const Vector eye = RenderCameraPosition();
    const GLfloat position[4] = {eye.x, eye.y, eye.z, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    EnableLight0();
}

// Turns on the GL light whose number is the light's place plus 1 in the list the current mode
// points to. It sends no colour or position, and returns false without touching GL when the light
// is not in that list.
bool LightManager::EnableLightFor(const PartLight* light) const
{
    const int place = PlaceIn(m_mode == 1 ? m_fadedDynamicLights : m_activeLights, light);
    if (place < 0)
        return false;
    glEnable(GLLight(place + 1));
    return true;
}

void LightManager::EndLightPass()
{
    for (const PartLight* light : m_mainDynamicLights) {
        EnableLightFor(light);
        g_lightsChanged = 1;
    }
}

// Appends to the text already in buffer and returns buffer. For a count below 1 it returns a
// separate empty string and leaves buffer as it was. It also loads the camera rows and darkens
// every slot, so that the program has defined inputs before LoadLightProgramConstants fills them.
char* LightManager::AppendLightProgramText(char* buffer, std::size_t size, int lightCount)
{
    static char empty[1] = {'\0'};
    if (lightCount < 1)
        return empty;
    LoadCameraProgramRegisters();
    AppendText(buffer, size, "%s", kLightTextHeader);
    for (int k = 0; k < lightCount; ++k) {
        const int u = kFirstLightRegister - kRegistersPerLight * k;
        DarkenLightSlot(u);
        // The second light has u = 82: position in 82, attenuation in 78, ambient in 81 and
        // diffuse in 80. Register u - 3 is loaded with the others but not read by this text.
        AppendText(buffer, size, kLightTextBlock, u, u - 4, u - 1, u - 2);
    }
    AppendText(buffer, size, "%s", kLightTextTrailer);
    return buffer;
}

// Fills the register slots the program text reads, in order: the headlight if it is on, then the
// lights of the chosen list, then darkness. lightCount should be the one the text was built with.
// Without a camera the registers keep their old values.
void LightManager::LoadLightProgramConstants(int lightCount, int useDynamicList)
{
    const Camera* camera = CurrentRenderCamera();
    if (camera == nullptr)
        return;
    const Vector eye = camera->GetPosition();
    // The rows follow the camera's position only: a camera that turns in
    // place keeps them. The first load always happens.
    static Vector loadedAt{0.0f, 0.0f, eye.z == 0.0f ? 1.0f : 0.0f};
    if (eye.x != loadedAt.x || eye.y != loadedAt.y || eye.z != loadedAt.z) {
        LoadCameraProgramRegisters();
        loadedAt = eye;
    }

    int u = kFirstLightRegister;
    int slots = lightCount;
    // The headlight uses up one of the slots, leaving one fewer for the list. Any state but 0
    // counts here, a negative one included.
    if (slots > 0 && GetLight0State() != 0) {
        SetRegister(u, eye.x, eye.y, eye.z, 0.0f);
        SetRegister(u - 1, kHeadlightAmbient[0], kHeadlightAmbient[1], kHeadlightAmbient[2], 1.0f);
        SetRegister(u - 2, kHeadlightDiffuse[0], kHeadlightDiffuse[1], kHeadlightDiffuse[2], 1.0f);
        SetRegister(u - 3, 0.0f, 0.0f, 0.0f, 1.0f);
        SetRegister(u - 4, 1.0f, 1.0f, 1.0f, 1.0f);
        u -= kRegistersPerLight;
        --slots;
    }
    const LightList& lights = useDynamicList != 0 ? m_fadedDynamicLights : m_activeLights;
    for (std::size_t i = 0; i < lights.size() && slots > 0; ++i, --slots, u -= kRegistersPerLight) {
        const PartLight* light = lights[i];
        const float weight = useDynamicList != 0 ? 1.0f : light->fadeWeight;
        const Vector c = light->color * weight;
        const Vector& p = light->worldPosition;
        SetRegister(u, p.x, p.y, p.z, 0.0f);
        // The program scales the ambient register by attenuation alone and the diffuse one by the
        // angle to the normal as well, so an ambient-only light reaches surfaces whichever way
        // they face.
        if (light->ambientOnly != 0) {
            SetRegister(u - 1, c.x, c.y, c.z, 1.0f);
            SetRegister(u - 2, 0.0f, 0.0f, 0.0f, 1.0f);
        } else {
            SetRegister(u - 1, 0.0f, 0.0f, 0.0f, 1.0f);
            SetRegister(u - 2, c.x, c.y, c.z, 1.0f);
        }
        SetRegister(u - 3, 0.0f, 0.0f, 0.0f, 1.0f);
        // The same floor as the GL lights': a radius of 0 would divide by 0.
        const float r = std::max(light->radius, kMinAttenuationRadius);
        // Constant 1, linear 0 and the quadratic factor of SetGLLight, so that both paths fade
        // with distance alike.
        SetRegister(u - 4, 1.0f, 0.0f, 9.0f / (2.0f * r * r), 1.0f);
    }
    // The program adds up all its slots, so unused ones must be darkened or lights of an earlier
    // load would still shine. With four slots, a headlight and two lights, the slot at 72 is
    // darkened.
    for (; slots > 0; --slots, u -= kRegistersPerLight)
        DarkenLightSlot(u);
}
