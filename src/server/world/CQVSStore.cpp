/*
 * Runs a store: it holds the goods in a repository, trades them with creatures and works out
 * prices from the mark-up and mark-down. ReadFields builds the goods and registers the tag, and
 * AddToArea places the store in an area. Loading, buying and the return of a refused item all go
 * through InsertItemSorted, which keeps the goods ordered by cost and turns away an item already
 * held. Items are handled as raw pointers, so ownership passes with each insertion, extraction or
 * hand-over, and a failed step has to delete the item or put it back.
 */
#include "server/world/CQVSStore.h"

#include <algorithm>
#include <vector>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffFloatTriple.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/FixedObjectEvents.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelBuySellFlag{"BuySellFlag"};
constinit const CResGFFLabel kLabelInfinite{"Infinite"};
constinit const CResGFFLabel kLabelInventoryRes{"InventoryRes"};
constinit const CResGFFLabel kLabelItemList{"ItemList"};
constinit const CResGFFLabel kLabelLocName{"LocName"};
constinit const CResGFFLabel kLabelMarkDown{"MarkDown"};
constinit const CResGFFLabel kLabelMarkUp{"MarkUp"};
constinit const CResGFFLabel kLabelObjectId{"ObjectId"};
constinit const CResGFFLabel kLabelOnOpenStore{"OnOpenStore"};
constinit const CResGFFLabel kLabelTag{"Tag"};

// Null when there is no server or no module, so callers test it before touching the tag entries.
CQVSModule* RunningModule()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetModule() : nullptr;
}

// The percentage of the cost, worked out in 64 bits and never below 0: a
// mark-down and bonus below zero must not pay the buyer.
std::int32_t PriceOf(const CQVSItem& item, std::int32_t percent, std::int32_t bonus)
{
    // The bonus adds percentage points and does not scale the percentage: a cost of 250 at 150
    // percent with a bonus of 10 gives 160 * 250 / 100 = 400. The division drops the fraction, so
    // 33 percent of 10 is 3.
    const std::int64_t price = (std::int64_t{percent} + bonus) * std::int64_t{item.ComputeCost()} / 100;
    // Capped before the narrowing, so a huge price becomes INT32_MAX and does not wrap round to a
    // negative one.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(price, 0, INT32_MAX));
}

} // namespace

// The base is constructed first, so GetId already gives the final id when the repository is made
// with it.
CQVSStore::CQVSStore(ObjectId id)
    : CQVSObject(kObjectTypeStore, id), m_items(new CQVItemRepository(GetId(), 0))
{
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetAIMaster()->EnrollObject(this, 0);
    }
}

// Undoes each registration made during the store's life: the area, the AI master and the module's
// tag entry. The tag must not have changed since ReadFields registered it.
CQVSStore::~CQVSStore()
{
    // The goods go first: their possessor is still this store.
    m_items.reset();
    if (CQVSArea* const area = LookUpArea()) {
        area->DetachObject(GetId());
    }
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetAIMaster()->WithdrawObject(this);
    }
    if (CQVSModule* const module = RunningModule()) {
        module->RemoveTaggedObject(tag, GetId());
    }
}

// Takes charge of the event's data in every branch: it is owned by a smart pointer, passed on to
// the script machine or freed by kind.
void CQVSStore::HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t, std::uint32_t)
{
    switch (kind) {
    case kEventSignalEvent: {
        // Owned here from the start, so the data is freed even when the event is of another type
        // and no script runs.
        const std::unique_ptr<CScriptEventData> event(static_cast<CScriptEventData*>(data));
        if (event != nullptr && event->eventType == kStoreOpenedEvent) {
            // Set before the script runs, so that the script can ask who opened the store.
            lastOpener = caller;
            FixedObjectEvents::RunScript(*this, onOpenStore);
        }
        return;
    }
    case kEventTimedEvent: {
        // The continuation moves into the machine when there is one; otherwise it is freed at the
        // end of this block.
        std::unique_ptr<CScriptContinuation> continuation(static_cast<CScriptContinuation*>(data));
        CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
        if (continuation != nullptr && machine != nullptr) {
            machine->RunContinuation(std::move(continuation), GetId(), 1);
        }
        return;
    }
    case kEventDestroyObject:
        // The data goes first, then the store itself. No member may be touched after the delete,
        // and the caller must not use the store again.
        CQVSAIMaster::FreeEventData(kind, data);
        delete this;
        return;
    default:
        CQVSAIMaster::FreeEventData(kind, data);
        return;
    }
}

