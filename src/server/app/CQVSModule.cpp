#include "server/app/CQVSModule.h"

#include "server/app/CQVSAIMaster.h"
#include "server/world/CQVSAreaMap.h"

CQVSModule::CQVSModule()
    : CGameObject(kObjectTypeModule, kInvalidObjectId), m_areaMap(std::make_unique<CQVSAreaMap>())
{
}

CQVSModule::~CQVSModule() = default;

void CQVSModule::ForgetArea(const CQVSArea* area)
{
    if (m_currentArea == area) {
        m_currentArea = nullptr;
    }
}

void CQVSModule::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    // The module's runtime services act on its events; until they do, the
    // payload is released.
    CQVSAIMaster::FreeEventData(kind, data);
}
