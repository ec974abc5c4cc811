/*
 * Checks how program arguments and an extra text are joined into one command line, and which part
 * of it the entry sees. The joined text opens with an empty quoted program name, which the entry's
 * view leaves out. Each row of the table runs as a test of its own.
 */
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<const char*> arguments; // after the program path
    const char* extra;
    const char* commandLine;
    const char* entrySees;
};

// Arguments are joined without quotes, each followed by a space: "-a", "b c" and the extra "-x"
// give "-a b c -x" after the program name. An extra text's own leading space is not doubled.
const Case kCases[] = {
    {"ProcessSerialSkipped", {"-psn_0_12345", "-windowed"}, "", "\"\" -windowed ", "-windowed "},
    {"NothingGiven", {}, "", "\"\" ", ""},
    {"ExtraAloneWithoutSpace", {}, "+load x", "\"\" +load x", "+load x"},
    {"ExtraKeepsItsOwnSpace", {}, " +load x", "\"\" +load x", "+load x"},
    {"ArgumentsThenExtra", {"-a", "b c"}, "-x", "\"\" -a b c -x", "-a b c -x"},
    {"ShortPsnLookalikeKept", {"-psn"}, "", "\"\" -psn ", "-psn "},
};

// GoogleTest finds this by its name and argument type and prints the case's name instead of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class CommandLineTest : public testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, BuildsTheEntrysText)
{
    const Case& c = GetParam();
    // Fills the place of argv[0], which must not show up in the result.
    std::vector<const char*> arguments{"/path/to/zerun"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());

    std::string commandLine =
        Zel::BuildCommandLine(static_cast<int>(arguments.size()), arguments.data(), c.extra);

    EXPECT_EQ(commandLine, c.commandLine);
    EXPECT_STREQ(Zel::EntryCommandLine(commandLine), c.entrySees);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
