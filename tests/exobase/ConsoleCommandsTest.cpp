/*
 * Runs command lines, completion, history and script files against four small commands and checks
 * both the returned text and the calls made. The commands write to g_calls, which is emptied
 * before each test, so its order shows which command ran first. Script tests read either a real
 * file or a buffer handed out through the TextStream hooks. History and hooks are global state
 * that outlasts a test, so the tests that switch them on also switch them off.
 */
#include "exobase/ConsoleCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exobase/ConsoleCommand.h"
#include "exobase/TextStream.h"
#include "platform/WinRuntime.h"

namespace {

std::vector<std::string> g_calls;

void Give(int amount)
{
    g_calls.push_back("give:" + std::to_string(amount));
}

void GiveXp(int amount)
{
    g_calls.push_back("givexp:" + std::to_string(amount));
}

void God()
{
    g_calls.push_back("god");
}

void Echo(char* text)
{
    g_calls.push_back(std::string("echo:") + text);
}

class ConsoleTest : public testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }

    // The commands are registered for as long as the fixture object lives, which is one test.
    // Completion of an empty line expects exactly these four names, so adding a command here
    // changes that case.
    const ConsoleCommand m_give{"give", Give};
    const ConsoleCommand m_giveXp{"givexp", GiveXp};
    const ConsoleCommand m_god{"god", God};
    const ConsoleCommand m_echo{"echo", Echo};
};

TEST_F(ConsoleTest, LinesRunTheirCommandWithItsArgument)
{
    struct Case {
        const char* line;
        const char* output;
        std::vector<std::string> calls;
    };
    // A bracketed part runs first and its output takes its place: in "echo x [god] y" god returns
    // nothing, which leaves "x  y" with two spaces. Brackets inside quotes stay plain text. An
    // unclosed bracket stops the outer command, but brackets already completed have run, as the
    // last case shows.
    const Case cases[] = {
        {"give=5", "", {"give:5"}},
        {"give 5", "", {"give:5"}},
        {" \tgive == 5 \t\r\n", "", {"give:5"}},
        {"give abc", "", {"give:0"}},
        {"god", "", {"god"}},
        {"God", "Function God not found", {}},
        {"", "Function  not found", {}},
        {"echo a]b", "", {"echo:a]b"}},
        {"\"echo x", "", {"echo:x"}},
        {"echo [unknown]", "", {"echo:Function unknown not found"}},
        {"echo x [god] y", "", {"god", "echo:x  y"}},
        {"echo [echo [god]]", "", {"god", "echo:", "echo:"}},
        {"echo \"[god]\" [god]", "", {"god", "echo:\"[god]\""}},
        {"a [b", "missing ']'", {}},
        {"echo [god] [x", "missing ']'", {"god"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        g_calls.clear();
        EXPECT_STREQ(ExecuteCommandLine(c.line), c.output);
        EXPECT_EQ(g_calls, c.calls);
    }
}

TEST_F(ConsoleTest, LongLinesAreRunWithoutOverrunningAnything)
{
    const std::string name(5000, 'n');
    EXPECT_EQ(ExecuteCommandLine(name.c_str()), "Function " + name + " not found");

    const std::string longLine = "echo " + std::string(20000, 'x');
    EXPECT_STREQ(ExecuteCommandLine(longLine.c_str()), "");
    ASSERT_EQ(g_calls.size(), 1u);
    // The line is cut to kMaxCommandLineLength characters, five of which are "echo ". The recorder
    // puts "echo:" in front of what remains.
    EXPECT_EQ(g_calls[0].size(), std::string("echo:").size() + kMaxCommandLineLength - 5);

    const std::string unclosed(20000, '[');
    EXPECT_STREQ(ExecuteCommandLine(unclosed.c_str()), "missing ']'");
}

TEST_F(ConsoleTest, BracketsNestedTooDeepRunNothing)
{
    // A depth of 2 gives "echo [[god]]".
    const auto nested = [](std::size_t depth) {
        return "echo " + std::string(depth, '[') + "god" + std::string(depth, ']');
    };
    EXPECT_STREQ(ExecuteCommandLine(nested(kMaxBracketDepth).c_str()), "");
    EXPECT_EQ(g_calls.front(), "god");
    // The innermost bracket runs god and yields an empty text. The next one runs that empty line
    // and yields "Function  not found", whose first word is then looked up as a command. From
    // there on each level gives "Function Function not found" again.
    EXPECT_EQ(g_calls.back(), "echo:Function Function not found");

    // One level too many and a far greater depth must both fail before the innermost god is run.
    for (const std::size_t depth : {kMaxBracketDepth + 1, std::size_t{8000}}) {
        g_calls.clear();
        EXPECT_STREQ(ExecuteCommandLine(nested(depth).c_str()), "missing ']'");
        EXPECT_TRUE(g_calls.empty());
    }
    // The next line runs as usual.
    EXPECT_STREQ(ExecuteCommandLine("echo [god]"), "");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"god", "echo:"}));
}

