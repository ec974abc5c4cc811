#include "client/CQVCModule.h"

#include "client/CQVCAnimBase.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "render/scene/Camera.h"

CQVCModule::CQVCModule() : CGameObject(kObjectTypeModule, kInvalidObjectId) {}

// The area's objects hold gobs of the scene the camera draws: the area goes
// first, the camera after it.
CQVCModule::~CQVCModule()
{
    m_area.reset();
    m_camera.reset();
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
        return 0;
    }
    stick->Bind(static_cast<Gob*>(m_savedCamera.followed.Get()), m_savedCamera.distance, m_savedCamera.height);
    m_cameraMode = kCameraModeStick;
    return 1;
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
