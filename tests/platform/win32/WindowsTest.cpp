// Emulated windows and classes: registration and atoms, the window's size,
// its window longs (bounded), procedure handles and the calls that reach a
// procedure (with the ANSI/wide conversion), the default procedure,
// TranslateMessage, posting and destroying.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/KernelServices.h"
#include "WindowTestSupport.h"

namespace {

using namespace Zel::Test;

// Exercises emulated windows through the Win32 calls and looks at the record behind the handle,
// the SDL window and the delivered messages. The fixture gives each test one window whose class
// procedure logs to Deliveries; further windows share its SDL window and are destroyed in
// teardown. Window procedures are known by handles that stand for a function and its kind, ANSI or
// wide, and the calls resolve a handle and convert character arguments where the kinds differ.
// Before a check of the last error it is set to 0, so that a stale value cannot pass.
class WindowsTest : public WindowTest {};

HWND CreateTestWindow(const char* className = kTestClassName)
{
    return CreateWindowExA(kTestExtendedStyle, className, nullptr, 0, 0, 0, 10, 10, nullptr,
                           nullptr, nullptr, nullptr);
}

TEST_F(WindowsTest, RegisteringANameAgainGivesTheNextAtomAndNamesCompareExactly)
{
    const ATOM first = RegisterTestClass("Render Window");
    const ATOM second = RegisterTestClass("Render Window");
    ASSERT_NE(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(CreateTestWindow("render window"), nullptr);
    // A pointer whose value is the atom itself selects the class by atom instead of by name.
    const HWND byAtom = CreateTestWindow(reinterpret_cast<const char*>(std::uintptr_t{second}));
    ASSERT_NE(byAtom, nullptr);
    EXPECT_EQ(Zel::FindWindowRecord(byAtom)->windowClass->name, "Render Window");
}

TEST_F(WindowsTest, RegistrationsThatCannotBeCopiedFail)
{
    struct Case {
        const char* name;
        int extraBytes;
    };
    // The sizes lie just past the upper limit and below zero. The result 0 means failure, since a
    // registered class has an atom other than 0.
    const Case cases[] = {{nullptr, 0}, {"Too Big", kMaxClassExtraBytes + 1}, {"Negative", -8}};
    for (const Case& testCase : cases) {
        SetLastError(0);
        EXPECT_EQ(RegisterTestClass(testCase.name, testCase.extraBytes), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(WindowsTest, AWindowTakesTheSdlWindowsSizeWhateverItAsks)
{
    // The SDL window outlives the emulated one, so it can be resized here for the next window to
    // take over. From this point m_window names a destroyed window.
    DestroyWindow(m_window);
    SDL_SetWindowSize(m_sdlWindow, 1136, 640);
    const HWND window = CreateWindowExA(0, kTestClassName, "Game", 0, 0, 0, 320, 200, nullptr,
                                        nullptr, nullptr, nullptr);
    const HWND_Mac* record = Zel::FindWindowRecord(window);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, 1136);
    EXPECT_EQ(record->height, 640);
    EXPECT_EQ(record->scaleX, 1.0);
    EXPECT_EQ(Zel::WindowOfSdlWindow(m_sdlWindow), record);
    EXPECT_STREQ(SDL_GetWindowTitle(m_sdlWindow), "Game");
}

TEST_F(WindowsTest, StandardWindowLongs)
{
    struct Case {
        int index;
        LONG_PTR expected;
    };
    // The window was created with style 0, yet GWL_STYLE reads 11, the style of its class.
    const Case cases[] = {
        {GWL_EXSTYLE, kTestExtendedStyle}, {GWL_STYLE, kTestClassStyle}, {GWLP_USERDATA, 0},
        {GWLP_ID, 0},                      {GWLP_HWNDPARENT, 0},         {GWLP_HINSTANCE, 0},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(GetWindowLongA(m_window, testCase.index), testCase.expected) << testCase.index;
    // The long holds a handle with the tag in its low 16 bits, not the address of the procedure.
    EXPECT_EQ(GetWindowLongA(m_window, GWLP_WNDPROC) & 0xFFFF, Zel::kProcedureHandleTag);
    EXPECT_EQ(GetWindowLongA(nullptr, GWL_STYLE), 0);
}

TEST_F(WindowsTest, WindowLongsStayInsideTheirBuffer)
{
    // With 16 extra bytes, offset 8 is the last at which an 8-byte long fits. One at offset 9
    // would run a byte past the end, so 9 is refused just as 16 is.
    RegisterTestClass("Extra Bytes", 16);
    const HWND window = CreateTestWindow("Extra Bytes");
    ASSERT_NE(window, nullptr);
    // The call returns the previous value, 0 here. The new value has a different digit pair in
    // each of its eight bytes, so a lost half would show.
    EXPECT_EQ(SetWindowLongA(window, 8, 0x1122334455667788), 0);
    EXPECT_EQ(GetWindowLongW(window, 8), 0x1122334455667788);
    EXPECT_EQ(SetWindowLongA(window, GWLP_USERDATA, -2), 0);
    EXPECT_EQ(GetWindowLongA(window, GWLP_USERDATA), -2);
    // 32-bit slots keep 32 bits.
    SetWindowLongA(window, GWL_EXSTYLE, 0x1'0000'0005);
    // Cutting 0x1'0000'0005 to 32 bits drops the leading 1 and leaves 5.
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), 5);

    for (const int index : {9, 16, 1000, -1, -2, -22, -48}) {
        SetLastError(0);
        EXPECT_EQ(GetWindowLongA(window, index), 0) << index;
        EXPECT_EQ(SetWindowLongA(window, index, 1), 0) << index;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX) << index;
    }
    // The refused writes must not have reached another slot, so the -2 stored earlier still
    // stands.
    EXPECT_EQ(GetWindowLongA(window, GWLP_USERDATA), -2);
}

TEST_F(WindowsTest, TheProcedureLongReachesTheClassProcedure)
{
    // What is cast here is a handle and not a callable address; it has to go through
    // CallWindowProcA, which finds the function behind it.
    const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongA(m_window, GWLP_WNDPROC));
    EXPECT_EQ(CallWindowProcA(procedure, m_window, WM_USER, 1, 2), kRecordedResult);
    const MSG message{m_window, WM_USER + 1, 3, 4, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageA(&message), kRecordedResult);
    ASSERT_EQ(Deliveries().size(), 2u);
    EXPECT_EQ(Deliveries()[1].message, WM_USER + 1u);
    EXPECT_EQ(Deliveries()[1].lParam, 4);

    // The value 0x1234 belongs to no window. This call and those after it give 0, and the delivery
    // count stays at 2, which shows that the recording procedure did not run.
    const MSG unknown{reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageA(&unknown), 0);
    EXPECT_EQ(DispatchMessageA(nullptr), 0);
    EXPECT_EQ(CallWindowProcA(nullptr, m_window, WM_USER, 0, 0), 0);
    // A forged handle whose index lies past the table reaches nothing.
    EXPECT_EQ(CallWindowProcA(reinterpret_cast<WNDPROC>(0x7F00BEEF), m_window, WM_USER, 0, 0), 0);
    EXPECT_EQ(Deliveries().size(), 2u);
}

// The result 77 differs from kRecordedResult, which is 0x5A or 90, so a dispatch tells which
// procedure ran.
LRESULT OtherProcedure(HWND, UINT, WPARAM, LPARAM)
{
    return 77;
}

TEST_F(WindowsTest, SettingTheProcedureStoresItsHandle)
{
    const LONG_PTR classHandle = GetWindowLongA(m_window, GWLP_WNDPROC);
    // Set by hand so that the test can see SetWindowLongA clear it when an ANSI procedure is
    // installed.
    m_record->flags |= HWND_Mac::kWideProcedure;
    EXPECT_EQ(SetWindowLongA(m_window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OtherProcedure)),
              classHandle);
    const LONG_PTR handle = GetWindowLongA(m_window, GWLP_WNDPROC);
    EXPECT_TRUE(Zel::IsWindowProcedureHandle(handle));
    // Registering the same function and kind again yields the handle it already has.
    EXPECT_EQ(handle, Zel::RegisterWindowProcedure(&OtherProcedure, Zel::ProcedureKind::Ansi));
    EXPECT_FALSE(m_record->flags & HWND_Mac::kWideProcedure);
    const MSG message{m_window, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_EQ(DispatchMessageA(&message), 77);

    // A null procedure gives the bare tag. A handle passed in as the procedure comes back
    // unchanged, even with another kind asked for, so a long read from a window can be registered
    // again without being wrapped twice.
    EXPECT_EQ(Zel::RegisterWindowProcedure(nullptr, Zel::ProcedureKind::Wide),
              Zel::kProcedureHandleTag);
    EXPECT_EQ(Zel::RegisterWindowProcedure(reinterpret_cast<WNDPROC>(handle),
                                           Zel::ProcedureKind::Wide),
              handle);
}

LRESULT WideRecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RecordingProcedure(window, message, wParam, lParam);
}

