// The inventory screens' records of the object update stream ('G'): the
// equipment slots of the creature the inventory shows, its item list, the
// open container's list, the uses left on items' properties and the
// character sheet of a creature. Listed items are client items out of every
// area, made and found as the item add makes them; the sheet's values go
// into the creature's statistics. Every record is read whole whether or not
// the client has what it names.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "server/rules/CQVCombatInfoData.h"
#include "server/rules/CQVRules.h"

namespace {

constexpr std::uint8_t kEquipment = 'I';
constexpr std::uint8_t kOwnListA = 'A';
constexpr std::uint8_t kOwnListB = 'B';
constexpr std::uint8_t kOwnList = 'R';
constexpr std::uint8_t kContainerList = 'C';
constexpr std::uint8_t kItemUses = 'Q';
constexpr std::uint8_t kSheet = 'S';

constexpr std::uint8_t kAdded = 'A';
constexpr std::uint8_t kRemoved = 'D';
constexpr std::uint8_t kUpdated = 'U';
constexpr std::uint8_t kMoved = 'M';
constexpr std::uint8_t kContainerPage = 'P';

// A property whose cost value is this counts its uses in the item's stack.
constexpr std::uint16_t kStackPaidUse = 1;

// The character sheet's groups.
constexpr std::uint32_t kSheetAbilities = 0x1;
constexpr std::uint32_t kSheetFortitude = 0x2;
constexpr std::uint32_t kSheetWill = 0x4;
constexpr std::uint32_t kSheetReflex = 0x8;
constexpr std::uint32_t kSheetExperience = 0x10;
constexpr std::uint32_t kSheetAttackBonus = 0x20;
constexpr std::uint32_t kSheetCombatInfo = 0x40;
constexpr std::uint32_t kSheetSkills = 0x80;
constexpr std::uint32_t kSheetFeats = 0x200;
constexpr std::uint32_t kSheetArmourClass = 0x400;
constexpr int kAbilities = 6;
constexpr int kSkillMaskBits = 32;

ObjectId ReadObjectId(CQVMessage& message)
{
    return static_cast<ObjectId>(message.ReadUInt64());
}

// A modifier's conditions: the race it works against (the rules' count of
// racial types: any), the alignment (0: any).
void ReadModifierConditions(CQVMessage& message, CQVCombatModifierData& modifier)
{
    if (message.ReadBool()) {
        modifier.versusRace = message.ReadUInt8(8);
    }
    if (message.ReadBool()) {
        modifier.versusGoodEvil = message.ReadUInt8(8);
    }
}

// The combat information of a sheet; null past the end.
std::unique_ptr<CQVCombatInfoData> ReadCombatInfo(CQVMessage& message)
{
    auto info = std::make_unique<CQVCombatInfoData>();
    info->numAttacks = message.ReadUInt8(8);
    info->onHandAttackMod = message.ReadInt8(8);
    info->onHandDamageMod = message.ReadInt8(8);
    info->forceResistance = static_cast<std::uint8_t>(message.ReadInt8(8));
    // The spell failure chance the sheet does not show.
    message.ReadUInt8(8);
    info->armorCheckPen = message.ReadUInt8(8);
    info->unarmedDamDice = message.ReadUInt8(8);
    info->unarmedDamDie = message.ReadUInt8(8);
    info->onHandCritRng = message.ReadUInt8(8);
    info->onHandCritMult = message.ReadUInt8(8);
    info->offHandWeaponEq = message.ReadBool() ? 1 : 0;
    if (info->offHandWeaponEq != 0) {
        info->offHandAttackMod = message.ReadInt8(8);
        info->offHandDamageMod = message.ReadInt8(8);
        info->offHandCritRng = message.ReadUInt8(8);
        info->offHandCritMult = message.ReadUInt8(8);
    }
    // Each entry is made only once it was read: a count runs no further
    // than the body.
    const std::uint8_t attacks = message.ReadUInt8(8);
    for (std::uint8_t index = 0; index < attacks && !message.IsReadPastEnd(); ++index) {
        auto modifier = std::make_unique<CQVCombatModifierData>();
        modifier->modifier = message.ReadInt8(8);
        modifier->weaponWield = message.ReadUInt8(8);
        ReadModifierConditions(message, *modifier);
        info->AddAttackModifier(std::move(modifier));
    }
    const std::uint8_t damages = message.ReadUInt8(8);
    for (std::uint8_t index = 0; index < damages && !message.IsReadPastEnd(); ++index) {
        auto modifier = std::make_unique<CQVCombatModifierData>();
        modifier->modifier = message.ReadInt8(8);
        modifier->modifierType = message.ReadUInt8(8);
        modifier->weaponWield = message.ReadUInt8(8);
        ReadModifierConditions(message, *modifier);
        info->AddDamageModifier(std::move(modifier));
    }
    return message.IsReadPastEnd() ? nullptr : std::move(info);
}

// A feat list of the sheet, each feat read before it is kept.
std::vector<std::uint16_t> ReadFeatList(CQVMessage& message)
{
    std::vector<std::uint16_t> feats;
    const std::uint16_t count = message.ReadUInt16(16);
    for (std::uint16_t index = 0; index < count && !message.IsReadPastEnd(); ++index) {
        const std::uint16_t feat = message.ReadUInt16(16);
        if (!message.IsReadPastEnd()) {
            feats.push_back(feat);
        }
    }
    return feats;
}

void AddMissing(std::vector<std::uint16_t>& list, const std::vector<std::uint16_t>& feats)
{
    for (const std::uint16_t feat : feats) {
        if (std::find(list.begin(), list.end(), feat) == list.end()) {
            list.push_back(feat);
        }
    }
}

} // namespace

