// The area description block of the area message: everything the client
// needs to build the area the player's creature enters that does not come
// as objects of the update stream. The server area writes it field by field
// (CQVSArea::WriteDescription); Read takes it back in the same order and
// widths, and the client area is built from the values.
#pragma once

#include <cstdint>
#include <vector>

#include "client/CQVCAmbientSound.h"
#include "exobase/CExoText.h"
#include "exobase/Vector.h"
#include "game/CGameObject.h"
#include "game/CQVArea.h"
#include "resources/CResName.h"

class CQVMessage;

struct CQVCAreaDescription {
    struct Room {
        CExoText name;
        std::int32_t envAudio = 0;
        float ambientScale = 1.0f;
    };
    // A sound of a part of a room's model, named with its room.
    struct PartSound {
        CExoText roomName;
        bool looping = false;
        CExoText modelPart;
        CExoText omenEvent;
        CResName sound;
    };
    // A waypoint with a map note.
    struct WaypointPin {
        ObjectId id = kInvalidObjectId;
        Vector position;
        bool enabled = false;
        CExoText note;
    };
    // A pin the player set on this area's map, by its number.
    struct PlayerPin {
        std::int32_t index = 0;
        CExoText note;
        Vector position;
    };
    // A sound object of the area with everything it plays by.
    struct SoundObject {
        ObjectId id = kInvalidObjectId;
        bool active = false;
        bool positional = false;
        bool looping = false;
        std::uint8_t volume = 0;
        std::uint8_t volumeVariation = 0;
        std::uint8_t times = 0;
        float pitchVariation = 0.0f;
        float fixedVariance = 0.0f;
        std::uint32_t hours = 0;
        std::uint8_t generatedType = 0;
        std::uint32_t interval = 0;
        std::uint32_t intervalVariation = 0;
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        bool continuous = false;
        bool random = false;
        bool randomPosition = false;
        float randomRangeX = 0.0f;
        float randomRangeY = 0.0f;
        Vector position;
        std::vector<CResName> sounds;
    };
    // A placeable whose row has a light colour and whose light is on.
    struct LitPlaceable {
        ObjectId id = kInvalidObjectId;
        std::uint8_t appearance = 0;
        Vector position;
    };
    // A placeable that never changes: the client only shows its model.
    struct StaticPlaceable {
        ObjectId id = kInvalidObjectId;
        std::uint8_t appearance = 0;
        Vector position;
        Vector orientation;
    };

    // Reads the block from the message's read position. False when a field
    // runs past the end of the body or a count is negative; every list ends
    // at its first entry that does not fit in the body, so a count never
    // reserves more than the bytes that came.
    bool Read(CQVMessage& message);

    // The area's client id and resource name (of its "ARE " and "GIT "
    // files, and of its layout and visibility), and its name.
    ObjectId area = kInvalidObjectId;
    CResName resourceName;
    CExoText name;
    // The module's entry point, truncated toward zero, and the facing the
    // camera takes there before the player's creature stands in the area.
    std::int32_t entry[3] = {0, 0, 0};
    Vector entryFacing{0.0f, 1.0f, 0.0f};
    // Lighting, fog, grass and the rest of the area file's values; the
    // width and height in tiles are its layout values.
    CQVAreaProperties properties;
    std::uint8_t miniGame = 0;
    // The area's music and ambient sound.
    CQVCAmbientSound::Settings sound;
    // The module's time: 1 day, 2 night, 3 dawn, 4 dusk; the length of a
    // change of light in milliseconds; the clock.
    std::uint8_t dayPhase = 1;
    std::uint32_t transitionMs = 0;
    std::uint8_t hour = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint32_t year = 0;
    std::uint8_t dawnHour = 0;
    std::uint8_t duskHour = 0;
    // 255 for none.
    std::uint8_t weather = 255;
    bool weatherStarted = false;
    std::vector<Room> rooms;
    std::vector<PartSound> partSounds;
    // A value of the running module the client has no use for.
    std::uint32_t moduleValue = 0;
    std::vector<WaypointPin> waypointPins;
    std::vector<PlayerPin> playerPins;
    std::vector<SoundObject> soundObjects;
    std::vector<LitPlaceable> litPlaceables;
    std::vector<StaticPlaceable> staticPlaceables;
};
