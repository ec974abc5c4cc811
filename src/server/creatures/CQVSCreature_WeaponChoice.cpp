// The creature's own choice of what to fight with, which the scripts ask
// for: the melee weapon that deals the most against a target, the ranged
// weapon that hits it best, the body armour that protects most, whether a
// hit on a target could hurt it at all, and the end of all fighting.
#include <vector>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "resources/C2DA.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVItemPropertyEntry.h"
#include "server/combat/CQVSAttackRecord.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"

namespace {

constexpr std::uint32_t kSlotCreatureWeapon1 = 0x4000;
constexpr std::uint32_t kSlotCreatureWeapon2 = 0x8000;
constexpr std::uint32_t kSlotCreatureWeapon3 = 0x10000;
// "WeaponWield" of a weapon that fills both hands.
constexpr std::uint8_t kWieldDouble = 3;
// "ItemType" of the body armours.
constexpr std::uint8_t kFirstArmourType = 31;
constexpr std::uint8_t kLastArmourType = 38;
// The armour class bonus property and the cost table its amounts come from.
constexpr std::uint16_t kPropertyArmorClassBonus = 1;
constexpr std::uint32_t kArmorClassCostTable = 1;
// Below any attack modifier a ranged weapon can have.
constexpr std::int32_t kNoRangedScore = -30;
constexpr std::uint8_t kNoneSelected = 255;
// The attack kinds of the hands.
constexpr std::uint8_t kKindOnHand = 1;
constexpr std::uint8_t kKindOffHand = 2;

const CQVBaseItemEntry* RowOf(const CQVSItem* item)
{
    return item != nullptr ? item->GetBaseItemRow() : nullptr;
}

bool IsRanged(const CQVSItem* item)
{
    const CQVBaseItemEntry* const row = RowOf(item);
    return row != nullptr && row->RangedWeapon != 0;
}

CQVSItem* FindItem(ObjectId id)
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->FindItem(id) : nullptr;
}

// The attack kind a weapon in the slot strikes with.
std::uint8_t AttackKindOfSlot(std::uint32_t slot)
{
    switch (slot) {
    case CQVInventory::kSlotLeftHand: return kKindOffHand;
    case kSlotCreatureWeapon1: return 3;
    case kSlotCreatureWeapon2: return 4;
    case kSlotCreatureWeapon3: return 5;
    default: return kKindOnHand;
    }
}

// What scoring a weapon writes into the creature's current attack record
// and its round, put back once the choice is made: a choice asked in the
// middle of a round must leave the attack being resolved as it was.
class AttackRecordScratch {
public:
    AttackRecordScratch(CQVSCombatRound& round, std::uint8_t kind, std::int32_t ranged)
        : m_round(round), m_record(round.GetCurrentAttackRecord()), m_kind(m_record.weaponAttackType),
          m_ranged(m_record.rangedAttack), m_damage(m_record.damage), m_details(m_record.strikeDetails),
          m_attackText(m_record.attackDebugText), m_damageText(m_record.damageDebugText),
          m_notes(m_record.damageNotes.size()), m_offHandTaken(round.offHandTaken)
    {
        m_record.weaponAttackType = kind;
        m_record.rangedAttack = ranged;
    }
    ~AttackRecordScratch()
    {
        m_record.weaponAttackType = m_kind;
        m_record.rangedAttack = m_ranged;
        m_record.damage = m_damage;
        m_record.strikeDetails = m_details;
        m_record.attackDebugText = m_attackText;
        m_record.damageDebugText = m_damageText;
        m_record.damageNotes.resize(m_notes);
        m_round.offHandTaken = m_offHandTaken;
    }
    AttackRecordScratch(const AttackRecordScratch&) = delete;
    AttackRecordScratch& operator=(const AttackRecordScratch&) = delete;

private:
    CQVSCombatRound& m_round;
    CQVSAttackRecord& m_record;
    std::uint8_t m_kind;
    std::int32_t m_ranged;
    DamageList m_damage;
    CQVSStrikeDetails m_details;
    CExoText m_attackText;
    CExoText m_damageText;
    std::size_t m_notes;
    std::int32_t m_offHandTaken;
};

