// Loading the area's instance file ("GIT "): the objects of the area and
// its changeable state. A module's own file lists objects by template when
// its "UseTemplates" is set; a saved game's file holds every object whole,
// with each object's common saved state, and the area's variables and
// weather. The ten object lists are read in a fixed order, then the area's
// music, ambient sound and stealth settings, the explored map's grid and the
// area cameras.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "exobase/CExoSystem.h"
#include "exobase/Quaternion.h"
#include "game/CGameObjectTable.h"
#include "resources/CExoResourceManager.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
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

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelAreaMap{"AreaMap"};
constinit const CResGFFLabel kLabelAreaMapData{"AreaMapData"};
constinit const CResGFFLabel kLabelAreaMapResX{"AreaMapResX"};
constinit const CResGFFLabel kLabelAreaMapResY{"AreaMapResY"};
constinit const CResGFFLabel kLabelAreaProperties{"AreaProperties"};
constinit const CResGFFLabel kLabelBearing{"Bearing"};
constinit const CResGFFLabel kLabelCameraID{"CameraID"};
constinit const CResGFFLabel kLabelCameraList{"CameraList"};
constinit const CResGFFLabel kLabelCurrentWeather{"CurrentWeather"};
constinit const CResGFFLabel kLabelFieldOfView{"FieldOfView"};
constinit const CResGFFLabel kLabelGeneratedType{"GeneratedType"};
constinit const CResGFFLabel kLabelGeometry{"Geometry"};
constinit const CResGFFLabel kLabelHeight{"Height"};
constinit const CResGFFLabel kLabelMicRange{"MicRange"};
constinit const CResGFFLabel kLabelObjectId{"ObjectId"};
constinit const CResGFFLabel kLabelOrientation{"Orientation"};
constinit const CResGFFLabel kLabelPitch{"Pitch"};
constinit const CResGFFLabel kLabelPosition{"Position"};
// Stores name their template under this label; the other lists that go by template use
// "TemplateResRef".
constinit const CResGFFLabel kLabelResRef{"ResRef"};
constinit const CResGFFLabel kLabelRestrictMode{"RestrictMode"};
constinit const CResGFFLabel kLabelStealthXPCurrent{"StealthXPCurrent"};
constinit const CResGFFLabel kLabelStealthXPEnabled{"StealthXPEnabled"};
constinit const CResGFFLabel kLabelStealthXPLoss{"StealthXPLoss"};
constinit const CResGFFLabel kLabelStealthXPMax{"StealthXPMax"};
constinit const CResGFFLabel kLabelSunFogColor{"SunFogColor"};
constinit const CResGFFLabel kLabelTemplateResRef{"TemplateResRef"};
constinit const CResGFFLabel kLabelTransPendCurrID{"TransPendCurrID"};
constinit const CResGFFLabel kLabelTransPendNextID{"TransPendNextID"};
constinit const CResGFFLabel kLabelTransPending{"TransPending"};
constinit const CResGFFLabel kLabelTransitionDestination{"TransitionDestination"};
constinit const CResGFFLabel kLabelUnescapable{"Unescapable"};
constinit const CResGFFLabel kLabelUseTemplates{"UseTemplates"};
constinit const CResGFFLabel kLabelWeatherStarted{"WeatherStarted"};
constinit const CResGFFLabel kLabelX{"X"};
constinit const CResGFFLabel kLabelY{"Y"};
constinit const CResGFFLabel kLabelZ{"Z"};

// The blank at the end belongs to the type: a GFF file type is four characters long.
constexpr const char* kFileType = "GIT ";
// Each list takes only the entries that carry its own struct id, so a wrong number here makes a
// whole list load as if it were empty. The kinds without a constant here take theirs from
// kGitStructId of the class or, for the properties, from the id below.
constexpr std::uint32_t kItemStructId = 0;
constexpr std::uint32_t kTriggerStructId = 1;
constexpr std::uint32_t kCreatureStructId = 4;
constexpr std::uint32_t kWaypointStructId = 5;
constexpr std::uint32_t kDoorStructId = 8;
constexpr std::uint32_t kPlaceableStructId = 9;
constexpr std::uint32_t kPropertiesStructId = 100;
// The explored map's data is counted and put together in words of this size.
constexpr std::uint32_t kWordBytes = 4;
// How far from its listed place a creature may be set down.
constexpr float kCreatureSpotLimit = 20.0f;

