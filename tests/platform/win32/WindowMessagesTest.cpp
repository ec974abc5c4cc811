// Platform events become window messages: keys with their virtual keys and
// scan codes, text input as characters (ANSI windows in the system code
// page, wide windows in UTF-16), the close box as the window's close, the
// system's quit as the end of the message loop, and focus changes as the
// application-inactive flag.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/Mouse.h"
#include "WindowTestSupport.h"

namespace {

using namespace Zel::Test;

// Feeds SDL events in and checks the window messages that come out. A test builds an event that
// carries the test window's SDL id, pushes it and reads the result with PeekMessageA, mostly
// through DrainMessages, which also empties the queue for the next case. Focus is answered from
// g_focus by a mouse backend that the fixture installs and takes out again. A quit request becomes
// WM_QUIT while windows exist and ends the process when there are none.
SDL_Window* g_focus = nullptr;

constexpr Zel::MouseBackend kFocusBackend{
    [] { return g_focus; },
    [] { return SDL_FALSE; },
    [](SDL_bool) { return 0; },
};

class WindowMessagesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        g_focus = nullptr;
        // The backend is global state, so the previous one is kept for TearDown to put back.
        m_previousBackend = Zel::SetMouseBackend(kFocusBackend);
    }
    void TearDown() override
    {
        Zel::SetMouseBackend(m_previousBackend);
        WindowTest::TearDown();
    }

    SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint8 repeat) const
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(m_sdlWindow);
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        event.key.repeat = repeat;
        return event;
    }

    SDL_Event TextEvent(const char* text) const
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = SDL_GetWindowID(m_sdlWindow);
        // Short text is padded with zeros, but text that fills the buffer would get no terminator.
        std::strncpy(event.text.text, text, sizeof event.text.text);
        return event;
    }

    SDL_Event WindowEvent(Uint8 kind) const
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(m_sdlWindow);
        event.window.event = kind;
        return event;
    }

    Zel::MouseBackend m_previousBackend{};
};

TEST_F(WindowMessagesTest, KeysBecomeKeyMessages)
{
    struct Case {
        const char* name;
        Uint32 type;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        Uint8 repeat;
        UINT message;
        WPARAM virtualKey;
        LPARAM lParam;
    };
    // The low word of lParam is the repeat count 1 and the next byte the scan code: 0x1E for A
    // gives 0x001E0001. A held key adds bit 30, giving 0x401E0001. A release sets bits 30 and 31,
    // giving 0xC01E0001, and bit 31 is then extended through the upper half of the 64-bit value.
    // Bit 24 marks the keypad Enter as extended and turns 0x001C0001 into 0x011C0001.
    const Case cases[] = {
        {"A down", SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0, WM_KEYDOWN, 'A', 0x001E0001},
        {"A repeated", SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 1, WM_KEYDOWN, 'A', 0x401E0001},
        {"A up, sign-extended", SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, 0, WM_KEYUP, 'A',
         static_cast<LPARAM>(0xFFFF'FFFF'C01E'0001)},
        {"left shift as shift", SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, WM_KEYDOWN,
         0x10, 0x002A0001},
        {"keypad Enter, extended", SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0,
         WM_KEYDOWN, 0x0D, 0x011C0001},
        {"Backspace", SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, WM_KEYDOWN, VK_BACK,
         0x000E0001},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PushEvent(KeyEvent(testCase.type, testCase.scancode, testCase.keycode, testCase.repeat));
        const std::vector<MSG> messages = DrainMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].hwnd, m_window);
        EXPECT_EQ(messages[0].message, testCase.message);
        EXPECT_EQ(messages[0].wParam, testCase.virtualKey);
        EXPECT_EQ(messages[0].lParam, testCase.lParam);
    }
}

TEST_F(WindowMessagesTest, KeysWithoutACodeOrAWindowMakeNoMessage)
{
    PushEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0));
    SDL_Event elsewhere = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0);
    // No SDL window has id 0, so the event finds no window to go to.
    elsewhere.key.windowID = 0;
    PushEvent(elsewhere);
    EXPECT_TRUE(DrainMessages().empty());
}

