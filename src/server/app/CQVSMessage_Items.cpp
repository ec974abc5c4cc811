// The two blocks that describe an item to the client wherever it appears:
// in the update records, the inventory records and the item messages of the
// game object family; and the item message itself.
#include <string>

#include "server/app/CQVSMessage.h"
#include "server/app/CServerExoApp.h"
#include "server/app/ServerLog.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"

namespace {

// Base item types whose items carry their base armour class.
constexpr std::uint8_t kFirstArmourItemType = 31;
constexpr std::uint8_t kLastArmourItemType = 38;
// Base items whose models are built from body parts (armour).
constexpr std::uint8_t kModelTypeParts = 1;
// The item always goes as identified.
constexpr std::int32_t kIdentified = 1;
// Every one of the 8 upgrade slot bytes follows the presence mask.
constexpr std::uint8_t kAllUpgradeSlots = 255;
constexpr int kUpgradeSlots = 8;
// The use properties are counted in a byte.
constexpr std::size_t kMaxSentProperties = 255;

} // namespace

std::size_t CQVSMessage::CapListCount(std::size_t count, std::size_t limit, const char* what)
{
    if (count <= limit) {
        return count;
    }
    ReportServerWarning(__LINE__, __FILE__,
                        CExoText((std::string(what) + ": " + std::to_string(count) + " entries, " +
                                  std::to_string(limit) + " sent")
                                     .c_str()));
    return limit;
}

void CQVSMessage::WriteItemHead(const CQVSItem& item)
{
    WriteUInt32(static_cast<std::uint32_t>(item.baseItem), 32);
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    if (row == nullptr) {
        return;
    }
    WriteUInt8(item.modelVariation, 8);
    if (row->ModelType == kModelTypeParts) {
        WriteUInt8(item.bodyVariation, 8);
        WriteUInt8(item.textureVariation, 8);
    }
}

void CQVSMessage::WriteItemDetail(const CQVSItem& item, CQVSCreature* creature)
{
    const CQVBaseItemEntry* const row = item.GetBaseItemRow();
    if (row != nullptr && row->ItemType >= kFirstArmourItemType && row->ItemType <= kLastArmourItemType) {
        WriteInt16(static_cast<std::int16_t>(item.GetBaseArmourClass()), 16);
    }
    WriteLocStringForPlayer(item.name, 0);
    WriteBool(kIdentified);
    WriteUInt32(item.ComputeCost(), 32);
    WriteUInt32(static_cast<std::uint32_t>(item.stackSize), 32);
    WriteBool(creature != nullptr ? creature->IsItemUsable(&item) : 0);
    WriteBool(item.HasFlag(CQVSItem::kFlagStolen) ? 1 : 0);
    const std::size_t count = CapListCount(item.useProperties.size(), kMaxSentProperties, "Item use properties");
    WriteUInt8(static_cast<std::uint8_t>(count), 8);
    for (std::size_t index = 0; index < count; ++index) {
        const CQVItemPropertyEntry& property = item.useProperties[index];
        WriteUInt16(property.kind, 16);
        WriteUInt16(property.subtype, 16);
        WriteUInt16(property.costValue, 16);
        WriteUInt8(property.parameterValue, 8);
    }
    // The item keeps one bit per upgrade slot: the flag byte holds the first
    // eight, and each slot's byte says whether that slot is fitted.
    WriteUInt8(static_cast<std::uint8_t>(item.upgrades & 0xFFu), 8);
    WriteUInt8(kAllUpgradeSlots, 8);
    for (int slot = 0; slot < kUpgradeSlots; ++slot) {
        WriteUInt8(static_cast<std::uint8_t>((item.upgrades >> slot) & 1u), 8);
    }
}

bool CQVSMessage::SendItem(std::uint32_t playerId, ObjectId, ObjectId itemId)
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSItem* const item = server != nullptr ? server->FindItem(itemId) : nullptr;
    if (item == nullptr) {
        return false;
    }
    BeginWrite(64, static_cast<std::int32_t>(playerId), 0);
    WriteObjectId(itemId);
    WriteItemHead(*item);
    WriteItemDetail(*item, nullptr);
    return Send(playerId, kMajorGameObject, kGameObjectItem);
}
