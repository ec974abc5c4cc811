// Fuzzes the files of a saved world: an area with the templates its
// instance file names, the party table, the globals and the event queue. An
// input is a selector byte (bit 0: the area is loaded as from a save) and
// thirteen parts, each with its length: the area description ("are"), the
// layout ("lyt"), the instance file ("git"), the path points ("pth"), the
// templates of a creature, a placeable, a door, a trigger, a waypoint and an
// item, all named "fz_obj", the party table, the globals file and a field
// file whose root holds an event queue. They load into a small world: a
// server with a module, the shared rule tables, a room's walkmesh and the
// map's image. The AI master then runs a few ticks over what was loaded, so
// that every count, position and number the readers let through is used. A
// hang or a crash in either half is a finding.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "WorldFuzzing.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr const char* kParts[] = {"input.are",  "input.lyt",  "input.git",  "input.pth",      "fz_obj.utc",
                                  "fz_obj.utp", "fz_obj.utd", "fz_obj.utt", "fz_obj.utw",     "fz_obj.uti",
                                  "partytable.res", "globalvars.res", "fz_events.ifo"};
constexpr std::uint16_t kEventFileType = 2014;
constexpr int kAiTicks = 3;

// The room the seeds' layout names has its walkmesh, and the map its image.
void SetUp()
{
    WorldFuzzing::SetUp(WorldFuzzFiles::RoomFiles());
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const std::uint8_t selector = input.TakeByte();
    // Empties the folder of the last input's files.
    ArchiveFuzzing::WriteOnly("selector", &selector, 1);
    for (const char* name : kParts) {
        const std::string part = input.TakePart();
        ArchiveFuzzing::Write(name, reinterpret_cast<const std::uint8_t*>(part.data()), part.size());
    }
    CExoResourceManager* const manager = GetExoResourceManager();
    static const bool added = manager->AddDirectorySource("FUZZ:");
    (void)added;
    manager->RebuildDirectorySource("FUZZ:");
    {
        WorldFuzzing::Server()->GetPartyState().ReadPartyTable();
        CQVScriptGlobals globals;
        globals.ReadFile(CResName(CQVScriptGlobals::kResourceName));
        CResGFF events(kEventFileType, CExoText("IFO "), CResName("fz_events"));
        CResGFFStruct root;
        if (events.GetRootStruct(root)) {
            WorldFuzzing::Server()->GetAIMaster()->LoadEventQueue(events, root);
        }
        auto area = std::make_unique<CQVSArea>(CResName(FormatReaderFuzzing::kInputName), 0, kInvalidObjectId);
        if (area->LoadArea(selector & 1) != 0) {
            CQVSModule* const module = WorldFuzzing::Server()->GetModule();
            module->SetCurrentArea(area.get());
            for (int tick = 0; tick < kAiTicks; ++tick) {
                WorldFuzzing::Server()->GetAIMaster()->Update();
            }
            module->SetCurrentArea(nullptr);
        }
    }
    WorldFuzzing::Server()->GetAIMaster()->ClearEventQueue();
    return 0;
}
