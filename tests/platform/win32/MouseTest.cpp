// The emulated mouse: letterboxed pointer positions mapped to the client,
// the clip, SetCursorPos in and out of relative mode, button, double-click
// and wheel messages with their flags, the switch of relative mode, and the
// cursor calls.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Cursors.h"
#include "platform/win32/KernelServices.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/WindowModes.h"
#include "WindowTestSupport.h"

namespace {

using namespace Zel::Test;

// SDL's offscreen driver gives no window the keyboard focus and has no
// relative mode.
struct FakeMouse {
    SDL_Window* focus = nullptr;
    bool relative = false;
};
FakeMouse g_mouse;

constexpr Zel::MouseBackend kFakeMouse{
    [] { return g_mouse.focus; },
    [] { return g_mouse.relative ? SDL_TRUE : SDL_FALSE; },
    [](SDL_bool enabled) {
        g_mouse.relative = enabled == SDL_TRUE;
        return 0;
    },
};

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

Point Unpack(LPARAM lParam)
{
    return Point{static_cast<std::int16_t>(lParam & 0xFFFF),
                 static_cast<std::int16_t>((lParam >> 16) & 0xFFFF)};
}

class MouseTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        g_mouse = FakeMouse{m_sdlWindow, false};
        m_previousBackend = Zel::SetMouseBackend(kFakeMouse);
        SDL_SetWindowPosition(m_sdlWindow, 0, 0);
        Zel::SetKeyModifierState(0);
        Zel::SetRelativeMouseWanted(false);
        ClipCursor(nullptr);
        for (Uint8 button = 1; button <= 5; ++button)
            PushEvent(ButtonEvent(SDL_MOUSEBUTTONUP, button, 1));
        DrainMessages();
    }
    void TearDown() override
    {
        Zel::SetMouseBackend(m_previousBackend);
        WindowTest::TearDown();
    }

    // A 1024 x 768 client in a 1136 x 640 SDL window: scale 1.2, 141 pixels
    // of margin on either side.
    void Letterbox()
    {
        SDL_SetWindowSize(m_sdlWindow, 1136, 640);
        Zel::UpdateWindowScale(*m_record);
        DrainMessages();
    }

    SDL_Event MotionEvent(int x, int y, int xrel = 0, int yrel = 0) const
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(m_sdlWindow);
        event.motion.x = x;
        event.motion.y = y;
        event.motion.xrel = xrel;
        event.motion.yrel = yrel;
        return event;
    }

    SDL_Event ButtonEvent(Uint32 type, Uint8 button, Uint8 clicks) const
    {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = SDL_GetWindowID(m_sdlWindow);
        event.button.button = button;
        event.button.clicks = clicks;
        return event;
    }

    SDL_Event WheelEvent(Sint32 x, Sint32 y) const
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(m_sdlWindow);
        event.wheel.x = x;
        event.wheel.y = y;
        return event;
    }

    // The positions of the WM_MOUSEMOVE messages queued since the last drain.
    static std::vector<Point> Moves()
    {
        std::vector<Point> moves;
        for (const MSG& message : DrainMessages()) {
            if (message.message == WM_MOUSEMOVE)
                moves.push_back(Unpack(message.lParam));
        }
        return moves;
    }

    Zel::MouseBackend m_previousBackend{};
};

TEST_F(MouseTest, ALetterboxedPointerMapsToTheClient)
{
    Letterbox();
    ASSERT_DOUBLE_EQ(m_record->scaleX, 1.2);
    ASSERT_EQ(m_record->offsetX, 141);
    struct Case {
        Point screen;
        Point client;
    };
    const Case cases[] = {
        {{141, 0}, {0, 0}},
        {{568, 320}, {512, 384}},
        // Past the client's right and bottom edges: held at the clip.
        {{1135, 639}, {1023, 767}},
    };
    for (const Case& testCase : cases) {
        PushEvent(MotionEvent(testCase.screen.x, testCase.screen.y));
        const std::vector<MSG> messages = DrainMessages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
        EXPECT_EQ(Unpack(messages[0].lParam), testCase.client);
        EXPECT_EQ(messages[1].message, WM_SETCURSOR);
        EXPECT_EQ(messages[1].wParam, reinterpret_cast<WPARAM>(m_window));
        EXPECT_EQ(messages[1].lParam, HTCLIENT);
        // Every message carries the cursor as its point.
        EXPECT_EQ(messages[1].pt.x, testCase.client.x);
        EXPECT_EQ(messages[1].pt.y, testCase.client.y);
    }
}

