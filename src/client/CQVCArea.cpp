#include "client/CQVCArea.h"

#include "audio/CExoSoundSystem.h"

namespace {

// The scene's wind for each wind power: one direction across the ground,
// stronger with each step, so that grass and particles lean the same way in
// every area.
constexpr Vector kSceneWindByPower[CQVCArea::kMaxWindPower + 1] = {
    {0.0f, 0.0f, 0.0f},
    {0.4f, 0.3f, 0.0f},
    {1.2f, 0.9f, 0.0f},
};

} // namespace

CQVCArea::CQVCArea() : CGameObject(kObjectTypeArea, kInvalidObjectId) {}

CQVCArea::~CQVCArea() = default;

void CQVCArea::AssignId(ObjectId id)
{
    SetId(id);
}

std::int32_t CQVCArea::SetWindPower(std::uint8_t windPower)
{
    if (windPower > kMaxWindPower) {
        return 0;
    }
    m_sceneWind = kSceneWindByPower[windPower];
    return CQVArea::SetWindPower(windPower);
}

void CQVCArea::ResumeSounds()
{
    if (CExoSoundSystem* const sound = GetSoundSystem()) {
        sound->SetSoundMode(0);
    }
    m_ambientSound.Restart();
}
