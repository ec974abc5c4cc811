// Fuzzes the item description texts. An input is an item: its base item,
// installed upgrades, charges and maximum charges, then property records
// of eight bytes (kind, subtype and cost value as 16-bit little-endian
// numbers, the parameter value and the upgrade slot, 255 for none); kinds
// 10, 37, 46 and 53 go to the use list, the others to the static list.
// Its description is built, and the upgrade text of every slot its
// properties name, over the item-property tables of the data builders, so
// that every row, cost, parameter and subtype the records name is looked
// up in tables it may lie outside of.
#include <cstdint>
#include <string>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "datatools/ItemPropertyTables.h"
#include "datatools/RuleTableSet.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVRules.h"

namespace {

constexpr const char* kRulesAlias = "FUZZRULES";
constexpr const char* kRulesFolder = "{kApplicationSupportFolderType}\\fuzzitemtext";
// An item holds at most this many properties here.
constexpr std::size_t kMaxProperties = 64;

bool IsUseKind(std::uint16_t kind)
{
    return kind == 10 || kind == 37 || kind == 46 || kind == 53;
}

std::uint16_t TakeNumber(FuzzInput& input)
{
    const std::uint8_t low = input.TakeByte();
    return static_cast<std::uint16_t>(low | input.TakeByte() << 8);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ArchiveFuzzing::SetUp();
    static CExoResourceManager manager(64 * 1024 * 1024);
    SetExoResourceManager(&manager);
    GetExoSystem()->GetPathAliases().AddAlias(kRulesAlias, kRulesFolder);
    DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
    DataTools::AddItemPropertyTables(set);
    // A ranged weapon and armour beside the set's melee weapons.
    DataTools::TwoDATable& items = set.tables["baseitems"].table;
    DataTools::SetCells(items, 1, {{"RangedWeapon", "1"}, {"MaxAttackRange", "1e30"}, {"WeaponSize", "2"}});
    DataTools::SetCells(items, 2, {{"label", "plate"}, {"ModelType", "1"}, {"BaseAC", "6"}, {"DEXBONUS", "2"},
                                   {"AC_Enchant", "0"}});
    std::string error;
    DataTools::WriteRuleTableSet(set, ArchiveFuzzing::DevicePath(kRulesFolder), &error);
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
    FuzzInput input(data, size);
    CQVSItem item;
    item.baseItem = input.TakeByte();
    item.upgrades = input.TakeByte();
    item.charges = input.TakeByte();
    item.maxCharges = input.TakeByte();
    while (!input.IsEmpty() && item.useProperties.size() + item.staticProperties.size() < kMaxProperties) {
        CQVItemPropertyEntry entry;
        entry.kind = TakeNumber(input);
        entry.subtype = TakeNumber(input);
        entry.costValue = TakeNumber(input);
        entry.parameterValue = input.TakeByte();
        entry.upgradeSlot = input.TakeByte();
        entry.usable = 1;
        (IsUseKind(entry.kind) ? item.useProperties : item.staticProperties).push_back(entry);
    }
    item.GetDescriptionText();
    for (const auto* list : {&item.useProperties, &item.staticProperties}) {
        for (const CQVItemPropertyEntry& entry : *list) {
            item.GetUpgradeDescription(entry.upgradeSlot);
        }
    }
    return 0;
}
