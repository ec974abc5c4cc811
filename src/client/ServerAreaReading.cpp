/*
 * Flattens one server object into a plain CQVCObjectAdd. The values common to all kinds are copied
 * first, then one cast after another finds the kind and fills in its template and model rows.
 */
#include "client/ServerAreaReading.h"

#include "server/app/CServerClientLink.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSPlaceable.h"

bool ReadServerObjectAdd(CQVSObject& object, CQVCObjectAdd& add)
{
    // Resetting first keeps a reused add from carrying over an earlier object's fields, such as a
    // door's genericType.
    add = CQVCObjectAdd{};
    add.objectType = object.GetObjectType();
    add.id = ServerToClientObjectId(object.GetId());
    add.tag = object.tag;
    add.position = object.GetPosition();
    add.orientation = object.GetOrientation();
    add.animation = object.GetAnimation();
    if (const CQVSCreature* const creature = object.AsServerCreature()) {
        add.templateResRef = creature->templateResRef;
        add.appearance = creature->GetStatistics().Appearance_Type;
        add.playerControlled = creature->IsPlayerControlled();
        return true;
    }
    if (const CQVSPlaceable* const placeable = object.AsServerPlaceable()) {
        add.templateResRef = placeable->templateResRef;
        add.appearance = placeable->appearance;
        return true;
    }
    if (const CQVSDoor* const door = object.AsServerDoor()) {
        add.templateResRef = door->templateResRef;
        add.doorType = door->appearance;
        add.genericType = door->genericType;
        return true;
    }
    // The common fields are already filled in here, so only the result tells whether add describes
    // something to show.
    return false;
}
