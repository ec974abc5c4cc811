// The player's records of what its client was last sent.
#include <algorithm>

#include "server/app/CQVSPlayer.h"

#include "exobase/CExoBlockPool.h"

namespace {

// Keeps one record per object sent to the player in a list, with an index from object id to list
// position, so that finding or removing a record needs no walk through the list. Adding, removing
// and resetting change both containers together, since an index entry left behind would point at
// an erased record. The player also holds inventory records, a character snapshot and a sheet
// watch, which a full reset drops or starts afresh.
constexpr std::size_t kFirstPassObjects = 64;

} // namespace

void CQVSPlayer::SetInventoryFlag(std::int32_t flag)
{
    // Only the step from non-zero to zero clears the records; going from 0 to 1 or repeating 0
    // leaves them as they are.
    if (m_inventoryFlag != 0 && flag == 0) {
        m_lastUpdateItems->ResetEquipment();
        m_lastUpdateItems->ClearInventoryList();
    }
    m_inventoryFlag = flag;
}

std::pmr::memory_resource* CQVSPlayer::SentObjectPool()
{
    // Never deleted: a player may outlive the statics.
    static auto* const pool = new CExoBlockPool();
    return pool;
}

CQVSLastUpdateObject* CQVSPlayer::FindSentObjectState(ObjectId object)
{
    const auto found = m_sentObjectIndex.find(object);
    return found != m_sentObjectIndex.end() ? &*found->second : nullptr;
}

CQVSLastUpdateObject& CQVSPlayer::AddSentObjectState(ObjectId object)
{
    if (CQVSLastUpdateObject* const known = FindSentObjectState(object)) {
        return *known;
    }
    // A first pass adds every object around the player at once.
    if (m_sentObjectIndex.empty()) {
        m_sentObjectIndex.reserve(kFirstPassObjects);
    }
    m_sentObjects.emplace_front(object);
    m_sentObjectIndex.emplace(object, m_sentObjects.begin());
    return m_sentObjects.front();
}

void CQVSPlayer::RemoveSentObjectState(ObjectId object)
{
    const auto found = m_sentObjectIndex.find(object);
    if (found != m_sentObjectIndex.end()) {
        // The record goes first, while the index entry still holds its position.
        m_sentObjects.erase(found->second);
        m_sentObjectIndex.erase(found);
    }
}

CQVSLastUpdateCreature& CQVSPlayer::ResetCharacterSnapshot()
{
    m_characterSnapshot = std::make_unique<CQVSLastUpdateCreature>();
    return *m_characterSnapshot;
}

void CQVSPlayer::ResetControlledRecords()
{
    m_characterSnapshot.reset();
}

void CQVSPlayer::ResetLastUpdateRecords()
{
    m_lastUpdateItems->ClearContainerList();
    m_lastUpdateItems = std::make_unique<CQVSLastUpdateItems>();
    ResetControlledRecords();
    m_sentObjects.clear();
    m_sentObjectIndex.clear();
    partyMemberStates.clear();
    sheetWatch = CharacterSheetWatch();
}
