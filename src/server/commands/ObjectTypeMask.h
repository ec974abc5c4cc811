// The object-kind bits scripts pass to the searches and walks and get back
// from the object-type query: one bit per kind of server object, 32767 for
// every kind.
#pragma once

#include <cstdint>

#include "game/CGameObject.h"

inline constexpr std::int32_t kObjectTypeMaskAll = 32767;

// The bit of the object type code: 0 for the module, areas and lower
// codes; every kind without a bit of its own (projectiles, code 15 and
// codes above 16) answers all bits.
constexpr std::int32_t ObjectTypeMaskBit(std::uint8_t objectType)
{
    switch (objectType) {
    case kObjectTypeCreature:
        return 1;
    case kObjectTypeItem:
        return 2;
    case kObjectTypeTrigger:
        return 4;
    case kObjectTypeDoor:
        return 8;
    case kObjectTypeAreaOfEffect:
        return 16;
    case kObjectTypeWaypoint:
        return 32;
    case kObjectTypePlaceable:
        return 64;
    case kObjectTypeStore:
        return 128;
    case kObjectTypeEncounter:
        return 256;
    case kObjectTypeSoundObject:
        return 512;
    default:
        return objectType < kObjectTypeCreature ? 0 : kObjectTypeMaskAll;
    }
}
