/*
 * Runs a server item's life from enrolment with the AI master to deletion. Events drive the end of
 * it: using up the last unit queues a destroy event to the item itself, and that event closes an
 * open container, takes the item from its possessor and its area, and deletes it, after which the
 * destructor clears the tag and the enrolment. The possessor id decides which holder is told.
 * Figures that belong to the base item are read from its row on each call, with a fallback when
 * there is no row.
 */
#include "server/combat/CQVSItem.h"

#include <memory>

#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/ItemWorld.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSStore.h"

namespace {

// The damage type of an item whose base item names none.
constexpr std::uint32_t kDefaultDamageFlags = 8;
// The cooldown of cost values 14 to 18: one to five minutes.
constexpr std::uint16_t kFirstCooldownCost = 14;
constexpr std::uint16_t kLastCooldownCost = 18;
constexpr std::int32_t kMsPerCooldownStep = 60000;

} // namespace

// The tag is not filed here, so RegisterTag has to follow once the item has its tag.
CQVSItem::CQVSItem(ObjectId id) : CQVSObject(kObjectTypeItem, id)
{
    if (CServerExoApp* const server = GetServerExoApp()) {
        if (CQVSAIMaster* const master = server->GetAIMaster()) {
            master->EnrollObject(this, 0);
        }
    }
    ChangeAnimation(kItemAnimation);
}

CQVSItem::CQVSItem(Detached detached) : CQVSObject(kObjectTypeItem, detached)
{
    ChangeAnimation(kItemAnimation);
}

// The possessor is not told here. Code that deletes an item directly must first take it out of the
// repository holding it, as Destroy does.
CQVSItem::~CQVSItem()
{
    // Goes first, while the tag and id are intact; otherwise the module would keep a tag for an
    // object that is gone.
    UnregisterTag();
    // Nothing else holds the contents of a container that goes: they go
    // with it.
    m_container.reset();
    // Finds no area after Destroy, which has already done this; it matters for items deleted by
    // other paths.
    RemoveFromArea();
    if (CServerExoApp* const server = GetServerExoApp()) {
        if (CQVSAIMaster* const master = server->GetAIMaster()) {
            master->WithdrawObject(this);
        }
    }
}

// The argument is a mask, so several bits can change at once. Clearing 0x08 from the default flags
// 0x18 leaves 0x10. The cast is needed because the operators promote to int.
void CQVSItem::SetFlag(std::uint16_t flag, bool on)
{
    flags = static_cast<std::uint16_t>(on ? (flags | flag) : (flags & ~flag));
}

void CQVSItem::MarkIdentified(std::int32_t identified)
{
    SetFlag(kFlagIdentified, identified != 0);
}

void CQVSItem::RegisterTag() const
{
    // A detached copy is no object of the world: no script finds it by tag.
    if (GetId() == kInvalidObjectId) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSModule* const module = server == nullptr ? nullptr : server->GetModule()) {
        module->AddTaggedObject(tag, GetId());
    }
}

// Looks the entry up by the current tag, so it must run before the tag changes, with RegisterTag
// after.
void CQVSItem::UnregisterTag() const
{
    if (GetId() == kInvalidObjectId) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (CQVSModule* const module = server == nullptr ? nullptr : server->GetModule()) {
        module->RemoveTaggedObject(tag, GetId());
    }
}

void CQVSItem::PlaceInArea(CQVSArea* area, std::int32_t notify, const Vector& position)
{
    // Leaving the old area first keeps the item from being listed in two areas, and makes a move
    // within one area a fresh attach.
    RemoveFromArea();
    if (area == nullptr) {
        return;
    }
    // Area and position are set before the attach, so the area receives an item that already knows
    // where it lies.
    AssignArea(area);
    SetPosition(position, 0);
    area->AttachObject(GetId(), notify);
}

void CQVSItem::RemoveFromArea()
{
    CQVSArea* const area = LookUpArea();
    if (area == nullptr) {
        return;
    }
    // The area drops the item before the item forgets the area. A second call finds no area and
    // does nothing.
    area->DetachObject(GetId());
    AssignArea(nullptr);
    SetPosition(Vector{0.0f, 0.0f, 0.0f}, 1);
}

std::uint32_t CQVSItem::GetDamageFlags() const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    return row == nullptr || row->DamageFlags == 0 ? kDefaultDamageFlags : row->DamageFlags;
}

std::uint32_t CQVSItem::GetBaseArmourClass() const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    return row != nullptr && row->ModelType == 1 ? row->BaseAC : 0;
}

std::int32_t CQVSItem::InBaseItemRange8To10() const
{
    return baseItem >= 8 && baseItem <= 10 ? 1 : 0;
}

CResName CQVSItem::GetIconResName() const
{
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (row == nullptr) {
        return CResName();
    }
    // Every nonzero ModelType takes the texture variation here, not just the value 1 that
    // GetBaseArmourClass tests for.
    const int variation = row->ModelType != 0 ? textureVariation : modelVariation;
    return row->GetIconName(variation, 'm');
}

CQVCItem* CQVSItem::GetClientItem() const
{
    CGameObject* const client = GetClientObject();
    return client == nullptr ? nullptr : client->AsClientItem();
}

// The scan is a gate: items without an active use property skip the clock look-up on each tick.
void CQVSItem::RunAiTick()
{
    const auto activeUse = [this](const CQVItemPropertyEntry& entry) {
        return entry.kind == CQVItemPropertyEntry::kKindUse && IsPropertyActive(entry);
    };
    bool hasUse = false;
    for (const auto* list : {&useProperties, &staticProperties}) {
        for (const CQVItemPropertyEntry& entry : *list) {
            hasUse = hasUse || activeUse(entry);
        }
    }
    if (hasUse) {
        ExpireCooldowns();
    }
}

