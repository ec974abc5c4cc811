// A trigger: a shape on the ground that runs scripts as creatures enter and
// leave it, some of them traps. For now it keeps what the area asks of it:
// whether its trap was set by the player's party.
#pragma once

#include <cstdint>

#include "server/world/CQVSObject.h"

class CQVSTrigger : public CQVSObject {
public:
    explicit CQVSTrigger(ObjectId id = kInvalidObjectId);

    CQVSTrigger* AsServerTrigger() override { return this; }
    void RunAiTick() override;
    // The trigger frees the payload of every event it receives.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // "SetByPlayerParty": a trap the player's party placed.
    std::int32_t setByPlayerParty = 0;
};
