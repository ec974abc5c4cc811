// Fuzzes the saved state of a fight: an input is two parts, each with its
// length: the area's instance file as a save holds it
// (its creatures whole, with their combat rounds, attack records and
// scheduled round actions, and its areas of effect) and a field file whose
// root holds an event queue (spell impacts, effects, attack records,
// feedback messages and the other events that carry data). The area's description, layout and path points, the
// templates, the room's walkmesh and the map's image are fixed. The area
// loads from the save with a player in it, each saved creature's journal is
// read as a saved player's is, the queue is loaded and the AI master runs,
// so that the rounds go on, the areas of effect beat and the impacts land.
// The party's journal is emptied again after each input.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzInput.h"
#include "WorldFuzzFiles.h"
#include "WorldFuzzing.h"
#include "resources/CResGFF.h"
#include "resources/CResGFFList.h"
#include "resources/CResGFFStruct.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSArea.h"

namespace {

constexpr std::uint16_t kEventFileType = 2014;
constexpr int kFrames = 40;

void SetUp()
{
    using namespace WorldFuzzFiles;
    WorldFuzzing::SetUp(Join(Join(RoomFiles(), TemplateFilesExcept()), AreaFilesExcept({kTypeGit})));
}

// Each saved creature's journal, read for the area's first creature.
void ReadJournals(CQVSCreature& creature)
{
    const CResGFF file(WorldFuzzFiles::kTypeGit, CExoText("GIT "), CResName(WorldFuzzFiles::kAreaName));
    CResGFFStruct root;
    CResGFFList list;
    if (!file.IsLoaded() || !file.GetRootStruct(root) || !file.ReadList(list, root, "Creature List")) {
        return;
    }
    for (std::uint32_t index = 0; index < file.GetListSize(list); ++index) {
        CResGFFStruct entry;
        if (file.GetListItem(entry, list, index)) {
            creature.ReadJournal(file, entry);
        }
    }
}

void EmptyJournal()
{
    CQVSQuestJournal& journal = WorldFuzzing::Server()->GetCore()->GetPartyState().GetQuestJournal();
    while (journal.GetEntryCount() > 0) {
        const std::int32_t before = journal.GetEntryCount();
        journal.RemoveQuest(journal.GetEntry(before - 1).tag);
        FuzzRequire(journal.GetEntryCount() < before);
    }
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const std::string instance = input.TakePart();
    WorldFuzzing::ServeInput({{std::string(WorldFuzzFiles::kAreaName) + ".git", instance},
                              {"fz_events.ifo", input.TakePart()}});
    auto area = std::make_unique<CQVSArea>(CResName(WorldFuzzFiles::kAreaName), 0, kInvalidObjectId);
    if (area->LoadArea(1) != 0) {
        area->AddPlayer();
        for (const ObjectId id : area->GetObjectIds()) {
            if (CQVSCreature* const creature = WorldFuzzing::Server()->FindCreature(id)) {
                ReadJournals(*creature);
                break;
            }
        }
        const CResGFF events(kEventFileType, CExoText("IFO "), CResName("fz_events"));
        CResGFFStruct root;
        if (events.GetRootStruct(root)) {
            WorldFuzzing::Server()->GetAIMaster()->LoadEventQueue(events, root);
        }
        WorldFuzzing::RunAi(area.get(), kFrames);
    }
    area.reset();
    EmptyJournal();
    return 0;
}
