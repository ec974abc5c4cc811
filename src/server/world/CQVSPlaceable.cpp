#include "server/world/CQVSPlaceable.h"

#include "server/app/CQVSAIMaster.h"

CQVSPlaceable::CQVSPlaceable(ObjectId id) : CQVSObject(kObjectTypePlaceable, id) {}

void CQVSPlaceable::RunAiTick()
{
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    std::uint64_t tickStart = 0;
    if (ReadTickStart(day, time, tickStart)) {
        RunActionQueue(day, time, tickStart);
    }
}

void CQVSPlaceable::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    CQVSAIMaster::FreeEventData(kind, data);
}