TEST_F(ConsoleTest, CompletionExtendsTheLastWord)
{
    struct Case {
        const char* line;
        const char* completed;
        std::vector<std::string> candidates;
    };
    // Several matches extend the word to their common beginning, so "gi" becomes "give"; a single
    // match is completed and followed by a space. Without a match the line stays as it was.
    const Case cases[] = {
        {"g", "g", {"give", "givexp", "god"}},
        {"gi", "give", {"give", "givexp"}},
        {"go", "god ", {"god"}},
        {"x", "x", {}},
        {"echo go", "echo god ", {"god"}},
        {"", "", {"echo", "give", "givexp", "god"}},
    };
    // Starts with a leftover entry to show that the call replaces the list instead of adding to
    // it.
    std::vector<std::string> candidates{"stale"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_STREQ(CompleteCommandName(c.line, candidates), c.completed);
        EXPECT_EQ(candidates, c.candidates);
    }
}

TEST_F(ConsoleTest, HintLeavesTheOutputEmptyAndRunsNothing)
{
    std::vector<std::string> candidates;
    const std::string completed = CompleteCommandName("go", candidates);
    EXPECT_STREQ(GetCommandHint(completed.c_str()), "");
    EXPECT_STREQ(GetCommandHint("unknown"), "");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ConsoleTest, HistoryRecordsOnlyWhileSwitchedOn)
{
    // The history is not emptied between tests, so counts and indexes are taken relative to what
    // it already holds.
    const int before = GetConsoleHistoryCount();
    ExecuteCommandLine("god");
    EXPECT_EQ(GetConsoleHistoryCount(), before);

    SetConsoleHistoryRecording(true);
    // Leading blanks are dropped before the line is stored, and the same line entered twice in a
    // row is stored once. Three lines therefore add two entries.
    ExecuteCommandLine("  god");
    ExecuteCommandLine("god");
    ExecuteCommandLine("give 1");
    // Switched off before the assertion below, which would leave the test early on failure and
    // keep recording on for later tests.
    SetConsoleHistoryRecording(false);

    ASSERT_EQ(GetConsoleHistoryCount(), before + 2);
    EXPECT_STREQ(GetConsoleHistoryLine(before), "god");
    EXPECT_STREQ(GetConsoleHistoryLine(before + 1), "give 1");
    EXPECT_EQ(GetConsoleHistoryLine(before + 2), nullptr);
    EXPECT_EQ(GetConsoleHistoryLine(-1), nullptr);
    EXPECT_EQ(GetConsoleHistoryCursor(), before + 2);
}

TEST_F(ConsoleTest, ScriptRunsItsCommandLines)
{
    const char* name = "{kApplicationSupportFolderType}\\script.txt";
    char path[Zel::kMaxPathBuffer];
    ASSERT_TRUE(Zel::TranslateWindowsPathChecked(name, path, sizeof(path)));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the script is read. Binary mode keeps the mixed line ends as written.
    std::ofstream(path, std::ios::binary)
        << "# give 1\n\n   \n  god  \r\n\techo [give 2] x\t\nunknown\ngive 3";

    EXPECT_STREQ(ExecuteCommandFile(name),
                 "Done executing file '{kApplicationSupportFolderType}\\script.txt'");
    // Comment and blank lines are skipped, the unknown command does not end the script, and the
    // last line runs without a line end.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"god", "give:2", "echo:x", "give:3"}));
    std::filesystem::remove(path);
}

// A script the resource provider holds, and what it was asked for and given
// back.
char g_providedScript[] = "give 4\n# note\ngod\n";
std::vector<std::string> g_providerCalls;

char* ProvideScript(const char* baseName, const char* extension, int* sizeValue, int)
{
    g_providerCalls.push_back(std::string("open:") + baseName + "|" + extension);
    // A null result tells the caller that the provider does not hold the file.
    if (std::string(baseName) != "packed") {
        return nullptr;
    }
    *sizeValue = static_cast<int>(sizeof g_providedScript - 1);
    // The buffer is static, so ReleaseScript has nothing to free and just records the size.
    return g_providedScript;
}

void ReleaseScript(char*, int sizeValue)
{
    g_providerCalls.push_back("release:" + std::to_string(sizeValue));
}

TEST_F(ConsoleTest, ScriptIsTakenFromTheResourceProviderFirst)
{
    g_providerCalls.clear();
    TextStreamOpenHook = ProvideScript;
    TextStreamCloseHook = ReleaseScript;
    // Kept as a string of its own, so the second call cannot change the first result.
    const std::string result = ExecuteCommandFile("packed.txt");
    const std::string missing = ExecuteCommandFile("absent.txt");
    // The hooks are reset so that later tests read their scripts from disk again.
    TextStreamOpenHook = nullptr;
    TextStreamCloseHook = nullptr;

    EXPECT_EQ(result, "Done executing file 'packed.txt'");
    EXPECT_EQ(missing, "ERROR:  file 'absent.txt' doesn't exist");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"give:4", "god"}));
    // The name arrives split into base and extension, the dot staying with the extension. The
    // script has 7 + 7 + 4 = 18 characters, its terminating zero not counted. A file that was not
    // opened is not released.
    EXPECT_EQ(g_providerCalls, (std::vector<std::string>{"open:packed|.txt", "release:18",
                                                         "open:absent|.txt"}));
}

TEST_F(ConsoleTest, MissingScriptIsReported)
{
    // The message repeats the name as it was passed in, with the folder token untranslated.
    EXPECT_STREQ(ExecuteCommandFile("{kApplicationSupportFolderType}\\config.txt"),
                 "ERROR:  file '{kApplicationSupportFolderType}\\config.txt' doesn't exist");
    EXPECT_TRUE(g_calls.empty());
}

} // namespace
