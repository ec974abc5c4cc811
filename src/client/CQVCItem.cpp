/*
 * Keeps an item's use properties, upgrade slots and holder consistent. Changing the property count
 * or a slot value reruns the choice of the active upgrade, which pairs both arrays by index.
 * Writing a property code through the pointer from GetProperty does not, so codes must be filled
 * in before the slots are set.
 */
#include "client/CQVCItem.h"

#include <algorithm>

#include "audio/CExoSoundSource.h"
#include "client/CClientExoApp.h"
#include "client/CQVCCreature.h"
#include "server/rules/CQVBaseItemEntry.h"
#include "game/CGameObjectTable.h"

CQVCItem::CQVCItem(std::int32_t baseItemIndex) : CQVCObject(kObjectTypeItem)
{
    baseItem = baseItemIndex;
}

CQVCItem::~CQVCItem() = default;

void CQVCItem::PlayInventorySound()
{
    const CClientExoApp* const client = GetClientExoApp();
    const CQVBaseItemEntry* const row = GetBaseItemRow();
    if (client == nullptr || row == nullptr)
        return;
    const CResName sound = client->GetInventorySound(row->InvSoundType);
    if (!IsResourceName(sound.GetText()))
        return;
    // The item owns the source, so playing again destroys the earlier one.
    m_inventorySound = std::make_unique<CExoSoundSource>(sound);
    m_inventorySound->SetPositional(false);
    m_inventorySound->Play();
}

void CQVCItem::SetPropertyUsesLeft(std::size_t index, std::uint8_t uses)
{
    Property* const property = GetProperty(index);
    if (property == nullptr)
        return;
    property->usesLeft = uses;
    // The new count is already stored, so the search below cannot pick this property again.
    if (uses != 0 || index != m_defaultProperty)
        return;
    constexpr std::size_t kCounted = 8;
    // Stands when the search finds nothing. If property 2 runs out while code 10 properties 1 and
    // 5 have 0 and 3 uses, 5 is chosen.
    m_defaultProperty = kNoProperty;
    for (std::size_t candidate = 0; candidate < std::min(kCounted, m_properties.size()); ++candidate) {
        if (m_properties[candidate].property == kUpgradePropertyCode && m_properties[candidate].usesLeft != 0) {
            m_defaultProperty = static_cast<std::uint8_t>(candidate);
            return;
        }
    }
}

bool CQVCItem::LoadWorldModel(std::uint8_t part)
{
    return LoadModel(m_modelName.GetText(), part, kModelKind);
}

void CQVCItem::SetPropertyCount(std::size_t count)
{
    // Replaces every entry, so pointers from GetProperty die here. Fresh entries have code 0,
    // which leaves no active upgrade.
    m_properties.assign(count, Property{});
    ChooseActiveUpgrade();
}

CQVCItem::Property* CQVCItem::GetProperty(std::size_t index)
{
    return index < m_properties.size() ? &m_properties[index] : nullptr;
}

const CQVCItem::Property* CQVCItem::GetProperty(std::size_t index) const
{
    return index < m_properties.size() ? &m_properties[index] : nullptr;
}

void CQVCItem::SetUpgradeSlot(std::int32_t slot, std::uint8_t value)
{
    // Checked while still signed, since -1 cast to size_t would be a huge index.
    if (slot < 0 || slot >= kUpgradeSlots) {
        return;
    }
    m_upgradeSlots[static_cast<std::size_t>(slot)] = value;
    ChooseActiveUpgrade();
}

std::uint8_t CQVCItem::GetUpgradeSlot(std::int32_t slot) const
{
    return slot >= 0 && slot < kUpgradeSlots ? m_upgradeSlots[static_cast<std::size_t>(slot)] : 0;
}

// Property i goes with upgrade slot i.
void CQVCItem::ChooseActiveUpgrade()
{
    m_activeUpgrade = kNoProperty;
    // Stops at the shorter array: 3 properties against 8 slots tests only 0 to 2.
    for (std::size_t index = 0; index < m_properties.size() && index < m_upgradeSlots.size(); ++index) {
        if (m_properties[index].property == kUpgradePropertyCode && m_upgradeSlots[index] != 0) {
            m_activeUpgrade = static_cast<std::uint8_t>(index);
            return;
        }
    }
}

void CQVCItem::SetPossessor(CQVCCreature* creature)
{
    m_possessor = creature != nullptr ? creature->GetId() : kInvalidObjectId;
}

CQVCCreature* CQVCItem::GetPossessor() const
{
    CGameObjectTable* const table = GetObjectTable();
    if (table == nullptr || m_possessor == kInvalidObjectId) {
        return nullptr;
    }
    CGameObject* holder = nullptr;
    table->GetObject(m_possessor, holder);
    return holder != nullptr ? holder->AsClientCreature() : nullptr;
}
