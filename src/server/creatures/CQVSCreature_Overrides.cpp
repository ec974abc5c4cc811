// How a creature answers the server object's questions about itself: its
// names, gender, conversation and portrait come from its statistics, party
// members never count as dead, and the cast spell and attention target are
// its own. Also the small readers the update builder, the client and the
// conversation code use: the cached equipped items, the kinds of item worn,
// the per-hand update flags, the contact mark, the end-of-dialogue script
// and whether the creature sees a creature a player steers.
#include "resources/C2DA.h"
#include "script/CScriptVirtualMachine.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVRulesTableSet.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVInventory.h"

namespace {

// The slots whose items the object-update builder follows, in the order of
// the cache: off hand, on hand, body, head.
constexpr std::uint32_t kCachedSlots[] = {0x20, 0x10, 0x2, 0x1};
constexpr std::uint32_t kSlotHead = 0x1;
constexpr std::uint32_t kSlotLeftHand = 0x20;
constexpr std::uint32_t kSlotRightHand = 0x10;

// The bit a worn item's "ItemType" sets; 0 for the other types.
std::uint32_t WornItemTypeBit(std::uint8_t itemType)
{
    switch (itemType) {
    case 31:
        return 0x1;
    case 32:
        return 0x2;
    case 33:
        return 0x4;
    case 34:
        return 0x8;
    case 35:
        return 0x10;
    case 36:
        return 0x20;
    case 39:
    case 40:
    case 41:
        return 0x40;
    default:
        return 0;
    }
}

CExoText FirstVariant(const CExoLocText& text)
{
    CExoText value;
    text.GetStringNoCache(0, value, 0);
    return value;
}

// Below this share of its maximum hit points a creature looks injured.
constexpr double kInjuredShare = 0.2;

// The "DisableInjuredAnim" cell of the creature's appearance row; 0 when it
// cannot be read.
bool InjuredLookDisabled(const CQVSCreature& creature)
{
    const CQVRules* const rules = GetRules();
    const C2DA* const table =
        rules != nullptr && rules->GetTableSet() != nullptr ? rules->GetTableSet()->GetTable(CQVRulesTableSet::Appearance)
                                                            : nullptr;
    std::int32_t disabled = 0;
    return table != nullptr &&
           table->GetIntAt(creature.GetStatistics().Appearance_Type, GetRulesColumn(RulesColumn::Appearance_DisableInjuredAnim),
                           disabled) &&
           disabled != 0;
}

} // namespace

void CQVSCreature::ReleaseStatistics()
{
    m_statistics.reset();
}

CResName CQVSCreature::GetConversationResName() const
{
    return m_statistics != nullptr ? m_statistics->Conversation : CResName();
}

std::int32_t CQVSCreature::IsConversationInterruptible() const
{
    return m_statistics != nullptr ? m_statistics->Interruptable : 0;
}

std::uint8_t CQVSCreature::GetGenderCode() const
{
    return m_statistics != nullptr ? m_statistics->Gender : CQVSObject::GetGenderCode();
}

CExoText CQVSCreature::GetFirstNameText() const
{
    return m_statistics != nullptr ? FirstVariant(m_statistics->FirstName) : CQVSObject::GetFirstNameText();
}

CExoText CQVSCreature::GetLastNameText() const
{
    return m_statistics != nullptr ? FirstVariant(m_statistics->LastName) : CQVSObject::GetLastNameText();
}

std::int32_t CQVSCreature::IsDead() const
{
    CServerExoApp* const server = GetServerExoApp();
    if (server != nullptr && server->IsPartyMember(GetId())) {
        return 0;
    }
    return CQVSObject::IsDead();
}

std::int32_t CQVSCreature::IsInjured() const
{
    const std::int32_t maximum = GetHitPointsMax(1);
    if (maximum <= 0 || InjuredLookDisabled(*this)) {
        return 0;
    }
    return static_cast<double>(GetHitPointsLeft(0)) / maximum < kInjuredShare ? 1 : 0;
}

CResName CQVSCreature::GetPortraitResName() const
{
    return m_statistics != nullptr ? m_statistics->Portrait : CResName();
}

void CQVSCreature::SetPortraitResName(const CResName& name)
{
    if (m_statistics != nullptr) {
        m_statistics->Portrait = name;
    }
}

CQVSItem* CQVSCreature::RefreshEquippedItemIds()
{
    const CQVInventory& inventory = GetInventory();
    std::array<ObjectId, 4> current{};
    for (std::size_t slot = 0; slot < current.size(); ++slot) {
        const CQVSItem* const item = inventory.GetEquippedItem(kCachedSlots[slot]);
        current[slot] = item != nullptr ? item->GetId() : kInvalidObjectId;
    }
    if (current != m_equippedItemIds) {
        m_equippedItemIds = current;
    }
    return inventory.GetEquippedItem(kSlotHead);
}

std::uint32_t CQVSCreature::GetWornItemTypeFlags() const
{
    std::uint32_t flags = 0;
    for (int slot = 0; slot < CQVInventory::kSlotCount; ++slot) {
        const CQVSItem* const item = GetInventory().GetEquippedItem(1u << slot);
        const CQVBaseItemEntry* const baseItem = item != nullptr ? item->GetBaseItemRow() : nullptr;
        if (baseItem != nullptr) {
            flags |= WornItemTypeBit(baseItem->ItemType);
        }
    }
    return flags;
}

std::int32_t CQVSCreature::GetHandUpdateFlag(std::uint32_t slot) const
{
    if (slot == kSlotLeftHand) {
        return m_leftHandUpdate;
    }
    return slot == kSlotRightHand ? m_rightHandUpdate : 0;
}

void CQVSCreature::SetHandUpdateFlag(std::uint32_t slot, std::int32_t value)
{
    if (slot == kSlotLeftHand) {
        m_leftHandUpdate = value;
    } else if (slot == kSlotRightHand) {
        m_rightHandUpdate = value;
    }
}

void CQVSCreature::SetContactMark(std::int32_t value)
{
    m_contactMark = value;
    if (CServerExoApp* const server = GetServerExoApp()) {
        server->GetMainClock()->CurrentDayAndTime(m_contactMarkDay, m_contactMarkTime);
    }
}

void CQVSCreature::GetContactMarkTime(std::uint32_t& day, std::uint32_t& time) const
{
    day = m_contactMarkDay;
    time = m_contactMarkTime;
}

void CQVSCreature::RunEndDialogueScript()
{
    if (CScriptVirtualMachine* const machine = GetScriptVirtualMachine(); machine != nullptr) {
        machine->RunNamedScript(scriptEndDialogue, GetId(), 1);
    }
}

std::int32_t CQVSCreature::SeesPlayerControlledCreature() const
{
    CServerExoApp* const server = GetServerExoApp();
    if (server == nullptr) {
        return 0;
    }
    for (const auto& entry : GetPerceptionList()) {
        if ((entry.flags & CQVSPerceptionEntry::kSeen) == 0) {
            continue;
        }
        const CQVSCreature* const seen = server->FindCreature(entry.objectId);
        if (seen != nullptr && seen->IsPlayerControlled()) {
            return 1;
        }
    }
    return 0;
}
