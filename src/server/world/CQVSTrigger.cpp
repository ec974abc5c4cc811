#include "server/world/CQVSTrigger.h"

#include "server/app/CQVSAIMaster.h"

CQVSTrigger::CQVSTrigger(ObjectId id) : CQVSObject(kObjectTypeTrigger, id) {}

void CQVSTrigger::RunAiTick()
{
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint64_t tickStart = 0;
    if (ReadTickStart(day, time, tickStart)) {
        RunActionQueue(day, time, tickStart);
    }
}

void CQVSTrigger::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    CQVSAIMaster::FreeEventData(kind, data);
}