// The armour class an item gives its wearer: its base armour class and the
// unconditional armour class bonus properties, by their cost table.
std::int32_t ArmourValue(const CQVSItem& item)
{
    std::int32_t value = static_cast<std::int32_t>(item.GetBaseArmourClass());
    const CQVRules* const rules = GetRules();
    const CQVRulesTableSet* const tables = rules != nullptr ? rules->GetTableSet() : nullptr;
    const C2DA* const costs = tables != nullptr ? tables->GetCostTable(kArmorClassCostTable) : nullptr;
    for (const CQVItemPropertyEntry& property : item.staticProperties) {
        std::int32_t amount = 0;
        if (property.kind == kPropertyArmorClassBonus && item.IsPropertyActive(property) && costs != nullptr &&
            costs->GetInt(property.costValue, CExoText("Value"), amount)) {
            value += amount;
        }
    }
    return value;
}

} // namespace

std::int32_t CQVSCreature::ScoreMeleeWeapon(CQVSItem& weapon, std::uint32_t slot, CQVSCreature* target,
                                           std::int32_t offHand)
{
    CQVInventory& inventory = GetInventory();
    inventory.SetEquippedItem(slot, weapon);
    std::int32_t score = 0;
    {
        AttackRecordScratch scratch(GetCombatRound(), AttackKindOfSlot(slot), 0);
        score = GetStatistics().GetDamageRoll(target, offHand, 0, 0, 1, 1);
        if (target != nullptr && target->plot == 0) {
            score += SumEffectBonuses(kBonusDamage, target, nullptr, 1, 1, 0, 0, kNoneSelected, kNoneSelected,
                                      offHand);
        }
    }
    inventory.RemoveItem(&weapon);
    return score;
}