bool CQVCMessage::HandlePlayerLists()
{
    const std::uint8_t list = ReadUInt8(8);
    if (IsReadPastEnd()) {
        return false;
    }
    switch (list) {
    case kEquipment:
        return HandleEquipmentRecord();
    case kOwnListA:
    case kOwnListB:
    case kOwnList:
        return HandleInventoryListRecord();
    case kContainerList:
        return HandleContainerListRecord();
    case kItemUses:
        return HandleItemUsesRecord();
    case kSheet:
        return HandlePartyMemberStats();
    default:
        return false;
    }
}

bool CQVCMessage::HandleEquipmentRecord()
{
    const std::uint8_t change = ReadUInt8(8);
    if (IsReadPastEnd() || (change != kAdded && change != kRemoved)) {
        return false;
    }
    const std::uint32_t slot = ReadUInt32(32);
    if (IsReadPastEnd()) {
        return false;
    }
    // An emptied slot changes nothing here: the creature's appearance
    // record empties it.
    if (change == kRemoved) {
        return true;
    }
    CQVCItem* item = nullptr;
    if (!AddItem(kItemIntoList, &item) || item == nullptr) {
        return false;
    }
    item->SetEquipmentSlot(slot);
    item->SetSlotIndex(CQVCItem::kNoSlot);
    CQVCCreature* const player = m_app.GetPlayerCreature();
    if (player != nullptr && player->GetEquippedItemId(slot) != kInvalidObjectId &&
        player->GetEquippedItemId(slot) != item->GetId()) {
        player->SetEquippedItem(slot, item);
    }
    return true;
}

bool CQVCMessage::ReadListedItemUpdate()
{
    const ObjectId id = ReadObjectId(*this);
    const std::uint32_t stack = ReadUInt32(32);
    const std::uint32_t cost = ReadUInt32(32);
    if (IsReadPastEnd()) {
        return false;
    }
    if (CQVCItem* const item = m_app.GetItemById(id)) {
        item->SetStackSize(stack);
        item->SetCost(cost);
    }
    return true;
}

bool CQVCMessage::HandleInventoryListRecord()
{
    const std::uint8_t change = ReadUInt8(8);
    if (IsReadPastEnd()) {
        return false;
    }
    if (change == kAdded) {
        return AddItem(kItemIntoList);
    }
    return ReadListedItemChange(change);
}

bool CQVCMessage::ReadListedItemChange(std::uint8_t change)
{
    if (change == kUpdated) {
        return ReadListedItemUpdate();
    }
    if (change != kRemoved) {
        return false;
    }
    // The item stays the client's until its own records end it.
    ReadObjectId(*this);
    return !IsReadPastEnd();
}

bool CQVCMessage::HandleContainerListRecord()
{
    const std::uint8_t change = ReadUInt8(8);
    if (IsReadPastEnd()) {
        return false;
    }
    switch (change) {
    case kAdded: {
        // The added item comes as the item list's does; its place in the
        // grid comes with a move.
        CQVCItem* item = nullptr;
        if (!AddItem(kItemIntoList, &item) || item == nullptr) {
            return false;
        }
        item->SetContainerListed(true);
        return true;
    }
    case kMoved: {
        const std::uint8_t x = ReadUInt8(8);
        const std::uint8_t y = ReadUInt8(8);
        const ObjectId id = ReadObjectId(*this);
        if (IsReadPastEnd()) {
            return false;
        }
        if (CQVCItem* const item = m_app.GetItemById(id)) {
            item->SetGridPlace(x, y);
        }
        return true;
    }
    case kContainerPage:
        ReadUInt8(8);
        return false;
    default:
        return ReadListedItemChange(change);
    }
}

bool CQVCMessage::HandleItemUsesRecord()
{
    struct Use {
        ObjectId item;
        std::uint8_t property;
        std::uint16_t value;
    };
    const std::uint8_t count = ReadUInt8(8);
    if (IsReadPastEnd()) {
        return false;
    }
    std::vector<Use> uses;
    uses.reserve(count);
    for (std::uint8_t index = 0; index < count; ++index) {
        ReadUInt8(8);
        ReadUInt8(8);
        const ObjectId item = ReadObjectId(*this);
        const std::uint8_t property = ReadUInt8(8);
        const std::uint16_t value = ReadUInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        uses.push_back({item, property, value});
    }
    for (const Use& use : uses) {
        CQVCItem* const item = m_app.GetItemById(use.item);
        if (item == nullptr) {
            continue;
        }
        // A property paid for from the stack counts its uses there; any
        // other gives its slot's value.
        const CQVCItem::Property* const property = item->GetProperty(use.property);
        if (property != nullptr && property->costValue != kStackPaidUse) {
            item->SetUpgradeSlot(use.property, static_cast<std::uint8_t>(use.value));
        } else {
            item->SetStackSize(use.value);
        }
    }
    return true;
}

