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

// The repository of carried items is searched first, so a carried key wins over an equipped one
// with the same tag. With lastEquipped false the slot scan stops at its first match; with true it
// runs through the remaining slots and returns the match in the highest one. An empty tag finds
// nothing.
CQVSItem* CQVSCreature::FindKey(const CExoText& tag, bool lastEquipped)
{
    CServerExoApp* const server = GetServerExoApp();
    // Tags are kept lower-cased; a key name matches whatever its case.
    const CExoText keyTag = tag.ToLower();
    if (keyTag.IsEmpty() || server == nullptr) {
        return nullptr;
    }
    if (CQVSItem* const carried = server->FindItem(GetItemRepository(1).FindItemIdByTag(keyTag))) {
        return carried;
    }
    CQVSItem* key = nullptr;
    for (std::int32_t slot = 0; slot < CQVInventory::kSlotCount && (key == nullptr || lastEquipped); ++slot) {
        CQVSItem* const equipped = GetInventory().GetEquippedItem(1u << slot);
        if (equipped != nullptr && equipped->tag == keyTag) {
            key = equipped;
        }
    }
    return key;
}

// Success means the lock is in the wanted state afterwards, so a lock already there gives 1
// without looking for a key. The result is 0 when the target has no lock record or the key is not
// found, and the lock is then left as it was.
std::int32_t CQVSCreature::SetLockWithKey(CQVSObject* target, std::int32_t locked)
{
    CQVSLockRecord* const lock = FixedObjectEvents::LockOf(target);
    if (lock == nullptr) {
        return 0;
    }
    if (lock->locked == locked) {
        return 1;
    }
    CQVSItem* const key = FindKey(lock->keyName, false);
    if (key == nullptr) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    if (lock->autoRemoveKey != 0 && server->GetAIMaster() != nullptr) {
        server->GetAIMaster()->ScheduleEventAfter(0, 0, GetId(), key->GetId(), kEventDecrementStackSize, nullptr);
    }
    lock->locked = locked;
    NotifyFeedback(kFeedbackKeyUsed, nullptr);
    return 1;
}
