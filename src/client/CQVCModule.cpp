/*
 * Keeps the client's module: reads its description from the load message, holds its area, clock
 * and day phase, and decides which behaviour drives its one camera. The options hold the camera
 * mode asked for and m_cameraMode the one last installed, and UpdateCameraMode brings the second
 * in line with the first. Switches to another view save the stick camera beforehand, so that
 * RestoreSavedCamera can bring it back. LoadModule makes the camera and SetArea brings the area.
 * Update needs both, and runs the area before the camera.
 */
#include "client/CQVCModule.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/CClientAppCore.h"
#include "client/CClientGuiLink.h"
#include "client/CClientExoApp.h"
#include "client/CQVBehaviorCameraCombat.h"
#include "client/CQVBehaviorCameraDialog.h"
#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCameraDeath.h"
#include "client/CQVCameraFreeLook.h"
#include "client/CQVCameraNavigate.h"
#include "client/CQVClientOptions.h"
#include "exobase/CExoSystem.h"
#include "gui/CQVGuiInGameDirector.h"
#include "net/CQVMessage.h"
#include "platform/WinRuntime.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Behavior.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerHostLink.h"

namespace {

// The mode 1 preset: the camera's own follow with fixed limits.
constexpr float kFixedMinDistance = 5.0f;
constexpr float kFixedMaxDistance = 20.0f;
constexpr float kFixedMinPitch = 1.0f;
constexpr float kFixedMaxPitch = 50.0f;
constexpr float kFixedFieldOfView = 45.0f;
constexpr float kFixedLookAtHeight = 1.0f;
// The loading frame the module's load pumps.
constexpr float kLoadingFrameSeconds = 0.05f;
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr float kTwoPi = 6.2831853f;
// The node of a conversation's camera model the camera hangs on.
constexpr const char* kCameraHookPart = "camerahook";
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr std::int32_t kSecondsPerMinute = 60;

// An empty name is none; any other must be a plain resource name, since it
// becomes part of a file name.
bool IsNoneOrPlainName(const CExoText& name)
{
    // The empty name passes here because the hak and the movie are both optional.
    return name.IsEmpty() || CServerAppCore::IsPlainModuleName(name);
}

// Milliseconds as given, a time below 0 counting as none.
std::int32_t NotBelowZero(std::int32_t ms)
{
    return ms < 0 ? 0 : ms;
}

} // namespace

// These three are shared by all modules and outlive each one. Limits written by the fixed follow
// mode are the ones SetCameraTarget later hands to a new follow.
CQVCModule::FollowLimits CQVCModule::followLimits;
float CQVCModule::shakeStrength = 20.0f;
float CQVCModule::shakePeriod = 30.0f;

CQVCModule::CQVCModule() : CGameObject(kObjectTypeModule, kInvalidObjectId) {}

// The area's objects hold gobs of the scene the camera draws: the area goes
// first, the camera after it.
CQVCModule::~CQVCModule()
{
    // This needs the camera still alive, since it may have to detach it from the model's hook.
    DeleteConversationCameraModel();
    m_area.reset();
    m_camera.reset();
}

// Drops both after a load that failed. Mode -1 records that no behaviour is installed;
// CreateCamera sets the stick mode again.
void CQVCModule::DeleteCameraAndArea()
{
    m_area.reset();
    m_camera.reset();
    m_cameraMode = -1;
}

// Reads the module's description and returns 1, or 0 after dropping camera and area. The name,
// clock and hak members are written only once the whole block has been checked and the hak added,
// so a failed load leaves them as they were.
std::int32_t CQVCModule::LoadModule(CQVMessage& message, CClientExoApp* client)
{
    // The area comes with the area message, which carries what it holds.
    const bool cameraMade = m_camera == nullptr;
    CreateCamera();
    // The camera collision's memory is the process's, but the points it
    // kept are the last module's: a game loaded after another would start
    // its camera pulled in toward where the last one stood.
    followCollision = {};
    closeFollowCollision = {};
    // Only a camera made just now resets the options to the stick. Hence the test for null above
    // must come before CreateCamera.
    if (cameraMade) {
        SetOptionsCameraMode(kCameraModeStick);
    }
    const CExoText moduleName = message.ReadText(32);
    const CExoText displayName = message.ReadLocText();
    const std::uint8_t minutesPerHour = message.ReadUInt8(8);
    const CResName hak = message.ReadResName(16);
    const CResName movie = message.ReadResName(16);
    // A block cut short or with bytes left over, and names that would reach
    // outside their folders, build nothing.
    if (message.IsReadPastEnd() || message.HasUnreadData() || !IsNoneOrPlainName(hak.GetText()) ||
        !IsNoneOrPlainName(movie.GetText())) {
        DeleteCameraAndArea();
        return 0;
    }
    // A named hak that cannot be added fails the whole load. An empty name skips this step.
    if (!hak.GetText().IsEmpty()) {
        CExoResourceManager* const manager = GetExoResourceManager();
        if (manager == nullptr ||
            !manager->AddArchiveSource(CExoText(kHakFolder) + hak.GetText(), CExoResourceManager::kPriorityAfterImages)) {
            DeleteCameraAndArea();
            return 0;
        }
    }
    m_moduleName = moduleName;
    m_displayName = displayName;
    m_minutesPerHour = minutesPerHour;
    // The length of a game hour in real seconds: 2 minutes per hour give 120.
    m_secondsPerHour = static_cast<float>(minutesPerHour * kSecondsPerMinute);
    m_hakName = hak;
    m_startMovie = movie;
    // Without a client the module is still filled in. Only the world timer, the load screen and
    // the bar are left out.
    if (client != nullptr) {
        client->GetCore()->worldTimer.ChangeMinutesPerHour(minutesPerHour);
        client->SetLoadScreenImage(moduleName);
        client->ShowLoadScreen(1, 1, 0);
        // The bar jumps to the end of the second stage, the sum of the first two shares.
        client->SetLoadBarPosition(client->GetLoadBarStageShare(0) + client->GetLoadBarStageShare(1), 0);
        if (CServerHostLink* const host = GetServerHostLink()) {
            host->PumpLoadingFrame(kLoadingFrameSeconds);
        }
    }
    return 1;
}

