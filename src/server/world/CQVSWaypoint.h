// A waypoint: a named place and facing in an area. Scripts find it by its
// tag to send creatures there, and it may carry a note that the area map
// shows. It does nothing of its own; it only goes when it is destroyed.
// Waypoints come from "UTW " templates and from the instance file's
// "WaypointList"; the base object's name is the waypoint's
// "LocalizedName".
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "resources/CExoLocText.h"
#include "resources/CResName.h"
#include "server/world/CQVSObject.h"

class CQVSWaypoint : public CQVSObject {
public:
    static constexpr std::uint16_t kResourceType = 2058;
    static constexpr const char* kFileType = "UTW ";
    static constexpr std::int32_t kWaypointAnimation = 10001;

    // kInvalidObjectId asks for a fresh id.
    explicit CQVSWaypoint(ObjectId id = kInvalidObjectId);
    ~CQVSWaypoint() override;

    CQVSWaypoint* AsServerWaypoint() override { return this; }
    // A waypoint has nothing to do in its tick.
    void RunAiTick() override {}
    // Only the destroy event counts: a destroyable waypoint deletes itself.
    void HandleEvent(std::uint32_t kind, ObjectId caller, void* data, std::uint32_t day,
                     std::uint32_t time) override;

    // Leaves the area it stands in, then joins the area (none for null) at
    // the point. Waypoints stay out of the area's region list.
    void AddToArea(CQVSArea* area, std::int32_t notify, float x, float y, float z);
    void RemoveFromArea();

    // The "UTW " template of the name; 0 when there is none.
    std::int32_t ReadTemplate(const CResName& name);
    // The template's or instance entry's fields; files the tag with the
    // module. Always 1.
    std::int32_t ReadFields(const CResGFF& file, const CResGFFStruct& gffStruct);
    // 1 when every field was written.
    std::int32_t SaveToGff(CResGFF& file, const CResGFFStruct& gffStruct) const;

    std::int32_t hasMapNote = 0;
    std::int32_t mapNoteEnabled = 0;
    CExoLocText mapNote;

private:
    void UnregisterTag() const;
};
