// The creature's own forms of figures the server object keeps simply: its
// armour class on the character sheet, damage scaled by the difficulty and
// soaked by temporary hit points, and the save DC of its powers.
#include "server/creatures/CQVSCreature.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "resources/C2DA.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/rules/CQVSLevelStats.h"

namespace {

constexpr std::int32_t kBaseArmorClass = 10;
constexpr std::int32_t kDodgeCap = 10;
constexpr std::int32_t kDisabledPenalty = -4;
constexpr std::uint16_t kTypeTemporaryHitPoints = 15;
// The difficulty setting that keeps a player character alive at 1 hit
// point.
constexpr std::int32_t kDifficultyKeepPlayerAlive = 5;
constexpr std::int32_t kFloatingDamage = 0;

// The toughness feats: hit points per level.
constexpr std::uint16_t kFeatToughnessImproved = 124;
constexpr std::uint16_t kFeatToughness = 84;
constexpr std::uint16_t kFeatToughnessInnate = 95;

// Feats that raise the save DC of the creature's powers.
constexpr std::uint16_t kFeatPowerFocusMastery = 90;
constexpr std::uint16_t kFeatPowerFocusImproved = 89;
constexpr std::uint16_t kFeatPowerFocus = 88;

// Keeps the low byte and reads it as signed, so sums beyond the range of -128 to 127 wrap: 130
// becomes -126.
std::int8_t Low8(std::int32_t value)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

const C2DA* RuleTable(CQVRulesTableSet::Slot slot)
{
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    return tables != nullptr ? tables->GetTable(slot) : nullptr;
}

} // namespace

// Each kind of bonus is netted against its penalty first and only then cut to a signed byte. The
// kinds wrap separately, and the total is added up in full width.
std::int16_t CQVSCreature::ComputeArmorClass() const
{
    const CQVSCreatureStatistics& stats = GetStatistics();
    std::int32_t total = kBaseArmorClass + stats.GetClassArmorClass();
    total += Low8(stats.ACArmorBonus + stats.ArmorBaseAC - stats.ACArmorPenalty);
    total += Low8(stats.ACShieldBonus - stats.ACShieldPenalty);
    total += Low8(stats.ACDeflectionBonus - stats.ACDeflectionPenalty);
    // The cap applies to the net figure: bonus 14 with penalty 2 gives 10, bonus 14 with penalty 6
    // gives 8. There is no lower cap, so a net penalty counts in full.
    total += Low8(std::min<std::int32_t>(stats.ACDodgeBonus - stats.ACDodgePenalty, kDodgeCap));
    total += stats.GetDexterityModifier(1);
    total += Low8(stats.ACNaturalBonus - stats.ACNaturalPenalty + stats.GetNaturalAC());
    total += stats.GetDuelingBonus(nullptr);
    if (IsDisabled(this) != 0) {
        total += kDisabledPenalty;
    }
    return static_cast<std::int16_t>(total);
}

std::int32_t CQVSCreature::GetHitPointsMax(std::int32_t includeFeatBonus) const
{
    // A creature in tear-down has given its statistics back.
    if (m_statistics == nullptr) {
        return CQVSObject::GetHitPointsMax(includeFeatBonus);
    }
    const CQVSCreatureStatistics& stats = *m_statistics;
    std::int32_t toughness = 0;
    if (includeFeatBonus != 0) {
        // The improved feat replaces the plain one: a creature with both gets 2 per level, not 3.
        toughness = stats.HasFeat(kFeatToughnessImproved) ? 2 : stats.HasFeat(kFeatToughness) ? 1 : 0;
    }
    const CServerExoApp* const server = GetServerExoApp();
    // A controlled NPC of -1 means that the player steers their own character; having no server
    // counts the same. While an NPC is steered, a player character is figured from maxHitPoints
    // below.
    const bool steeringOwnCharacter = server == nullptr || server->GetPartyState().GetControlledNPC() == -1;
    const std::int32_t levels = stats.GetTotalLevel(0);
    if (stats.IsPC != 0 && steeringOwnCharacter) {
        std::int32_t total = 0;
        for (std::int32_t level = 0; level < levels; ++level) {
            const CQVSLevelStats* const record = stats.GetLevelStats(level);
            // Each level yields at least 1 before toughness is added: hit die 6 with ConMod -7
            // gives 1, or 3 with the improved feat. A missing record counts as a hit die of 0.
            total += std::max<std::int32_t>((record != nullptr ? record->hitDie : 0) + stats.ConMod, 1) + toughness;
        }
        return total;
    }
    // The innate feat counts even when the caller leaves feat bonuses out, and only on this path.
    const std::int32_t perLevel = toughness + (stats.HasFeat(kFeatToughnessInnate) ? 2 : 0);
    const std::int32_t base = maxHitPoints;
    // Constitution cannot push the total below one point per level, and feats come on top. Base 4,
    // ConMod -2 and 5 levels would give -6, so 5 plus the feat points is returned; base 20, ConMod
    // 2 and 1 per level from feats gives 35.
    if (base + levels * stats.ConMod < levels) {
        return levels + perLevel * levels;
    }
    return base + (perLevel + stats.ConMod) * levels;
}

