// The class bonus bundles a creature's alignment earns.
#include "server/creatures/CQVSCreature.h"

#include <memory>

#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

constexpr std::uint16_t kTypeGoodBundle = 108;
constexpr std::uint16_t kTypeEvilBundle = 109;
constexpr std::int16_t kFullyGood = 100;
constexpr std::int16_t kFullyEvil = 0;

} // namespace

// Only the exact ends of the scale earn a bundle: 100 the good one, 0 the evil one, while 99 or 1
// loses both. Old bundles go before a new one is applied, so repeated calls do not stack them.
void CQVSCreature::UpdateAlignmentBonusEffect()
{
    // Stops after one removal, since the index and count no longer fit the shortened list.
    auto removeFirstOfType = [this](std::uint16_t type) {
        for (std::int32_t index = 0; index < GetEffectCount(); ++index) {
            if (GetEffect(index)->type == type) {
                RemoveEffect(GetEffect(index));
                return;
            }
        }
    };
    auto applyBundle = [this](std::uint16_t type) {
        auto bundle = std::make_unique<CGameEffectData>(1);
        bundle->type = type;
        bundle->SetDurationType(kDurationInnate);
        bundle->SetCategory(0);
        bundle->creatorId = GetId();
        bundle->spellId = -1;
        // ApplyGameEffect takes a raw pointer, so release gives up ownership; otherwise the bundle
        // would be freed when the lambda ends.
        ApplyGameEffect(bundle.release(), 0, 0);
    };
    const std::int16_t goodEvil = GetStatistics().GoodEvil;
    if (goodEvil == kFullyGood) {
        removeFirstOfType(kTypeEvilBundle);
        removeFirstOfType(kTypeGoodBundle);
        applyBundle(kTypeGoodBundle);
    } else if (goodEvil == kFullyEvil) {
        removeFirstOfType(kTypeGoodBundle);
        removeFirstOfType(kTypeEvilBundle);
        applyBundle(kTypeEvilBundle);
    } else {
        removeFirstOfType(kTypeGoodBundle);
        removeFirstOfType(kTypeEvilBundle);
    }
}
