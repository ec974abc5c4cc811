#include "platform/CommandLine.h"

#include <algorithm>

namespace Zel {

namespace {

// The system may pass a process serial number, which is no option of ours.
constexpr std::string_view kProcessSerialPrefix = "-psn_";
constexpr std::string_view kEmptyProgramPath = "\"\"";
// The quoted program path and the separator after it.
constexpr std::size_t kEntryOffset = kEmptyProgramPath.size() + 1;

// Always begins with a space: every argument, and the extra text, follows
// one. So the command line needs no separator of its own before it.
std::string ArgumentText(int argumentCount, const char* const* arguments, std::string_view extra)
{
    std::string text;
    for (int i = 1; i < argumentCount; ++i) {
        const std::string_view argument = arguments[i] ? arguments[i] : "";
        if (argument.starts_with(kProcessSerialPrefix))
            continue;
        text += ' ';
        text += argument;
    }
    if (!extra.starts_with(' '))
        text += ' ';
    text += extra;
    return text;
}

} // namespace

std::string BuildCommandLine(int argumentCount, const char* const* arguments,
                             std::string_view extra)
{
    return std::string(kEmptyProgramPath) + ArgumentText(argumentCount, arguments, extra);
}

char* EntryCommandLine(std::string& commandLine)
{
    return commandLine.data() + std::min(kEntryOffset, commandLine.size());
}

} // namespace Zel
