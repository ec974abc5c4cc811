/*
 * Loads and saves a waypoint, moves it between areas and keeps its tag filed with the running
 * module. ReadTemplate opens a template and passes its root to ReadFields, which SaveToGff mirrors
 * field by field. The module finds the object by the text in tag, so a change of tag goes in three
 * steps: unregister, assign, register. The destructor undoes both ties, to the area and to the
 * module.
 */
#include "server/world/CQVSWaypoint.h"

#include "resources/CResGFF.h"
#include "resources/CResGFFLabel.h"
#include "resources/GffFloatTriple.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"

namespace {

// The labels the reads keep: each is looked up once per file.
constinit const CResGFFLabel kLabelHasMapNote{"HasMapNote"};
constinit const CResGFFLabel kLabelLocalizedName{"LocalizedName"};
constinit const CResGFFLabel kLabelMapNote{"MapNote"};
constinit const CResGFFLabel kLabelMapNoteEnabled{"MapNoteEnabled"};
constinit const CResGFFLabel kLabelTag{"Tag"};

// Null when there is no server or it has no module; the callers then skip the tag registration.
CQVSModule* RunningModule()
{
    CServerExoApp* const server = GetServerExoApp();
    return server != nullptr ? server->GetModule() : nullptr;
}

// A facing read from a file: normalised unless it already has length 1
// (a zero facing becomes +x).
Vector NormalisedFacing(const Vector& facing)
{
    // The facing (0, 2, 0) has the squared length 4 and becomes (0, 1, 0), while (0, 1, 0) passes
    // through unchanged.
    const float squared = facing.x * facing.x + facing.y * facing.y + facing.z * facing.z;
    return squared == 1.0f ? facing : facing.Normalized();
}

} // namespace

CQVSWaypoint::CQVSWaypoint(ObjectId id) : CQVSObject(kObjectTypeWaypoint, id)
{
    ChangeAnimation(kWaypointAnimation);
}

CQVSWaypoint::~CQVSWaypoint()
{
    RemoveFromArea();
    UnregisterTag();
}

void CQVSWaypoint::UnregisterTag() const
{
    if (CQVSModule* const module = RunningModule()) {
        module->RemoveTaggedObject(tag, GetId());
    }
}

void CQVSWaypoint::HandleEvent(std::uint32_t kind, ObjectId, void* data, std::uint32_t, std::uint32_t)
{
    // The event's data is released first, whatever the kind, because the deletion below must be
    // the last thing done: no member may be used after it.
    CQVSAIMaster::FreeEventData(kind, data);
    if (kind == kEventDestroyObject && destroyable != 0) {
        delete this;
    }
}

void CQVSWaypoint::RemoveFromArea()
{
    // The detach needs the area the waypoint still belongs to, so it comes before
    // AssignArea(nullptr). An area that can no longer be looked up is passed over, but its id is
    // still cleared below. A waypoint in no area keeps its position.
    if (CQVSArea* const area = LookUpArea()) {
        area->DetachObject(GetId());
    }
    if (GetAreaId() != kInvalidObjectId) {
        AssignArea(nullptr);
        SetPosition(Vector{0.0f, 0.0f, 0.0f}, 1);
    }
}

void CQVSWaypoint::AddToArea(CQVSArea* area, std::int32_t notify, float x, float y, float z)
{
    // Leaving the old area resets the position to zero, so the new point is set only afterwards.
    // The waypoint has its area and place before the area takes it in.
    RemoveFromArea();
    if (area == nullptr) {
        return;
    }
    AssignArea(area);
    SetPosition(Vector{x, y, z}, 0);
    area->AttachObject(GetId(), notify);
}

std::int32_t CQVSWaypoint::ReadTemplate(const CResName& name)
{
    CResGFF file(kResourceType, CExoText(kFileType), name);
    CResGFFStruct root;
    if (!file.IsLoaded() || !file.GetRootStruct(root)) {
        return 0;
    }
    return ReadFields(file, root);
}

std::int32_t CQVSWaypoint::ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct)
{
    bool found = false;
    // Must run before the tag is replaced, as the removal looks for the old text.
    UnregisterTag();
    tag = file.ReadText(gffStruct, kLabelTag, found, CExoText()).ToLower();
    name = file.ReadLocText(gffStruct, kLabelLocalizedName, found, CExoLocText());
    SetPosition(ReadFloatTriple(file, gffStruct, kGffPosition), 1);
    SetOrientation(NormalisedFacing(ReadFloatTriple(file, gffStruct, kGffOrientation)));

    // The note is taken only whole: the flag set and the text present.
    const std::uint8_t hasNote = file.ReadUInt8(gffStruct, kLabelHasMapNote, found, 0);
    // A file with the flag but no "MapNote" text leaves all three note members as they were.
    if (found && hasNote != 0) {
        bool noteFound = false;
        const CExoLocText note = file.ReadLocText(gffStruct, kLabelMapNote, noteFound, CExoLocText());
        if (noteFound) {
            hasMapNote = 1;
            mapNoteEnabled = file.ReadUInt8(gffStruct, kLabelMapNoteEnabled, found, 0);
            mapNote = note;
        }
    }
    if (CQVSModule* const module = RunningModule()) {
        module->AddTaggedObject(tag, GetId());
    }
    return 1;
}

std::int32_t CQVSWaypoint::SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const
{
    const Vector& position = GetPosition();
    const Vector& facing = GetOrientation();
    bool ok = file.WriteText(gffStruct, tag, "Tag");
    ok = file.WriteLocText(gffStruct, name, "LocalizedName") && ok;
    ok = WriteFloatTriple(file, gffStruct, kGffPosition, position) && ok;
    ok = WriteFloatTriple(file, gffStruct, kGffOrientation, facing) && ok;
    // Flags are written as 0 or 1, whatever nonzero number is held. Without a note the other two
    // fields are left out, and ReadFields doesn't look for them then.
    ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(hasMapNote != 0 ? 1 : 0), "HasMapNote") && ok;
    if (hasMapNote != 0) {
        ok = file.WriteUInt8(gffStruct, static_cast<std::uint8_t>(mapNoteEnabled != 0 ? 1 : 0), "MapNoteEnabled") &&
             ok;
        ok = file.WriteLocText(gffStruct, mapNote, "MapNote") && ok;
    }
    return ok ? 1 : 0;
}
