// A merchant: the goods it sells, kept cheapest first, the mark-up it
// charges and the mark-down it pays, the script run when it is opened and
// whether its screen buys, sells or both. Stores come from "UTM " templates
// and the instance file's "StoreList"; the store screen and the scripts
// call them to buy, sell and look goods up.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"
#include "server/combat/CQVItemRepository.h"
#include "server/world/CQVSObject.h"

class CQVSArea;
class CQVSCreature;
class CQVSItem;
class CResGFF;
struct CResGFFStruct;

class CQVSStore : public CQVSObject {
public:
    static constexpr std::uint16_t kResourceType = 2051;
    static constexpr const char* kFileType = "UTM ";
    static constexpr std::uint32_t kGitStructId = 11;
    static constexpr std::int32_t kBonusLimit = 100;
    static constexpr std::uint16_t kStoreOpenedEvent = 22;

    // kInvalidObjectId asks for a fresh id.
    explicit CQVSStore(ObjectId id = kInvalidObjectId);
    ~CQVSStore() override;

    CQVSStore* AsServerStore() override { return this; }
    // A store has nothing to do in its tick.
    void RunAiTick() override {}
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // The "UTM " template of the name; 0 when there is none.
    std::int32_t ReadTemplate(const CResName& name, std::int32_t itemsFromTemplates);
    std::int32_t ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct, std::int32_t itemsFromTemplates);
    // 1 when every field was written.
    std::int32_t SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;
    // Joins the area (nothing for null) at the point; stores stay out of
    // the area's region list.
    void AddToArea(CQVSArea* area, std::int32_t notify, float x, float y, float z);

    // The store buys the item: 0 for none or a plot item. An item that
    // stacks with one of the same tag there grows that stack (an Infinite
    // stack stays as it is) and is deleted.
    std::int32_t AcquireItem(CQVSItem* item);
    // The store hands one item to the creature: a copy of an Infinite item,
    // one split off a stack, or the item itself. 1 when the creature took
    // it; else 0 and the store's goods are as they were.
    std::int32_t SellItem(CQVSItem* item, CQVSCreature& creature);
    std::int32_t ExtractItem(CQVSItem* item);
    std::int32_t ContainsItem(ObjectId item) const;
    // Keeps the goods cheapest first; 0 when the item is there already.
    std::int32_t InsertItemSorted(CQVSItem* item);
    // A new item joins the goods as it is, the store its possessor; 0 when
    // it is there already.
    std::int32_t AddItem(CQVSItem* item);

    // What the store pays for an item it buys and charges for one it sells:
    // the percentage and its bonus of the item's cost, never below 0.
    std::int32_t GetBuyingPrice(const CQVSItem& item) const;
    std::int32_t GetSellingPrice(const CQVSItem& item) const;
    // The open-store script command's bonuses, each held to -100..100.
    void SetBonuses(std::int32_t markUp, std::int32_t markDown);

    CQVItemRepository& GetItemRepository() { return *m_items; }

    CExoText onOpenStore;
    CExoLocText locName;
    ObjectId lastOpener = kInvalidObjectId;
    std::int32_t markDown = 0;
    std::int32_t markUp = 0;
    std::int32_t bonusMarkDown = 0;
    std::int32_t bonusMarkUp = 0;
    // 3 both buys and sells; 1 and 2 one side only.
    std::uint8_t buySellFlag = 3;
    // Counts the scripts' steps over the store's inventory, which give no
    // items.
    std::uint16_t inventoryWalkCounter = 0;

private:
    // The goods go with the store.
    CQVOwnedItemRepository m_items;
};
