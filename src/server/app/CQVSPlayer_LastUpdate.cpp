// The player's records of what its client was last sent.
#include <algorithm>

#include "server/app/CQVSPlayer.h"

void CQVSPlayer::SetInventoryFlag(std::int32_t flag)
{
    if (m_inventoryFlag != 0 && flag == 0) {
        m_lastUpdateItems->ResetEquipment();
        m_lastUpdateItems->ClearInventoryList();
    }
    m_inventoryFlag = flag;
}

CQVSLastUpdateObject* CQVSPlayer::FindSentObjectState(ObjectId object)
{
    const auto found = std::find_if(m_sentObjects.begin(), m_sentObjects.end(),
                                    [object](const auto& record) { return record->objectId == object; });
    return found != m_sentObjects.end() ? found->get() : nullptr;
}

CQVSLastUpdateObject& CQVSPlayer::AddSentObjectState(ObjectId object)
{
    if (CQVSLastUpdateObject* const known = FindSentObjectState(object)) {
        return *known;
    }
    return *m_sentObjects.emplace_front(std::make_unique<CQVSLastUpdateObject>(object));
}

void CQVSPlayer::RemoveSentObjectState(ObjectId object)
{
    m_sentObjects.remove_if([object](const auto& record) { return record->objectId == object; });
}

void CQVSPlayer::ResetControlledRecords()
{
    m_lastUpdateCreature->ResetAll();
    m_lastUpdateStats = std::make_unique<CQVSLastUpdateStats>();
    statsCreature = kInvalidObjectId;
    statsSelector = 255;
}

void CQVSPlayer::ResetLastUpdateRecords()
{
    m_lastUpdateItems->ClearContainerList();
    m_lastUpdateItems = std::make_unique<CQVSLastUpdateItems>();
    m_lastUpdateCreature = std::make_unique<CQVSLastUpdateCreature>();
    ResetControlledRecords();
    m_sentObjects.clear();
    sheetWatch = CharacterSheetWatch();
    inventoryWatch.Reset();
}