LRESULT AnsiRecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return RecordingProcedure(window, message, wParam, lParam);
}

TEST_F(WindowsTest, CharacterArgumentsAreConvertedBetweenAnsiAndWideProcedures)
{
    const auto wide = reinterpret_cast<WNDPROC>(
        Zel::RegisterWindowProcedure(&WideRecordingProcedure, Zel::ProcedureKind::Wide));
    const auto ansi = reinterpret_cast<WNDPROC>(
        Zel::RegisterWindowProcedure(&AnsiRecordingProcedure, Zel::ProcedureKind::Ansi));
    struct Case {
        const char* name;
        bool toWide;
        UINT message;
        WPARAM wParam;
        WPARAM expected;
    };
    // The system code page here is CP1252: 0xE9 is e acute, 0x80 the euro.
    const Case cases[] = {
        {"byte to wide, high bits dropped", true, WM_SYSCHAR, 0xFFFF'FFFF'0003'00E9, 0x0003'00E9},
        {"euro byte to wide", true, WM_DEADCHAR, 0x80, 0x20AC},
        {"double-byte message to wide", true, WM_IME_CHAR, 0xE9, 0xE9},
        {"WM_CHAR passes to wide unchanged", true, WM_CHAR, 0xE9, 0xE9},
        {"wide to a sign-extended byte", false, WM_SYSCHAR, 0x0002'20AC, 0x0002'FF80},
        {"wide to one byte of WM_IME_CHAR", false, WM_IME_CHAR, 0xE9, 0xFFE9},
        {"WM_CHAR passes to ANSI unchanged", false, WM_CHAR, 0x20AC, 0x20AC},
        {"other messages pass unchanged", false, WM_USER, 0xFFFF'FFFF'0000'00E9,
         0xFFFF'FFFF'0000'00E9},
    };
    // To wide, 0x0003'00E9 keeps its high word 3 and byte 0xE9 becomes U+00E9, while anything
    // above 32 bits is dropped. To ANSI, the euro in 0x0002'20AC becomes byte 0x80, sign-extended
    // within the low word to 0xFF80, and the high word 2 stays, which gives 0x0002'FF80. WM_CHAR
    // passes as it is in both directions, and WM_USER keeps its upper 32 bits too.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Deliveries().clear();
        if (testCase.toWide)
            CallWindowProcA(wide, m_window, testCase.message, testCase.wParam, 0);
        else
            CallWindowProcW(ansi, m_window, testCase.message, testCase.wParam, 0);
        ASSERT_EQ(Deliveries().size(), 1u);
        EXPECT_EQ(Deliveries()[0].wParam, testCase.expected);
    }
    Deliveries().clear();
    // WM_MDICREATE is not delivered across kinds in either direction: the result is 0 and nothing
    // is recorded.
    EXPECT_EQ(CallWindowProcA(wide, m_window, WM_MDICREATE, 0, 0), 0);
    EXPECT_EQ(CallWindowProcW(ansi, m_window, WM_MDICREATE, 0, 0), 0);
    EXPECT_TRUE(Deliveries().empty());
}

