// The render window's procedure and the application's activation: what the
// frame loop's dispatched messages do (keys, characters, mouse, focus,
// activation, close), and the console line the loop shows and executes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/WinTypes.h"

LRESULT RenderWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// 1 when the key-down must be swallowed (F10), else 0. Arrow keys move the
// console line's cursor and history while it is open.
int HandleKeyDownMessage(WPARAM key);
// 1 when the character was handled: the console key, a character typed into
// the open console line, or one the GUI took.
int HandleCharMessage(int character);
// The console line editor: backspace, Tab completion, enter, escape, and
// insertion of every other character.
void EditConsoleLine(int character);
// Left and right move the cursor; up, down and right on an empty line walk
// the console history.
void NavigateConsoleLine(int key);

// Pause the game when the application loses activation, and resume it when it
// comes back, without clearing a pause the player made.
void DeactivateApp();
void ActivateApp();
bool IsAppActive();

// Posts a mouse move at (x, y) to the engine's input object; the result of
// the posting, 0 without an input object. The flags are not used.
int PostMouseMove(WPARAM flags, int x, int y);

namespace Zel {

// The line holds at most this many characters; more are lost.
inline constexpr std::size_t kConsoleLineLength = 500;

// The console line of the render window. Open only with cheats enabled; the
// loop runs the line when the execute flag is set.
struct ConsoleLine {
    bool open = false;
    bool execute = false;
    std::string text;
    int cursor = 0;
    // The first Tab candidate shown when there are too many to show at once.
    int scrollOffset = 0;
    // Opening the console acquired the input device, so closing it releases
    // the device again.
    bool inputWasReleased = false;
};

ConsoleLine& GetConsoleLine();

// The engine's input object as the render window drives it: mouse messages
// become its window events, the console acquires and releases it, and the
// window hides the platform cursor over the client area through it. The
// owner of the input object registers it; without one, mouse messages and
// typing take the default processing.
class WindowInput {
public:
    virtual ~WindowInput() = default;
    // Non-zero while mouse devices deliver events.
    virtual std::uint32_t GetDeviceFlags() const = 0;
    virtual bool IsAcquired() const = 0;
    virtual void Acquire() = 0;
    virtual void Unacquire() = 0;
    // Forgets every pressed key and button.
    virtual void ClearState() = 0;
    virtual void ShowCursor(bool shown) = 0;
    // A window event: the message type, its word parameter and the position
    // (y << 16) | x with y counted from the bottom. Returns the posting
    // result.
    virtual int PostWindowEvent(UINT type, WPARAM wParam, std::uint32_t position) = 0;
};

void SetWindowInput(WindowInput* input);
WindowInput* GetWindowInput();

// What the render window reads of the client beyond CClientExoApp: the
// loaded talk table's language (which picks the console key), the in-game
// interface's mouse-look mark, and the key recording. The client registers
// it; without one the language is 0 and nothing is recorded.
class WindowClientServices {
public:
    virtual ~WindowClientServices() = default;
    virtual std::int32_t GetLanguage() const = 0;
    virtual void ClearMouseLook() = 0;
    virtual bool IsKeyRecording() const = 0;
    // The key-recording file; null when it is not open.
    virtual std::FILE* GetConsoleKeyRecorder() const = 0;
    // The client's main world clock.
    virtual std::uint64_t GetWorldClockMicroseconds() const = 0;
};

void SetWindowClientServices(WindowClientServices* services);

} // namespace Zel