std::int32_t CQVSStore::ReadTemplate(const CResName& name, std::int32_t itemsFromTemplates)
{
    CResGFF file(kResourceType, CExoText(kFileType), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    return ReadFields(file, root, itemsFromTemplates);
}

// Absent fields are reset to zero or empty, except buySellFlag, which keeps its value. The result
// is 1 even when some of the goods were skipped, so it does not show that the item list was
// complete.
std::int32_t CQVSStore::ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct,
                                   std::int32_t itemsFromTemplates)
{
    bool found = false;
    tag = file.ReadText(gffStruct, kLabelTag, found, CExoText()).ToLower();
    locName = file.ReadLocText(gffStruct, kLabelLocName, found, CExoLocText());
    name = locName;
    markDown = file.ReadInt32(gffStruct, kLabelMarkDown, found, 0);
    markUp = file.ReadInt32(gffStruct, kLabelMarkUp, found, 0);
    onOpenStore = file.ReadResName(gffStruct, kLabelOnOpenStore, found, CResName()).GetText();
    buySellFlag = file.ReadUInt8(gffStruct, kLabelBuySellFlag, found, buySellFlag);

    // The goods are first ordered dearest first (equal costs keep their
    // order), then put in cheapest first.
    std::vector<CQVSItem*> goods;
    CResGFFList list;
    const std::uint32_t count = file.ReadList(list, gffStruct, kLabelItemList) ? file.GetListSize(list) : 0;
    CServerExoApp* const server = GetServerExoApp();
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct element;
        if (!file.GetListItem(element, list, index)) {
            continue;
        }
        const ObjectId id = file.ReadUInt32(element, kLabelObjectId, found, kInvalidObjectId);
        // An entry whose saved id already belongs to a live object is skipped, so the same object
        // is not made twice. An entry without an id reads as kInvalidObjectId and passes this
        // test.
        if (id != kInvalidObjectId && server != nullptr && server->FindGameObject(id) != nullptr) {
            continue;
        }
        // Held by a smart pointer until it joins the goods, so an item that fails to read is freed
        // by the continue below.
        auto item = std::make_unique<CQVSItem>(id);
        bool read = false;
        // An entry either names an item template or carries the item's own fields; the caller's
        // flag decides which for the whole list.
        if (itemsFromTemplates != 0) {
            const CResName resource = file.ReadResName(element, kLabelInventoryRes, found, CResName());
            read = found && item->ReadTemplate(resource) != 0;
        } else {
            read = item->ReadFromItemListEntry(file, element) != 0;
        }
        if (!read) {
            continue;
        }
        item->SetFlag(CQVSItem::kFlagInfinite, file.ReadUInt8(element, kLabelInfinite, found, 0) != 0);
        const std::uint32_t cost = item->ComputeCost();
        // Finds the first item that is strictly cheaper. Costs of 5, 20 and 10 read in that order
        // give 20, 10, 5, which the loop below walks backwards as 5, 10, 20.
        const auto place = std::find_if(goods.begin(), goods.end(),
                                        [cost](const CQVSItem* other) { return other->ComputeCost() < cost; });
        goods.insert(place, item.release());
    }
    for (auto it = goods.rbegin(); it != goods.rend(); ++it) {
        CQVSItem* const item = *it;
        // The pointers in the vector own nothing by themselves. A refused item has no other owner,
        // so it is deleted here; an accepted one belongs to the repository.
        if (InsertItemSorted(item) == 0) {
            delete item;
            continue;
        }
        item->ChangePossessor(GetId(), 0, 0);
    }
    if (CQVSModule* const module = RunningModule()) {
        module->AddTaggedObject(tag, GetId());
    }
    return 1;
}

