#include "server/app/CQVSLastUpdate.h"

// ---- Items -------------------------------------------------------------------

CQVSLastUpdateItems::CQVSLastUpdateItems()
{
    ResetEquipment();
}

void CQVSLastUpdateItems::ResetEquipment()
{
    equippedItem.fill(kInvalidObjectId);
    equippedCount.fill(-1);
}

CQVSLastUpdateItems::List* CQVSLastUpdateItems::ListOf(std::int32_t type)
{
    return type >= kContainerList && type <= kThirdList ? &m_lists[static_cast<std::size_t>(type)] : nullptr;
}

void CQVSLastUpdateItems::AddEntry(ObjectId item, std::int32_t type, std::int32_t stackSize, std::int32_t cost)
{
    if (List* const list = ListOf(type)) {
        list->push_front({item, stackSize, cost});
    }
}

CQVSLastUpdateItems::Entry* CQVSLastUpdateItems::GetHeadPosition(std::int32_t type, Position& position)
{
    List* const list = ListOf(type);
    if (list == nullptr) {
        return nullptr;
    }
    position = list->begin();
    return GetEntryAt(type, position);
}

CQVSLastUpdateItems::Entry* CQVSLastUpdateItems::GetPrevPosition(std::int32_t type, Position& position)
{
    List* const list = ListOf(type);
    if (list == nullptr || position == list->end()) {
        return nullptr;
    }
    ++position;
    return GetEntryAt(type, position);
}

CQVSLastUpdateItems::Entry* CQVSLastUpdateItems::GetEntryAt(std::int32_t type, Position position)
{
    List* const list = ListOf(type);
    return list != nullptr && position != list->end() ? &*position : nullptr;
}

void CQVSLastUpdateItems::RemoveAt(std::int32_t type, Position position)
{
    List* const list = ListOf(type);
    if (list != nullptr && position != list->end()) {
        list->erase(position);
    }
}

std::size_t CQVSLastUpdateItems::GetCount(std::int32_t type) const
{
    return type >= kContainerList && type <= kThirdList ? m_lists[static_cast<std::size_t>(type)].size() : 0;
}

// ---- Objects -------------------------------------------------------------------

CQVSLastUpdateObject::CQVSLastUpdateObject(ObjectId object) : objectId(object) {}

// ---- The controlled creature ---------------------------------------------------------

void CQVSLastUpdateCreature::ClearPowerLists()
{
    for (auto& list : powerLists) {
        list.clear();
    }
}

void CQVSLastUpdateCreature::ClearEffectLists()
{
    numbersA.clear();
    numbersB.clear();
    ownedList.clear();
}

void CQVSLastUpdateCreature::ClearSpareLists()
{
    for (auto& list : spareLists) {
        list.clear();
    }
}

void CQVSLastUpdateCreature::ResetAll()
{
    ResetActionSlots();
    ClearPowerLists();
    ClearClassBytes();
    ClearSpareLists();
    ClearEffectLists();
}

void CQVSLastUpdateCreature::AppendPower(std::int32_t classSlot, std::int32_t value)
{
    if (classSlot == 0 || classSlot == 1) {
        powerLists[static_cast<std::size_t>(classSlot)].push_back(value);
    }
}

std::int32_t CQVSLastUpdateCreature::GetPower(std::int32_t classSlot, std::int32_t n) const
{
    if ((classSlot != 0 && classSlot != 1) || n < 0) {
        return -1;
    }
    const auto& list = powerLists[static_cast<std::size_t>(classSlot)];
    return static_cast<std::size_t>(n) < list.size() ? list[static_cast<std::size_t>(n)] : -1;
}

std::uint8_t CQVSLastUpdateCreature::GetClassByte(std::int32_t slot, std::int32_t flag) const
{
    return (slot == 0 || slot == 1) && flag == 0 ? classBytes[static_cast<std::size_t>(slot)] : 0;
}

void CQVSLastUpdateCreature::SetClassByte(std::int32_t slot, std::int32_t flag, std::uint8_t value)
{
    if ((slot == 0 || slot == 1) && flag == 0) {
        classBytes[static_cast<std::size_t>(slot)] = value;
    }
}
