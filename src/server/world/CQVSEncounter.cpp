#include "server/world/CQVSEncounter.h"

#include <algorithm>
#include <cmath>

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

void CQVSEncounter::ReleaseSpawnedCreature(std::int32_t killed, float challengeRating)
{
    liveCreatures = std::max(liveCreatures - 1, 0);
    const float power = std::isfinite(challengeRating) ? challengeRating : 0.0f;
    currentSpawnPower = std::max(currentSpawnPower - power, 0.0f);
    if (killed != 0) {
        ++creaturesKilled;
    }
}
