// What the window, message, mouse and window-mode tests share: SDL started
// once per program with the window-message translation as the only event
// route, the main thread registered, and a fresh 1024 x 768 window of a class
// whose procedure records every message that reaches it.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <mutex>
#include <vector>

#include "platform/PlatformCore.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/WindowMessages.h"
#include "platform/win32/Windows.h"

namespace Zel::Test {

struct Delivery {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Delivery>& Deliveries()
{
    static std::vector<Delivery> deliveries;
    return deliveries;
}

// What the recording procedure answers, so that a test can tell it ran.
constexpr LRESULT kRecordedResult = 0x5A;

inline LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Deliveries().push_back({window, message, wParam, lParam});
    return kRecordedResult;
}

inline constexpr const char* kTestClassName = "Test Window";
inline constexpr UINT kTestClassStyle = 11;
inline constexpr DWORD kTestExtendedStyle = 0x40000;
inline constexpr int kTestWidth = 1024;
inline constexpr int kTestHeight = 768;

inline void StartTestPlatform()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InitPlatform();
        SetEventRoutes({&TranslatePlatformEvent});
    });
    RegisterMainThread();
}

inline ATOM RegisterTestClass(const char* name = kTestClassName, int extraBytes = 0)
{
    WNDCLASSA windowClass{};
    windowClass.style = kTestClassStyle;
    windowClass.lpfnWndProc = &RecordingProcedure;
    windowClass.cbClsExtra = extraBytes;
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass);
}

// Every window on the SDL window, destroyed; the desktop window stays.
inline void DestroyTestWindows()
{
    for (const HWND window : ListedWindows()) {
        if (FindWindowRecord(window)->sdlWindow)
            DestroyWindow(window);
    }
}

// Every message the queue holds after a pump, in search order.
inline std::vector<MSG> DrainMessages(UINT first = 0, UINT last = 0)
{
    std::vector<MSG> messages;
    MSG message{};
    while (PeekMessageA(&message, nullptr, first, last, PM_REMOVE))
        messages.push_back(message);
    return messages;
}

inline std::vector<UINT> MessageNumbers(const std::vector<MSG>& messages)
{
    std::vector<UINT> numbers;
    for (const MSG& message : messages)
        numbers.push_back(message.message);
    return numbers;
}

inline void PushEvent(SDL_Event event)
{
    SDL_PushEvent(&event);
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartTestPlatform();
        RegisterTestClass();
        DestroyTestWindows();
        // Each window takes the SDL window's size and is centred on the
        // display, which SDL's offscreen driver makes 1024 x 768.
        SDL_Window* sdlWindow = GetTestGLWindow();
        ASSERT_NE(sdlWindow, nullptr);
        SDL_SetWindowFullscreen(sdlWindow, 0);
        SDL_SetWindowSize(sdlWindow, kTestWidth, kTestHeight);
        m_window = CreateWindowExA(kTestExtendedStyle, kTestClassName, "Test", 0, CW_USEDEFAULT,
                                   CW_USEDEFAULT, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
        m_record = FindWindowRecord(m_window);
        m_sdlWindow = m_record->sdlWindow;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ClearMessageQueue();
        Deliveries().clear();
    }

    void TearDown() override
    {
        DestroyTestWindows();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ClearMessageQueue();
    }

    HWND m_window = nullptr;
    HWND_Mac* m_record = nullptr;
    SDL_Window* m_sdlWindow = nullptr;
};

} // namespace Zel::Test
