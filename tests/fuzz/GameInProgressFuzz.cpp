// Fuzzes the files of the game in progress that a module's load reads
// beside the module: the faction file ("REPUTE", its factions and
// reputations), the party's inventory ("INVENTORY", its items) and the
// global journal ("Global", its quests and states). An input is a selector
// byte, whose value is a quest state, and the three files, each with its
// length. The factions load as a module's load loads them and are asked
// every reputation between the first factions; the party is restored, its
// items taken into the party's inventory; the quest "fz_quest" is set to
// the state from the journal, and removed again.
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "WorldFuzzing.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

constexpr const char* kParts[] = {"gameinprogress/repute.fac", "gameinprogress/inventory.res",
                                  "global.jrl"};
constexpr const char* kQuest = "fz_quest";
// Reputations are asked between factions up to this id.
constexpr std::int32_t kAskedFactions = 12;

void SetUp()
{
    WorldFuzzing::SetUp();
    GetExoSystem()->GetPathAliases().AddAlias("GAMEINPROGRESS", "{kApplicationSupportFolderType}\\fuzz\\gameinprogress");
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const WorldFuzzing::InputReset reset;
    FuzzInput input(data, size);
    const std::int32_t state = input.TakeByte();
    WorldFuzzing::Files files;
    for (const char* name : kParts) {
        files.emplace_back(name, input.TakePart());
    }
    WorldFuzzing::ServeInput(files);
    // The journal is read through the resources, the other two from the
    // folder of the game in progress.
    CServerAppCore* const core = WorldFuzzing::Server()->GetCore();
    CQVSFactionRegistry* const factions = core->GetFactionRegistry();
    factions->LoadForModule();
    const std::int32_t highest = factions->GetHighestFactionId();
    FuzzRequire(highest >= 0 && highest <= CQVSFactionRegistry::kMaxFactionCount);
    for (std::int32_t target = 0; target <= highest && target < kAskedFactions; ++target) {
        for (std::int32_t source = 0; source <= highest && source < kAskedFactions; ++source) {
            factions->GetReputation(target, source);
        }
    }
    CQVSPartyState& party = core->GetPartyState();
    party.RestorePartyAfterLoad();
    CQVSQuestJournal& journal = party.GetQuestJournal();
    journal.SetQuestState(CExoText(kQuest), state, true);
    journal.GetQuestXP(CExoText(kQuest));
    journal.RemoveQuest(CExoText(kQuest));
    return 0;
}
