// The client's items from the server's records: the item add and delete of
// the object update stream, the item's own part of an update, and the game
// object family's item destroyed and item placed in the area. Every item
// record carries the item head and, after it, the item details; both are
// read whole whether or not the client can use them, so that the record
// after them is read from its first byte.
#include <initializer_list>
#include <string>
#include <vector>

#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVCArea.h"
#include "client/CQVCCreature.h"
#include "client/CQVCItem.h"
#include "client/CQVCMessage.h"
#include "client/CQVCModule.h"
#include "client/CQVCObjectUpdateList.h"
#include "exobase/CExoSystem.h"
#include "game/CGameObjectTable.h"
#include "resources/C2DA.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResMDL.h"
#include "resources/CResTPC.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVBaseItemTable.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"

namespace {

// Base items whose models are built from body parts carry two more bytes in
// the head.
constexpr std::uint8_t kModelTypeParts = 1;
// Base item types whose details start with the base armour class.
constexpr std::uint8_t kFirstArmourItemType = 31;
constexpr std::uint8_t kLastArmourItemType = 38;
// The resource types an icon and a model are looked for as.
constexpr std::uint16_t kTypeTga = 3;
// The equipment slots an item taken from its holder into the area leaves:
// the right hand, the left hand, the head.
constexpr std::uint32_t kHandAndHeadSlots[] = {16, 32, 1};
constexpr std::uint8_t kWholeModel = 255;
constexpr char kMaleLetter = 'M';

const CQVBaseItemEntry* BaseItemEntry(std::int32_t baseItem)
{
    const CQVRules* const rules = GetRules();
    const CQVBaseItemTable* const table = rules != nullptr ? rules->GetBaseItemTable() : nullptr;
    return table != nullptr ? table->GetEntry(baseItem) : nullptr;
}

bool HasAnyResource(const CResName& name, std::initializer_list<std::uint16_t> types)
{
    const CExoResourceManager* const manager = GetExoResourceManager();
    if (manager == nullptr || !CQVCObject::IsResourceName(name.GetText())) {
        return false;
    }
    for (const std::uint16_t type : types) {
        if (manager->HasResource(name, type)) {
            return true;
        }
    }
    return false;
}

// The built name when it is a resource of the types, else the row's default.
// A default that does not exist either is kept when it is a plain resource
// name, and the miss is logged.
CResName ChooseItemResource(const CResName& built, const CResName& fallback,
                            std::initializer_list<std::uint16_t> types, const char* what)
{
    if (HasAnyResource(built, types)) {
        return built;
    }
    if (HasAnyResource(fallback, types)) {
        return fallback;
    }
    const std::string warning = std::string(what) + " " + built.GetCString() + " nor the default " +
                                (std::string(what) == "Icon" ? "icon " : "model ") + fallback.GetCString() +
                                " could be loaded.";
    ReportExoWarning(__LINE__, __FILE_NAME__, warning.c_str());
    return CQVCObject::IsResourceName(fallback.GetText()) ? fallback : CResName();
}

ObjectId ReadObjectId(CQVMessage& message)
{
    return static_cast<ObjectId>(message.ReadUInt64());
}

} // namespace

void CQVCMessage::ShowItemInArea(CQVCItem& item)
{
    CQVCArea* const area = GetUpdateArea();
    item.RefreshPresenceByPosition();
    item.AttachToScene(area != nullptr ? area->GetScene() : nullptr);
    m_app.GetObjectUpdateList()->AddObject(item);
}

bool CQVCMessage::ReadItemHead(ItemHead& head)
{
    head = ItemHead{};
    head.baseItem = static_cast<std::int32_t>(ReadUInt32(32));
    if (IsReadPastEnd()) {
        return false;
    }
    // The server writes the rest only for a base item its rules know.
    const CQVBaseItemEntry* const row = BaseItemEntry(head.baseItem);
    if (row == nullptr) {
        return false;
    }
    head.variation = ReadUInt8(8);
    if (row->ModelType == kModelTypeParts) {
        head.part1 = ReadUInt8(8);
        head.part2 = ReadUInt8(8);
    }
    return !IsReadPastEnd();
}

