// A placeable with an inventory is a container: players open it, take
// items or everything, and close it; one that dies when empty goes once it
// is closed empty. Body bags are such containers, made when a creature dies
// or a container is destroyed, holding the dead object's items and credits.
#include <cctype>
#include <string>
#include <vector>

#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/combat/CQVSItem.h"
#include "server/combat/ItemWorld.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSPlaceable.h"

namespace {

constexpr std::uint16_t kScriptEventOpened = 22;
constexpr std::uint16_t kScriptEventClosed = 23;
// The template of the item a body bag holds a creature's credits in.
constexpr const char* kCreditsTemplate = "g_i_credits001";
// Equipment slots a body bag takes: 0x1 up to 0x2000; never those from
// 0x4000 up.
constexpr std::uint32_t kLootedSlots = 14;
// Body bag values.
constexpr std::uint8_t kSoftBagAppearance = 217;
constexpr std::int32_t kBagHitPoints = 15;
constexpr std::uint32_t kBagDescriptionRef = 38612;
constexpr std::uint8_t kBagOpenLockDC = 18;
constexpr std::uint8_t kBagDisarmDC = 15;
constexpr std::uint8_t kBagFortitude = 16;
constexpr std::uint32_t kBagFaction = 1;

} // namespace

// Works on the member directly, so a placeable that never had a repository answers 0 without
// getting one. The item leaves the repository before its possessor changes.
std::int32_t CQVSPlaceable::DetachItem(CQVSItem* item)
{
    if (item == nullptr || m_itemRepository == nullptr || m_itemRepository->ContainsItem(item, 0) == 0) {
        return 0;
    }
    m_itemRepository->ExtractItem(item);
    item->ChangePossessor(kInvalidObjectId, 1, 1);
    return 1;
}

// Works in three steps: check the request, make the present holder let go, then store the item. A
// holder that does not have the item, or will not release it, ends the call before anything is
// stored. TakeAllItemsFrom adds up the results, so success must stay exactly 1.
std::int32_t CQVSPlaceable::TakeItemIntoInventory(CQVSItem*& item, ObjectId expectedPossessor, std::int32_t feedback)
{
    // The possessor is compared with the one the caller expects, so a request made before the item
    // changed hands is refused.
    if (item == nullptr || item->possessor != expectedPossessor) {
        return 0;
    }
    // Checked before anyone lets go of the item, so that a refusal changes
    // nothing.
    if (hasInventory == 0) {
        return 0;
    }
    CServerExoApp* const server = GetServerExoApp();
    CGameObject* const holder = server != nullptr ? server->FindGameObject(item->possessor) : nullptr;
    ObjectId previous = kInvalidObjectId;
    // How to give the item back should the inventory refuse it.
    CQVItemRepository* restoreTo = nullptr;
    // An item whose possessor cannot be found is taken out of its area, and previous stays
    // kInvalidObjectId.
    if (holder == nullptr) {
        item->RemoveFromArea();
    } else {
        previous = item->possessor;
        if (CQVSPlaceable* const placeable = holder->AsServerPlaceable()) {
            if (placeable->m_itemRepository == nullptr || placeable->m_itemRepository->ContainsItem(item, 0) == 0) {
                return 0;
            }
            placeable->m_itemRepository->ExtractItem(item);
            restoreTo = placeable->m_itemRepository.get();
        } else if (CQVSItem* const container = holder->AsServerItem()) {
            if (container->GetContainer() == nullptr || container->GetContainer()->ExtractItem(item) == 0) {
                return 0;
            }
            restoreTo = container->GetContainer();
        } else if (CQVSCreature* const creature = holder->AsServerCreature()) {
            // A creature may be wearing the item, so the release goes through the creature and not
            // straight to its repository. Should the store fail later, the item comes back among
            // the carried items, not into its slot.
            if (creature->ReleaseItem(item, 1, feedback, nullptr) == 0) {
                return 0;
            }
            restoreTo = &creature->GetItemRepository(1);
        }
    }
    // StoreItem takes the pointer by reference and may leave another stack in it, so the original
    // is kept for putting back after a refusal.
    CQVSItem* const moving = item;
    if (GetItemRepository().StoreItem(item, 1, 0, 1) != 1) {
        item = moving;
        if (restoreTo != nullptr) {
            restoreTo->StoreItem(item, 1, 0, 0);
        }
        return 0;
    }
    // By now item is the stack the goods ended in, which need not be the object passed in. The
    // possessor changes only once the store has succeeded.
    if (item != nullptr) {
        item->ChangePossessor(GetId(), 1, 1, previous);
    }
    return 1;
}

