// Waypoints: read from their templates and instance entries, saved and read
// back, filed under their tags, and gone with their destroy event.
#include "server/world/CQVSWaypoint.h"

#include <gtest/gtest.h>

#include <memory>

#include "datatools/WaypointBuilder.h"
#include "resources/CResGFF.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "support/TestWorld.h"

namespace {

using DataTools::WaypointTemplate;

// Fetches one language's text for comparison. The text passed in starts out empty, so nothing
// stale from an earlier call can show up in the result.
CExoText English(const CExoLocText& text)
{
    CExoText english;
    text.GetLocalString(0, english, 0);
    return english;
}

class CQVSWaypointTest : public Zel::Test::TestWorldFixture {
protected:
    void SetUp() override
    {
        TestWorldFixture::SetUp();
        // The module keeps the index of waypoints by tag that the tests look up, so it has to be
        // there before a waypoint is read.
        Server().GetCore()->module = std::make_unique<CQVSModule>();
    }

    CQVSModule& TheModule() { return *Server().GetModule(); }

    // The template written into the world's folder and read by a new
    // waypoint.
    std::unique_ptr<CQVSWaypoint> Read(const std::string& name, const WaypointTemplate& spec)
    {
        AddFile(name, CQVSWaypoint::kResourceType, DataTools::BuildWaypointTemplate(spec));
        auto waypoint = std::make_unique<CQVSWaypoint>();
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one. After a failure the caller still gets a waypoint, though
        // an unread one.
        EXPECT_EQ(waypoint->ReadTemplate(CResName(name.c_str())), 1) << name;
        return waypoint;
    }

