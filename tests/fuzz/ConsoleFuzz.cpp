// Fuzzes the console: command lines with their bracketed parts, Tab
// completion and hints, the history, and command files. An input is a mode
// byte and the text: with bit 0 clear each line of the text is run,
// completed and hinted as typed on the console (recorded in the history when
// bit 1 is set); with it set the text is a command file that is run whole. The table holds a command of each form, and one that runs its
// argument as a line of its own, as scripts made of commands do.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ArchiveFuzzing.h"
#include "FuzzInput.h"
#include "exobase/ConsoleCommand.h"
#include "exobase/ConsoleCommands.h"

namespace {

constexpr std::uint8_t kModeFile = 1;
// The history only grows, so most inputs leave it alone.
constexpr std::uint8_t kModeRecord = 2;
constexpr const char* kScriptName = "script.txt";

std::string g_lastArguments;
int g_lastNumber = 0;

void NoArguments()
{
}

void TakeText(char* arguments)
{
    g_lastArguments = arguments;
}

void TakeNumber(int number)
{
    g_lastNumber = number;
}

void RunArgument(char* arguments)
{
    const std::string line = arguments;
    ExecuteCommandLine(line.c_str());
}

ConsoleCommand g_noArguments("noop", &NoArguments);
ConsoleCommand g_text("say", &TakeText);
ConsoleCommand g_textAlike("saying", &TakeText);
ConsoleCommand g_number("set", &TakeNumber);
ConsoleCommand g_run("run", &RunArgument);

void SetUp()
{
    ArchiveFuzzing::SetUp();
    // Command files are named relative to the current folder.
    if (chdir(ArchiveFuzzing::Folder().c_str()) != 0) {
        std::abort();
    }
}

} // namespace

ZEL_FUZZ_SET_UP(SetUp)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::uint8_t mode = input.TakeByte();
    const std::string text = input.TakeRest();
    if ((mode & kModeFile) != 0) {
        ArchiveFuzzing::WriteOnly(kScriptName, reinterpret_cast<const std::uint8_t*>(text.data()),
                                  text.size());
        ExecuteCommandFile(kScriptName);
        return 0;
    }
    SetConsoleHistoryRecording((mode & kModeRecord) != 0);
    std::vector<std::string> candidates;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        ExecuteCommandLine(line.c_str());
        CompleteCommandName(line.c_str(), candidates);
        GetCommandHint(line.c_str());
        start = end + 1;
    }
    for (int i = 0; i < GetConsoleHistoryCount(); ++i) {
        FuzzRequire(GetConsoleHistoryLine(i) != nullptr);
    }
    return 0;
}
