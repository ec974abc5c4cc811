// MessageBoxA: the button sets with their SDL order, default keys and icons,
// the localised labels, and the results of the pressed buttons. The box is
// answered by a presenter installed for the test.
#include "platform/win32/MessageBoxes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/DeviceServices.h"
#include "platform/LocalizedStrings.h"
#include "platform/win32/FatalErrors.h"
#include "platform/win32/Mouse.h"
#include "WindowTestSupport.h"

namespace {

// What the presenter saw of the last box, and how it answers.
struct ShownBox {
    // Counts the boxes over the whole test, whereas the other fields describe the last one. It
    // stays 0 when MessageBoxA refuses a type without showing a box.
    int calls = 0;
    Uint32 flags = 0;
    std::string title;
    std::string message;
    // In the order of SDL's button array, which is the reverse of the Win32 order.
    std::vector<std::string> labels;
    // Empty when no button of the box carries the flag; the same goes for escapeKey.
    std::string returnKey;
    std::string escapeKey;
    SDL_Window* parent = nullptr;
};

// The presenter is installed as a plain function pointer and can carry no state, so it shares
// these globals with the tests. SetUp resets all three.
ShownBox g_shown;
int g_pressedId = 0;
// A negative value plays a presenter that failed, whatever button id it wrote.
int g_presenterResult = 0;

// Stands in for SDL's message box: it copies the texts into g_shown and answers at once with the
// prepared id and result. The lists and keys are cleared first, so that nothing of an earlier box
// remains when a test shows several.
int RecordingPresenter(const SDL_MessageBoxData* data, int* buttonId)
{
    ++g_shown.calls;
    g_shown.flags = data->flags;
    g_shown.title = data->title;
    g_shown.message = data->message;
    g_shown.parent = data->window;
    g_shown.labels.clear();
    g_shown.returnKey.clear();
    g_shown.escapeKey.clear();
    for (int i = 0; i < data->numbuttons; ++i) {
        const SDL_MessageBoxButtonData& button = data->buttons[i];
        g_shown.labels.emplace_back(button.text);
        // The two flags are tested separately because one button can carry both: Cancel does in
        // MB_RETRYCANCEL with MB_DEFBUTTON2.
        if (button.flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT)
            g_shown.returnKey = button.text;
        if (button.flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT)
            g_shown.escapeKey = button.text;
    }
    *buttonId = g_pressedId;
    return g_presenterResult;
}

class MessageBoxesTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const auto folder = std::filesystem::path(std::getenv("HOME")) / "message-boxes";
        std::filesystem::create_directories(folder);
        // Only Retry has an entry, so the tests see "Once more" for it and the built-in English
        // text for the other labels.
        std::ofstream(folder / "messageboxestest.strings") << "Retry = Once more\n";
        s_previousFolder = Zel::GetBundleResourceFolder();
        Zel::SetBundleResourceFolder(folder.string());
        // Drops tables that were read from the previous folder, so that look-ups use the file
        // written above.
        Zel::ForgetLoadedStringTables();
        Zel::RegisterStringTable("MessageBoxesTest");
    }
    static void TearDownTestSuite()
    {
        Zel::SetBundleResourceFolder(s_previousFolder);
        Zel::ForgetLoadedStringTables();
    }

    void SetUp() override
    {
        g_shown = ShownBox{};
        g_pressedId = 0;
        g_presenterResult = 0;
        m_previous = Zel::SetMessageBoxPresenter(&RecordingPresenter);
    }
    // Also undoes the change made by the test that installs a null presenter itself.
    void TearDown() override { Zel::SetMessageBoxPresenter(m_previous); }

    static inline std::string s_previousFolder;
    Zel::MessageBoxPresenter m_previous = nullptr;
};

TEST_F(MessageBoxesTest, ButtonSetsAreLaidOutInReverseWithTheirDefaultKeys)
{
    struct Case {
        UINT type;
        std::vector<std::string> labels;
        const char* returnKey;
        const char* escapeKey;
    };
    // Default buttons are counted in Win32 order, before the reversal. MB_YESNO is Yes, No, so
    // MB_DEFBUTTON2 means No although it comes first in the SDL list. MB_DEFBUTTON3 finds no third
    // button there and leaves the return key unset. The escape key goes to Cancel alone, so sets
    // without it have none.
    const Case cases[] = {
        {MB_OK, {"OK"}, "OK", ""},
        {MB_OKCANCEL, {"Cancel", "OK"}, "OK", "Cancel"},
        {MB_ABORTRETRYIGNORE, {"Ignore", "Once more", "Abort"}, "Abort", ""},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, {"Cancel", "No", "Yes"}, "No", "Cancel"},
        {MB_YESNO | MB_DEFBUTTON2, {"No", "Yes"}, "No", ""},
        {MB_YESNO | MB_DEFBUTTON3, {"No", "Yes"}, "", ""},
        {MB_RETRYCANCEL | MB_DEFBUTTON2, {"Cancel", "Once more"}, "Cancel", "Cancel"},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3,
         {"Continue", "Try Again", "Cancel"},
         "Continue",
         "Cancel"},
    };
    for (const Case& c : cases) {
        MessageBoxA(nullptr, "text", "caption", c.type);
        EXPECT_EQ(g_shown.labels, c.labels) << "type " << c.type;
        EXPECT_EQ(g_shown.returnKey, c.returnKey) << "type " << c.type;
        EXPECT_EQ(g_shown.escapeKey, c.escapeKey) << "type " << c.type;
    }
}

