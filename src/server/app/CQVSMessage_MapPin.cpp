// The map pins a player places (32/2 add, 3 delete, 5 change), kept in the
// script variables of the creature the player controls, and the server's
// answer to an added pin (32/4). Pins are numbered from 1 on by the total
// of pins made, which only grows, so a number is never given out twice.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "server/app/CQVSMessage.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr const char* kTotalPins = "ZB_TOTAL_MAP_PINS";
constexpr const char* kPinNote = "ZB_MAP_PIN_NTRY_%i";
constexpr const char* kPinX = "ZB_MAP_PIN_XPOS_%i";
constexpr const char* kPinY = "ZB_MAP_PIN_YPOS_%i";
constexpr const char* kPinZ = "ZB_MAP_PIN_ZPOS_%i";
constexpr const char* kPinArea = "ZB_MAP_PIN_AREA_%i";

CExoText PinVariable(const char* format, std::int32_t index)
{
    char name[48];
    std::snprintf(name, sizeof(name), format, static_cast<int>(index));
    return CExoText(name);
}

CQVSCreature* ControlledCreature(const CQVSPlayer& player)
{
    return FindServerCreature(player.GetControlledObject());
}

// The pin's five variables: its note and place, and the area the creature
// stands in.
void StorePin(CQVScriptVarTable& variables, std::int32_t index, const Vector& position, const CExoText& note,
              ObjectId area)
{
    variables.SetString(PinVariable(kPinNote, index), note);
    variables.SetFloat(PinVariable(kPinX, index), position.x);
    variables.SetFloat(PinVariable(kPinY, index), position.y);
    variables.SetFloat(PinVariable(kPinZ, index), position.z);
    variables.SetObject(PinVariable(kPinArea, index), area);
}

} // namespace

bool CQVSMessage::HandleMapPin(CQVSPlayer& player, std::uint8_t minor)
{
    switch (minor) {
    case kMapPinAdd: return HandleMapPinAdd(player);
    case kMapPinDelete: return HandleMapPinDelete(player);
    case kMapPinChange: return HandleMapPinChange(player);
    default: return false;
    }
}

bool CQVSMessage::HandleMapPinAdd(CQVSPlayer& player)
{
    const Vector position = ReadVector();
    const CExoText note = ReadText(32);
    CQVSCreature* const creature = ControlledCreature(player);
    if (HasUnreadData() || !position.IsFinite() || creature == nullptr || creature->LookUpArea() == nullptr) {
        return false;
    }
    CQVScriptVarTable& variables = creature->localVariables;
    const std::int32_t total = variables.GetInt(CExoText(kTotalPins));
    // The numbers end where an int does: no pin is made past the last.
    if (total < 0 || total == std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    const std::int32_t index = total + 1;
    variables.SetInt(CExoText(kTotalPins), index);
    StorePin(variables, index, position, note, creature->GetAreaId());
    SendMapPinAdded(player.GetPlayerId(), note, static_cast<std::uint32_t>(index), position);
    return true;
}

bool CQVSMessage::HandleMapPinDelete(CQVSPlayer& player)
{
    const std::int32_t index = ReadInt32(32);
    CQVSCreature* const creature = ControlledCreature(player);
    if (HasUnreadData() || creature == nullptr) {
        return false;
    }
    CQVScriptVarTable& variables = creature->localVariables;
    variables.DeleteString(PinVariable(kPinNote, index));
    variables.DeleteFloat(PinVariable(kPinX, index));
    variables.DeleteFloat(PinVariable(kPinY, index));
    variables.DeleteFloat(PinVariable(kPinZ, index));
    variables.DeleteObject(PinVariable(kPinArea, index));
    return true;
}

bool CQVSMessage::HandleMapPinChange(CQVSPlayer& player)
{
    const Vector position = ReadVector();
    const CExoText note = ReadText(32);
    const std::uint32_t index = ReadUInt32(32);
    CQVSCreature* const creature = ControlledCreature(player);
    if (HasUnreadData() || !position.IsFinite() || creature == nullptr || creature->LookUpArea() == nullptr) {
        return false;
    }
    // Only a pin that was made and not deleted changes; a change would
    // otherwise make pins under numbers the total never gave out.
    CQVScriptVarTable& variables = creature->localVariables;
    const std::int32_t total = variables.GetInt(CExoText(kTotalPins));
    if (index < 1 || index > static_cast<std::uint32_t>(std::max(total, 0)) ||
        variables.GetString(PinVariable(kPinNote, static_cast<std::int32_t>(index))).IsEmpty()) {
        return false;
    }
    StorePin(variables, static_cast<std::int32_t>(index), position, note, creature->GetAreaId());
    return true;
}

bool CQVSMessage::SendMapPinAdded(std::uint32_t playerId, const CExoText& note, std::uint32_t index,
                                  const Vector& position)
{
    BeginWrite(note.Length() + 16, static_cast<std::int32_t>(playerId), 0);
    WriteFloat(32, position.x);
    WriteFloat(32, position.y);
    WriteFloat(32, position.z);
    WriteText(note, 32);
    WriteUInt32(index, 32);
    return Send(playerId, kMajorMapPin, kMapPinAdded);
}
