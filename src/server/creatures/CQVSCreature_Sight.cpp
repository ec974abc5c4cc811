// What a creature's own sight allows, and whether its concealment hides it
// from a viewer.
#include "server/creatures/CQVSCreature.h"

#include <algorithm>

#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

// The see-all bit stands in for either of the first two in SeesThrough, and the true-seeing bit
// also cancels the impaired one in IsSightImpaired.
constexpr std::uint8_t kVisionSeeConcealed = 0x1;
constexpr std::uint8_t kVisionTrueSeeing = 0x2;
constexpr std::uint8_t kVisionSeeAll = 0x4;
constexpr std::uint8_t kVisionImpaired = 0x8;
constexpr std::uint8_t kVisionBlind = 0x10;

constexpr std::uint16_t kTypeConcealment = 47;
// The concealment effects' walk ends past the sanctuary type.
constexpr std::uint16_t kTypeSanctuary = 63;
constexpr std::int32_t kWillSave = 3;

// Whether the viewer's vision sees through a concealment of the kind.
bool SeesThrough(std::int32_t kind, std::uint8_t vision)
{
    // Kinds 1 and 4 answer to bits 0x1 or 0x4, kind 2 to 0x2 or 0x4. A vision of 0x2 therefore
    // fails against kind 1, since 0x2 & 0x5 is 0. Other kinds hide from every viewer.
    switch (kind) {
    case 1:
    case 4: return (vision & (kVisionSeeConcealed | kVisionSeeAll)) != 0;
    case 2: return (vision & (kVisionTrueSeeing | kVisionSeeAll)) != 0;
    default: return false;
    }
}

} // namespace

std::int32_t CQVSCreature::IsSightImpaired() const
{
    if ((visionFlags & kVisionBlind) != 0) {
        return 1;
    }
    // True seeing makes up for impaired sight but not for blindness, which is why the blind bit is
    // tested first: 0x0A gives 0, while 0x12 has already given 1.
    return (visionFlags & kVisionImpaired) != 0 && (visionFlags & kVisionTrueSeeing) == 0 ? 1 : 0;
}

std::int32_t CQVSCreature::IsConcealedFrom(CQVSCreature& viewer) const
{
    const CQVRules* const rules = GetRules();
    const std::int32_t anyRace = rules != nullptr ? rules->GetRacialTypeCount() : 0;
    const CQVSCreatureStatistics& viewerStats = viewer.GetStatistics();
    // The walk relies on the effects being ordered by rising type: it starts at the first
    // concealment and stops at the first type above 63.
    for (std::int32_t index = GetStatistics().GetEffectListStart(kTypeConcealment); index < GetEffectCount();
         ++index) {
        const CGameEffectData& effect = *GetEffect(index);
        if (effect.type > kTypeSanctuary) {
            break;
        }
        if (effect.type != kTypeConcealment && effect.type != kTypeSanctuary) {
            continue;
        }
        const std::int32_t race = effect.GetInt(1);
        const std::int32_t goodEvil = effect.GetInt(3);
        // A race equal to the racial type count admits viewers of any race, and a goodEvil of 0
        // admits either side.
        const bool admitted =
            (race == viewerStats.Race || race == anyRace) && (goodEvil == 0 || goodEvil == viewerStats.GoodEvil);
        if (effect.type == kTypeConcealment) {
            if (admitted) {
                // The first concealment that admits the viewer settles the answer, so the
                // sanctuaries further on are not looked at.
                return SeesThrough(effect.GetInt(0), viewer.visionFlags) ? 0 : 1;
            }
            continue;
        }
        if (!admitted || GetAttitudeTo(viewer.GetId()) != kAttitudeHostile) {
            continue;
        }
        CQVSPerceptionEntry* const entry = viewer.FindPerceptionEntry(GetId());
        const std::int32_t state = entry != nullptr ? entry->GetSanctuaryState() : CQVSPerceptionEntry::kSanctuaryNone;
        if (state == CQVSPerceptionEntry::kSanctuarySeenThrough) {
            return 0;
        }
        if (state == CQVSPerceptionEntry::kSanctuaryLost) {
            return (viewer.visionFlags & kVisionSeeAll) != 0 ? 0 : 1;
        }
        // The viewer's first meeting with the sanctuary: one Will save, whose
        // outcome the viewer's entry keeps, so that it is not rolled again
        // at every pass.
        const std::int32_t dc = std::clamp(effect.GetInt(4), 0, 0xFFFF);
        // The clamp keeps the narrowing from wrapping: a stored -5 becomes 0, not 65531, and 70000
        // becomes 65535.
        const bool saved = viewer.MakeSavingThrow(kWillSave, static_cast<std::uint16_t>(dc), 0, GetId(), 0) != 0;
        const std::int32_t outcome = saved ? CQVSPerceptionEntry::kSanctuarySeenThrough : CQVSPerceptionEntry::kSanctuaryLost;
        if (!saved) {
            ClearTargetingBy(viewer);
        }
        // The entry is looked up again because the save and the clearing have run since the first
        // lookup.
        if (CQVSPerceptionEntry* const kept = viewer.FindPerceptionEntry(GetId())) {
            kept->SetSanctuaryState(outcome);
        } else {
            viewer.AddPerceptionEntry(GetId(), 0, 0, outcome, 0);
        }
        if (!saved) {
            return 1;
        }
    }
    return 0;
}
