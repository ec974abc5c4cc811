// A server item: a weapon, armour, a usable or a container, held by a
// creature, a placeable or a store, or lying in an area.
#pragma once

#include <cstdint>

#include "server/world/CQVSObject.h"

class CQVSItem : public CQVSObject {
public:
    // kInvalidObjectId asks for a fresh id.
    explicit CQVSItem(ObjectId id = kInvalidObjectId);

    CQVSItem* AsServerItem() override { return this; }

    void RunAiTick() override;
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // The object holding the item; invalid when it lies in an area or
    // nowhere.
    ObjectId possessor = kInvalidObjectId;
    // "StackSize": how many items the stack holds.
    std::uint16_t stackSize = 1;
};
