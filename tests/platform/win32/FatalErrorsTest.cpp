// The localised message box (texts, buttons, answers), the fatal-error exit
// and the platform core's failed start reported through it. No test shows a
// real box: a recording presenter stands in, or the headless video driver
// keeps the default from showing one.
#include "platform/win32/FatalErrors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/DeviceServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/PlatformCore.h"

namespace {

struct RecordedButton {
    Uint32 flags;
    int id;
    std::string text;
};

// Holds its own copies of the texts, so a test can still read them after the message box call has
// returned.
struct RecordedBox {
    Uint32 flags = 0;
    std::string title;
    std::string message;
    std::vector<RecordedButton> buttons;
};

// The presenter is a plain function, so it shares its state with the tests through these globals:
// a test sets the result and the answer before the call and reads g_box after it.
RecordedBox g_box;
int g_presenterResult = 0;
int g_answer = 0;

int RecordBox(const SDL_MessageBoxData* data, int* buttonId)
{
    g_box = RecordedBox{data->flags, data->title, data->message, {}};
    for (int i = 0; i < data->numbuttons; ++i)
        g_box.buttons.push_back(
            {data->buttons[i].flags, data->buttons[i].buttonid, data->buttons[i].text});
    // The button is written only on success. In a failing run g_answer never reaches the caller,
    // which must then decide by itself.
    if (g_presenterResult == 0)
        *buttonId = g_answer;
    return g_presenterResult;
}

// For tests whose code runs in a child process, where anything recorded in g_box would be lost to
// the parent. The title goes to stderr, which the parent can match, and -1 reports that no box was
// shown.
int ReportBoxOnStderr(const SDL_MessageBoxData* data, int*)
{
    std::fprintf(stderr, "box: %s\n", data->title);
    return -1;
}

// Points the bundle at a private folder with the engine's string table.
class FatalErrorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // In this style the child process starts the test program anew and runs the test from its
        // beginning, SetUp included, instead of continuing from a fork.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        m_previousFolder = Zel::GetBundleResourceFolder();
        m_folder = std::filesystem::path(std::getenv("HOME")) / "fatal-bundle";
        std::filesystem::create_directories(m_folder);
        // The stream is a temporary that closes at the end of the statement, so the table is
        // complete on disk before it is registered.
        std::ofstream(m_folder / "zelcore.strings")
            << "kErrRead_err = Cannot read %s\n"
               "kErrRead_explain = <<<kGameName>>> could not read %s (%d). <<<kGameName>>> stops.\n"
               "kErrFatalErrorNotCaught_err = Cannot go on\n"
               "Yes = Sure\nNo = Never\nOK = Fine\n";
        Zel::SetBundleResourceFolder(m_folder.string());
        // Drops tables loaded from the previous folder, so that the lookups below use this one.
        Zel::ForgetLoadedStringTables();
        Zel::RegisterStringTable("ZelCore");
        g_box = RecordedBox{};
        m_previousPresenter = Zel::SetMessageBoxPresenter(&RecordBox);
    }
    void TearDown() override
    {
        Zel::SetMessageBoxPresenter(m_previousPresenter);
        Zel::SetBundleResourceFolder(m_previousFolder);
        // The loaded table came from the folder that is about to be removed, so it must not stay
        // in use for later tests.
        Zel::ForgetLoadedStringTables();
        std::filesystem::remove_all(m_folder);
    }

    std::string m_previousFolder;
    std::filesystem::path m_folder;
    Zel::MessageBoxPresenter m_previousPresenter = nullptr;
};

TEST_F(FatalErrorsTest, TextsAreFormattedAndNameTheGame)
{
    g_presenterResult = 0;
    g_answer = 1;
    // The key gets _err added for the title and _explain for the message. Both are formatted with
    // the same arguments: the title uses only the name, the message also the number.
    Zel::ShowLocalizedMessageBox(true, false, false, "kErrRead", "dialog.tlk", 7);
    EXPECT_EQ(g_box.title, "Cannot read dialog.tlk");
    EXPECT_EQ(g_box.message, "Zerun could not read dialog.tlk (7). Zerun stops.");

    Zel::ShowLocalizedMessageBox(true, false, false, "kErrUnknown");
    // g_box still held the texts of the first call, so empty ones also prove that the presenter
    // ran for the unknown key.
    EXPECT_EQ(g_box.title, "");
    EXPECT_EQ(g_box.message, "");
}

