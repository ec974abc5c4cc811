#include "platform/AppIdentity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DeviceServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/StrConv.h"

namespace {

TEST(AppIdentityTest, LanguageNamesIgnoreCase)
{
    struct Case {
        const char* name;
        int expected;
    };
    const Case cases[] = {
        {"Chinese", 1}, {"french", 3},   {"german", 4},   {"ITALIAN", 5},   {"Japanese", 6},
        {"kOREAN", 7},  {"Russian", 8},  {"spanish", 9},  {"English", 0},   {"", 0},
        {"Germany", 0}, {" German", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::LanguageIndexForName(c.name), c.expected) << '"' << c.name << '"';
}

// Runs in a fresh copy of the test program (the identity is filled once per
// process) with the start-up's order: the game registers "Localizable", then
// the identity registers "ZelCore" in front of it and reads the language,
// which selects the code page every string is converted to. Reports on
// stderr and removes the copy's private home before leaving.
void ReportIdentityOfJapaneseBundle()
{
    const std::filesystem::path home = std::getenv("HOME");
    const std::filesystem::path folder = home / "bundle";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "zelcore.strings") << "LANGUAGE = japanese\nGREETING = 日本\n";
    std::ofstream(folder / "localizable.strings") << "LANGUAGE = French\n";
    Zel::SetBundleResourceFolder(folder.string());

    Zel::RegisterStringTable("Localizable");
    Zel::FillAppIdentity();
    std::string greeting;
    for (const char byte : Zel::GetLocalizedString("GREETING", ""))
        greeting += Zel::StrFormat("%02X", static_cast<unsigned char>(byte));
    std::fprintf(stderr, "language=%d encoding=%u greeting=%s name=%s files=%s\n",
                 Zel::GetAppLanguageIndex(), Zel::GetSystemEncoding(), greeting.c_str(),
                 Zel::GetAppDisplayName().c_str(), Zel::GetAppNameForFiles().c_str());
    std::filesystem::remove_all(home);
    std::exit(0);
}

TEST(AppIdentityTest, LanguageComesFromTheEngineTableFirst)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ReportIdentityOfJapaneseBundle(), testing::ExitedWithCode(0),
                "language=6 encoding=11 greeting=93FA967B name=Zerun files=Zerun");
}

} // namespace
