// The resource folder the program starts on: a missing or unreadable folder
// stops the program with a message naming it and why; an empty one only
// warns. The program itself is run on a missing folder, on wrong arguments
// and on the demo data.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/entry/ResourceFolderCheck.h"

namespace {

namespace fs = std::filesystem;
using Zel::ResourceFolderSource;
using Zel::ResourceFolderState;

// A fresh path under the test's own folder, which exists whichever test
// runs first.
fs::path Scratch(const char* name)
{
    const fs::path folder = fs::path(std::getenv("HOME")) / "resource-folder-check";
    fs::create_directories(folder);
    const fs::path path = folder / name;
    fs::remove_all(path);
    return path;
}

TEST(ResourceFolderCheckTest, EachFolderStateAndItsMessage)
{
    const fs::path missing = Scratch("missing");
    const fs::path file = Scratch("a-file");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    const fs::path empty = Scratch("empty");
    fs::create_directories(empty);
    const fs::path full = Scratch("full");
    fs::create_directories(full);
    std::ofstream(full / "config.txt") << "\n";

    struct Case {
        fs::path folder;
        ResourceFolderSource source;
        ResourceFolderState state;
        std::string inMessage;
    };
    const Case cases[] = {
        {missing, ResourceFolderSource::CommandLine, ResourceFolderState::Unusable,
         "(named on the command line) cannot be used: No such file or directory"},
        {missing, ResourceFolderSource::Environment, ResourceFolderState::Unusable, "ZERUN_DATA"},
        {missing, ResourceFolderSource::BuiltDemoData, ResourceFolderState::Unusable, "make demo"},
        {file, ResourceFolderSource::CommandLine, ResourceFolderState::Unusable, "is not a folder"},
        {"", ResourceFolderSource::CommandLine, ResourceFolderState::Unusable, "cannot be used"},
        {empty, ResourceFolderSource::Environment, ResourceFolderState::Empty, "warning: "},
        {full, ResourceFolderSource::CommandLine, ResourceFolderState::Usable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const Zel::ResourceFolderReport report = Zel::CheckResourceFolder(c.folder.string(), c.source);
        EXPECT_EQ(report.state, c.state);
        EXPECT_NE(report.message.find(c.inMessage), std::string::npos) << report.message;
        if (c.state == ResourceFolderState::Usable)
            EXPECT_TRUE(report.message.empty()) << report.message;
        else
            EXPECT_NE(report.message.find("\"" + c.folder.string() + "\""), std::string::npos)
                << report.message;
    }
}

TEST(ResourceFolderCheckTest, AFolderThatCannotBeListedIsUnusable)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every folder";
    const fs::path locked = Scratch("locked");
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::none);
    const Zel::ResourceFolderReport report =
        Zel::CheckResourceFolder(locked.string(), ResourceFolderSource::CommandLine);
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(report.state, ResourceFolderState::Unusable);
    EXPECT_NE(report.message.find("cannot be read: Permission denied"), std::string::npos)
        << report.message;
}

// Runs the program with the given arguments and environment value of
// ZERUN_DATA; the exit status and what it wrote to standard output and
// standard error.
struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ProgramRun RunProgram(const std::vector<std::string>& arguments, const char* environmentFolder,
                      const std::string& environment = "")
{
    const fs::path output = Scratch("stdout.txt");
    const fs::path errors = Scratch("stderr.txt");
    std::string command = environment;
    if (environmentFolder)
        command += "ZERUN_DATA='" + std::string(environmentFolder) + "' ";
    command += "'" + std::string(ZEL_PROGRAM_PATH) + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    command += " 2>'" + errors.string() + "' >'" + output.string() + "'";
    ProgramRun run;
    const int result = std::system(command.c_str());
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.output = ReadWhole(output);
    run.errors = ReadWhole(errors);
    return run;
}

