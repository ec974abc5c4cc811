// A placeable: a fixed object of an area (a crate, a console, a body bag).
// For now it keeps what the area asks of it: whether it is static, which
// keeps its AI asleep when players arrive.
#pragma once

#include <cstdint>

#include "server/world/CQVSObject.h"

class CQVSPlaceable : public CQVSObject {
public:
    explicit CQVSPlaceable(ObjectId id = kInvalidObjectId);

    CQVSPlaceable* AsServerPlaceable() override { return this; }
    void RunAiTick() override;
    // The placeable frees the payload of every event it receives.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // "Static": part of the scenery; never woken.
    std::int32_t isStatic = 0;
};