TEST_F(MouseTest, TheClipHoldsTheCursorAndMovesThePointerBack)
{
    PushEvent(MotionEvent(500, 500));
    DrainMessages();
    const RECT clip{0, 0, 100, 100};
    ClipCursor(&clip);
    // The cursor was pulled into the clip at once.
    PushEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1));
    const std::vector<MSG> press = DrainMessages();
    ASSERT_EQ(press.size(), 1u);
    EXPECT_EQ(Unpack(press[0].lParam), (Point{99, 99}));

    PushEvent(MotionEvent(150, 20));
    EXPECT_EQ(Moves(), (std::vector<Point>{{99, 20}}));
    // Relative movement starts from where the clip put the pointer.
    g_mouse.relative = true;
    PushEvent(MotionEvent(0, 0, -10, 0));
    EXPECT_EQ(Moves(), (std::vector<Point>{{89, 20}}));

    // A rectangle that misses the desktop, or spans more than it, clips to it.
    for (const RECT& wide : {RECT{2000, 2000, 2100, 2100},
                             RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}) {
        RECT current{};
        EXPECT_TRUE(ClipCursor(&wide));
        EXPECT_TRUE(GetClipCursor(&current));
        EXPECT_EQ(current.left, 0);
        EXPECT_EQ(current.right, 1024);
        EXPECT_EQ(current.bottom, 768);
    }
    RECT current{};
    ClipCursor(nullptr);
    EXPECT_FALSE(GetClipCursor(&current));
}

TEST_F(MouseTest, SetCursorPosMovesTheCursorInsideTheClip)
{
    g_mouse.relative = true;
    EXPECT_TRUE(SetCursorPos(-5, -5));
    EXPECT_EQ(Moves(), (std::vector<Point>{{0, 0}}));

    // Outside relative mode the platform pointer is warped; the motion event
    // that follows moves the cursor (the offscreen driver gives it no window).
    g_mouse.relative = false;
    Letterbox();
    EXPECT_TRUE(SetCursorPos(512, 384));
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 568);
    EXPECT_EQ(y, 320);

    g_mouse.focus = nullptr;
    EXPECT_FALSE(SetCursorPos(10, 10));
}

TEST_F(MouseTest, ButtonsBecomeButtonMessages)
{
    struct Step {
        Uint32 type;
        Uint8 button;
        Uint8 clicks;
    };
    struct Expected {
        UINT message;
        WPARAM wParam;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Expected> expected;
    };
    const Uint32 down = SDL_MOUSEBUTTONDOWN;
    const Uint32 up = SDL_MOUSEBUTTONUP;
    const Case cases[] = {
        {"a left double click",
         {{down, 1, 1}, {up, 1, 1}, {down, 1, 2}, {up, 1, 2}},
         {{WM_LBUTTONDOWN, MK_LBUTTON},
          {WM_LBUTTONUP, 0},
          {WM_LBUTTONDBLCLK, MK_LBUTTON},
          {WM_LBUTTONUP, 0}}},
        {"the middle button never double-clicks",
         {{down, 2, 1}, {up, 2, 1}, {down, 2, 2}, {up, 2, 2}},
         {{WM_MBUTTONDOWN, MK_MBUTTON},
          {WM_MBUTTONUP, 0},
          {WM_MBUTTONDOWN, MK_MBUTTON},
          {WM_MBUTTONUP, 0}}},
        {"right while left is held",
         {{down, 1, 1}, {down, 3, 1}, {up, 3, 1}, {up, 1, 1}},
         {{WM_LBUTTONDOWN, MK_LBUTTON},
          {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
          {WM_RBUTTONUP, MK_LBUTTON},
          {WM_LBUTTONUP, 0}}},
        {"the X buttons",
         {{down, 4, 1}, {up, 4, 1}, {down, 5, 1}, {up, 5, 1}},
         {{WM_XBUTTONDOWN, MK_XBUTTON1 | XBUTTON1_WPARAM},
          {WM_XBUTTONUP, XBUTTON1_WPARAM},
          {WM_XBUTTONDOWN, MK_XBUTTON2 | XBUTTON2_WPARAM},
          {WM_XBUTTONUP, XBUTTON2_WPARAM}}},
        {"buttons past the fifth make nothing", {{down, 6, 1}, {down, 200, 1}, {up, 200, 1}}, {}},
    };
    PushEvent(MotionEvent(30, 40));
    DrainMessages();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (const Step& step : testCase.steps)
            PushEvent(ButtonEvent(step.type, step.button, step.clicks));
        const std::vector<MSG> messages = DrainMessages();
        ASSERT_EQ(messages.size(), testCase.expected.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].message, testCase.expected[i].message) << i;
            EXPECT_EQ(messages[i].wParam, testCase.expected[i].wParam) << i;
            EXPECT_EQ(Unpack(messages[i].lParam), (Point{30, 40}));
        }
    }
}