// The line and file macros expand here, so every warning reports this one place. The text itself
// has to say which list or entry is meant.
void Warn(const char* comment)
{
    ReportExoWarning(__LINE__, __FILE__, comment);
}

// The id an entry asks for. An id a live object already holds (the
// player's creature, an object of another area) is never taken from it:
// the new object gets a fresh id instead.
ObjectId EntryObjectId(const CResGFF& file, const CResGFFStruct& entry, const char* list)
{
    // The readers demand this flag, but it is not looked at here: an entry without the field
    // yields kInvalidObjectId through the default, and that alone is tested.
    bool found = false;
    const ObjectId id = file.ReadUInt32(entry, kLabelObjectId, found, kInvalidObjectId);
    CServerExoApp* const server = GetServerExoApp();
    CGameObjectTable* const table = server != nullptr ? server->GetObjectTable() : nullptr;
    // With no id in the entry there is nothing to compare, and with no object table no holder can
    // be looked up. In both cases the value goes back as it was read.
    if (id == kInvalidObjectId || table == nullptr) {
        return id;
    }
    // Set to null first, because the test below goes by this pointer and not by what the lookup
    // returns.
    CGameObject* holder = nullptr;
    table->GetObject(id, holder);
    if (holder == nullptr) {
        return id;
    }
    char comment[160];
    std::snprintf(comment, sizeof(comment),
                  "CQVSArea::LoadInstanceFile: an entry of \"%s\" names the live object 0x%08X; it gets a fresh id",
                  list, static_cast<unsigned>(id));
    Warn(comment);
    // An object constructed with the invalid id is given a new one, so the live holder stays in
    // the table under its own id.
    return kInvalidObjectId;
}

// Serves the lists that keep their place as one position triple. Doors, placeables and areas of
// effect store theirs under separate labels and are read elsewhere.
Vector ReadPosition(const CResGFF& file, const CResGFFStruct& entry)
{
    return ReadFloatTriple(file, entry, kGffPosition);
}

// The triple is handed on unchecked and may be all zero, which gives no direction. The creature
// and store loaders test for that themselves; the item loader passes it on as it is.
Vector ReadOrientation(const CResGFF& file, const CResGFFStruct& entry)
{
    return ReadFloatTriple(file, entry, kGffOrientation);
}

// Where a door or placeable stands: "X", "Y", "Z", turned by "Bearing"
// (radians about the vertical) with the bearing kept.
template <typename Fixed>
Vector PlaceByBearing(const CResGFF& file, const CResGFFStruct& entry, Fixed& object)
{
    // Shared by all four reads and never tested: a missing field counts as 0, so an entry with
    // none of them puts its object at the origin with bearing 0.
    bool found = false;
    object.bearing = file.ReadFloat(entry, kLabelBearing, found, 0.0f);
    // The object is turned here, as a side effect, while the position is only returned. Callers
    // use the call as an argument of AddToArea, so the object already faces the right way when it
    // enters the area. A bearing of about 1.5708 is a quarter turn.
    object.SetOrientationQuaternion(Quaternion::FromAxisAngle(kUnitZ, object.bearing));
    return Vector{file.ReadFloat(entry, kLabelX, found, 0.0f), file.ReadFloat(entry, kLabelY, found, 0.0f),
                  file.ReadFloat(entry, kLabelZ, found, 0.0f)};
}

// Every element of the list whose struct id matches, in order.
template <typename Handle>
void ForEachEntry(const CResGFF& file, const CResGFFStruct& root, const char* label, std::uint32_t structId,
                  Handle handle)
{
    CResGFFList list;
    // A file without the list is no error: the handler is not called and the load goes on with the
    // next list.
    if (!file.ReadList(list, root, label)) {
        return;
    }
    const std::uint32_t count = file.GetListSize(list);
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct entry;
        // An entry that cannot be fetched or has another struct id is passed over without a
        // warning, and the ones after it are still handled.
        if (file.GetListItem(entry, list, index) && file.GetStructId(entry) == structId) {
            handle(entry);
        }
    }
}