void CQVSItem::ExpireCooldowns()
{
    CServerExoApp* const server = GetServerExoApp();
    CQVWorldClock* const clock = server == nullptr ? nullptr : server->GetClockForObject(this);
    // Without a clock, cooldowns stay as they are and are tried again on a later tick.
    if (clock == nullptr) {
        return;
    }
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    clock->CurrentDayAndTime(day, time);
    for (CQVItemPropertyEntry& entry : useProperties) {
        // Passes only spent use entries whose cost value is 14 to 18; other cost values never
        // become usable again here.
        if (entry.kind != CQVItemPropertyEntry::kKindUse || entry.costValue < kFirstCooldownCost ||
            entry.costValue > kLastCooldownCost || entry.usable != 0) {
            continue;
        }
        const auto startDay = static_cast<std::uint32_t>(entry.cooldownDay);
        const auto startTime = static_cast<std::uint32_t>(entry.cooldownTime);
        std::uint32_t days = 0;
        std::uint32_t ms = 0;
        // A start later than now has not passed; whole days of difference
        // count, so a cooldown across midnight ends on time.
        if (startDay > day || (startDay == day && startTime > time) ||
            clock->DiffDayTimes(day, time, startDay, startTime, days, ms) != 0) {
            continue;
        }
        // Widened to 64 bits before multiplying, so a long span of days does not overflow.
        const std::int64_t elapsed = static_cast<std::int64_t>(days) * clock->GetMsPerDay() + ms;
        // Cost value 16 gives (16 - 14 + 1) * 60000 = 180000 ms, three minutes. An elapsed time of
        // exactly that much already ends the cooldown.
        const std::int64_t period = static_cast<std::int64_t>(entry.costValue - kFirstCooldownCost + 1) *
                                    kMsPerCooldownStep;
        if (elapsed >= period) {
            entry.usable = 1;
        }
    }
}

// Who owns data depends on the kind: a timed event carries a heap continuation, a destroy event a
// plain number in the pointer that must not be freed, and other kinds go to FreeEventData.
void CQVSItem::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    switch (kind) {
    case kEventTimedEvent:
        if (data != nullptr) {
            // Takes ownership before the machine is looked up, so the continuation is freed even
            // when there is no machine to run it.
            std::unique_ptr<CScriptContinuation> continuation(static_cast<CScriptContinuation*>(data));
            if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine()) {
                machine->RunContinuation(std::move(continuation), GetId(), 1);
            }
        }
        return;
    case kEventDecrementStackSize: {
        CServerExoApp* const server = GetServerExoApp();
        CQVSCreature* const holder = server == nullptr ? nullptr : server->FindCreature(possessor);
        // A stack of 3 becomes 2. A stack of 1 keeps its count and queues its destruction instead.
        if (stackSize >= 2) {
            --stackSize;
        } else if (CQVSAIMaster* const master = server == nullptr ? nullptr : server->GetAIMaster()) {
            // Queued rather than done at once, because the lines below still use this item. The
            // null data reads as 0 in Destroy, so no status summary is recorded as for a script
            // destroy.
            master->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventDestroyObject, nullptr);
        }
        // One unit's weight comes off the holder whether or not the stack survives, but only while
        // the item is equipped.
        if (holder != nullptr && holder->GetInventory().HasItemEquipped(this)) {
            holder->ReduceCarriedWeight(GetBaseItemRow() == nullptr ? 0 : GetBaseItemRow()->TenthLBS);
        }
        return;
    }
    case kEventDestroyObject:
        // An item marked as not destroyable outlives the event, including one queued for its last
        // unit.
        if (destroyable != 0) {
            Destroy(reinterpret_cast<std::intptr_t>(data));
        }
        return;
    default:
        CQVSAIMaster::FreeEventData(kind, data);
        return;
    }
}

// Viewers are closed first because that moves the contents to a viewing player's creature;
// whatever remains inside is lost with the container. The item is gone on return, so the caller
// must not touch it again.
void CQVSItem::Destroy(std::intptr_t data)
{
    if (IsContainer()) {
        CloseForViewers();
    }
    TakeOutOfPossessor(data);
    RemoveFromArea();
    delete this;
}

// Does nothing when the possessor id names no live object, as for an item on the ground. Stores
// and repositories give the item up before ChangePossessor runs, since that call expects it to
// have left its holder; the creature branch relies on ReleaseItem alone.
void CQVSItem::TakeOutOfPossessor(std::intptr_t data)
{
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const holder = server == nullptr ? nullptr : server->FindGameObject(possessor);
    if (holder == nullptr) {
        return;
    }
    if (CQVSCreature* const creature = holder->AsServerCreature()) {
        creature->ReleaseItem(this, 0, 1, nullptr);
        if (data == kScriptDestroy && creature->IsPlayerControlled()) {
            if (CServerClientLink* const link = GetServerClientLink()) {
                link->AddStatusSummaryEvent(kStatusItemDestroyed, 0);
            }
        }
        return;
    }
    if (CQVSStore* const store = holder->AsServerStore()) {
        store->ExtractItem(this);
        ChangePossessor(kInvalidObjectId, 1, 1);
        return;
    }
    CQVItemRepository* repository = nullptr;
    if (CQVSItem* const container = holder->AsServerItem()) {
        repository = container->GetContainer();
    } else if (CQVSPlaceable* const placeable = holder->AsServerPlaceable()) {
        // A placeable counts as a holder only when hasInventory is exactly 1; otherwise the
        // possessor stays as it was.
        repository = placeable->hasInventory == 1 ? &placeable->GetItemRepository() : nullptr;
    }
    if (repository == nullptr) {
        return;
    }
    repository->ExtractItem(this);
    ChangePossessor(kInvalidObjectId, 1, 1);
}
