#include "server/app/CQVSModule.h"

#include "server/app/CQVSAIMaster.h"

void CQVSModule::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    // The module's runtime services act on its events; until they do, the
    // payload is released.
    CQVSAIMaster::FreeEventData(kind, data);
}
