#include "client/CQVCModule.h"

CQVCModule::CQVCModule() : CGameObject(kObjectTypeModule, kInvalidObjectId) {}

CQVCModule::~CQVCModule() = default;

void CQVCModule::AimCamera(const Vector& target)
{
    const Vector toward = target - m_camera.position;
    if (toward.IsFinite() && toward.Magnitude() >= kMinDirectionLength) {
        m_camera.facing = toward.Normalized();
    }
}
