// A door of an area. For now it keeps what the area asks of it: whether it
// is static and its heartbeat script; a door wakes with the area only when
// it has a heartbeat to run.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "server/world/CQVSObject.h"

class CQVSDoor : public CQVSObject {
public:
    explicit CQVSDoor(ObjectId id = kInvalidObjectId);

    CQVSDoor* AsServerDoor() override { return this; }
    void RunAiTick() override;
    // The door frees the payload of every event it receives.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    std::int32_t isStatic = 0;
    CExoText heartbeatScript;
};