std::int32_t CQVSCreature::ScaleDamageForDifficulty(std::int32_t damage) const
{
    const CServerExoApp* const server = GetServerExoApp();
    const bool partyMember = server != nullptr && server->GetPartyState().IsNPCPartyMember(GetId());
    const CServerClientLink* const link = GetServerClientLink();
    const C2DA* const options = RuleTable(CQVRulesTableSet::Slot::difficultyopt);
    // Only party members and player characters have their damage scaled; for others, or without
    // the link or table, it comes back unchanged.
    if ((!partyMember && !IsPlayerCharacter()) || link == nullptr || options == nullptr) {
        return damage;
    }
    float multiplier = 1.0f;
    if (!options->GetFloat(link->GetDifficultyOption(), CExoText("MULTIPLIER"), multiplier)) {
        return damage;
    }
    // The multiplier comes from a table: only a finite one within the
    // range of hit points scales the damage.
    const double scaled = std::trunc(static_cast<double>(damage) * multiplier);
    if (!std::isfinite(scaled) || scaled < INT32_MIN || scaled > INT32_MAX) {
        return damage;
    }
    // The fraction was cut toward zero: 7 at a multiplier of 0.5 becomes 3, and 1 becomes 0.
    return static_cast<std::int32_t>(scaled);
}

// Returns the damage left over. With 12 damage and effects of 5 and 10, the first is spent, the
// second keeps 3 and 0 is returned.
std::int32_t CQVSCreature::SoakWithTemporaryHitPoints(std::int32_t damage)
{
    if (temporaryHitPoints <= 0) {
        return damage;
    }
    // Spent effects are removed by id after the walk, because removing them during it would shift
    // the indexes still to be visited.
    std::vector<std::uint64_t> spent;
    for (std::int32_t index = GetStatistics().GetEffectListStart(kTypeTemporaryHitPoints); index < GetEffectCount();
         ++index) {
        CGameEffectData& effect = *GetEffect(index);
        if (effect.type != kTypeTemporaryHitPoints) {
            if (effect.type > kTypeTemporaryHitPoints) {
                // Effects are ordered by type, so a higher type ends the search.
                break;
            }
            continue;
        }
        const std::int32_t amount = effect.GetInt(0);
        if (amount <= damage) {
            spent.push_back(effect.id);
            damage -= amount;
        } else {
            effect.SetInt(0, amount - damage);
            damage = 0;
        }
    }
    for (const std::uint64_t id : spent) {
        RemoveGameEffectById(id);
    }
    // Recounted from the effects that remain, so this total agrees with the list after the
    // removals. The early return above depends on it.
    temporaryHitPoints = 0;
    for (std::int32_t index = 0; index < GetEffectCount(); ++index) {
        if (GetEffect(index)->type == kTypeTemporaryHitPoints) {
            temporaryHitPoints += GetEffect(index)->GetInt(0);
        }
    }
    return damage;
}

void CQVSCreature::ApplyDamage(std::int32_t damage, std::int32_t noFeedback)
{
    // Scaling comes before soaking: 20 damage at 0.5 with 6 temporary points leaves 4, whereas the
    // other order would leave 7.
    damage = SoakWithTemporaryHitPoints(ScaleDamageForDifficulty(damage));
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr && server->GetDifficultyRuleValue(kDifficultyKeepPlayerAlive) == 1 &&
        IsPlayerCharacter() && damage >= GetHitPointsLeft(1)) {
        // With 8 points left, 11 damage becomes 7. The floor of 0 keeps a creature already at 0 or
        // below from getting negative damage.
        damage = std::max(GetHitPointsLeft(1) - 1, 0);
    }
    // The number shown is the final one, after scaling, soaking and the limit above, and only for
    // the player's own creature. The damage is dealt below whether or not it is shown.
    if (noFeedback == 0 && server != nullptr && server->GetPlayerCreatureId() == GetId()) {
        if (CServerClientLink* const link = GetServerClientLink()) {
            link->ShowFloatingFeedback(ServerToClientObjectId(GetId()), kFloatingDamage, damage);
        }
    }
    TakeDamage(damage);
}

std::int32_t CQVSCreature::GetSpellSaveDC() const
{
    const CQVSCreatureStatistics& stats = GetStatistics();
    // Only the highest focus feat counts, replacing the basic 5 rather than adding to it. Level 10
    // with WisMod 3, ChaMod 2 and the improved feat gives 10 + 3 + 2 + 7 = 22.
    std::int32_t focus = 5;
    if (stats.HasFeat(kFeatPowerFocusMastery)) {
        focus = 9;
    } else if (stats.HasFeat(kFeatPowerFocusImproved)) {
        focus = 7;
    } else if (stats.HasFeat(kFeatPowerFocus)) {
        focus = 6;
    }
    return stats.GetTotalLevel(1) + stats.WisMod + stats.ChaMod + focus;
}

std::uint8_t CQVSCreature::GetEffectiveCharisma() const
{
    return GetStatistics().GetCharisma();
}
