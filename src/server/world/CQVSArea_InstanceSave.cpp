// Saving the area's instance file with the game: a "GIT " of version "V2.0"
// that holds every object of the area whole, each with its common saved
// state, and the area's variables, weather, transition state, music and
// ambient sound, explored map and cameras. A saved file names no templates,
// so it reads back in instance mode.
#include <cstdio>

#include "exobase/CExoSystem.h"
#include "resources/CExoEncapsulatedFileWriter.h"
#include "resources/CResGFF.h"
#include "resources/GffFloatTriple.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CServerExoApp.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAmbientSound.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSEncounter.h"
#include "server/world/CQVSAreaMap.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSSoundObject.h"
#include "server/world/CQVSStore.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/CQVSWaypoint.h"

namespace {

// Turns a live area into one GFF tree and hands that tree to the save's file writer.
// SaveInstanceFile drives the work: BuildInstanceFile sorts the area's objects by type into lists
// of borrowed pointers, then passes each list to its own save method. Those methods share the
// WriteList template, which makes the entries while a small callback writes the fields of the
// class. Player characters are left out of the tree, and their ids go back to the caller instead.
// A failed field write is remembered while the rest is still written, whereas a failure to create
// a struct or list ends that step at once.
constexpr const char* kSavedFileType = "GIT ";
// These ids tag the structs as they are created. The encounter, sound, store and area effect lists
// take theirs from a constant of the object's class instead, so a change to those belongs there.
constexpr std::uint32_t kItemStructId = 0;
constexpr std::uint32_t kTriggerStructId = 1;
constexpr std::uint32_t kCreatureStructId = 4;
constexpr std::uint32_t kWaypointStructId = 5;
constexpr std::uint32_t kDoorStructId = 8;
constexpr std::uint32_t kPlaceableStructId = 9;
// This id and the map's each mark a single struct directly under the root, not the entries of a
// list.
constexpr std::uint32_t kPropertiesStructId = 100;
constexpr std::uint32_t kMapStructId = 101;
constexpr std::uint32_t kCameraStructId = 14;

// The ten lists, in the order they are written and read.
enum ListIndex : std::size_t {
    kCreatures,
    kItems,
    kDoors,
    kTriggers,
    kEncounters,
    kWaypoints,
    kSounds,
    kPlaceables,
    kStores,
    kAreaEffects,
    // Sizes the array of lists in BuildInstanceFile and doubles as the "no list" answer of ListOf,
    // so it has to stay last, with the values before it running from 0 without gaps.
    kListCount
};

// The list an object's type goes to; kListCount for none.
std::size_t ListOf(std::uint8_t type)
{
    switch (type) {
    case kObjectTypeCreature:
        return kCreatures;
    case kObjectTypeItem:
        return kItems;
    case kObjectTypeDoor:
        return kDoors;
    case kObjectTypeTrigger:
        return kTriggers;
    case kObjectTypeEncounter:
        return kEncounters;
    case kObjectTypeWaypoint:
        return kWaypoints;
    case kObjectTypeSoundObject:
        return kSounds;
    case kObjectTypePlaceable:
        return kPlaceables;
    case kObjectTypeStore:
        return kStores;
    case kObjectTypeAreaOfEffect:
        return kAreaEffects;
    default:
        // An object of another type gets no list, and BuildInstanceFile then drops it without
        // counting that as a failure.
        return kListCount;
    }
}

// Writes one struct per object: its id, its class's fields, then (unless
// told otherwise) its common saved state. False when any write failed.
template <typename Write>
bool WriteList(CResGFF& file, const CResGFFStruct& root, const char* label, std::uint32_t structId,
               const CQVSArea::ObjectList& objects, bool commonBlock, Write write)
{
    CResGFFList list;
    // The list is created before the objects are looked at, so an area with no doors, say, still
    // gets an empty, labelled list.
    if (!file.WriteList(list, root, label)) {
        return false;
    }
    bool ok = true;
    for (CQVSObject* const object : objects) {
        CResGFFStruct entry;
        // Without an entry there is nothing to write into, so this gives up on the remaining
        // objects too. A failed field further down only clears ok and lets the loop go on.
        if (!file.AppendListItem(entry, list, structId)) {
            return false;
        }
        // The write stands to the left of && on purpose: with ok first, one failure would
        // short-circuit and skip the later writes. If the second of three objects fails, the third
        // is still written and the result is still false.
        ok = file.WriteUInt32(entry, object->GetId(), "ObjectId") && ok;
        ok = write(*object, entry) && ok;
        // Callers pass false when the class's own writer already covers this state, as the
        // creature list does; passing true there would write it twice.
        if (commonBlock) {
            object->SaveCommonBlock(file, entry);
        }
    }
    return ok;
}

} // namespace

