/*
 * Keeps the settings of a placed sound emitter on the server, reads and saves them as GFF fields,
 * and passes changes on to the clients. Settings come in through ReadTemplate or ReadFields, and
 * AddToArea then puts the object into an area and registers its tag with the module. Later changes
 * travel by two routes: play, stop and position go as messages to the players, while fade, volume,
 * pitch and the variances go through the server-client link under the client's id. The setters
 * store the new value first, so the server's state is right even when there is nobody to tell.
 */
#include "server/world/CQVSSoundObject.h"

#include <algorithm>

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffFloatTriple.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSMessage.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPlayer.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelFixedVariance{"FixedVariance"};
constinit const CResGFFLabel kLabelGeneratedType{"GeneratedType"};
constinit const CResGFFLabel kLabelHours{"Hours"};
constinit const CResGFFLabel kLabelInterval{"Interval"};
constinit const CResGFFLabel kLabelIntervalVrtn{"IntervalVrtn"};
constinit const CResGFFLabel kLabelMaxDistance{"MaxDistance"};
constinit const CResGFFLabel kLabelMinDistance{"MinDistance"};
constinit const CResGFFLabel kLabelPitchVariation{"PitchVariation"};
constinit const CResGFFLabel kLabelRandomRangeX{"RandomRangeX"};
constinit const CResGFFLabel kLabelRandomRangeY{"RandomRangeY"};
constinit const CResGFFLabel kLabelSound{"Sound"};
constinit const CResGFFLabel kLabelSounds{"Sounds"};
constinit const CResGFFLabel kLabelTag{"Tag"};
constinit const CResGFFLabel kLabelXPosition{"XPosition"};
constinit const CResGFFLabel kLabelYPosition{"YPosition"};
constinit const CResGFFLabel kLabelZPosition{"ZPosition"};

// Null while there is no server or no module, for instance during shutdown, so callers must test
// the result.
CQVSModule* RunningModule()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetModule() : nullptr;
}

} // namespace

CQVSSoundObject::CQVSSoundObject(ObjectId id) : CQVSObject(kObjectTypeSoundObject, id) {}

// The area is left first, while the object still has its id and area. The tag entry is removed
// under the current tag, so the tag must still be the one AddToArea registered.
CQVSSoundObject::~CQVSSoundObject()
{
    RemoveFromArea();
    if (CQVSModule* const module = RunningModule()) {
        module->RemoveTaggedObject(tag, GetId());
    }
}

// No event changes a sound object, but the data handed over with one still has to be freed
// according to its kind.
void CQVSSoundObject::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    CQVSAIMaster::FreeEventData(kind, data);
}

std::int32_t CQVSSoundObject::ReadTemplate(const CResName& name)
{
    CResGFF file(kResourceType, CExoText(kFileType), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    return ReadFields(file, root);
}

// The current values serve as defaults, so a second read over a filled object changes just the
// fields that are present. The shared found flag is overwritten by each read, which is why the
// result speaks for the last one and not for the whole structure.
std::int32_t CQVSSoundObject::ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    // These settings are 32-bit members stored as single bytes. The default is narrowed too, so a
    // member must lie in 0 to 255 to survive an absent field: 127 stays 127, but 300 would come
    // back as 44.
    const auto flag = [&](const char* label, std::int32_t& value) {
        value = file.ReadUInt8(gffStruct, label, found, static_cast<std::uint8_t>(value));
    };
    // Tags are kept in lower case, so the module's tag entries are made and removed under one
    // spelling.
    tag = file.ReadText(gffStruct, kLabelTag, found, tag).ToLower();
    flag("Active", active);
    flag("Positional", positional);
    flag("Looping", looping);
    flag("Volume", volume);
    flag("VolumeVrtn", volumeVrtn);
    flag("Times", times);
    pitchVariation = file.ReadFloat(gffStruct, kLabelPitchVariation, found, pitchVariation);
    hours = file.ReadUInt32(gffStruct, kLabelHours, found, hours);
    // Stored as 32 bits but held in 8, so only the low byte is kept.
    generatedType = static_cast<std::uint8_t>(file.ReadUInt32(gffStruct, kLabelGeneratedType, found, generatedType));
    interval = file.ReadUInt32(gffStruct, kLabelInterval, found, interval);
    intervalVrtn = file.ReadUInt32(gffStruct, kLabelIntervalVrtn, found, intervalVrtn);
    minDistance = file.ReadFloat(gffStruct, kLabelMinDistance, found, minDistance);
    maxDistance = file.ReadFloat(gffStruct, kLabelMaxDistance, found, maxDistance);
    flag("Continuous", continuous);
    flag("Random", random);
    fixedVariance = file.ReadFloat(gffStruct, kLabelFixedVariance, found, fixedVariance);
    flag("RandomPosition", randomPosition);
    randomRangeX = file.ReadFloat(gffStruct, kLabelRandomRangeX, found, randomRangeX);
    randomRangeY = file.ReadFloat(gffStruct, kLabelRandomRangeY, found, randomRangeY);
    // Unlike the other fields, a missing coordinate becomes 0 and does not keep the old one, so
    // reading a structure without a position moves the object to the origin.
    const float x = file.ReadFloat(gffStruct, kLabelXPosition, found, 0.0f);
    const float y = file.ReadFloat(gffStruct, kLabelYPosition, found, 0.0f);
    const float z = file.ReadFloat(gffStruct, kLabelZPosition, found, 0.0f);
    SetPosition(Vector{x, y, z}, 1);
    CResGFFList list;
    // A missing list leaves the present sounds alone, whereas an empty one clears them and leaves
    // the flag from ZPosition as the result.
    if (file.ReadList(list, gffStruct, kLabelSounds)) {
        sounds.clear();
        const std::uint32_t count = file.GetListSize(list);
        for (std::uint32_t index = 0; index < count; ++index) {
            CResGFFStruct element;
            // Reset for each element, so that one that cannot be fetched does not inherit the flag
            // of the element before it.
            found = false;
            if (!file.GetListItem(element, list, index)) {
                continue;
            }
            const CResName sound = file.ReadResName(element, kLabelSound, found, CResName());
            if (found) {
                sounds.push_back(sound);
            }
        }
    }
    return found ? 1 : 0;
}

