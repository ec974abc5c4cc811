#include "platform/win32/WindowMessages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/KeyTables.h"
#include "platform/PlatformCore.h"
#include "platform/StrConv.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/WindowModes.h"
#include "platform/win32/Windows.h"

namespace Zel {

namespace {

// Key-message lParam bits: the repeat count of 1, the previous key state
// (set for a repeat) and the transition state (set for a release).
constexpr std::uint32_t kKeyRepeatCount = 0x1;
constexpr std::uint32_t kKeyWasDown = 0x40000000;
constexpr std::uint32_t kKeyReleased = 0xC0000000;
constexpr LPARAM kCharacterLParam = 1;

constexpr StrConv kUTF8ToUTF16{kEncodingUTF8, kEncodingUTF16LE};
constexpr StrConv kUTF8ToSystem{kEncodingUTF8, kEncodingSystem};

std::atomic<bool> g_applicationInactive{false};

HWND_Mac* WindowOfEvent(Uint32 windowId)
{
    return WindowOfSdlWindow(SDL_GetWindowFromID(windowId));
}

void PostInput(HWND_Mac& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PostToThread(MSG{&window, message, wParam, lParam, 0, {0, 0}}, window.ownerThread, false);
}

// The system's quit (SIGINT, SIGTERM, the desktop's own quit) ends the
// program at once: every message loop that owns a window reads WM_QUIT
// with exit code 0 and shuts down in order. Only a window's own close asks
// the player first (WM_CLOSE). With no window to end a loop, the program
// ends here.
void EndEveryMessageLoop()
{
    std::vector<DWORD> threads;
    for (const PostTarget& target : BroadcastTargets()) {
        if (std::find(threads.begin(), threads.end(), target.ownerThread) == threads.end())
            threads.push_back(target.ownerThread);
    }
    if (threads.empty())
        ExitApp(0, false);
    for (const DWORD thread : threads)
        PostToThread(MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}}, thread, true);
}

void TranslateKey(const SDL_KeyboardEvent& key)
{
    SetKeyModifierState(key.keysym.mod);
    HWND_Mac* window = WindowOfEvent(key.windowID);
    if (!window)
        return;
    const std::uint16_t virtualKey = GenericVirtualKey(KeycodeToVirtualKey(key.keysym.sym));
    const std::uint32_t scanBits =
        static_cast<std::uint32_t>(ScancodeToPCScanCode(key.keysym.scancode)) << 16;
    if (virtualKey == 0 || scanBits == 0)
        return;
    std::uint32_t bits = scanBits;
    if (key.type == SDL_KEYDOWN)
        bits |= kKeyRepeatCount | (key.repeat ? kKeyWasDown : 0);
    else
        bits |= kKeyRepeatCount | kKeyReleased;
    PostInput(*window, key.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, virtualKey,
              static_cast<std::int32_t>(bits));
}

// A wide window gets each UTF-16 unit, an ANSI window each byte of the text
// in the system code page, sign-extended as a Win32 char is.
void TranslateText(const SDL_TextInputEvent& input)
{
    HWND_Mac* window = WindowOfEvent(input.windowID);
    if (!window)
        return;
    // A pushed event need not be terminated within its buffer.
    const std::size_t length = strnlen(input.text, sizeof input.text);
    if (window->flags & HWND_Mac::kWideProcedure) {
        std::u16string units;
        StrCopy(units, input.text, length, kUTF8ToUTF16);
        for (const char16_t unit : units)
            PostInput(*window, WM_CHAR, unit, kCharacterLParam);
        return;
    }
    std::string bytes;
    StrCopy(bytes, input.text, length, kUTF8ToSystem);
    for (const char byte : bytes)
        PostInput(*window, WM_CHAR,
                  static_cast<WPARAM>(static_cast<std::intptr_t>(static_cast<signed char>(byte))),
                  kCharacterLParam);
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (!WindowOfSdlWindow(GetKeyboardFocusWindow()))
            g_applicationInactive.exchange(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        g_applicationInactive.exchange(false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        // The close box of the window: the window's procedure decides (the
        // game asks whether to quit).
        if (HWND_Mac* window = WindowOfEvent(event.windowID))
            PostInput(*window, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A desktop window can be resized by its user: the client keeps its
        // size and is letterboxed into the new one.
        if (HWND_Mac* window = WindowOfEvent(event.windowID)) {
            UpdateWindowScale(*window);
            UpdateWindowViewport(*window);
        }
        break;
    default:
        break;
    }
}

} // namespace

void TranslatePlatformEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        EndEveryMessageLoop();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        TranslateMouseEvent(event);
        break;
    default:
        break;
    }
}

bool IsApplicationInactive()
{
    return g_applicationInactive.load();
}

} // namespace Zel
