// Device services: model parsing, the hardware model buffer, the idle-timer
// count, the preferred language from the environment and the free disk
// space and memory figures.
#include "platform/DeviceServices.h"
#include "platform/FreeDiskSpace.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/DisplayMetrics.h"
#include "support/ScopedEnvironment.h"

namespace {

using Zel::Test::ScopedEnvironment;

TEST(DeviceModelTest, ParsesFamilyAndGeneration)
{
    struct Case {
        const char* model;
        int generation;
        bool phone;
        bool tablet;
        bool mediaPlayer;
    };
    // The generation is the number before the comma times ten plus the number after it:
    // "iPhone10,3" gives 10 * 10 + 3 = 103. A missing second number counts as 0, so "iPhone5"
    // gives 50.
    const Case cases[] = {
        {"iPad7,5", 75, false, true, false},
        {"iPhone10,3", 103, true, false, false},
        {"iPod9,1", 91, false, false, true},
        {"iPhone5", 50, true, false, false},    // no ',' at all
        {"iPad3,", 30, false, true, false},     // nothing after the ','
        {"iPhone", 0, true, false, false},
        {"x86_64", 0, false, false, false},     // unknown family
        {"", 0, false, false, false},
    };
    for (const Case& c : cases) {
        const Zel::DeviceModel model = Zel::ParseDeviceModel(c.model);
        EXPECT_EQ(model.generation, c.generation) << c.model;
        EXPECT_EQ(model.phone, c.phone) << c.model;
        EXPECT_EQ(model.tablet, c.tablet) << c.model;
        EXPECT_EQ(model.mediaPlayer, c.mediaPlayer) << c.model;
    }
}

TEST(DeviceModelTest, ALongRunOfDigitsDoesNotOverflow)
{
    // The digits go far beyond the range of an int. Only a positive result is required; the exact
    // value is left open.
    const Zel::DeviceModel model = Zel::ParseDeviceModel("iPhone99999999999999999999,9");
    EXPECT_GT(model.generation, 0);
}

TEST(DeviceModelTest, ADesktopIsNeitherPhoneNorTablet)
{
    // -1 means that the device is not of this family at all, unlike the 0 that parsing gives for a
    // family name without a number.
    EXPECT_EQ(Zel::GetPhoneGeneration(), -1);
    EXPECT_EQ(Zel::GetTabletGeneration(), -1);
}

TEST(DeviceModelTest, HardwareModelIsCutAndTerminated)
{
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    const std::string machine = system.machine;
    // The cases below cut the name to one character and to one less than its length, which needs
    // at least two characters.
    ASSERT_GE(machine.size(), 2u);

    struct Case {
        std::size_t size;
        std::string expected;
    };
    // The size includes the terminator: for a six-letter name such as "x86_64", size 7 holds all
    // of it and size 6 only "x86_6".
    const Case cases[] = {
        {sizeof(utsname::machine), machine},
        {machine.size() + 1, machine},
        {machine.size(), machine.substr(0, machine.size() - 1)},
        {2, machine.substr(0, 1)},
        {1, ""},
    };
    for (const Case& c : cases) {
        // One byte more than the size passed on, filled with '#', so a write past the end shows up
        // in the last byte.
        std::string buffer(c.size + 1, '#');
        Zel::GetHardwareModel(buffer.data(), c.size);
        EXPECT_STREQ(buffer.c_str(), c.expected.c_str()) << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the size " << c.size;
    }
    char untouched = '#';
    // With size 0 there is no room even for the terminator, so the buffer must not be touched.
    Zel::GetHardwareModel(&untouched, 0);
    EXPECT_EQ(untouched, '#');
}

TEST(IdleTimerTest, OnlyTheLastOutstandingRequestLetsTheScreenSleep)
{
    // The screen saver state belongs to SDL's video part, which must be running before the first
    // idle-timer call.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Zel::EnableIdleTimer(); // start from no request
    ASSERT_TRUE(SDL_IsScreenSaverEnabled());

    enum Call { kDisable, kEnable };
    struct Case {
        Call call;
        bool sleepAllowed;
    };
    // The count after each step is 1, 2, 1, 0, 0, 1, 0, and sleep is allowed exactly where it is
    // 0.
    const Case steps[] = {
        {kDisable, false}, {kDisable, false}, {kEnable, false}, {kEnable, true},
        // An extra enable leaves the count at 0, so one request keeps the
        // screen awake again.
        {kEnable, true},   {kDisable, false}, {kEnable, true},
    };
    int step = 0;
    for (const Case& c : steps) {
        if (c.call == kDisable)
            Zel::DisableIdleTimer();
        else
            Zel::EnableIdleTimer();
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, c.sleepAllowed) << "step " << step;
        ++step;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(PreferredLanguageTest, FirstTwoLettersOfTheFirstLanguageNamed)
{
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        int expected;
    };
    // The variables are tried in the order of the columns, and an empty one is passed over like an
    // unset one: with LANGUAGE empty, "de_DE.UTF-8" from LC_MESSAGES decides before LANG. Case
    // does not matter, and "mx" counts as Spanish as "es" does.
    const Case cases[] = {
        {"pt-BR", nullptr, nullptr, nullptr, Zel::kPreferredLanguageOther},
        {"es-MX", nullptr, nullptr, nullptr, Zel::kPreferredLanguageSpanish},
        {"fr_CA:en", nullptr, nullptr, nullptr, Zel::kPreferredLanguageFrench},
        {"mx", nullptr, nullptr, nullptr, Zel::kPreferredLanguageSpanish},
        {"DE", nullptr, nullptr, nullptr, Zel::kPreferredLanguageGerman},
        {nullptr, "it_IT.UTF-8", "de_DE", "en_US", Zel::kPreferredLanguageItalian},
        {"", nullptr, "de_DE.UTF-8", "en_US", Zel::kPreferredLanguageGerman},
        {":en", nullptr, nullptr, "en_GB.UTF-8", Zel::kPreferredLanguageEnglish},
        {nullptr, nullptr, nullptr, "C", Zel::kPreferredLanguageOther},
        {nullptr, nullptr, nullptr, nullptr, Zel::kPreferredLanguageOther},
    };
    for (const Case& c : cases) {
        // All four are set in each pass, null standing for unset, so neither the machine's own
        // settings nor the case before can decide the result. As named objects they last until the
        // call below is done.
        const ScopedEnvironment language("LANGUAGE", c.language);
        const ScopedEnvironment all("LC_ALL", c.all);
        const ScopedEnvironment messages("LC_MESSAGES", c.messages);
        const ScopedEnvironment lang("LANG", c.lang);
        EXPECT_EQ(Zel::GetPreferredLanguage(), c.expected)
            << (c.language ? c.language : "-") << ' ' << (c.all ? c.all : "-") << ' '
            << (c.messages ? c.messages : "-") << ' ' << (c.lang ? c.lang : "-");
    }
}

TEST(DeviceFiguresTest, FreeDiskSpaceIsThatOfTheDocumentsFolder)
{
    char documents[1024] = {};
    Zel::GetDocumentsFolderPath(documents, sizeof documents);
    // The folder has to exist, since std::filesystem::space fails for a missing path.
    std::filesystem::create_directories(documents);
    const std::filesystem::space_info space = std::filesystem::space(documents);
    // Other processes write meanwhile; the figure only has to be the same
    // file system's.
    EXPECT_GT(Zel::GetFreeDiskSpace(), 0u);
    // Compared with the capacity, which stays put, and not with the free space, which may change
    // between the two calls.
    EXPECT_LE(Zel::GetFreeDiskSpace(), space.capacity);
}

TEST(DeviceFiguresTest, UnreadableDiskSpaceIsNoFigureAndLogged)
{
    // An absolute path that does not exist, so the query for the documents folder's file system
    // fails with code 2, "no such file or directory".
    const std::string missing = std::string(std::getenv("HOME")) + "/no-such-folder";
    const ScopedEnvironment dataHome("XDG_DATA_HOME", missing.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(Zel::GetFreeDiskSpace(), 0u);
    // A marker value: a failed query returns false and leaves the caller's variable as it was.
    std::uint64_t freeSpace = 7;
    EXPECT_FALSE(Zel::QueryFreeDiskSpace(freeSpace));
    EXPECT_EQ(freeSpace, 7u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Error Obtaining System Memory Info: Domain = POSIX, Code = 2"),
              std::string::npos);
    // A figure set for the device stands in for the file system's.
    Zel::SetFreeDiskSpaceFigure(12345);
    // XDG_DATA_HOME still names the missing folder, so this can succeed only because the set
    // figure is used without asking the file system.
    EXPECT_TRUE(Zel::QueryFreeDiskSpace(freeSpace));
    EXPECT_EQ(freeSpace, 12345u);
    // The figure outlasts this test, so it has to be taken back or later queries in the same
    // process would still get 12345.
    Zel::SetFreeDiskSpaceFigure(std::nullopt);
}

TEST(DeviceFiguresTest, FreeMemoryIsReadFromTheSystem)
{
    EXPECT_GT(Zel::GetFreeMemory(), 0u);
}

} // namespace
