// Fuzzes the store panel's lists, prices and trades over an edited base
// item table. The input starts with a list of edits (a count byte, then for
// each a row byte, a column byte and the cell's text with its length) made
// to the "baseitems" table; then the store's mark-up, mark-down and two
// bonuses (four bytes each), its BuySellFlag, and the goods: a count byte,
// then for each a byte of its base item, four of its cost, a stack byte and
// a flags byte (bit 0 plot, bit 1 endless, bit 2 the customer's rather than
// the store's); the customer's credits (four bytes); the rest are the
// panel's actions (a row picked, a purchase, a sale, a switch) until the
// input ends. Both lists are filled on the edited rules.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "RuleTableEdits.h"
#include "datatools/DataFolder.h"
#include "datatools/GuiItemPanelsData.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiStore.h"
#include "resources/CExoResourceManager.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRules.h"
#include "server/world/CQVSStore.h"

namespace {

constexpr std::size_t kMostEdits = 16;
constexpr std::size_t kMostGoods = 48;
constexpr std::size_t kMostActions = 64;

DataTools::RuleTableSet& Tables()
{
    static DataTools::RuleTableSet tables = DataTools::BuildRuleTableSet();
    return tables;
}

CServerExoApp& Server()
{
    static CServerExoApp* const server = [] {
        auto* const made = new CServerExoApp();
        made->StartUp();
        return made;
    }();
    return *server;
}

void SetUp()
{
    RuleTableEdits::ServeSet(Tables());
    std::string error;
    DataTools::WriteDataFile(ArchiveFuzzing::DevicePath("{kApplicationSupportFolderType}\\fuzzrules") / "store.gui",
                             DataTools::BuildGuiLayout(DataTools::StoreLayout()), &error);
    GetExoResourceManager()->RebuildDirectorySource("FUZZRULES:");
    Server();
}

std::int32_t TakeInt(FuzzInput& input)
{
    std::uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= std::uint32_t{input.TakeByte()} << shift;
    return static_cast<std::int32_t>(value);
}

void AddGoods(FuzzInput& input, CQVSStore& store, CQVSCreature& customer)
{
    const std::size_t count = input.TakeByte() % (kMostGoods + 1);
    for (std::size_t index = 0; index < count && !input.IsEmpty(); ++index) {
        auto item = std::make_unique<CQVSItem>();
        item->baseItem = input.TakeByte();
        item->addedCost = TakeInt(input);
        item->stackSize = input.TakeByte();
        const std::uint8_t flags = input.TakeByte();
        item->plot = flags & 1;
        item->SetFlag(CQVSItem::kFlagInfinite, (flags & 2) != 0);
        item->tag = CExoText(std::to_string(index % 4).c_str());
        if ((flags & 4) != 0) {
            CQVSItem* stored = item.release();
            customer.GetItemRepository(1).StoreItem(stored, 1, 0, 0);
        } else if (store.AddItem(item.get()) != 0) {
            item.release();
        }
    }
}

void Act(FuzzInput& input, CQVGuiStore& panel)
{
    for (std::size_t action = 0; action < kMostActions && !input.IsEmpty(); ++action) {
        const std::uint8_t byte = input.TakeByte();
        CQVGuiListBox& list = panel.IsBuyMode() ? panel.GetShopList() : panel.GetInventoryList();
        switch (byte % 4) {
        case 0:
            if (list.GetItemCount() > 0)
                list.SetSelectedIndex((byte >> 2) % list.GetItemCount(), false);
            break;
        case 1:
        case 2:
            panel.GetAcceptButton().HandleInputEvent(39, true);
            break;
        default:
            panel.HandleInputEvent(41, true);
            break;
        }
        // Whatever the goods, no price is below nothing and the credits
        // stay the customer's.
        if (CQVSStore* const store = Server().FindStore(panel.GetStore())) {
            for (CQVSItem* const item : CQVGuiStore::ListedItems(store->GetItemRepository())) {
                if (panel.GetBuyPrice(*item) < 0 || panel.GetSellPrice(*item) < 0)
                    __builtin_trap();
            }
        }
        if (panel.GetCredits() < 0)
            __builtin_trap();
    }
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    static const std::vector<std::string> names{"baseitems"};
    RuleTableEdits::Apply(input, Tables(), names, input.TakeByte() % (kMostEdits + 1));
    CQVRules rules;
    SetRules(&rules);
    {
        auto store = std::make_unique<CQVSStore>();
        store->markUp = TakeInt(input);
        store->markDown = TakeInt(input);
        store->SetBonuses(TakeInt(input), TakeInt(input));
        store->buySellFlag = input.TakeByte() % 5;
        auto customer = std::make_unique<CQVSCreature>();
        AddGoods(input, *store, *customer);
        customer->SetGoldHeld(TakeInt(input));
        CQVGuiDirector director(nullptr);
        director.SetScreenSize(1024, 768);
        CQVGuiStore panel(&director);
        panel.SetStore(store->GetId(), customer->GetId());
        director.AddPanel(&panel, CQVGuiDirector::kAddModal | CQVGuiDirector::kAddFullScreen, false);
        panel.FillShopList();
        panel.FillInventoryList();
        Act(input, panel);
        director.RemovePanel(&panel);
    }
    SetRules(nullptr);
    return 0;
}
