#include "client/CQVCCreature.h"

CQVCCreature::CQVCCreature() : CQVCObject(kObjectTypeCreature) {}

CQVCCreature::~CQVCCreature() = default;

namespace {

// The menu's power kinds, and the squared distance of a menu on oneself.
constexpr std::int32_t kHostilePowers = 1;
constexpr std::int32_t kFriendlyPowers = 3;
constexpr float kSelfSquaredDistance = 0.0001f;

} // namespace

void CQVCCreature::AppendPowerMenu(bool onSelf, float squaredDistance, std::int32_t currentPoints,
                                   std::uint32_t itemMask)
{
    if (onSelf) {
        m_stats.AppendPowerActions(m_actionMenu, kFriendlyPowers, currentPoints, 0, itemMask, kSelfSquaredDistance);
    } else {
        m_stats.AppendPowerActions(m_actionMenu, kHostilePowers, currentPoints, 0, itemMask, squaredDistance);
    }
}
