// Fuzzes the item reader. An input is a "UTI " item file read as a
// template: its fields, its properties list and, for a container base item,
// its item list with nested containers and template names. The item read is
// saved and read back, and its weight and uses are asked, so that every
// count and position the reader let through is used.
#include <cstdint>
#include <string>

#include "ArchiveFuzzing.h"
#include "datatools/RuleTableSet.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVRules.h"

namespace {

// The rule tables sit apart from the input folder, which each input empties.
constexpr const char* kRulesAlias = "FUZZRULES";
constexpr const char* kRulesFolder = "{kApplicationSupportFolderType}\\fuzzrules";

void Exercise(CQVSItem& item)
{
    item.GetTotalWeight();
    item.ComputeCost();
    item.GetValueTier();
    item.GetIconResName();
    for (std::int32_t index = 0; index < item.GetUsePropertyCount(); ++index) {
        item.GetUsesLeft(index);
    }
    item.SyncPropertyUses();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ArchiveFuzzing::SetUp();
    static CExoResourceManager manager(64 * 1024 * 1024);
    SetExoResourceManager(&manager);
    GetExoSystem()->GetPathAliases().AddAlias(kRulesAlias, kRulesFolder);
    std::string error;
    DataTools::WriteRuleTableSet(DataTools::BuildRuleTableSet(), ArchiveFuzzing::DevicePath(kRulesFolder), &error);
    manager.AddDirectorySource(CExoText(kRulesAlias) + CExoText(":"));
    static CQVRules rules;
    SetRules(&rules);
    // Items live in a server's object table; the server stays for the run.
    static CServerExoApp* const server = new CServerExoApp();
    (void)server;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ArchiveFuzzing::WriteOnly("input.uti", data, size);
    CExoResourceManager* const manager = GetExoResourceManager();
    manager->AddDirectorySource("FUZZ:");
    {
        CQVSItem item;
        if (item.ReadTemplate(CResName("input")) != 0) {
            Exercise(item);
            CResGFF out;
            CResGFFStruct root;
            if (out.CreateEmpty(root, "UTI ") && item.SaveToGff(out, root) != 0) {
                CQVSItem again;
                again.ReadFromGff(out, root);
                Exercise(again);
            }
        }
    }
    manager->DeleteDirectorySource("FUZZ:");
    return 0;
}
