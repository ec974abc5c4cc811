#include "audio/CExoSoundSystem.h"
#include "client/CQVCMessage.h"
#include "net/MessageMajor.h"

namespace {

constexpr std::uint8_t kMinorHeal = 2;
constexpr std::uint8_t kMinorInvulnerability = 4;
constexpr std::int32_t kHealSoundGroup = 21;

} // namespace

bool CQVCMessage::SendCheatHeal()
{
    if (CExoSoundSystem* const sounds = GetSoundSystem()) {
        sounds->PlaySoundOneShot(CExoText("HEAL_PLAYER"), kHealSoundGroup);
    }
    return SendEmpty(MessageMajor::Cheat, kMinorHeal);
}

bool CQVCMessage::SendCheatInvulnerability()
{
    return SendEmpty(MessageMajor::Cheat, kMinorInvulnerability);
}