std::int32_t CQVSSoundObject::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    // Narrows to the byte that ReadFields expects; values outside 0 to 255 lose their upper bits.
    const auto byte = [&](std::int32_t value, const char* label) {
        return file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(value), label);
    };
    const Vector& position = GetPosition();
    // Each write stands to the left of "&& ok", so it runs even after an earlier failure. Turned
    // round, the first failure would skip all the fields that follow.
    bool ok = file.WriteText(gffStruct, tag, "Tag");
    ok = byte(active, "Active") && ok;
    ok = byte(positional, "Positional") && ok;
    ok = byte(looping, "Looping") && ok;
    ok = byte(volume, "Volume") && ok;
    ok = byte(volumeVrtn, "VolumeVrtn") && ok;
    ok = byte(times, "Times") && ok;
    ok = file.WriteFloat(gffStruct, pitchVariation, "PitchVariation") && ok;
    ok = file.WriteUInt32(gffStruct, hours, "Hours") && ok;
    ok = file.WriteUInt32(gffStruct, generatedType, "GeneratedType") && ok;
    ok = file.WriteUInt32(gffStruct, interval, "Interval") && ok;
    ok = file.WriteUInt32(gffStruct, intervalVrtn, "IntervalVrtn") && ok;
    ok = file.WriteFloat(gffStruct, minDistance, "MinDistance") && ok;
    ok = file.WriteFloat(gffStruct, maxDistance, "MaxDistance") && ok;
    ok = byte(continuous, "Continuous") && ok;
    ok = byte(random, "Random") && ok;
    ok = file.WriteFloat(gffStruct, fixedVariance, "FixedVariance") && ok;
    ok = byte(randomPosition, "RandomPosition") && ok;
    ok = file.WriteFloat(gffStruct, randomRangeX, "RandomRangeX") && ok;
    ok = file.WriteFloat(gffStruct, randomRangeY, "RandomRangeY") && ok;
    ok = file.WriteFloat(gffStruct, position.x, "XPosition") && ok;
    ok = file.WriteFloat(gffStruct, position.y, "YPosition") && ok;
    ok = file.WriteFloat(gffStruct, position.z, "ZPosition") && ok;
    CResGFFList list;
    ok = file.WriteList(list, gffStruct, "Sounds") && ok;
    for (const CResName& sound : sounds) {
        CResGFFStruct element;
        // Here the order does short-circuit on purpose: without a list element there is nothing to
        // write the name into.
        ok = file.AppendListItem(element, list, 0) && file.WriteResName(element, sound, "Sound") && ok;
    }
    return ok ? 1 : 0;
}

// Harmless when the object is in no area. The lookup has to come before the area is cleared, or
// there would be nothing left to detach from.
void CQVSSoundObject::RemoveFromArea()
{
    if (CQVSArea* const area = LookUpArea()) {
        area->DetachObject(GetId());
    }
    AssignArea(nullptr);
}

// A null area makes this a plain removal. The object knows its new area before the area is told to
// attach it, so code run by the attachment can already look it up.
void CQVSSoundObject::AddToArea(CQVSArea* area, std::int32_t notify)
{
    RemoveFromArea();
    if (area == nullptr) {
        return;
    }
    AssignArea(area);
    area->AttachObject(GetId(), notify);
    if (CQVSModule* const module = RunningModule()) {
        module->AddTaggedObject(tag, GetId());
    }
}