// Every field is attempted even after a failure, because the write stands before "&& ok". The
// bonuses and the last opener are not written.
std::int32_t CQVSStore::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    bool ok = file.WriteText(gffStruct, tag, "Tag");
    ok = file.WriteLocText(gffStruct, locName, "LocName") && ok;
    ok = file.WriteInt32(gffStruct, markDown, "MarkDown") && ok;
    ok = file.WriteInt32(gffStruct, markUp, "MarkUp") && ok;
    ok = file.WriteResName(gffStruct, CResName(onOpenStore.GetChars()), "OnOpenStore") && ok;
    ok = file.WriteUInt8(gffStruct, buySellFlag, "BuySellFlag") && ok;
    CResGFFList list;
    ok = file.WriteList(list, gffStruct, "ItemList") && ok;
    for (std::int32_t index = 0; index < m_items->GetCount(); ++index) {
        const CQVSItem* const item = m_items->GetItemAt(index);
        CResGFFStruct element;
        // An item that cannot be written marks the save as failed, but the remaining goods are
        // still saved.
        if (item == nullptr || !file.AppendListItem(element, list, static_cast<std::uint32_t>(index))) {
            ok = false;
            continue;
        }
        ok = file.WriteUInt32(element, item->GetId(), "ObjectId") && ok;
        ok = file.WriteUInt8(element, item->HasFlag(CQVSItem::kFlagInfinite) ? 1 : 0, "Infinite") && ok;
        ok = item->SaveToGff(file, element) != 0 && ok;
    }
    // ReadFields does not take the position back in; AddToArea receives it as arguments.
    ok = WriteFloatTriple(file, gffStruct, kGffPosition, GetPosition()) && ok;
    ok = WriteFloatTriple(file, gffStruct, kGffOrientation, GetOrientation()) && ok;
    return ok ? 1 : 0;
}

// A null area changes nothing. The area and position are set before the attachment, so the store
// is already in place when the area takes it in.
void CQVSStore::AddToArea(CQVSArea* area, std::int32_t notify, float x, float y, float z)
{
    if (area == nullptr) {
        return;
    }
    AssignArea(area);
    SetPosition(Vector{x, y, z}, 0);
    area->AttachObject(GetId(), notify);
}

std::int32_t CQVSStore::InsertItemSorted(CQVSItem* item)
{
    // The goods stay cheapest first: the item goes after the last one that
    // costs no more, so equal costs keep the order they came in. (The
    // repository's own store puts a new item at its head, which would turn
    // the order round.)
    const std::uint32_t cost = item->ComputeCost();
    // 0 means both "no place found yet" and "at the head". The two cannot be confused, since a
    // place that is found is at least 1.
    std::int32_t position = 0;
    for (std::int32_t index = m_items->GetCount() - 1; index >= 0; --index) {
        const CQVSItem* const held = m_items->GetItemAt(index);
        // The scan runs through all the goods, even once the place is known, so that an item
        // already held is noticed; nothing is inserted then.
        if (held->GetId() == item->GetId()) {
            return 0;
        }
        // Going from the back, the first match is the last item that costs no more. Adding a 10 to
        // 5, 10, 10, 20 gives position 3, just before the 20.
        if (position == 0 && held->ComputeCost() <= cost) {
            position = index + 1;
        }
    }
    m_items->InsertItemAt(item, position);
    return 1;
}