// Takes the server's day phase and time. The clock is set on each call, but the light is changed
// only when the phase differs.
void CQVCModule::SetDayPhase(std::uint8_t phase, std::uint32_t changeMs)
{
    static constexpr std::uint8_t kNight = 2;
    static constexpr std::uint8_t kDawn = 3;
    // The division is done in whole numbers while the clock keeps the fraction: 2500 ms give 2
    // seconds here and 2.5 in m_clock.
    m_phaseChangeSeconds = static_cast<float>(changeMs / 1000);
    m_clock = static_cast<float>(changeMs) / kMillisecondsPerSecond;
    m_secondsPerHour = static_cast<float>(m_minutesPerHour * kSecondsPerMinute);
    // This return stands after the clock lines, so a repeated phase still corrects the time.
    if (phase == m_dayPhase) {
        return;
    }
    m_dayPhase = phase;
    // Dawn starts from the night's light, dusk from the day's.
    if (m_area != nullptr) {
        m_area->SetNight(phase == kNight || phase == kDawn);
        m_area->ApplyLighting();
    }
}

// Makes the camera with a stick that follows nothing. SetCameraTarget or Update binds a model to
// it later. An existing camera is left alone, with its behaviour.
void CQVCModule::CreateCamera()
{
    if (m_camera != nullptr) {
        return;
    }
    m_camera.reset(Camera::Create(kCameraName));
    m_camera->SetNearFar(kCameraNear, kCameraFar);
    m_camera->SetBehavior(new CQVCameraOnAStick(m_camera.get(), nullptr, CQVCCreature::kDefaultCameraDistance,
                                                CQVCCreature::kDefaultCameraHeight));
    m_cameraMode = kCameraModeStick;
}

CQVCameraOnAStick* CQVCModule::GetStickCamera() const
{
    return GetCameraBehavior<CQVCameraOnAStick>();
}

CVorBehaviorCameraFollow* CQVCModule::GetFollowState() const
{
    CVorBehavior* const behavior = m_camera != nullptr ? m_camera->GetBehavior() : nullptr;
    return behavior != nullptr ? behavior->AsCameraFollow() : nullptr;
}

// ---- The client's state the camera reads ----

std::int32_t CQVCModule::GetOptionsCameraMode() const
{
    // Without options the mode reads as the stick, so the switches below still save a stick
    // camera.
    return m_options != nullptr ? m_options->cameraMode : kCameraModeStick;
}

void CQVCModule::SetOptionsCameraMode(std::int32_t mode)
{
    // Changes only the mode asked for. A caller that has also installed the behaviour sets
    // m_cameraMode itself.
    if (m_options != nullptr) {
        m_options->SetCameraMode(static_cast<std::uint8_t>(mode));
    }
}

bool CQVCModule::IsInCombat() const
{
    return m_core != nullptr && m_core->combatCameraOn != 0;
}

CQVCObject* CQVCModule::GetClientObject(ObjectId id) const
{
    // Null covers a missing core, an unknown id and an object that is not a client object, so
    // callers need a single test.
    CGameObject* const object = m_core != nullptr ? m_core->GetGameObject(id) : nullptr;
    return object != nullptr ? object->AsClientObject() : nullptr;
}

CQVCCreature* CQVCModule::GetPartyLeader() const
{
    // The leader is party member 0.
    return m_core != nullptr ? m_core->GetCreatureById(m_core->party.GetMemberId(0)) : nullptr;
}

// ---- Installing behaviours ----

void CQVCModule::SaveStickCameraForSwitch()
{
    // Must run before the options change and before the new behaviour goes in, since it depends on
    // the old mode and the old stick. Coming from another mode it saves nothing, which keeps the
    // earlier saved stick for the way back.
    if (GetOptionsCameraMode() == kCameraModeStick) {
        SaveCamera();
    }
}

