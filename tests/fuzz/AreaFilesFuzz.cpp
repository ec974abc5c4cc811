// Fuzzes an area's own files. An input is a selector byte (bit 0: the area
// is loaded as from a save) and three parts, each with its length: the area
// description ("are") with its explored map's reference, the room layout
// ("lyt") and the path points ("pth"). The instance file is fixed, one
// object of each kind, and so are their templates, the room's walkmesh and
// the map's image. The area loads into a fresh module; its map is revealed
// and asked, and its creature walks, with a player in the area, round the
// room's gap to the far corner and to the last path point, so that the
// rooms, the map and the path points the readers let through are all used.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "WorldFuzzFiles.h"
#include "WorldFuzzing.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"
#include "server/world/CQVSAreaMap.h"

namespace {

constexpr int kFramesPerWalk = 40;

void SetUp()
{
    using namespace WorldFuzzFiles;
    WorldFuzzing::SetUp(Join(Join(RoomFiles(), TemplateFilesExcept()), AreaFilesExcept({kTypeAre, kTypeLyt, kTypePth})));
}

void AskMap(CQVSAreaMap& map)
{
    map.Reveal(2, 4.0f, 4.0f);
    map.Reveal(100, -3.0e9f, 1.0f);
    map.IsExplored(4.0f, 4.0f);
    std::int32_t mapX = 0;
    std::int32_t mapY = 0;
    map.WorldToMap(7.5f, 0.5f, mapX, mapY);
    map.SetMarkerPosition(0, 2.0f, 3.0f);
    map.SetMarkerHeading(0, 1.0f, 1.0f);
    map.GetMarkerPosition(0, mapX, mapY);
    map.GetMapHeading(0.0f, -1.0f);
    std::int32_t words = 0;
    std::int32_t resolutionX = 0;
    std::int32_t resolutionY = 0;
    if (const std::uint32_t* bits = map.GetBits(words, resolutionX, resolutionY)) {
        const std::vector<std::uint32_t> copy(bits, bits + words);
        map.LoadBits(copy.data(), static_cast<std::uint32_t>(copy.size()), resolutionX, resolutionY);
    }
    map.RevealAll();
}

void Walk(CQVSArea& area, CQVSCreature& creature, const Vector& goal)
{
    CQVSCreature::MoveRequest request;
    request.point = goal;
    request.areaId = area.GetId();
    creature.QueueMoveToPoint(CQVSObject::kNewGroup, request);
    area.SetCurrentWalker(&creature.GetPathSearch());
    WorldFuzzing::RunAi(&area, kFramesPerWalk);
    creature.ClearActionQueue(0);
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const std::uint8_t selector = input.TakeByte();
    WorldFuzzing::Files files;
    for (const char* extension : {"are", "lyt", "pth"}) {
        files.emplace_back(std::string(WorldFuzzFiles::kAreaName) + "." + extension, input.TakePart());
    }
    WorldFuzzing::ServeInput(files);
    CQVSModule* const module = WorldFuzzing::FreshModule();
    auto area = std::make_unique<CQVSArea>(CResName(WorldFuzzFiles::kAreaName), 0, kInvalidObjectId);
    if (area->LoadArea(selector & 1) == 0) {
        return 0;
    }
    AskMap(module->GetAreaMap());
    area->AddPlayer();
    CQVSCreature* creature = nullptr;
    for (const ObjectId id : area->GetObjectIds()) {
        if (CQVSCreature* const found = WorldFuzzing::Server()->FindCreature(id)) {
            creature = found;
        }
    }
    if (creature != nullptr) {
        Walk(*area, *creature, {7.5f, 1.5f, 0.0f});
        if (!area->GetPathPoints().empty()) {
            const CQVSArea::PathPoint& last = area->GetPathPoints().back();
            Walk(*area, *creature, {last.x, last.y, 0.0f});
        }
    }
    area->SetCurrentWalker(nullptr);
    return 0;
}