CQVCItem* CQVCMessage::BuildClientItem(std::int32_t baseItem, std::uint8_t variation, char gender)
{
    const CQVBaseItemEntry* const row = BaseItemEntry(baseItem);
    if (row == nullptr) {
        return nullptr;
    }
    auto* const item = new CQVCItem(baseItem);
    item->SetIconName(ChooseItemResource(row->GetIconName(variation, gender), row->DefaultIcon,
                                         {kTypeTga, CResTPC::kResourceType}, "Icon"));
    item->SetModelName(ChooseItemResource(row->GetModelResName(variation, gender), row->DefaultModel,
                                          {CResMDL::kResourceType}, "Model"));
    item->SetVariation(variation);
    item->SetGender(gender);
    return item;
}

bool CQVCMessage::ReadItemDetails(ObjectId id, std::int32_t baseItem)
{
    // Whether the armour class comes goes by the record's base item, as the
    // server writes it, not by the client's copy, which may be missing.
    const CQVBaseItemEntry* const row = BaseItemEntry(baseItem);
    const bool armour =
        row != nullptr && row->ItemType >= kFirstArmourItemType && row->ItemType <= kLastArmourItemType;
    const std::int16_t armourClass = armour ? ReadInt16(16) : 0;
    const CExoText name = ReadLocText();
    const bool identified = ReadBool();
    const std::uint32_t cost = ReadUInt32(32);
    const std::uint32_t stack = ReadUInt32(32);
    const bool usable = ReadBool();
    const bool stolen = ReadBool();
    const std::uint8_t count = ReadUInt8(8);
    if (IsReadPastEnd()) {
        return false;
    }
    std::vector<CQVCItem::Property> properties(count);
    for (CQVCItem::Property& property : properties) {
        property.property = ReadUInt16(16);
        property.subtype = ReadUInt16(16);
        property.costValue = ReadUInt16(16);
        property.parameterValue = ReadUInt8(8);
        if (IsReadPastEnd()) {
            return false;
        }
    }
    const std::uint8_t upgradeFlags = ReadUInt8(8);
    const std::uint8_t present = ReadUInt8(8);
    std::uint8_t upgrades[CQVCItem::kUpgradeSlots] = {};
    for (int slot = 0; slot < CQVCItem::kUpgradeSlots; ++slot) {
        if ((present & (1u << slot)) != 0) {
            upgrades[slot] = ReadUInt8(8);
        }
    }
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCItem* const item = m_app.GetItemById(id);
    if (item == nullptr) {
        return true;
    }
    if (armour) {
        item->SetBaseArmourClass(armourClass);
    }
    item->SetDisplayName(name);
    item->SetIdentified(identified);
    item->SetCost(cost);
    item->SetStackSize(stack);
    item->SetUsable(usable);
    item->SetStolen(stolen);
    item->SetPropertyCount(properties.size());
    for (std::size_t index = 0; index < properties.size(); ++index) {
        CQVCItem::Property& property = *item->GetProperty(index);
        property.property = properties[index].property;
        property.subtype = properties[index].subtype;
        property.costValue = properties[index].costValue;
        property.parameterValue = properties[index].parameterValue;
    }
    item->SetUpgradeFlags(upgradeFlags);
    for (int slot = 0; slot < CQVCItem::kUpgradeSlots; ++slot) {
        if ((present & (1u << slot)) == 0) {
            continue;
        }
        item->SetUpgradeSlot(slot, upgrades[slot]);
        if (CQVCItem::Property* const property = item->GetProperty(static_cast<std::size_t>(slot))) {
            property->upgradeFlag = (upgradeFlags & (1u << slot)) != 0;
        }
    }
    return true;
}

char CQVCMessage::GetPlayerGenderLetter() const
{
    const CQVCCreature* const player = m_app.GetPlayerCreature();
    const C2DA* const genders = GetRulesTable(CQVRulesTableSet::GENDER);
    CExoText letter;
    if (player == nullptr || genders == nullptr || !genders->GetString(player->GetStats().Gender, "GENDER", letter) ||
        letter.IsEmpty()) {
        return kMaleLetter;
    }
    return letter.GetChars()[0];
}

