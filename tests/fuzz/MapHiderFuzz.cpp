// Fuzzes what the area map's hider reads: an area file's Map block (the
// resolution, north axis, zoom and the two reference points) sets the
// module's map up, saved grid words are loaded into it, the hider's fog
// pass walks the grid and its note list is built over an area of note
// waypoints. The input is 11 little-endian 32-bit values (resolution, north
// axis, zoom, four map points as integers, four world points as floats),
// a count byte of waypoints, each two floats (x, y) and a flags byte (bit 0
// "HasMapNote", bit 1 "MapNoteEnabled"), then the grid's resolutions and
// words. Every dot the fog draws is finite, lies round the map (its corner
// at most two cells outside) and stands for one unexplored cell; world
// points land on the map or are refused; the list holds each waypoint with
// a note once, in the area's order, and the current note, before and after
// stepping round it, is an enabled one on an explored cell.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzInput.h"
#include "gui/ingame/CQVGuiMapHider.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerAppCore.h"
#include "server/app/CServerExoApp.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"
#include "server/world/CQVSWaypoint.h"

namespace {

std::uint32_t TakeWord(FuzzInput& input)
{
    std::uint32_t word = 0;
    for (int shift = 0; shift < 32; shift += 8)
        word |= static_cast<std::uint32_t>(input.TakeByte()) << shift;
    return word;
}

float TakeFloat(FuzzInput& input)
{
    const std::uint32_t word = TakeWord(input);
    float value = 0.0f;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

constexpr std::size_t kMostWaypoints = 16;

// The waypoints live in the server's object table; the server stays for
// the run. It is not started: nothing else runs.
CServerExoApp& Server()
{
    static CServerExoApp* const server = new CServerExoApp();
    return *server;
}

struct Waypoint {
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t flags = 0;
};

bool IsShown(const CQVSAreaMap& map, ObjectId id)
{
    CQVSObject* const object = FindServerObject(id);
    const CQVSWaypoint* const waypoint = object != nullptr ? object->AsServerWaypoint() : nullptr;
    return waypoint != nullptr && waypoint->mapNoteEnabled != 0 &&
           map.IsExplored(waypoint->GetPosition().x, waypoint->GetPosition().y) != 0;
}

// The note list over an area of the waypoints, on the module's map.
void CheckNoteList(const std::vector<Waypoint>& spec)
{
    CQVSModule& module = *Server().GetModule();
    const CQVSAreaMap& map = module.GetAreaMap();
    auto area = std::make_unique<CQVSArea>(kInvalidObjectId);
    std::vector<std::unique_ptr<CQVSWaypoint>> waypoints;
    for (const Waypoint& each : spec) {
        waypoints.push_back(std::make_unique<CQVSWaypoint>());
        CQVSWaypoint& waypoint = *waypoints.back();
        waypoint.hasMapNote = each.flags & 1;
        waypoint.mapNoteEnabled = each.flags >> 1 & 1;
        waypoint.mapNote.SetString(0, CExoText("note"), 0);
        waypoint.AssignArea(area.get());
        waypoint.SetPosition(Vector{each.x, each.y, 0.0f}, 0);
        area->AttachObject(waypoint.GetId(), 0);
    }
    module.SetCurrentArea(area.get());
    {
        CQVGuiMapHider hider(nullptr);
        const CExoText text = hider.BuildNoteList(map.HasGrid() ? 1 : 0);
        std::vector<ObjectId> expected;
        for (const ObjectId id : area->GetObjectIds()) {
            CQVSObject* const object = FindServerObject(id);
            if (object != nullptr && object->AsServerWaypoint() != nullptr && object->AsServerWaypoint()->hasMapNote)
                expected.push_back(id);
        }
        FuzzRequire(hider.GetNotes() == expected);
        const auto firstShown = std::find_if(expected.begin(), expected.end(),
                                             [&map](ObjectId id) { return IsShown(map, id); });
        FuzzRequire(hider.GetCurrentNote() == (firstShown != expected.end() ? *firstShown : kInvalidObjectId));
        FuzzRequire(text.IsEmpty() == (firstShown == expected.end()));
        // A second build lists the same.
        hider.BuildNoteList(map.HasGrid() ? 1 : 0);
        FuzzRequire(hider.GetNotes() == expected);
        const ObjectId first = hider.GetCurrentNote();
        const auto shownCount = std::count_if(expected.begin(), expected.end(),
                                              [&map](ObjectId id) { return IsShown(map, id); });
        for (std::int64_t step = 0; step < shownCount; ++step) {
            hider.NextNote();
            FuzzRequire(first == kInvalidObjectId ? hider.GetCurrentNote() == kInvalidObjectId
                                                   : IsShown(map, hider.GetCurrentNote()));
        }
        FuzzRequire(hider.GetCurrentNote() == first);
        for (std::int64_t step = 0; step < shownCount; ++step)
            hider.PreviousNote();
        FuzzRequire(hider.GetCurrentNote() == first);
        hider.ClearNotes();
        FuzzRequire(hider.GetNotes().empty() && hider.GetCurrentNote() == kInvalidObjectId);
    }
    module.SetCurrentArea(nullptr);
    waypoints.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    std::int32_t block[7];
    for (std::int32_t& value : block)
        value = static_cast<std::int32_t>(TakeWord(input));
    float world[4];
    for (float& value : world)
        value = TakeFloat(input);
    std::vector<Waypoint> waypoints(input.TakeByte() % (kMostWaypoints + 1));
    for (Waypoint& waypoint : waypoints) {
        waypoint.x = TakeFloat(input);
        waypoint.y = TakeFloat(input);
        waypoint.flags = input.TakeByte();
    }
    // A module of its own for each input: its map is set up only once.
    Server().GetCore()->module = std::make_unique<CQVSModule>();
    CQVSAreaMap& map = Server().GetModule()->GetAreaMap();
    map.Initialize(1, block[0], block[1], block[3], block[4], block[5], block[6], world[0], world[1], world[2],
                   world[3], block[2]);
    const auto savedX = static_cast<std::int32_t>(TakeWord(input));
    const auto savedY = static_cast<std::int32_t>(TakeWord(input));
    std::vector<std::uint32_t> saved;
    while (!input.IsEmpty() && saved.size() < 4096)
        saved.push_back(TakeWord(input));
    map.LoadBits(saved.data(), static_cast<std::uint32_t>(saved.size()), savedX, savedY);

    std::int32_t words = 0;
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    const std::uint32_t* const grid = map.GetBits(words, resolutionX, resolutionY);
    FuzzRequire((grid == nullptr) == (words == 0));
    std::uint64_t dots = 0;
    CQVGuiMapHider::ForEachFogDot(
        grid, static_cast<std::uint32_t>(words), resolutionX, resolutionY, CQVSAreaMap::kMapWidth,
        CQVSAreaMap::kMapHeight, [&dots, resolutionX, resolutionY](float x, float y, float width, float height) {
            FuzzRequire(std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height));
            FuzzRequire(width > 0.0f && height > 0.0f);
            FuzzRequire(x >= -2.0f * width && x <= 1.0f + width && y >= -2.0f * height && y <= 1.0f + height);
            FuzzRequire(resolutionX > 0 && resolutionY > 0);
            ++dots;
        });
    if (grid != nullptr) {
        const std::uint64_t cells = static_cast<std::uint64_t>(resolutionX + 1) * static_cast<std::uint64_t>(resolutionY + 1);
        FuzzRequire(dots <= cells);
    }
    // The reference points themselves, and a point between them.
    const float points[3][2] = {{world[0], world[1]}, {world[2], world[3]},
                                {(world[0] + world[2]) / 2.0f, (world[1] + world[3]) / 2.0f}};
    for (const auto& point : points) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (map.WorldToMap(point[0], point[1], x, y) != 0) {
            FuzzRequire(x >= 0 && x <= CQVSAreaMap::kMapWidth && y >= 0 && y <= CQVSAreaMap::kMapHeight);
        } else {
            FuzzRequire(x == -1 && y == -1);
        }
        map.IsExplored(point[0], point[1]);
    }
    CheckNoteList(waypoints);
    Server().GetCore()->module.reset();
    return 0;
}
