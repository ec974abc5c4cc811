// Fuzzes the skill flow rows' builds over edited power and feat tables. The
// input starts with a list of edits (a count byte, then for each a byte
// picking "spells" or "feat", a row byte, a column byte and the cell's text
// with its length) made to the shared rule tables with their power and feat
// chains; then bytes that give the creature known powers, feats, force
// points and alignment; the rest are direction events for the selection.
// The rules are made from the edited tables, and every build runs on them.
#include <cstdint>
#include <string>

#include "FormatReaderFuzzing.h"
#include "FuzzInput.h"
#include "RuleTableEdits.h"
#include "client/CQVCCreatureStats.h"
#include "datatools/AbilityChainsData.h"
#include "datatools/RuleTableSet.h"
#include "gui/ingame/CQVGuiSkillFlow.h"
#include "server/rules/CQVRules.h"
#include "server/rules/CQVSCreatureStatistics.h"

namespace {

constexpr std::size_t kMostEdits = 16;
constexpr std::size_t kMostGrants = 24;
constexpr std::size_t kMostMoves = 64;
const char* const kEditedTables[] = {"spells", "feat"};

DataTools::RuleTableSet& Tables()
{
    static DataTools::RuleTableSet tables = [] {
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::AddPowerChains(set);
        DataTools::AddFeatChains(set);
        return set;
    }();
    return tables;
}

void SetUp()
{
    RuleTableEdits::ServeSet(Tables());
}

void Walk(CQVGuiSkillFlowList& list, FuzzInput& input, std::size_t& moves)
{
    list.SelectFirst();
    list.SetAllNodeStates(input.TakeByte());
    static const std::int32_t kEvents[] = {47, 48, 49, 50, 61, 62, 63, 64, 39};
    for (; moves < kMostMoves && !input.IsEmpty(); ++moves) {
        const std::uint8_t byte = input.TakeByte();
        if (byte == 0xFF)
            break;
        const std::int32_t id = list.Navigate(kEvents[byte % std::size(kEvents)]);
        list.SetNodeStateById(id, static_cast<std::uint8_t>(byte >> 4));
        list.SelectNode(id);
        if (const CQVGuiSkillFlow* const row = list.GetRow(list.GetSelectedRow()))
            row->NodeAtPoint(byte, byte >> 2);
    }
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    static const std::vector<std::string> names(std::begin(kEditedTables), std::end(kEditedTables));
    RuleTableEdits::Apply(input, Tables(), names, input.TakeByte() % (kMostEdits + 1));
    CQVRules rules;
    SetRules(&rules);
    {
        CQVSCreatureStatistics statistics(nullptr);
        CQVCCreatureStats client;
        statistics.Classes[0].ClassId = input.TakeByte() % 8;
        client.Classes[0].ClassId = statistics.Classes[0].ClassId;
        statistics.CurrentForce = static_cast<std::int16_t>(input.TakeByte());
        statistics.GoodEvil = static_cast<std::int16_t>(input.TakeByte() % 101);
        const std::size_t grants = input.TakeByte() % (kMostGrants + 1);
        for (std::size_t grant = 0; grant < grants && !input.IsEmpty(); ++grant) {
            const std::uint8_t id = input.TakeByte();
            statistics.AddKnownSpell(0, id);
            statistics.AddFeat(id);
            client.FeatList.push_back(id);
        }
        const std::uint8_t flags = input.TakeByte();
        std::size_t moves = 0;
        CQVGuiSkillFlowList list;
        list.BuildPowers(statistics, (flags & 1) != 0);
        Walk(list, input, moves);
        list.BuildOwnedFeats(statistics);
        Walk(list, input, moves);
        list.BuildChoosableFeats(client, (flags & 2) != 0);
        Walk(list, input, moves);
    }
    SetRules(nullptr);
    return 0;
}
