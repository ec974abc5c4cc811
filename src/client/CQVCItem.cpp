#include "client/CQVCItem.h"

#include "client/CQVCCreature.h"
#include "game/CGameObjectTable.h"

CQVCItem::CQVCItem(std::int32_t baseItemIndex) : CQVCObject(kObjectTypeItem)
{
    baseItem = baseItemIndex;
}

CQVCItem::~CQVCItem() = default;

bool CQVCItem::LoadWorldModel(std::uint8_t part)
{
    return LoadModel(m_modelName.GetText(), part, kModelKind);
}

void CQVCItem::SetPropertyCount(std::size_t count)
{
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