std::int32_t CQVSCreature::EquipBestMeleeWeapon(ObjectId targetId, std::int32_t offHand, std::int32_t retry)
{
    CQVItemRepository& repository = GetItemRepository(1);
    CQVSCreature* const target = FindServerCreature(targetId);
    CQVInventory& inventory = GetInventory();
    std::uint32_t slot = CQVInventory::kSlotRightHand;
    if (offHand != 0) {
        slot = CQVInventory::kSlotLeftHand;
    } else {
        switch (GetCombatRound().GetAttackKind()) {
        case 3: slot = kSlotCreatureWeapon1; break;
        case 4: slot = kSlotCreatureWeapon2; break;
        case 5: slot = kSlotCreatureWeapon3; break;
        default: break;
        }
    }

    // The slot is emptied for the test, its weapon joining the candidates;
    // a ranged one is no current melee weapon. For the right hand the left
    // hand is emptied too, so that two-handed weapons can be weighed.
    std::vector<CQVSItem*> takenOff;
    CQVSItem* current = inventory.GetEquippedItem(slot);
    const std::uint32_t slotAsked = slot;
    if (current != nullptr) {
        takenOff.push_back(current);
        inventory.RemoveItem(current);
        if (IsRanged(current)) {
            current = nullptr;
        }
    }
    CQVSItem* const left = slot == CQVInventory::kSlotRightHand ? inventory.GetEquippedItem(CQVInventory::kSlotLeftHand)
                                                                : nullptr;
    if (left != nullptr) {
        takenOff.push_back(left);
        inventory.RemoveItem(left);
    }
    if (offHand != 0 && current == nullptr) {
        CQVSItem* const right = inventory.GetEquippedItem(CQVInventory::kSlotRightHand);
        const CQVBaseItemEntry* const rightRow = RowOf(right);
        if (rightRow != nullptr && rightRow->WeaponWield == kWieldDouble) {
            current = right;
            slot = CQVInventory::kSlotRightHand;
        }
    }

    std::vector<CQVSItem*> candidates;
    for (const ObjectId id : repository.GetIds()) {
        if (CQVSItem* const item = FindItem(id)) {
            candidates.push_back(item);
        }
    }
    candidates.insert(candidates.end(), takenOff.begin(), takenOff.end());
    // A slot still held (a double weapon's, for the off hand) is tried
    // with nothing.
    if (inventory.GetEquippedItem(slot) != nullptr) {
        candidates.clear();
    }
    CQVSItem* best = nullptr;
    std::int32_t bestScore = 0;
    for (CQVSItem* const item : candidates) {
        const CQVBaseItemEntry* const row = RowOf(item);
        if (row == nullptr || row->WeaponType == 0 || row->RangedWeapon != 0 || inventory.HasItemEquipped(item) != 0) {
            continue;
        }
        std::uint32_t fit = slot;
        const std::int32_t answer = CanEquipItem(item, fit, 0, 0, 0);
        if (answer == 0 || fit != slot) {
            continue;
        }
        if (offHand != 0 && (answer != 1 || row->WeaponSize + 2 < creatureSize || row->WeaponSize > creatureSize)) {
            continue;
        }
        const std::int32_t score = ScoreMeleeWeapon(*item, slot, target, offHand);
        if (score >= 0 && score >= bestScore) {
            best = item;
            bestScore = score;
        }
    }

    // Each hand gets back what it held.
    for (CQVSItem* const item : takenOff) {
        inventory.SetEquippedItem(item == left ? CQVInventory::kSlotLeftHand : slotAsked, *item);
    }
    if (best != nullptr && best != current) {
        RequestEquipItem(best->GetId(), slot, 0, 0, 0, 0, 0);
    } else if (best == nullptr && current != nullptr && target != nullptr && retry == 0) {
        return EquipBestMeleeWeapon(kInvalidObjectId, offHand, 1);
    }
    return 1;
}

std::int32_t CQVSCreature::EquipBestRangedWeapon(ObjectId targetId)
{
    CQVItemRepository& repository = GetItemRepository(1);
    CQVSCreature* const target = FindServerCreature(targetId);
    CQVInventory& inventory = GetInventory();
    CQVSItem* const right = inventory.GetEquippedItem(CQVInventory::kSlotRightHand);
    CQVSItem* const left = inventory.GetEquippedItem(CQVInventory::kSlotLeftHand);
    CQVSItem* const current = IsRanged(right) ? right : nullptr;

    // Both hands are emptied for the test.
    std::vector<CQVSItem*> candidates;
    for (const ObjectId id : repository.GetIds()) {
        if (CQVSItem* const item = FindItem(id)) {
            candidates.push_back(item);
        }
    }
    for (CQVSItem* const held : {right, left}) {
        if (held != nullptr) {
            inventory.RemoveItem(held);
            candidates.push_back(held);
        }
    }
    CQVSItem* best = nullptr;
    std::int32_t bestScore = kNoRangedScore;
    for (CQVSItem* const item : candidates) {
        if (!IsRanged(item)) {
            continue;
        }
        std::uint32_t slot = CQVInventory::kSlotRightHand;
        if (CanEquipItem(item, slot, 0, 0, 0) == 0 || slot != CQVInventory::kSlotRightHand) {
            continue;
        }
        inventory.SetEquippedItem(CQVInventory::kSlotRightHand, *item);
        std::int32_t score = 0;
        {
            AttackRecordScratch scratch(GetCombatRound(), kKindOnHand, 1);
            score = GetStatistics().GetAttackModifierVersus(target);
        }
        inventory.RemoveItem(item);
        if (score > bestScore) {
            best = item;
            bestScore = score;
        }
    }
    if (right != nullptr) {
        inventory.SetEquippedItem(CQVInventory::kSlotRightHand, *right);
    }
    if (left != nullptr) {
        inventory.SetEquippedItem(CQVInventory::kSlotLeftHand, *left);
    }
    if (best == nullptr || best == current) {
        return 0;
    }
    RequestEquipItem(best->GetId(), CQVInventory::kSlotRightHand, 0, 0, 0, 0, 0);
    return 1;
}