std::wstring g_wideName;

LRESULT ReadWideCreateStruct(HWND, UINT, WPARAM, LPARAM lParam)
{
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    // Copied, so that the check after the call does not depend on how long the converted text
    // lives.
    g_wideName = create->lpszName;
    // Handing the class pointer back as the result lets the caller see that the atom 42 came
    // through.
    return reinterpret_cast<LRESULT>(create->lpszClass);
}

TEST_F(WindowsTest, CreationNamesAreConvertedForAWideProcedure)
{
    const auto wide = reinterpret_cast<WNDPROC>(
        Zel::RegisterWindowProcedure(&ReadWideCreateStruct, Zel::ProcedureKind::Wide));
    CREATESTRUCTA create{};
    create.lpszName = "\xE9t\xE9";
    // A class given as an atom stays the atom.
    create.lpszClass = reinterpret_cast<const char*>(std::uintptr_t{42});
    EXPECT_EQ(CallWindowProcA(wide, m_window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)),
              42);
    EXPECT_EQ(g_wideName, L"\u00E9t\u00E9");
}

std::vector<WPARAM> g_positionCounts;

LRESULT PassPositionOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_positionCounts.push_back(wParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// The wParam counts deliveries, and 0 means that the record is handed over. The procedure already
// sees 1, so the DefWindowProcA call inside it passes on a count that is not 0 and must not free
// the record a second time.
TEST_F(WindowsTest, APositionRecordHandedOverIsFreedOnceByItsFirstDelivery)
{
    g_positionCounts.clear();
    // Made with new and handed over: the leak checker sees it freed, once,
    // although the procedure passes it on.
    CallWindowProcA(&PassPositionOn, m_window, WM_WINDOWPOSCHANGED, 0,
                    reinterpret_cast<LPARAM>(new WINDOWPOS{}));
    // Not handed over: it stays the caller's.
    WINDOWPOS kept{};
    // This record lives on the stack and must not be freed. Its count of 5 reaches the procedure
    // as 6.
    CallWindowProcA(&PassPositionOn, m_window, WM_WINDOWPOSCHANGED, 5,
                    reinterpret_cast<LPARAM>(&kept));
    EXPECT_EQ(g_positionCounts, (std::vector<WPARAM>{1, 6}));
}

std::vector<Delivery> g_timerCalls;

void RecordTimer(HWND window, UINT message, WPARAM timerId, DWORD)
{
    g_timerCalls.push_back({window, message, timerId, 0});
}

TEST_F(WindowsTest, TheDefaultProcedure)
{
    EXPECT_EQ(DefWindowProcA(m_window, WM_SHOWWINDOW, 1, 0), 1);
    EXPECT_EQ(DefWindowProcA(m_window, WM_SHOWWINDOW, 1, 3), 0);
    EXPECT_EQ(DefWindowProcA(m_window, WM_USER, 1, 3), 0);
    g_timerCalls.clear();
    // The lParam of WM_TIMER carries a function, which the default procedure calls with the timer
    // id from wParam.
    EXPECT_EQ(DefWindowProcA(m_window, WM_TIMER, 12, reinterpret_cast<LPARAM>(&RecordTimer)), 0);
    ASSERT_EQ(g_timerCalls.size(), 1u);
    EXPECT_EQ(g_timerCalls[0].window, m_window);
    EXPECT_EQ(g_timerCalls[0].message, WM_TIMER);
    EXPECT_EQ(g_timerCalls[0].wParam, 12u);

    // Comes after the other checks because it destroys the window. The calls below use a dead
    // handle: the rectangle and the second destroy fail, and WM_SHOWWINDOW gives 0 where the live
    // window gave 1.
    EXPECT_EQ(DefWindowProcA(m_window, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(Zel::FindWindowRecord(m_window), nullptr);
    RECT rectangle{};
    SetLastError(0);
    EXPECT_FALSE(GetWindowRect(m_window, &rectangle));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(DestroyWindow(m_window));
    EXPECT_EQ(DefWindowProcA(m_window, WM_SHOWWINDOW, 1, 0), 0);
}

TEST_F(WindowsTest, DestroyingAWindowDropsItsMessagesAndHandsTheSdlWindowOn)
{
    const HWND other = CreateTestWindow();
    PostMessageA(m_window, WM_USER, 1, 0);
    PostMessageA(other, WM_USER, 2, 0);
    // Posted after the other window's message, so the drain shows that 2 alone is gone and that 1
    // and 3 keep their order.
    PostMessageA(m_window, WM_USER, 3, 0);
    // The newest window hangs on the SDL window.
    EXPECT_EQ(Zel::WindowOfSdlWindow(m_sdlWindow), Zel::FindWindowRecord(other));
    EXPECT_TRUE(DestroyWindow(other));
    // The older window takes the SDL window back; once no window is left on it, the lookup gives
    // null.
    EXPECT_EQ(Zel::WindowOfSdlWindow(m_sdlWindow), m_record);
    const std::vector<MSG> left = DrainMessages();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].wParam, 1u);
    EXPECT_EQ(left[1].wParam, 3u);
    EXPECT_TRUE(DestroyWindow(m_window));
    EXPECT_EQ(Zel::WindowOfSdlWindow(m_sdlWindow), nullptr);
}

TEST_F(WindowsTest, TranslateMessageMakesTheControlCharactersOfBackspaceTabReturnAndEscape)
{
    struct Case {
        UINT message;
        WPARAM key;
        BOOL result;
        std::size_t characters;
    };
    // The result and the character are separate matters. TRUE means a key message was given, even
    // for 'A' or a release, which make no character; WM_CHAR is not a key message and gives FALSE.
    const Case cases[] = {
        {WM_KEYDOWN, VK_BACK, TRUE, 1},   {WM_KEYDOWN, VK_TAB, TRUE, 1},  {WM_KEYDOWN, VK_RETURN, TRUE, 1},
        {WM_KEYDOWN, VK_ESCAPE, TRUE, 1}, {WM_KEYDOWN, 'A', TRUE, 0},     {WM_KEYUP, VK_BACK, TRUE, 0},
        {WM_KEYUP, VK_RETURN, TRUE, 0},   {WM_SYSKEYDOWN, 'A', TRUE, 0},  {WM_SYSKEYUP, 'A', TRUE, 0},
        {WM_CHAR, VK_BACK, FALSE, 0},
    };
    for (const Case& testCase : cases) {
        const MSG key{m_window, testCase.message, testCase.key, 0x000E0001, 0, {0, 0}};
        EXPECT_EQ(TranslateMessage(&key), testCase.result);
        const std::vector<MSG> made = DrainMessages();
        ASSERT_EQ(made.size(), testCase.characters);
        if (!made.empty()) {
            EXPECT_EQ(made[0].message, WM_CHAR);
            EXPECT_EQ(made[0].wParam, testCase.key);
            EXPECT_EQ(made[0].lParam, 0x000E0001);
            EXPECT_EQ(made[0].hwnd, m_window);
        }
    }
    EXPECT_FALSE(TranslateMessage(nullptr));
}

TEST_F(WindowsTest, BroadcastsReachEveryWindowOnTheSdlWindow)
{
    const HWND other = CreateTestWindow();
    // Makes sure that the desktop window exists. It is not on the SDL window, so the broadcast
    // makes two messages and not three, and once the test windows are destroyed the broadcast
    // fails although the desktop remains.
    GetDesktopWindow();
    EXPECT_TRUE(PostMessageA(HWND_BROADCAST, WM_USER, 0, 0));
    const std::vector<MSG> messages = DrainMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].hwnd, m_window);
    EXPECT_EQ(messages[1].hwnd, other);
    DestroyTestWindows();
    EXPECT_FALSE(PostMessageA(HWND_BROADCAST, WM_USER, 0, 0));
}