// Builds the tree and adds it to the writer under the area's resource name. The add happens even
// when the build reported a failure, so a partly filled tree can reach the writer; the return is 1
// only if both steps succeeded. Player ids are appended to the caller's vector, which is not
// cleared first.
std::int32_t CQVSArea::SaveInstanceFile(CExoEncapsulatedFileWriter& writer, std::vector<ObjectId>& players)
{
    CResGFF file;
    const std::int32_t built = BuildInstanceFile(file, players);
    const bool added = writer.AddResource(GetResName(), kInstanceFileType, &file, true);
    return built != 0 && added ? 1 : 0;
}

std::int32_t CQVSArea::BuildInstanceFile(CResGFF& file, std::vector<ObjectId>& players)
{
    // One list per ListIndex value. The pointers are borrowed from the server and used only during
    // this call.
    ObjectList lists[kListCount];
    for (const ObjectId id : m_objects) {
        CServerExoApp* const server = GetServerExoApp();
        // The area keeps ids, not pointers, so each one is looked up anew. An id that no longer
        // resolves is skipped, and with no server app that means all of them: the file then has
        // empty object lists, which is not an error.
        CQVSObject* const object = server != nullptr ? server->FindServerObject(id) : nullptr;
        if (object == nullptr) {
            continue;
        }
        const CQVSCreature* const creature = object->AsServerCreature();
        // The cast gives null for anything that isn't a creature, so the player test applies to
        // creatures alone. A player character is reported through players and never reaches a
        // list.
        if (creature != nullptr && creature->IsPlayerCharacter()) {
            players.push_back(id);
            continue;
        }
        const std::size_t list = ListOf(object->GetObjectType());
        if (list != kListCount) {
            lists[list].push_back(object);
        }
    }

    CResGFFStruct root;
    // The root has to exist before anything else can be written. Failing here returns 0, but the
    // player ids gathered above stay in the caller's vector.
    if (!file.CreateEmpty(root, CExoText(kSavedFileType))) {
        return 0;
    }
    // The first result starts the running ok; each later line runs its write first and then folds
    // in the old value, so one failure doesn't stop the sections after it. The fixed variables
    // report no result here.
    bool ok = m_varTable.SaveToGff(file, root);
    fixedVariables.Save(file, root);
    ok = file.WriteUInt8(root, m_rolledWeather, "CurrentWeather") && ok;
    ok = file.WriteUInt8(root, static_cast<std::uint8_t>(m_weatherActive), "WeatherStarted") && ok;
    // These three transition fields are written again, under the same labels, inside the area
    // properties struct. A change to one set needs the same change in SaveAreaProperties.
    ok = file.WriteUInt8(root, static_cast<std::uint8_t>(m_transitionPending), "TransPending") && ok;
    ok = file.WriteUInt8(root, m_nextTransitionId, "TransPendNextID") && ok;
    ok = file.WriteUInt8(root, m_currentTransitionId, "TransPendCurrID") && ok;
    // The lists go out in ListIndex order. Each save method relies on the sorting above: it casts
    // its objects to the matching class without a null check, so a list must hold only its own
    // type.
    ok = SaveCreatureList(file, root, lists[kCreatures]) != 0 && ok;
    ok = SaveItemList(file, root, lists[kItems]) != 0 && ok;
    ok = SaveDoorList(file, root, lists[kDoors]) != 0 && ok;
    ok = SaveTriggerList(file, root, lists[kTriggers]) != 0 && ok;
    ok = SaveEncounterList(file, root, lists[kEncounters]) != 0 && ok;
    ok = SaveWaypointList(file, root, lists[kWaypoints]) != 0 && ok;
    ok = SaveSoundList(file, root, lists[kSounds]) != 0 && ok;
    ok = SavePlaceableList(file, root, lists[kPlaceables]) != 0 && ok;
    ok = SaveStoreList(file, root, lists[kStores]) != 0 && ok;
    ok = SaveAreaEffectList(file, root, lists[kAreaEffects]) != 0 && ok;
    ok = SaveAreaProperties(file, root) != 0 && ok;
    ok = SaveAreaMap(file, root) != 0 && ok;
    ok = SaveCameraList(file, root) != 0 && ok;
    return ok ? 1 : 0;
}

