/*
 * Deletes the gob after clearing ownerGob, so the record no longer names it.
 */
#include "render/scene/StaticObjectRecord.h"

#include "render/scene/Gob.h"

StaticObjectRecord::~StaticObjectRecord()
{
    Gob* owner = ownerGob;
    ownerGob = nullptr;
    delete owner;
}
