// Fuzzes the reading of the area message's description block: the input is
// a block as the server writes it after the message's leading fields. Reads
// stay in the body, a block that reads past the end is refused, and every
// list keeps no more entries than the bytes that came could hold.
#include <cstdint>
#include <cstdlib>

#include "client/CQVCAreaDescription.h"
#include "net/CQVMessage.h"
#include "resources/CTlkTable.h"

namespace {

// The smallest entries of the lists: a room (an empty name, two values), a
// part sound, a waypoint pin, a player pin, a sound object, a sound name, a
// lit and a static placeable.
constexpr std::size_t kRoomBytes = 12;
constexpr std::size_t kPartSoundBytes = 32;
constexpr std::size_t kWaypointPinBytes = 28;
constexpr std::size_t kPlayerPinBytes = 20;
constexpr std::size_t kSoundObjectBytes = 86;
constexpr std::size_t kSoundNameBytes = 16;
constexpr std::size_t kLitBytes = 21;
constexpr std::size_t kStaticBytes = 33;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Localised names look their references up in the engine's talk table.
    static CTlkTable table;
    SetTlkTable(&table);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 0xFFFFFFFFu) {
        return 0;
    }
    CQVMessage message;
    message.BeginRead(data, static_cast<std::uint32_t>(size), CQVMessage::kNoPlayer, 1);
    CQVCAreaDescription description;
    const bool read = description.Read(message);
    Require(!read || !message.IsReadPastEnd());
    Require(description.rooms.size() * kRoomBytes <= size);
    Require(description.partSounds.size() * kPartSoundBytes <= size);
    Require(description.waypointPins.size() * kWaypointPinBytes <= size);
    Require(description.playerPins.size() * kPlayerPinBytes <= size);
    std::size_t soundBytes = 0;
    for (const CQVCAreaDescription::SoundObject& sound : description.soundObjects) {
        soundBytes += kSoundObjectBytes + sound.sounds.size() * kSoundNameBytes;
    }
    Require(soundBytes <= size);
    Require(description.litPlaceables.size() * kLitBytes <= size);
    Require(description.staticPlaceables.size() * kStaticBytes <= size);
    return 0;
}
