#include "server/rules/CQVSCreatureStatistics.h"

#include <algorithm>

#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/rules/CQVRules.h"

std::int32_t CQVSCreatureStatistics::HasFeat(std::uint16_t feat) const
{
    return std::find(m_feats.begin(), m_feats.end(), feat) != m_feats.end() ? 1 : 0;
}

void CQVSCreatureStatistics::AddFeat(std::uint16_t feat)
{
    if (HasFeat(feat) == 0) {
        m_feats.push_back(feat);
    }
}

bool CQVSCreatureStatistics::IsImmuneTo(std::int32_t kind, const CQVSCreature* versus) const
{
    constexpr std::uint16_t kTypeImmunity = 22;
    const CQVRules* const rules = GetRules();
    const std::int32_t anyRace = rules != nullptr ? rules->GetRacialTypeCount() : 0;
    const std::int32_t race = versus != nullptr ? versus->GetStatistics().Race : anyRace;
    const std::int32_t group = versus != nullptr ? versus->GetStatistics().GetAlignmentGroup() : -1;
    for (std::int32_t index = 0; index < m_creature->GetEffectCount(); ++index) {
        const CGameEffectData* const effect = m_creature->GetEffect(index);
        if (effect->type > kTypeImmunity) {
            break;
        }
        if (effect->type != kTypeImmunity) {
            continue;
        }
        const std::int32_t effectKind = effect->GetInt(0);
        const std::int32_t effectRace = effect->GetInt(1);
        const std::int32_t effectGroup = effect->GetInt(2);
        if ((effectKind == kind || effectKind == 0) && (effectRace == race || effectRace == anyRace) &&
            (effectGroup == 0 || effectGroup == group)) {
            return true;
        }
    }
    return false;
}

std::int32_t CQVSCreatureStatistics::GetForceResistance() const
{
    return std::max(0, ForceResistanceBonus - static_cast<std::int8_t>(ForceResistancePenalty));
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

void CQVSCreatureStatistics::UpdateCombatInformation()
{
    // The combat information summary is rebuilt here once the statistics
    // carry the figures it sums; the creature asks for it after every
    // change of them.
}
