// Fuzzes the templates of creatures, placeables, doors, triggers and
// waypoints: an input is a selector byte, whose value modulo five picks the
// kind, and the template file "fz_obj" of that kind. The area is fixed: its
// instance file places one object of each kind from the template "fz_obj",
// and the other kinds' templates, the item "fz_obj" their inventories hold,
// the room's walkmesh and the map's image are fixed files. The area loads
// with a player in it, so that what the template set is used, and the AI
// master runs a few frames.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "WorldFuzzFiles.h"
#include "WorldFuzzing.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr const char* kKinds[] = {"utc", "utp", "utd", "utt", "utw"};
constexpr int kFrames = 10;

void SetUp()
{
    using namespace WorldFuzzFiles;
    // The kind an input names is looked for in the input folder first; the
    // fixed ones stand for the others.
    WorldFuzzing::SetUp(Join(Join(RoomFiles(), TemplateFilesExcept()), AreaFilesExcept({})));
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const char* const kind = kKinds[input.TakeByte() % std::size(kKinds)];
    WorldFuzzing::ServeInput({{std::string(WorldFuzzFiles::kTemplateName) + "." + kind, input.TakeRest()}});
    WorldFuzzing::FreshModule();
    auto area = std::make_unique<CQVSArea>(CResName(WorldFuzzFiles::kAreaName), 0, kInvalidObjectId);
    if (area->LoadArea(0) != 0) {
        area->AddPlayer();
        WorldFuzzing::RunAi(area.get(), kFrames);
    }
    return 0;
}
