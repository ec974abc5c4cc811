// Fuzzes the upgrade screens over edited "upgrade" and "upcrystals" tables.
// The input starts with a list of edits (a count byte, then for each a
// table byte, a row byte, a column byte and the cell's text with its
// length) made to the two tables; then the item on the bench: its kind
// (rifle, sword, short blade, armour), its 32-bit Upgrades mask, a count
// byte and the "upgrade" row of each of its properties, and whether its tag
// is the blue blade's; then how many of each upgrade item the party
// carries. The screens open for the item, and the rest of the input are the
// presses on the top screen (the slots, the choice list's entries, Back,
// Assemble, the description's scrolling) until they close; whatever is
// still open is taken down, which gives the item back.
#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "RuleTableEdits.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiMessageBoxData.h"
#include "datatools/GuiUpgradeData.h"
#include "datatools/ItemBuilder.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiUpgrade.h"
#include "gui/ingame/CQVGuiUpgradeItemSelect.h"
#include "gui/ingame/CQVGuiUpgradeSelection.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/rules/CQVRules.h"

namespace {

namespace Data = DataTools::UpgradeData;

constexpr std::size_t kMostEdits = 16;
constexpr std::size_t kMostPresses = 200;
constexpr std::size_t kMostProperties = 6;
constexpr std::int32_t kBaseItems[] = {20, 21, 22, 23};
constexpr std::int32_t kPartBaseItem = 24;
constexpr const char* kParts[] = {Data::kPowerA, Data::kPowerB, Data::kScope,      Data::kCell,
                                  Data::kEdge,   Data::kPlate,  Data::kBlueCrystal, Data::kRedCrystal};
constexpr std::int32_t kEvents[] = {40, 46, 49, 50, 57, 58, 41};

DataTools::RuleTableSet& Tables()
{
    static DataTools::RuleTableSet tables = [] {
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::TwoDATable& items = set.tables["baseitems"].table;
        DataTools::SetCells(items, 20, {{"EquipableSlots", "0x10"}, {"ItemClass", "w_rifle"}, {"ItemType", "2"}});
        DataTools::SetCells(items, 21, {{"EquipableSlots", "0x30"}, {"ItemClass", "w_sword"}, {"ItemType", "1"}});
        DataTools::SetCells(items, 22,
                            {{"EquipableSlots", "0x30"}, {"ItemClass", "w_sblade"}, {"ItemType", "40"},
                             {"PoweredItem", "1"}});
        DataTools::SetCells(items, 23, {{"EquipableSlots", "0x2"}, {"ItemClass", "a_armour"}, {"ItemType", "3"}});
        DataTools::SetCells(items, kPartBaseItem, {{"ItemClass", "i_part"}, {"ItemType", "30"}, {"Stacking", "10"}});
        set.tables["upgrade"] = {DataTools::UpgradeTable(), false};
        set.tables["upcrystals"] = {DataTools::UpgradeCrystalTable(), false};
        return set;
    }();
    return tables;
}

void SetUp()
{
    RuleTableEdits::ServeSet(Tables());
    const std::filesystem::path folder = ArchiveFuzzing::DevicePath("{kApplicationSupportFolderType}\\fuzzrules");
    std::string error;
    DataTools::WriteConfirmLayout(folder, &error);
    for (const auto& [name, bytes] : DataTools::UpgradeFiles()) {
        if (name.ends_with(".gui"))
            DataTools::WriteDataFile(folder / name, bytes, &error);
    }
    for (const char* part : kParts) {
        const DataTools::ItemTemplate upgrade{.baseItem = kPartBaseItem, .tag = part, .name = part};
        DataTools::WriteDataFile(folder / (std::string(part) + ".uti"), DataTools::BuildItemTemplate(upgrade), &error);
    }
    const DataTools::ItemTemplate blade{.baseItem = 22, .tag = Data::kRedBlade, .name = Data::kRedBlade};
    DataTools::WriteDataFile(folder / (std::string(Data::kRedBlade) + ".uti"), DataTools::BuildItemTemplate(blade),
                             &error);
    GetExoResourceManager()->RebuildDirectorySource("FUZZRULES:");
    static CQVRules rules;
    SetRules(&rules);
    // Items live in a server's object table; the server stays for the run.
    static CServerExoApp* const server = new CServerExoApp();
    (void)server;
}

CQVSItem* Carry(CQVSItem* item)
{
    CQVSItem* stored = item;
    GetServerExoApp()->GetPartyState().GetPartyInventory().StoreItem(stored, 1, 0, 0);
    return stored;
}

void EmptyPartyInventory()
{
    CQVItemRepository& inventory = GetServerExoApp()->GetPartyState().GetPartyInventory();
    while (CQVSItem* const item = inventory.GetItemAt(0)) {
        inventory.ExtractItem(item);
        delete item;
    }
}

// The top screen takes one press.
void Press(CQVGuiDirector& director, std::uint8_t byte)
{
    CQVGuiPanel* const top = director.GetTopModalPanel();
    if (top == nullptr)
        return;
    auto* const bench = dynamic_cast<CQVGuiUpgrade*>(top);
    const std::uint8_t action = byte % 8;
    if (bench != nullptr && action < 4) {
        CQVGuiControl* const button = bench->IsListMode()
                                          ? bench->GetChoiceList().GetItem(byte / 8 % 4)
                                          : static_cast<CQVGuiControl*>(bench->GetSlotButton(action));
        if (button != nullptr)
            button->HandleInputEvent(byte & 0x80 ? 45 : 39, true);
    } else if (bench != nullptr && action == 4) {
        bench->GetAssembleButton().HandleInputEvent(39, true);
    } else if (bench != nullptr && action == 5) {
        bench->GetBackButton().HandleInputEvent(39, true);
    } else {
        top->HandleInputEvent(kEvents[byte / 8 % std::size(kEvents)], true);
    }
    director.Update(0.0f);
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    static const std::vector<std::string> names{"upgrade", "upcrystals"};
    RuleTableEdits::Apply(input, Tables(), names, input.TakeByte() % (kMostEdits + 1));
    auto* const item = new CQVSItem();
    item->baseItem = kBaseItems[input.TakeByte() % std::size(kBaseItems)];
    for (int shift = 0; shift < 32; shift += 8)
        item->upgrades |= std::uint32_t{input.TakeByte()} << shift;
    const std::size_t properties = input.TakeByte() % (kMostProperties + 1);
    for (std::size_t index = 0; index < properties; ++index) {
        CQVItemPropertyEntry property;
        property.kind = 5;
        property.costValue = 1;
        property.upgradeSlot = input.TakeByte();
        item->staticProperties.push_back(property);
    }
    item->tag = CExoText(input.TakeByte() % 2 == 0 ? Data::kBlueBlade : "tw_item");
    Carry(item);
    for (const char* part : kParts) {
        const std::int32_t count = input.TakeByte() % 4;
        if (count == 0)
            continue;
        auto* const upgrade = new CQVSItem();
        upgrade->baseItem = kPartBaseItem;
        upgrade->tag = CExoText(part);
        upgrade->stackSize = count;
        Carry(upgrade);
    }
    {
        CQVGuiDirector director(nullptr);
        director.SetScreenSize(1024, 768);
        auto selection = std::make_unique<CQVGuiUpgradeSelection>(&director, item->GetId());
        director.AddPanel(selection.get(), CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
        director.Update(0.0f);
        for (std::size_t press = 0; press < kMostPresses && !input.IsEmpty() && director.GetTopModalPanel() != nullptr;
             ++press)
            Press(director, input.TakeByte());
        selection.reset();
        director.Update(0.0f);
    }
    EmptyPartyInventory();
    return 0;
}
