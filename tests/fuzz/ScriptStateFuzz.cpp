// Fuzzes a script's saved state as a save holds it (a delayed command or an
// action's script): an input is a selector byte and a field file whose root
// is the saved continuation, its code, resume offset and value stack, the
// stack's engine structures (effects, events, locations and talents)
// included. The server's own script machine, with the engine's commands,
// loads it; a continuation it takes resumes at once, for the area's
// creature when bit 0 of the selector is set, else for no object. The area
// is the fixed one of the world files. A resumed script must not read
// past the stack it was given.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "WorldFuzzFiles.h"
#include "WorldFuzzing.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "script/CScriptContinuation.h"
#include "script/CScriptVirtualMachine.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr std::uint16_t kStateFileType = 2014;

void SetUp()
{
    using namespace WorldFuzzFiles;
    WorldFuzzing::SetUp(Join(Join(RoomFiles(), TemplateFilesExcept()), AreaFilesExcept({})));
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const bool forCreature = (input.TakeByte() & 1) != 0;
    WorldFuzzing::ServeInput({{"fz_state.ifo", input.TakeRest()}});
    CQVSModule* const module = WorldFuzzing::Server()->GetModule();
    auto area = std::make_unique<CQVSArea>(CResName(WorldFuzzFiles::kAreaName), 0, kInvalidObjectId);
    ObjectId caller = kInvalidObjectId;
    if (forCreature && area->LoadArea(0) != 0) {
        for (const ObjectId id : area->GetObjectIds()) {
            if (WorldFuzzing::Server()->FindCreature(id) != nullptr) {
                caller = id;
            }
        }
    }
    module->SetCurrentArea(area.get());
    {
        const CResGFF file(kStateFileType, CExoText("IFO "), CResName("fz_state"));
        CResGFFStruct root;
        CScriptVirtualMachine* const machine = GetScriptVirtualMachine();
        std::unique_ptr<CScriptContinuation> loaded;
        if (file.IsLoaded() && file.GetRootStruct(root) && machine->LoadContinuation(loaded, file, root) == 1) {
            machine->RunContinuation(std::move(loaded), caller, caller != kInvalidObjectId ? 1 : 0);
        }
    }
    module->SetCurrentArea(nullptr);
    return 0;
}
