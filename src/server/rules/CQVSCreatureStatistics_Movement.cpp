// The movement rate with its speeds, regeneration remainders, the values
// effects set, and what the character sheet shows.
#include "server/rules/CQVSCreatureStatistics.h"

#include <cmath>

#include "resources/C2DA.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// Row 7 stands for the appearance's own rate; row 1 forbids moving.
constexpr std::uint32_t kRateOfAppearance = 7;
constexpr std::uint32_t kRateImmobile = 1;
constexpr std::uint16_t kTypeActionMask = 23;

// The "CreatureSpeed" row whose "2DAName" is the appearance's "MOVERATE",
// compared in lower case; 0 when the cell is empty or no row matches.
std::uint32_t RowOfAppearanceRate(std::uint16_t appearance)
{
    const C2DA* appearances = GetRulesTable(CQVRulesTableSet::Appearance);
    const C2DA* speeds = GetRulesTable(CQVRulesTableSet::CreatureSpeed);
    CExoText rate;
    if (appearances == nullptr || speeds == nullptr || !appearances->GetString(appearance, "MOVERATE", rate)) {
        return 0;
    }
    const CExoText wanted = rate.ToLower();
    const int nameColumn = speeds->FindColumn("2DAName");
    for (int row = 0; row < speeds->GetRowCount(); ++row) {
        CExoText name;
        if (speeds->GetStringAt(row, nameColumn, name) && name.ToLower() == wanted) {
            return static_cast<std::uint32_t>(row);
        }
    }
    return 0;
}

float SpeedAt(std::uint32_t row, RulesColumn column)
{
    const C2DA* speeds = GetRulesTable(CQVRulesTableSet::CreatureSpeed);
    float value = 0.0f;
    if (speeds != nullptr) {
        speeds->GetFloatAt(static_cast<int>(row), GetRulesColumn(column), value);
    }
    return value;
}

// Takes the whole points of a carried remainder plus an amount. A rate
// from the table may ask far more points than any pool holds, or be no
// number: such an amount takes the most points (or none) and carries
// nothing over.
std::int32_t TakeWholePoints(float& remainder, float amount)
{
    constexpr float kMostPoints = 1.0e9f;
    const float total = remainder + amount;
    if (!(std::fabs(total) < kMostPoints)) {
        remainder = 0.0f;
        return std::isnan(total) ? 0 : static_cast<std::int32_t>(std::copysign(kMostPoints, total));
    }
    const float whole = std::floor(total);
    remainder = total - whole;
    return static_cast<std::int32_t>(whole);
}

// Whether an action-mask effect on the creature takes moving away.
bool AnEffectForbidsMoving(const CQVSCreature& creature)
{
    for (std::int32_t index = 0; index < creature.GetEffectCount(); ++index) {
        const CGameEffectData& effect = *creature.GetEffect(index);
        if (effect.type == kTypeActionMask && (effect.GetInt(0) & CQVSCreature::kActionMaskMove) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// Row 1 takes moving away by clearing only the move bit, so a dead
// creature's empty mask and the bits effects narrowed stay as they are;
// leaving row 1 gives moving back unless death (an empty mask) or an
// action-mask effect holds it.
void CQVSCreatureStatistics::SetMovementRate(std::uint32_t row)
{
    if (row == kRateOfAppearance) {
        row = RowOfAppearanceRate(Appearance_Type);
    }
    const std::uint32_t previous = MovementRate;
    MovementRate = row;
    WalkRate = SpeedAt(row, RulesColumn::CreatureSpeed_WALKRATE);
    RunRate = SpeedAt(row, RulesColumn::CreatureSpeed_RUNRATE);
    if (Creature == nullptr) {
        return;
    }
    if (row == kRateImmobile) {
        Creature->actionMask = static_cast<std::uint16_t>(Creature->actionMask & ~CQVSCreature::kActionMaskMove);
    } else if (previous == kRateImmobile && Creature->actionMask != 0 && !AnEffectForbidsMoving(*Creature)) {
        Creature->actionMask = static_cast<std::uint16_t>(Creature->actionMask | CQVSCreature::kActionMaskMove);
    }
}

std::int32_t CQVSCreatureStatistics::TakeWholeHitPointRegen(float amount)
{
    return TakeWholePoints(HitPointRegenRemainder, amount);
}

std::int32_t CQVSCreatureStatistics::TakeWholeForceRegen(float amount)
{
    return TakeWholePoints(ForceRegenRemainder, amount);
}

void CQVSCreatureStatistics::SetForceResistanceBonus(std::uint8_t value)
{
    ForceResistanceBonus = value;
    UpdateCombatInformation();
}

void CQVSCreatureStatistics::SetForceResistancePenalty(std::uint8_t value)
{
    ForceResistancePenalty = value;
    UpdateCombatInformation();
}

void CQVSCreatureStatistics::SetSpellFailure(std::uint32_t) {}

std::int32_t CQVSCreatureStatistics::GetNaturalAC() const
{
    return static_cast<std::int8_t>(NaturalAC);
}