// Reads the object of one entry: made with the entry's id, read by the
// class, given its common saved state from a save; null (the object
// deleted) when the reading fails.
template <typename Object, typename Read>
Object* ReadEntry(const CResGFF& file, const CResGFFStruct& entry, const char* list, std::int32_t fromSave,
                  Read read)
{
    // The id must be settled before the object is made, since the constructor takes it. Until the
    // release below the pointer owns the object, so a failed read destroys it on the way out.
    auto object = std::make_unique<Object>(EntryObjectId(file, entry, list));
    if (!read(*object)) {
        return nullptr;
    }
    // Comes after the class's own reading and only if that succeeded, so the common block is
    // applied to an object that is already filled in.
    if (fromSave != 0) {
        object->LoadCommonBlock(file, entry);
    }
    // Ownership leaves with the raw pointer. The callers check it for null, add the object to the
    // area and do not delete it.
    return object.release();
}

} // namespace

// Returns 0 only while nothing of the area has been touched: no resource of that name, or a file
// without a readable root. Once the root is there the result is 1, even when single entries or
// whole lists had to be left out.
std::int32_t CQVSArea::LoadInstanceFile(std::int32_t fromSave)
{
    CExoResourceManager* const manager = GetExoResourceManager();
    const CResName& name = GetResName();
    if (manager == nullptr || !name.IsSet() || !manager->HasResource(name, kInstanceFileType)) {
        return 0;
    }
    CResGFF file(kInstanceFileType, CExoText(kFileType), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    // Required by the reading calls but not tested in this method; the defaults stand in for
    // missing fields.
    bool found = false;
    if (fromSave != 0) {
        m_varTable.LoadFromGff(file, root);
        fixedVariables.Load(file, root);
        // A save without these two fields gives 0 for both, not the values the area had before.
        m_rolledWeather = file.ReadUInt8(root, kLabelCurrentWeather, found, 0);
        m_weatherActive = file.ReadUInt8(root, kLabelWeatherStarted, found, 0);
        // Tested after the two reads so that it overrides what the save holds. For a module's own
        // file neither the fields nor this test come into play.
        if ((GetProperties().flags & 1u) != 0) {
            // An area without weather never has any.
            m_rolledWeather = kWeatherNone;
            m_weatherActive = 0;
        }
    }
    // Any value but 0 becomes 1, and a file without the field gives 0, so its entries are read as
    // whole objects. The encounter, sound and store loaders receive the flag but decide by
    // fromSave; waypoints and areas of effect do not take it.
    const std::int32_t templates = file.ReadUInt8(root, kLabelUseTemplates, found, 0) != 0 ? 1 : 0;

    // Doors, triggers and placeables append to the same list of trapped objects, so the order of
    // these calls is also the order of the ids in it.
    LoadCreatureList(file, root, fromSave, templates);
    LoadItemList(file, root, fromSave, templates);
    LoadDoorList(file, root, fromSave, templates);
    LoadTriggerList(file, root, fromSave, templates);
    LoadEncounterList(file, root, fromSave, templates);
    LoadWaypointList(file, root, fromSave);
    LoadSoundList(file, root, fromSave, templates);
    LoadPlaceableList(file, root, fromSave, templates);
    LoadStoreList(file, root, fromSave, templates);
    LoadAreaEffectList(file, root, fromSave);
    // This step and the two after it return nothing: when their part of the file is missing or
    // does not fit, they leave the settings as they were and the load still succeeds.
    LoadAreaProperties(file, root);
    LoadAreaMap(file, root);
    LoadCameraList(file, root);
    return 1;
}

// Works without ReadEntry, because the two kinds of entry need differently constructed creatures
// and neither is given the common block. Each creature is read first, then moved to a free spot,
// placed and turned.
std::int32_t CQVSArea::LoadCreatureList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                        std::int32_t templates)
{
    ForEachEntry(file, root, "Creature List", kCreatureStructId, [&](const CResGFFStruct& entry) {
        // A template's creature is a new one with an id of its own; a saved
        // creature keeps its id. Creatures keep their common saved state in
        // their own fields.
        std::unique_ptr<CQVSCreature> creature;
        bool found = false;
        if (templates != 0) {
            creature = std::make_unique<CQVSCreature>();
            const CResName name = file.ReadResName(entry, kLabelTemplateResRef, found, CResName());
            // The name is tested first, so no template is read for an entry that names none.
            // Returning from here leaves only this creature out, and the unique pointer deletes
            // it.
            if (!found || creature->ReadTemplate(name, 1) == 0) {
                char comment[160];
                std::snprintf(comment, sizeof(comment),
                              "CQVSArea::LoadInstanceFile: the creature template \"%s\" cannot be read; the creature "
                              "is left out",
                              name.GetText().GetChars());
                Warn(comment);
                return;
            }
        } else {
            // Also the way for a module's file that does not use templates; fromSave then tells
            // LoadInstance which of the two it is reading.
            creature = std::make_unique<CQVSCreature>(EntryObjectId(file, entry, "Creature List"));
            if (creature->LoadInstance(file, entry, fromSave) == 0) {
                Warn("CQVSArea::LoadInstanceFile: a saved creature cannot be read; it is left out");
                return;
            }
        }
        Vector position = ReadPosition(file, entry);
        Vector spot;
        // The search uses the creature's own path search data, so it has to come after the
        // creature is read. If a spot is found at (12, 10, 0) for an entry at (10, 10, 0), the
        // creature goes there; if none is found within the limit, it is placed at (10, 10, 0)
        // after all.
        if (FindStandingSpotNear(position, &creature->GetPathSearch(), 1, spot, kCreatureSpotLimit) != 0) {
            position = spot;
        }
        // Given up before the placing, so the end of this handler does not delete a creature that
        // already stands in the area.
        CQVSCreature* const placed = creature.release();
        // This flag is 1 for a save. The flag the item, door and other loaders pass when placing
        // runs the other way, 0 for a save, so the expressions must not be copied between them.
        placed->PlaceInArea(this, fromSave != 0 ? 1 : 0, 0, position.x, position.y, position.z);
        const Vector facing = ReadOrientation(file, entry);
        // A zero vector has no direction. In that case the creature keeps the orientation it has
        // after being placed.
        if (facing.x != 0.0f || facing.y != 0.0f || facing.z != 0.0f) {
            placed->SetOrientation(facing);
        }
    });
    return 1;
}