// Takes an item over from whoever holds it. After a result of 1 the caller must not use the
// pointer, since the item may have been merged into a stack and deleted. Null and plot items are
// refused before anything changes.
std::int32_t CQVSStore::AcquireItem(CQVSItem* item)
{
    if (item == nullptr || item->plot != 0) {
        return 0;
    }
    // Done before the stack comparison and the sorting, so both see the item as identified.
    item->MarkIdentified(1);
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const holder = server != nullptr ? server->FindGameObject(item->possessor) : nullptr;
    if (holder != nullptr) {
        if (CQVSCreature* const creature = holder->AsServerCreature()) {
            creature->ReleaseItem(item, 0, 1, nullptr);
        } else if (CQVSItem* const container = holder->AsServerItem()) {
            CGameObject* const owner = server->FindGameObject(container->possessor);
            if (CQVSCreature* const creature = owner != nullptr ? owner->AsServerCreature() : nullptr) {
                creature->ReleaseItem(item, 0, 1, nullptr);
            }
        }
    }
    const ObjectId sameId = m_items->FindItemIdByTag(item->tag);
    CQVSItem* const same = server != nullptr ? server->FindItem(sameId) : nullptr;
    // The item must not be matched with itself, or it would be deleted while still among the
    // goods.
    if (same != nullptr && same != item && same->IsStackableWith(*item) != 0) {
        if (!same->HasFlag(CQVSItem::kFlagInfinite)) {
            ++same->stackSize;
        }
        delete item;
        return 1;
    }
    item->ChangePossessor(GetId(), 1, 1);
    return InsertItemSorted(item);
}

// Hands over one unit and neither works out nor charges a price. The item is expected to be one of
// this store's goods; an Infinite one is copied, a stack is split, and a single item leaves the
// repository.
std::int32_t CQVSStore::SellItem(CQVSItem* item, CQVSCreature& creature)
{
    if (item == nullptr) {
        return 0;
    }
    CQVSItem* handed = nullptr;
    if (item->HasFlag(CQVSItem::kFlagInfinite)) {
        auto copy = std::make_unique<CQVSItem>();
        copy->CopyFrom(item);
        // The buyer's copy must be an ordinary single item, or the endless supply would leave with
        // it.
        copy->SetFlag(CQVSItem::kFlagInfinite, false);
        copy->stackSize = 1;
        handed = copy.release();
    } else if (item->stackSize > 1) {
        handed = item->SplitStack(1).release();
    } else if (m_items->ExtractItem(item) != 0) {
        handed = item;
    }
    if (handed == nullptr) {
        return 0;
    }
    // The creature takes only what its giver holds.
    handed->possessor = GetId();
    // Kept to tell, after a refusal, whether the item itself or a separate unit was offered.
    CQVSItem* const given = handed;
    if (creature.ReceiveItem(handed, GetId(), kInvalidObjectId, 1) != 0) {
        return 1;
    }
    // A refused item stays the store's: the item itself goes back among
    // the goods, a unit split off rejoins its stack and a copy of an
    // Infinite item is dropped.
    if (given == item) {
        InsertItemSorted(item);
    } else {
        if (!item->HasFlag(CQVSItem::kFlagInfinite)) {
            // A stack of 5 went down to 4 at the split, and 4 + 1 restores it. An Infinite item
            // never lost a unit, so nothing is added back.
            item->stackSize += given->stackSize;
        }
        delete given;
    }
    return 0;
}

std::int32_t CQVSStore::ExtractItem(CQVSItem* item)
{
    return m_items->ExtractItem(item);
}

// The id is resolved to an item first, so an id that no longer names one gives 0 without asking
// the repository.
std::int32_t CQVSStore::ContainsItem(ObjectId id) const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSItem* const item = server != nullptr ? server->FindItem(id) : nullptr;
    return item != nullptr && m_items->ContainsItem(item, 0) != 0 ? 1 : 0;
}

// At a mark-down of 40 and a bonus of 5, an item costing 200 is priced at 90.
std::int32_t CQVSStore::GetBuyingPrice(const CQVSItem& item) const
{
    return PriceOf(item, markDown, bonusMarkDown);
}

std::int32_t CQVSStore::GetSellingPrice(const CQVSItem& item) const
{
    return PriceOf(item, markUp, bonusMarkUp);
}

// Replaces the earlier bonuses and does not add to them. Each is limited by itself to plus or
// minus kBonusLimit, and the mark-up comes first in the arguments.
void CQVSStore::SetBonuses(std::int32_t markUpBonus, std::int32_t markDownBonus)
{
    bonusMarkUp = std::clamp(markUpBonus, -kBonusLimit, kBonusLimit);
    bonusMarkDown = std::clamp(markDownBonus, -kBonusLimit, kBonusLimit);
}
