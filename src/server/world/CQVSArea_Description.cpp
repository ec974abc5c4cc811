// The area's description in the area-transition message: everything the
// client needs to build its copy of the area, in the message's order.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "exobase/FloatConversions.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSSoundObject.h"
#include "server/world/CQVSWaypoint.h"

namespace {

// The lists the message counts in 16 bits hold no more than that.
constexpr std::size_t kMaxShortCount = 0xFFFF;

// The player's map pins of this area: pin numbers 0 to the total, which
// comes from scripts and saves and so is held to a bound.
struct MapPin {
    // The number the pin has in the variable names, not its place in the list. It is sent as it
    // stands, so skipped pins leave gaps: if pin 2 belongs to another area, the list holds 1 and
    // then 3.
    std::int32_t number = 0;
    CExoText text;
    Vector position;
};

// Builds the name of one per-pin variable. The format must take exactly one int, because nothing
// else is passed to it.
CExoText PinVariable(const char* format, std::int32_t number)
{
    // The longest name used here is 16 characters of prefix plus at most 11 for a 32-bit number
    // and the terminator, 28 in all. A longer prefix would be cut at 47 characters, and the lookup
    // would then use the wrong name.
    char name[48];
    std::snprintf(name, sizeof(name), format, static_cast<int>(number));
    return CExoText(name);
}

// Reads the pins from the local variables of the creature the player controls at this moment, so a
// change of controlled creature changes the pins. No server, player or creature gives an empty
// list, which the caller still sends as a count of 0.
std::vector<MapPin> CollectMapPins(const CQVSPlayer* player, ObjectId areaId)
{
    std::vector<MapPin> pins;
    CServerExoApp* const server = GetServerExoApp();
    const CQVSCreature* const creature =
        server != nullptr && player != nullptr ? server->FindCreature(player->GetControlledObject()) : nullptr;
    if (creature == nullptr) {
        return pins;
    }
    const CQVScriptVarTable& variables = creature->localVariables;
    // The minimum bounds only the top, so a negative total passes through it and is caught by the
    // next test.
    const std::int32_t total = std::min(variables.GetInt(CExoText("ZB_TOTAL_MAP_PINS")), CQVSArea::kMaxMapPins);
    if (total <= 0) {
        return pins;
    }
    // The total itself is included: a total of 3 probes pins 0, 1, 2 and 3.
    for (std::int32_t number = 0; number <= total; ++number) {
        const CExoText text = variables.GetString(PinVariable("ZB_MAP_PIN_NTRY_%i", number));
        // A pin without text counts as absent, and its area is then not looked up.
        if (text.IsEmpty() || variables.GetObject(PinVariable("ZB_MAP_PIN_AREA_%i", number)) != areaId) {
            continue;
        }
        pins.push_back({number, text,
                        Vector{variables.GetFloat(PinVariable("ZB_MAP_PIN_XPOS_%i", number)),
                               variables.GetFloat(PinVariable("ZB_MAP_PIN_YPOS_%i", number)),
                               variables.GetFloat(PinVariable("ZB_MAP_PIN_ZPOS_%i", number))}});
    }
    return pins;
}

void WriteShortCount(CQVSMessage& message, std::size_t count)
{
    // Clamping has to come before the narrowing: 65536 cast directly would become 0, while here it
    // becomes 65535. Callers must stop their loops at the same bound, or the count and the entries
    // that follow disagree.
    message.WriteUInt16(static_cast<std::uint16_t>(std::min(count, kMaxShortCount)), 16);
}

} // namespace