void CQVSPlaceable::OpenInventory(ObjectId opener, std::int32_t animate)
{
    // Only one opening at a time: while open is set, a second opener gets neither the window nor
    // the event.
    if (open != 0 || hasInventory == 0) {
        return;
    }
    const CServerClientLink* const link = GetServerClientLink();
    // Returning before open is set lets the same placeable be opened later, when no conversation
    // is pending.
    if (link != nullptr && link->IsConversationPending()) {
        ChangeAnimation(kAnimationClosed);
        return;
    }
    CQVSPlayer* const player = FindPlayerControlling(opener);
    CQVSMessage* const messages = GetServerMessages();
    if (player != nullptr) {
        // CloseForAllPlayers finds the players to close for by this id, and CloseInventory clears
        // it.
        player->openInventoryId = GetId();
        if (messages != nullptr) {
            messages->SendGuiContainerOpen(player->GetPlayerId(), GetId(), GetItemRepository().GetCount() > 0);
        }
    }
    // Posted for any opener, including one that no player controls; such an opener just gets no
    // window.
    PostScriptEventOfType(opener, GetId(), kScriptEventOpened);
    if (animate != 0) {
        ChangeAnimation(kAnimationOpen);
    }
    open = 1;
}

void CQVSPlaceable::CloseInventory(ObjectId closer, std::int32_t giveAll)
{
    if (open == 0) {
        return;
    }
    CServerExoApp* const server = GetServerExoApp();
    CQVSPlayer* const player = FindPlayerControlling(closer);
    // The creature is looked up through the player, so give-all does nothing for a closer that no
    // player controls.
    CQVSCreature* const creature =
        player != nullptr && server != nullptr ? server->FindCreature(player->GetControlledObject()) : nullptr;
    if (giveAll != 0 && creature != nullptr) {
        CQVItemRepository& source = GetItemRepository();
        CQVItemRepository& target = creature->GetItemRepository(1);
        // Runs from the last item to the first, because taking one out moves up those behind it.
        // With three items the indexes go 2, 1, 0, and removing item 2 leaves 0 and 1 where they
        // were.
        for (std::int32_t index = source.GetCount() - 1; index >= 0; --index) {
            CQVSItem* item = source.GetItemAt(index);
            if (item == nullptr) {
                continue;
            }
            source.ExtractItem(item);
            CQVSItem* const moving = item;
            if (target.StoreItem(item, 1, 1, 1) != 1) {
                // The creature could not take it: it stays in the container.
                source.InsertItemAt(moving, index);
                continue;
            }
            if (item != nullptr && !target.IsParty()) {
                item->ChangePossessor(closer, 1, 1);
            }
        }
    }
    // Cleared only while it still names this placeable, so a player who has since opened another
    // container keeps that one.
    if (player != nullptr && player->openInventoryId == GetId()) {
        player->openInventoryId = kInvalidObjectId;
    }
    PostScriptEventOfType(closer, GetId(), kScriptEventClosed);
    ChangeAnimation(kAnimationClosed);
    open = 0;
    // Counted after give-all has run: if the creature refused one of three items, one is left and
    // the container stays.
    if (hasInventory != 0 && dieWhenEmpty != 0 && GetItemRepository().GetCount() == 0) {
        // The placeable lives on until the event is handled, so it is made unusable at once.
        // Deleting it here would pull the object from under this method and from under
        // CloseForAllPlayers, which goes on using it after the call.
        useable = 0;
        if (server != nullptr && server->GetAIMaster() != nullptr) {
            server->GetAIMaster()->ScheduleEventAfter(0, 0, GetId(), GetId(), kEventDestroyObject, nullptr);
        }
    }
}