TEST_F(WindowsTest, TheDesktopWindowHasTheDisplaysSize)
{
    const HWND desktop = GetDesktopWindow();
    const HWND_Mac* record = Zel::FindWindowRecord(desktop);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->sdlWindow, nullptr);
    EXPECT_EQ(record->windowClass, nullptr);
    EXPECT_EQ(record->width, 1024);
    EXPECT_EQ(record->height, 768);
    EXPECT_EQ(GetDesktopWindow(), desktop);
    EXPECT_FALSE(ShowWindow(desktop, SW_SHOW));
}

TEST_F(WindowsTest, TitlesComeFromTheSystemCodePage)
{
    EXPECT_TRUE(SetWindowTextA(m_window, "\xE9t\xE9"));
    // The single byte 0xE9 is stored as the two-byte UTF-8 form of the letter, which is also what
    // SDL takes for its title.
    EXPECT_EQ(m_record->title, "\u00E9t\u00E9");
    EXPECT_STREQ(SDL_GetWindowTitle(m_sdlWindow), "\u00E9t\u00E9");
    SetLastError(0);
    EXPECT_FALSE(SetWindowTextA(m_window, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(WindowsTest, GeometryFollowsTheSdlWindow)
{
    // Moved through SDL directly and with no message pumped in between, so the new position has to
    // show without one.
    SDL_SetWindowPosition(m_sdlWindow, 30, 40);
    RECT rectangle{};
    ASSERT_TRUE(GetWindowRect(m_window, &rectangle));
    EXPECT_EQ(rectangle.left, 30);
    EXPECT_EQ(rectangle.top, 40);
    EXPECT_EQ(rectangle.right, 30 + kTestWidth);
    EXPECT_EQ(rectangle.bottom, 40 + kTestHeight);
    // The window is unscaled, so the client point (1, 2) plus the origin (30, 40) gives (31, 42),
    // and the way back restores it.
    POINT point{1, 2};
    ASSERT_TRUE(ClientToScreen(m_window, &point));
    EXPECT_EQ(point.x, 31);
    EXPECT_EQ(point.y, 42);
    ASSERT_TRUE(ScreenToClient(m_window, &point));
    EXPECT_EQ(point.x, 1);
    EXPECT_EQ(point.y, 2);
    EXPECT_FALSE(ClientToScreen(m_window, nullptr));

    // SWP_NOSIZE makes the call ignore 800 x 600; without the flag the same size is applied below.
    EXPECT_TRUE(SetWindowPos(m_window, nullptr, 0, 0, 800, 600, SWP_NOSIZE));
    EXPECT_EQ(m_record->width, kTestWidth);
    EXPECT_TRUE(SetWindowPos(m_window, nullptr, 0, 0, 800, 600, 0));
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_sdlWindow, &width, &height);
    EXPECT_EQ(m_record->width, 800);
    EXPECT_EQ(m_record->height, 600);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(ShowWindow(m_window, SW_SHOW));
    // SetCapture returns the previous holder: none at first, then m_window when the capture is
    // given up.
    EXPECT_EQ(SetCapture(m_window), nullptr);
    EXPECT_EQ(SetCapture(nullptr), m_window);
}

} // namespace
