// Seeds of the skill flow target: the chains as they are with a creature
// that knows some of them; a chain power made its own base by a blank
// priority; a feat naming itself as its prerequisite; a priority and a
// prerequisite out of range; and a long walk of the selection.
#include <algorithm>

#include "FuzzSeeds.h"
#include "WorldFuzzFiles.h"
#include "datatools/AbilityChainsData.h"
#include "datatools/RuleTableSet.h"

namespace {

using WorldFuzzFiles::Part;

std::vector<std::string> SkillFlowSeeds()
{
    DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
    DataTools::AddPowerChains(set);
    DataTools::AddFeatChains(set);
    const auto column = [&set](const char* table, const char* name) {
        const std::vector<std::string>& columns = set.tables.at(table).table.columns;
        return static_cast<char>(std::find(columns.begin(), columns.end(), name) - columns.begin());
    };
    const auto edit = [](char table, std::int32_t row, char column, const std::string& text) {
        return std::string{table, static_cast<char>(row), column} + Part(text);
    };
    namespace Power = DataTools::PowerChain;
    namespace Feat = DataTools::FeatChain;
    // Class 3, 10 force points, alignment 80, the chains known and owned.
    const std::string creature = std::string{3, 10, 80, 6, Power::kMend, Power::kMendImproved, Power::kStun,
                                             static_cast<char>(Feat::kGuard), static_cast<char>(Feat::kGuardMaster),
                                             static_cast<char>(Feat::kDraw), 3};
    const std::string walk = std::string{6, 1, 1, 3, 3, 2, 2, 0, 8, 5, 4, 7, 6};
    const char spells = 0;
    const char feats = 1;
    return {
        std::string{0} + creature + walk,
        std::string{1} + edit(spells, Power::kMendImproved, column("spells", "FORCEPRIORITY"), "") + creature + walk,
        std::string{2} + edit(feats, Feat::kGuard, column("feat", "PrereqFeat1"), "10") +
            edit(feats, Feat::kGuardImproved, column("feat", "PrereqFeat2"), "11") + creature + walk,
        std::string{2} + edit(spells, Power::kStun, column("spells", "FORCEPRIORITY"), "99999") +
            edit(feats, Feat::kDrawMaster, column("feat", "PrereqFeat1"), "-3") + creature + walk,
        std::string{0} + creature + std::string(64, 2),
    };
}

} // namespace

ZEL_FUZZ_SEEDS("skill_flow", SkillFlowSeeds);