void CQVSPlaceable::CloseForAllPlayers()
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return;
    }
    for (const auto& player : server->GetPlayers()) {
        const ObjectId controlled = player->GetControlledObject();
        // Players whose controlled object no longer exists are passed over. Closing with give-all
        // hands the contents to the player's creature before the container goes.
        if (player->openInventoryId == GetId() && server->FindGameObject(controlled) != nullptr) {
            CloseInventory(controlled, 1);
        }
    }
}

// Returns a list of its own, so the caller can move the items without disturbing a walk over the
// creature's slots or repository.
std::vector<CQVSItem*> CQVSPlaceable::CollectLootableItems(CQVSCreature& creature, bool droppableOnly)
{
    std::vector<CQVSItem*> items;
    const auto collect = [&](CQVSItem* item) {
        if (item != nullptr && (!droppableOnly || item->HasFlag(CQVSItem::kFlagDropable))) {
            items.push_back(item);
        }
    };
    // Slot bits run from 1 << 0, which is 0x1, to 1 << 13, which is 0x2000.
    for (std::uint32_t slot = 0; slot < kLootedSlots; ++slot) {
        collect(creature.GetInventory().GetEquippedItem(1u << slot));
    }
    const CQVItemRepository& carried = creature.GetItemRepository(1);
    for (std::int32_t index = 0; index < carried.GetCount(); ++index) {
        collect(carried.GetItemAt(index));
    }
    return items;
}

std::int32_t CQVSPlaceable::TakeAllItemsFrom(ObjectId sourceId, std::int32_t droppableOnly)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSCreature* const creature = server != nullptr ? server->FindCreature(sourceId) : nullptr;
    CQVSPlaceable* const placeable = server != nullptr ? server->FindPlaceable(sourceId) : nullptr;
    // A placeable without an inventory is turned away before GetItemRepository could create a
    // repository for it.
    if ((creature == nullptr && placeable == nullptr) || (placeable != nullptr && placeable->hasInventory == 0)) {
        return 0;
    }
    // Gathered first and moved afterwards, since each move takes an item out of the source and
    // shifts the indexes behind it.
    std::vector<CQVSItem*> collected;
    if (creature != nullptr) {
        collected = CollectLootableItems(*creature, droppableOnly != 0);
    } else {
        const CQVItemRepository& held = placeable->GetItemRepository();
        for (std::int32_t index = 0; index < held.GetCount(); ++index) {
            if (CQVSItem* const item = held.GetItemAt(index)) {
                collected.push_back(item);
            }
        }
    }
    std::int32_t moved = 0;
    for (CQVSItem* item : collected) {
        // Adds 1 for a moved item and 0 for a refused one. A stack counts once whatever its size,
        // and the credits below are not counted.
        moved += TakeItemIntoInventory(item, sourceId, 1);
    }
    // Credits are taken whatever droppableOnly says.
    if (creature != nullptr && creature->GetGoldHeld() > 0) {
        auto* credits = new CQVSItem();
        if (credits->ReadTemplate(CResName(kCreditsTemplate)) == 0) {
            delete credits;
            ReportServerWarning(__LINE__, __FILE__,
                                CExoText("The credits template is missing: the credits stay with the creature"));
        } else {
            // The stack size carries the amount while the item moves: 250 credits become a stack
            // of 250 and the creature drops to 0. If the move fails, the same 250 is read back
            // from the stack, so the item must not be deleted before that.
            credits->stackSize = creature->GetGoldHeld();
            creature->SetGoldHeld(0);
            // The call below may change credits, so this second pointer keeps hold of the new
            // item.
            CQVSItem* const made = credits;
            if (TakeItemIntoInventory(credits, kInvalidObjectId, 1) == 0) {
                // No inventory took them: the creature keeps its credits.
                creature->SetGoldHeld(made->stackSize);
                delete made;
            }
        }
    }
    return moved;
}