TEST_F(MessageBoxesTest, PressedButtonsGiveTheirWin32Results)
{
    // The ids SDL reports back, in the order of the label table.
    const int expected[] = {IDABORT,    IDRETRY, IDIGNORE, IDCANCEL, IDTRYAGAIN,
                            IDCONTINUE, IDOK,    IDYES,    IDNO};
    // The result depends on the id alone and not on the set shown: the box here is MB_OK, yet id 0
    // gives IDABORT.
    for (int id = 0; id < 9; ++id) {
        g_pressedId = id;
        EXPECT_EQ(MessageBoxA(nullptr, "", "", MB_OK), expected[id]) << "button " << id;
    }
    struct Case {
        int pressed;
        int presenterResult;
    };
    // 9 is one past the last id and -1 stands for no button. The third case has the valid id of
    // OK, but the presenter failed, and that outweighs the id.
    for (const Case& c : {Case{9, 0}, Case{-1, 0}, Case{6, -1}}) {
        g_pressedId = c.pressed;
        g_presenterResult = c.presenterResult;
        EXPECT_EQ(MessageBoxA(nullptr, "", "", MB_OK), 0);
    }
}

TEST_F(MessageBoxesTest, DuplicateStringWarningShowsCancelAndOk)
{
    // 6 is the position of OK in the label table, not its place in this box.
    g_pressedId = 6;
    EXPECT_EQ(MessageBoxA(nullptr, "Duplicate string found.", "Error: ExoStringList",
                          MB_OKCANCEL),
              IDOK);
    EXPECT_EQ(g_shown.title, "Error: ExoStringList");
    EXPECT_EQ(g_shown.message, "Duplicate string found.");
    EXPECT_EQ(g_shown.labels, (std::vector<std::string>{"Cancel", "OK"}));
    EXPECT_EQ(g_shown.returnKey, "OK");
}

TEST_F(MessageBoxesTest, UnknownTypesShowNothing)
{
    // No set has a fourth button, 7 is one past the last button set, and MB_HELP is an extra flag
    // that is not supported. Each gives 0 without reaching the presenter.
    for (const UINT type : {MB_OK | MB_DEFBUTTON4, 7u, MB_OK | MB_HELP}) {
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", type), 0) << "type " << type;
    }
    EXPECT_EQ(g_shown.calls, 0);
}

TEST_F(MessageBoxesTest, IconsAndMissingTexts)
{
    struct Case {
        UINT icon;
        Uint32 flags;
    };
    // The question icon has no SDL counterpart, and 0x50 lies past the last Win32 icon. Both still
    // show a box, only without an icon flag.
    const Case cases[] = {
        {MB_ICONHAND, SDL_MESSAGEBOX_ERROR},
        {MB_ICONQUESTION, 0},
        {MB_ICONEXCLAMATION, SDL_MESSAGEBOX_WARNING},
        {MB_ICONASTERISK, SDL_MESSAGEBOX_INFORMATION},
        {0x50, 0},
    };
    for (const Case& c : cases) {
        MessageBoxA(nullptr, nullptr, nullptr, MB_OK | c.icon);
        EXPECT_EQ(g_shown.flags, c.flags) << "icon " << c.icon;
        // A missing caption becomes "Error" and a missing text becomes empty. This has to happen
        // before the presenter runs, since it builds strings from both pointers.
        EXPECT_EQ(g_shown.title, "Error");
        EXPECT_EQ(g_shown.message, "");
    }
}

// The box belongs to the SDL window with the keyboard focus, also once no
// window record hangs on it any more. SDL's offscreen driver gives no window
// the focus, so the test reports it.
TEST_F(MessageBoxesTest, BoxBelongsToTheFocusedSdlWindow)
{
    // Static, so that the lambda below can return it without a capture.
    static SDL_Window* focused = nullptr;
    constexpr Zel::MouseBackend kFocusBackend{
        [] { return focused; },
        [] { return SDL_FALSE; },
        [](SDL_bool) { return 0; },
    };
    Zel::Test::StartTestPlatform();
    // Removes the test windows first, so that the SDL window fetched next has no window record;
    // the second assertion confirms it.
    Zel::Test::DestroyTestWindows();
    focused = Zel::GetTestGLWindow();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(Zel::WindowOfSdlWindow(focused), nullptr);
    const Zel::MouseBackend previous = Zel::SetMouseBackend(kFocusBackend);
    MessageBoxA(nullptr, "text", "caption", MB_OK);
    // The focus matters only while the box is shown, so the earlier backend returns before the
    // result is checked.
    Zel::SetMouseBackend(previous);
    EXPECT_EQ(g_shown.parent, focused);
}

TEST_F(MessageBoxesTest, HeadlessDefaultPresenterFailsAtOnce)
{
    // Null brings back the default presenter. Without a display it fails at once, and MessageBoxA
    // gives 0 instead of waiting for a button.
    Zel::SetMessageBoxPresenter(nullptr);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), 0);
}

} // namespace