TEST(ResourceFolderCheckTest, TheProgramStopsOnAMissingFolderAndSaysWhich)
{
    const fs::path missing = Scratch("nowhere");
    const ProgramRun fromArgument = RunProgram({missing.string()}, nullptr);
    EXPECT_NE(fromArgument.status, 0);
    EXPECT_NE(fromArgument.errors.find(missing.string()), std::string::npos) << fromArgument.errors;
    EXPECT_NE(fromArgument.errors.find("No such file or directory"), std::string::npos);

    const ProgramRun fromEnvironment = RunProgram({}, missing.c_str());
    EXPECT_NE(fromEnvironment.status, 0);
    EXPECT_NE(fromEnvironment.errors.find("ZERUN_DATA"), std::string::npos) << fromEnvironment.errors;
}

// Asking for help starts nothing, even with a folder that does not exist:
// the usage names the argument, ZERUN_DATA and this user's folders.
TEST(ResourceFolderCheckTest, HelpPrintsTheUsageAndExits)
{
    const fs::path home = Scratch("help-home");
    const std::string environment = "XDG_DATA_HOME='" + home.string() + "' ";
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        const ProgramRun run = RunProgram({option}, "/nowhere/at/all", environment);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.errors, "");
        EXPECT_EQ(run.output.rfind("Usage: zerun [resource-folder]\n", 0), 0u) << run.output;
        const std::string parts[] = {"ZERUN_DATA",
                                     "Now: /nowhere/at/all\n",
                                     "settings      " + home.string() + "/Zerun/vovizaz.ini\n",
                                     "saves         " + home.string() + "/Zerun/saves\n",
                                     "warnings log  " + home.string() + "/Zerun/logs/qvcwarnings.txt\n",
                                     "file errors   " + home.string() + "/Zerun/logs/fileerror.log\n",
                                     "preferences   "};
        for (const std::string& part : parts) {
            EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
        }
        EXPECT_FALSE(fs::exists(home)) << "nothing was started or written";
    }
}

// An option the program does not take, or a second folder, is a mistake the
// user must hear of: the usage on standard error and exit code 2, before
// anything starts (the folders here do not exist).
TEST(ResourceFolderCheckTest, AnUnknownOptionOrASecondFolderPrintsTheUsageAndExitsWithTwo)
{
    const fs::path home = Scratch("wrong-home");
    const std::string environment = "XDG_DATA_HOME='" + home.string() + "' ";
    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    const Case cases[] = {
        {{"--bogus"}, "zerun: unknown option '--bogus'\n"},
        {{"/nowhere/one", "-x"}, "zerun: unknown option '-x'\n"},
        {{"/nowhere/one", "/nowhere/two"}, "zerun: a second resource folder '/nowhere/two'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const ProgramRun run = RunProgram(c.arguments, nullptr, environment);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors.rfind(c.reason, 0), 0u) << run.errors;
        EXPECT_NE(run.errors.find("Usage: zerun [resource-folder]\n"), std::string::npos) << run.errors;
        EXPECT_FALSE(fs::exists(home)) << "nothing was started or written";
    }
}

// A run on the demo data, headless, asked to quit after a while as a
// terminal would (SIGINT): its standard output is the count of frames it
// drew, and no debug line.
TEST(ResourceFolderCheckTest, ADemoRunPrintsOnlyTheFramesItDrew)
{
    const fs::path home = Scratch("quiet-home");
    const std::string run = "HOME='" + home.string() + "' XDG_DATA_HOME='" + home.string() + "/data' XDG_CONFIG_HOME='" +
                            home.string() + "/config' ASAN_OPTIONS=detect_leaks=0 timeout --preserve-status -s INT 30 ";
    const ProgramRun demo = RunProgram({}, nullptr, run);
    EXPECT_EQ(demo.status, 0) << demo.errors;
    unsigned long frames = 0;
    char after = 0;
    EXPECT_EQ(std::sscanf(demo.output.c_str(), "Frames drawn: %lu\n%c", &frames, &after), 1) << demo.output;
    EXPECT_GT(frames, 0u) << demo.output;
}

} // namespace
