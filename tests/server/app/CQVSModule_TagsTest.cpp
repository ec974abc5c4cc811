// The module's look-ups by tag: exact or lower-cased, by type, n-th.
#include "server/app/CQVSModule.h"

#include <gtest/gtest.h>

#include "server/app/CQVSAIMaster.h"
#include "support/ServerFixture.h"
#include "server/world/CQVSObject.h"

namespace {

// A placed object of any type, doing nothing.
class PlacedObject : public CQVSObject {
public:
    explicit PlacedObject(std::uint8_t type) : CQVSObject(type, kInvalidObjectId) {}
    void RunAiTick() override {}
    void HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t) override
    {
        // The handler owns the data of an event it is given, so even an ignored event has to free
        // it. The kind tells how.
        CQVSAIMaster::FreeEventData(kind, data);
    }
};

using CQVSModuleTagsTest = Zel::Test::ServerFixture;

TEST_F(CQVSModuleTagsTest, FindsObjectsByTagTypeAndRank)
{
    CQVSModule module;
    PlacedObject firstDoor(kObjectTypeDoor);
    PlacedObject waypoint(kObjectTypeWaypoint);
    PlacedObject secondDoor(kObjectTypeDoor);
    // The order of adding is the order of rank: door, waypoint, door. GetObjectByTag counts all
    // three, so rank 1 is the waypoint. FindObjectByTag counts only the type asked for, so the
    // door of rank 1 is the third entry.
    module.AddTaggedObject("mill_gate", firstDoor.GetId());
    module.AddTaggedObject("mill_gate", waypoint.GetId());
    module.AddTaggedObject("mill_gate", secondDoor.GetId());

    EXPECT_EQ(module.GetObjectByTag("mill_gate", 1), waypoint.GetId());
    EXPECT_EQ(module.GetObjectByTag("mill_gate", 2), secondDoor.GetId());
    EXPECT_EQ(module.GetObjectByTag("MILL_GATE", 0), kInvalidObjectId) << "exact tags only";
    EXPECT_EQ(module.FindObjectByTag("MILL_GATE", kObjectTypeDoor, 0), firstDoor.GetId()) << "asked in lower case";
    EXPECT_EQ(module.FindObjectByTag("Mill_Gate", kObjectTypeDoor, 1), secondDoor.GetId());
    EXPECT_EQ(module.FindObjectByTag("mill_gate", kObjectTypeDoor, 2), kInvalidObjectId);
    EXPECT_EQ(module.FindWaypointByTag("mill_gate"), waypoint.GetId());
    EXPECT_EQ(module.FindObjectByTag("mill_gate", kObjectTypeCreature, 0), kInvalidObjectId);

    // An object that is gone no longer counts, though its entry stays.
    {
        PlacedObject briefDoor(kObjectTypeDoor);
        module.AddTaggedObject("ferry", briefDoor.GetId());
        module.AddTaggedObject("ferry", firstDoor.GetId());
        // While it lives, the brief door holds rank 0, having been added first. Its destruction at
        // the end of the block lets the next door move up without any call to RemoveTaggedObject.
        EXPECT_EQ(module.FindObjectByTag("ferry", kObjectTypeDoor, 0), briefDoor.GetId());
    }
    EXPECT_EQ(module.FindObjectByTag("ferry", kObjectTypeDoor, 0), firstDoor.GetId());

    // Tag and id must both match an entry. The second door is listed under the other tag only, so
    // nothing is removed and the answer is 0.
    EXPECT_EQ(module.RemoveTaggedObject("ferry", secondDoor.GetId()), 0);
    EXPECT_EQ(module.RemoveTaggedObject("mill_gate", firstDoor.GetId()), 1);
    // Removing an entry moves the later ones up: the second door had rank 1 among the doors and
    // now has rank 0.
    EXPECT_EQ(module.FindObjectByTag("mill_gate", kObjectTypeDoor, 0), secondDoor.GetId());
}

} // namespace
