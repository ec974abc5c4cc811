/*
 * The constructor sizes the skill list once, from the rules' skill count, and the accessors check
 * ids against that list, so a record made while there are no rules reads 0 for every skill and
 * ignores every rank set.
 */
#include "server/rules/CQVSLevelStats.h"

#include <algorithm>

#include "server/rules/CQVRules.h"

namespace {

std::size_t RulesSkillCount()
{
    const CQVRules* rules = GetRules();
    return rules != nullptr ? rules->GetSkillCount() : 0;
}

} // namespace

CQVSLevelStats::CQVSLevelStats() : skillRanks(RulesSkillCount(), 0) {}

std::int8_t CQVSLevelStats::GetSkillRank(std::uint32_t skillId) const
{
    return skillId < skillRanks.size() ? skillRanks[skillId] : 0;
}

void CQVSLevelStats::SetSkillRank(std::uint32_t skillId, std::int8_t rank)
{
    if (skillId < skillRanks.size()) {
        skillRanks[skillId] = rank;
    }
}

void CQVSLevelStats::AddFeat(std::uint16_t featId)
{
    if (std::find(feats.begin(), feats.end(), featId) == feats.end()) {
        feats.push_back(featId);
    }
}