bool CQVCMessage::HandlePartyMemberStats()
{
    const ObjectId id = ReadObjectId(*this);
    const std::uint32_t groups = ReadUInt32(32);
    if (IsReadPastEnd()) {
        return false;
    }
    // The groups are read for a creature the client lacks too, so that the
    // next record is read from its first byte; they change nothing then.
    CQVCCreature* const creature = m_app.GetCreatureById(id);
    CQVCLevelUpStats unused;
    CQVCCreatureStats& stats = creature != nullptr ? creature->GetStats() : unused;
    if ((groups & kSheetAbilities) != 0) {
        std::uint8_t effective[kAbilities];
        std::int8_t bonuses[kAbilities];
        std::uint8_t base[kAbilities];
        for (std::uint8_t& value : effective) {
            value = ReadUInt8(8);
        }
        for (std::int8_t& value : bonuses) {
            value = ReadInt8(8);
        }
        for (std::uint8_t& value : base) {
            value = static_cast<std::uint8_t>(ReadInt8(8));
        }
        const std::int8_t armourCut = ReadInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        std::uint8_t* const adjusted[] = {&stats.AdjustedStr, &stats.AdjustedDex, &stats.AdjustedCon,
                                          &stats.AdjustedInt, &stats.AdjustedWis, &stats.AdjustedCha};
        std::uint8_t* const bought[] = {&stats.Str, &stats.Dex, &stats.Con, &stats.Int, &stats.Wis, &stats.Cha};
        for (int ability = 0; ability < kAbilities; ++ability) {
            *adjusted[ability] = effective[ability];
            *bought[ability] = base[ability];
            stats.AbilityEffectBonuses[static_cast<std::size_t>(ability)] = bonuses[ability];
        }
        stats.DexterityArmourCut = armourCut;
    }
    for (const auto& [group, save] : {std::pair{kSheetFortitude, &stats.Fortitude}, std::pair{kSheetWill, &stats.Will},
                                      std::pair{kSheetReflex, &stats.Reflex}}) {
        if ((groups & group) == 0) {
            continue;
        }
        const std::int8_t value = ReadInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
        *save = value;
    }
    if ((groups & kSheetExperience) != 0) {
        const std::uint32_t experience = ReadUInt32(32);
        if (IsReadPastEnd()) {
            return false;
        }
        stats.Experience = experience;
    }
    if ((groups & kSheetAttackBonus) != 0) {
        const std::uint8_t attackBonus = ReadUInt8(8);
        const bool flag = ReadBool();
        if (IsReadPastEnd()) {
            return false;
        }
        stats.BaseAttackBonus = attackBonus;
        stats.BaseAttackFlag = flag ? 1 : 0;
    }
    if ((groups & kSheetCombatInfo) != 0) {
        std::unique_ptr<CQVCombatInfoData> info = ReadCombatInfo(*this);
        if (info == nullptr) {
            return false;
        }
        stats.SetCombatInfo(std::move(info));
    }
    if ((groups & kSheetArmourClass) != 0) {
        const std::int16_t armourClass = ReadInt16(16);
        if (IsReadPastEnd()) {
            return false;
        }
        stats.ArmorClass = armourClass;
    }
    if ((groups & kSheetSkills) != 0) {
        struct Skill {
            std::size_t index;
            std::uint8_t rank;
            bool usable;
        };
        std::vector<Skill> read;
        const std::uint32_t skills = ReadUInt32(32);
        for (int skill = 0; skill < kSkillMaskBits; ++skill) {
            if ((skills & (1u << skill)) != 0) {
                const auto rank = static_cast<std::uint8_t>(ReadInt8(8));
                read.push_back({static_cast<std::size_t>(skill), rank, ReadBool()});
            }
        }
        if (IsReadPastEnd()) {
            return false;
        }
        for (const Skill& skill : read) {
            if (skill.index >= stats.BaseSkillRanks.size()) {
                continue;
            }
            stats.BaseSkillRanks[skill.index] = skill.rank;
            // A usable skill counts at least one rank, an unusable none.
            const auto number = static_cast<std::uint32_t>(skill.index);
            if (skill.usable && stats.SkillRanks[skill.index] < 1) {
                stats.SetSkillRank(number, 1);
            } else if (!skill.usable && stats.SkillRanks[skill.index] > 0) {
                stats.SetSkillRank(number, 0);
            }
        }
    }
    if ((groups & kSheetFeats) != 0) {
        const std::vector<std::uint16_t> feats = ReadFeatList(*this);
        const std::vector<std::uint16_t> bonusFeats = ReadFeatList(*this);
        if (IsReadPastEnd()) {
            return false;
        }
        stats.ClearFeatLists();
        AddMissing(stats.FeatList, feats);
        AddMissing(stats.BonusFeatList, bonusFeats);
    }
    return creature != nullptr;
}