void CQVCModule::InstallBehavior(CVorBehavior* behavior)
{
    // The camera is not checked here. Each caller has to make sure it exists.
    m_camera->SetBehavior(behavior);
}

CQVCameraOnAStick* CQVCModule::InstallStickCamera(Gob* followed, float distance, float height)
{
    // The new stick is returned so that the caller can still set its heading.
    auto* const stick = new CQVCameraOnAStick(m_camera.get(), followed, distance, height);
    InstallBehavior(stick);
    return stick;
}

void CQVCModule::InstallFreeLook(Gob* model, float eyeHeight, std::int32_t effect)
{
    InstallBehavior(new CQVCameraFreeLook(m_camera.get(), model, eyeHeight, effect));
}

void CQVCModule::FollowModel(Gob* model)
{
    m_camera->AttachFollowBehavior(model);
}

// Switches to the conversation view. m_cameraMode is left alone on purpose of the way back:
// RestoreSavedCamera reads from it which mode ruled before.
void CQVCModule::PushDialogueCamera(std::int32_t style)
{
    if (m_camera == nullptr) {
        return;
    }
    SaveStickCameraForSwitch();
    SetOptionsCameraMode(kCameraModeDialogue);
    InstallBehavior(new CQVBehaviorCameraDialog(m_camera.get(), style));
}

// Makes sure a camera model is loaded and returns 1 if there is one. A model already loaded is
// kept even when another name is given, so a change of model needs DeleteConversationCameraModel
// first.
std::int32_t CQVCModule::LoadConversationCameraModel(const CResName& name)
{
    if (m_cameraModel == nullptr && name.IsSet()) {
        // The name comes from outside this class, so it is checked before it is used to load a
        // model.
        if (!CQVCObject::IsResourceName(name.GetText())) {
            return 0;
        }
        m_cameraModel = CreateModelGob(name.GetText().GetChars(), nullptr, nullptr, nullptr);
        if (m_cameraModel == nullptr) {
            const std::string warning =
                std::string("The conversation's camera model \"") + name.GetText().GetChars() + "\" cannot be loaded";
            ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
        }
    }
    return m_cameraModel != nullptr ? 1 : 0;
}

// Puts the camera model where the object stands, hangs the camera on it and starts the animation.
// Returns the animation's length, or 0 when there is nothing to play or no usable length.
float CQVCModule::PlayConversationCameraAnimation(std::int32_t number, ObjectId id, float fieldOfView)
{
    const CQVCObject* const object = GetClientObject(id);
    if (object == nullptr || m_cameraModel == nullptr || m_camera == nullptr) {
        return 0.0f;
    }
    // The stick has to be saved now, because attaching the camera to the model below replaces it.
    SaveStickCameraForSwitch();
    m_camera->SetNearFar(kCameraNear, kCameraFar);
    const Gob* const model = object->GetModelPart(CQVCAnimBase::kPartModel);
    m_cameraModel->SetPosition(object->GetPosition());
    m_cameraModel->SetOrientation(model != nullptr ? model->GetOrientation() : Quaternion{});
    m_cameraModel->SetScene(m_area != nullptr ? m_area->GetScene() : nullptr);
    m_camera->AttachToPart(m_cameraModel, kCameraHookPart, Gob::kAttach);
    m_cameraAnimationName = CQVGuiInGameDirector::GetCameraAnimationName(number);
    const bool looping = CQVGuiInGameDirector::IsLoopingCameraAnimation(number) != 0;
    // A looping animation is started with 0, the others with the play-once flag.
    m_cameraModel->PlayAnimation(m_cameraAnimationName.GetChars(), looping ? 0 : static_cast<int>(AnimOnce), 1.0f,
                                 0.0f);
    // A field of view of 0 or less means none was given, and the pending one stays as it is.
    if (fieldOfView > 0.0f && m_core != nullptr && m_core->inGameGuiDirector != nullptr) {
        m_core->inGameGuiDirector->SetCameraFieldOfViewPending(fieldOfView);
    }
    float time = 0.0f;
    float length = 0.0f;
    // The model is asked for the length only after the animation has been started. A missing or
    // infinite length gives 0, and a negative one is raised to 0 below.
    if (m_cameraModel->FindAnimation(m_cameraAnimationName.GetChars(), &time, &length) == nullptr ||
        !std::isfinite(length)) {
        return 0.0f;
    }
    return std::max(length, 0.0f);
}

std::int32_t CQVCModule::IsCameraAnimationPlaying() const
{
    // Looks up the name kept by the last PlayConversationCameraAnimation. Deleting the model
    // empties that name, so the answer is then 0.
    return m_cameraModel != nullptr && !m_cameraAnimationName.IsEmpty() &&
                   m_cameraModel->FindAnimation(m_cameraAnimationName.GetChars(), nullptr, nullptr) != nullptr
               ? 1
               : 0;
}