// Counts entries, not stack sizes: a stack of 5 adds 1. An inventory that was never created counts
// as empty.
std::int32_t CQVSPlaceable::CountItems(std::int32_t droppableOnly)
{
    if (hasInventory == 0 || m_itemRepository == nullptr) {
        return 0;
    }
    std::int32_t count = 0;
    for (std::int32_t index = 0; index < m_itemRepository->GetCount(); ++index) {
        const CQVSItem* const item = m_itemRepository->GetItemAt(index);
        if (item != nullptr && (droppableOnly == 0 || item->HasFlag(CQVSItem::kFlagDropable))) {
            ++count;
        }
    }
    return count;
}

std::uint8_t CQVSPlaceable::GetBodyBagAppearance() const
{
    return LookUpBodyBagAppearance(bodyBag, appearance, "BodyBag");
}

// Turns an existing placeable into a bag by overwriting its fields. dieWhenEmpty is not among
// them, so whether the bag goes once it is closed empty depends on the value it already has.
std::int32_t CQVSPlaceable::InitAsBodyBag(std::uint8_t appearanceRow)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    if (module != nullptr) {
        // Must come before the tag is overwritten, since the entry is named by the old tag; the
        // new one is registered near the end.
        module->RemoveTaggedObject(tag, GetId());
    }
    std::int32_t nameRef = 0;
    if (const C2DA* const placeables = GetRulesTable(CQVRulesTableSet::Placeables)) {
        placeables->GetInt(appearanceRow, CExoText("StrRef"), nameRef);
    }
    name = CExoLocText();
    name.SetStringRef(static_cast<std::uint32_t>(nameRef));
    description = CExoLocText();
    description.SetStringRef(kBagDescriptionRef);
    templateResRef = CResName();
    tag = CExoText("Body Bag").ToLower();
    // Nothing of a lock; a trap that is off but could be found and taken.
    lock = CQVSLockRecord{};
    lock.openLockDC = kBagOpenLockDC;
    trap.trapFlag = 0;
    trap.trapType = 0;
    trap.trapDetectDC = 0;
    trap.trapDisarmable = 1;
    trap.trapDetectable = 1;
    trap.trapOneShot = 1;
    trap.disarmDC = kBagDisarmDC;
    trap.trapScript = CExoText();
    trap.disarmScript = CExoText();
    // Scripts left from before would otherwise still run for the bag.
    for (CExoText& script : scripts) {
        script = CExoText();
    }
    conversation = CResName();
    faction = kBagFaction;
    // With plot set, TakeDamage would ignore every hit and IsDead would answer 0 whatever the hit
    // points.
    plot = 0;
    isStatic = 0;
    will = 0;
    reflex = 0;
    fortitude = kBagFortitude;
    hasInventory = 1;
    useable = 1;
    appearance = appearanceRow;
    maxHitPoints = kBagHitPoints;
    hitPoints = kBagHitPoints;
    hardness = appearanceRow == kSoftBagAppearance ? 1 : 5;
    SetPortraitResName(CResName("PO_PLC_B04_"));
    ChangeAnimation(kDefaultAnimation);
    if (module != nullptr) {
        module->AddTaggedObject(tag, GetId());
    }
    // Comes after hardness is set, as the effect is made from that field. Both possible values, 1
    // and 5, are above 0, so a bag does get the resistance.
    ApplyHardness();
    return 1;
}
