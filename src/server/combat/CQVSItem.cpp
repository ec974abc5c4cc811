#include "server/combat/CQVSItem.h"

#include "server/app/CQVSAIMaster.h"

CQVSItem::CQVSItem(ObjectId id) : CQVSObject(kObjectTypeItem, id) {}

void CQVSItem::RunAiTick()
{
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint64_t tickStart = 0;
    if (ReadTickStart(day, time, tickStart)) {
        RunActionQueue(day, time, tickStart);
    }
}

void CQVSItem::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    // The handler owns the payload; the events the item acts on come with its
    // own event handling, and until then each payload is released here.
    CQVSAIMaster::FreeEventData(kind, data);
}