// Writes into the server's shared message object and returns 1, or returns 0 with nothing written
// when there is no server or message. The fields carry no tags, so their order and bit widths are
// the format itself, and a change here needs the same change in the reader.
std::int32_t CQVSArea::WriteDescription(CQVSPlayer* player)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSMessage* const message = server != nullptr ? server->GetMessageObject() : nullptr;
    if (message == nullptr) {
        return 0;
    }
    CQVSMessage& m = *message;
    const CQVAreaProperties& p = GetProperties();
    const CQVSModule* const module = server->GetModule();
    m.WriteObjectId(GetId());
    m.WriteResName(GetResName(), 16);
    m.WriteLocStringForPlayer(GetName(), 0);
    // The module's entry point in whole metres toward zero, wherever the
    // creature enters; an entry beyond an int's range saturates.
    const CQVSModule::Entry entry = module != nullptr ? module->GetEntry() : CQVSModule::Entry{};
    m.WriteInt32(SaturatingInt32(entry.x), 32);
    m.WriteInt32(SaturatingInt32(entry.y), 32);
    m.WriteInt32(SaturatingInt32(entry.z), 32);
    m.WriteUInt32(p.flags, 32);
    m.WriteInt32(p.cameraStyle, 32);
    m.WriteResName(p.defaultEnvMap, 16);
    m.WriteUInt8(static_cast<std::uint8_t>(IsMiniGame()), 8);
    // The moon block and the sun block after it have the same seven fields in the same widths.
    // Swapping them would still parse, but with the wrong lighting.
    m.WriteUInt32(p.moonAmbientColor, 32);
    m.WriteUInt32(p.moonDiffuseColor, 32);
    m.WriteUInt8(p.moonFogOn, 8);
    m.WriteUInt32(p.moonFogColor, 32);
    m.WriteFloat(32, p.moonFogNear);
    m.WriteFloat(32, p.moonFogFar);
    m.WriteBool(p.moonShadows);
    m.WriteUInt32(p.sunAmbientColor, 32);
    m.WriteUInt32(p.sunDiffuseColor, 32);
    m.WriteUInt8(p.sunFogOn, 8);
    m.WriteUInt32(p.sunFogColor, 32);
    m.WriteFloat(32, p.sunFogNear);
    m.WriteFloat(32, p.sunFogFar);
    m.WriteBool(p.sunShadows);
    m.WriteUInt8(static_cast<std::uint8_t>(p.dayNightCycle), 8);
    m.WriteUInt8(static_cast<std::uint8_t>(p.isNight), 8);
    m.WriteUInt32(p.dynAmbientColor, 32);
    m.WriteUInt8(static_cast<std::uint8_t>(p.noRest), 8);
    m.WriteUInt8(p.shadowOpacity, 8);
    GetAmbientSound().WriteToMessage(m);

    // Without a module each of these eight fields is still written, as 0, so that everything after
    // them keeps its position.
    m.WriteUInt8(module != nullptr ? module->GetDayNightState() : 0, 8);
    m.WriteUInt32(module != nullptr ? static_cast<std::uint32_t>(module->GetTransition()) : 0, 32);
    m.WriteUInt8(module != nullptr ? static_cast<std::uint8_t>(module->GetHour()) : 0, 8);
    m.WriteUInt8(module != nullptr ? static_cast<std::uint8_t>(module->GetDay()) : 0, 8);
    m.WriteUInt8(module != nullptr ? static_cast<std::uint8_t>(module->GetMonth()) : 0, 8);
    m.WriteUInt32(module != nullptr ? module->GetYear() : 0, 32);
    m.WriteUInt8(module != nullptr ? module->GetDawnHour() : 0, 8);
    m.WriteUInt8(module != nullptr ? module->GetDuskHour() : 0, 8);

    m.WriteResName(p.grassTexName, 16);
    m.WriteFloat(32, p.grassDensity);
    m.WriteFloat(32, p.grassQuadSize);
    m.WriteUInt32(p.grassDiffuse, 32);
    m.WriteUInt32(p.grassAmbient, 32);
    m.WriteFloat(32, p.grassProbLL);
    m.WriteFloat(32, p.grassProbLR);
    m.WriteFloat(32, p.grassProbUL);
    m.WriteFloat(32, p.grassProbUR);
    m.WriteUInt8(p.chanceLightning, 8);
    m.WriteUInt8(p.windPower, 8);
    // The weather comes from the area's current state, unlike the fields around it, which are
    // stored properties.
    m.WriteUInt8(GetRolledWeather(), 8);
    m.WriteBool(IsWeatherActive());
    m.WriteFloat(32, p.alphaTest);

    // The three room tables are parallel and indexed without a check, so each must hold at least
    // this many entries.
    const std::int32_t rooms = GetRoomTableCount();
    m.WriteInt32(rooms, 32);
    for (std::int32_t index = 0; index < rooms; ++index) {
        const auto i = static_cast<std::size_t>(index);
        m.WriteText(GetRoomTableNames()[i], 32);
        m.WriteInt32(GetRoomTableEnvAudio()[i], 32);
        m.WriteFloat(32, GetRoomTableAmbientScale()[i]);
    }
    m.WriteInt32(static_cast<std::int32_t>(GetPartSounds().size()), 32);
    for (const PartSound& sound : GetPartSounds()) {
        m.WriteText(sound.roomName, 32);
        m.WriteBool(sound.looping);
        m.WriteText(sound.modelPart, 32);
        m.WriteText(sound.omenEvent, 32);
        m.WriteResName(sound.sound, 16);
    }
    m.WriteUInt32(module != nullptr ? static_cast<std::uint32_t>(module->GetAreaMap().GetNorthAxis()) : 0, 32);
    m.WriteInt32(p.layoutValues[0], 32);
    m.WriteInt32(p.layoutValues[1], 32);

    // One pass over the objects for the noted waypoints and the sounds;
    // the lit and the static placeables in list order.
    std::vector<const CQVSWaypoint*> waypoints;
    // The objects are gathered before anything is written because each list's count precedes its
    // entries. The pointers are borrowed and used only within this call.
    std::vector<CQVSSoundObject*> sounds;
    std::vector<const CQVSPlaceable*> lit;
    std::vector<const CQVSPlaceable*> fixed;
    for (const ObjectId id : GetObjectIds()) {
        CGameObject* const object = server->FindGameObject(id);
        // An id in the area's list may no longer resolve to an object; it is skipped and so not
        // counted.
        if (object == nullptr) {
            continue;
        }
        if (const CQVSWaypoint* const waypoint = object->AsServerWaypoint(); waypoint != nullptr) {
            // A waypoint without a note ends here and is not tried as another type.
            if (waypoint->hasMapNote != 0) {
                waypoints.push_back(waypoint);
            }
        } else if (CQVSSoundObject* const sound = object->AsServerSoundObject()) {
            sounds.push_back(sound);
        } else if (const CQVSPlaceable* const placeable = object->AsServerPlaceable()) {
            // The two tests are independent: a lit static placeable goes into both lists and is
            // sent twice, and one that is neither is left out.
            if (placeable->GetLightState() != 0) {
                lit.push_back(placeable);
            }
            if (placeable->isStatic == 1) {
                fixed.push_back(placeable);
            }
        }
    }
    m.WriteInt32(static_cast<std::int32_t>(waypoints.size()), 32);
    for (const CQVSWaypoint* const waypoint : waypoints) {
        m.WriteObjectId(waypoint->GetId());
        m.WriteVector(waypoint->GetPosition());
        // A disabled note is sent too, with its flag; only hasMapNote decides whether the waypoint
        // is listed.
        m.WriteBool(waypoint->mapNoteEnabled);
        m.WriteLocStringForPlayer(waypoint->mapNote, 0);
    }
    const std::vector<MapPin> pins = CollectMapPins(player, GetId());
    m.WriteInt32(static_cast<std::int32_t>(pins.size()), 32);
    for (const MapPin& pin : pins) {
        m.WriteInt32(pin.number, 32);
        m.WriteText(pin.text, 32);
        m.WriteVector(pin.position);
    }
    WriteShortCount(m, sounds.size());
    // The same bound as the count: with 70000 sounds the count says 65535 and the loop stops
    // there, dropping the rest.
    for (std::size_t index = 0; index < std::min(sounds.size(), kMaxShortCount); ++index) {
        sounds[index]->WriteToMessage(m);
    }
    WriteShortCount(m, lit.size());
    for (std::size_t index = 0; index < std::min(lit.size(), kMaxShortCount); ++index) {
        m.WriteObjectId(lit[index]->GetId());
        m.WriteUInt8(lit[index]->appearance, 8);
        m.WriteVector(lit[index]->GetPosition());
    }
    WriteShortCount(m, fixed.size());
    for (std::size_t index = 0; index < std::min(fixed.size(), kMaxShortCount); ++index) {
        m.WriteObjectId(fixed[index]->GetId());
        m.WriteUInt8(fixed[index]->appearance, 8);
        m.WriteVector(fixed[index]->GetPosition());
        // Only the static entries carry an orientation, so the entries of these two placeable
        // lists differ in size.
        m.WriteVector(fixed[index]->GetOrientation());
    }
    return 1;
}
