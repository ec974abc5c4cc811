/*
 * Guards the record of what a client was last sent. Item list types and class slots are
 * range-checked before they index an array, and a bad one yields null, 0, -1 or no action.
 * Creature values take memory only once they are first written.
 */
#include "server/app/CQVSLastUpdate.h"

// ---- Items -------------------------------------------------------------------

CQVSLastUpdateItems::CQVSLastUpdateItems()
{
    ResetEquipment();
}

void CQVSLastUpdateItems::ResetEquipment()
{
    equippedItem.fill(kInvalidObjectId);
    // -1 rather than 0, so an unsent slot differs from one sent with a count of 0.
    equippedCount.fill(-1);
}

CQVSLastUpdateItems::List* CQVSLastUpdateItems::ListOf(std::int32_t type)
{
    return type >= kContainerList && type <= kThirdList ? &m_lists[static_cast<std::size_t>(type)] : nullptr;
}

void CQVSLastUpdateItems::AddEntry(ObjectId item, std::int32_t type, std::int32_t stackSize, std::int32_t cost)
{
    if (List* const list = ListOf(type)) {
        // Adding A and then B makes a walk meet B first. Positions already held stay valid, as
        // inserting into a std::list moves no entry.
        list->push_front({item, stackSize, cost});
    }
}

CQVSLastUpdateItems::Entry* CQVSLastUpdateItems::GetHeadPosition(std::int32_t type, Position& position)
{
    List* const list = ListOf(type);
    if (list == nullptr) {
        return nullptr;
    }
    // In an empty list this is already the end, so the lookup below answers null.
    position = list->begin();
    return GetEntryAt(type, position);
}

CQVSLastUpdateItems::Entry* CQVSLastUpdateItems::GetPrevPosition(std::int32_t type, Position& position)
{
    List* const list = ListOf(type);
    // The end is tested before the step because advancing past it is undefined. The position must
    // come from the list of this same type.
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
        // Only the erased position becomes invalid, so a walk that removes entries must step on
        // before removing.
        list->erase(position);
    }
}

std::size_t CQVSLastUpdateItems::GetCount(std::int32_t type) const
{
    return type >= kContainerList && type <= kThirdList ? m_lists[static_cast<std::size_t>(type)].size() : 0;
}

// ---- Objects -------------------------------------------------------------------

CQVSLastUpdateObject::CQVSLastUpdateObject(ObjectId object) : objectId(object) {}

CQVSSentCreatureValues& CQVSLastUpdateObject::CreatureValues()
{
    if (m_creature == nullptr) {
        m_creature = std::make_unique<CQVSSentCreatureValues>();
    }
    return *m_creature;
}

const CQVSSentCreatureValues& CQVSLastUpdateObject::GetCreatureValues() const
{
    // One shared default object answers for records without a block, so reading never allocates. A
    // reference to it does not follow a block made later.
    static const CQVSSentCreatureValues kUnsent;
    return m_creature != nullptr ? *m_creature : kUnsent;
}

// ---- The controlled creature's character ------------------------------------------

void CQVSLastUpdateCreature::ClearKnownPowers()
{
    for (auto& list : knownPowers) {
        list.clear();
    }
}

void CQVSLastUpdateCreature::ClearPendingPowerChanges()
{
    for (auto& list : pendingPowerChanges) {
        list.clear();
    }
}

void CQVSLastUpdateCreature::AppendPower(std::int32_t classSlot, std::uint32_t power)
{
    // A power for another class slot is dropped silently.
    if (classSlot == 0 || classSlot == 1) {
        knownPowers[static_cast<std::size_t>(classSlot)].push_back(power);
    }
}

std::int64_t CQVSLastUpdateCreature::GetPower(std::int32_t classSlot, std::size_t n) const
{
    if (classSlot != 0 && classSlot != 1) {
        return -1;
    }
    const auto& list = knownPowers[static_cast<std::size_t>(classSlot)];
    // The 64-bit result keeps -1 apart from every 32-bit power: 0xFFFFFFFF returns as 4294967295.
    return n < list.size() ? static_cast<std::int64_t>(list[n]) : -1;
}

std::uint8_t CQVSLastUpdateCreature::GetCasterValue(std::int32_t classSlot) const
{
    return classSlot == 0 || classSlot == 1 ? casterValues[static_cast<std::size_t>(classSlot)] : 0;
}

void CQVSLastUpdateCreature::SetCasterValue(std::int32_t classSlot, std::uint8_t value)
{
    if (classSlot == 0 || classSlot == 1) {
        casterValues[static_cast<std::size_t>(classSlot)] = value;
    }
}
