// The body bag a dead creature or a destroyed container leaves: a placeable
// made at run time that takes the dead object's droppable items and
// credits, set down by the area where the object stood.
#include <memory>

#include "exobase/Quaternion.h"
#include "resources/C2DA.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemRepository.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"

namespace {

// The area sets the bag down this long after the death.
constexpr std::int32_t kBagPlacementDelayMs = 500;
// The bag's look when the tables name none.
constexpr std::uint8_t kDefaultBagAppearance = 3;

std::int32_t Cell(CQVRulesTableSet::Slot slot, std::int32_t row, const char* column, std::int32_t fallback)
{
    std::int32_t value = fallback;
    const C2DA* const table = GetRulesTable(slot);
    if (table == nullptr || !table->GetInt(row, CExoText(column), value)) {
        return fallback;
    }
    return value;
}

bool HasCell(CQVRulesTableSet::Slot slot, std::int32_t row, const char* column, std::int32_t& value)
{
    const C2DA* const table = GetRulesTable(slot);
    return table != nullptr && table->GetInt(row, CExoText(column), value);
}

// What the dead object's bag is: its "bodybag" row, its look, and whether
// it is a corpse.
struct BagKind {
    std::int32_t row = 0;
    std::uint8_t appearance = kDefaultBagAppearance;
    bool corpse = false;
};

} // namespace

ObjectId CQVSObject::CreateBodyBag()
{
    CQVSCreature* const creature = AsServerCreature();
    CQVSPlaceable* const container = AsServerPlaceable();
    CServerExoApp* const server = GetServerExoApp();
    if ((creature == nullptr && container == nullptr) || server == nullptr) {
        return kInvalidObjectId;
    }
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->WithdrawClientObject(ServerToClientObjectId(GetId()));
    }
    CQVSArea* const area = LookUpArea();
    if (area == nullptr) {
        return kInvalidObjectId;
    }
    BagKind kind;
    if (creature != nullptr) {
        kind.row = creature->bodyBag != 0
                       ? creature->bodyBag
                       : Cell(CQVRulesTableSet::Appearance, creature->GetStatistics().Appearance_Type, "BODY_BAG", 0);
        kind.corpse = Cell(CQVRulesTableSet::bodybag, kind.row, "Corpse", 0) != 0;
        kind.appearance = static_cast<std::uint8_t>(
            Cell(CQVRulesTableSet::bodybag, kind.row, "Appearance", kDefaultBagAppearance));
        if (!kind.corpse && CQVSPlaceable::CollectLootableItems(*creature, true).empty() && creature->GetGoldHeld() <= 0) {
            return kInvalidObjectId;
        }
    } else {
        if (container->CountItems(0) == 0) {
            return kInvalidObjectId;
        }
        kind.row = container->bodyBag;
        kind.appearance = container->GetBodyBagAppearance();
    }

    // The clients let go of the models the object wears before its items
    // move into the bag.
    if (CQVSMessage* const messages = server->GetMessageObject()) {
        messages->SendReattachEquipment(GetId());
    }
    auto* const bag = new CQVSPlaceable(kInvalidObjectId);
    bag->InitAsBodyBag(kind.appearance);
    bag->TakeAllItemsFrom(GetId(), 1);
    bag->isBodyBag = 1;
    if (creature != nullptr) {
        bag->bodyBagOwnerId = GetId();
        bag->isBodyBagVisible = 0;
    }
    std::int32_t nameRef = 0;
    if (HasCell(CQVRulesTableSet::bodybag, kind.row, "Name", nameRef)) {
        bag->name.SetStringRef(static_cast<std::uint32_t>(nameRef));
    }
    bag->isCorpse = kind.corpse ? 1 : 0;
    bag->dieWhenEmpty = kind.corpse ? 0 : 1;
    if (kind.corpse && bag->GetItemRepository().GetCount() == 0) {
        bag->hasInventory = 0;
    }
    bag->plot = kind.corpse ? 0 : 1;
    bag->SetOrientationQuaternion(
        Quaternion::FromAxisAngle(Vector{0.0f, 0.0f, 1.0f}, HeadingDegreesOf(GetOrientation()) * kDegreesToRadians));
    bag->partyInteract = 1;

    auto placement = std::make_unique<CQVSBodyBagEventData>();
    placement->bodyBagId = bag->GetId();
    placement->position = GetPosition();
    server->GetAIMaster()->ScheduleEventAfter(0, kBagPlacementDelayMs, GetId(), area->GetId(), kEventSpawnBodyBag,
                                              placement.release());
    return bag->GetId();
}