// The items lying in the area stand under the plain label "List" with struct id 0. The template
// flag alone chooses how an entry is read; fromSave adds the common block and sets the placing
// flag.
std::int32_t CQVSArea::LoadItemList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                    std::int32_t templates)
{
    ForEachEntry(file, root, "List", kItemStructId, [&](const CResGFFStruct& entry) {
        CQVSItem* const item = ReadEntry<CQVSItem>(file, entry, "List", fromSave, [&](CQVSItem& object) {
            if (templates == 0) {
                return object.ReadFromItemListEntry(file, entry) != 0;
            }
            bool found = false;
            const CResName name = file.ReadResName(entry, kLabelTemplateResRef, found, CResName());
            // The test of the flag stands first, so an entry without a name fails here and its
            // item is deleted by ReadEntry.
            return found && object.ReadTemplate(name) != 0;
        });
        if (item != nullptr) {
            // Place and orientation come from the entry in both cases, since a template knows
            // neither.
            item->PlaceInArea(this, fromSave != 0 ? 0 : 1, ReadPosition(file, entry));
            item->SetOrientation(ReadOrientation(file, entry));
        }
    });
    return 1;
}

std::int32_t CQVSArea::LoadDoorList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                    std::int32_t templates)
{
    ForEachEntry(file, root, "Door List", kDoorStructId, [&](const CResGFFStruct& entry) {
        CQVSDoor* const door = ReadEntry<CQVSDoor>(file, entry, "Door List", fromSave, [&](CQVSDoor& object) {
            // There is no branch on the template flag here: the door takes it along and deals with
            // both kinds of entry itself.
            return object.LoadFromGff(file, entry, templates) != 0;
        });
        if (door == nullptr) {
            return;
        }
        door->AddToArea(this, PlaceByBearing(file, entry, *door), fromSave != 0 ? 0 : 1);
        // Looked at only when the door is completely read, the common saved state included. The
        // list keeps ids and not pointers, so whoever uses it looks the object up again.
        if (door->trap.trapFlag != 0) {
            m_trappedObjects.push_back(door->GetId());
        }
    });
    return 1;
}