TEST_F(WindowMessagesTest, OnlyBackspaceIsTranslatedIntoACharacter)
{
    PushEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0));
    PushEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0));
    std::vector<UINT> seen;
    MSG message{};
    // TranslateMessage posts WM_CHAR to the queue this loop is still reading, so Backspace's
    // character arrives as a third message. The A key gets none here, because its character would
    // come with SDL's text event.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        seen.push_back(message.message);
        TranslateMessage(&message);
    }
    EXPECT_EQ(seen, (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR}));
}

TEST_F(WindowMessagesTest, TextInputBecomesCharacters)
{
    struct Case {
        const char* text;
        bool wide;
        // An ANSI character arrives sign-extended: byte 0xE9 is negative as a signed char, so the
        // upper bits are filled. A wide window gets plain 0xE9 instead, and U+1F600 as two
        // messages, the surrogates 0xD83D and 0xDE00.
        std::vector<WPARAM> characters;
    };
    // The system code page here is CP1252.
    const Case cases[] = {
        {"ab", false, {'a', 'b'}},
        {"\u00E9", false, {0xFFFF'FFFF'FFFF'FFE9}},
        {"\u20AC", false, {0xFFFF'FFFF'FFFF'FF80}},
        {"\u00E9", true, {0xE9}},
        {"\U0001F600", true, {0xD83D, 0xDE00}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        m_record->flags = testCase.wide ? HWND_Mac::kWideProcedure : 0;
        PushEvent(TextEvent(testCase.text));
        std::vector<WPARAM> characters;
        for (const MSG& message : DrainMessages()) {
            EXPECT_EQ(message.message, WM_CHAR);
            EXPECT_EQ(message.lParam, 1);
            characters.push_back(message.wParam);
        }
        EXPECT_EQ(characters, testCase.characters);
    }
}

TEST_F(WindowMessagesTest, TextWithoutATerminatorStopsAtTheEndOfItsBuffer)
{
    SDL_Event event = TextEvent("");
    // No zero byte is left to stop at, so reading has to end with the array, after one character
    // for each byte.
    std::memset(event.text.text, 'x', sizeof event.text.text);
    PushEvent(event);
    EXPECT_EQ(DrainMessages().size(), sizeof event.text.text);
}

// The system's quit (a signal) closes no window, which would ask the player:
// the windows' thread reads one WM_QUIT with exit code 0, whatever number of
// windows it owns.
TEST_F(WindowMessagesTest, AQuitRequestEndsTheMessageLoopAtOnce)
{
    const HWND other = CreateWindowExA(0, kTestClassName, nullptr, 0, 0, 0, 0, 0, nullptr,
                                       nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    PushEvent(quit);
    MSG message{};
    // The peek pumps the event in and leaves WM_QUIT queued. GetMessageA would block on an empty
    // queue, so a failed peek has to end the test here.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_TRUE(DrainMessages().empty());
    EXPECT_TRUE(Deliveries().empty());
}

// The close box is the window's own close: WM_CLOSE to that window, for
// its procedure to decide.
TEST_F(WindowMessagesTest, TheCloseBoxClosesItsWindow)
{
    PushEvent(WindowEvent(SDL_WINDOWEVENT_CLOSE));
    // A move is translated into no message, so the close must be the single one found.
    PushEvent(WindowEvent(SDL_WINDOWEVENT_MOVED));
    const std::vector<MSG> messages = DrainMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_CLOSE);
    EXPECT_EQ(messages[0].hwnd, m_window);
}

TEST_F(WindowMessagesTest, AQuitRequestWithNoWindowEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so destroying the windows and exiting do not touch this
    // one. If DrainMessages returned, the child would not have exited with code 0 and the test
    // would fail.
    EXPECT_EXIT(
        {
            DestroyTestWindows();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            PushEvent(quit);
            DrainMessages();
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(WindowMessagesTest, FocusChangesSetTheApplicationInactiveFlag)
{
    PushEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    DrainMessages();
    EXPECT_FALSE(Zel::IsApplicationInactive());
    // Another window of the emulation still has the focus.
    g_focus = m_sdlWindow;
    // Losing the focus does not decide by itself; what the backend answers does. With g_focus set
    // to the window the application stays active, and with null the same event makes it inactive.
    PushEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    DrainMessages();
    EXPECT_FALSE(Zel::IsApplicationInactive());
    g_focus = nullptr;
    PushEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(DrainMessages().empty());
    EXPECT_TRUE(Zel::IsApplicationInactive());
    PushEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    DrainMessages();
    EXPECT_FALSE(Zel::IsApplicationInactive());
}

} // namespace
