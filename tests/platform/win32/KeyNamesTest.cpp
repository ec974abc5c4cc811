// GetKeyNameTextW: the scan code and extended bit of a key message pick the
// localised "ScanCode_<n>" name, which is cut to the caller's buffer.
#include "platform/win32/KeyNames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DeviceServices.h"
#include "platform/LocalizedStrings.h"

namespace {

constexpr LONG kExtended = 1 << 24;

LONG KeyParameter(LONG scanCode, LONG extra = 0)
{
    return (scanCode << 16) | extra;
}

class KeyNamesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto folder = std::filesystem::path(std::getenv("HOME")) / "key-names";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "keynamestest.strings", std::ios::binary)
            << "ScanCode_28 = Enter\n"
               "ScanCode_30 = A\n"
               "ScanCode_57 = Space bar\n"
               "ScanCode_157 = Right Control\n"
               "ScanCode_200 = Up Arrow\n"
               "ScanCode_40 = \xC3\x84\n";
        s_previousFolder = Zel::GetBundleResourceFolder();
        Zel::SetBundleResourceFolder(folder.string());
        Zel::ForgetLoadedStringTables();
        Zel::RegisterStringTable("KeyNamesTest");
    }
    static void TearDownTestSuite()
    {
        Zel::SetBundleResourceFolder(s_previousFolder);
        Zel::ForgetLoadedStringTables();
    }

    static inline std::string s_previousFolder;
};

TEST_F(KeyNamesTest, ScanCodesPickTheirNames)
{
    struct Case {
        LONG lParam;
        std::wstring expected;
    };
    const Case cases[] = {
        {KeyParameter(0x1E), L"A"},
        // The extended bit adds 128: 0x48 names the up arrow as 200.
        {KeyParameter(0x48, kExtended), L"Up Arrow"},
        // 0x9C with the extended bit is 156, which has no name: its code
        // without the top bit (28) answers.
        {KeyParameter(0x9C, kExtended), L"Enter"},
        // 157 has a name of its own, so no fall-back.
        {KeyParameter(0x9D, kExtended), L"Right Control"},
        {KeyParameter(0x28), L"\u00C4"},
        {KeyParameter(0x7F), L""},
        // Repeat and transition bits do not matter.
        {KeyParameter(0x39, static_cast<LONG>(0xC0000001)), L"Space bar"},
    };
    for (const Case& c : cases) {
        std::array<wchar_t, 32> buffer;
        buffer.fill(L'#');
        const int length =
            GetKeyNameTextW(c.lParam, buffer.data(), static_cast<int>(buffer.size()));
        EXPECT_EQ(std::wstring(buffer.data()), c.expected) << std::hex << c.lParam;
        EXPECT_EQ(length, static_cast<int>(c.expected.size()));
    }
}

TEST_F(KeyNamesTest, NamesAreCutToTheCallersBuffer)
{
    struct Case {
        int size;
        std::wstring expected;
    };
    for (const Case& c : {Case{4, L"Spa"}, Case{1, L""}, Case{10, L"Space bar"}}) {
        std::array<wchar_t, 16> buffer;
        buffer.fill(L'#');
        EXPECT_EQ(GetKeyNameTextW(KeyParameter(0x39), buffer.data(), c.size),
                  static_cast<int>(c.expected.size()));
        EXPECT_EQ(std::wstring(buffer.data()), c.expected);
        for (std::size_t i = static_cast<std::size_t>(c.size); i < buffer.size(); ++i)
            ASSERT_EQ(buffer[i], L'#') << "size " << c.size;
    }
    std::array<wchar_t, 4> untouched;
    untouched.fill(L'#');
    EXPECT_EQ(GetKeyNameTextW(KeyParameter(0x39), untouched.data(), 0), 0);
    EXPECT_EQ(untouched[0], L'#');
    EXPECT_EQ(GetKeyNameTextW(KeyParameter(0x39), nullptr, 8), 0);
}

} // namespace