// The fields carry no names, so the receiver has to read them in exactly this order and with these
// widths. Adding or moving one changes the message format.
void CQVSSoundObject::WriteToMessage(CQVSMessage& message) const
{
    message.WriteObjectId(GetId());
    message.WriteBool(active);
    message.WriteBool(positional);
    message.WriteBool(looping);
    message.WriteUInt8(static_cast<std::uint8_t>(volume), 8);
    message.WriteUInt8(static_cast<std::uint8_t>(volumeVrtn), 8);
    message.WriteUInt8(static_cast<std::uint8_t>(times), 8);
    message.WriteFloat(32, pitchVariation);
    message.WriteFloat(32, fixedVariance);
    message.WriteUInt32(hours, 32);
    message.WriteUInt8(generatedType, 8);
    message.WriteUInt32(interval, 32);
    message.WriteUInt32(intervalVrtn, 32);
    message.WriteFloat(32, minDistance);
    message.WriteFloat(32, maxDistance);
    message.WriteBool(continuous);
    message.WriteBool(random);
    message.WriteBool(randomPosition);
    message.WriteFloat(32, randomRangeX);
    message.WriteFloat(32, randomRangeY);
    message.WriteVector(GetPosition());
    // The count goes in 16 bits: no more sounds are sent than it can say.
    const std::size_t count = std::min(sounds.size(), kMaxSentSounds);
    // The limit has to be applied before the cast: 70000 sounds would wrap to 4464, while here
    // 65535 is written and exactly that many names follow.
    message.WriteUInt16(static_cast<std::uint16_t>(count), 16);
    for (std::size_t index = 0; index < count; ++index) {
        message.WriteResName(sounds[index], 16);
    }
}

// Does nothing without a server, core or message object. One message object serves all the players
// in turn, so the callback must finish building and sending its message before it returns.
void CQVSSoundObject::SendToPlayers(const std::function<void(CQVSMessage&, std::uint32_t playerId)>& send) const
{
    CServerExoApp* const server = GetServerExoApp();
    CServerAppCore* const core = server != nullptr ? server->GetCore() : nullptr;
    CQVSMessage* const message = core != nullptr ? core->GetMessageObject() : nullptr;
    if (message == nullptr) {
        return;
    }
    for (const auto& player : core->GetPlayers()) {
        // Players who control nothing, or something other than a creature, are passed over.
        if (server->FindCreature(player->GetControlledObject()) != nullptr) {
            send(*message, player->GetPlayerId());
        }
    }
}

// The client's copy has the same id with bit 31 set: 0x00000012 becomes 0x80000012.
ObjectId CQVSSoundObject::ClientId() const
{
    return ServerToClientObjectId(GetId());
}

// There is no test for an object already active, so a repeated call sends the message again.
void CQVSSoundObject::Play()
{
    active = 1;
    SendToPlayers([this](CQVSMessage& message, std::uint32_t player) { message.SendSoundObjectPlay(player, GetId()); });
}

void CQVSSoundObject::Stop()
{
    active = 0;
    SendToPlayers([this](CQVSMessage& message, std::uint32_t player) { message.SendSoundObjectStop(player, GetId()); });
}

// The object counts as inactive at once, though the client is still fading; a save made during the
// fade records it as stopped.
void CQVSSoundObject::FadeOut(std::int32_t milliseconds)
{
    active = 0;
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->FadeOutSoundObject(ClientId(), milliseconds);
    }
}

void CQVSSoundObject::SetVolume(std::int32_t value)
{
    // Clamping comes before the comparison, so asking for 200 at full volume gives 127, matches
    // the stored value and sends nothing.
    value = std::clamp(value, 0, kMaxVolume);
    if (value == volume) {
        return;
    }
    volume = value;
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetSoundObjectVolume(ClientId(), value);
    }
}

void CQVSSoundObject::SetPitchVariation(float value)
{
    if (value == pitchVariation) {
        return;
    }
    pitchVariation = value;
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetSoundObjectPitchVariation(ClientId(), value);
    }
}

void CQVSSoundObject::SetFixedVariance(float value)
{
    if (value == fixedVariance) {
        return;
    }
    fixedVariance = value;
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetSoundObjectFixedVariance(ClientId(), value);
    }
}

// An unchanged value sends nothing, which spares the link when a script sets the same pitch
// repeatedly.
void CQVSSoundObject::SetPitch(float value)
{
    if (value == pitch) {
        return;
    }
    pitch = value;
    if (CServerClientLink* const link = GetServerClientLink()) {
        link->SetSoundObjectPitch(ClientId(), value);
    }
}

// The position is stored before the messages go out, because the callback reads it back through
// GetPosition.
void CQVSSoundObject::SetPositionAndNotify(const Vector& position)
{
    if (position == GetPosition()) {
        return;
    }
    SetPosition(position, 1);
    SendToPlayers([this](CQVSMessage& message, std::uint32_t player) {
        message.SendSoundObjectPosition(player, GetId(), GetPosition());
    });
}
