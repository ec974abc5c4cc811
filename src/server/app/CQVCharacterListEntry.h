// One character a client may choose when it joins a module: its names, how
// it is chosen (the kind the client sends back), the resource names that
// name it and the ids it is known by.
#pragma once

#include <cstdint>

#include "exobase/CExoText.h"
#include "game/CGameObject.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"

struct CQVCharacterListEntry {
    // Chosen by its index in the module's player list.
    static constexpr std::uint8_t kKindModulePlayer = 14;

    CExoLocText firstName;
    CExoLocText lastName;
    std::uint8_t kind = 0;
    CResName resName;
    CResName secondResName;
    ObjectId objectId = kInvalidObjectId;
    ObjectId secondObjectId = kInvalidObjectId;
    std::int32_t value = -1;
};
