// The creature standing in a screen's 3D view: the character-generation hub
// and its portrait step pose the character being built in a small room.
#include <cmath>

#include "client/CQVCAnimBase.h"
#include "client/CQVCCreature.h"
#include "platform/WinRuntime.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"

namespace {

constexpr const char* kCameraHook = "camerahook";
constexpr float kGuiSceneAmbient = 0.8f;
// The alignment bands of the light rig's animations.
constexpr std::int16_t kEvilBelow = 40;
constexpr std::int16_t kNeutralBelow = 60;
constexpr int kLoopFlags = 2;
// A gesture plays once over the pose, and the pose comes back after it.
constexpr int kGestureFlags = 33;
constexpr int kPoseAfterGestureFlags = 96;
constexpr const char* kPoseAnimation = "pause1";
// Fidgets come every 10 to 30 seconds.
constexpr std::int32_t kLeastIdleSeconds = 10;
constexpr std::int32_t kIdleSpreadSeconds = 21;
constexpr const char* kFidgets[] = {"pause2", "listen"};

const char* AlignmentAnimation(std::int16_t goodEvil)
{
    if (goodEvil < kEvilBelow)
        return "evil";
    return goodEvil < kNeutralBelow ? "neutral" : "good";
}

} // namespace

void CQVCCreature::SetupGuiScene(Scene* scene, Camera* camera, Gob* light, const CQVCCreature* source)
{
    const CQVCCreature& posed = source != nullptr ? *source : *this;
    if (light != nullptr) {
        light->PlayAnimation(AlignmentAnimation(posed.GetStats().GetGoodEvil()), kLoopFlags, 1.0f, 0.0f);
        if (camera != nullptr) {
            camera->AttachToPart(light, kCameraHook, Gob::kAttachTranslate);
            camera->SetFieldOfView(kGuiFieldOfView);
        }
    }
    PlaceInGuiScene(scene, camera, kGuiBodyView);
}

void CQVCCreature::PlaceInGuiScene(Scene* scene, Camera* camera, bool headView)
{
    AttachToScene(scene);
    // No area lights a screen's small room: the model stands in the even
    // light an area's ambient gives its creatures.
    if (scene != nullptr)
        scene->SetAmbientColor(kGuiSceneAmbient, kGuiSceneAmbient, kGuiSceneAmbient);
    SetPosition(Vector{0.0f, 0.0f, 0.0f});
    auto* raise = camera != nullptr ? dynamic_cast<CVorBehaviorAttachTranslate*>(
                                          camera->GetBehavior(CVorBehaviorAttachTranslate::kTypeId))
                                    : nullptr;
    if (raise == nullptr)
        return;
    const float height = GetCameraHookHeight();
    raise->worldSpace = headView ? 0 : 1;
    raise->translation = headView ? Vector{0.0f, height, 0.0f} : Vector{0.0f, 0.0f, height};
}

float CQVCCreature::GetCameraHookHeight() const
{
    const Gob* body = GetModelPart(CQVCAnimBase::kPartModel);
    Vector hook;
    if (body == nullptr || body->GetPartWorldTransform(kCameraHook, &hook, nullptr) == 0)
        return GetCameraHeight();
    return hook.z - body->GetPosition().z;
}

void CQVCCreature::PlayGuiAnimation(const char* name, int flags)
{
    for (const std::uint8_t part : {CQVCAnimBase::kPartModel, CQVCAnimBase::kPartHead}) {
        if (Gob* model = GetModelPart(part))
            model->PlayAnimation(name, flags, 1.0f, 0.0f);
    }
}

void CQVCCreature::PlayGuiIdleGesture(const char* name)
{
    PlayGuiAnimation(name, kGestureFlags);
    PlayGuiAnimation(kPoseAnimation, kPoseAfterGestureFlags);
}

void CQVCCreature::UpdateGuiIdleAnimation(float seconds)
{
    if (!std::isfinite(seconds) || seconds < 0.0f)
        return;
    // The first frame only sets the clock going.
    const bool armed = m_guiIdleTimer > 0.0f;
    m_guiIdleTimer -= seconds;
    if (armed && m_guiIdleTimer > 0.0f)
        return;
    if (armed)
        PlayGuiIdleGesture(kFidgets[Zel::rand() % 2]);
    m_guiIdleTimer = static_cast<float>(kLeastIdleSeconds + Zel::rand() % kIdleSpreadSeconds);
}