// Frees the conversation's camera model. Calling it again does nothing, because the pointer is
// cleared at the end.
void CQVCModule::DeleteConversationCameraModel()
{
    if (m_cameraModel == nullptr) {
        return;
    }
    // The camera lets go of the model's hook first.
    if (m_camera != nullptr && m_camera->GetBehavior(CVorBehaviorAttach::kTypeId) != nullptr) {
        m_camera->SetBehavior(nullptr);
    }
    // The model leaves the scene at once, even if its deletion has to wait.
    m_cameraModel->SetScene(nullptr);
    DeleteGobWhenSafe(m_cameraModel);
    m_cameraModel = nullptr;
    m_cameraAnimationName = CExoText();
}

// Gives the camera to the creature's own eyes. Returns 0 for an id that is no creature, with
// nothing changed.
std::int32_t CQVCModule::StartFreeLook(ObjectId id)
{
    CQVCObject* const object = GetClientObject(id);
    CQVCCreature* const creature = object != nullptr ? object->AsClientCreature() : nullptr;
    if (creature == nullptr) {
        return 0;
    }
    if (m_camera != nullptr) {
        // Only the stick view is saved and turned into a facing. Coming from another mode, the
        // creature keeps the way it faces.
        if (GetOptionsCameraMode() == kCameraModeStick) {
            // The creature turns to look the way the stick camera looked.
            if (GetStickCamera() != nullptr) {
                creature->SetOrientation(creature->GetPosition() - m_camera->GetPosition());
                creature->SetCurrentFacing(creature->GetOrientation());
            }
            // Comes before InstallFreeLook, which takes the stick away.
            SaveCamera();
        }
        InstallFreeLook(creature->GetModelPart(CQVCAnimBase::kPartModel), creature->GetCameraHeight(),
                        creature->GetFreeLookEffect());
    }
    SetOptionsCameraMode(kCameraModeFreeLook);
    // Both modes are set together, so UpdateCameraMode finds no difference and does not install a
    // second free look.
    m_cameraMode = kCameraModeFreeLook;
    return 1;
}

// Switches to the combat camera on the party leader. It returns 1 even without a camera. The
// options mode changes while m_cameraMode keeps its value for the restore.
std::int32_t CQVCModule::PushCombatCamera()
{
    if (m_camera == nullptr) {
        return 1;
    }
    SaveStickCameraForSwitch();
    SetOptionsCameraMode(kCameraModeCombat);
    auto* const combat = new CQVBehaviorCameraCombat(m_camera.get());
    const CQVCCreature* const leader = GetPartyLeader();
    // With no leader, or one without a model, the combat camera is still installed and follows
    // nothing.
    combat->SetFollowed(leader != nullptr ? leader->GetModelPart(CQVCAnimBase::kPartModel) : nullptr);
    InstallBehavior(combat);
    return 1;
}

// Installs the death camera on the creature's model. It saves no stick and changes neither mode,
// and without a camera or model it leaves the view alone.
void CQVCModule::StartDeathCamera(const CQVCCreature& creature)
{
    Gob* const model = creature.GetModelPart(CQVCAnimBase::kPartModel);
    if (m_camera == nullptr || model == nullptr) {
        return;
    }
    InstallBehavior(new CQVCameraDeath(m_camera.get(), model));
}

std::int32_t CQVCModule::UseNavigateCamera()
{
    // When the options say stick but no stick is installed, there would be nothing to save, so the
    // switch is refused.
    if (m_camera == nullptr || (GetOptionsCameraMode() == kCameraModeStick && GetStickCamera() == nullptr)) {
        return 0;
    }
    SaveStickCameraForSwitch();
    SetOptionsCameraMode(kCameraModeNavigate);
    InstallBehavior(new CQVCameraNavigate(m_camera.get()));
    m_cameraMode = kCameraModeNavigate;
    return 1;
}

// Copies the stick's state. If another behaviour has the camera, the state saved before is kept.
void CQVCModule::SaveCamera()
{
    if (const CQVCameraOnAStick* const stick = GetStickCamera()) {
        stick->SaveState(m_savedCamera);
    }
}

