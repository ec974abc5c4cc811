// The values of the area description block the client area is built from:
// the area's settings, its day and night light and the room table. The client reads them from the server's area
// in the same process (ServerAreaReading); the protocol's area message
// carries the same values.
#pragma once

#include <cstdint>
#include <vector>

#include "client/CQVCAmbientSound.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "game/CQVArea.h"
#include "resources/CResName.h"

struct CQVCAreaDescription {
    struct Room {
        CExoText name;
        std::int32_t envAudio = 0;
        float ambientScale = 1.0f;
    };

    // The area's client id and resource name (of its "ARE " and "GIT "
    // files, and of its layout and visibility).
    ObjectId area = kInvalidObjectId;
    CResName resourceName;
    // The module's entry point, truncated toward zero as the block sends
    // it, and the entry's facing.
    std::int32_t entry[3] = {0, 0, 0};
    Vector entryFacing{0.0f, 1.0f, 0.0f};
    // Lighting, fog, weather and the rest of the area file's values.
    CQVAreaProperties properties;
    // 1 day, 2 night, 3 dawn, 4 dusk.
    std::uint8_t dayPhase = 1;
    // The area's music and ambient sound.
    CQVCAmbientSound::Settings sound;
    std::vector<Room> rooms;
};
