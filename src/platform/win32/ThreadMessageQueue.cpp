/*
 * Keeps two separately locked queues for one thread: queued messages, which a search copies out to
 * its caller, and sent messages, which are run through the window procedure on the spot. A search
 * delivers the sent messages, scans the queued ones and delivers again. The scan goes through the
 * whole queue once per pass, so the kind of a message outranks its age, and age decides within a
 * pass. A sender gets a future, which is fulfilled once the owner thread has run the procedure.
 */
#include "platform/win32/ThreadMessageQueue.h"

#include <algorithm>
#include <array>

#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"

namespace {

// The passes of a search, in order.
enum class Pass { Posted, Input, Timer, Quit };
constexpr std::array kSearchPasses{Pass::Posted, Pass::Input, Pass::Timer, Pass::Quit};

// Every message number a search without a filter can return; 0 never is.
constexpr UINT kFirstMessage = 1;
constexpr UINT kLastMessage = 0xFFFF;

bool Matches(const QueuedMessage& queued, Pass pass, UINT first, UINT last)
{
    const UINT number = queued.msg.message;
    const bool inRange = number >= first && number <= last;
    switch (pass) {
    case Pass::Posted:
        return inRange && queued.posted;
    case Pass::Input:
        // Posted messages in range were already taken by the earlier pass, so what is left for
        // this one is input. In the same way, a posted WM_TIMER is found with the posted messages
        // and not in the timer pass.
        return inRange && number != WM_QUIT && number != WM_TIMER;
    case Pass::Timer:
        return inRange && number == WM_TIMER;
    case Pass::Quit:
        return number == WM_QUIT;
    }
    return false;
}

bool IsSameTimer(const QueuedMessage& queued, const MSG& timer)
{
    return queued.msg.message == WM_TIMER && queued.msg.hwnd == timer.hwnd &&
           queued.msg.wParam == timer.wParam;
}

} // namespace

void ThreadMessageQueue::Append(const QueuedMessage& message)
{
    std::lock_guard lock(messageLock_);
    // A timer that fires repeatedly while the thread is busy leaves one entry, not a growing
    // backlog.
    if (message.msg.message == WM_TIMER &&
        std::any_of(messages_.begin(), messages_.end(),
                    [&](const QueuedMessage& queued) { return IsSameTimer(queued, message.msg); }))
        return;
    messages_.push_back(message);
}

bool ThreadMessageQueue::Search(MSG* out, UINT first, UINT last, bool remove, LPARAM* extraInfo)
{
    DeliverSentMessages();
    const bool found = SearchMessages(out, first, last, remove, extraInfo);
    // Catches messages sent while the scan ran, so their senders need not wait for the next
    // search.
    DeliverSentMessages();
    return found;
}

bool ThreadMessageQueue::SearchMessages(MSG* out, UINT first, UINT last, bool remove,
                                        LPARAM* extraInfo)
{
    // A range of 0 to 0x200 becomes 1 to 0x200, while 0 to 0 becomes 1 to 0xFFFF.
    if (first == 0 && last == 0) {
        first = kFirstMessage;
        last = kLastMessage;
    } else if (first == 0) {
        first = kFirstMessage;
    }
    std::lock_guard lock(messageLock_);
    for (const Pass pass : kSearchPasses) {
        const auto found = std::find_if(messages_.begin(), messages_.end(),
                                        [&](const QueuedMessage& queued) {
                                            return Matches(queued, pass, first, last);
                                        });
        if (found == messages_.end())
            continue;
        *out = found->msg;
        if (extraInfo != nullptr)
            *extraInfo = found->extraInfo;
        if (remove)
            messages_.erase(found);
        return true;
    }
    return false;
}

void ThreadMessageQueue::RemoveWindowMessages(HWND window)
{
    std::lock_guard lock(messageLock_);
    std::erase_if(messages_, [window](const QueuedMessage& queued) {
        // Messages in the sent queue are not affected and are still delivered.
        return window == nullptr || queued.msg.hwnd == window;
    });
}

std::future<LRESULT> ThreadMessageQueue::Send(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam, bool wide)
{
    std::lock_guard lock(sentLock_);
    sent_.push_back(SentMessage{window, message, wParam, lParam, wide, {}});
    // The future is taken under the lock, because the owner thread may move the entry out as soon
    // as the lock is free.
    return sent_.back().result.get_future();
}

void ThreadMessageQueue::DeliverSentMessages()
{
    SentMessage sent{};
    // Each message is moved out under the lock and run after it is released, so a window procedure
    // can itself send to or search this queue. Anything sent meanwhile is picked up by the same
    // loop.
    while (TakeSentMessage(&sent)) {
        const auto procedure =
            reinterpret_cast<WNDPROC>(GetWindowLongA(sent.window, GWLP_WNDPROC));
        const LRESULT result =
            sent.wide
                ? CallWindowProcW(procedure, sent.window, sent.message, sent.wParam, sent.lParam)
                : CallWindowProcA(procedure, sent.window, sent.message, sent.wParam, sent.lParam);
        sent.result.set_value(result);
    }
}

bool ThreadMessageQueue::TakeSentMessage(SentMessage* sent)
{
    std::lock_guard lock(sentLock_);
    if (sent_.empty())
        return false;
    *sent = std::move(sent_.front());
    sent_.pop_front();
    return true;
}