// Brings back the view from before a conversation, a fight or a free look. Returns 1 when a camera
// was put in place, and 0 when nothing was saved or the last mode is not one it can restore.
std::int32_t CQVCModule::RestoreSavedCamera()
{
    // While the fight goes on, the way back leads to the combat camera and not to the stick.
    if (IsInCombat()) {
        PushCombatCamera();
        if (auto* const combat = GetCameraBehavior<CQVBehaviorCameraCombat>()) {
            combat->Reset();
        }
        return 1;
    }
    // With nothing to restore, only the mode asked for goes back to the stick. No behaviour is
    // installed here.
    if (m_savedCamera.saved == 0 || m_camera == nullptr) {
        SetOptionsCameraMode(kCameraModeStick);
        return 0;
    }
    // The pose of the camera now, which a stick taking over from the combat
    // camera keeps, and whether the new stick eases in from the view of a
    // conversation or a free look.
    const Vector position = m_camera->GetPosition();
    const Quaternion orientation = m_camera->GetOrientation();
    // The kind of the present behaviour is read now, because the installs below replace it.
    const bool easeIn = GetCameraBehavior<CQVBehaviorCameraDialog>() != nullptr ||
                        GetCameraBehavior<CQVCameraFreeLook>() != nullptr;
    const bool fromCombat = GetCameraBehavior<CQVBehaviorCameraCombat>() != nullptr;
    // Here m_cameraMode still tells the mode from before a conversation or fight, as neither of
    // those switches writes it.
    if (m_cameraMode != kCameraModeStick && m_cameraMode != kCameraModeFreeLook &&
        m_cameraMode != kCameraModeNavigate) {
        return 0;
    }
    const CQVCCreature* const leader = GetPartyLeader();
    Gob* const leaderModel = leader != nullptr ? leader->GetModelPart(CQVCAnimBase::kPartModel) : nullptr;
    // The saved model may be gone by now, so a null is expected and handled below.
    Gob* model = static_cast<Gob*>(m_savedCamera.followed.Get());
    float distance = m_savedCamera.distance;
    float height = m_savedCamera.height;
    if (m_savedCamera.kind == CQVSavedCamera::kKindStick && leaderModel != nullptr) {
        // The stick goes back to whoever leads now.
        model = leaderModel;
        distance = leader->GetCameraDistance();
        height = leader->GetCameraHeight();
        // The new leader is also written into the saved state, so a later restore starts from the
        // same model and distances.
        m_savedCamera.followed.Set(model);
        m_savedCamera.distance = distance;
        m_savedCamera.height = height;
    }
    if (model == nullptr && leaderModel == nullptr) {
        // Nothing to stand behind: the stick comes back on its own.
        InstallStickCamera(nullptr, distance, height);
        m_cameraMode = kCameraModeStick;
        SetOptionsCameraMode(m_cameraMode);
        return 1;
    }
    // Reached when a view other than the stick was saved and its model is gone. The leader's model
    // stands in for it.
    if (model == nullptr) {
        model = leaderModel;
        distance = leader->GetCameraDistance();
        height = leader->GetCameraHeight();
    }
    if (m_savedCamera.kind == CQVSavedCamera::kKindFreeLook) {
        // The creature behind the model is known only when it is the leader's. Any other model
        // gets -1 as its effect.
        const CQVCCreature* const owner = model == leaderModel ? leader : nullptr;
        InstallFreeLook(model, height, owner != nullptr ? owner->GetFreeLookEffect() : -1);
        m_cameraMode = kCameraModeFreeLook;
    } else {
        CQVCameraOnAStick* const stick = InstallStickCamera(model, distance, height);
        if (fromCombat || easeIn) {
            // The stick picks up the heading the camera looked along.
            stick->SetFacing(RotateVector(orientation, Vector{0.0f, 0.0f, -1.0f}));
            // After a fight the whole pose is kept. After a conversation or a free look only the
            // heading is, and the stick moves the camera itself.
            if (fromCombat) {
                m_camera->SetPosition(position);
                m_camera->SetOrientation(orientation);
            }
        }
        m_cameraMode = kCameraModeStick;
    }
    // Comes after the new behaviour is installed. The camera is off the model's hook by then, so
    // the delete does not strip it of the view just restored.
    DeleteConversationCameraModel();
    SetOptionsCameraMode(m_cameraMode);
    return 1;
}

