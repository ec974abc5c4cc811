// Fuzzes the creature readers. An input is a creature's field file, read as
// a saved instance (its statistics, items, perception list, combat round,
// follow record, listen patterns and common object fields) and as a "UTC "
// template. A creature that loads is written back and read again, and its
// derived figures are asked, so that every count, class, level and skill
// the readers let through is used.
#include <cstdint>
#include <memory>
#include <string>

#include "FormatReaderFuzzing.h"
#include "datatools/RuleTableSet.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

constexpr const char* kRulesAlias = "FUZZRULES";
constexpr const char* kRulesFolder = "{kApplicationSupportFolderType}\\fuzzrules";

void SetUp()
{
    FormatReaderFuzzing::SetUp();
    GetExoSystem()->GetPathAliases().AddAlias(kRulesAlias, kRulesFolder);
    std::string error;
    DataTools::WriteRuleTableSet(DataTools::BuildRuleTableSet(), ArchiveFuzzing::DevicePath(kRulesFolder), &error);
    GetExoResourceManager()->AddDirectorySource(CExoText(kRulesAlias) + CExoText(":"));
    static CQVRules rules;
    SetRules(&rules);
    // Creatures live in the server's object table and file their tags with
    // its module; the server stays for the run. It is not started, so no
    // faction table takes them in.
    static CServerExoApp* const server = new CServerExoApp();
    server->GetCore()->module = std::make_unique<CQVSModule>();
}

void Exercise(CQVSCreature& creature)
{
    CQVSCreatureStatistics& statistics = creature.GetStatistics();
    statistics.UpdateCombatInformation();
    statistics.CanLevelUp();
    statistics.GetNextLevelThreshold();
    statistics.AddExperience(1000);
    for (std::uint8_t skill = 0; skill < 16; ++skill) {
        statistics.GetSkillRank(skill, nullptr, 0);
        statistics.CanUseSkill(skill);
    }
    creature.ComputeArmorClass();
    creature.GetHitPointsMax(1);
    creature.CountItems(0, 0, 0);
    if (!statistics.LevelStats.empty()) {
        statistics.RemoveLevel(statistics.LevelStats.back().get());
    }
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FormatReaderFuzzing::UseInput("utc", data, size);
    {
        CResGFF file(CQVSCreature::kTemplateResourceType, CExoText(CQVSCreature::kTemplateFileType),
                     CResName(FormatReaderFuzzing::kInputName));
        CResGFFStruct root;
        if (file.GetRootStruct(root)) {
            auto creature = std::make_unique<CQVSCreature>();
            if (creature->LoadInstance(file, root, 1) != 0) {
                CResGFF out;
                CResGFFStruct saved;
                if (out.CreateEmpty(saved, CExoText(CQVSCreature::kTemplateFileType)) &&
                    creature->SaveToGff(out, saved)) {
                    auto again = std::make_unique<CQVSCreature>();
                    if (again->LoadInstance(out, saved, 1) != 0) {
                        Exercise(*again);
                    }
                }
                Exercise(*creature);
            }
        }
    }
    auto spawned = std::make_unique<CQVSCreature>();
    if (spawned->ReadTemplate(CResName(FormatReaderFuzzing::kInputName), 1) != 0) {
        Exercise(*spawned);
    }
    return 0;
}
