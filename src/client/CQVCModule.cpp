#include "client/CQVCModule.h"

#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVClientOptions.h"
#include "net/CQVMessage.h"
#include "render/scene/Camera.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CServerAppCore.h"

namespace {

constexpr const char* kHakFolder = "HAK:";

// An empty name is none; any other must be a plain resource name, since it
// becomes part of a file name.
bool IsNoneOrPlainName(const CExoText& name)
{
    return name.IsEmpty() || CServerAppCore::IsPlainModuleName(name);
}

} // namespace

CQVCModule::CQVCModule() : CGameObject(kObjectTypeModule, kInvalidObjectId) {}

// The area's objects hold gobs of the scene the camera draws: the area goes
// first, the camera after it.
CQVCModule::~CQVCModule()
{
    m_area.reset();
    m_camera.reset();
}

bool CQVCModule::LoadFromMessage(CQVMessage& message)
{
    const CExoText moduleName = message.ReadText(32);
    const CExoText displayName = message.ReadLocText();
    const std::uint8_t minutesPerHour = message.ReadUInt8(8);
    const CResName hak = message.ReadResName(16);
    const CResName movie = message.ReadResName(16);
    if (message.IsReadPastEnd() || message.HasUnreadData() || !IsNoneOrPlainName(hak.GetText()) ||
        !IsNoneOrPlainName(movie.GetText())) {
        return false;
    }
    if (!hak.GetText().IsEmpty()) {
        CExoResourceManager* const manager = GetExoResourceManager();
        if (manager == nullptr ||
            !manager->AddArchiveSource(CExoText(kHakFolder) + hak.GetText(), CExoResourceManager::kPriorityAfterImages)) {
            return false;
        }
    }
    m_moduleName = moduleName;
    m_displayName = displayName;
    m_minutesPerHour = minutesPerHour;
    m_hakName = hak;
    m_startMovie = movie;
    CreateCamera();
    return true;
}

void CQVCModule::SetDayPhase(std::uint8_t phase, std::uint32_t changeMs)
{
    static constexpr std::uint8_t kNight = 2;
    static constexpr std::uint8_t kDawn = 3;
    m_phaseChangeSeconds = static_cast<float>(changeMs / 1000);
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

void CQVCModule::SetFreeLookTurn(float value)
{
    if (m_cameraMode == kCameraModeFreeLook) {
        m_freeLookTurnInput = -value;
    }
}

void CQVCModule::SetNavigateRates(const NavigateRates& rates)
{
    if (m_cameraMode == kCameraModeNavigate) {
        m_navigateRates = rates;
    }
}

CQVCameraOnAStick* CQVCModule::GetStickCamera() const
{
    if (m_camera == nullptr) {
        return nullptr;
    }
    return static_cast<CQVCameraOnAStick*>(m_camera->GetBehavior(CQVCameraOnAStick::kTypeId));
}

void CQVCModule::FollowCreature(const CQVCCreature* creature, const Vector& point, const Vector& facing)
{
    CQVCameraOnAStick* const stick = GetStickCamera();
    if (stick == nullptr) {
        return;
    }
    Gob* const model = creature != nullptr ? creature->GetModelPart(CQVCAnimBase::kPartModel) : nullptr;
    if (model != nullptr) {
        stick->Bind(model, creature->GetCameraDistance(), creature->GetCameraHeight());
    } else {
        stick->Bind(nullptr, stick->GetDistance(), stick->GetHeight());
        stick->SetFixedTarget(point, facing);
    }
}

void CQVCModule::SaveCamera()
{
    if (const CQVCameraOnAStick* const stick = GetStickCamera()) {
        stick->SaveState(m_savedCamera);
    }
}

std::int32_t CQVCModule::RestoreSavedCamera()
{
    CQVCameraOnAStick* const stick = GetStickCamera();
    if (stick == nullptr || m_savedCamera.saved == 0) {
        SetOptionsCameraMode(kCameraModeStick);
        return 0;
    }
    stick->Bind(static_cast<Gob*>(m_savedCamera.followed.Get()), m_savedCamera.distance, m_savedCamera.height);
    m_cameraMode = kCameraModeStick;
    SetOptionsCameraMode(m_cameraMode);
    return 1;
}

std::int32_t CQVCModule::StartFreeLook(const CQVCCreature* creature)
{
    if (creature == nullptr) {
        return 0;
    }
    m_cameraMode = kCameraModeFreeLook;
    SetOptionsCameraMode(kCameraModeFreeLook);
    return 1;
}

std::int32_t CQVCModule::UseNavigateCamera()
{
    if (m_options != nullptr && m_options->cameraMode == kCameraModeStick && GetStickCamera() == nullptr) {
        return 0;
    }
    m_cameraMode = kCameraModeNavigate;
    SetOptionsCameraMode(kCameraModeNavigate);
    return 1;
}

void CQVCModule::SetOptionsCameraMode(std::int32_t mode)
{
    if (m_options != nullptr) {
        m_options->SetCameraMode(static_cast<std::uint8_t>(mode));
    }
}

void CQVCModule::AimCamera(const Vector& target)
{
    if (CQVCameraOnAStick* const stick = GetStickCamera()) {
        stick->AimAt(target);
    }
}

void CQVCModule::SetArea(std::unique_ptr<CQVCArea> area)
{
    m_area = std::move(area);
}

void CQVCModule::Update(float seconds)
{
    if (m_area == nullptr || m_camera == nullptr) {
        return;
    }
    m_area->Update(seconds);
    m_camera->Update(seconds);
}