// Installs the behaviour the options ask for when it differs from the one in place, then looks
// after the modes that use the camera's own follow and records where it stands.
void CQVCModule::UpdateCameraMode(float seconds)
{
    const std::int32_t options = GetOptionsCameraMode();
    // A conversation owns the camera until it ends, and a pending clear-view request must first be
    // met by Update, which clears it.
    if (options == kCameraModeDialogue || reaimRequest != 0 || m_camera == nullptr) {
        return;
    }
    if (options != m_cameraMode) {
        CQVCObject* const followed = GetClientObject(followedId);
        Gob* const model = followed != nullptr ? followed->GetModelPart(CQVCAnimBase::kPartModel) : nullptr;
        // m_cameraMode is not yet changed, so the switch is tried again at the next call, until
        // the followed object has a model.
        if (model == nullptr) {
            return;
        }
        if (m_cameraMode == kCameraModeStick) {
            InstallBehavior(nullptr);
        }
        const CQVCCreature* const creature = followed->AsClientCreature();
        const float distance = creature != nullptr ? creature->GetCameraDistance() : CQVCCreature::kDefaultCameraDistance;
        const float height = creature != nullptr ? creature->GetCameraHeight() : CQVCCreature::kDefaultCameraHeight;
        if (options == kCameraModeNavigate) {
            InstallBehavior(new CQVCameraNavigate(m_camera.get()));
        } else if (options == kCameraModeFreeLook) {
            InstallFreeLook(model, height, creature != nullptr ? creature->GetFreeLookEffect() : -1);
        } else if (options == kCameraModeStick) {
            InstallStickCamera(model, distance, height);
        } else {
            // The modes left over use the camera's own follow.
            FollowModel(model);
        }
        m_cameraMode = options;
    }
    // The last mode is stored at the end of this method, which the stick never reaches. Time spent
    // on the stick therefore keeps modeChanged set, and going from fixed follow to the stick and
    // back applies the preset again.
    if (options != m_lastOptionsCameraMode) {
        modeChanged = 1;
    }
    // The preset is applied once on entry, so the player's later zoom and pitch are not reset on
    // each frame. The view starts at the far and steep limits, distance 20 and pitch 50.
    if (options == kCameraModeFixedFollow && modeChanged != 0) {
        if (CVorBehaviorCameraFollow* const follow = GetFollowState()) {
            followLimits = FollowLimits{kFixedMinDistance, kFixedMaxDistance, kFixedMinPitch, kFixedMaxPitch};
            lookAtOffset = Vector{0.0f, 0.0f, kFixedLookAtHeight};
            follow->offset = lookAtOffset;
            follow->clampDistance = 1.0f;
            follow->minDistance = kFixedMinDistance;
            follow->maxDistance = kFixedMaxDistance;
            follow->clampPitch = 1.0f;
            follow->minPitch = kFixedMinPitch;
            follow->maxPitch = kFixedMaxPitch;
            follow->distance = kFixedMaxDistance;
            follow->pitch = kFixedMaxPitch;
            m_camera->SetFieldOfView(kFixedFieldOfView);
        }
        modeChanged = 0;
    }
    // The camera's own follow chases the player's heading in modes 0 and 2;
    // the stick and the dialogue camera keep their own distance and turn.
    if (options == kCameraModeChase) {
        UpdateChaseCamera();
    } else if (options == kCameraModeCloseChase) {
        UpdateCloseChaseCamera(seconds);
    }
    if (options == kCameraModeStick || options == kCameraModeDialogue) {
        return;
    }
    // SetCameraTarget gives these values to the next follow, so a new target is seen from the same
    // distance and angles.
    recordedDistance = m_camera->GetFollowDistance();
    recordedYaw = m_camera->GetFollowYaw();
    recordedPitch = m_camera->GetFollowPitch();
    m_lastOptionsCameraMode = static_cast<std::uint8_t>(options);
}

void CQVCModule::SetEntryView(const Vector& point, const Vector& facing)
{
    // The view of the entry point goes only to a stick that follows nothing. Once a model is
    // bound, this call changes nothing.
    if (CQVCameraOnAStick* const stick = GetStickCamera(); stick != nullptr && stick->GetFollowed() == nullptr) {
        stick->SetFixedTarget(point, facing);
    }
}

// Makes the camera follow another object. In stick mode it binds the stick, and otherwise it
// starts the camera's own follow with the recorded view. During combat the call is ignored.
void CQVCModule::SetCameraTarget(ObjectId id, std::int32_t reaim)
{
    if (IsInCombat() || m_camera == nullptr) {
        return;
    }
    CQVCObject* const object = GetClientObject(id);
    Gob* const model = object != nullptr ? object->GetModelPart(CQVCAnimBase::kPartModel) : nullptr;
    if (GetOptionsCameraMode() == kCameraModeStick) {
        CQVCCreature* const creature = object != nullptr ? object->AsClientCreature() : nullptr;
        // Stick mode follows creatures only. The return comes before followedId is written, so the
        // old target stays.
        if (creature == nullptr || model == nullptr) {
            return;
        }
        CQVCameraOnAStick* stick = GetStickCamera();
        if (stick == nullptr) {
            stick = InstallStickCamera(model, creature->GetCameraDistance(), creature->GetCameraHeight());
            m_cameraMode = kCameraModeStick;
        }
        // The pose is taken before the stick is changed and bound, since it is put back below when
        // no new aim is wanted.
        const Vector position = m_camera->GetPosition();
        const Quaternion orientation = m_camera->GetOrientation();
        stick->SetDistanceAndHeight(creature->GetCameraDistance(), creature->GetCameraHeight());
        stick->Bind(model, reaim);
        if (reaim == 0) {
            // The camera keeps the pose it had.
            m_camera->SetPosition(position);
            m_camera->SetOrientation(orientation);
            stick->SetFacing(RotateVector(orientation, Vector{0.0f, 0.0f, -1.0f}));
        }
        followedId = id;
        return;
    }
    if (model == nullptr) {
        return;
    }
    const ObjectId previous = followedId;
    followedId = id;
    // Update meets this request on a later frame by searching for a clear yaw, and
    // UpdateCameraMode waits until it has.
    reaimRequest = reaim;
    FollowModel(model);
    smoothedTarget = model->GetPosition();
    if (CVorBehaviorCameraFollow* const follow = GetFollowState()) {
        follow->pitch = followLimits.maxPitch;
        follow->spring = kFollowSmoothing;
        follow->clampPitch = 1.0f;
        follow->clampDistance = 1.0f;
        follow->minPitch = followLimits.minPitch;
        follow->maxPitch = followLimits.maxPitch;
        follow->minDistance = followLimits.minDistance;
        follow->maxDistance = followLimits.maxDistance;
        // A recorded distance of 0 means none was recorded. The follow then starts at its steepest
        // pitch; otherwise the three recorded values replace it.
        if (recordedDistance != 0.0f) {
            follow->distance = recordedDistance;
            follow->yaw = recordedYaw;
            follow->pitch = recordedPitch;
        }
        follow->offset = lookAtOffset;
    }
    // The creatures left and taken refresh how they show.
    if (CQVCObject* const left = GetClientObject(previous)) {
        if (CQVCCreature* const creature = left->AsClientCreature()) {
            creature->SetCameraRefresh(true);
        }
    }
    // The object needs no test here: a null one has no model, and that case returned above.
    if (CQVCCreature* const creature = object->AsClientCreature()) {
        creature->SetCameraRefresh(true);
    }
}