std::int32_t CQVSArea::LoadTriggerList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                       std::int32_t templates)
{
    ForEachEntry(file, root, "TriggerList", kTriggerStructId, [&](const CResGFFStruct& entry) {
        CQVSTrigger* const trigger = ReadEntry<CQVSTrigger>(file, entry, "TriggerList", fromSave, [&](CQVSTrigger& object) {
            // A whole entry is finished with this one call; everything below it in this handler is
            // for entries that name a template.
            if (templates == 0) {
                return object.ReadFields(file, entry) != 0;
            }
            bool found = false;
            const CResName name = file.ReadResName(entry, kLabelTemplateResRef, found, CResName());
            if (!found || object.ReadTemplate(name) == 0) {
                return false;
            }
            // The entry places the template's trigger and may give it its
            // own destination and outline.
            object.ReadLinkFields(file, entry);
            // The template's own destination is the default, so an entry without the field leaves
            // it as it is.
            object.transitionDestination =
                file.ReadLocText(entry, kLabelTransitionDestination, found, object.transitionDestination);
            object.SetPosition(ReadPosition(file, entry), 1);
            CResGFFList geometry;
            // The list is fetched only to learn whether the entry has one, and its contents are
            // not used here. Without this test ReadGeometry would also run for entries that have
            // no outline and should keep the template's.
            if (file.ReadList(geometry, entry, kLabelGeometry)) {
                object.ReadGeometry(file, entry);
            }
            return true;
        });
        if (trigger == nullptr) {
            return;
        }
        // Read again from the entry, because this part serves both kinds and the position set
        // above exists only for a template's trigger.
        const Vector position = ReadPosition(file, entry);
        trigger->AddToArea(this, fromSave != 0 ? 0 : 1, position.x, position.y, position.z);
        if (trigger->isTrap != 0) {
            m_trappedObjects.push_back(trigger->GetId());
        }
    });
    return 1;
}

// The last parameter keeps the signature like that of the other loaders and is not used: fromSave
// alone chooses between template and whole entry.
std::int32_t CQVSArea::LoadEncounterList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                         std::int32_t)
{
    // A fresh module's entry names the template and gives the place, the
    // outline and the spawn points over the template's; a save's entry is
    // the whole encounter.
    ForEachEntry(file, root, "Encounter List", CQVSEncounter::kGitStructId, [&](const CResGFFStruct& entry) {
        CQVSEncounter* const encounter =
            ReadEntry<CQVSEncounter>(file, entry, "Encounter List", fromSave, [&](CQVSEncounter& object) {
                if (fromSave != 0) {
                    return object.LoadFromGff(file, entry) != 0;
                }
                bool found = false;
                const CResName name = file.ReadResName(entry, kLabelTemplateResRef, found, CResName());
                // The order matters: the template is read first and the entry second, so the
                // entry's values lie over the template's. The name's flag is not tested
                // separately; the result of ReadTemplate decides.
                return object.ReadTemplate(name) != 0 && object.LoadFromGff(file, entry) != 0;
            });
        if (encounter == nullptr) {
            return;
        }
        // The place is taken from the encounter, which has read it together with its other fields,
        // and not from the entry again.
        encounter->AddToArea(this, fromSave != 0 ? 0 : 1, encounter->GetPosition());
    });
    return 1;
}

std::int32_t CQVSArea::LoadWaypointList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave)
{
    // A module's waypoints stand in its file whole, as a save's do.
    ForEachEntry(file, root, "WaypointList", kWaypointStructId, [&](const CResGFFStruct& entry) {
        // The same call reads both kinds of file, so no template flag is passed in; fromSave only
        // adds the common block and sets the flag for adding.
        CQVSWaypoint* const waypoint = ReadEntry<CQVSWaypoint>(
            file, entry, "WaypointList", fromSave,
            [&](CQVSWaypoint& object) { return object.ReadFields(file, entry) != 0; });
        if (waypoint == nullptr) {
            return;
        }
        Vector position = ReadPosition(file, entry);
        // The waypoint joins the area at its listed height first and is lowered or raised
        // afterwards.
        waypoint->AddToArea(this, fromSave != 0 ? 0 : 1, position.x, position.y, position.z);
        // Set down on the floor under it.
        position.z = GetHeightAt(position, 1);
        // Only the height has changed: a waypoint listed at (5, 7, 3) above a floor at 1.5 ends at
        // (5, 7, 1.5).
        waypoint->SetPosition(position, 1);
    });
    return 1;
}

