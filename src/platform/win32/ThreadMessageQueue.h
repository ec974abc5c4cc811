// One thread's queue of window messages: the messages posted to the thread's
// windows, oldest first, and the messages sent to them for delivery on the
// thread. Each ThreadHANDLE carries one, and a fallback queue serves thread
// ids without a handle. The search order gives posted messages first, then
// input made from platform events, then timers, and the quit message last.
// Any thread may append; only the owner thread searches.
#pragma once

#include <deque>
#include <future>
#include <mutex>

#include "platform/WinTypes.h"

struct QueuedMessage {
    // The time and point are those of the moment the message was queued.
    MSG msg{};
    // True for messages posted by PostMessageA and TranslateMessage, false
    // for input messages made from platform events.
    bool posted = false;
    // What GetMessageExtraInfo answers once the message is taken: the touch
    // signature for a mouse message made from a touch, else 0.
    LPARAM extraInfo = 0;
};

class ThreadMessageQueue {
public:
    ThreadMessageQueue() = default;
    ThreadMessageQueue(const ThreadMessageQueue&) = delete;
    ThreadMessageQueue& operator=(const ThreadMessageQueue&) = delete;
    // Drops every message; a sender still waiting gets a broken promise.
    ~ThreadMessageQueue() = default;

    // Appends the message, unless it is a WM_TIMER and the queue already
    // holds one for the same window and timer id.
    void Append(const QueuedMessage& message);
    // Finds the first message in the range (first and last both 0: every
    // message; first 0 means 1) by the search order, copies it out (and its
    // extra information, when asked) and, when asked, removes it. A WM_QUIT
    // matches even outside the range.
    bool Search(MSG* out, UINT first, UINT last, bool remove, LPARAM* extraInfo = nullptr);
    // Drops every message for the window; every message for null.
    void RemoveWindowMessages(HWND window);

    // Queues a message to be delivered to the window's procedure on the
    // owner thread at its next search; the future receives the result.
    std::future<LRESULT> Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                              bool wide);
    // Calls the window procedure of every sent message, oldest first, with no
    // queue lock held, and answers each sender.
    void DeliverSentMessages();

private:
    struct SentMessage {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool wide;
        std::promise<LRESULT> result;
    };

    bool TakeSentMessage(SentMessage* sent);
    bool SearchMessages(MSG* out, UINT first, UINT last, bool remove, LPARAM* extraInfo);

    std::mutex messageLock_;
    std::deque<QueuedMessage> messages_;
    std::mutex sentLock_;
    std::deque<SentMessage> sent_;
};
