// Fuzzes the tutorial box over an edited "tutorial" table. The input starts
// with a list of edits (a count byte, then for each a row byte, a column
// byte and the cell's text with its length) made to the shared rule tables
// with the tutorial box's rows; then a row byte to start the box on, and
// the rest are the events pressed on it (OK, the keys that act as OK,
// Cancel, scrolling) until the box goes.
#include <cstdint>
#include <string>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "RuleTableEdits.h"
#include "datatools/GuiMessageBoxData.h"
#include "gui/CQVGuiDirector.h"
#include "gui/ingame/CQVGuiTutorialBox.h"
#include "resources/CExoResourceManager.h"
#include "server/rules/CQVRules.h"

namespace {

constexpr std::size_t kMostEdits = 16;
constexpr std::size_t kMostPresses = 300;
constexpr std::int32_t kEvents[] = {39, 40, 45, 46, 502, 503, 57, 58, 41};

DataTools::RuleTableSet& Tables()
{
    static DataTools::RuleTableSet tables = [] {
        DataTools::RuleTableSet set = DataTools::BuildRuleTableSet();
        DataTools::AddTutorialRows(set);
        return set;
    }();
    return tables;
}

void SetUp()
{
    RuleTableEdits::ServeSet(Tables());
    // The box's layout beside the tables.
    std::string error;
    DataTools::WriteConfirmLayout(ArchiveFuzzing::DevicePath("{kApplicationSupportFolderType}\\fuzzrules"), &error);
    GetExoResourceManager()->RebuildDirectorySource("FUZZRULES:");
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    static const std::vector<std::string> names{"tutorial"};
    RuleTableEdits::Apply(input, Tables(), names, input.TakeByte() % (kMostEdits + 1));
    CQVRules rules;
    SetRules(&rules);
    {
        CQVGuiDirector director(nullptr);
        director.SetScreenSize(1024, 768);
        CQVGuiTutorialBox box(&director);
        const std::int32_t row = input.TakeByte();
        CQVGuiTutorialBox::HasTutorial(row);
        if (box.Start(row)) {
            director.AddPanel(&box, CQVGuiDirector::kAddModal, false);
            for (std::size_t press = 0; press < kMostPresses && director.HasPanel(&box) != 0; ++press) {
                const std::uint8_t byte = input.IsEmpty() ? 0 : input.TakeByte();
                box.HandleInputEvent(kEvents[byte % std::size(kEvents)], true);
                director.Update(0.0f);
            }
            director.RemovePanel(&box);
        }
    }
    SetRules(nullptr);
    return 0;
}
