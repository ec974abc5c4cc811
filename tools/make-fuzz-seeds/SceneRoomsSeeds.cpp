// Seeds of the scene's layout and visibility fuzz target: a layout part
// (16-bit length first) and a visibility text.
#include "FuzzSeeds.h"
#include "datatools/SmallFormatBuilders.h"

namespace {

std::string WithLength(const std::string& part)
{
    return std::string(1, static_cast<char>(part.size() & 0xFF)) +
           std::string(1, static_cast<char>(part.size() >> 8 & 0xFF)) + part;
}

std::vector<std::string> SceneRoomsSeeds()
{
    DataTools::Layout layout;
    layout.rooms = {{"fz_room0", 0.0f, 0.0f, 0.0f}, {"fz_room1", 10.0f, 0.0f, 0.0f}, {"fz_room2", 20.0f, 0.0f, 0.0f}};
    layout.tracks = std::vector<DataTools::LayoutPlacement>{{"fz_track", 1.0f, 2.0f, 3.0f}};
    const std::string visibility = DataTools::BuildVisibilityText({{"fz_room0", {"fz_room1", "fz_room0"}},
                                                                   {"fz_room1", {"fz_room2"}},
                                                                   {"fz_room2", {}}});
    // The test rooms, turned nowhere but placed anywhere, with a track of
    // the marker.
    DataTools::Layout rooms;
    rooms.rooms = {{"zt_amber", 0.0f, 0.0f, 0.0f}, {"zt_cobalt", 10.0f, 0.0f, 0.0f}, {"zt_amber", -1e6f, 3.0f, 2.0f}};
    rooms.tracks = std::vector<DataTools::LayoutPlacement>{{"zt_marker", 5.0f, 5.0f, 1.0f}};
    DataTools::Layout single;
    single.rooms = {{"fz_room2", -4.5f, 0.0f, 8.25f}};
    return {WithLength(DataTools::BuildLayoutText(layout)) + visibility,
            WithLength(DataTools::BuildLayoutText(single)) + DataTools::BuildVisibilityText({{"fz_room2", {"fz_room2"}}}),
            WithLength(DataTools::BuildLayoutText(rooms)) +
                DataTools::BuildVisibilityText({{"zt_amber", {"zt_cobalt"}}, {"zt_cobalt", {"zt_amber"}}})};
}

} // namespace

ZEL_FUZZ_SEEDS("scene_rooms", SceneRoomsSeeds);
