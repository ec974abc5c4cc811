// Entry of every test program: makes the run headless and private before any
// test touches SDL, preferences or the documents folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include <SDL.h>

#include "platform/WinRuntime.h"

namespace {

void SetDefault(const char* name, const std::string& value)
{
    setenv(name, value.c_str(), 0);
}

void MakeRunHeadlessAndPrivate()
{
    SetDefault("SDL_VIDEODRIVER", "offscreen");
    SetDefault("SDL_AUDIODRIVER", "dummy");
    SetDefault("ALSOFT_DRIVERS", "null");
    // Mesa's shader disk cache writes from a thread of its own; with it off
    // the leak checker has one thread fewer to stop at exit.
    SetDefault("MESA_SHADER_CACHE_DISABLE", "true");

    const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                       ("zerun-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(home / "data");
    std::filesystem::create_directories(home / "config");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
}

// Mesa keeps some allocations for the life of the process. SDL unloads EGL
// when it shuts down, and EGL its driver, after which the leak checker can no
// longer name the library those allocations came from; keeping them loaded
// lets the suppressions match. The driver is pinned by the path EGL opens it
// by, so that EGL's own load finds this one.
void KeepEGLLoaded()
{
    dlopen("libEGL.so.1", RTLD_NOW | RTLD_NODELETE);
    // SDL opens the GLES library with each GL window and closes it with the
    // window: pinned, a program test's dozen windows load it once.
    dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_NODELETE);
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib64/dri", "/usr/lib/dri"}) {
        const std::string driver = std::string(folder) + "/swrast_dri.so";
        if (dlopen(driver.c_str(), RTLD_LAZY | RTLD_NODELETE) != nullptr) {
            break;
        }
    }
}

// A shuffled run names its seed before it starts, so that an order that
// fails can be run again: the seed is chosen here when none was given.
void AnnounceShuffleSeed()
{
    if (!GTEST_FLAG_GET(shuffle)) {
        return;
    }
    if (GTEST_FLAG_GET(random_seed) == 0) {
        // The library's seeds run from 1 to 99999.
        constexpr std::int32_t kMaxSeed = 99999;
        GTEST_FLAG_SET(random_seed, static_cast<std::int32_t>(std::random_device{}() % kMaxSeed) + 1);
    }
    std::printf("Tests run shuffled with seed %d: repeat the order with --gtest_shuffle --gtest_random_seed=%d\n",
                GTEST_FLAG_GET(random_seed), GTEST_FLAG_GET(random_seed));
    std::fflush(stdout);
}

// The engine's one random sequence is shared by every test in a program, so
// each test starts it from the runtime's own initial seed: what a test draws
// then never depends on which tests ran before it.
class RandomSequenceReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Zel::srand(kRuntimeInitialSeed); }

    static constexpr unsigned int kRuntimeInitialSeed = 1;
};

} // namespace

int main(int argc, char** argv)
{
    MakeRunHeadlessAndPrivate();
    KeepEGLLoaded();
    testing::InitGoogleTest(&argc, argv);
    AnnounceShuffleSeed();
    testing::UnitTest::GetInstance()->listeners().Append(new RandomSequenceReset);
    const int result = RUN_ALL_TESTS();
    // The tests leave SDL up between them; shut down as the program does at
    // its exit, its timer thread ends and the leak checker stops the main
    // thread alone.
    SDL_Quit();
    std::error_code ignored;
    std::filesystem::remove_all(std::getenv("HOME"), ignored);
    return result;
}