void CQVCModule::AimCamera(const Vector& target)
{
    CQVCameraOnAStick* const stick = GetStickCamera();
    if (stick == nullptr) {
        return;
    }
    // A stick following a model keeps it, placed on it at once.
    if (stick->GetFollowed() != nullptr) {
        // A step of zero seconds places the camera without letting time pass.
        stick->Update(0.0f);
    } else {
        stick->AimAt(target);
    }
}

void CQVCModule::SetFreeLookTurn(float value)
{
    // Ignored outside free look, and a value that is no finite number leaves the last turn in
    // force.
    if (m_cameraMode != kCameraModeFreeLook || !std::isfinite(value)) {
        return;
    }
    if (auto* const freeLook = GetCameraBehavior<CQVCameraFreeLook>()) {
        // The sign is turned round: a value of 0.5 is stored as -0.5.
        freeLook->turnInput = -value;
    }
}

void CQVCModule::SetNavigateRates(const NavigateRates& rates)
{
    if (m_cameraMode != kCameraModeNavigate) {
        return;
    }
    auto* const navigate = GetCameraBehavior<CQVCameraNavigate>();
    if (navigate == nullptr) {
        return;
    }
    // A rate that is no finite number becomes 0, which stops that movement and leaves the other
    // four as given.
    const auto finite = [](float value) { return std::isfinite(value) ? value : 0.0f; };
    navigate->yawRate = finite(rates.yaw);
    navigate->pitchRate = finite(rates.pitch);
    navigate->sidewaysRate = finite(rates.sideways);
    navigate->forwardRate = finite(rates.forward);
    navigate->rollRate = finite(rates.roll);
}

// ---- Shake ----

void CQVCModule::RequestCameraShake(std::int32_t delayMs, std::int32_t durationMs)
{
    // A negative duration counts as none. A request shorter than what is left of the running shake
    // is dropped: with 800 ms left, 500 changes nothing, while 900 replaces duration and delay.
    const std::int32_t duration = NotBelowZero(durationMs);
    if (duration == 0 || duration < m_shake.remaining) {
        return;
    }
    m_shake.remaining = duration;
    m_shake.total = duration;
    m_shake.delay = NotBelowZero(delayMs);
    m_shake.strength = kShakeStrength;
    m_shake.changed = 1;
}

void CQVCModule::RequestCameraJolt(std::int32_t ms)
{
    // A jolt whose time has not gone back to 0 is kept, and the new request is dropped.
    if (m_jolt.time != 0) {
        return;
    }
    m_jolt.time = kJoltMilliseconds;
    m_jolt.strength = NotBelowZero(ms);
    m_jolt.changed = 1;
}