std::int32_t CQVSCreature::EquipBestArmor()
{
    CQVSItem* const current = GetInventory().GetEquippedItem(CQVInventory::kSlotBody);
    CQVSItem* best = current;
    std::int32_t bestScore = current != nullptr ? ArmourValue(*current) : 0;
    bool candidate = false;
    for (const ObjectId id : GetItemRepository(1).GetIds()) {
        CQVSItem* const item = FindItem(id);
        const CQVBaseItemEntry* const row = RowOf(item);
        if (row == nullptr || row->ItemType < kFirstArmourType || row->ItemType > kLastArmourType) {
            continue;
        }
        std::uint32_t slot = CQVInventory::kSlotBody;
        if (CanEquipItem(item, slot, 0, 0, 0) == 0) {
            continue;
        }
        candidate = true;
        const std::int32_t score = ArmourValue(*item);
        if (best == nullptr || score > bestScore) {
            best = item;
            bestScore = score;
        }
    }
    if (current == nullptr && !candidate) {
        return 0;
    }
    if (best != current) {
        RequestEquipItem(best->GetId(), CQVInventory::kSlotBody, 0, 0, 0, 0, 0);
    }
    return 1;
}

std::int32_t CQVSCreature::CanDamage(ObjectId targetId, std::int32_t offHand)
{
    CQVSObject* const target = FindServerObject(targetId);
    if (target != nullptr && target->plot != 0) {
        return 0;
    }
    std::int32_t damage = 0;
    {
        // Outside an attack, the weapon of the hand asked about.
        CQVSCombatRound& round = GetCombatRound();
        std::int32_t kind = round.GetAttackKind();
        if (kind == 0) {
            kind = offHand != 0 ? kKindOffHand : kKindOnHand;
        }
        AttackRecordScratch scratch(round, static_cast<std::uint8_t>(kind), round.GetCurrentAttackRecord().rangedAttack);
        damage = GetStatistics().GetDamageRoll(target, offHand, 0, 0, 1, 0);
        if (target != nullptr) {
            damage += SumEffectBonuses(kBonusDamage, target, nullptr, 1, 1, 0, 0, kNoneSelected, kNoneSelected,
                                       offHand);
        }
    }
    return damage > 0 ? 1 : 0;
}

void CQVSCreature::StopAllCombat(std::int32_t runEndActions)
{
    ClearActionQueue(1);
    SetCombatState(0, 1);
    lastAttackerId = kInvalidObjectId;
    RecordLastAttacker(kInvalidObjectId, 1);
    DropActionsAgainst(nullptr);
    CQVSCombatRound& round = GetCombatRound();
    round.EndCombatRound(runEndActions);
    round.newAttackTarget = kInvalidObjectId;
    if (CGameObject* const client = GetClientObject(); client != nullptr && client->AsClientCreature() != nullptr) {
        client->ClientSetCombatMode(0);
    }
}

// The round's scheduled actions of kind 2 all go once one of them is due.
void CQVSCreature::ClearDueScheduledActions()
{
    constexpr std::uint8_t kKindCleared = 2;
    std::list<std::unique_ptr<CQVSRoundAction>>& actions = GetCombatRound().scheduledActions;
    const std::int32_t now = GetCombatRound().timer;
    bool due = false;
    for (const auto& action : actions) {
        due = due || (action->actionType == kKindCleared && now >= action->actionTimer);
    }
    if (due) {
        actions.remove_if([](const auto& action) { return action->actionType == kKindCleared; });
    }
}