std::int32_t CQVSArea::LoadSoundList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                     std::int32_t)
{
    // A fresh module's entry names the template and may change its kind;
    // a save's entry is the whole sound object.
    ForEachEntry(file, root, "SoundList", CQVSSoundObject::kGitStructId, [&](const CResGFFStruct& entry) {
        CQVSSoundObject* const sound =
            ReadEntry<CQVSSoundObject>(file, entry, "SoundList", fromSave, [&](CQVSSoundObject& object) {
                // A saved sound brings its position along in its own fields, so nothing further is
                // taken from the entry.
                if (fromSave != 0) {
                    return object.ReadFields(file, entry) != 0;
                }
                bool found = false;
                const CResName name = file.ReadResName(entry, kLabelTemplateResRef, found, CResName());
                if (!found || object.ReadTemplate(name) == 0) {
                    return false;
                }
                // The file holds a 32-bit number and the object a byte, so only the low eight bits
                // are kept: 3 stays 3, while 258 would become 2.
                object.generatedType = static_cast<std::uint8_t>(file.ReadUInt32(entry, kLabelGeneratedType, found, 0));
                // Has to be set here, since the AddToArea of a sound takes no position, unlike
                // that of the other objects.
                object.SetPosition(ReadPosition(file, entry), 1);
                return true;
            });
        if (sound != nullptr) {
            sound->AddToArea(this, fromSave != 0 ? 0 : 1);
        }
    });
    return 1;
}

std::int32_t CQVSArea::LoadPlaceableList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                         std::int32_t templates)
{
    ForEachEntry(file, root, "Placeable List", kPlaceableStructId, [&](const CResGFFStruct& entry) {
        CQVSPlaceable* const placeable =
            ReadEntry<CQVSPlaceable>(file, entry, "Placeable List", fromSave, [&](CQVSPlaceable& object) {
                // Chosen by the template flag and not by fromSave, so a module's file without
                // templates is read whole as well.
                if (templates == 0) {
                    return object.ReadFields(file, entry, 0) != 0;
                }
                bool found = false;
                const CResName name = file.ReadResName(entry, kLabelTemplateResRef, found, CResName());
                return found && object.ReadTemplate(name, 1) != 0;
            });
        if (placeable == nullptr) {
            return;
        }
        // The position comes from the entry even for a template's placeable. No flag for a save is
        // passed here, as this AddToArea does not take one.
        placeable->AddToArea(this, PlaceByBearing(file, entry, *placeable));
        if (placeable->trap.trapFlag != 0) {
            m_trappedObjects.push_back(placeable->GetId());
        }
    });
    return 1;
}

std::int32_t CQVSArea::LoadStoreList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave,
                                     std::int32_t)
{
    // A fresh module's entry names the template, whose goods come from
    // their own templates; a save's entry is the whole store.
    ForEachEntry(file, root, "StoreList", CQVSStore::kGitStructId, [&](const CResGFFStruct& entry) {
        CQVSStore* const store = ReadEntry<CQVSStore>(file, entry, "StoreList", fromSave, [&](CQVSStore& object) {
            if (fromSave != 0) {
                return object.ReadFields(file, entry, 0) != 0;
            }
            bool found = false;
            const CResName name = file.ReadResName(entry, kLabelResRef, found, CResName());
            // As with encounters, the result of ReadTemplate alone decides whether the entry
            // counts; a failure drops the store.
            return object.ReadTemplate(name, 1) != 0;
        });
        if (store == nullptr) {
            return;
        }
        const Vector facing = ReadOrientation(file, entry);
        // The squared length spares a square root for the test. The limit of 1e-5 corresponds to a
        // length of about 0.003.
        const float squared = facing.x * facing.x + facing.y * facing.y + facing.z * facing.z;
        // Normalizing a vector of almost no length would divide by nearly zero, so such a store
        // faces along +Y instead. A facing of (0, 3, 4) has the square 25 and becomes (0, 0.6,
        // 0.8); (0.003, 0, 0) has 9e-6 and is replaced.
        store->SetOrientation(squared <= 1e-5f ? Vector{0.0f, 1.0f, 0.0f} : facing.Normalized());
        const Vector position = ReadPosition(file, entry);
        store->AddToArea(this, fromSave != 0 ? 0 : 1, position.x, position.y, position.z);
    });
    return 1;
}

