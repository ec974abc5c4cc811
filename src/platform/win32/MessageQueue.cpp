#include "platform/win32/MessageQueue.h"

#include <SDL.h>

#include <deque>
#include <mutex>

#include "platform/PlatformCore.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"

namespace {

struct QueuedMessage {
    MSG msg;
    bool posted;
};

struct MessageQueue {
    std::mutex lock;
    std::deque<QueuedMessage> messages;
};

MessageQueue& Queue()
{
    static MessageQueue queue;
    return queue;
}

enum class Pass { Posted, Input, Timer, Quit };

bool Matches(const QueuedMessage& queued, Pass pass, UINT first, UINT last)
{
    const UINT number = queued.msg.message;
    const bool inRange = number >= first && number <= last;
    switch (pass) {
    case Pass::Posted:
        return inRange && queued.posted;
    case Pass::Input:
        return inRange && number != WM_QUIT && number != WM_TIMER;
    case Pass::Timer:
        return inRange && number == WM_TIMER;
    case Pass::Quit:
        return number == WM_QUIT;
    }
    return false;
}

bool SearchQueue(MSG* out, UINT first, UINT last, bool remove)
{
    if (first == 0 && last == 0) {
        first = 1;
        last = 0xFFFF;
    } else if (first == 0) {
        first = 1;
    }
    auto& queue = Queue();
    std::lock_guard lock(queue.lock);
    for (Pass pass : {Pass::Posted, Pass::Input, Pass::Timer, Pass::Quit}) {
        for (auto it = queue.messages.begin(); it != queue.messages.end(); ++it) {
            if (!Matches(*it, pass, first, last))
                continue;
            *out = it->msg;
            if (remove)
                queue.messages.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace

BOOL PeekMessageA(MSG* message, HWND, UINT first, UINT last, UINT removeFlags)
{
    if (!message)
        return FALSE;
    Zel::PumpPlatformEvents();
    return SearchQueue(message, first, last, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* message, HWND window, UINT first, UINT last)
{
    if (!message)
        return FALSE;
    while (!PeekMessageA(message, window, first, last, PM_REMOVE)) {
    }
    return message->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*)
{
    // Character messages come from the platform's text-input events, so no
    // key message needs translating into one.
    return FALSE;
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (!message)
        return 0;
    HWND_Mac* window = Zel::FindWindowRecord(message->hwnd);
    if (!window || !window->procedure)
        return 0;
    return window->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window == HWND_BROADCAST) {
        const std::size_t count = Zel::LiveWindowCount();
        for (std::size_t i = 0; i < count; ++i)
            Zel::PostToQueue(MSG{Zel::LiveWindowAt(i), message, wParam, lParam, 0, {0, 0}}, true);
        return count > 0 ? TRUE : FALSE;
    }
    if (!Zel::FindWindowRecord(window))
        window = nullptr;
    Zel::PostToQueue(MSG{window, message, wParam, lParam, 0, {0, 0}}, true);
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    Zel::PostToQueue(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {0, 0}}, true);
}

namespace Zel {

void PostToQueue(const MSG& message, bool posted)
{
    QueuedMessage queued{message, posted};
    queued.msg.time = SDL_GetTicks();
    auto& queue = Queue();
    std::lock_guard lock(queue.lock);
    if (message.message == WM_TIMER) {
        for (const auto& existing : queue.messages) {
            if (existing.msg.message == WM_TIMER && existing.msg.hwnd == message.hwnd &&
                existing.msg.wParam == message.wParam)
                return;
        }
    }
    queue.messages.push_back(queued);
}

void RemoveWindowMessages(HWND window)
{
    auto& queue = Queue();
    std::lock_guard lock(queue.lock);
    std::erase_if(queue.messages, [window](const QueuedMessage& queued) {
        return window == nullptr || queued.msg.hwnd == window;
    });
}

void ClearMessageQueue()
{
    RemoveWindowMessages(nullptr);
}

} // namespace Zel