TEST_F(FatalErrorsTest, ButtonsIconAndAnswers)
{
    constexpr Uint32 kReturn = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    constexpr int kFails = -1;
    struct Case {
        bool error;
        bool twoButtons;
        bool yesIsDefault;
        int presenterResult;
        int answer;
        bool expected;
        Uint32 icon;
        std::vector<RecordedButton> buttons;
    };
    const std::vector<RecordedButton> yesDefault = {{kEscape, 0, "Never"}, {kReturn, 1, "Sure"}};
    // When No is the default, it takes both the Return and the Escape key, and Yes gets neither.
    const std::vector<RecordedButton> noDefault = {{kEscape | kReturn, 0, "Never"}, {0, 1, "Sure"}};
    // The single button has id 1, the same as Yes, so pressing it counts as true.
    const std::vector<RecordedButton> ok = {{kEscape | kReturn, 1, "Fine"}};
    // Only button 1 gives true, so a closed box (-1) counts as No. In the rows that fail, the
    // answer is the opposite of the expected result, which shows that it is not used.
    const Case cases[] = {
        {true, false, false, 0, 1, true, SDL_MESSAGEBOX_ERROR, ok},
        {false, false, false, 0, 1, true, SDL_MESSAGEBOX_WARNING, ok},
        {false, true, true, 0, 0, false, SDL_MESSAGEBOX_WARNING, yesDefault},
        {false, true, true, 0, 1, true, SDL_MESSAGEBOX_WARNING, yesDefault},
        {false, true, false, 0, 1, true, SDL_MESSAGEBOX_WARNING, noDefault},
        {false, true, false, 0, -1, false, SDL_MESSAGEBOX_WARNING, noDefault}, // closed
        // A box that cannot be shown counts as the default answer.
        {false, true, true, kFails, 0, true, SDL_MESSAGEBOX_WARNING, yesDefault},
        {false, true, false, kFails, 1, false, SDL_MESSAGEBOX_WARNING, noDefault},
        {true, false, false, kFails, 0, true, SDL_MESSAGEBOX_ERROR, ok},
    };
    int row = 0;
    for (const Case& c : cases) {
        g_presenterResult = c.presenterResult;
        g_answer = c.answer;
        // Keeps whatever the call writes to stderr out of the test's output. Each capture must be
        // ended before the next row starts one.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Zel::ShowLocalizedMessageBox(c.error, c.twoButtons, c.yesIsDefault, "kErrRead",
                                               "x", 1),
                  c.expected)
            << "row " << row;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(g_box.flags, c.icon) << "row " << row;
        ASSERT_EQ(g_box.buttons.size(), c.buttons.size()) << "row " << row;
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(g_box.buttons[i].flags, c.buttons[i].flags) << "row " << row;
            EXPECT_EQ(g_box.buttons[i].id, c.buttons[i].id) << "row " << row;
            EXPECT_EQ(g_box.buttons[i].text, c.buttons[i].text) << "row " << row;
        }
        ++row;
    }
}

TEST_F(FatalErrorsTest, HeadlessRunsShowNoBoxAndLogTheTexts)
{
    Zel::SetMessageBoxPresenter(nullptr);
    // Stops the test before the default presenter could open a real box on a machine with a
    // screen.
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "offscreen");
    testing::internal::CaptureStderr();
    // Nobody can answer, so the default button decides: No here, Yes in the next call. Both calls
    // log the title and the message joined by a colon.
    EXPECT_FALSE(Zel::ShowLocalizedMessageBox(false, true, false, "kErrRead", "a.2da", 3));
    EXPECT_TRUE(Zel::ShowLocalizedMessageBox(false, true, true, "kErrRead", "a.2da", 3));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Cannot read a.2da: Zerun could not read a.2da (3)."), std::string::npos)
        << log;
}

TEST_F(FatalErrorsTest, FatalErrorEndsTheProgramWithFailure)
{
    Zel::SetMessageBoxPresenter(nullptr);
    // The call runs in a child process, so its exit does not end the test program. The last
    // argument is a regular expression matched against the child's stderr, hence the escaped
    // parentheses.
    EXPECT_EXIT(Zel::FatalError("kErrRead", "chitin.key", 2),
                testing::ExitedWithCode(Zel::kExitCodeFatalError),
                "Cannot read chitin.key: Zerun could not read chitin.key \\(2\\)");
    EXPECT_NE(Zel::kExitCodeFatalError, 0);
}

TEST_F(FatalErrorsTest, FailedPlatformStartIsAFatalError)
{
    // The driver name changes only in the child's environment. The handler has to be installed
    // before InitPlatform, or the failed start would not go through it; the box title is the
    // table's kErrFatalErrorNotCaught_err text.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            Zel::SetMessageBoxPresenter(&ReportBoxOnStderr);
            Zel::InstallFatalErrorHandler();
            Zel::InitPlatform();
        },
        testing::ExitedWithCode(Zel::kExitCodeFatalError),
        "SDL could not start.*\nbox: Cannot go on");
}

TEST(GameTextsTest, ReplaceGameNameAndAppend)
{
    struct Case {
        const char* text;
        const char* name;
        const char* expected;
    };
    // A name that contains the token itself is put in once and not searched again, which would
    // never end. A token that lacks its last ">" is ordinary text and stays.
    const Case cases[] = {
        {"<<<kGameName>>> and <<<kGameName>>>", "Zerun", "Zerun and Zerun"},
        {"<<<kGameName>>>", "<<<kGameName>>>", "<<<kGameName>>>"},
        {"no token", "Zerun", "no token"},
        {"<<<kGameName>>", "Zerun", "<<<kGameName>>"},
        {"", "Zerun", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zel::ReplaceGameName(c.text, c.name), c.expected) << c.text;
    EXPECT_EQ(Zel::AppendToText("kErrRead", "_err"), "kErrRead_err");
}

} // namespace