std::int32_t CQVSArea::LoadAreaEffectList(const CResGFF& file, const CResGFFStruct& root, std::int32_t fromSave)
{
    ForEachEntry(file, root, "AreaEffectList", CQVSAreaOfEffectObject::kGitStructId, [&](const CResGFFStruct& entry) {
        CQVSAreaOfEffectObject* const effect = ReadEntry<CQVSAreaOfEffectObject>(
            file, entry, "AreaEffectList", fromSave,
            [&](CQVSAreaOfEffectObject& object) { return object.LoadFromGff(file, entry) != 0; });
        if (effect == nullptr) {
            return;
        }
        // An area of effect names its place "PositionX" and "OrientationX".
        bool found = false;
        // Missing fields and values that are not finite both become 0, so no NaN or infinity from
        // the file gets into the placing of the effect.
        const auto read = [&](const char* label) {
            const float value = file.ReadFloat(entry, label, found, 0.0f);
            return std::isfinite(value) ? value : 0.0f;
        };
        // Turned before it is added, so the effect enters the area with its final orientation.
        effect->SetOrientation(Vector{read("OrientationX"), read("OrientationY"), read("OrientationZ")});
        effect->AddToArea(this, fromSave != 0 ? 0 : 1, Vector{read("PositionX"), read("PositionY"), read("PositionZ")});
    });
    return 1;
}

void CQVSArea::LoadAreaProperties(const CResGFF& file, const CResGFFStruct& root)
{
    CResGFFStruct properties;
    // A struct with another id is treated like a missing one, and the area keeps all its settings.
    if (!file.ReadStruct(properties, root, kLabelAreaProperties) ||
        file.GetStructId(properties) != kPropertiesStructId) {
        return;
    }
    bool found = false;
    // Each read in this method offers the present value as its default, so a file that holds only
    // some of the fields changes only those.
    m_unescapable = file.ReadUInt8(properties, kLabelUnescapable, found, static_cast<std::uint8_t>(m_unescapable));
    SetRestrictMode(file.ReadUInt8(properties, kLabelRestrictMode, found, static_cast<std::uint8_t>(m_restrictMode)));
    SetStealthXPMax(file.ReadUInt32(properties, kLabelStealthXPMax, found, m_stealthXPMax));
    SetStealthXPCurrent(file.ReadUInt32(properties, kLabelStealthXPCurrent, found, m_stealthXPCurrent));
    m_stealthXPLoss = file.ReadUInt32(properties, kLabelStealthXPLoss, found, m_stealthXPLoss);
    m_stealthXPEnabled =
        file.ReadUInt8(properties, kLabelStealthXPEnabled, found, static_cast<std::uint8_t>(m_stealthXPEnabled));
    m_transitionPending =
        file.ReadUInt8(properties, kLabelTransPending, found, static_cast<std::uint8_t>(m_transitionPending));
    m_nextTransitionId = file.ReadUInt8(properties, kLabelTransPendNextID, found, m_nextTransitionId);
    m_currentTransitionId = file.ReadUInt8(properties, kLabelTransPendCurrID, found, m_currentTransitionId);
    GetProperties().sunFogColor = file.ReadUInt32(properties, kLabelSunFogColor, found, GetProperties().sunFogColor);
    // The ambient sound reads its own fields out of the same struct. It must exist by now, as it
    // is used without a test.
    m_ambientSound->ReadFields(file, properties);
}