// Moves the shake on by one frame and hands its offset to whichever of the four behaviours has the
// camera. With any other behaviour the shake stands still, its time included.
void CQVCModule::UpdateCameraShake(float seconds)
{
    auto* const stick = GetCameraBehavior<CQVCameraOnAStick>();
    auto* const combat = GetCameraBehavior<CQVBehaviorCameraCombat>();
    auto* const dialogue = GetCameraBehavior<CQVBehaviorCameraDialog>();
    auto* const freeLook = GetCameraBehavior<CQVCameraFreeLook>();
    if (stick == nullptr && combat == nullptr && dialogue == nullptr && freeLook == nullptr) {
        return;
    }
    // The last branch needs no test, since the return above leaves free look as the only one
    // possible.
    const auto apply = [&](float x, float y) {
        if (stick != nullptr) {
            stick->SetShake(x, y);
        } else if (combat != nullptr) {
            combat->SetShake(x, y);
        } else if (dialogue != nullptr) {
            dialogue->SetShake(x, y);
        } else {
            freeLook->SetShake(x, y);
        }
    };
    // The option switched off cancels what is pending; switched on, the
    // shake runs.
    if (m_options != nullptr && !m_options->cameraShake) {
        // Clearing the shake here leads into the test below, which sends a zero offset and so
        // brings the camera to rest in the same frame.
        m_jolt = Jolt{0, 0, 1};
        m_shake = Shake{0, 0, 0, m_shake.total, 1};
    }
    if (m_shake.remaining < 1) {
        apply(0.0f, 0.0f);
        return;
    }
    // A negative or non-finite frame time counts as 0, so the countdown cannot run backwards.
    const float elapsedMs = std::isfinite(seconds) && seconds > 0.0f ? seconds * kMillisecondsPerSecond : 0.0f;
    // A frame longer than the shake is as long as the shake.
    std::int32_t step = elapsedMs < static_cast<float>(m_shake.remaining + m_shake.delay)
                            ? static_cast<std::int32_t>(elapsedMs)
                            : m_shake.remaining + m_shake.delay;
    // The delay is used up first and the rest of the frame goes to the shake. With a delay of 10,
    // 100 left and a frame of 16 ms, 6 ms count and 94 remain.
    if (m_shake.delay > 0) {
        if (m_shake.delay > step) {
            m_shake.delay -= step;
            return;
        }
        step -= m_shake.delay;
        m_shake.delay = 0;
    }
    float x = 0.0f;
    float y = 0.0f;
    if (m_shake.remaining > step) {
        const float r = static_cast<float>(m_shake.remaining);
        const float total = static_cast<float>(m_shake.total);
        // The cosine term is 2 when the shake starts, 0 at half time and near 2 again at the end,
        // while the sine makes it swing once per shakePeriod milliseconds. With a strength of 20
        // the swing reaches at most 40 degrees, about 0.7 radians. The strength is the shared
        // shakeStrength, not the one in m_shake.
        const float a = shakeStrength * (std::cos(kTwoPi * r / total) + 1.0f) * std::sin(kTwoPi * r / shakePeriod) *
                        kRadiansPerDegree;
        // An odd draw shakes the axis the other way, an even one not at all.
        const auto factor = [] { return static_cast<float>(((Zel::rand() + 1) % 2) - 1); };
        // Each axis makes its own draw, so a frame can shake both, one or neither.
        x = a * factor();
        y = a * factor();
    } else {
        // On the last frame x and y are still 0, so the camera comes to rest in the middle.
        m_shake.remaining = 0;
    }
    apply(x, y);
    m_shake.remaining = m_shake.remaining > step ? m_shake.remaining - step : 0;
}

// ---- The area and the frame ----

void CQVCModule::SetArea(std::unique_ptr<CQVCArea> area)
{
    // The area held before is destroyed here, and a null pointer leaves the module without one.
    m_area = std::move(area);
}

CQVMiniGame* CQVCModule::GetMiniGame() const
{
    return m_area != nullptr ? m_area->GetMiniGame() : nullptr;
}

// Runs one frame of the module. Nothing happens, not even on the clock, until both area and camera
// exist.
void CQVCModule::Update(float seconds)
{
    if (m_area == nullptr || m_camera == nullptr) {
        return;
    }
    // A camera target asked for a clear view of it.
    if (reaimRequest != 0) {
        float yaw = 0.0f;
        float pitch = 0.0f;
        // If no clear view is found the angles stay. The request is cleared either way, so the
        // search is made once per request.
        if (FindClearCameraYaw(yaw, pitch, seconds) != 0) {
            if (CVorBehaviorCameraFollow* const follow = GetFollowState()) {
                follow->yaw = yaw;
                follow->pitch = pitch;
            }
        }
        reaimRequest = 0;
    }
    // A followed creature whose model was replaced is followed on its new
    // one.
    if (CQVCameraOnAStick* const stick = GetStickCamera(); stick != nullptr && stick->GetFollowed() == nullptr) {
        // A bind with 0 asks for no new aim. Without a model the stick stays as it is, and the
        // next frame tries again.
        CQVCObject* const followed = GetClientObject(followedId);
        if (Gob* const model = followed != nullptr ? followed->GetModelPart(CQVCAnimBase::kPartModel) : nullptr) {
            stick->Bind(model, 0);
        }
    }
    // The clock stands still while time is frozen. A frame time that is no finite number is kept
    // out, as adding it would spoil the clock for good.
    if ((m_core == nullptr || m_core->timeFreezeMode == 0) && std::isfinite(seconds)) {
        m_clock += seconds;
    }
    // The area goes first, so the camera follows its target to this frame's place and not to the
    // last one. It is updated even when the camera is held.
    m_area->Update(seconds);
    // Under a full-screen panel the world is not seen: the camera holds.
    const CClientGuiLink* const gui = m_core != nullptr ? m_core->guiDirector : nullptr;
    if (gui == nullptr || !gui->HidesWorld()) {
        m_camera->Update(seconds);
    }
}
