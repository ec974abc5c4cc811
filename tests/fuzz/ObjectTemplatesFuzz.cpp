// Fuzzes the templates of creatures, placeables, doors, triggers and
// waypoints: an input is a selector byte, whose value modulo five picks the
// kind, and the template file "fz_obj" of that kind. The area is fixed: its
// instance file places one object of each kind from the template "fz_obj",
// and the other kinds' templates, the item "fz_obj" their inventories hold,
// the room's walkmesh and the map's image are fixed files. The area loads
// with a player in it, so that what the template set is used, and the AI
// master runs a few frames. The area's load reads its waypoint whole from
// the instance file; a waypoint's template is read only when a script
// creates one, so a waypoint input is also made into a waypoint of the area
// by the script command that creates objects.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "WorldFuzzFiles.h"
#include "WorldFuzzing.h"
#include "script/CScriptVirtualMachine.h"
#include "script/ScriptConstants.h"
#include "server/commands/CQVSLocation.h"
#include "server/commands/CQVVirtualMachineCommands.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr const char* kKinds[] = {"utc", "utp", "utd", "utt", "utw"};
constexpr const char* kWaypointKind = "utw";
constexpr int kFrames = 10;
// The script command that creates an object, and its object type of a
// waypoint, as compiled scripts name them.
constexpr std::int32_t kCreateObjectCommand = 243;
constexpr std::int32_t kCreateWaypoint = 32;

// Creates a waypoint of the template in the area, as a script does.
void CreateWaypoint(CQVSArea& area)
{
    CQVSModule* const module = WorldFuzzing::Server()->GetModule();
    module->SetCurrentArea(&area);
    CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
    CQVSLocation location;
    location.position = {2.0f, 3.0f, 0.0f};
    location.orientation = {0.0f, 1.0f, 0.0f};
    machine->PushInt(0);
    machine->PushStructure(ScriptVm::kStructureLocation, &location);
    machine->PushText(CExoText(WorldFuzzFiles::kTemplateName));
    machine->PushInt(kCreateWaypoint);
    CQVVirtualMachineCommands* const commands = WorldFuzzing::Server()->GetCore()->GetCommandSet();
    commands->SetCaller(kInvalidObjectId, 0);
    FuzzRequire(commands->DispatchCommand(kCreateObjectCommand, 4) == 0);
    // The command answers the invalid object: scripts are not given the id.
    ObjectId made = 0;
    FuzzRequire(machine->PopObjectId(made) == 1 && made == kInvalidObjectId);
    module->SetCurrentArea(nullptr);
}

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
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const char* const kind = kKinds[input.TakeByte() % std::size(kKinds)];
    WorldFuzzing::ServeInput({{std::string(WorldFuzzFiles::kTemplateName) + "." + kind, input.TakeRest()}});
    WorldFuzzing::FreshModule();
    auto area = std::make_unique<CQVSArea>(CResName(WorldFuzzFiles::kAreaName), 0, kInvalidObjectId);
    if (area->LoadArea(0) != 0) {
        area->AddPlayer();
        if (kind == std::string_view(kWaypointKind)) {
            CreateWaypoint(*area);
        }
        WorldFuzzing::RunAi(area.get(), kFrames);
    }
    return 0;
}
