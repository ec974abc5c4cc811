// Fuzzes the party table with its journal: an input is the "PT  " file
// "PARTYTABLE". The global journal the journal's entries are refreshed
// from is a fixed file. The table read is written back over the input, as
// a save writes it, and read again: a table the writer makes from whatever
// the reader let through must read.
#include <cstdint>
#include <string>

#include "WorldFuzzing.h"
#include "datatools/JournalBuilder.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"

namespace {

void SetUp()
{
    const std::vector<DataTools::JournalQuest> quests = {
        {.tag = "fz_quest", .name = "The Fuzzing", .states = {{10, "Begun.", 0.0f, 0}, {20, "Done.", 50.0f, 1}}},
    };
    WorldFuzzing::SetUp({{"global.jrl", DataTools::BuildJournal(quests)}});
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WorldFuzzing::ServeInput({{"partytable.res", std::string(reinterpret_cast<const char*>(data), size)}});
    CQVSPartyState& party = WorldFuzzing::Server()->GetPartyState();
    if (party.ReadPartyTable()) {
        const CQVSQuestJournal& journal = party.GetQuestJournal();
        for (std::int32_t index = 0; index < journal.GetEntryCount(); ++index) {
            journal.GetQuestState(journal.GetEntry(index).tag);
        }
        if (party.WritePartyTable("FUZZ:")) {
            GetExoResourceManager()->RebuildDirectorySource("FUZZ:");
            party.ReadPartyTable();
        }
    }
    party.Reset();
    return 0;
}
