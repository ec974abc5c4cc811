// The program run headless, as a player's machine without a display runs
// it: its frames must not pile up in the driver, so its memory stays flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The peak resident memory of the process so far, in kilobytes ("VmHWM" of
// its status); -1 when it cannot be read.
long PeakResidentKilobytes(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// Ends the program as a closed window would, and by force if it lingers;
// true when it ended by itself.
bool Stop(pid_t process)
{
    kill(process, SIGINT);
    for (int tries = 0; tries < 100; ++tries) {
        int status = 0;
        if (waitpid(process, &status, WNOHANG) == process)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
    return false;
}

// The count of the program's closing line "Frames drawn: N"; -1 without
// one.
long FramesDrawn(const std::filesystem::path& output)
{
    std::ifstream file(output);
    constexpr std::string_view kPrefix = "Frames drawn: ";
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(kPrefix, 0) == 0)
            return std::stol(line.substr(kPrefix.size()));
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The program as a player runs it: the software renderer on its own
// threads (the tests draw on the calling thread, which queues nothing).
// Under the address sanitizer (which the test build shares with the
// program) freed memory is held back only briefly, so that what stays
// resident is the program's own.
pid_t StartProgram(const std::filesystem::path& output)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::strncmp(*variable, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*variable, "LP_NUM_THREADS=", 15) != 0)
            variables.emplace_back(*variable);
    }
    variables.emplace_back("ASAN_OPTIONS=quarantine_size_mb=1:thread_local_quarantine_size_kb=64:detect_leaks=0");
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    char program[] = ZEL_PROGRAM_PATH;
    char* arguments[] = {program, nullptr};
    // Its standard output goes to a file, for the frame count it closes
    // with.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t process = 0;
    const int failed = posix_spawn(&process, program, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? process : -1;
}

// Twelve seconds stand for a longer session: frames that the driver never
// flushes took more than a gigabyte within two. The peak stays under
// 300 MB, with the sanitizer's own shadow and bookkeeping (about 150 MB for
// this program) allowed for in a sanitized build. The test reports the
// frames the program drew, so that a run that drew nothing, or far more
// frames than the demo's area allows, shows.
TEST(HeadlessMemoryTest, TheHeadlessProgramsMemoryStaysFlat)
{
    constexpr auto kRunTime = std::chrono::seconds(12);
    constexpr long kMaxPeakKilobytes = (kAddressSanitizer ? 480 : 300) * 1024;
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("zerun-headless-" + std::to_string(getpid()) + ".out");
    const pid_t process = StartProgram(output);
    ASSERT_GT(process, 0);
    const auto start = std::chrono::steady_clock::now();
    long peak = 0;
    while (std::chrono::steady_clock::now() < start + kRunTime) {
        int status = 0;
        if (waitpid(process, &status, WNOHANG) == process) {
            ADD_FAILURE() << "the program ended early";
            return;
        }
        peak = std::max(peak, PeakResidentKilobytes(process));
        if (peak > kMaxPeakKilobytes)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    const bool ended = Stop(process);
    const long frames = FramesDrawn(output);
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    std::printf("The headless program drew %ld frames, its peak resident memory %ld kB\n", frames, peak);
    testing::Test::RecordProperty("frames", static_cast<int>(frames));
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, kMaxPeakKilobytes);
    if (ended && peak <= kMaxPeakKilobytes)
        EXPECT_GT(frames, 0) << "the program reported no frame drawn";
}

} // namespace
