#include "exobase/ConsoleCommands.h"

#include <algorithm>
#include <string_view>

#include "exobase/ConsoleCommand.h"
#include "exobase/TextStream.h"

namespace {

constexpr const char* kMissingBracketText = "missing ']'";
constexpr char kCommentMark = '#';

struct ConsoleState {
    std::string output;
    std::vector<std::string> history;
    int historyCursor = 0;
    bool recordHistory = false;
    std::string scriptResult;
    // Bracketed parts being run, one inside the other, and whether a part
    // nested deeper than allowed made the whole line fail.
    std::size_t bracketDepth = 0;
    bool bracketsTooDeep = false;
};

ConsoleState& GetConsoleState()
{
    static ConsoleState state;
    return state;
}

std::string_view SkipLeadingBlanks(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view TrimTrailingSpace(std::string_view text)
{
    const std::size_t end = text.find_last_not_of("\t\n\r ");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// A line's command name (up to the first space or '=') and its argument text
// (after every following '=' and space, without trailing white space).
struct CommandCall {
    std::string name;
    std::string arguments;
};

CommandCall SplitCommandCall(std::string_view line)
{
    line = SkipLeadingBlanks(line);
    const std::size_t nameEnd = std::min(line.find_first_of(" ="), line.size());
    std::string_view rest = line.substr(nameEnd);
    rest.remove_prefix(std::min(rest.find_first_not_of(" ="), rest.size()));
    return {std::string(line.substr(0, nameEnd)), std::string(TrimTrailingSpace(rest))};
}

void RecordInHistory(std::string_view line)
{
    ConsoleState& state = GetConsoleState();
    if (!state.recordHistory || (!state.history.empty() && state.history.back() == line)) {
        return;
    }
    state.history.emplace_back(line);
    state.historyCursor = static_cast<int>(state.history.size());
}

// The ']' that closes the '[' at open, counting nested pairs; npos when the
// line ends first.
std::size_t FindClosingBracket(const std::string& line, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < line.size(); ++i) {
        if (line[i] == '[') {
            ++depth;
        } else if (line[i] == ']' && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

// Replaces every bracketed part of the line, outside double quotes, by the
// output of running it as a line of its own, innermost first. False when a
// '[' is never closed or parts nest deeper than kMaxBracketDepth.
bool ExpandBrackets(std::string& line)
{
    std::size_t position = 0;
    while (position < line.size()) {
        if (line[position] == '"') {
            const std::size_t closingQuote = line.find('"', position + 1);
            if (closingQuote == std::string::npos) {
                break;
            }
            position = closingQuote + 1;
        } else if (line[position] == '[') {
            const std::size_t close = FindClosingBracket(line, position);
            if (close == std::string::npos) {
                return false;
            }
            ConsoleState& state = GetConsoleState();
            if (state.bracketDepth == kMaxBracketDepth) {
                state.bracketsTooDeep = true;
                return false;
            }
            const std::string inner = line.substr(position + 1, close - position - 1);
            ++state.bracketDepth;
            const std::string output = ExecuteCommandLine(inner.c_str());
            --state.bracketDepth;
            if (state.bracketsTooDeep) {
                return false;
            }
            line = line.substr(0, position) + output + line.substr(close + 1);
            // The output joins the line, so the scan starts over behind the
            // line's first character.
            position = 1;
        } else {
            ++position;
        }
    }
    return true;
}

} // namespace

const char* ExecuteCommandLine(const char* line)
{
    ConsoleState& state = GetConsoleState();
    const std::string_view text = SkipLeadingBlanks(line != nullptr ? line : "");
    RecordInHistory(text);

    // Copied before the output is cleared: the line may be an earlier output.
    std::string work(text.substr(0, kMaxCommandLineLength));
    state.output.clear();
    if (state.bracketDepth == 0) {
        state.bracketsTooDeep = false;
    }
    if (!work.empty() && work[0] == '"') {
        work[0] = ' ';
    }
    if (!ExpandBrackets(work)) {
        state.output = kMissingBracketText;
        return state.output.c_str();
    }

    CommandCall call = SplitCommandCall(work);
    ConsoleCommand* command = ConsoleCommand::Find(call.name);
    if (command == nullptr) {
        state.output = "Function " + call.name + " not found";
        return state.output.c_str();
    }
    command->GetHolder().Invoke(call.arguments.data());
    state.output.clear();
    return state.output.c_str();
}

const char* CompleteCommandName(const char* line, std::vector<std::string>& candidates)
{
    std::string completed = line != nullptr ? line : "";
    const std::size_t lastSpace = completed.rfind(' ');
    const std::size_t wordStart = lastSpace == std::string::npos ? 0 : lastSpace + 1;
    const std::string_view word = std::string_view(completed).substr(wordStart);

    candidates.clear();
    for (const ConsoleCommand* command : ConsoleCommand::GetTable()) {
        if (command->GetName().starts_with(word)) {
            candidates.push_back(command->GetName());
        }
    }
    if (!candidates.empty()) {
        std::string completion = candidates.front();
        for (const std::string& candidate : candidates) {
            const auto differ = std::mismatch(completion.begin(), completion.end(),
                                              candidate.begin(), candidate.end());
            completion.erase(differ.first, completion.end());
        }
        if (candidates.size() == 1) {
            completion += ' ';
        }
        completed.replace(wordStart, std::string::npos, completion);
    }
    std::string& output = GetConsoleState().output;
    output = std::move(completed);
    return output.c_str();
}

const char* GetCommandHint(const char* line)
{
    CommandCall call = SplitCommandCall(line != nullptr ? line : "");
    if (ConsoleCommand* command = ConsoleCommand::Find(call.name)) {
        command->GetHolder().CompleteArguments(call.arguments.data());
    }
    std::string& output = GetConsoleState().output;
    output.clear();
    return output.c_str();
}

const char* ExecuteCommandFile(const char* fileName)
{
    const std::string name = fileName != nullptr ? fileName : "";
    // Opened as a text stream so that a script held as a resource is run from
    // the resource provider before the disk is tried.
    const std::size_t dot = name.find('.');
    const std::string baseName = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    int sizeValue = 0;
    TextStream* const stream = OpenTextStream(baseName.c_str(), extension.c_str(), &sizeValue, 0);
    std::string& result = GetConsoleState().scriptResult;
    if (stream == nullptr) {
        result = "ERROR:  file '" + name + "' doesn't exist";
        return result.c_str();
    }
    while (const char* const line = ReadTextLineFrom(stream)) {
        // Copied out of the stream's line buffer before a command can read on.
        const std::string text(TrimTrailingSpace(SkipLeadingBlanks(line)));
        if (!text.empty() && text[0] != kCommentMark) {
            ExecuteCommandLine(text.c_str());
        }
    }
    CloseTextStream(stream, sizeValue);
    result = "Done executing file '" + name + "'";
    return result.c_str();
}

bool IsConsoleHistoryRecording()
{
    return GetConsoleState().recordHistory;
}

void SetConsoleHistoryRecording(bool recording)
{
    GetConsoleState().recordHistory = recording;
}

int GetConsoleHistoryCount()
{
    return static_cast<int>(GetConsoleState().history.size());
}

const char* GetConsoleHistoryLine(int index)
{
    const std::vector<std::string>& history = GetConsoleState().history;
    return index >= 0 && static_cast<std::size_t>(index) < history.size()
               ? history[static_cast<std::size_t>(index)].c_str()
               : nullptr;
}

int GetConsoleHistoryCursor()
{
    return GetConsoleState().historyCursor;
}

void SetConsoleHistoryCursor(int cursor)
{
    GetConsoleState().historyCursor = cursor;
}