std::int32_t CQVSArea::SaveCreatureList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    // The creatures a player steers go with the party, not with the area; a
    // creature's fields hold its common saved state.
    ObjectList kept;
    for (CQVSObject* const object : objects) {
        // This differs from the player character test in BuildInstanceFile: a creature dropped
        // here is not added to the players vector, so the caller isn't told of it by this path.
        if (!object->AsServerCreature()->IsPlayerControlled()) {
            kept.push_back(object);
        }
    }
    // The common block is switched off for this list alone, since the creature's own writer
    // includes it.
    return WriteList(file, root, "Creature List", kCreatureStructId, kept, false,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         return object.AsServerCreature()->SaveToGff(file, entry);
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SaveItemList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    return WriteList(file, root, "List", kItemStructId, objects, true,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         bool ok = object.AsServerItem()->SaveToGff(file, entry) != 0;
                         // Position and orientation are added here, after the item's own fields,
                         // so the entry also says where the item lies in the area.
                         ok = WriteFloatTriple(file, entry, kGffPosition, object.GetPosition()) && ok;
                         return WriteFloatTriple(file, entry, kGffOrientation, object.GetOrientation()) && ok;
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SaveDoorList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    return WriteList(file, root, "Door List", kDoorStructId, objects, true,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         return object.AsServerDoor()->SaveToGff(file, entry) != 0;
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SaveTriggerList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    return WriteList(file, root, "TriggerList", kTriggerStructId, objects, true,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         return object.AsServerTrigger()->SaveToGff(file, entry) != 0;
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SaveEncounterList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    return WriteList(file, root, "Encounter List", CQVSEncounter::kGitStructId, objects, true,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         object.AsServerEncounter()->SaveToGff(file, entry);
                         // The encounter's writer gives no result to this callback, so only a
                         // failure to create the list or an entry, or to write the object id, can
                         // make this list fail.
                         return true;
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SaveWaypointList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    return WriteList(file, root, "WaypointList", kWaypointStructId, objects, true,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         return object.AsServerWaypoint()->SaveToGff(file, entry) != 0;
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SaveSoundList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    return WriteList(file, root, "SoundList", CQVSSoundObject::kGitStructId, objects, true,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         return object.AsServerSoundObject()->SaveToGff(file, entry) != 0;
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SavePlaceableList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    // The remains of a creature go with the game only while they hold
    // something: an empty body bag is left out, but one with items keeps
    // them.
    ObjectList kept;
    for (CQVSObject* const object : objects) {
        CQVSPlaceable* const placeable = object->AsServerPlaceable();
        // Only an empty corpse is dropped. With isCorpse 1 and a count of 0 it is left out; with
        // isCorpse 1 and a count of 2 it is kept; an ordinary placeable with isCorpse 0 is kept
        // even when its count is 0.
        if (placeable->isCorpse == 0 || placeable->GetItemRepository().GetCount() != 0) {
            kept.push_back(object);
        }
    }
    return WriteList(file, root, "Placeable List", kPlaceableStructId, kept, true,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         return object.AsServerPlaceable()->SaveToGff(file, entry) != 0;
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SaveStoreList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    return WriteList(file, root, "StoreList", CQVSStore::kGitStructId, objects, true,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         return object.AsServerStore()->SaveToGff(file, entry) != 0;
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SaveAreaEffectList(CResGFF& file, const CResGFFStruct& root, const ObjectList& objects)
{
    // The entry's position and orientation are the object's own fields.
    return WriteList(file, root, "AreaEffectList", CQVSAreaOfEffectObject::kGitStructId, objects, true,
                     [&](CQVSObject& object, const CResGFFStruct& entry) {
                         object.AsServerAreaOfEffect()->SaveToGff(file, entry);
                         // As with encounters, the object's own writer has no say in the result.
                         return true;
                     })
               ? 1
               : 0;
}

std::int32_t CQVSArea::SaveAreaProperties(CResGFF& file, const CResGFFStruct& root) const
{
    CResGFFStruct properties;
    if (!file.WriteStruct(properties, root, "AreaProperties", kPropertiesStructId)) {
        return 0;
    }
    // The ambient sound object must exist by now, as it is used without a check. Its fields go
    // straight into the properties struct, not into a struct of their own.
    m_ambientSound->SaveToGff(file, properties);
    bool ok = file.WriteUInt8(properties, static_cast<std::uint8_t>(m_unescapable), "Unescapable");
    ok = file.WriteUInt8(properties, static_cast<std::uint8_t>(m_restrictMode), "RestrictMode") && ok;
    ok = file.WriteUInt32(properties, m_stealthXPMax, "StealthXPMax") && ok;
    ok = file.WriteUInt32(properties, m_stealthXPCurrent, "StealthXPCurrent") && ok;
    ok = file.WriteUInt32(properties, m_stealthXPLoss, "StealthXPLoss") && ok;
    ok = file.WriteUInt8(properties, static_cast<std::uint8_t>(m_stealthXPEnabled), "StealthXPEnabled") && ok;
    // The same three values as at the root, from the same members, so the two copies agree within
    // one file.
    ok = file.WriteUInt8(properties, static_cast<std::uint8_t>(m_transitionPending), "TransPending") && ok;
    ok = file.WriteUInt8(properties, m_nextTransitionId, "TransPendNextID") && ok;
    ok = file.WriteUInt8(properties, m_currentTransitionId, "TransPendCurrID") && ok;
    ok = file.WriteUInt32(properties, GetProperties().sunFogColor, "SunFogColor") && ok;
    return ok ? 1 : 0;
}

// Writes the module's map bits with their resolution and byte count. The map is read from the
// module, not from a member of the area.
std::int32_t CQVSArea::SaveAreaMap(CResGFF& file, const CResGFFStruct& root) const
{
    CServerExoApp* const server = GetServerExoApp();
    const CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    std::int32_t wordCount = 0;
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    // GetBits returns the words and fills in the three numbers. Without a module they stay 0 and
    // the pointer is null.
    const std::uint32_t* const words =
        module != nullptr ? module->GetAreaMap().GetBits(wordCount, resolutionX, resolutionY) : nullptr;
    // Having no map counts as success: the AreaMap struct is simply not written, so whoever reads
    // the file must allow for its absence.
    if (words == nullptr) {
        return 1;
    }
    // The words little-endian, whatever the machine.
    std::vector<std::uint8_t> bytes;
    // Each 32-bit word becomes four bytes, so 3 words reserve 12 bytes and the loop below fills
    // exactly that many.
    bytes.reserve(static_cast<std::size_t>(wordCount) * 4);
    for (std::int32_t index = 0; index < wordCount; ++index) {
        // The lowest byte goes first: 0x11223344 is stored as 44, 33, 22, 11. Copying the memory
        // directly would give the reverse on a big-endian machine.
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(words[index] >> shift));
        }
    }
    CResGFFStruct mapStruct;
    if (!file.WriteStruct(mapStruct, root, "AreaMap", kMapStructId)) {
        return 0;
    }
    bool ok = file.WriteInt32(mapStruct, resolutionX, "AreaMapResX");
    ok = file.WriteInt32(mapStruct, resolutionY, "AreaMapResY") && ok;
    // The size counts bytes, not words: 3 words are stored as 12. It comes from the same vector as
    // the data, so the two can't disagree.
    ok = file.WriteUInt32(mapStruct, static_cast<std::uint32_t>(bytes.size()), "AreaMapDataSize") && ok;
    ok = file.WriteBinary(mapStruct, bytes.data(), static_cast<std::uint32_t>(bytes.size()), "AreaMapData") && ok;
    return ok ? 1 : 0;
}

// Writes the static cameras held by the client link, one struct each.
std::int32_t CQVSArea::SaveCameraList(CResGFF& file, const CResGFFStruct& root) const
{
    CResGFFList list;
    if (!file.WriteList(list, root, "CameraList")) {
        return 0;
    }
    const CServerClientLink* const link = GetServerClientLink();
    // With no link the count is 0, so the list is written empty and the loop, which uses link
    // unchecked, never runs.
    const std::int32_t count = link != nullptr ? link->GetStaticCameraCount() : 0;
    bool ok = true;
    for (std::int32_t index = 0; index < count; ++index) {
        const StaticCamera camera = link->GetStaticCamera(index);
        CResGFFStruct entry;
        // A failed append ends the list at once, while a failed field below only turns the final
        // result to 0.
        if (!file.AppendListItem(entry, list, kCameraStructId)) {
            return 0;
        }
        ok = file.WriteInt32(entry, camera.id, "CameraID") && ok;
        ok = file.WriteVector(entry, camera.position, "Position") && ok;
        ok = file.WriteQuaternion(entry, camera.orientation, "Orientation") && ok;
        ok = file.WriteFloat(entry, camera.pitch, "Pitch") && ok;
        ok = file.WriteFloat(entry, camera.height, "Height") && ok;
        ok = file.WriteFloat(entry, camera.fieldOfView, "FieldOfView") && ok;
        ok = file.WriteFloat(entry, camera.micRange, "MicRange") && ok;
    }
    return ok ? 1 : 0;
}