// The mouse events SDL makes of a touch become messages that carry the touch
// signature for whoever takes them; a mouse's own carry none.
TEST_F(MouseTest, TheMessagesATouchMakesCarryTheTouchSignature)
{
    SDL_Event touchMotion = MotionEvent(30, 40);
    touchMotion.motion.which = SDL_TOUCH_MOUSEID;
    SDL_Event touchDown = ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1);
    touchDown.button.which = SDL_TOUCH_MOUSEID;
    SDL_Event touchUp = ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1);
    touchUp.button.which = SDL_TOUCH_MOUSEID;
    for (const SDL_Event& event : {touchMotion, touchDown, touchUp,
                                   ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1),
                                   ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1)})
        PushEvent(event);
    struct Taken {
        UINT message;
        LPARAM extraInfo;
        bool touch;
    };
    std::vector<Taken> taken;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_SETCURSOR)
            taken.push_back({message.message, GetMessageExtraInfo(), Zel::IsTouchMouseMessage()});
    }
    ASSERT_EQ(taken.size(), 5u);
    const UINT expected[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN,
                             WM_LBUTTONUP};
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const bool fromTouch = i < 3;
        EXPECT_EQ(taken[i].message, expected[i]) << i;
        EXPECT_EQ(taken[i].extraInfo, fromTouch ? kTouchMessageSignature : 0) << i;
        EXPECT_EQ(taken[i].touch, fromTouch) << i;
    }
}

TEST_F(MouseTest, KeyModifiersAreMouseFlags)
{
    SDL_Event shift{};
    shift.type = SDL_KEYDOWN;
    shift.key.windowID = SDL_GetWindowID(m_sdlWindow);
    shift.key.keysym.mod = KMOD_LSHIFT | KMOD_RCTRL;
    PushEvent(shift);
    PushEvent(MotionEvent(1, 2));
    const std::vector<MSG> messages = DrainMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(messages[0].wParam, MK_SHIFT | MK_CONTROL);
}

