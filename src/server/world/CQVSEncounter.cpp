#include "server/world/CQVSEncounter.h"

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"

CQVSEncounter::CQVSEncounter(ObjectId id) : CQVSObject(kObjectTypeEncounter, id) {}

CQVSEncounter::~CQVSEncounter() = default;

void CQVSEncounter::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    CQVSAIMaster::FreeEventData(kind, data);
    if (kind == kEventDestroyObject && destroyable != 0) {
        delete this;
    }
}