void CQVSArea::LoadAreaMap(const CResGFF& file, const CResGFFStruct& root)
{
    CServerExoApp* const server = GetServerExoApp();
    CQVSModule* const module = server != nullptr ? server->GetModule() : nullptr;
    CResGFFStruct mapStruct;
    // The explored map belongs to the module and not to the area, so without a module there is
    // nowhere to put the data.
    if (module == nullptr || !file.ReadStruct(mapStruct, root, kLabelAreaMap)) {
        return;
    }
    bool found = false;
    const std::int32_t resolutionX = file.ReadInt32(mapStruct, kLabelAreaMapResX, found, 0);
    const std::int32_t resolutionY = file.ReadInt32(mapStruct, kLabelAreaMapResY, found, 0);
    // The data is taken at its own length: "AreaMapDataSize" may claim
    // another, and only whole words of the grid's count are applied.
    const std::uint32_t length = file.ReadBinaryLength(mapStruct, kLabelAreaMapData, found);
    CQVSAreaMap& map = module->GetAreaMap();
    // The flag is that of the data field, the last one read. The length must be whole words and
    // match the grid exactly: 130 bytes are refused at once, 128 bytes make 32 words and pass only
    // if the map has 32. Otherwise the map stays as it is.
    if (!found || length % kWordBytes != 0 || length / kWordBytes != map.GetWordCount()) {
        return;
    }
    // Allocated only after the check above, so its size is bounded by the map's own word count and
    // not by what the file claims.
    std::vector<std::uint8_t> bytes(length);
    file.ReadBinary(mapStruct, bytes.data(), length, kLabelAreaMapData, found, nullptr);
    std::vector<std::uint32_t> words(length / kWordBytes);
    for (std::size_t index = 0; index < words.size(); ++index) {
        const std::uint8_t* const word = bytes.data() + index * kWordBytes;
        // The low byte comes first whatever the byte order of the machine: the bytes 1, 2, 0, 0
        // give 1 + 2 * 256 = 513. The casts come before the shifts, because a byte of 128 or more
        // moved up by 24 would not fit a signed int.
        words[index] = static_cast<std::uint32_t>(word[0]) | static_cast<std::uint32_t>(word[1]) << 8 |
                       static_cast<std::uint32_t>(word[2]) << 16 | static_cast<std::uint32_t>(word[3]) << 24;
    }
    map.LoadBits(words.data(), static_cast<std::uint32_t>(words.size()), resolutionX, resolutionY);
}

void CQVSArea::LoadCameraList(const CResGFF& file, const CResGFFStruct& root)
{
    CResGFFList list;
    // A missing list counts as zero cameras and does not end the method, so the link's count is
    // still set to 0 below.
    const std::uint32_t count = file.ReadList(list, root, kLabelCameraList) ? file.GetListSize(list) : 0;
    CServerClientLink* const link = GetServerClientLink();
    // Past the limit the link is not touched at all, so it keeps the count and the cameras it had.
    if (count > static_cast<std::uint32_t>(kMaxCameras)) {
        char comment[128];
        std::snprintf(comment, sizeof(comment), "CQVSArea::LoadInstanceFile: \"CameraList\" holds %u cameras; none is loaded",
                      static_cast<unsigned>(count));
        Warn(comment);
        return;
    }
    // Tested after the count, so that a list that is too long is reported even when there is no
    // link.
    if (link == nullptr) {
        return;
    }
    // The count covers all entries, also those that turn out unreadable, and is set before any
    // camera is handed over.
    link->SetStaticCameraCount(static_cast<std::int32_t>(count));
    for (std::uint32_t index = 0; index < count; ++index) {
        CResGFFStruct entry;
        if (!file.GetListItem(entry, list, index)) {
            // The slot is skipped and not closed up: with three entries and an unreadable second
            // one the count stays 3, and only slots 0 and 2 are set.
            continue;
        }
        bool found = false;
        StaticCamera camera;
        // An entry without an id gets -1, so it can be told from a camera numbered 0.
        camera.id = file.ReadInt32(entry, kLabelCameraID, found, -1);
        camera.position = file.ReadVector(entry, kLabelPosition, found, Vector{0.0f, 0.0f, 0.0f});
        camera.orientation = file.ReadQuaternion(entry, kLabelOrientation, found, Quaternion{});
        camera.pitch = file.ReadFloat(entry, kLabelPitch, found, 0.0f);
        camera.height = file.ReadFloat(entry, kLabelHeight, found, 0.0f);
        camera.fieldOfView = file.ReadFloat(entry, kLabelFieldOfView, found, StaticCamera::kDefaultFieldOfView);
        camera.micRange = file.ReadFloat(entry, kLabelMicRange, found, 0.0f);
        // The slot is the entry's place in the list; the camera's own id travels inside the record
        // and need not match it.
        link->SetStaticCamera(static_cast<std::int32_t>(index), camera);
    }
}
