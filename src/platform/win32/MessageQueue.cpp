#include "platform/win32/MessageQueue.h"

#include <SDL.h>

#include "platform/PlatformCore.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/ThreadHANDLE.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"

namespace {

// Serves thread ids without a handle, thread 0 included. Never destroyed, so
// that threads posting at exit find it intact.
ThreadMessageQueue& FallbackQueue()
{
    static ThreadMessageQueue* const queue = new ThreadMessageQueue;
    return *queue;
}

// A thread's queue, with a reference on its handle held while it is used so
// that a thread ending meanwhile cannot take the queue away.
class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId) : handle_(Zel::AcquireThreadHandle(threadId)) {}
    ~ThreadQueue() { CloseHandle(handle_); }
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    ThreadMessageQueue* operator->() const
    {
        return handle_ ? &handle_->MessageQueue() : &FallbackQueue();
    }

private:
    ThreadHANDLE* const handle_;
};

// The extra information of the message this thread took last.
thread_local LPARAM t_lastExtraInfo = 0;

bool IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

} // namespace

BOOL PeekMessageA(MSG* message, HWND, UINT first, UINT last, UINT removeFlags)
{
    if (!message)
        return FALSE;
    Zel::PumpPlatformEvents();
    LPARAM extraInfo = 0;
    if (!ThreadQueue(GetCurrentThreadId())->Search(message, first, last,
                                                   (removeFlags & PM_REMOVE) != 0, &extraInfo))
        return FALSE;
    t_lastExtraInfo = extraInfo;
    if (Zel::IsCharacterMessage(message->message))
        message->wParam = Zel::CharacterToAnsi(message->message, message->wParam);
    return TRUE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last)
{
    if (!message)
        return FALSE;
    while (!PeekMessageA(message, window, first, last, PM_REMOVE)) {
    }
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* message)
{
    if (!message)
        return FALSE;
    // The platform's text input carries no control characters: the keys
    // whose character is one make it here, with the key's code as it.
    const WPARAM key = message->wParam;
    if (message->message == WM_KEYDOWN &&
        (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE))
        PostMessageA(message->hwnd, WM_CHAR, key, message->lParam);
    return IsKeyMessage(message->message) ? TRUE : FALSE;
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Other threads post too, so the windows are looked up in the forms
    // that are safe while the main thread makes and destroys them.
    if (window == HWND_BROADCAST) {
        const std::vector<Zel::PostTarget> targets = Zel::BroadcastTargets();
        for (const Zel::PostTarget& target : targets)
            Zel::PostToThread(MSG{target.window, message, wParam, lParam, 0, {0, 0}},
                              target.ownerThread, true);
        return targets.empty() ? FALSE : TRUE;
    }
    DWORD ownerThread = 0;
    const bool known = Zel::FindWindowOwner(window, &ownerThread);
    Zel::PostToThread(MSG{known ? window : nullptr, message, wParam, lParam, 0, {0, 0}},
                      ownerThread, true);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    Zel::PostToThread(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {0, 0}},
                      GetCurrentThreadId(), true);
}

LPARAM GetMessageExtraInfo()
{
    return t_lastExtraInfo;
}

namespace Zel {

void PostToThread(const MSG& message, DWORD threadId, bool posted, LPARAM extraInfo)
{
    QueuedMessage queued{message, posted, extraInfo};
    queued.msg.time = SDL_GetTicks();
    queued.msg.pt = GetCursorMessagePoint();
    ThreadQueue(threadId)->Append(queued);
}

bool IsTouchMouseMessage()
{
    return (t_lastExtraInfo & kTouchSignatureMask) == kTouchMessageSignature;
}

void RemoveWindowMessages(HWND window)
{
    ThreadQueue(GetCurrentThreadId())->RemoveWindowMessages(window);
}

void ClearMessageQueue()
{
    RemoveWindowMessages(nullptr);
}

} // namespace Zel