TEST_F(MouseTest, WheelStepsAreWheelDeltasAtTheScreenPoint)
{
    SDL_SetWindowPosition(m_sdlWindow, 10, 20);
    PushEvent(MotionEvent(30, 40));
    PushEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1));
    DrainMessages();
    struct Case {
        Sint32 x;
        Sint32 y;
        std::vector<std::pair<UINT, WPARAM>> expected;
    };
    const Case cases[] = {
        {0, 1, {{WM_MOUSEWHEEL, 0x0078'0000 | MK_LBUTTON}}},
        {0, -1, {{WM_MOUSEWHEEL, 0xFFFF'FFFF'FF88'0000 | MK_LBUTTON}}},
        {2, -1,
         {{WM_MOUSEHWHEEL, 0x00F0'0000 | MK_LBUTTON},
          {WM_MOUSEWHEEL, 0xFFFF'FFFF'FF88'0000 | MK_LBUTTON}}},
        {0, 0, {}},
    };
    for (const Case& testCase : cases) {
        PushEvent(WheelEvent(testCase.x, testCase.y));
        const std::vector<MSG> messages = DrainMessages();
        ASSERT_EQ(messages.size(), testCase.expected.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].message, testCase.expected[i].first);
            EXPECT_EQ(messages[i].wParam, testCase.expected[i].second);
            // Not made relative to the window.
            EXPECT_EQ(Unpack(messages[i].lParam), (Point{40, 60}));
        }
    }
}

TEST_F(MouseTest, RelativeModeFollowsTheWishAndAHiddenClippedCursor)
{
    struct Case {
        const char* name;
        bool focused;
        bool wanted;
        bool clipped;
        bool hidden;
        bool relative;
    };
    const Case cases[] = {
        {"wanted", true, true, false, false, true},
        {"not wanted", true, false, false, false, false},
        {"clipped and hidden", true, false, true, true, true},
        {"clipped and shown", true, false, true, false, false},
        {"hidden without a clip", true, false, false, true, false},
        {"no focused window", false, true, false, false, false},
    };
    const RECT clip{0, 0, 100, 100};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        g_mouse.focus = testCase.focused ? m_sdlWindow : nullptr;
        g_mouse.relative = !testCase.relative;
        SDL_ShowCursor(testCase.hidden ? SDL_DISABLE : SDL_ENABLE);
        ClipCursor(testCase.clipped ? &clip : nullptr);
        Zel::SetRelativeMouseWanted(testCase.wanted);
        EXPECT_EQ(g_mouse.relative, testCase.relative);
    }
    SDL_ShowCursor(SDL_ENABLE);
}

TEST_F(MouseTest, LeavingRelativeModePutsThePointerAtTheCursor)
{
    Zel::SetRelativeMouseWanted(true);
    ASSERT_TRUE(g_mouse.relative);
    SetCursorPos(200, 100);
    EXPECT_EQ(Moves(), (std::vector<Point>{{200, 100}}));
    Zel::SetRelativeMouseWanted(false);
    EXPECT_FALSE(g_mouse.relative);
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    // The warp's own motion is dropped.
    EXPECT_TRUE(DrainMessages().empty());
}

// SDL's offscreen driver makes no system cursors.
char g_cursorStorage[8];
int g_cursorShown = SDL_ENABLE;

constexpr Zel::CursorBackend kFakeCursors{
    [](SDL_SystemCursor) { return reinterpret_cast<SDL_Cursor*>(&g_cursorStorage[0]); },
    [](SDL_Cursor*) {},
    [](SDL_Cursor*) {},
    [](int toggle) {
        if (toggle != SDL_QUERY)
            g_cursorShown = toggle;
        return g_cursorShown;
    },
    [](Uint32, SDL_TimerCallback, void*) { return SDL_TimerID{0}; },
    [](SDL_TimerID) { return SDL_FALSE; },
};

class CursorTest : public MouseTest {
protected:
    void SetUp() override
    {
        MouseTest::SetUp();
        g_cursorShown = SDL_ENABLE;
        m_previousCursors = Zel::SetCursorBackend(kFakeCursors);
    }
    void TearDown() override
    {
        Zel::ReleaseAllCursors();
        Zel::SetCursorBackend(m_previousCursors);
        MouseTest::TearDown();
    }

    static HCURSOR MakeCursor()
    {
        return Zel::CreateCursorObject({reinterpret_cast<SDL_Cursor*>(&g_cursorStorage[1])}, {0},
                                       {0});
    }

    Zel::CursorBackend m_previousCursors{};
};

TEST_F(CursorTest, TheArrowIsCurrentFirstAndStaysWhenDestroyed)
{
    const HCURSOR arrow = Zel::LoadCursorById(32512);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(DestroyCursor(arrow));
    const HCURSOR created = MakeCursor();
    EXPECT_EQ(SetCursor(created), arrow);
    EXPECT_EQ(SetCursor(created), created);
    EXPECT_EQ(g_cursorShown, SDL_ENABLE);
}

TEST_F(CursorTest, DestroyingTheCurrentCursorLeavesNoneAndHidesIt)
{
    const HCURSOR created = MakeCursor();
    SetCursor(created);
    EXPECT_TRUE(DestroyCursor(created));
    EXPECT_EQ(g_cursorShown, SDL_DISABLE);
    EXPECT_EQ(SetCursor(nullptr), nullptr);

    SetLastError(0);
    EXPECT_FALSE(DestroyCursor(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
}

TEST_F(CursorTest, TheDefaultProcedureSetsTheClassCursor)
{
    const HCURSOR classCursor = MakeCursor();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &RecordingProcedure;
    windowClass.hCursor = classCursor;
    windowClass.lpszClassName = "Cursor Window";
    RegisterClassA(&windowClass);
    const HWND window = CreateWindowExA(0, "Cursor Window", nullptr, 0, 0, 0, 0, 0, nullptr,
                                        nullptr, nullptr, nullptr);
    EXPECT_EQ(DefWindowProcA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), HTCLIENT),
              1);
    EXPECT_EQ(SetCursor(nullptr), classCursor);
}

} // namespace
