// Feat uses per day and the skill figure of skill checks.
#include <algorithm>

#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPlaceable.h"
#include "server/rules/CQVFeatEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSkillEntry.h"

namespace {

// Returned for a held feat that has no record in FeatUses, and also the cap for counted feats, so
// a caller cannot tell the two apart at 100.
constexpr std::uint8_t kUnlimitedUses = 100;
constexpr std::uint8_t kNoneSelected = 255;
constexpr std::int32_t kSkillRankLimit = 127;
constexpr std::int32_t kSightPenalty = 4;
// The skill a placeable the creature talks with can raise.
constexpr std::uint8_t kPlaceableSkill = 0;

// The feat chain of a skill: the first feat held gives 3, 2 or 1.
struct SkillFeatChain {
    // HasFeat is asked in this order and the first hit ends the search, so the bonuses do not add
    // up.
    std::uint16_t plusThree;
    std::uint16_t plusTwo;
    std::uint16_t plusOne;
};

// Indexed by skill number, so the order of the rows matters. A skill numbered 8 or higher has no
// chain and gets no feat bonus.
constexpr SkillFeatChain kChains[] = {
    {120, 119, 12}, // 0
    {118, 117, 7},  // 1
    {118, 117, 7},  // 2
    {122, 121, 10}, // 3
    {122, 121, 10}, // 4
    {120, 119, 12}, // 5
    {120, 119, 12}, // 6
    {122, 121, 10}, // 7
};

} // namespace

// An unknown feat or one the creature lacks gives 0. With usesPerDay 5 and usesMade 2 in its
// record, a feat gives 3.
std::uint8_t CQVSCreatureStatistics::GetRemainingFeatUses(std::uint16_t feat) const
{
    const CQVRules* const rules = GetRules();
    if (rules == nullptr || rules->GetFeat(feat) == nullptr || !HasFeat(feat)) {
        return 0;
    }
    const CQVFeatEntry& entry = *rules->GetFeat(feat);
    for (const auto& use : FeatUses) {
        if (use->featId == feat) {
            const auto left = static_cast<std::uint8_t>(entry.usesPerDay - use->usesMade);
            return std::min(left, kUnlimitedUses);
        }
    }
    return kUnlimitedUses;
}

// Only counts up a record that already exists; without one nothing changes, and
// GetRemainingFeatUses goes on answering 100.
void CQVSCreatureStatistics::UseFeat(std::uint16_t feat)
{
    for (const auto& use : FeatUses) {
        if (use->featId == feat) {
            ++use->usesMade;
        }
    }
}

// Looks up the conversation partner among the placeables; when no placeable is found under that
// id, the bonus is 0.
std::int32_t CQVSCreatureStatistics::PlaceableSkillBonus() const
{
    CServerExoApp* const server = GetServerExoApp();
    if (Creature == nullptr || server == nullptr) {
        return 0;
    }
    const CQVSPlaceable* const partner = server->FindPlaceable(Creature->conversationPartner);
    return partner != nullptr ? partner->skillBonus : 0;
}

// A non-zero baseOnly gives just the stored rank. Otherwise effects, the key ability, feats and
// the placeable's bonus are added. A stored rank of 4 on a Strength skill with StrMod 2 and
// impaired sight gives 4 + 2 - 4 = 2 before effects and feats.
std::int8_t CQVSCreatureStatistics::GetSkillRank(std::uint8_t skill, CQVSObject* versus, std::int32_t baseOnly) const
{
    const CQVRules* const rules = GetRules();
    const CQVSkillEntry* const entry = rules != nullptr ? rules->GetSkill(skill) : nullptr;
    if (entry == nullptr || skill >= rules->GetSkillCount()) {
        return 0;
    }
    const std::int32_t stored = skill < SkillRanks.size() ? SkillRanks[skill] : 0;
    std::int32_t rank = stored;
    if (baseOnly == 0) {
        // This must come before the bonuses: a skill that needs training stays at 0 without a
        // stored rank, however large the bonuses would be.
        if (stored == 0 && (entry->flags & CQVSkillEntry::kUntrained) == 0) {
            return 0;
        }
        if (Creature != nullptr) {
            rank += Creature->SumEffectBonuses(CQVSCreature::kBonusSkill, versus, nullptr, 0, 0, 0, 0, skill,
                                               kNoneSelected, 0);
        }
        // Strength and Dexterity skills need the creature to see.
        const std::int32_t sightPenalty = Creature != nullptr && Creature->IsSightImpaired() != 0 ? kSightPenalty : 0;
        switch (entry->keyAbility) {
        case kStrength: rank += StrMod - sightPenalty; break;
        case kDexterity: rank += EffectiveDexterityModifier() - sightPenalty; break;
        case kConstitution: rank += ConMod; break;
        case kIntelligence: rank += IntMod; break;
        case kWisdom: rank += WisMod; break;
        case kCharisma: rank += ChaMod; break;
        default: break;
        }
        // A creature holding feats 119 and 12 gets 2 for skill 0, not 3.
        if (skill < std::size(kChains)) {
            const SkillFeatChain& chain = kChains[skill];
            if (HasFeat(chain.plusThree)) {
                rank += 3;
            } else if (HasFeat(chain.plusTwo)) {
                rank += 2;
            } else if (HasFeat(chain.plusOne)) {
                rank += 1;
            }
        }
        if (skill == kPlaceableSkill) {
            rank += PlaceableSkillBonus();
        }
    }
    // The sum is kept in 32 bits and clamped to -127..127 first, so the cast to a signed byte
    // cannot wrap.
    return static_cast<std::int8_t>(std::clamp(rank, -kSkillRankLimit, kSkillRankLimit));
}
