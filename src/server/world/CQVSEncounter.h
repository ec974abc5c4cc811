// An encounter: an outlined region of an area that spawns creatures of its
// faction when the players come near. This holds what the server facade and
// reputation read of it (its faction); its region and spawning come with the
// encounter's own load.
#pragma once

#include <cstdint>

#include "server/world/CQVSObject.h"

class CQVSEncounter : public CQVSObject {
public:
    // kInvalidObjectId asks for a fresh id.
    explicit CQVSEncounter(ObjectId id = kInvalidObjectId);
    ~CQVSEncounter() override;

    CQVSEncounter* AsServerEncounter() override { return this; }
    void RunAiTick() override {}
    // Takes the event's payload; a destroyable encounter deletes itself on
    // its destroy event.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // The faction the spawned creatures join ("Faction").
    std::uint32_t faction = 0;

    // One of the encounter's creatures is gone (killed when the flag is
    // set): one live creature fewer, and the spawn power of its challenge
    // rating freed, neither below 0.
    void ReleaseSpawnedCreature(std::int32_t killed, float challengeRating);
    std::int32_t liveCreatures = 0;
    float currentSpawnPower = 0.0f;
    std::int32_t creaturesKilled = 0;
};