    // The waypoint saved into a file of the world's folder, then read back
    // by a new waypoint through its template reader.
    std::unique_ptr<CQVSWaypoint> SaveAndRead(const CQVSWaypoint& waypoint, const char* name)
    {
        CResGFF file;
        CResGFFStruct root;
        EXPECT_TRUE(file.CreateEmpty(root, CExoText(CQVSWaypoint::kFileType)));
        EXPECT_EQ(waypoint.SaveToGff(file, root), 1);
        EXPECT_TRUE(file.SaveToFile(CExoText("WORLD:") + CExoText(name), CQVSWaypoint::kResourceType));
        // The saved file bypassed AddFile(), so the folder must be served again before the new
        // waypoint can find it by name.
        ServeFolder();
        auto copy = std::make_unique<CQVSWaypoint>();
        EXPECT_EQ(copy->ReadTemplate(CResName(name)), 1);
        return copy;
    }
};

TEST_F(CQVSWaypointTest, ATemplateIsReadSavedAndReadBackWhole)
{
    WaypointTemplate spec;
    spec.tag = "Gate_West";
    spec.name = "West Gate";
    spec.position[0] = 3.0f;
    spec.position[1] = 4.0f;
    spec.position[2] = 0.5f;
    spec.facing[0] = 0.0f;
    // With x at 0 this facing has length 2, and it is read as (0, 1, 0). A reader that skipped the
    // normalising would give (0, 2, 0).
    spec.facing[1] = 2.0f;
    spec.hasMapNote = true;
    spec.mapNoteEnabled = 1;
    spec.mapNote = "Ferry landing";
    const std::unique_ptr<CQVSWaypoint> waypoint = Read("tw_wp_gate", spec);

    EXPECT_EQ(waypoint->GetObjectType(), kObjectTypeWaypoint);
    EXPECT_EQ(waypoint->GetAnimation(), CQVSWaypoint::kWaypointAnimation);
    EXPECT_EQ(waypoint->tag, CExoText("gate_west")) << "tags are lower-cased";
    EXPECT_EQ(waypoint->GetFirstNameText(), CExoText("West Gate"));
    EXPECT_EQ(waypoint->GetPosition(), (Vector{3.0f, 4.0f, 0.5f}));
    EXPECT_EQ(waypoint->GetOrientation(), (Vector{0.0f, 1.0f, 0.0f})) << "a facing is normalised";
    EXPECT_EQ(waypoint->hasMapNote, 1);
    EXPECT_EQ(waypoint->mapNoteEnabled, 1);
    EXPECT_EQ(English(waypoint->mapNote), CExoText("Ferry landing"));
    // The lookup ignores case: the template has "Gate_West", the waypoint stores "gate_west" and
    // the search uses capitals. It comes before the copy is made, because from then on two
    // waypoints share the tag.
    EXPECT_EQ(TheModule().FindWaypointByTag("GATE_WEST"), waypoint->GetId());

    const std::unique_ptr<CQVSWaypoint> copy = SaveAndRead(*waypoint, "tw_wp_copy");
    EXPECT_EQ(copy->tag, waypoint->tag);
    EXPECT_EQ(copy->GetFirstNameText(), CExoText("West Gate"));
    EXPECT_EQ(copy->GetPosition(), waypoint->GetPosition());
    EXPECT_EQ(copy->GetOrientation(), waypoint->GetOrientation());
    EXPECT_EQ(copy->hasMapNote, 1);
    EXPECT_EQ(copy->mapNoteEnabled, 1);
    EXPECT_EQ(English(copy->mapNote), CExoText("Ferry landing"));
}

TEST_F(CQVSWaypointTest, FacingsAndMapNotesFollowTheFileRules)
{
    // A zero facing reads as +x.
    WaypointTemplate still;
    // Clearing x is enough to make the facing zero, since y is left at 0 by the template's
    // default.
    still.facing[0] = 0.0f;
    EXPECT_EQ(Read("tw_wp_still", still)->GetOrientation(), (Vector{1.0f, 0.0f, 0.0f}));

    // The note is taken only with its text.
    WaypointTemplate noText;
    noText.hasMapNote = true;
    noText.mapNoteEnabled = 1;
    // Both flags are set in the file and still read as 0, so the waypoint never claims a note it
    // has no text for.
    noText.omitMapNote = true;
    const std::unique_ptr<CQVSWaypoint> bare = Read("tw_wp_bare", noText);
    EXPECT_EQ(bare->hasMapNote, 0);
    EXPECT_EQ(bare->mapNoteEnabled, 0);

    // A waypoint without a note writes no note fields and reads back none.
    WaypointTemplate plain;
    plain.omitHasMapNote = true;
    const std::unique_ptr<CQVSWaypoint> waypoint = Read("tw_wp_plain", plain);
    const std::unique_ptr<CQVSWaypoint> copy = SaveAndRead(*waypoint, "tw_wp_plain2");
    // The file is opened directly because the copy cannot tell a missing field from one holding 0.
    const CResGFF saved(CQVSWaypoint::kResourceType, CQVSWaypoint::kFileType, CResName("tw_wp_plain2"));
    CResGFFStruct root;
    ASSERT_TRUE(saved.GetRootStruct(root));
    bool found = false;
    // The 9 is what a missing field would give, so reading 0 shows that HasMapNote is written, as
    // 0. The two fields checked next are not written at all.
    EXPECT_EQ(saved.ReadUInt8(root, "HasMapNote", found, 9), 0);
    EXPECT_EQ(saved.GetFieldType(root, "MapNoteEnabled", 0), CResGFF::kNone);
    EXPECT_EQ(saved.GetFieldType(root, "MapNote", 0), CResGFF::kNone);
    EXPECT_EQ(copy->hasMapNote, 0);
}

TEST_F(CQVSWaypointTest, AMissingTemplateReadsNothing)
{
    CQVSWaypoint waypoint;
    EXPECT_EQ(waypoint.ReadTemplate(CResName("tw_wp_none")), 0);
}

TEST_F(CQVSWaypointTest, TheDestroyEventDeletesADestroyableWaypoint)
{
    CQVSArea& area = MakeArea();
    WaypointTemplate spec;
    spec.tag = "tw_post";
    AddFile("tw_wp_post", CQVSWaypoint::kResourceType, DataTools::BuildWaypointTemplate(spec));

    // One that may not be destroyed stays.
    auto kept = std::make_unique<CQVSWaypoint>();
    // Both waypoints in this test are read from this one template and so share the tag "tw_post".
    // The kept one is filed first.
    ASSERT_EQ(kept->ReadTemplate(CResName("tw_wp_post")), 1);
    kept->AddToArea(&area, 0, 1.0f, 1.0f, 0.0f);
    // With this at 0 the destroy event leaves the waypoint alone, so the unique_ptr remains its
    // one owner.
    kept->destroyable = 0;
    kept->HandleEvent(kEventDestroyObject, kept->GetId(), nullptr, kDay, kTime);
    EXPECT_EQ(area.GetObjectIds(), std::vector<ObjectId>{kept->GetId()});

    // A bare pointer, because the destroy event deletes the waypoint and a smart pointer would
    // delete it again.
    auto* const waypoint = new CQVSWaypoint();
    ASSERT_EQ(waypoint->ReadTemplate(CResName("tw_wp_post")), 1);
    waypoint->AddToArea(&area, 0, 2.0f, 1.0f, 0.0f);
    EXPECT_EQ(waypoint->LookUpArea(), &area);
    // Copied before the event, as the pointer is dead once HandleEvent() returns. The deletion
    // happens inside that call, not through the queue.
    const ObjectId id = waypoint->GetId();
    waypoint->HandleEvent(kEventDestroyObject, id, nullptr, kDay, kTime);
    EXPECT_EQ(Server().FindWaypoint(id), nullptr);
    EXPECT_EQ(area.GetObjectIds(), std::vector<ObjectId>{kept->GetId()});
    // The last argument counts matches from 0. Before the event the kept waypoint was number 0 and
    // this one number 1, so finding nothing at 1 shows its tag entry went with it.
    EXPECT_EQ(TheModule().FindObjectByTag("tw_post", kObjectTypeWaypoint, 1), kInvalidObjectId);
    EXPECT_EQ(TheModule().FindObjectByTag("tw_post", kObjectTypeWaypoint, 0), kept->GetId());

    // Moving between areas leaves the first.
    CQVSArea& other = MakeArea();
    // Added to the second area without a RemoveFromArea() first: AddToArea() takes the waypoint
    // out of its old area itself, so it is never listed in two.
    kept->AddToArea(&other, 0, 5.0f, 5.0f, 0.0f);
    EXPECT_TRUE(area.GetObjectIds().empty());
    EXPECT_EQ(other.GetObjectIds(), std::vector<ObjectId>{kept->GetId()});
}

} // namespace
