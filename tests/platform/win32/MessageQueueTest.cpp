// The per-thread message queues: the search order (posted, input, timers,
// then the quit message even outside the filter), merged timers, filtered
// and non-removing peeks, the owner thread's queue, posts from another thread
// while windows come and go, sent messages, and the wide characters a peek
// hands back in the system code page.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "platform/win32/ThreadMessageQueue.h"
#include "WindowTestSupport.h"

namespace {

using namespace Zel::Test;

class MessageQueueTest : public WindowTest {
protected:
    void Queue(UINT message, WPARAM wParam, bool posted)
    {
        Zel::PostToThread(MSG{m_window, message, wParam, 0, 0, {0, 0}}, GetCurrentThreadId(),
                          posted);
    }
};

struct QueuedStep {
    UINT message;
    WPARAM wParam;
    bool posted;
};

struct SearchCase {
    const char* name;
    std::vector<QueuedStep> steps;
    UINT first;
    UINT last;
    std::vector<UINT> expected;
};

TEST_F(MessageQueueTest, SearchOrderAndFilters)
{
    const SearchCase cases[] = {
        {"posted before input, in order",
         {{WM_USER, 0, true}, {WM_KEYDOWN, 0, false}, {WM_USER + 1, 0, true}},
         0,
         0,
         {WM_USER, WM_USER + 1, WM_KEYDOWN}},
        {"input before timers", {{WM_TIMER, 1, false}, {WM_KEYDOWN, 0, false}}, 0, 0,
         {WM_KEYDOWN, WM_TIMER}},
        {"a posted quit first without a filter",
         {{WM_KEYDOWN, 0, false}, {WM_QUIT, 0, true}},
         0,
         0,
         {WM_QUIT, WM_KEYDOWN}},
        {"the quit last with a filter, although outside it",
         {{WM_KEYDOWN, 0, false}, {WM_QUIT, 0, true}},
         WM_KEYDOWN,
         WM_SYSDEADCHAR,
         {WM_KEYDOWN, WM_QUIT}},
        {"only key and character messages through a key filter",
         {{WM_USER, 0, true}, {WM_MOUSEMOVE, 0, false}, {WM_KEYDOWN, 0, false},
          {WM_CHAR, 0, false}},
         WM_KEYDOWN,
         WM_SYSDEADCHAR,
         {WM_KEYDOWN, WM_CHAR}},
        {"timers for the same id merge, other ids stay",
         {{WM_TIMER, 1, false}, {WM_TIMER, 1, true}, {WM_TIMER, 2, false}},
         0,
         0,
         {WM_TIMER, WM_TIMER}},
        {"a first of 0 means 1", {{WM_USER, 0, true}}, 0, WM_USER, {WM_USER}},
    };
    for (const SearchCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (const QueuedStep& step : testCase.steps)
            Queue(step.message, step.wParam, step.posted);
        EXPECT_EQ(MessageNumbers(DrainMessages(testCase.first, testCase.last)),
                  testCase.expected);
        Zel::ClearMessageQueue();
    }
}

TEST_F(MessageQueueTest, PeekWithoutRemovalReturnsTheSameMessageAgain)
{
    PostMessageA(m_window, WM_USER, 7, 0);
    MSG first{};
    MSG second{};
    ASSERT_TRUE(PeekMessageA(&first, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&second, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(first.wParam, 7u);
    EXPECT_EQ(second.wParam, 7u);
    EXPECT_EQ(second.hwnd, m_window);
}

TEST_F(MessageQueueTest, GetMessageIsFalseOnlyForQuit)
{
    PostMessageA(m_window, WM_USER, 0, 0);
    PostQuitMessage(5);
    MSG message{};
    EXPECT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.wParam, 5u);
}

TEST_F(MessageQueueTest, NullRecordFindsNothing)
{
    PostMessageA(m_window, WM_USER, 0, 0);
    EXPECT_FALSE(PeekMessageA(nullptr, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(GetMessageA(nullptr, nullptr, 0, 0));
}

TEST_F(MessageQueueTest, PeekHandsWideCharactersBackInTheSystemCodePage)
{
    // The window emulation runs on the CP1252 system code page here.
    Queue(WM_SYSCHAR, 0xFFFF'0003'00E9, true);
    Queue(WM_CHAR, 0x20AC, true);
    const std::vector<MSG> messages = DrainMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].wParam, 0x0003'FFE9u);
    EXPECT_EQ(messages[1].wParam, 0x20ACu);
}

struct ThreadPosts {
    HWND window;
    BOOL foundOwnQuit = FALSE;
};

DWORD PostFromAnotherThread(LPVOID parameter)
{
    auto* posts = static_cast<ThreadPosts*>(parameter);
    PostMessageA(posts->window, WM_USER, 1, 0);
    PostQuitMessage(9);
    // Only this thread's own queue holds the quit; it needs no pump.
    Zel::SuspendEventPump(true);
    MSG message{};
    posts->foundOwnQuit = PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) &&
                          message.message == WM_QUIT && message.wParam == 9;
    Zel::SuspendEventPump(false);
    return 0;
}

TEST_F(MessageQueueTest, MessagesGoToTheWindowOwnersQueue)
{
    Zel::StartPlatform(nullptr);
    ThreadPosts posts{m_window};
    const HANDLE thread = CreateThread(nullptr, 0, &PostFromAnotherThread, &posts, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_TRUE(posts.foundOwnQuit);
    const std::vector<MSG> messages = DrainMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, WM_USER);
    EXPECT_EQ(messages[0].hwnd, m_window);
}

struct RacingPosts {
    std::atomic<HWND> passing{nullptr};
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
};

DWORD PostWhileWindowsComeAndGo(LPVOID parameter)
{
    auto* posts = static_cast<RacingPosts*>(parameter);
    while (!posts->stop) {
        PostMessageA(HWND_BROADCAST, WM_USER, 0, 0);
        PostMessageA(posts->passing, WM_USER + 1, 0, 0);
        ++posts->rounds;
    }
    return 0;
}

TEST_F(MessageQueueTest, PostsFromAnotherThreadSurviveWindowsComingAndGoing)
{
    constexpr int kWindows = 300;
    Zel::StartPlatform(nullptr);
    RacingPosts posts;
    const HANDLE thread =
        CreateThread(nullptr, 0, &PostWhileWindowsComeAndGo, &posts, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    for (int i = 0; i < kWindows; ++i) {
        const HWND passing = CreateWindowExA(0, kTestClassName, "Passing", 0, 0, 0, 0, 0,
                                             nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(passing, nullptr);
        posts.passing = passing;
        // Give the poster a turn on this window before it goes.
        const int seen = posts.rounds;
        while (posts.rounds == seen)
            Sleep(0);
        posts.passing = nullptr;
        DestroyWindow(passing);
    }
    posts.stop = true;
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    bool reachedTheWindow = false;
    for (const MSG& message : DrainMessages())
        reachedTheWindow = reachedTheWindow || message.hwnd == m_window;
    EXPECT_TRUE(reachedTheWindow);
}

TEST_F(MessageQueueTest, SentMessagesReachTheProcedureAtTheNextSearch)
{
    ThreadMessageQueue queue;
    std::future<LRESULT> ansi = queue.Send(m_window, WM_USER, 3, 4, false);
    std::future<LRESULT> wide = queue.Send(m_window, WM_SYSCHAR, 0xE9, 0, true);
    MSG message{};
    EXPECT_FALSE(queue.Search(&message, 0, 0, true));
    EXPECT_EQ(ansi.get(), kRecordedResult);
    EXPECT_EQ(wide.get(), kRecordedResult);
    ASSERT_EQ(Deliveries().size(), 2u);
    EXPECT_EQ(Deliveries()[0].wParam, 3u);
    // The ANSI procedure gets the wide character in the system code page.
    EXPECT_EQ(Deliveries()[1].wParam, 0xFFE9u);
}

TEST_F(MessageQueueTest, AQueueDestroyedBeforeDeliveryBreaksTheSendersPromise)
{
    std::future<LRESULT> result;
    {
        ThreadMessageQueue queue;
        result = queue.Send(m_window, WM_USER, 0, 0, false);
    }
    EXPECT_THROW(result.get(), std::future_error);
    EXPECT_TRUE(Deliveries().empty());
}

} // namespace