bool CQVCMessage::AddItem(std::int32_t mode, CQVCItem** added)
{
    if (added != nullptr) {
        *added = nullptr;
    }
    const ObjectId id = ReadObjectId(*this);
    if (IsReadPastEnd()) {
        return false;
    }
    ItemHead head;
    if (!ReadItemHead(head)) {
        return false;
    }
    CQVCArea* const area = GetUpdateArea();
    Scene* const scene = area != nullptr ? area->GetScene() : nullptr;
    CGameObject* const known = m_app.GetGameObject(id);
    if (CQVCItem* const item = known != nullptr ? known->AsClientItem() : nullptr) {
        item->SetContainerListed(false);
        if (mode == kItemIntoList) {
            item->SetArea(nullptr);
        } else if (item->GetWielderId() == kInvalidObjectId) {
            ShowItemInArea(*item);
        } else {
            // Out of the holder's hands: the slots that hold it empty.
            if (CQVCCreature* const holder = item->GetPossessor()) {
                for (const std::uint32_t slot : kHandAndHeadSlots) {
                    if (holder->GetEquippedItemId(slot) == item->GetId()) {
                        holder->SetEquippedItem(slot, nullptr);
                    }
                }
            } else {
                m_app.GetObjectUpdateList()->AddObject(*item);
            }
            item->SetPossessor(nullptr);
            // The hand that showed it shows what its slot holds now.
            if (CQVCCreature* const wielder = m_app.GetCreatureById(item->GetWielderId())) {
                wielder->RefreshWieldedModels();
            }
            item->SetArea(nullptr);
            item->AttachToScene(scene);
        }
        if (added != nullptr && mode == kItemIntoList) {
            *added = item;
        }
        return ReadItemDetails(item->GetId(), head.baseItem);
    }
    CQVCItem* const item = BuildClientItem(head.baseItem, head.variation, GetPlayerGenderLetter());
    item->SetObjectId(id);
    NameFromServerObject(*item);
    if (!item->AddToObjectTable(*m_app.GetObjectTable())) {
        // The id names another kind of object: the record applies nothing.
        delete item;
        ReadItemDetails(kInvalidObjectId, head.baseItem);
        return false;
    }
    if (mode == kItemIntoList) {
        item->AttachToScene(nullptr);
        item->SetArea(nullptr);
        if (added != nullptr) {
            *added = item;
        }
    } else {
        item->AttachToScene(scene);
        item->SetArea(area);
        m_app.GetObjectUpdateList()->AddObject(*item);
    }
    return ReadItemDetails(item->GetId(), head.baseItem);
}

bool CQVCMessage::DeleteItem()
{
    const ObjectId id = ReadObjectId(*this);
    const bool gone = ReadBool();
    if (IsReadPastEnd()) {
        return false;
    }
    // Only an item goes by an item's delete: an id of another kind of object
    // is left to its own records.
    CQVCItem* const item = m_app.GetItemById(id);
    if (item == nullptr) {
        return false;
    }
    if (gone) {
        delete item;
        return true;
    }
    item->SetArea(nullptr);
    if (item->GetPossessor() == nullptr) {
        item->AttachToScene(nullptr);
    }
    return true;
}

bool CQVCMessage::UpdateItem(ObjectId id)
{
    CQVCItem* const item = m_app.GetItemById(id);
    if (item == nullptr) {
        return false;
    }
    CQVCArea* const area = GetUpdateArea();
    item->AttachToScene(area != nullptr ? area->GetScene() : nullptr);
    item->SetArea(area);
    return true;
}

bool CQVCMessage::HandleItemDestroy()
{
    const ObjectId id = ReadObjectId(*this);
    if (IsReadPastEnd()) {
        return false;
    }
    CQVCItem* const item = m_app.GetItemById(id);
    if (item == nullptr) {
        return false;
    }
    delete item;
    return true;
}

bool CQVCMessage::HandleItemToArea()
{
    const ObjectId id = ReadObjectId(*this);
    if (IsReadPastEnd()) {
        return false;
    }
    ItemHead head;
    if (!ReadItemHead(head)) {
        return false;
    }
    CQVCItem* item = nullptr;
    if (CGameObject* const known = m_app.GetGameObject(id)) {
        item = known->AsClientItem();
    } else {
        item = BuildClientItem(head.baseItem, head.variation, kMaleLetter);
        item->SetObjectId(id);
        NameFromServerObject(*item);
        if (!item->AddToObjectTable(*m_app.GetObjectTable())) {
            delete item;
            item = nullptr;
        }
    }
    if (item == nullptr) {
        ReadItemDetails(kInvalidObjectId, head.baseItem);
        return false;
    }
    // A known item comes back to the area too, out of a list or a hand.
    item->SetArea(GetUpdateArea());
    item->SetContainerListed(false);
    ShowItemInArea(*item);
    if (!ReadItemDetails(item->GetId(), head.baseItem) || !item->LoadWorldModel(kWholeModel)) {
        return false;
    }
    if (BaseItemEntry(head.baseItem)->PartEnvMap != 0) {
        item->SetEnvironmentMap(kWholeModel, 1, CExoText("default"));
    }
    return true;
}
