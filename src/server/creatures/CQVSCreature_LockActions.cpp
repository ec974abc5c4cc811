// Locks and keys: a creature locks or unlocks a door or placeable with a key
// it carries.
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/commands/CQVMessageData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSLockRecord.h"
#include "server/world/FixedObjectEvents.h"

std::int32_t CQVSCreature::SetLockWithKey(CQVSObject* target, std::int32_t locked)
{
    CQVSLockRecord* const lock = FixedObjectEvents::LockOf(target);
    if (lock == nullptr) {
        return 0;
    }
    if (lock->locked == locked) {
        return 1;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (lock->keyName.IsEmpty() || server == nullptr) {
        return 0;
    }
    const CExoText keyTag = lock->keyName.ToLower();
    CQVSItem* key = server->FindItem(GetItemRepository(1).FindItemIdByTag(keyTag));
    for (std::int32_t slot = 0; key == nullptr && slot < CQVInventory::kSlotCount; ++slot) {
        CQVSItem* const equipped = GetInventory().GetEquippedItem(1u << slot);
        if (equipped != nullptr && equipped->tag == keyTag) {
            key = equipped;
        }
    }
    if (key == nullptr) {
        return 0;
    }
    if (lock->autoRemoveKey != 0 && server->GetAIMaster() != nullptr) {
        server->GetAIMaster()->ScheduleEventAfter(0, 0, GetId(), key->GetId(), kEventDecrementStackSize, nullptr);
    }
    lock->locked = locked;
    NotifyFeedback(kFeedbackKeyUsed, nullptr);
    return 1;
}
